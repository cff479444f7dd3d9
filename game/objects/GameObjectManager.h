#ifndef GAME_OBJECTS_GAMEOBJECTMANAGER_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECTMANAGER_H_INCLUDED

#include "game/objects/GameObjectList.h"
#include "game/objects/GameObjectListener.h"

#include <utility>
#include <vector>

class DataStream;
class SceneRoom;
class ScenePortal;
namespace Structs
{
struct GameObjectBasic;
}
class World;

//! The level's objects: it creates them from the level data and the metatype table, owns them,
//! runs their frame room by room from the player's room and frees the ones asked to go at the end
//! of its update pass, after telling every listed object and every registered listener. Nothing
//! else frees an object.
class GameObjectManager : public GameObjectList
{
public:
	//! The most listeners the manager tells.
	static constexpr int MaxListeners = 16;
	//! The most dependencies an object may report.
	static constexpr int MaxDependencies = 16;
	//! Dependency chains deeper than this are cut (logged): the stack stays bounded.
	static constexpr int MaxDependencyDepth = 256;
	//! The most metatype objects spawned inside one another while they load.
	static constexpr int MaxMetatypeNesting = 8;
	//! The most objects that reading one record makes (from a level's objects or a metatype), the
	//! ones its load spawns included: a character, its arms and its weapons.
	static constexpr int MaxObjectsPerSpawn = 256;
	//! Owner links an update follows from a follower up to the object it follows, and down again:
	//! deeper chains update by their rooms.
	static constexpr int MaxFollowDepth = 8;
	//! The most followers of one object updated right after it; others update by their rooms.
	static constexpr int MaxFollowers = 32;

	explicit GameObjectManager(World& world);
	~GameObjectManager() override;

	//! The metatype table: a count, then per entry its byte size and one object record, held
	//! loaded and read in place when an object is made from it.
	void LoadMetatypes(int resourceId);
	//! The same from the rest of a stream.
	void LoadMetatypes(DataStream& in);
	//! The first non-empty entry whose record name begins with name's part before its first "_";
	//! -1 when none.
	int GetMetatypeFromName(const char* name) const;
	//! The name bytes inside the entry's record (not terminated); null for an id outside the table
	//! or an entry too short to hold its name.
	const char* GetMetatypeName(int metatype) const;
	int GetMetatypeCount() const { return MetatypeCount; }
	//! One object resource: a count, then per record its byte size and the record. False (logged)
	//! when a count or size does not fit the data; the objects read before stay.
	bool Load(int resourceId);
	bool Load(DataStream& in);
	//! Reads one record; the object made from it with the owner (not added), or null for a code
	//! that makes none, a record that does not fit its data, or (logged) once the outermost
	//! record's load has made MaxObjectsPerSpawn objects.
	GameObject* LoadGameObject(DataStream& in, GameObject* owner);
	//! An object made from the entry with the metatype id recorded (not added); null when the id
	//! is outside the table or the entry makes nothing, and (logged) when the metatype is already
	//! being made further out or nests deeper than MaxMetatypeNesting.
	GameObject* CreateGameObjectFromMetatype(int metatype, GameObject* owner);
	//! A new object of the metatype, added to the list; every object (the new one too) and the
	//! level are told. Null, with nothing added or told, when the metatype makes nothing.
	GameObject* SpawnGameObject(int metatype, GameObject* owner);
	//! How many objects the last outermost record read made, the ones its load spawned included.
	int GetObjectsMadeByLastLoad() const { return CreatedInLoad; }
	//! Initialises every object not yet initialised, each after the objects it depends on.
	void InitializeGameObjects();
	void InitializeGameObjectWithDependencies(GameObject& object);
	//! One frame of the objects, spreading from the player's room through active rooms; the ones
	//! asked to go are freed at its end.
	void UpdateGameObjects(int step);
	void UpdateGameObjects(SceneRoom* room, int step);
	//! Brings up to date the models of the objects the view is made from: those of the player's
	//! room, of the camera's and outside the rooms; the rooms the camera sees are brought up to
	//! date by the next drawing walk, which decides them and is asked to here
	//! (CustomSceneManager::SynchronizeRoomsSeenByNextWalk).
	void Synchronize3dObjects();
	//! Brings the models of one room's objects up to date.
	void SynchronizeRoom(SceneRoom* room);
	void OnObjectCreated(GameObject* object);
	//! Tells every listed object and every listener that object goes.
	void OnObjectDeleted(GameObject* object);
	//! Frees the objects whose delete bit is set, each after the notice.
	void DeleteRequestedObjects();
	//! False (logged) when the listener places are taken; a listener registered twice is told once.
	bool AddListener(GameObjectListener* listener);
	void RemoveListener(GameObjectListener* listener);

	//! The listed objects that owner owns, in list order, unspawned ones too: at most max, and of
	//! one type code when type >= 0. Answered from an index that follows every link, unlink and
	//! owner change, so that no caller walks the level for them.
	int GetOwnedObjects(const GameObject* owner, GameObject** out, int max, int type = -1) const;
	//! How many listed objects owner owns.
	int GetOwnedCount(const GameObject* owner) const;
	//! Gives a listed object its new owner and moves it in the index (GameObject::SetOwner).
	void ChangeOwner(GameObject& object, GameObject* owner);
	//! An object freed outside the manager leaves the index, as owned and as owner: what it owned
	//! loses its owner, as on the deletion notice, so that no index link names freed memory.
	static void ForgetOwnerIndex(GameObject& object);

	// statistics of the last passes
	int GetRoomsVisited() const { return RoomsVisited; }
	int GetObjectsUpdated() const { return ObjectsUpdated; }
	int GetObjectsSynchronized() const { return ObjectsSynchronized; }

protected:
	void OnLink(GameObject* object) override;
	void OnUnlink(GameObject* object) override;

private:
	//! Puts a listed object with an owner in its owner's chain, at its list place.
	void IndexOwned(GameObject& object);
	static void UnindexOwned(GameObject& object);
	//! Spreads the list-order labels out again when no label is left between two neighbours.
	void RelabelList();

	GameObject* Create(int type, GameObject* owner);
	//! LoadGameObject without the bound on the objects one record makes.
	GameObject* ReadGameObject(DataStream& in, GameObject* owner);
	//! Reads the records of an object resource held in memory.
	bool LoadRecords(const unsigned char* data, int size);
	//! Parses the held metatype data into entry starts and sizes.
	void IndexMetatypes();
	void UnloadMetatypes();
	//! Whether the entry's record holds its type and name; out: the type and the name's place.
	bool MetatypeHeader(int metatype, int& type, const char*& name, int& nameLength) const;
	void InitializeWithDependencies(GameObject& object, int depth);
	int NewFrameId();
	//! Updates the object once in the pass: its owner first when it follows its owner's room, and
	//! what follows it right after it.
	void UpdateObject(GameObject* o, int step);
	//! Updates the object, unless done in this pass, then what follows it (depth: links so far).
	void UpdateWithFollowers(GameObject* o, int step, int depth);
	//! A trigger-zone record naming a zone in play adds its box to that zone; true when it did.
	bool MergeTriggerZone(const Structs::GameObjectBasic& record);

	World& TheWorld;
	int FrameId;
	int RoomsVisited;
	int ObjectsUpdated;
	int ObjectsSynchronized;
	unsigned char* MetatypeData;
	int MetatypeDataSize;
	//! whether MetatypeData came from the file manager (else from CustomAlloc)
	bool MetatypeDataShared;
	int MetatypeCount;
	int* MetatypeStarts;
	int* MetatypeSizes;
	GameObjectListener* Listeners[MaxListeners];
	int ListenerCount;
	//! objects whose dependencies are being initialised: a cycle back to one of them is cut
	std::vector<GameObject*> InProgress;
	//! the run of the room the update pass is in, as it stood when the pass entered it
	std::vector<GameObject*> RoomRun;
	//! the update pass's rooms on the way, each with the next of its portals to look through
	std::vector<std::pair<SceneRoom*, int>> RoomWalk;
	//! the metatypes being made, outermost first: one already among them is refused
	int CreationChain[MaxMetatypeNesting];
	int CreationDepth;
	//! records being read inside one another, and the objects made since the outermost began
	int LoadDepth;
	int CreatedInLoad;
};

#endif

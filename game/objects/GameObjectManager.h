#ifndef GAME_OBJECTS_GAMEOBJECTMANAGER_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECTMANAGER_H_INCLUDED

#include "game/objects/GameObjectList.h"
#include "game/objects/GameObjectListener.h"

class DataStream;
namespace Structs
{
struct GameObjectBasic;
}
class World;

//! The level's objects: it creates them from the level data and the metatype table, owns them,
//! runs their frame and frees the ones asked to go at the end of its update pass, after telling
//! every listed object and every registered listener. Nothing else frees an object.
class GameObjectManager : public GameObjectList
{
public:
	//! The most objects one object-data resource may hold.
	static constexpr int MaxObjectsPerResource = 4096;
	//! The most metatypes a table may hold.
	static constexpr int MaxMetatypes = 4096;
	//! The most listeners the manager tells.
	static constexpr int MaxListeners = 16;

	explicit GameObjectManager(World& world);
	~GameObjectManager() override;

	//! The metatype table: a count, then per metatype a name and the type code of its objects.
	void LoadMetatypes(int resourceId);
	void LoadMetatypes(DataStream& in);
	//! The first metatype whose name begins with name's part before its first "_"; -1 when none.
	int GetMetatypeFromName(const char* name) const;
	int GetMetatypeType(int metatype) const;
	//! One object-data resource: a count, then the records; false (logged) on damaged data.
	bool Load(int resourceId);
	bool Load(DataStream& in);
	GameObject* LoadGameObject(DataStream& in, GameObject* owner);
	//! A new object of the metatype, added to the list; every object and the level are told.
	GameObject* SpawnGameObject(int metatype, GameObject* owner);
	void InitializeGameObjects();
	//! One frame of the objects; the ones asked to go are freed at its end.
	void UpdateGameObjects(int step);
	void Synchronize3dObjects();
	void OnObjectCreated(GameObject* object);
	//! Tells every listed object and every listener that object goes.
	void OnObjectDeleted(GameObject* object);
	//! Frees the objects whose delete bit is set, each after the notice.
	void DeleteRequestedObjects();
	//! False (logged) when the listener places are taken; a listener registered twice is told once.
	bool AddListener(GameObjectListener* listener);
	void RemoveListener(GameObjectListener* listener);


private:
	GameObject* Create(int type, GameObject* owner);
	//! A trigger-zone record naming a zone in play adds its box to that zone; true when it did.
	bool MergeTriggerZone(const Structs::GameObjectBasic& record);

	World& TheWorld;
	struct Metatype
	{
		char* name;
		int type;
	};
	Metatype* Metatypes;
	int MetatypeCount;
	GameObjectListener* Listeners[MaxListeners];
	int ListenerCount;
};

#endif

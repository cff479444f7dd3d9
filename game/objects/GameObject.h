#ifndef GAME_OBJECTS_GAMEOBJECT_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECT_H_INCLUDED

#include "engine/core/aabbox3d.h"
#include "engine/core/triangle3d.h"
#include "engine/core/vector3d.h"

class DataStream;
class SceneObject;
class SceneRoom;
class ScenePortal;
class World;
struct GameObjectPool;

namespace Structs
{

//! The record every level object starts with, as read from the level's object data.
struct GameObjectBasic
{
	int type;
	char* name;
	int altModelId;
	int damage;
	int flags;
	int modelId;
	int position[3];
	int rotation[3];
	int scale[3];
	int markerKind;

	//! Reads the record; false when a list or text runs past the data. Only the name is kept
	//! (handed to the object); the other texts and lists are read past and freed.
	bool Read(DataStream& in);
};

} // namespace Structs

//! A level object: its links in the object list, its room and the portal it straddles, its
//! model and its flag and lifecycle words, and the lifecycle the level and its pools drive.
class GameObject
{
public:
	// lifecycle bits of the state word
	enum
	{
		STATE_UNSPAWNED = 0x1,
		STATE_INITIALIZED = 0x2,
		STATE_SHARED_MODEL_LOST = 0x8,
		STATE_NEEDS_SYNC3D = 0x10,
		STATE_RESPAWN_REQUESTED = 0x20,
		STATE_UNSPAWN_REQUESTED = 0x40,
		STATE_DELETE_REQUESTED = 0x80
	};
	// object type codes
	enum
	{
		TYPE_OBJECT = 0,
		TYPE_GAME_CAMERA = 1,
		TYPE_TRIGGER_ZONE = 2,
		TYPE_COVER_ZONE = 3,
		TYPE_SPAWN_POINT = 4,
		TYPE_CHARACTER = 6,
		TYPE_FP_ARMS = 7,
		TYPE_EFFECT_OBJECT = 8,
		TYPE_WEAPON = 9,
		TYPE_TURRET = 10,
		TYPE_SPAWN_POINT_MP = 15,
		TYPE_PICKABLE = 16
	};
	// flag bits the level reads
	enum
	{
		FLAG_ACTIVE = 0x1,
		FLAG_SOUND_2D = 0x80,
		FLAG_FORCE_ACTIVATE_ROOMS = 0x200,
		FLAG_NO_RAY = 0x4000,
		FLAG_SHOOTABLE = 0x8000,
		FLAG_CHECKPOINT_RESTORED = 0x400000,
		FLAG_REMOTE = 0x1000000
	};
	//! the first of the four footsteps of the other players
	static constexpr int FirstStepSound = 3099;

	GameObject();
	explicit GameObject(int type, World* world = nullptr);
	virtual ~GameObject();
	GameObject(const GameObject&) = delete;
	GameObject& operator=(const GameObject&) = delete;

	//! Takes the record's values; the record's name passes to the object.
	virtual void Load(Structs::GameObjectBasic& record);
	virtual void Initialize() { State |= STATE_INITIALIZED; }
	virtual void Update(int dt);
	//! The model's root takes the object's visibility and, unless attached, its place and turn.
	virtual void Synchronize3dObject();
	virtual void Unspawn();
	virtual void Respawn();
	virtual void OnMCRespawn() {}
	virtual void SaveStateOnCheckPoint() {}
	//! Adds the objects it will spawn during play to the level's pool.
	virtual void CollectGameObjectPool(GameObjectPool&) {}
	virtual void OnObjectCreated(GameObject*) {}
	//! Called on every object before the manager frees another: drop what points to it.
	virtual void OnObjectDeleted(GameObject* object);
	//! The object's box in world space.
	virtual void GetBoundingVolume(ruv::core::aabbox3df& box) const;
	//! A ray against the object's own box: floor 0 and the distance on a hit, floor -1 otherwise.
	virtual bool CollideSelf(const ruv::core::vector3df& start, const ruv::core::vector3df& dir, float& distance,
		ruv::core::vector3df& point) const;

	//! Switches flag 0x1; the user is remembered.
	virtual void Activate(GameObject* user, bool on);
	//! One script instruction with its argument.
	virtual void ProcessScriptInstruction(int code, int arg);

	//! A character whose player flag is set.
	virtual bool IsMainCharacter() const { return false; }
	//! This object, or one on its owner chain, is the main character.
	bool IsOrIsOwnedByMainCharacter() const;

	// targets
	GameObject* GetTarget() const { return Target; }
	void SetTarget(GameObject* target) { Target = target; }
	//! "owner", "user", else the object in play of that name; null for a null or empty name.
	GameObject* GetTargetByName(const char* name);
	//! A null or empty name keeps the target.
	void SetTargetByName(const char* name);

	// sounds of the object: 2D with flag 0x80 or on the player, else at its position
	void PlaySound(int id, bool loop, bool anyDistance);
	void StopSound(int id);
	//! A random footstep, heard only from the other players' characters of a match.
	void PlayStepSound();
	int GetType() const { return Type; }
	const char* GetName() const { return Name; }
	void SetName(const char* name);
	GameObject* GetOwner() const { return Owner; }
	void SetOwner(GameObject* owner) { Owner = owner; }

	//! Attached to another object (its model hangs under that object's model).
	bool IsAttached() const { return AttachedTo != nullptr; }
	void Detach(bool) { AttachedTo = nullptr; }
	//! Detaches every object attached to this one.
	void DetachOwnedObjects();
	//! Waits for its first state from a multiplayer match.
	bool IsInNeedOfSync() const { return NeedsSync; }
	bool IsUnspawned() const { return (State & STATE_UNSPAWNED) != 0; }
	bool IsInNeedOfDelete() const { return (State & STATE_DELETE_REQUESTED) != 0; }
	//! Asks the manager to free it at the end of the frame.
	void RequestDelete() { State |= STATE_DELETE_REQUESTED | STATE_UNSPAWN_REQUESTED; }
	void MarkForSync() { State |= STATE_NEEDS_SYNC3D; }

	// level time
	int GetLifeTime() const;
	int GetTimeSinceLastUpdate() const;
	bool WasUpdatedLastFrame() const;

	const ruv::core::vector3df& GetPosition() const { return Position; }
	void SetPosition(const ruv::core::vector3df& p) { Position = p; }
	void SetVisible(bool on) { Visible = on; }
	bool IsVisible() const { return Visible; }

	GameObject* Previous;
	GameObject* Next;
	SceneRoom* Room;
	ScenePortal* Portal;
	//! The model; not owned here (the level's model cache lends it).
	SceneObject* Model;
	GameObject* AttachedTo;
	//! The current object flag word.
	unsigned Flags;
	//! The lifecycle bits.
	unsigned State;
	bool NeedsSync;

	int Type;
	int Metatype;
	char* Name;
	//! flags as loaded: the reference for respawns
	unsigned DataFlags;
	World* TheWorld;
	GameObject* Owner;
	ruv::core::vector3df Position;
	//! half size of the object's own box around its position
	ruv::core::vector3df HalfSize;
	bool Visible;
	//! placed by the level data (cleared for pooled objects and for the dead at checkpoints)
	bool PlacedInLevel;
	int SpawnTime;
	int LastUpdateTime;
	int ModelId;
	GameObject* Target;
	//! the last object that activated this one
	GameObject* User;
	//! Euler angles, radians
	ruv::core::vector3df Rotation;
	//! the looping sound playing, -1 none
	int LoopSound;
};

#endif

#ifndef GAME_OBJECTS_GAMEOBJECT_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECT_H_INCLUDED

#include "engine/core/aabbox3d.h"
#include "engine/core/triangle3d.h"
#include "engine/core/vector3d.h"
#include "game/state/StateAutomat.h"
#include "game/world/PhysicalMap.h"

#include <vector>

namespace ruv
{
namespace scene
{
class ISceneNode;
}
} // namespace ruv

class AnimScript;
class DataStream;
class GameObjectManager;
class GameObjectState;
class FPArms;
class Weapon;
class SceneObject;
class SceneRoom;
class ScenePortal;
class World;
struct GameObjectPool;

namespace Structs
{

//! The record every level object starts with, as read from the level's object data. Texts and
//! lists come from CustomAlloc; `Load` takes the texts and frees the lists, `Free` releases what
//! is left when the record is not loaded.
struct GameObjectBasic
{
	//! The most level-of-detail distances and state data ids a record may list.
	static constexpr int MaxListLength = 64;

	int type;
	char* name;
	int lodCountA;
	float* lodDistancesA;
	int altModelId;
	char* animPrefix;
	char* attachDummyName;
	int stateDataCount;
	int* stateData;
	char* animList;
	int damage;
	int flags;
	char* followObjectName;
	int lodCountB;
	float* lodDistancesB;
	int loopTargetList;
	int param3;
	int param2;
	int param1;
	int modelId;
	char* motionNodeName;
	int position[3];
	int rotation[3];
	//! x, z, y in percent, as stored
	int scale[3];
	char* initialTargetName;
	int markerKind;

	//! Reads the record; false (everything released) when a list or text runs past the data or
	//! a list is longer than MaxListLength.
	bool Read(DataStream& in);
	void Free();
};

} // namespace Structs

//! A level object: its record, place, models, state machine, relations and lifecycle. The level's
//! object manager owns it; it never frees another object and drops every pointer to one when
//! `OnObjectDeleted` names it.
class GameObject : public StateAutomat::Interface
{
public:
	static constexpr int MaxModels = 8;
	static constexpr int AnimPrefixSize = 32;
	//! The most entries a prefix target list collects.
	static constexpr int MaxPrefixTargets = 128;
	//! The most owned objects a respawn repositions.
	static constexpr int MaxOwnedRespawns = 32;

	// lifecycle bits of the state word
	enum
	{
		STATE_UNSPAWNED = 0x1,
		STATE_INITIALIZED = 0x2,
		STATE_OWNS_MODELS = 0x4,
		STATE_SHARED_MODEL_LOST = 0x8,
		STATE_NEEDS_SYNC3D = 0x10,
		STATE_RESPAWN_REQUESTED = 0x20,
		STATE_UNSPAWN_REQUESTED = 0x40,
		STATE_DELETE_REQUESTED = 0x80,
		STATE_FORCE_MP_SYNC = 0x100
	};
	// object type codes
	enum
	{
		TYPE_OBJECT = 0,
		TYPE_CAMERA = 1,
		TYPE_TRIGGER_ZONE = 2,
		TYPE_COVER_ZONE = 3,
		TYPE_SPAWN_POINT = 4,
		TYPE_SPAWN_GROUP = 5,
		TYPE_CHARACTER = 6,
		TYPE_FP_ARMS = 7,
		TYPE_EFFECT = 8,
		TYPE_WEAPON = 9,
		TYPE_TURRET = 10,
		TYPE_GRENADE = 11,
		TYPE_GRENADE_LAST = 13,
		TYPE_ROCKET = 14,
		TYPE_SPAWN_POINT_MP = 15,
		TYPE_PICKABLE = 16
	};
	// object flag bits
	enum
	{
		FLAG_ACTIVE = 0x1,
		FLAG_VISIBLE = 0x2,
		FLAG_OBSTRUCTS = 0x4,
		FLAG_NO_LIGHTING = 0x8,
		FLAG_FACES_CAMERA = 0x10,
		FLAG_OVERLAY = 0x20,
		FLAG_UNROOMED = 0x40,
		FLAG_SOUND_2D = 0x80,
		FLAG_MOBILE = 0x100,
		FLAG_FORCE_ACTIVATE_ROOMS = 0x200,
		FLAG_CULLING = 0x400,
		FLAG_RESPAWNS = 0x800,
		FLAG_KEPT = 0x1000,
		FLAG_NO_FOG = 0x2000,
		FLAG_NO_RAY = 0x4000,
		FLAG_SHOOTABLE = 0x8000,
		FLAG_MELEEABLE = 0x10000,
		FLAG_ANIMATORS = 0x20000,
		FLAG_ANIMATORS_TRANSITION = 0x40000,
		FLAG_INTERPOLATION = 0x80000,
		FLAG_SNAPS_ON_FLOOR = 0x200000,
		FLAG_CHECKPOINT_RESTORED = 0x400000,
		FLAG_TEMPORARY_OWNED = 0x800000,
		FLAG_REMOTE = 0x1000000
	};
	//! the first of the four footsteps of the other players
	static constexpr int FirstStepSound = 3099;
	//! the ringing the player hears when a flash grenade blinds it
	static constexpr int FlashRingSound = 2730;

	GameObject();
	GameObject(int type, GameObject* owner, World& world);
	//! An object outside any level (lists, tests of the list); it takes no model.
	explicit GameObject(int type, World* world = nullptr);
	~GameObject() override;
	GameObject(const GameObject&) = delete;
	GameObject& operator=(const GameObject&) = delete;

	// state machine hooks
	Structs::SA_State* SA_CreateStateData(int type, DataStream& in) override;
	StateAutomat::State* SA_CreateState(StateAutomat& machine, const Structs::SA_State& record) override;
	int SA_CheckCondition(const StateAutomat::State& state, int code) override;
	void SA_OnFocusGain(StateAutomat::State& state, bool entering) override;
	void SA_OnUpdate(StateAutomat::State& state, int dt) override;
	void SA_OnFocusLost(StateAutomat::State&) override {}

	// lifecycle
	//! Takes the record's values; its texts pass to the object, its lists are freed.
	virtual void Load(Structs::GameObjectBasic& record);
	virtual void Initialize();
	virtual void SaveStateOnCheckPoint();
	virtual void RestoreStateToCheckPoint();
	//! Adds the objects it will spawn during play to the level's pool.
	virtual void CollectGameObjectPool(GameObjectPool&) {}
	virtual void ResolveStateAnims();
	virtual void GetDependencies(GameObject** out, int& count);
	virtual void Activate(GameObject* user, bool on);
	virtual void OnObjectCreated(GameObject*) {}
	//! Called on every object before the manager frees another: every field equal to it is cleared.
	virtual void OnObjectDeleted(GameObject* object);
	virtual void Trigger(GameObject* user, int bit, GameObject* triggerer);
	//! The object's box in world space.
	virtual void GetBoundingVolume(ruv::core::aabbox3df& box) const;
	virtual void GetObstructBox(ruv::core::aabbox3df& box) const;
	virtual void Update(int dt);
	virtual void Synchronize3dObject();
	virtual void On3dObjectChanged();
	virtual void ProcessScriptInstruction(int code, int arg);
	virtual void Unspawn();
	virtual void Respawn();
	virtual void OnMCRespawn();

	//! The screen rectangle of the bounding volume.
	struct ScreenBox
	{
		float left, top, right, bottom;
		bool valid;
	};
	virtual ScreenBox CalculateScreenBoundingBox();
	virtual unsigned char* MP_CreateSyncState(int& size);
	virtual void MP_SyncStateTo(unsigned char* out) const;
	virtual void MP_SyncStateFrom(const unsigned char* in);

	// queries of the type and the player
	//! A character whose player flag is set.
	virtual bool IsMainCharacter() const { return false; }
	bool IsAPlayerCharacter() const;
	bool IsEnemyCharacter() const;
	bool IsAllyCharacter() const;
	//! Whether the character's model has a head node; false for other objects.
	virtual bool HasHead() const { return false; }
	int GetType() const { return Type; }
	bool IsGrenade() const { return Type >= TYPE_GRENADE && Type <= TYPE_GRENADE_LAST; }

	// flag and state queries
	bool IsActive() const { return (Flags & FLAG_ACTIVE) != 0; }
	bool IsVisible() const { return (Flags & FLAG_VISIBLE) != 0; }
	bool IsShootable() const { return (Flags & FLAG_SHOOTABLE) != 0; }
	bool IsMeleeable() const { return (Flags & FLAG_MELEEABLE) != 0; }
	bool CanSnapOnFloor() const { return (Flags & FLAG_SNAPS_ON_FLOOR) != 0; }
	bool IsUnspawned() const { return (State & STATE_UNSPAWNED) != 0; }
	bool IsInitialized() const { return (State & STATE_INITIALIZED) != 0; }
	bool IsInNeedOfSync() const { return (State & STATE_NEEDS_SYNC3D) != 0; }
	bool IsInNeedOfUnspawn() const { return (State & STATE_UNSPAWN_REQUESTED) != 0; }
	bool IsInNeedOfDelete() const { return (State & STATE_DELETE_REQUESTED) != 0; }
	bool IsRemote() const { return (Flags & FLAG_REMOTE) && SyncState; }

	// requests
	//! Marks the object for synchronisation with its model.
	void NeedsSync();
	void NeedsRespawn() { State |= STATE_RESPAWN_REQUESTED; }
	void NeedsUnspawn() { State |= STATE_UNSPAWN_REQUESTED; }
	//! Asks the manager to free it at the end of the frame.
	void RequestDelete() { State |= STATE_DELETE_REQUESTED | STATE_UNSPAWN_REQUESTED; }

	// setters
	void SetVisible(bool on);
	void SetObstruct(bool on);
	void SetPosition(const ruv::core::vector3df& p) { Position = p; }
	void SetRotation(const ruv::core::vector3df& r) { Rotation = r; }
	void SetScale(const ruv::core::vector3df& s) { Scale = s; }
	void Rename(const char* name);
	void SetName(const char* name) { Rename(name); }
	//! The owner changes through here, so that the object manager's index of owned objects follows.
	void SetOwner(GameObject* owner);

	// getters
	const char* GetName() const { return Name; }
	const ruv::core::vector3df& GetPosition() const { return Position; }
	const ruv::core::vector3df& GetInitialPosition() const { return InitialPosition; }
	const ruv::core::vector3df& GetRotation() const { return Rotation; }
	const ruv::core::vector3df& GetInitialRotation() const { return InitialRotation; }
	const ruv::core::vector3df& GetScale() const { return Scale; }
	const PhysicalMap::CollisionResult& GetFloor() const { return FloorResult; }
	SceneRoom* GetRoom() const { return Room; }
	World* GetWorld() const { return TheWorld; }
	GameObject* GetOwner() const { return Owner; }
	GameObject* GetTarget() const { return Target; }
	ruv::core::vector3df GetPositionDelta() const { return Position - LastPosition; }
	ruv::core::vector3df GetSize() const;
	virtual float GetDegreesPerSeconds() const { return 0; }
	int GetLifeTime() const;
	int GetTimeSinceLastUpdate() const;
	bool WasUpdatedLastFrame() const;

	// models
	SceneObject* GetModel() const { return Model; }
	void SetModel(int i);
	void SwitchModel();
	//! Appends a model of the resource; returned only when freshly set up. Null when all eight
	//! places are taken.
	SceneObject* CreateAndAddMesh(int resId);
	SceneObject* Validate3DObject();
	void ScaleNode(float f);

	// animation
	//! The animation a state plays now; weights for a blended movement.
	int GetStateAnim(GameObjectState& state, Weapon* weapon, float& weightA, float& weightB);
	//! Resolves the states of the machine and of the sub-machines they name, skipping the
	//! machines already reached (resolved or under resolution) for the current model.
	void ResolveStateAnimsR(StateAutomat* machine, std::vector<StateAutomat*>& reached);
	//! The direction an escaping character takes in its own frame: its escape direction, turned
	//! until the walk grids take a tile's step along it; false without an escape direction.
	bool EscapeDirection(ruv::core::vector3df& local);
	void SetAnimPrefix(const char* prefix);
	void AppendAnimPrefix(const char* prefix);
	const char* GetAnimPrefix() const { return AnimPrefix; }
	int GetDopeFileId() const;
	void InitAnimScripts();
	void AdvanceAnimScript(bool looped);
	void SwitchAnim(int anim, int blend, bool restart);
	//! The model's step for a frame of dt ms at the animation speed, which comes from state data at
	//! any size: clamped to what an int holds.
	int AnimStep(int dt) const;
	//! The animation frame of a model time, -1 for a model whose animation has no length.
	static int AnimFrame(int time, int length);

	// placement
	void InitFloor();
	void UpdateFloor(bool retest);
	PhysicalMap::CollisionResult CollideSafeFloor(const ruv::core::vector3df& p, PhysicalMap::CollisionResult* previous,
		int floor);
	PhysicalMap::CollisionResult CollideGridFloor(const ruv::core::vector3df& p, unsigned& tileOut, int floor);
	bool SnapOnFloor();
	void InitRoom();
	void UpdateRoom(bool followOwner);
	//! Whether the object is listed in its owner's room wherever it stands (first-person arms,
	//! weapons and turrets): it lives each frame right after its owner.
	bool FollowsOwnersRoom() const { return Type == TYPE_FP_ARMS || Type == TYPE_WEAPON || Type == TYPE_TURRET; }
	void AttachTo(ruv::scene::ISceneNode* node, ruv::scene::ISceneNode* ownNode, bool keep);
	bool AttachTo(GameObject* obj, const char* nodeName, const char* ownNodeName, bool keep);
	void Detach(bool keep);
	//! Detaches every object in play owned by this one.
	void DetachOwnedObjects();
	bool IsAttached() const { return AttachNode != nullptr; }
	ruv::scene::ISceneNode* FindDummy(const char* name) const;
	bool MoveFromAnimationMotion();
	bool MoveFromAnimationMotion(const ruv::core::vector3df& delta);
	void UpdateObstruction();
	//! The segment from start along dir (10000 units) against the bounding volume.
	PhysicalMap::CollisionResult CollideSelf(const ruv::core::vector3df& start, const ruv::core::vector3df& dir) const;
	ruv::core::vector3df GetLocalPosition(const ruv::core::vector3df& p) const;
	ruv::core::vector3df GetAbsolutePosition(const ruv::core::vector3df& p) const;

	// relations
	GameObject* GetTargetByName(const char* name);
	void SetTargetByName(const char* name);
	void SetTarget(GameObject* target) { Target = target; }
	void CopyTargetList(GameObject** list, int n);
	void SetUser(GameObject* user);
	bool Triggered(int bit);
	bool TriggeredAny();
	void ClearTriggers() { TriggerBits = 0; }
	void SetFollowObject(GameObject* f);
	bool IsOrIsOwnedByMainCharacter() const;
	int GetMetatype();
	ruv::core::vector3df GetDirection() const;
	void PlaySound(int id, bool loop, bool anyDistance);
	void StopSound(int id);
	void PlayStepSound();
	//! Counts a hit of the player (its own, or of a grenade or rocket it sent).
	void IncHits();
	//! Counts the death of victim for the one who dealt it (a grenade's thrower, a rocket's shooter).
	void IncKills(GameObject* victim, bool headShot);
	//! An explosion here: the characters in range lose health by their distance.
	void DamageCharactersInRange(int damage, int extraRange);
	//! A flash grenade here: the characters in range who see it are blinded.
	void FlashCharactersInRange(int range);
	bool MP_IsNetworkServer() const;

	// What the base asks of characters, grenades, rockets and trigger zones: each of those answers
	// for itself; any other object gives these neutral answers.
	//! True when the hit killed it.
	virtual bool DamageHealth(GameObject* attacker, float damage, bool headShot, bool forced) { return false; }
	virtual void DamageAllHealth(GameObject* attacker) {}
	//! Blinds it for ms.
	virtual void Flash(GameObject* source, int ms) {}
	//! The eye point.
	virtual ruv::core::vector3df GetHeadPosition() const { return Position; }
	//! the character that threw a grenade, or shot a rocket; null for any other object
	virtual GameObject* GetThrower() const { return nullptr; }
	virtual GameObject* GetShooter() const { return nullptr; }
	//! a grenade thrown back at the one who threw it first
	virtual bool IsThrownBack() const { return false; }
	virtual bool IsPerformingAction_Reload() const { return false; }
	virtual bool IsInIronSight() const { return false; }
	virtual bool IsPerformingAction_SwitchWeapon() const { return false; }
	virtual bool IsPerformingAction_Shoot() const { return false; }
	virtual bool IsPerformingAction_Generic() const { return false; }
	virtual bool IsPerformingAction_Generic(int n) const { return false; }
	virtual void EndAction() {}
	virtual int GetGrenades() const { return 0; }
	virtual int GetCurrentGrenadeId() const { return 0; }
	virtual bool IsWalking() const { return false; }
	virtual bool IsRunning() const { return false; }
	virtual bool IsCrouched() const { return false; }
	virtual bool IsWeaponUnlocked(int kind) const { return false; }
	virtual int GetWeaponAmmo() const { return 0; }
	virtual bool IsOnTurret() const { return false; }
	virtual FPArms* GetFPArms() const { return nullptr; }
	//! Its own obstruction off and that of its local obstructors on, around a walk-grid test.
	virtual void ApplyLocalObstructors() {}
	virtual void UnApplyLocalObstructors() {}
	virtual void AddLocalObstructor(GameObject* o) {}
	virtual void RemoveLocalObstructor(GameObject* o) {}
	//! a character moved by its script (or any character while the player is)
	virtual bool IsInScriptedMode() const { return false; }
	//! the movement command being carried out (7: leaving cover to the front)
	virtual int GetActiveCommand() const { return 0; }
	virtual float GetExitCoverAngle() const { return 0; }
	//! in a cover spot, facing its zone, and whether the zone can be left to the front
	virtual bool IsInCoverSpot() const { return false; }
	virtual bool IsFacingCoverZone() const { return false; }
	virtual bool CanExitCoverFront() const { return false; }
	virtual void SetCoverExitHint(int hint) {}
	//! the escape direction a character was given; false without one
	virtual bool GetEscapeDirection(ruv::core::vector3df& out) const { return false; }
	//! whether a point lies inside a trigger zone; false for other objects
	virtual bool TestInZone(const ruv::core::vector3df& p) const { return false; }
	//! the objects inside a trigger zone; 0 for other objects
	virtual int GetNumObjectsInZone() const { return 0; }
	//! a spawn group whose members are gone
	virtual bool IsSpawnGroupInactive() const { return false; }

	// list links, kept by the object lists
	GameObject* Previous;
	GameObject* Next;

	int Type;
	char* Name;
	unsigned DataFlags;
	unsigned Flags;
	unsigned SavedFlags;
	unsigned State;
	unsigned TriggerBits;
	unsigned SavedTriggerBits;
	char* InitialTargetName;
	char* MotionNodeName;
	ruv::core::aabbox3df LocalBox;
	World* TheWorld;
	SceneRoom* Room;
	ScenePortal* Portal;
	int Metatype;
	//! whether Metatype was looked up by the name in a loaded table: a name no metatype has is
	//! looked up once, not at every search of the level's objects by metatype; a rename forgets it
	bool MetatypeNameLookedUp = false;
	//! the current model; models are lent by the level's cache unless STATE_OWNS_MODELS
	SceneObject* Model;
	int ModelCount;
	int ModelIndex;
	int SavedModelIndex;
	SceneObject* Models[MaxModels];
	int ModelId;
	int AltModelId;
	char* AnimPrefixSource;
	char AnimPrefix[AnimPrefixSize];
	char* AnimList;
	ruv::scene::ISceneNode* AttachNode;
	GameObject* AttachedTo;
	ruv::scene::ISceneNode* OwnAttachNode;
	ruv::scene::ISceneNode* OwnAttachNodeParent;
	bool Mounted;
	StateAutomat* Automat;
	//! written through SetOwner while the object is listed (the owner index follows it)
	GameObject* Owner;
	GameObject* Target;
	GameObject* SavedTarget;
	GameObject** TargetList;
	int TargetListCount;
	int TargetListIndex;
	int SavedTargetListIndex;
	bool LoopTargetList;
	GameObject* User;
	GameObject* Triggerer;
	ruv::core::vector3df Position;
	ruv::core::vector3df SavedPosition;
	ruv::core::vector3df InitialPosition;
	ruv::core::vector3df LastPosition;
	ruv::core::vector3df Rotation;
	ruv::core::vector3df SavedRotation;
	ruv::core::vector3df InitialRotation;
	ruv::core::vector3df Scale;
	PhysicalMap::CollisionResult FloorResult;
	int SpawnTime;
	int LastUpdateTime;
	bool Obstructing;
	ruv::core::aabbox3df ObstructedBox;
	int ObstructedFloor;
	AnimScript* CurrentAnimScript;
	AnimScript* BackgroundAnimScript;
	AnimScript* AnimScripts[MaxModels];
	ruv::scene::ISceneNode* ScaledNode;
	bool ScaledUp;
	float AnimSpeed;
	float MotionScale;
	bool MotionBlocked;
	bool Moved;
	int Damage;
	int StateAnim;
	int SavedAnimTime;
	int SavedAnimFrame;
	int SavedAnimScriptRow;
	int SavedAnim;
	char* AttachDummyName;
	GameObject* FollowObject;
	GameObject* InitialFollowObject;
	char* FollowObjectName;
	int Param1, Param2, Param3;
	int DialogId;
	int MarkerKind;
	//! placed by the level data; objects spawned during play are removed at checkpoint restarts
	bool PlacedInLevel;
	int LoopSound;
	int SavedLoopSound;
	int LastDt;
	unsigned char* SyncState;
	float NetInterpolation;

	// the index of owned objects, kept by the object manager whose list holds the object (see
	// GameObjectManager::GetOwnedObjects); nobody else writes these
	//! the manager whose list holds this object, or null
	GameObjectManager* IndexedBy = nullptr;
	//! rises along that list, so that owned objects are answered in list order
	unsigned long long ListOrder = 0;
	//! the owner whose chain holds this object, or null
	GameObject* IndexedOwner = nullptr;
	//! this object's chain of owned objects, in list order, and its links in its owner's chain
	GameObject* OwnedFirst = nullptr;
	GameObject* OwnedNext = nullptr;
	GameObject* OwnedPrevious = nullptr;
	//! The object manager's update pass that updated this object last (-1: none yet).
	int UpdatedInPass = -1;

protected:
	//! Appends a model: lent by the level's cache, else a private one. Sets fresh when the model
	//! had no user before. False when all places are taken.
	bool AddModel(int resId, bool& fresh);
	//! Takes a model again after the cache lent model 0 to another object.
	void ReacquireSharedModel();
	//! Floor, room and portal from the current position, as at initialisation and respawns.
	void PlaceOnFloorAndInRoom();
	//! The default box around the origin for scale and rotation.
	void MakeDefaultBox();
	void FreeTargetList();
};

#endif

#ifndef GAME_OBJECTS_CHARACTER_H_INCLUDED
#define GAME_OBJECTS_CHARACTER_H_INCLUDED

#include "game/objects/GameObject.h"

#include <array>

namespace ruv
{
namespace scene
{
class ICameraSceneNode;
}
} // namespace ruv

class CoverZone;
class Hud;
class WorldSynchronizer;
class FPArms;
class Weapon;
class MoveState;
struct Path;

namespace Structs
{

//! The record of a character: the basic part, then the character's own fields in stream order.
//! Lists come from CustomAlloc; `Read` pads the tables that `Character::Load` indexes (the two
//! ammunition tables to four entries of -1, the variations to three of 0) and `Free` releases
//! every list and text left.
struct Character
{
	//! The most entries a character list may hold.
	static constexpr int MaxListLength = 64;

	GameObjectBasic basic{};
	int aimPrecision = 0;
	int textureVariant = 0;
	int ammoCount = 0;
	int* ammo = nullptr;
	int armsMetatype = 0;
	int ownAttackRange = 0;
	int autoLockMinDistance = 0;
	int autoLockZoneScale = 0;
	int behaviourFlags = 0;
	char* displayName = nullptr;
	int closeShootDistance = 0;
	int soundCount = 0;
	int* sounds = nullptr;
	int factionMask = 0;
	int flashGrenades = 0;
	int flinchResistance = 0;
	int giftCount = 0;
	int* gifts = nullptr;
	int grenades = 0;
	int health = 0;
	int healthByDifficultyCount = 0;
	int* healthByDifficulty = nullptr;
	int regenerationDelay = 0;
	int regenerationRate = 0;
	int maxAmmoCount = 0;
	int* maxAmmo = nullptr;
	int maxFlashGrenades = 0;
	int maxGrenades = 0;
	int roomActivationDepth = 0;
	int variationCount = 0;
	int* variations = nullptr;
	int fieldOfView = 0;
	int visionDistance = 0;
	int autoShootChance = 0;
	int availableWeaponCount = 0;
	int coverAdjacencyDepth = 0;
	int showHealthBar = 0;
	int propMetatype = 0;
	int mountedWeaponMetatype = 0;
	int weaponCount = 0;
	int* weapons = nullptr;

	//! Reads the basic part and the character part; false (everything released) when a list or a
	//! text runs past the data or a list is longer than MaxListLength.
	bool Read(DataStream& in);
	void Free();
};

} // namespace Structs

//! A character of a level: the player, an ally, an enemy or another player of a match, with its
//! inventory, health, actions and shots.
class Character : public GameObject
{
public:
	// factions of the level's character lists (faction mask values)
	enum
	{
		FACTION_GOOD = 1,
		FACTION_BAD = 2,
		FACTION_NEUTRAL = 3
	};
	// behaviour flags
	enum
	{
		BEHAVIOUR_CROUCH = 2,
		BEHAVIOUR_STAND = 4,
		BEHAVIOUR_DAMAGEABLE = 8,
		BEHAVIOUR_SMOOTH_HEADING = 32,
		BEHAVIOUR_FACE_PLAYER = 64,
		BEHAVIOUR_DIFFICULTY_HEALTH = 128
	};
	// actions
	enum
	{
		ACTION_NONE = 0,
		ACTION_SHOOT = 1,
		ACTION_MELEE = 2,
		ACTION_RELOAD = 3,
		ACTION_GENERIC = 4,
		ACTION_SWAP_CURRENT_WEAPON = 8,
		ACTION_GRAB_GRENADE = 9,
		ACTION_RELEASE_GRENADE = 10,
		ACTION_GRAB_FLASH_GRENADE = 11,
		ACTION_THROW_GRENADE = 12,
		ACTION_SWITCH_WEAPON = 13,
		ACTION_SWAP_WEAPON = 14,
		ACTION_RECEIVE_WEAPON = 15,
		ACTION_SWITCH_HAND = 16,
		ACTION_DROP_CURRENT_WEAPON = 17,
		ACTION_GRAB_TURRET = 18,
		ACTION_RELEASE_TURRET = 19
	};
	static constexpr int AmmoTypes = 4;
	static constexpr int MaxObstructors = 8;
	static constexpr int MaxHits = 6;
	static constexpr int SyncStateSize = 11;
	//! The most health a record may give; the difficulty scales it by at most 190 %.
	static constexpr int MaxRecordHealth = 1000000000;
	static constexpr int RocketLauncher = 2472;
	static constexpr int FragGrenade = 69;
	static constexpr int FlashGrenade = 67;
	static constexpr int TankShell = 70;
	static constexpr int PlayerRocket = 2365;
	static constexpr int OtherRocket = 2366;
	static constexpr int ImpactEffect = 14;
	// sounds
	static constexpr int LowHealthSound = 3140;
	static constexpr int CriticalHealthSound = 3136;
	static constexpr int GrenadeHitSound = 2730;
	static constexpr int PlayerDeathSound = 3000;
	static constexpr int MeleeSound = 3141;
	static constexpr int NearMissSound = 3148;

	Character(GameObject* owner, World& world);
	explicit Character(World* world = nullptr);
	~Character() override;

	// the object's hooks
	void SA_OnFocusGain(StateAutomat::State& state, bool entering) override;
	void SA_OnUpdate(StateAutomat::State& state, int dt) override;
	void SA_OnFocusLost(StateAutomat::State& state) override;
	//! The basic part, then the character part that ReadCharacter read before.
	void Load(Structs::GameObjectBasic& record) override;
	void Initialize() override;
	void SaveStateOnCheckPoint() override;
	void ResolveStateAnims() override;
	//! Weapons in slot order, the mounted weapon, the arms; at most count (the capacity) written.
	void GetDependencies(GameObject** out, int& count) override;
	void OnObjectCreated(GameObject* object) override;
	void OnObjectDeleted(GameObject* object) override;
	void Update(int dt) override;
	void Synchronize3dObject() override;
	void On3dObjectChanged() override;
	void Unspawn() override;
	void Respawn() override { RespawnCharacter(); }
	void OnMCRespawn() override;
	unsigned char* MP_CreateSyncState(int& size) override;
	void MP_SyncStateTo(unsigned char* out) const override;
	void MP_SyncStateFrom(const unsigned char* in) override;
	bool IsMainCharacter() const override { return PlayerFlag; }
	bool HasHead() const override { return HeadNode; }
	int GetGrenades() const override { return Grenades; }
	bool IsCrouched() const override { return Crouched; }
	bool IsOnTurret() const override { return OnTurret; }
	FPArms* GetFPArms() const override { return Arms; }
	bool IsInScriptedMode() const override { return ScriptedMode; }
	int GetActiveCommand() const override { return ActiveCommand; }
	bool IsInCoverSpot() const override { return InCoverSpot; }

	//! The record after the basic part is kept here by the object manager's read until Load.
	bool ReadCharacter(DataStream& in, Structs::GameObjectBasic& basic);
	//! Takes the character part of the record; the record keeps only what is not taken.
	void Load(Structs::Character& record);
	virtual void UpdateHealth(int dt);

	const char* GetCharacterName() const { return DisplayName; }
	void SetCharacterName(const char* text);
	//! The player's camera; null for others.
	ruv::scene::ICameraSceneNode* GetFirstPersonCamera() const { return FirstPersonCamera; }
	//! The mounted weapon on a turret or while mounted, else the weapon of the current slot.
	Weapon* GetCurrentWeapon() const;
	Weapon* GetWeaponInHand() const { return GetCurrentWeapon(); }
	//! The running level's HUD and match synchroniser; null without.
	static Hud* GetHud();
	static WorldSynchronizer* GetMatchSync();
	int GetFaction() const { return Faction; }
	float GetHealth() const { return Health; }
	bool IsEnemyOf(const Character& other) const { return (Faction & other.Faction) == 0; }

	// inventory
	int GetAmmo(int type) const;
	int TakeAmmo(int type, int wanted);
	void AddAmmo(int type, int n);
	bool IsFullOfAmmo(int type) const;
	bool IsFullOfGrenade(int kind) const;
	void AddGrenades(int n);
	void AddFlashGrenades(int n);
	bool IsIdWeaponUnlocked(int slot) const;
	bool IsWeaponUnlocked(int kind) const override;
	int GetWeaponAmmo() const override;
	void SetAvailableWeapons(const Structs::Character& record);
	void SetStoryWeaponsAvailable(const Structs::Character& record);
	void SetMultiPlayerWeaponsAvailable(int klass, bool spawn);
	void UpdateWeaponSpawn();
	void DropGift();

	// health, death, respawn
	bool DamageHealth(GameObject* attacker, float damage, bool headShot, bool forced) override;
	void DamageAllHealth(GameObject* attacker) override { DamageHealth(attacker, Health, false, false); }
	void ResetHP();
	void SetDeathType(int t)
	{
		if (t > DeathType)
			DeathType = t;
	}
	void StopDeath() { DeathType = 0; }
	void SelectDieDir(GameObject* attacker, int damage);
	void StartBlood(bool onCamera);
	//! Respawn's result: false when the match host refuses it.
	bool RespawnCharacter();
	void ResetAll();
	void MPFirstSpawn();

	// checkpoints
	void CheckPoint(bool arg);
	void SetCheckPoint(GameObject* mark);
	void GoToCheckPoint();

	// actions
	bool IsPerformingAction() const { return CurrentAction != ACTION_NONE; }
	bool IsPerformingAction_Shoot() const override { return CurrentAction == ACTION_SHOOT; }
	bool IsPerformingAction_Melee() const { return CurrentAction == ACTION_MELEE; }
	bool IsPerformingAction_Reload() const override { return CurrentAction == ACTION_RELOAD; }
	bool IsPerformingAction_Generic() const override { return CurrentAction >= 4 && CurrentAction <= 7; }
	bool IsPerformingAction_Generic(int n) const override { return CurrentAction == n + ACTION_GENERIC; }
	bool IsPerformingAction_SwapCurrentWeapon() const { return CurrentAction == ACTION_SWAP_CURRENT_WEAPON; }
	bool IsPerformingAction_GrabGrenade() const
	{
		return CurrentAction == ACTION_GRAB_GRENADE || CurrentAction == ACTION_GRAB_FLASH_GRENADE;
	}
	bool IsPerformingAction_ReleaseGrenade() const { return CurrentAction == ACTION_RELEASE_GRENADE; }
	bool IsPerformingAction_ThrowGrenade() const { return CurrentAction == ACTION_THROW_GRENADE; }
	bool IsPerformingAction_SwitchWeapon() const override { return CurrentAction == ACTION_SWITCH_WEAPON; }
	bool IsPerformingAction_SwapWeapon() const { return CurrentAction == ACTION_SWAP_WEAPON; }
	bool IsPerformingAction_ReceiveWeapon() const { return CurrentAction == ACTION_RECEIVE_WEAPON; }
	bool IsPerformingAction_SwitchHand() const { return CurrentAction == ACTION_SWITCH_HAND; }
	bool IsPerformingAction_DropCurrentWeapon() const { return CurrentAction == ACTION_DROP_CURRENT_WEAPON; }
	bool IsPerformingAction_GrabTurret() const { return CurrentAction == ACTION_GRAB_TURRET; }
	bool IsPerformingAction_ReleaseTurret() const { return CurrentAction == ACTION_RELEASE_TURRET; }
	bool StartAction_Shoot();
	bool StartAction_Generic(int n);
	bool StartAction_SwitchHand();
	bool StartAction_DropCurrentWeapon();
	bool StartAction_Reload();
	bool StartAction_Melee();
	bool StartAction_SwapCurrentWeapon(Weapon* weapon);
	bool StartAction_SwitchWeapon();
	bool StartAction_GrabGrenade();
	bool StartAction_GrabFlashGrenade();
	bool StartAction_ReleaseGrenade();
	bool StartAction_ThrowGrenadeFromScreenPos();
	bool StartAction_SwapWeapon(int weaponId);
	bool StartAction_ReceiveWeapon(int weaponId, bool second);
	bool StartAction_GrabTurret(GameObject* spot);
	bool StartAction_ReleaseTurret(GameObject* spot, bool snap);
	void EndAction() override { CurrentAction = ACTION_NONE; }
	void EndAction_Shoot() { endAction(ACTION_SHOOT); }
	void EndAction_Melee() { endAction(ACTION_MELEE); }
	void EndAction_Reload() { endAction(ACTION_RELOAD); }
	void EndAction_SwapCurrentWeapon() { endAction(ACTION_SWAP_CURRENT_WEAPON); }
	void EndAction_ThrowGrenade() { endAction(ACTION_THROW_GRENADE); }
	void EndAction_SwitchWeapon() { endAction(ACTION_SWITCH_WEAPON); }
	void EndAction_SwapWeapon();
	void EndAction_ReceiveWeapon();
	void EndAction_GrabTurret();
	void EndAction_ReleaseTurret() { endAction(ACTION_RELEASE_TURRET); }
	void PerformAction_SwitchWeapon();
	void PerformAction_SwapWeapon();
	void PerformAction_ReceiveWeapon();
	void PerformAction_GrabCurrentWeapon();
	void PerformAction_DropCurrentWeapon();
	void PerformAction_SwitchHand(bool right);
	void PerformAction_ReleaseGrenade();
	void PerformAction_GrabTurret(int ms);
	void PerformAction_ReleaseTurret(int ms);
	void PressTrigger() { TriggerPressed = true; }
	void ReleaseTrigger() { TriggerPressed = false; }
	bool IsPressingTrigger() const { return TriggerPressed; }
	Weapon* GetSecondaryWeapon() const;
	void SwitchWeaponSlot();
	//! How many weapons it may carry: the available weapon count, every slot for -1.
	int CarrySlotCount() const;
	int GetCurrentGrenadeId() const override { return GrenadeKind; }
	void SwitchGrenade() { GrenadeKind = GrenadeKind ? 0 : 1; }
	bool IsInIronSight() const override;
	void EnterIronSight(int ms);
	void ExitIronSight(int ms);
	void FindTurret();
	void ResetTurret();
	void Crouch();
	void Stand();

	// shots, rockets, grenades
	void PerformAction_Shoot();
	void PerformAction_Melee();
	bool HasRocketInHand() const { return RocketInHand != nullptr; }
	void TakeRocket();
	void LoadRocket();
	void ShootRocket();
	void FireTankGrenade();
	void TakeGrenade(GameObject& grenade);
	void TakeGrenade(int metatype);
	void PerformAction_GrabGrenade();
	bool StartAction_ThrowGrenade(GameObject* grenade);
	bool StartAction_ThrowFlashGrenade();
	void PerformAction_ThrowGrenade(int speed);

	int LastMeleeTime = 0;

	float Recoil[2] = {0, 0};
	float DisplayedHeading = 0;
	int ActiveCommand = -1;
	int GoalFloor = -1;
	ruv::core::vector3df GoalPosition;
	ruv::core::vector3df NextWaypoint;
	ruv::core::vector3df ObjectiveRotation;
	//! loaded from the record; a pooled character without one counts as good
	int Faction = FACTION_GOOD;
	//! in a team match: of the local player's team (set by the match synchroniser)
	unsigned char TeamMate = 0;
	int InitialCloseShootDistance = 0;
	int AutoShootChance = 0;
	int LastAutoShootTime = 0;
	float Health = 0;
	float HealthAtCheckPoint = 0;
	float RegenerationDelay = 0;
	float RegenerationTimer = 0;
	float RegenerationRate = 0;
	int MaxHealth = 0;
	int DeathType = 0;
	int FlinchType = 0;
	int InitialBehaviourFlags = 0, BehaviourFlags = 0;
	int FlinchResistance = 0;
	int Variations[3] = {0, 0, 0};
	char* DisplayName = nullptr;
	bool ShowHealthBar = false;
	GameObject* EnemyTarget = nullptr;
	//! the "grenade" target of scripts is the second target
	GameObject*& GrenadeTarget = SecondTarget;
	bool WasHit = false;
	GameObject* LastAttacker = nullptr;
	GameObject* LastHittingObject = nullptr;
	int HitKind = 0;
	int CurrentAction = ACTION_NONE;
	bool Crouched = false, CrouchedLastFrame = false, CrouchChanged = false;
	bool TriggerPressed = false;
	ruv::core::vector3df DieDirection[2];
	int TimeInMoveState = 0;
	GameObject* LocalObstructors[MaxObstructors] = {};
	int LocalObstructorCount = 0;
	bool FollowingPath = false;
	Weapon** Weapons = nullptr;
	int WeaponSlotIndex = 0;
	int* UnlockedFlags = nullptr;
	int AvailableWeaponCount = 0;
	int WeaponCount = 0;
	int* Ammo = nullptr;
	int* MaxAmmo = nullptr;
	int CurrentWeaponSlot = -1;
	int Grenades = 0, FlashGrenades = 0;
	int MaxGrenades = 0, MaxFlashGrenades = 0;
	GameObject* GrenadeInHand = nullptr;
	bool ThrownBack = false;
	GameObject* IncomingGrenade = nullptr;
	Weapon* MountedWeapon = nullptr;
	bool TurretTargetInArc = true;
	int CheckPointGrenades = 0, CheckPointFlashGrenades = 0;
	int* CheckPointAmmo = nullptr;
	int* CheckPointWeaponAmmo = nullptr;
	int* CheckPointUnlockedFlags = nullptr;
	int CheckPointAvailableWeaponCount = 0;
	GameObject* HeldProp = nullptr;
	int PendingWeaponSlot = -1;
	int SlotToGiveUp = -1;
	GameObject* RocketInHand = nullptr;
	int GiftCount = 0;
	int* Gifts = nullptr;
	CoverZone* FarCandidate = nullptr;
	CoverZone* NearCandidate = nullptr;
	CoverZone* PreferredCoverZone = nullptr;
	bool EnteredZone = false;
	int FarPathLength = -1, NearPathLength = -1;
	bool InCoverSpot = false, WasInCoverSpot = false;
	int NextZoneIndex = 0;
	GameObject* TurretZoneFound = nullptr;
	GameObject* TurretZoneInUse = nullptr;
	GameObject* TurretSpot = nullptr;
	int WaitDuration = 0;
	int RoomActivationDepth = 0;
	int CoverAdjacencyDepth = 0;
	bool ScriptedModeAtCheckPoint = false;
	bool OnTurretAtCheckPoint = false;
	bool OnTurret = false;
	//! on a turret it can also fire tank shells: the HUD then offers their fire button
	bool TankGrenadeFlag = false;
	bool RightHand = true;
	//! its model has a head node (tests without a model set it alone)
	bool HeadNode = false;
	bool ModelSynchronised = false;
	//! its model went to the screen in the frame drawn last: a room drawn only through another way
	//! than the one toward the character leaves it out (set by the scene's walk, cleared by Update)
	bool ModelDrawn = false;
	int GrenadeKind = 0;
	int MovementType = 0;
	bool MovementTypeChanged = false;
	int SprintTimer = 0;
	bool SpawnedAtSpawnPoint = false;
	int SlowMotionTimer = 0;
	int* Sounds = nullptr;
	int SoundCount = 0;
	int TextureVariant = 0;
	int HealthLevel = 0;
	int LegAnims[12] = {};
	int LegStrides[3] = {};
	ruv::core::vector3df PreviousLegPosition;

	//! the main character: its record names first-person arms
	bool PlayerFlag = false;
	//! the HUD ignores touch input while set
	bool IgnoreTouch = false;
	//! the stand-in eye of the player until its arms carry a camera
	ruv::scene::ICameraSceneNode* FirstPersonCamera = nullptr;
	// Perception, sight and awareness
	//! A distance from a record's integers, squared without overflowing int.
	static float Squared(int v) { return (float)((long long)v * v); }
	static constexpr int MaxPerceived = 16;
	static constexpr int MaxAttackers = 10;
	typedef PhysicalMap::CollisionResult CollisionResult;
	//! A match runs: the level flow has a synchroniser.
	static bool IsMatchRunning();
	//! Sixteen random phases below period, so that the slots' tests fall on different frames.
	static std::array<int, MaxPerceived> RandomPhases(int period);

	// lists
	bool IsInVisibles(Character* c) const;
	bool IsInClose(Character* c) const;
	//! Visible slot i (0 to 15); null when empty or outside.
	GameObject* GetVisibleCharacter(int i) const;
	int GetAwarenessTimer() const { return AwarenessTimer; }
	//! The level's count of portal openings and closings (CustomSceneManager), 0 without a level.
	ruv::u32 GetPortalChanges() const;
	//! The player's timer is always 100.
	void SetAwarenessTimer(int ms);
	void AddVisibleCharacter(Character* c, int level);
	bool RemoveVisibleCharacter(Character* c);
	//! results, when not null, are two records copied into the slot.
	void AddEnemyInRange(Character* c, CollisionResult* results);
	void RemoveEnemyInRange(Character* c);
	void RemoveCloseCharacter(Character* c);
	void ResetCloseTimer(Character* c);
	void UpdateProximityTimers(int dt);
	void RemoveFromProximityLists();
	int CheckEnemiesInRange(int range);
	int TestForVisibleCharacters();
	void UpdateVisibles();
	void CheckForCloseShootEnemy();
	bool AddAttacker(GameObject* a);
	void ClearAttackers();
	bool IsAttacked() const { return false; }
	int GetNumAttackers() const { return AttackerCount; }
	GameObject* GetAttacker(int i) const;
	void Flash(GameObject* source, int ms) override;
	//! The per-frame share of the character's update: awareness, slot and flash timers, the
	//! close-enemy time and an unspawned alarm source.
	void UpdatePerception(int dt);
	//! Construction and respawn defaults: empty lists, period 500, level 0.
	void ResetPerception();
	//! Clears every perception field equal to an object about to be freed.
	void DropFromPerception(GameObject* object);

	// sight
	bool TestLineOfSight(GameObject* target, const ruv::core::vector3df& ray, const ruv::core::vector3df& origin,
		CollisionResult& result);
	int TestLineOfSight(GameObject* target, const ruv::core::vector3df* rays, int count,
		const ruv::core::vector3df& origin, CollisionResult* results);
	void TestCharacterVisiblePoints(Character* c, CollisionResult* results, bool dropOnFail);
	//! Null when c has no such slot or i is not 0 or 1.
	CollisionResult* GetVisibleCollision(Character* c, int i);
	CollisionResult* GetCloseCollision(Character* c, int i);
	//! An empty record (distance -1) when c is in neither list.
	CollisionResult GetLasCollisionResult(Character* c, int i);
	int GetNumVisiblePoints(Character* c) const;
	ruv::core::vector3df GetHeadPosition() const override;
	ruv::core::vector3df GetBellyPosition() const;
	ruv::core::vector3df GetTorsoPosition() const;
	bool HasTorso() const { return TorsoDummy != nullptr; }
	bool IsObjInFront(GameObject* obj, float halfAngle) const;

	// enemy choice, aim and melee
	GameObject* GetClosestEnemy(float maxDist);
	GameObject* GetClosestVisibleEnemy(float maxDist);
	GameObject* GetRandomVisibleEnemy(float maxDist);
	float GetAttackRange() const;
	bool IsPositionInRange(const ruv::core::vector3df& p, int minRange, int maxRange) const;
	bool IsTargetInRange(int minRange, int maxRange) const;
	bool IsEnemyWith(Character* c) const { return (Faction & c->Faction) == 0; }
	bool IsFacingTarget() const;
	bool IsAimedByMC() const;
	int GetAutoLockZoneScale() const { return AutoLockZoneScale; }
	int GetAutoLockDistanceMin() const { return AutoLockDistanceMin; }
	void SetShootTarget(GameObject* t);
	void ClearShootTarget();
	void AimEnemy();
	void UnaimEnemy() { TargetChanged = true; }
	virtual void UpdateAim(int dt);
	bool HasEnemyInAim() const { return AimTime == 0; }
	bool IsTargetHit();
	ruv::core::vector3df GetEnemyPosModifier(Character* c);
	ruv::core::vector3df GetEnemiesPosModifier();
	Character* CheckMelee(bool front, bool back);
	bool HasEnemyInMelee() const { return EnemyInMelee != nullptr; }

	int PerceptionPeriod = 500;
	int AwarenessTimer = 0;
	int VisibleCount = 0;
	bool CloseEnemyPresent = false;
	int AwarenessLevel = 0;
	Character* InRange[MaxPerceived] = {};
	//! per slot: 0 the belly ray, 1 the eye ray
	CollisionResult InRangeResults[MaxPerceived][2];
	Character* Visibles[MaxPerceived] = {};
	int VisibilityLevels[MaxPerceived] = {};
	CollisionResult VisibleResults[MaxPerceived][2];
	ruv::core::vector3df VisibleTestPositions[MaxPerceived];
	//! per visible slot: where the one seen stood at its last test
	ruv::core::vector3df VisibleTargetPositions[MaxPerceived];
	//! per visible slot: the level's count of portal openings and closings at its last test
	ruv::u32 VisibleTestPortalChanges[MaxPerceived] = {};
	std::array<int, MaxPerceived> InRangeTimers = RandomPhases(500);
	int VisibleTimers[MaxPerceived] = {};
	int CloseEnemyTime = 0;
	Character* EnemyInMelee = nullptr;
	Character* AlarmSource = nullptr;
	int AttackerCount = 0;
	GameObject* Attackers[MaxAttackers] = {};
	int FlashTimer = 0;
	// values of the record and the core read here
	GameObject* SecondTarget = nullptr;
	bool TargetChanged = true;
	int AimTime = 0;
	float AimPrecision = 0;
	int OwnAttackRange = 0;
	int CloseShootDistance = 0;
	int AutoLockZoneScale = 0, AutoLockDistanceMin = 0;
	//! radians
	float VisionHalfAngle = 0;
	//! negative: unlimited
	float VisionDistanceSq = 0;
	float SpeedFactor = 1.0f;
	ruv::scene::ISceneNode* HeadDummy = nullptr;
	ruv::scene::ISceneNode* TorsoDummy = nullptr;
	FPArms* Arms = nullptr;
	CoverZone* CurrentCoverZone = nullptr;
	bool ScriptedMode = false;
	// end of perception, sight and awareness
	//! the object the player starts from
	GameObject* CheckPointObject = nullptr;
	//! object-manager read kept until Load
	Structs::Character* PendingRecord = nullptr;
	// First-person arms
	//! The character takes its arms' place, floor and heading (the arms lead).
	void SnapToFPArm();
	// end of first-person arms

	// Conditions and instructions
	int SA_CheckCondition(const StateAutomat::State& state, int code) override;
	void ProcessScriptInstruction(int code, int arg) override;
	//! A character of type 6 whose faction shares no bit with this one's; null otherwise.
	Character* AsHostileCharacter(GameObject* o) const;
	//! The goal floor under a point (from the torso's height), the goal position, command 0, no target.
	void SetScriptGoal(const ruv::core::vector3df& point);
	// The arms' answers the scripts need.
	//! The arms take the character's rotation; level resets their vertical look angle and snaps them.
	void ScriptSnapArms(bool level);
	static int ScriptArmsTotalRotation(FPArms* arms, bool aboutY);
	static void ScriptArmsRotationCheck(FPArms* arms, bool on);
	//! 266 shake, 267 start shaking, 268 stop.
	static void ScriptArmsShake(FPArms* arms, int code, int arg);
	// end of conditions and instructions

	// Movement and cover
	// commands
	enum
	{
		COMMAND_NONE = -1,
		COMMAND_GO_TO = 0,
		COMMAND_DIRECT_MOVE = 1,
		COMMAND_TAKE_COVER = 5,
		COMMAND_EXIT_COVER_SIDE_BACK = 6,
		COMMAND_EXIT_COVER_FRONT = 7
	};
	// flinch types
	enum
	{
		FLINCH_NONE = 0,
		FLINCH_SMALL = 1,
		FLINCH_MEDIUM = 2,
		FLINCH_BIG = 3,
		FLINCH_MELEE = 4
	};
	//! the object flag that lets a character flinch
	static constexpr unsigned FlinchFlag = 0x8000;

	//! Sets the goal and computes the path; command 0 and the speed when a path or a clear line was
	//! found. Returns whether it was.
	bool GoTo(const ruv::core::vector3df& position, int floor, float speed);
	void SelectGoToPosition(const ruv::core::vector3df& position, int floor);
	void StopGoTo();
	void StopMove() { StopGoTo(); }
	bool IsFacingObjective() const { return Rotation.Y == ObjectiveHeading; }
	//! The player's stick, in the character's own frame (x to the side, z forward).
	bool Move(const ruv::core::vector3df& dir);
	void UpdateMove(MoveState& state);
	void UpdateMoveAutoShoot();
	void RefreshObjectivePosition();
	bool RefreshPathFinding();
	bool RefreshObjectivePositionAndPathfinding();
	bool TestReachability(GameObject* object);
	bool IsObjectiveReached() const;
	//! A path from the character to the point, corners rounded; 0 and an empty path without floors
	//! or path search.
	int ComputePathTo(int x, int z, int floor, Path* path, int maxLength);
	void SetMovementType(int type);
	bool IsRunning() const override;
	bool IsWalking() const override;
	bool IsSprinting() const { return SprintTimer > 1000; }
	bool IsMoving() const;
	bool IsCrawling() const { return false; }
	void SetFlinchType(int type);
	void StopFlinch() { FlinchType = FLINCH_NONE; }
	bool ShouldFlinch() const { return FlinchType > FLINCH_NONE; }
	bool ShouldFlinchSmall() const { return FlinchType == FLINCH_SMALL; }
	bool ShouldFlinchMedium() const { return FlinchType == FLINCH_MEDIUM; }
	bool ShouldFlinchBig() const { return FlinchType == FLINCH_BIG; }
	bool ShouldFlinchMelee() const { return FlinchType == FLINCH_MELEE; }
	//! Refused (logged) when the eight slots are taken.
	void AddLocalObstructor(GameObject* object) override;
	void RemoveLocalObstructor(GameObject* object) override;
	void ApplyLocalObstructors() override;
	void UnApplyLocalObstructors() override;
	//! A character obstructs at the single point of its position.
	void GetObstructBox(ruv::core::aabbox3df& box) const override;
	//! Whether others' steps stop at this character: in play, alive and with a body to meet (a
	//! model, or the view's eye); a remote match player hidden until his respawn is not in play.
	bool IsSolidBody() const;
	//! Where others are kept off, on the ground: the view's eye for the one it is seen from (his
	//! own body is never drawn to him), else his place.
	ruv::core::vector3df GetContactCentre() const { return ViewNear > 0 ? Position + ViewEyeOffset : Position; }
	//! How far round the contact centre others are kept off: the view's near clip distance for the
	//! one it is seen from, else the farthest corner of his model's bounds (0 without a model).
	float GetContactRadius() const;
	//! The part (0 to 1) of the step from his place that he takes before it would bring him within
	//! the contact of a living body at his height; 0 for a step further into one already there.
	float GetBodyStepPart(const ruv::core::vector3df& delta) const;
	//! Takes the view's eye and near clip distance from the camera the view is drawn through, once
	//! it is placed for the frame; null: the view is not his.
	void UpdateViewEye(const ruv::scene::ICameraSceneNode* camera);
	//! Where the view's eye stood from his place on the ground (y 0) and how far ahead of it its
	//! near clip plane lay as the view was last drawn; a near distance of 0 while the view is not his.
	ruv::core::vector3df ViewEyeOffset;
	float ViewNear = 0;
	void FaceObject(GameObject* object);
	void GoToSpawnPoint();

	// cover
	bool FindCover();
	bool CoverPositionValid(const ruv::core::vector3df& pos) const;
	void TakeCover();
	bool StartTakeCover();
	void EndTakeCover();
	void ExitCover();
	bool StartExitCoverSideBack();
	bool StartExitCoverFront();
	void EndExitCover() { ActiveCommand = COMMAND_NONE; }
	bool CanExitCoverFront() const override;
	bool IsNearFrontCoverZone() const;
	bool IsFacingCoverZone() const override;
	float GetExitCoverAngle() const override { return ExitCoverAngle; }
	void SetCoverExitHint(int hint) override { CoverExitHint = hint; }
	void SetIsInCoverSpot(bool on)
	{
		WasInCoverSpot = InCoverSpot;
		InCoverSpot = on;
	}
	void SetCoverZone(CoverZone* zone)
	{
		CurrentCoverZone = zone;
		WasInCoverSpot = false;
	}

	bool PathFound = false;
	bool NextWaypointValid = false;
	float RemainingPathLength = 0;
	//! radians
	float ObjectiveHeading = 0;
	bool OwnObstructionLifted = false;
	GameObject* LiftedTargetObstruction = nullptr;
	float ExitCoverAngle = 0;
	int CoverExitHint = 0;
	// end of movement and cover

	// Slave legs
	//! Direction slots of the leg table: each holds the three stances.
	enum
	{
		LEGS_FORWARD_RIGHT = 0,
		LEGS_FORWARD_LEFT = 1,
		LEGS_BACK_RIGHT = 2,
		LEGS_BACK_LEFT = 3
	};
	//! The leg table of a remote player: the four mixed animations of each stance and the strides.
	void InitSlaveLegAnims();
	//! The stance the sync state shows: 2 crouched, 1 aiming, else 0.
	int GetSlaveStance() const;
	//! The leg animation for a direction in the character's frame (z forward, x right), its two
	//! blend weights and its stride; -1 without leg animations.
	int GetSlaveMoveAnim(const ruv::core::vector3df& dir, float& forwardWeight, float& sideWeight, int& stride);
	//! Plays the legs of a character moved by network updates from the distance it moved.
	void UpdateSlaveLegAnim();
	// end of slave legs

	// What the HUD's control step reads and writes
	//! 0 to 3; the HUD's cover decisions set it back to 0
	int CoverState = 0;
	//! the behaviour flag under which the HUD turns the view by each shot's recoil
	static constexpr int RecoilFlag = 128;
	// end of what the HUD's control step reads and writes

private:
	void endAction(int id)
	{
		if (CurrentAction == id)
			CurrentAction = ACTION_NONE;
	}
	//! The weapon slot of the id, -1 when none.
	int findWeaponSlot(int weaponId) const;
	void copyInventoryToCheckPoint();
	void freeArrays();
	void releaseTurretZone(bool fromUnspawn);
	void placeOnFloorAgain();
	void forgetHeld(GameObject*& held);
	void throwGrenadeFromHand(int speed);
	void shootTracer(Character* hit, Weapon* weapon);
};

#endif

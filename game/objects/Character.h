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
class FPArms;
class Weapon;

//! A character of a level: the player or another, with its faction, health and the first-person
//! camera the player sees through.
class Character : public GameObject
{
public:
	// factions of the level's character lists
	enum
	{
		FACTION_GOOD = 1,
		FACTION_BAD = 2,
		FACTION_NEUTRAL = 3
	};

	Character(GameObject* owner, World& world);
	explicit Character(World* world = nullptr);
	~Character() override;

	//! The base record, then faction, health and the player flag.
	bool ReadCharacter(DataStream& in, Structs::GameObjectBasic& basic);
	void Initialize() override;
	bool IsMainCharacter() const override { return PlayerFlag; }

	//! Gives the character the weapons of a multiplayer class.
	void SetMultiPlayerWeaponsAvailable(int playerClass, bool available);
	//! The player's camera, made when the player initialises; null for others.
	ruv::scene::ICameraSceneNode* GetFirstPersonCamera() const { return FirstPersonCamera; }
	void SetCheckPoint(GameObject* checkpoint) { CheckPointObject = checkpoint; }
	//! Moves to the last checkpoint object.
	void GoToCheckPoint();
	void CheckPoint(bool) { ++CheckPointsSaved; }
	void OnObjectDeleted(GameObject* object) override;
	void SetCharacterName(const char* name) { SetName(name); }
	void MPFirstSpawn() { Respawn(); }
	int GetFaction() const { return Faction; }
	bool HasHead() const override { return HeadNode; }
	int GetHealth() const { return Health; }

	// The actions that animation events time, recorded until the character's actions land.
	//! The weapon in hand, null without one.
	Weapon* GetWeaponInHand() const { return WeaponInHand; }
	void PerformAction_Shoot() { ++ShotsPerformed; }
	void PerformAction_ThrowGrenade(int) { ++GrenadesThrown; }
	void PerformAction_GrabGrenade() { ++GrenadesGrabbed; }
	bool HasRocketInHand() const { return RocketInHand; }
	void TakeRocket()
	{
		RocketInHand = true;
		++RocketsTaken;
	}
	void LoadRocket() { ++RocketsLoaded; }
	void StartBlood(bool) { ++BloodStarts; }

	//! the class whose weapons it was given last; -1 none
	int WeaponsClass = -1;
	int Faction = FACTION_GOOD;
	int Health = 100;
	bool PlayerFlag = false;
	//! respawned at a spawn point (its owner)
	bool SpawnedAtSpawnPoint = false;
	//! the HUD ignores touch input while set
	bool IgnoreTouch = false;
	GameObject* CheckPointObject = nullptr;
	int CheckPointsSaved = 0;
	ruv::scene::ICameraSceneNode* FirstPersonCamera = nullptr;
	//! the enemy it aims at and the object its grenades aim at
	GameObject* EnemyTarget = nullptr;
	GameObject* GrenadeTarget = nullptr;
	//! its model has a head node
	bool HeadNode = false;
	Weapon* WeaponInHand = nullptr;
	bool RocketInHand = false;
	int ShotsPerformed = 0, GrenadesThrown = 0, GrenadesGrabbed = 0, RocketsTaken = 0, RocketsLoaded = 0,
		BloodStarts = 0;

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
};

#endif

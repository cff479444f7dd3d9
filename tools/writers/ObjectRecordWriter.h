#ifndef KV_TESTS_OBJECTRECORDWRITER_H_INCLUDED
#define KV_TESTS_OBJECTRECORDWRITER_H_INCLUDED

// Writers of the records of a level's object resources, big endian: integers 32-bit, texts a
// 32-bit byte count then the bytes (count 0: none), fixed-point values 16.16.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

//! The record every object starts with, in stream order.
struct BasicObjectRecord
{
	int32_t type = 0;
	std::string name;
	std::vector<float> lodDistancesA;
	int32_t altModelId = -1;
	std::string animPrefix;
	std::string attachDummyName;
	std::vector<int32_t> stateData;
	std::string animList;
	int32_t damage = 0;
	int32_t flags = 0;
	std::string followObjectName;
	std::vector<float> lodDistancesB;
	int32_t loopTargetList = 0;
	int32_t param3 = -1, param2 = -1, param1 = -1;
	int32_t modelId = -1;
	std::string motionNodeName;
	int32_t position[3] = {0, 0, 0};
	//! degrees
	int32_t rotation[3] = {0, 0, 0};
	//! percent, in the order x, z, y
	int32_t scale[3] = {100, 100, 100};
	std::string initialTargetName;
	int32_t markerKind = 0;

	//! Written instead of a list's length when not -1 (damaged records): lod A, state data, lod B.
	int32_t lodCountAOverride = -1, stateDataCountOverride = -1, lodCountBOverride = -1;
};

//! The character part that follows a character's basic record, in stream order. The player is
//! the character whose record names first-person arms.
struct CharacterRecord
{
	int32_t aimPrecision = 100;
	int32_t textureVariant = 0;
	std::vector<int32_t> ammo;
	int32_t armsMetatype = -1;
	int32_t ownAttackRange = 0;
	int32_t autoLockMinDistance = 0;
	int32_t autoLockZoneScale = 0;
	int32_t behaviourFlags = 8;
	std::string displayName;
	int32_t closeShootDistance = 0;
	std::vector<int32_t> sounds;
	int32_t factionMask = 1;
	int32_t flashGrenades = 0;
	int32_t flinchResistance = 0;
	std::vector<int32_t> gifts;
	int32_t grenades = 0;
	int32_t health = 100;
	std::vector<int32_t> healthByDifficulty;
	int32_t regenerationDelay = 0;
	int32_t regenerationRate = 0;
	std::vector<int32_t> maxAmmo;
	int32_t maxFlashGrenades = 0;
	int32_t maxGrenades = 0;
	int32_t roomActivationDepth = 0;
	std::vector<int32_t> variations;
	//! degrees
	int32_t fieldOfView = 90;
	int32_t visionDistance = -1;
	int32_t autoShootChance = 0;
	int32_t availableWeaponCount = -1;
	int32_t coverAdjacencyDepth = 1;
	int32_t showHealthBar = 0;
	int32_t propMetatype = -1;
	int32_t mountedWeaponMetatype = -1;
	std::vector<int32_t> weapons;
};

//! An object of a level's object data: its basic record, a character's part (type 6 only), then
//! the fields of its kind.
struct LevelObjectRecord
{
	BasicObjectRecord record;
	CharacterRecord character;
	std::vector<int32_t> tail;
	//! written instead of the record's byte size when not -1 (for damaged data)
	int32_t sizeOverride = -1;
	//! written after tail: the fields of kinds whose records hold texts and lists
	std::string tailBytes;
};

//! The weapon part of a weapon or turret record, in stream order of its meanings. The defaults
//! make a plain gun: one band, no falloff, a tracer every shot.
struct WeaponPartRecord
{
	std::vector<int32_t> accuracy = {80};
	//! walking, crouched or in cover, running
	std::vector<int32_t> modifiers = {100, 100, 100};
	std::vector<int32_t> thresholds = {1000};
	int32_t ownerValueG = 0, ammoType = 0, giftType = -1;
	std::string holderName;
	int32_t autoAim = 1, traceLength = 1, traceWidth = 1;
	std::vector<int32_t> damage = {10};
	int32_t ownerValueE = 0, ownerValueD = 0, headHitPercent = 200, headHitRange = 1000, headHitRangeSight = 2000,
			impactCycle = 1, ironSightBonus = 0;
	//! by stance: crouched, standing, crouched through the sight, standing through the sight
	std::vector<int32_t> stance[4] = {{10, 20, 30, 40, 5, 100}, {10, 20, 30, 40, 5, 100}, {10, 20, 30, 40, 5, 100},
		{10, 20, 30, 40, 5, 100}};
	int32_t playerDamage = 25, falloffStart = -1, falloffEnd = -1, pellets = 1, magazine = 30, shootRange = 3000,
			recoilX = 10, recoilY = 10, ownerValueF = 0, rateOfFire = 600, movementPenaltyPercent = 0, traceCycle = 1,
			headHitFlag = 1, weaponId = 0;
	std::string animSuffix;
};

//! The fields of a trigger zone after its basic record (type 2; a pickup's first part).
struct TriggerZoneRecord
{
	std::vector<int32_t> storedAmmo;
	std::vector<int32_t> buttons;
	std::vector<std::string> filters;
	std::string markerFilter;
	int32_t turretFlag = 0, unused6 = 0;
	int32_t facing = 0, propagate = 1, triggerId = -1, triggerBack = 0, allInside = 0;
	std::vector<std::string> targets;
	//! Written instead of a list's length when not -1 (damaged records): buttons, filters, targets.
	int32_t buttonCountOverride = -1, filterCountOverride = -1, targetCountOverride = -1;
};

//! A pickup's fields after its trigger-zone fields (type 16).
struct PickupRecord
{
	int32_t value = 0;
	std::vector<int32_t> kinds;
	std::vector<int32_t> amounts;
	int32_t halfWidth = 40;
};

//! A spawn point's fields after its basic record (type 4).
struct SpawnPointRecord
{
	std::string group;
	int32_t maxConcurrent = 5, maxAlive = 2, totalLimit = -1, threshold = 1, weight = 1;
	int32_t delayMax = 0, delayMin = 0;
	std::vector<int32_t> metatypes;
	int32_t waitForEmpty = 0;
};

struct ObjectRecordWriter
{
	//! Appends the basic record.
	static void basic(std::string& s, const BasicObjectRecord& r);
	//! Appends the weapon part (after the basic record of a weapon or turret).
	static void weapon(std::string& s, const WeaponPartRecord& r);
	//! Appends the turret's limit lists (degrees, inner then outer): down, yaw, up.
	static void turretLimits(std::string& s, const std::vector<int32_t>& down, const std::vector<int32_t>& yaw,
		const std::vector<int32_t>& up);
	//! Append the fields after the basic record.
	static void triggerZone(std::string& s, const TriggerZoneRecord& r);
	static void pickup(std::string& s, const TriggerZoneRecord& zone, const PickupRecord& r);
	static void spawnPoint(std::string& s, const SpawnPointRecord& r);
	//! Appends a character's own part.
	static void character(std::string& s, const CharacterRecord& r);
};

namespace objectrecords
{

// ---- game cameras and effect objects

//! A game camera (type 1) wearing a model with an asset camera node, outside the rooms (flag
//! 0x40): the basic record, then one integer kept for others.
LevelObjectRecord camera(const std::string& name, int32_t modelId, int32_t x, int32_t y, int32_t z,
	int32_t value = 0);
//! An effect object (type 8): the basic record, then the effect file's resource id and the
//! effect's time to live (ms).
LevelObjectRecord effect(const std::string& name, int32_t particleResource, int32_t timeToLive, int32_t x,
	int32_t y, int32_t z, int32_t flags = 0);

// ---- weapons, turrets, grenades and rockets

//! A weapon (type 9) wearing the model (its first model for the player's weapons, the second for
//! others') with the weapon part.
LevelObjectRecord weapon(const std::string& name, int32_t modelId, const WeaponPartRecord& part);
//! A turret (type 10): the weapon record, then its limits (inner, outer; degrees).
LevelObjectRecord turret(const std::string& name, int32_t modelId, const WeaponPartRecord& part,
	const std::vector<int32_t>& down, const std::vector<int32_t>& yaw, const std::vector<int32_t>& up, int32_t x,
	int32_t y, int32_t z);
//! A grenade (type 11, 12 or 13): size, default explosion time (ms), gravity, rest speed.
LevelObjectRecord grenade(const std::string& name, int32_t size, int32_t explodeMs, int32_t gravity,
	int32_t restSpeed, int32_t type = 11);
//! A rocket (type 14) of the speed (units per second).
LevelObjectRecord rocket(const std::string& name, int32_t modelId, int32_t speed);

// ---- zones, pickups and spawn points

//! A trigger zone (type 2) at a place; its box from the size fields when width and depth are given.
LevelObjectRecord triggerZone(const std::string& name, int32_t x, int32_t y, int32_t z, const TriggerZoneRecord& zone,
	int32_t width = -1, int32_t depth = -1, int32_t height = -1, int32_t flags = 0x1);
//! A pickup (type 16) lying at a place.
LevelObjectRecord pickup(const std::string& name, int32_t x, int32_t y, int32_t z, const TriggerZoneRecord& zone,
	const PickupRecord& pickup, int32_t flags = 0x1);
//! A spawn point (type 4).
LevelObjectRecord spawnPoint(const std::string& name, int32_t x, int32_t y, int32_t z, const SpawnPointRecord& point,
	int32_t flags = 0x1);
//! A spawn group (type 5) with its maximum concurrent.
LevelObjectRecord spawnGroup(const std::string& name, int32_t maxConcurrent);
//! A multiplayer spawn point (type 15) with its one value.
LevelObjectRecord spawnPointMP(const std::string& name, int32_t x, int32_t y, int32_t z, int32_t value = 3);
//! A cover zone (type 3) of a scale in percent (x, y, z) and a heading in degrees: the basic
//! record, then the faction mask, the needs-activation flag and one unused integer.
LevelObjectRecord coverZone(const std::string& name, int32_t x, int32_t y, int32_t z, int32_t factionMask,
	int32_t needsActivation = 0, int32_t scaleX = 100, int32_t scaleY = 100, int32_t scaleZ = 100,
	int32_t heading = 0);
// ---- characters

//! A fighting character: health 100 (by difficulty 80, 100, 120, 150), two weapons of the given
//! metatypes, grenades, a held prop and a mounted weapon when their metatypes are not -1.
LevelObjectRecord fighter(const std::string& name, int32_t faction, int32_t x, int32_t y, int32_t z,
	const std::vector<int32_t>& weapons, int32_t propMetatype = -1, int32_t mountedMetatype = -1,
	int32_t armsMetatype = -1);

// ---- first-person arms

//! First-person arms (type 7, the basic record alone) wearing the model, active and visible,
//! attached by the dummy name when it is not empty.
LevelObjectRecord arms(const std::string& name, int32_t modelId, const std::string& attachDummy = "");

} // namespace objectrecords

} // namespace kvtest

#endif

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
};

struct ObjectRecordWriter
{
	//! Appends the basic record.
	static void basic(std::string& s, const BasicObjectRecord& r);
	//! Appends a character's own part.
	static void character(std::string& s, const CharacterRecord& r);
};

namespace objectrecords
{

// ---- game cameras and effect objects

//! A game camera (type 1) wearing a model with an asset camera node: the basic record, then
//! one integer kept for others.
LevelObjectRecord camera(const std::string& name, int32_t modelId, int32_t x, int32_t y, int32_t z,
	int32_t value = 0);
//! An effect object (type 8): the basic record, then the effect file's resource id and the
//! effect's time to live (ms).
LevelObjectRecord effect(const std::string& name, int32_t particleResource, int32_t timeToLive, int32_t x,
	int32_t y, int32_t z, int32_t flags = 0);

// ---- characters

//! A fighting character: health 100 (by difficulty 80, 100, 120, 150), two weapons of the given
//! metatypes, grenades, a held prop and a mounted weapon when their metatypes are not -1.
LevelObjectRecord fighter(const std::string& name, int32_t faction, int32_t x, int32_t y, int32_t z,
	const std::vector<int32_t>& weapons, int32_t propMetatype = -1, int32_t mountedMetatype = -1,
	int32_t armsMetatype = -1);

} // namespace objectrecords

} // namespace kvtest

#endif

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

//! An object of a level's object data: its basic record, a character's faction, health and
//! player flag (type 6 only), then the fields of its kind.
struct LevelObjectRecord
{
	BasicObjectRecord record;
	int32_t faction = 1, health = 100, player = 0;
	std::vector<int32_t> tail;
	//! written after tail: the fields of kinds that hold texts and lists
	std::string tailBytes;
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
	//! Append the fields after the basic record.
	static void triggerZone(std::string& s, const TriggerZoneRecord& r);
	static void pickup(std::string& s, const TriggerZoneRecord& zone, const PickupRecord& r);
	static void spawnPoint(std::string& s, const SpawnPointRecord& r);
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

} // namespace objectrecords

} // namespace kvtest

#endif

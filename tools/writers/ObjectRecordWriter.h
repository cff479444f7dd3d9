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
	//! written instead of the record's byte size when not -1 (for damaged data)
	int32_t sizeOverride = -1;
};

struct ObjectRecordWriter
{
	//! Appends the basic record.
	static void basic(std::string& s, const BasicObjectRecord& r);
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

} // namespace objectrecords

} // namespace kvtest

#endif

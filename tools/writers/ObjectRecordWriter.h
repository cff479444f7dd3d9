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

struct ObjectRecordWriter
{
	//! Appends the basic record.
	static void basic(std::string& s, const BasicObjectRecord& r);
};

} // namespace kvtest

#endif

#include "tools/writers/ObjectRecordWriter.h"

#include "tools/writers/GameDataWriter.h"

#include <cmath>

namespace kvtest
{

namespace
{


void putFixed(std::string& s, const std::vector<float>& list, int32_t countOverride)
{
	putBEInt(s, countOverride != -1 ? countOverride : (int32_t)list.size());
	for (float v : list)
		putBEInt(s, (int32_t)std::lround(v * 65536.0));
}

} // namespace

void ObjectRecordWriter::basic(std::string& s, const BasicObjectRecord& r)
{
	putBEInt(s, r.type);
	putBEText(s, r.name);
	putFixed(s, r.lodDistancesA, r.lodCountAOverride);
	putBEInt(s, r.altModelId);
	putBEText(s, r.animPrefix);
	putBEText(s, r.attachDummyName);
	putBEInt(s, r.stateDataCountOverride != -1 ? r.stateDataCountOverride : (int32_t)r.stateData.size());
	for (int32_t id : r.stateData)
		putBEInt(s, id);
	putBEText(s, r.animList);
	putBEInt(s, r.damage);
	putBEInt(s, r.flags);
	putBEText(s, r.followObjectName);
	putFixed(s, r.lodDistancesB, r.lodCountBOverride);
	putBEInt(s, r.loopTargetList);
	putBEInt(s, r.param3);
	putBEInt(s, r.param2);
	putBEInt(s, r.param1);
	putBEInt(s, r.modelId);
	putBEText(s, r.motionNodeName);
	putBEInt(s, 0);
	for (int32_t v : r.position)
		putBEInt(s, v);
	for (int32_t v : r.rotation)
		putBEInt(s, v);
	for (int32_t v : r.scale)
		putBEInt(s, v);
	putBEInt(s, 0);
	putBEText(s, r.initialTargetName);
	putBEInt(s, r.markerKind);
}

namespace objectrecords
{

namespace
{

LevelObjectRecord placed(int32_t type, const std::string& name, int32_t x, int32_t y, int32_t z)
{
	LevelObjectRecord o;
	o.record.type = type;
	o.record.name = name;
	o.record.position[0] = x;
	o.record.position[1] = y;
	o.record.position[2] = z;
	return o;
}

} // namespace

// ---- game cameras and effect objects

LevelObjectRecord camera(const std::string& name, int32_t modelId, int32_t x, int32_t y, int32_t z, int32_t value)
{
	LevelObjectRecord o = placed(1, name, x, y, z);
	o.record.modelId = modelId;
	// a free camera stands outside the rooms: it is updated and synchronised with the unroomed
	// objects wherever the player is
	o.record.flags = 0x40;
	o.tail = {value};
	return o;
}

LevelObjectRecord effect(const std::string& name, int32_t particleResource, int32_t timeToLive, int32_t x, int32_t y,
	int32_t z, int32_t flags)
{
	LevelObjectRecord o = placed(8, name, x, y, z);
	o.record.flags = flags;
	o.tail = {particleResource, timeToLive};
	return o;
}

} // namespace objectrecords
} // namespace kvtest

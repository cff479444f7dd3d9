#include "tools/writers/ObjectRecordWriter.h"

namespace kvtest
{
namespace objectrecords
{

namespace
{

LevelObjectWriter::Object placed(int32_t type, const std::string& name, int32_t x, int32_t y, int32_t z)
{
	LevelObjectWriter::Object o;
	o.type = type;
	o.name = name;
	o.position[0] = x;
	o.position[1] = y;
	o.position[2] = z;
	return o;
}

} // namespace

// ---- game cameras and effect objects

LevelObjectWriter::Object camera(const std::string& name, int32_t modelId, int32_t x, int32_t y, int32_t z,
	int32_t value)
{
	LevelObjectWriter::Object o = placed(1, name, x, y, z);
	o.modelId = modelId;
	o.tail = {value};
	return o;
}

LevelObjectWriter::Object effect(const std::string& name, int32_t particleResource, int32_t timeToLive, int32_t x,
	int32_t y, int32_t z, int32_t flags)
{
	LevelObjectWriter::Object o = placed(8, name, x, y, z);
	o.flags = flags;
	o.tail = {particleResource, timeToLive};
	return o;
}

} // namespace objectrecords
} // namespace kvtest

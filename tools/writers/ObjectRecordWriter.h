#ifndef KV_TESTS_OBJECTRECORDWRITER_H_INCLUDED
#define KV_TESTS_OBJECTRECORDWRITER_H_INCLUDED

// Object records of a level's object data beyond the basic one, as entries of
// LevelObjectWriter: the basic record, then the kind's own big-endian fields.

#include "tools/writers/LevelDataWriter.h"

namespace kvtest
{
namespace objectrecords
{

// ---- game cameras and effect objects

//! A game camera (type 1) wearing a model with an asset camera node: the basic record, then
//! one integer kept for others.
LevelObjectWriter::Object camera(const std::string& name, int32_t modelId, int32_t x, int32_t y, int32_t z,
	int32_t value = 0);
//! An effect object (type 8): the basic record, then the effect file's resource id and the
//! effect's time to live (ms).
LevelObjectWriter::Object effect(const std::string& name, int32_t particleResource, int32_t timeToLive, int32_t x,
	int32_t y, int32_t z, int32_t flags = 0);

} // namespace objectrecords
} // namespace kvtest

#endif

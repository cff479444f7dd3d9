#ifndef RUV_CORE_BYTE_LOAD_H_INCLUDED
#define RUV_CORE_BYTE_LOAD_H_INCLUDED

#include "engine/core/ruvTypes.h"

#include <cstring>

namespace ruv
{
namespace core
{

//! Little-endian loads from bytes already checked to be there (a block that a reader
//! took whole with ByteReader::bytes), for loops over fixed-size records.
inline u32 getLE32(const u8* p)
{
	return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
		(static_cast<u32>(p[3]) << 24);
}

inline f32 getF32LE(const u8* p)
{
	const u32 bits = getLE32(p);
	f32 v;
	std::memcpy(&v, &bits, sizeof(v));
	return v;
}

} // namespace core
} // namespace ruv

#endif

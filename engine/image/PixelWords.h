#ifndef RUV_IMAGE_PIXELWORDS_H_INCLUDED
#define RUV_IMAGE_PIXELWORDS_H_INCLUDED

#include "engine/core/ruvTypes.h"

#include <cstring>

namespace ruv
{
namespace video
{
namespace pixel
{
// Pixel words may sit at any byte address (foreign blocks, odd row paddings),
// so they are loaded and stored bytewise; the compiler turns these into plain moves.
inline u16 ld16(const u8* p)
{
	u16 v;
	std::memcpy(&v, p, 2);
	return v;
}
inline u32 ld32(const u8* p)
{
	u32 v;
	std::memcpy(&v, p, 4);
	return v;
}
inline void st16(u8* p, u32 v)
{
	const u16 w = (u16)v;
	std::memcpy(p, &w, 2);
}
inline void st32(u8* p, u32 v)
{
	std::memcpy(p, &v, 4);
}
} // namespace pixel
} // namespace video
} // namespace ruv

#endif

#ifndef RUV_IMAGE_IMAGE_FILE_UTIL_H_INCLUDED
#define RUV_IMAGE_IMAGE_FILE_UTIL_H_INCLUDED

// Small byte helpers shared by the image loaders and writers.

#include "engine/core/ruvTypes.h"

#include <cstring>

namespace ruv
{
namespace video
{
namespace imageutil
{

inline u16 le16(const u8* p)
{
	return (u16)(p[0] | (p[1] << 8));
}
inline u32 le32(const u8* p)
{
	return (u32)p[0] | ((u32)p[1] << 8) | ((u32)p[2] << 16) | ((u32)p[3] << 24);
}
inline u16 be16(const u8* p)
{
	return (u16)((p[0] << 8) | p[1]);
}
inline u32 be32(const u8* p)
{
	return ((u32)p[0] << 24) | ((u32)p[1] << 16) | ((u32)p[2] << 8) | (u32)p[3];
}
inline void putLE16(u8* p, u32 v)
{
	p[0] = (u8)v;
	p[1] = (u8)(v >> 8);
}
inline void putLE32(u8* p, u32 v)
{
	p[0] = (u8)v;
	p[1] = (u8)(v >> 8);
	p[2] = (u8)(v >> 16);
	p[3] = (u8)(v >> 24);
}

//! True when the name contains any of the texts.
inline bool nameContains(const c8* name, const c8* a, const c8* b = 0, const c8* c = 0)
{
	if (!name)
		return false;
	return std::strstr(name, a) || (b && std::strstr(name, b)) || (c && std::strstr(name, c));
}

//! The text from the name's last '.', or null when it has none.
inline const c8* lastExtension(const c8* name)
{
	return name ? std::strrchr(name, '.') : 0;
}

} // namespace imageutil
} // namespace video
} // namespace ruv

#endif

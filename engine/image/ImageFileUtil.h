#ifndef RUV_IMAGE_IMAGE_FILE_UTIL_H_INCLUDED
#define RUV_IMAGE_IMAGE_FILE_UTIL_H_INCLUDED

// Name helpers shared by the image loaders and writers; bytes are read
// through core::ByteReader.

#include "engine/core/ruvTypes.h"

#include <cstring>

namespace ruv
{
namespace video
{
namespace imageutil
{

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

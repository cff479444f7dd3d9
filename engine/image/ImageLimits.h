#ifndef RUV_IMAGE_IMAGE_LIMITS_H_INCLUDED
#define RUV_IMAGE_IMAGE_LIMITS_H_INCLUDED

#include "engine/core/EngineLimits.h"

namespace ruv
{
namespace video
{

//! The one cap on image and texture sizes read from files (kept in
//! engine/core/EngineLimits.h). A size from outside input is checked against
//! it before anything is allocated, so a hostile header can never ask for more
//! than MaxImagePixels pixels.
const s64 MaxImageSide = limits::MaxImageSide;
const s64 MaxImagePixels = limits::MaxImagePixels;

//! True when a width and height read from a file may be allocated: both at
//! least 1, neither above MaxImageSide, the product not above MaxImagePixels.
inline bool isImageSizeAllowed(s64 width, s64 height)
{
	return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
		width * height <= MaxImagePixels;
}

} // namespace video
} // namespace ruv

#endif

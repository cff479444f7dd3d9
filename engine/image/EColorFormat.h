#ifndef RUV_IMAGE_ECOLOR_FORMAT_H_INCLUDED
#define RUV_IMAGE_ECOLOR_FORMAT_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace video
{

//! Pixel formats of images and textures. Pixel words are little-endian.
enum ECOLOR_FORMAT
{
	//! 16-bit word: alpha bit 15, red 10-14, green 5-9, blue 0-4.
	ECF_A1R5G5B5 = 0,
	//! 16-bit word: red 11-15, green 5-10, blue 0-4.
	ECF_R5G6B5 = 1,
	//! Three bytes: red, green, blue in memory order.
	ECF_R8G8B8 = 2,
	//! 32-bit word: alpha 24-31, red 16-23, green 8-15, blue 0-7.
	ECF_A8R8G8B8 = 3,
	//! 32-bit word: red 24-31, green 16-23, blue 8-15, alpha 0-7.
	ECF_R8G8B8A8 = 4,
	//! One alpha byte.
	ECF_A8 = 5,
	//! Block-compressed formats (8, 0, 16 and 16 bytes per 4x4 block);
	//! held only as opaque data, never decoded in software.
	ECF_DXT1 = 6,
	ECF_DXT2 = 7,
	ECF_DXT3 = 8,
	ECF_DXT5 = 9,
	//! No known format.
	ECF_UNKNOWN = 10
};

} // namespace video
} // namespace ruv

#endif

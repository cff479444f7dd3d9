#ifndef RUV_VIDEO_TEXTURE_UTILITIES_H_INCLUDED
#define RUV_VIDEO_TEXTURE_UTILITIES_H_INCLUDED

// Rewrites of a texture's pixels through its lock: colour-key transparency and
// normal maps from height maps, for A1R5G5B5 and A8R8G8B8 textures.

#include "engine/core/position2d.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace video
{
class ITexture;

//! Texels of the key colour become 0 (transparent black), all others opaque.
void makeColorKeyTexture(ITexture* texture, SColor color);
//! The same with the colour of the texel at a position as the key.
void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos);
//! Turns a height map (red channel, or the grey of a 16-bit texel) into a normal map.
void makeNormalMapTexture(ITexture* texture, f32 amplitude);

} // namespace video
} // namespace ruv

#endif

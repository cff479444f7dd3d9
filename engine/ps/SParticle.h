#ifndef RUV_PS_SPARTICLE_H_INCLUDED
#define RUV_PS_SPARTICLE_H_INCLUDED

#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace ps
{

//! One particle, held by value in the system's contiguous array.
struct SParticle
{
	core::vector3df pos;
	core::vector3df vel;
	video::SColor color;
	//! Rows (m00, m01, m02) and (m10, m11, m12), applied to the quad's texture coordinates.
	f32 texMatrix[6];
	f32 animOffset;
	f32 animLength;
	f32 age;
	f32 life;
	f32 size;
	f32 targetSize;
	f32 spare;
};

//! The most particles one system keeps alive: all that one list of 16-bit
//! indices can draw as quads.
const u32 PS_MAX_LIVE_PARTICLES = 16384;

} // namespace ps
} // namespace ruv

#endif

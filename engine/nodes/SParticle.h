#ifndef RUV_NODES_SPARTICLE_H_INCLUDED
#define RUV_NODES_SPARTICLE_H_INCLUDED

#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace scene
{

//! One particle, shared by the particle node, its emitter and its affectors. Emitters
//! fill position to startVelocity; only the affectors write the last four fields.
struct SParticle
{
	core::vector3df position;
	//! units per millisecond
	core::vector3df velocity;
	u32 birthTime;
	u32 deathTime;
	video::SColor color;
	video::SColor startColor;
	core::vector3df startVelocity;
	f32 size;
	f32 sizeVariation;
	f32 spinAngle;
	f32 spinVariation;
};

//! The node keeps at most this many particles, so that its quads fit 16-bit indices.
const u32 MAX_PARTICLES = 16250;

} // namespace scene
} // namespace ruv

#endif

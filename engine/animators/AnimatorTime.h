#ifndef RUV_ANIMATORS_ANIMATORTIME_H_INCLUDED
#define RUV_ANIMATORS_ANIMATORTIME_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace scene
{

//! Milliseconds from then to now; a start in the future counts as no time, so that a
//! clock read before an animator's start never gives a wrapped, huge step.
inline u32 elapsedSince(u32 now, u32 then)
{
	const s32 d = (s32)(now - then);
	return d > 0 ? (u32)d : 0u;
}

} // namespace scene
} // namespace ruv

#endif

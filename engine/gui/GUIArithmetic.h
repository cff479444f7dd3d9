#ifndef RUV_GUI_GUIARITHMETIC_H_INCLUDED
#define RUV_GUI_GUIARITHMETIC_H_INCLUDED

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvMath.h"

namespace ruv
{
namespace gui
{

// GUI files and font descriptions carry rectangles, sizes and offsets of any
// 32-bit value: sums of them are formed in 64 bits and clamped into the result.

//! v clamped into the range of s32.
using core::clampToS32;

//! v toward zero, saturated into the range of s32; NaN gives 0.
inline s32 saturateToS32(f64 v)
{
	if (!(v == v))
		return 0;
	return v >= 2147483647.0 ? 0x7FFFFFFF : v <= -2147483648.0 ? static_cast<s32>(-s64(0x80000000)) : static_cast<s32>(v);
}

//! v clamped into the range of element positions.
inline s32 clampCoordinate(s64 v)
{
	const s64 limit = limits::MaxGUICoordinate;
	return static_cast<s32>(v > limit ? limit : v < -limit ? -limit : v);
}

} // namespace gui
} // namespace ruv

#endif

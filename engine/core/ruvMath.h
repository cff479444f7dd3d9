#ifndef RUV_CORE_MATH_H_INCLUDED
#define RUV_CORE_MATH_H_INCLUDED

#include "engine/core/ruvTypes.h"

#include <cmath>

namespace ruv
{
namespace core
{

//! Tolerance of float comparisons and of the inversion's determinant test.
const f32 ROUNDING_ERROR_f32 = 0.000001f;
//! Tolerance of double comparisons (the plane-plane test).
const f64 ROUNDING_ERROR_f64 = 0.00000001;

const f32 PI = 3.14159265359f;
const f32 HALF_PI = PI / 2.0f;
const f32 RECIPROCAL_PI = 1.0f / PI;
const f64 PI64 = 3.1415926535897932384626433832795028841971693993751;
const f64 RECIPROCAL_PI64 = 1.0 / PI64;

//! Degrees to radians as the matrices take degree input.
const f32 DEGTORAD = 0.017453292f;
const f32 RADTODEG = 180.0f / PI;
//! The double forms used by the vector rotations and angles.
const f64 DEGTORAD64 = 0.017453292519943295;
const f64 RADTODEG64 = 57.29577951308232;

//! The comparison tolerance of a component type: exact for integers.
template <class T> inline T roundingError() { return T(0); }
template <> inline f32 roundingError<f32>() { return ROUNDING_ERROR_f32; }
template <> inline f64 roundingError<f64>() { return ROUNDING_ERROR_f64; }

template <class T> inline const T& min_(const T& a, const T& b) { return a < b ? a : b; }
template <class T> inline const T& min_(const T& a, const T& b, const T& c) { return a < b ? min_(a, c) : min_(b, c); }
template <class T> inline const T& max_(const T& a, const T& b) { return a < b ? b : a; }
template <class T> inline const T& max_(const T& a, const T& b, const T& c) { return a < b ? max_(b, c) : max_(a, c); }
template <class T> inline T abs_(const T& a) { return a < T(0) ? -a : a; }

//! a moved toward b by t (0 gives a, 1 gives b).
template <class T> inline T lerp(const T& a, const T& b, const f32 t) { return T(a * (1.f - t)) + (b * t); }

template <class T> inline const T clamp(const T& value, const T& low, const T& high)
{
	return min_(max_(value, low), high);
}

//! True when b lies within tolerance of a, the bounds included.
inline bool equals(const f32 a, const f32 b, const f32 tolerance = ROUNDING_ERROR_f32)
{
	return (a + tolerance >= b) && (a - tolerance <= b);
}
inline bool equals(const f64 a, const f64 b, const f64 tolerance = ROUNDING_ERROR_f64)
{
	return (a + tolerance >= b) && (a - tolerance <= b);
}
inline bool equals(const s32 a, const s32 b, const s32 tolerance = 0)
{
	return (a + tolerance >= b) && (a - tolerance <= b);
}
inline bool equals(const s16 a, const s16 b, const s16 tolerance = 0)
{
	return (a + tolerance >= b) && (a - tolerance <= b);
}
inline bool equals(const u32 a, const u32 b, const u32 tolerance = 0)
{
	return (a + tolerance >= b) && (a <= b + tolerance);
}

inline bool iszero(const f32 a, const f32 tolerance = ROUNDING_ERROR_f32) { return std::fabs(a) <= tolerance; }
inline bool iszero(const f64 a, const f64 tolerance = ROUNDING_ERROR_f64) { return std::fabs(a) <= tolerance; }
inline bool iszero(const s32 a, const s32 tolerance = 0) { return (a < 0 ? -a : a) <= tolerance; }
inline bool iszero(const u32 a, const u32 tolerance = 0) { return a <= tolerance; }

inline f32 reciprocal(const f32 f) { return 1.f / f; }
inline f64 reciprocal(const f64 f) { return 1.0 / f; }
inline f32 squareroot(const f32 f) { return std::sqrt(f); }
inline f64 squareroot(const f64 f) { return std::sqrt(f); }
inline f32 reciprocal_squareroot(const f32 f) { return 1.f / std::sqrt(f); }
inline f64 reciprocal_squareroot(const f64 f) { return 1.0 / std::sqrt(f); }

inline s32 floor32(f32 x) { return (s32)std::floor(x); }
inline s32 ceil32(f32 x) { return (s32)std::ceil(x); }
inline s32 round32(f32 x) { return (s32)std::floor(x + 0.5f); }

//! v clamped into the range of s32: sums and differences of outside values are
//! formed in 64 bits and clamped once.
inline s32 clampToS32(s64 v)
{
	return v > 2147483647 ? 2147483647 : v < (-2147483647 - 1) ? (-2147483647 - 1) : static_cast<s32>(v);
}

//! Truncation toward zero for numbers that came from outside: a plain cast is
//! undefined for NaN and out of range, so NaN gives 0 and values beyond s32 saturate.
inline s32 truncToS32(f64 x)
{
	if (!(x == x))
		return 0;
	if (x >= 2147483647.0)
		return 2147483647;
	if (x <= -2147483648.0)
		return (-2147483647 - 1);
	return (s32)x;
}

//! The low byte of a number from outside truncated toward zero (as a two's
//! complement integer: -1 gives 255). Colour components x 255 taken "modulo 256".
inline u32 lowByteOfTruncated(f64 x)
{
	return static_cast<u32>(truncToS32(x)) & 0xFFu;
}

//! As lowByteOfTruncated, but a number below zero gives 0 (an unsigned conversion).
inline u32 lowByteOfTruncatedUnsigned(f64 x)
{
	const s32 t = truncToS32(x);
	return t < 0 ? 0u : static_cast<u32>(t) & 0xFFu;
}

} // namespace core
} // namespace ruv

#endif

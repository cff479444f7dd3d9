#ifndef RUV_COLLISION_COLLISIONMATH_H_INCLUDED
#define RUV_COLLISION_COLLISIONMATH_H_INCLUDED

// Tests shared by the selectors, the collision manager and the mesh ray test.

#include "engine/core/line3d.h"
#include "engine/core/triangle3d.h"

#include <cmath>

namespace ruv
{
namespace scene
{

//! a lies within ±0.000001 of b.
inline bool isWithinRoundingOf(f32 a, f32 b) { return a <= b + 0.000001f && a >= b - 0.000001f; }

inline bool isFinite(const core::vector3df& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

inline bool isNearlyZero(const core::vector3df& v)
{
	return isWithinRoundingOf(v.X, 0.f) && isWithinRoundingOf(v.Y, 0.f) && isWithinRoundingOf(v.Z, 0.f);
}

//! The boxes overlap or touch on every axis.
inline bool boxesTouch(const core::aabbox3df& a, const core::aabbox3df& b)
{
	return b.minCorner.X <= a.maxCorner.X && b.minCorner.Y <= a.maxCorner.Y && b.minCorner.Z <= a.maxCorner.Z &&
		b.maxCorner.X >= a.minCorner.X && b.maxCorner.Y >= a.minCorner.Y && b.maxCorner.Z >= a.minCorner.Z;
}

//! The separating-axis test of a segment against a box: the three axis tests summed in
//! double precision, the three cross-axis tests in float.
inline bool segmentMeetsBox(const core::line3df& line, const core::aabbox3df& box)
{
	core::vector3df v = line.end - line.start;
	v.normalize();
	const f32 h = line.start.getDistanceFrom(line.end) * 0.5f;
	const core::vector3df q = (line.start + line.end) * 0.5f;
	const core::vector3df e = (box.maxCorner - box.minCorner) * 0.5f;
	const core::vector3df t = (box.maxCorner + box.minCorner) * 0.5f - q;

	if (std::fabs((f64)t.X) > (f64)e.X + (f64)h * std::fabs((f64)v.X) ||
		std::fabs((f64)t.Y) > (f64)e.Y + (f64)h * std::fabs((f64)v.Y) ||
		std::fabs((f64)t.Z) > (f64)e.Z + (f64)h * std::fabs((f64)v.Z))
		return false;
	if (e.Y * std::fabs(v.Z) + e.Z * std::fabs(v.Y) < std::fabs(t.Y * v.Z - t.Z * v.Y))
		return false;
	if (e.X * std::fabs(v.Z) + e.Z * std::fabs(v.X) < std::fabs(t.Z * v.X - t.X * v.Z))
		return false;
	if (e.X * std::fabs(v.Y) + e.Y * std::fabs(v.X) < std::fabs(t.X * v.Y - t.Y * v.X))
		return false;
	return true;
}

//! On some axis all three points lie strictly below mn or all strictly above mx.
inline bool triangleOutsideBox(const core::triangle3df& t, const core::vector3df& mn, const core::vector3df& mx)
{
	return (t.cornerA.X < mn.X && t.cornerB.X < mn.X && t.cornerC.X < mn.X) ||
		(t.cornerA.Y < mn.Y && t.cornerB.Y < mn.Y && t.cornerC.Y < mn.Y) ||
		(t.cornerA.Z < mn.Z && t.cornerB.Z < mn.Z && t.cornerC.Z < mn.Z) ||
		(t.cornerA.X > mx.X && t.cornerB.X > mx.X && t.cornerC.X > mx.X) ||
		(t.cornerA.Y > mx.Y && t.cornerB.Y > mx.Y && t.cornerC.Y > mx.Y) ||
		(t.cornerA.Z > mx.Z && t.cornerB.Z > mx.Z && t.cornerC.Z > mx.Z);
}

//! p and v lie on the same side of the line from u to w (or on it).
inline bool onSameSide(const core::vector3df& p, const core::vector3df& v, const core::vector3df& u,
	const core::vector3df& w)
{
	const core::vector3df edge = w - u;
	return edge.crossProduct(p - u).dotProduct(edge.crossProduct(v - u)) >= 0.f;
}

//! p lies inside the triangle or on its border (p is taken to lie in its plane).
inline bool isInsideTriangle(const core::triangle3df& t, const core::vector3df& p)
{
	return onSameSide(p, t.cornerA, t.cornerB, t.cornerC) && onSameSide(p, t.cornerB, t.cornerA, t.cornerC) &&
		onSameSide(p, t.cornerC, t.cornerA, t.cornerB);
}

//! Where the segment from start along the unit direction dir crosses the triangle's plane
//! inside the triangle, strictly between start and end (squared length lengthSq).
inline bool segmentHitsTriangle(const core::triangle3df& tri, const core::vector3df& start,
	const core::vector3df& end, const core::vector3df& dir, f32 lengthSq, core::vector3df& hit)
{
	core::vector3df m = (tri.cornerB - tri.cornerA).crossProduct(tri.cornerC - tri.cornerA);
	m.normalize();
	const f32 t2 = m.dotProduct(dir);
	if (std::fabs(t2) <= 0.000001f)
		return false;
	const f32 t = -(m.dotProduct(start) - m.dotProduct(tri.cornerA)) / t2;
	const core::vector3df p = start + dir * t;
	if (!isInsideTriangle(tri, p))
		return false;
	if (!(lengthSq > p.getDistanceFromSQ(start) && lengthSq > p.getDistanceFromSQ(end)))
		return false;
	hit = p;
	return true;
}

} // namespace scene
} // namespace ruv

#endif

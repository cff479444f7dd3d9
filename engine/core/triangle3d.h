#ifndef RUV_CORE_TRIANGLE3D_H_INCLUDED
#define RUV_CORE_TRIANGLE3D_H_INCLUDED

#include "engine/core/aabbox3d.h"

namespace ruv
{
namespace core
{

//! A 3D triangle of three corners.
template <class T>
class triangle3d
{
public:
	triangle3d() {}
	triangle3d(const vector3d<T>& v1, const vector3d<T>& v2, const vector3d<T>& v3)
		: cornerA(v1), cornerB(v2), cornerC(v3)
	{
	}

	bool operator==(const triangle3d<T>& o) const
	{
		return o.cornerA == cornerA && o.cornerB == cornerB && o.cornerC == cornerC;
	}
	bool operator!=(const triangle3d<T>& o) const { return !(*this == o); }

	void set(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
	{
		cornerA = a;
		cornerB = b;
		cornerC = c;
	}

	bool isTotalInsideBox(const aabbox3d<T>& box) const
	{
		return box.isPointInside(cornerA) && box.isPointInside(cornerB) && box.isPointInside(cornerC);
	}

	bool isTotalOutsideBox(const aabbox3d<T>& box) const
	{
		return (cornerA.X > box.maxCorner.X && cornerB.X > box.maxCorner.X && cornerC.X > box.maxCorner.X) ||
			(cornerA.Y > box.maxCorner.Y && cornerB.Y > box.maxCorner.Y && cornerC.Y > box.maxCorner.Y) ||
			(cornerA.Z > box.maxCorner.Z && cornerB.Z > box.maxCorner.Z && cornerC.Z > box.maxCorner.Z) ||
			(cornerA.X < box.minCorner.X && cornerB.X < box.minCorner.X && cornerC.X < box.minCorner.X) ||
			(cornerA.Y < box.minCorner.Y && cornerB.Y < box.minCorner.Y && cornerC.Y < box.minCorner.Y) ||
			(cornerA.Z < box.minCorner.Z && cornerB.Z < box.minCorner.Z && cornerC.Z < box.minCorner.Z);
	}

	//! The point of the triangle's edges closest to p.
	vector3d<T> closestPointOnTriangle(const vector3d<T>& p) const
	{
		const vector3d<T> rab = line3d<T>(cornerA, cornerB).getClosestPoint(p);
		const vector3d<T> rbc = line3d<T>(cornerB, cornerC).getClosestPoint(p);
		const vector3d<T> rca = line3d<T>(cornerC, cornerA).getClosestPoint(p);

		const T d1 = rab.getDistanceFrom(p);
		const T d2 = rbc.getDistanceFrom(p);
		const T d3 = rca.getDistanceFrom(p);

		if (d1 < d2)
			return d1 < d3 ? rab : rca;
		return d2 < d3 ? rbc : rca;
	}

	//! True when p, taken to lie in the triangle's plane, lies inside it or on an edge.
	bool isPointInside(const vector3d<T>& p) const
	{
		return isOnSameSide(p, cornerA, cornerB, cornerC) && isOnSameSide(p, cornerB, cornerA, cornerC) &&
			isOnSameSide(p, cornerC, cornerA, cornerB);
	}

	//! The point where the line meets the triangle; false when it misses it or runs parallel.
	bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
		vector3d<T>& outIntersection) const
	{
		if (getIntersectionOfPlaneWithLine(linePoint, lineVect, outIntersection))
			return isPointInside(outIntersection);
		return false;
	}

	bool getIntersectionWithLimitedLine(const line3d<T>& line, vector3d<T>& outIntersection) const
	{
		return getIntersectionWithLine(line.start, line.getVector(), outIntersection) &&
			outIntersection.isBetweenPoints(line.start, line.end);
	}

	//! Where the line meets the triangle's plane; false when the line is (nearly) parallel to it.
	bool getIntersectionOfPlaneWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
		vector3d<T>& outIntersection) const
	{
		const vector3d<T> normal = getNormal().normalize();
		const T t2 = normal.dotProduct(lineVect);
		if (iszero(t2))
			return false;
		const T d = cornerA.dotProduct(normal);
		const T t = -(normal.dotProduct(linePoint) - d) / t2;
		outIntersection = linePoint + (lineVect * t);
		return true;
	}

	//! (B − A) × (C − A), not of unit length.
	vector3d<T> getNormal() const { return (cornerB - cornerA).crossProduct(cornerC - cornerA); }

	//! True when a viewer looking along lookDirection sees the side the corners turn counter-clockwise on.
	bool isFrontFacing(const vector3d<T>& lookDirection) const
	{
		const vector3d<T> n = getNormal().normalize();
		return n.dotProduct(lookDirection) <= 0.0f;
	}

	plane3d<T> getPlane() const { return plane3d<T>(cornerA, cornerB, cornerC); }

	T getArea() const { return (cornerB - cornerA).crossProduct(cornerC - cornerA).getLength() * (T)0.5; }

	//! True when p1 and p2 lie on the same side of the line through a and b, or on it.
	bool isOnSameSide(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& a, const vector3d<T>& b) const
	{
		const vector3d<T> bminusa = b - a;
		const vector3d<T> cp1 = bminusa.crossProduct(p1 - a);
		const vector3d<T> cp2 = bminusa.crossProduct(p2 - a);
		return cp1.dotProduct(cp2) >= 0.0f;
	}

	vector3d<T> cornerA;
	vector3d<T> cornerB;
	vector3d<T> cornerC;
};

typedef triangle3d<f32> triangle3df;
typedef triangle3d<s32> triangle3di;

} // namespace core
} // namespace ruv

#endif

#ifndef RUV_CORE_PLANE3D_H_INCLUDED
#define RUV_CORE_PLANE3D_H_INCLUDED

#include "engine/core/vector3d.h"

namespace ruv
{
namespace core
{

//! Where a point or box lies relative to a plane.
enum EIntersectionRelation3D
{
	ISREL3D_FRONT = 0,
	ISREL3D_BACK,
	ISREL3D_PLANAR,
	ISREL3D_SPANNING,
	ISREL3D_CLIPPED
};

//! The plane of the points p with normal · p + d = 0; the normal points to the front side.
template <class T>
class plane3d
{
public:
	plane3d() : normal(0, 1, 0) { recalculateD(vector3d<T>(0, 0, 0)); }
	plane3d(const vector3d<T>& memberPoint, const vector3d<T>& n) : normal(n) { recalculateD(memberPoint); }
	plane3d(T px, T py, T pz, T nx, T ny, T nz) : normal(nx, ny, nz) { recalculateD(vector3d<T>(px, py, pz)); }
	plane3d(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& p3) { setPlane(p1, p2, p3); }
	plane3d(const vector3d<T>& n, const T distance) : normal(n), d(distance) {}

	bool operator==(const plane3d<T>& o) const { return equals(d, o.d) && normal == o.normal; }
	bool operator!=(const plane3d<T>& o) const { return !(*this == o); }

	void setPlane(const vector3d<T>& point, const vector3d<T>& nvector)
	{
		normal = nvector;
		recalculateD(point);
	}

	void setPlane(const vector3d<T>& nvect, T distance)
	{
		normal = nvect;
		d = distance;
	}

	//! The plane through three points, normal (p3 − p1) × (p2 − p1) made unit length
	//! unless it is zero (three points on one line give a zero normal).
	void setPlane(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& p3)
	{
		normal = (p3 - p1).crossProduct(p2 - p1);
		const T l2 = normal.getLengthSQ();
		if (l2 != 0)
			normal *= (T)1 / (T)std::sqrt(l2);
		recalculateD(p1);
	}

	void recalculateD(const vector3d<T>& memberPoint) { d = -memberPoint.dotProduct(normal); }

	//! A point on the plane.
	vector3d<T> getMemberPoint() const { return normal * -d; }

	//! Signed distance of point from the plane, in units of the normal's length.
	T getDistanceTo(const vector3d<T>& point) const { return point.dotProduct(normal) + d; }

	//! Where the line through linePoint along lineVect meets the plane; false when parallel.
	bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
		vector3d<T>& outIntersection) const
	{
		const T t2 = normal.dotProduct(lineVect);
		if (t2 == 0)
			return false;
		const T t = -(normal.dotProduct(linePoint) + d) / t2;
		outIntersection = linePoint + (lineVect * t);
		return true;
	}

	//! The fraction of the way from point1 to point2 at which the plane is met.
	f32 getKnownIntersectionWithLine(const vector3d<T>& point1, const vector3d<T>& point2) const
	{
		const vector3d<T> vect = point2 - point1;
		const T t2 = (f32)normal.dotProduct(vect);
		return (f32) - ((normal.dotProduct(point1) + d) / t2);
	}

	//! As getIntersectionWithLine, but only between the two points.
	bool getIntersectionWithLimitedLine(const vector3d<T>& point1, const vector3d<T>& point2,
		vector3d<T>& outIntersection) const
	{
		return getIntersectionWithLine(point1, point2 - point1, outIntersection) &&
			outIntersection.isBetweenPoints(point1, point2);
	}

	EIntersectionRelation3D classifyPointRelation(const vector3d<T>& point) const
	{
		const T t = normal.dotProduct(point) + d;
		if (t < -roundingError<T>())
			return ISREL3D_BACK;
		if (t > roundingError<T>())
			return ISREL3D_FRONT;
		return ISREL3D_PLANAR;
	}

	//! False when the two planes are parallel.
	bool existsIntersection(const plane3d<T>& other) const
	{
		const vector3d<T> cross = other.normal.crossProduct(normal);
		return cross.getLength() > roundingError<T>();
	}

	//! The line common to this plane and other, as a point and a direction; false when the
	//! planes are parallel.
	bool getIntersectionWithPlane(const plane3d<T>& other, vector3d<T>& outLinePoint,
		vector3d<T>& outLineVect) const
	{
		// The determinant of the two normals' Gram matrix: the squared lengths, not the
		// lengths, or non-unit normals give a point off both planes.
		const T fn00 = normal.dotProduct(normal);
		const T fn01 = normal.dotProduct(other.normal);
		const T fn11 = other.normal.dotProduct(other.normal);
		const T det = fn00 * fn11 - fn01 * fn01;

		if (std::fabs((f64)det) < ROUNDING_ERROR_f64)
			return false;

		const f64 invdet = 1.0 / (f64)det;
		const T fc0 = (T)((f64)(fn01 * other.d - fn11 * d) * invdet);
		const T fc1 = (T)((f64)(fn01 * d - fn00 * other.d) * invdet);

		outLineVect = normal.crossProduct(other.normal);
		outLinePoint = normal * fc0 + other.normal * fc1;
		return true;
	}

	//! The point common to this plane and the two others; false when two of them are parallel
	//! or the third is parallel to the line of the first two. out is left alone then.
	bool getIntersectionWithPlanes(const plane3d<T>& o1, const plane3d<T>& o2, vector3d<T>& out) const
	{
		vector3d<T> linePoint, lineVect;
		if (getIntersectionWithPlane(o1, linePoint, lineVect))
			return o2.getIntersectionWithLine(linePoint, lineVect, out);
		return false;
	}

	//! True when a viewer looking along lookDirection sees the front side.
	bool isFrontFacing(const vector3d<T>& lookDirection) const
	{
		return normal.dotProduct(lookDirection) <= 0.0f;
	}

	vector3d<T> normal;
	T d;
};

typedef plane3d<f32> plane3df;
typedef plane3d<s32> plane3di;

} // namespace core
} // namespace ruv

#endif

#ifndef RUV_CORE_AABBOX3D_H_INCLUDED
#define RUV_CORE_AABBOX3D_H_INCLUDED

#include "engine/core/line3d.h"
#include "engine/core/plane3d.h"

namespace ruv
{
namespace core
{

//! An axis-aligned box from its minimum to its maximum corner.
template <class T>
class aabbox3d
{
public:
	aabbox3d() : minCorner(0, 0, 0), maxCorner(0, 0, 0) {}
	aabbox3d(const vector3d<T>& mn, const vector3d<T>& mx) : minCorner(mn), maxCorner(mx) {}
	explicit aabbox3d(const vector3d<T>& init) : minCorner(init), maxCorner(init) {}
	aabbox3d(T minx, T miny, T minz, T maxx, T maxy, T maxz) : minCorner(minx, miny, minz), maxCorner(maxx, maxy, maxz)
	{
	}

	bool operator==(const aabbox3d<T>& o) const { return minCorner == o.minCorner && o.maxCorner == maxCorner; }
	bool operator!=(const aabbox3d<T>& o) const { return !(*this == o); }

	//! Both corners become the point.
	void reset(T x, T y, T z)
	{
		maxCorner.set(x, y, z);
		minCorner = maxCorner;
	}
	void reset(const aabbox3d<T>& initValue) { *this = initValue; }
	void reset(const vector3d<T>& initValue)
	{
		maxCorner = initValue;
		minCorner = initValue;
	}

	//! Grows the box to hold the point; it never shrinks.
	void addInternalPoint(const vector3d<T>& p) { addInternalPoint(p.X, p.Y, p.Z); }
	void addInternalPoint(T x, T y, T z)
	{
		if (x > maxCorner.X)
			maxCorner.X = x;
		if (y > maxCorner.Y)
			maxCorner.Y = y;
		if (z > maxCorner.Z)
			maxCorner.Z = z;

		if (x < minCorner.X)
			minCorner.X = x;
		if (y < minCorner.Y)
			minCorner.Y = y;
		if (z < minCorner.Z)
			minCorner.Z = z;
	}

	//! Adds the other box's maximum corner, then its minimum corner.
	void addInternalBox(const aabbox3d<T>& b)
	{
		addInternalPoint(b.maxCorner);
		addInternalPoint(b.minCorner);
	}

	//! Borders count as inside.
	bool isPointInside(const vector3d<T>& p) const
	{
		return p.X >= minCorner.X && p.X <= maxCorner.X && p.Y >= minCorner.Y && p.Y <= maxCorner.Y &&
			p.Z >= minCorner.Z && p.Z <= maxCorner.Z;
	}

	//! Borders count as outside.
	bool isPointTotalInside(const vector3d<T>& p) const
	{
		return p.X > minCorner.X && p.X < maxCorner.X && p.Y > minCorner.Y && p.Y < maxCorner.Y &&
			p.Z > minCorner.Z && p.Z < maxCorner.Z;
	}

	//! True when this box lies wholly inside other.
	bool isFullInside(const aabbox3d<T>& other) const
	{
		return minCorner.X >= other.minCorner.X && minCorner.Y >= other.minCorner.Y &&
			minCorner.Z >= other.minCorner.Z && maxCorner.X <= other.maxCorner.X &&
			maxCorner.Y <= other.maxCorner.Y && maxCorner.Z <= other.maxCorner.Z;
	}

	bool intersectsWithBox(const aabbox3d<T>& other) const
	{
		return minCorner.X <= other.maxCorner.X && minCorner.Y <= other.maxCorner.Y &&
			minCorner.Z <= other.maxCorner.Z && maxCorner.X >= other.minCorner.X &&
			maxCorner.Y >= other.minCorner.Y && maxCorner.Z >= other.minCorner.Z;
	}

	bool intersectsWithLine(const line3d<T>& line) const
	{
		vector3d<T> v = line.getVector();
		v.normalize();
		return intersectsWithLine(line.getMiddle(), v, (T)(line.getLength() * 0.5));
	}

	//! The segment of halflength on each side of linemiddle along the unit vector linevect.
	bool intersectsWithLine(const vector3d<T>& linemiddle, const vector3d<T>& linevect, T halflength) const
	{
		const vector3d<T> e = getExtent() * (T)0.5;
		const vector3d<T> t = getCenter() - linemiddle;

		if ((std::fabs(t.X) > e.X + halflength * std::fabs(linevect.X)) ||
			(std::fabs(t.Y) > e.Y + halflength * std::fabs(linevect.Y)) ||
			(std::fabs(t.Z) > e.Z + halflength * std::fabs(linevect.Z)))
			return false;

		T r = e.Y * (T)std::fabs(linevect.Z) + e.Z * (T)std::fabs(linevect.Y);
		if (std::fabs(t.Y * linevect.Z - t.Z * linevect.Y) > r)
			return false;
		r = e.X * (T)std::fabs(linevect.Z) + e.Z * (T)std::fabs(linevect.X);
		if (std::fabs(t.Z * linevect.X - t.X * linevect.Z) > r)
			return false;
		r = e.X * (T)std::fabs(linevect.Y) + e.Y * (T)std::fabs(linevect.X);
		if (std::fabs(t.X * linevect.Y - t.Y * linevect.X) > r)
			return false;
		return true;
	}

	//! Front when the whole box lies in front of the plane, back when behind it, else clipped.
	EIntersectionRelation3D classifyPlaneRelation(const plane3d<T>& plane) const
	{
		vector3d<T> nearPoint(maxCorner);
		vector3d<T> farPoint(minCorner);

		if (plane.normal.X > (T)0)
		{
			nearPoint.X = minCorner.X;
			farPoint.X = maxCorner.X;
		}
		if (plane.normal.Y > (T)0)
		{
			nearPoint.Y = minCorner.Y;
			farPoint.Y = maxCorner.Y;
		}
		if (plane.normal.Z > (T)0)
		{
			nearPoint.Z = minCorner.Z;
			farPoint.Z = maxCorner.Z;
		}

		if (plane.normal.dotProduct(nearPoint) + plane.d > (T)0)
			return ISREL3D_FRONT;
		if (plane.normal.dotProduct(farPoint) + plane.d > (T)0)
			return ISREL3D_CLIPPED;
		return ISREL3D_BACK;
	}

	vector3d<T> getCenter() const { return (minCorner + maxCorner) / 2; }
	vector3d<T> getExtent() const { return maxCorner - minCorner; }

	//! True when the box is a point: each component of maxCorner lies within the tolerance of minCorner's.
	bool isEmpty() const { return maxCorner == minCorner; }

	T getVolume() const
	{
		const vector3d<T> e = getExtent();
		return e.X * e.Y * e.Z;
	}

	T getArea() const
	{
		const vector3d<T> e = getExtent();
		return 2 * (e.X * e.Y + e.X * e.Z + e.Y * e.Z);
	}

	//! The eight corners: bit 2 of the index picks the maximum X, bit 0 the maximum Y, bit 1 the maximum Z.
	void getEdges(vector3d<T>* edges) const
	{
		const vector3d<T> middle = (minCorner + maxCorner) * (T)0.5;
		const vector3d<T> diag = middle - maxCorner;

		edges[0].set(middle.X + diag.X, middle.Y + diag.Y, middle.Z + diag.Z);
		edges[1].set(middle.X + diag.X, middle.Y - diag.Y, middle.Z + diag.Z);
		edges[2].set(middle.X + diag.X, middle.Y + diag.Y, middle.Z - diag.Z);
		edges[3].set(middle.X + diag.X, middle.Y - diag.Y, middle.Z - diag.Z);
		edges[4].set(middle.X - diag.X, middle.Y + diag.Y, middle.Z + diag.Z);
		edges[5].set(middle.X - diag.X, middle.Y - diag.Y, middle.Z + diag.Z);
		edges[6].set(middle.X - diag.X, middle.Y + diag.Y, middle.Z - diag.Z);
		edges[7].set(middle.X - diag.X, middle.Y - diag.Y, middle.Z - diag.Z);
	}

	//! Swaps corner components so that minCorner holds the smaller of each pair.
	void repair()
	{
		T t;
		if (minCorner.X > maxCorner.X)
		{
			t = minCorner.X;
			minCorner.X = maxCorner.X;
			maxCorner.X = t;
		}
		if (minCorner.Y > maxCorner.Y)
		{
			t = minCorner.Y;
			minCorner.Y = maxCorner.Y;
			maxCorner.Y = t;
		}
		if (minCorner.Z > maxCorner.Z)
		{
			t = minCorner.Z;
			minCorner.Z = maxCorner.Z;
			maxCorner.Z = t;
		}
	}

	//! this moved toward other by d: 0 gives other, 1 gives this.
	aabbox3d<T> getInterpolated(const aabbox3d<T>& other, f32 d) const
	{
		const f32 inv = 1.0f - d;
		return aabbox3d<T>((other.minCorner * inv) + (minCorner * d), (other.maxCorner * inv) + (maxCorner * d));
	}

	vector3d<T> minCorner;
	vector3d<T> maxCorner;
};

typedef aabbox3d<f32> aabbox3df;
typedef aabbox3d<s32> aabbox3di;

} // namespace core
} // namespace ruv

#endif

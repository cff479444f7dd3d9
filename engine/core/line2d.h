#ifndef RUV_CORE_LINE2D_H_INCLUDED
#define RUV_CORE_LINE2D_H_INCLUDED

#include "engine/core/vector2d.h"

namespace ruv
{
namespace core
{

//! A 2D line segment from start to end.
template <class T>
class line2d
{
public:
	line2d() : start(0, 0), end(1, 1) {}
	line2d(T xa, T ya, T xb, T yb) : start(xa, ya), end(xb, yb) {}
	line2d(const vector2d<T>& s, const vector2d<T>& e) : start(s), end(e) {}

	line2d<T> operator+(const vector2d<T>& p) const { return line2d<T>(start + p, end + p); }
	line2d<T>& operator+=(const vector2d<T>& p) { start += p; end += p; return *this; }
	line2d<T> operator-(const vector2d<T>& p) const { return line2d<T>(start - p, end - p); }
	line2d<T>& operator-=(const vector2d<T>& p) { start -= p; end -= p; return *this; }

	bool operator==(const line2d<T>& o) const
	{
		return (start == o.start && end == o.end) || (end == o.start && start == o.end);
	}
	bool operator!=(const line2d<T>& o) const { return !(*this == o); }

	void setLine(const T xa, const T ya, const T xb, const T yb) { start.set(xa, ya); end.set(xb, yb); }
	void setLine(const vector2d<T>& s, const vector2d<T>& e) { start = s; end = e; }

	T getLength() const { return start.getDistanceFrom(end); }
	T getLengthSQ() const { return start.getDistanceFromSQ(end); }
	vector2d<T> getMiddle() const { return (start + end) / (T)2; }
	vector2d<T> getVector() const { return vector2d<T>(end.X - start.X, end.Y - start.Y); }
	vector2d<T> getUnitVector() const
	{
		vector2d<T> v = getVector();
		return v.normalize();
	}

	//! Sign of the side of point: positive on the left of start→end, negative on the right, 0 on the line.
	T getPointOrientation(const vector2d<T>& point) const
	{
		return (end.X - start.X) * (point.Y - start.Y) - (point.X - start.X) * (end.Y - start.Y);
	}

	bool isPointOnLine(const vector2d<T>& point) const
	{
		const T d = getPointOrientation(point);
		return d == 0 && point.X >= min_(start.X, end.X) && point.X <= max_(start.X, end.X) &&
			point.Y >= min_(start.Y, end.Y) && point.Y <= max_(start.Y, end.Y);
	}

	//! The point where the two segments cross; false when they do not (parallel segments never cross).
	bool intersectWith(const line2d<T>& l, vector2d<T>& out) const
	{
		const f64 d1x = (f64)end.X - start.X, d1y = (f64)end.Y - start.Y;
		const f64 d2x = (f64)l.end.X - l.start.X, d2y = (f64)l.end.Y - l.start.Y;
		const f64 denom = d2y * d1x - d2x * d1y;
		if (denom == 0.0)
			return false;
		const f64 sx = (f64)start.X - l.start.X, sy = (f64)start.Y - l.start.Y;
		const f64 ua = (d2x * sy - d2y * sx) / denom;
		const f64 ub = (d1x * sy - d1y * sx) / denom;
		if (ua < 0.0 || ua > 1.0 || ub < 0.0 || ub > 1.0)
			return false;
		out.X = (T)(start.X + ua * d1x);
		out.Y = (T)(start.Y + ua * d1y);
		return true;
	}

	//! The point of the segment closest to point.
	vector2d<T> getClosestPoint(const vector2d<T>& point) const
	{
		const f64 vx = (f64)end.X - start.X, vy = (f64)end.Y - start.Y;
		const f64 l2 = vx * vx + vy * vy;
		if (l2 == 0.0)
			return start;
		f64 t = (((f64)point.X - start.X) * vx + ((f64)point.Y - start.Y) * vy) / l2;
		if (t < 0.0)
			return start;
		if (t > 1.0)
			return end;
		return vector2d<T>((T)(start.X + vx * t), (T)(start.Y + vy * t));
	}

	vector2d<T> start;
	vector2d<T> end;
};

typedef line2d<f32> line2df;
typedef line2d<s32> line2di;

} // namespace core
} // namespace ruv

#endif

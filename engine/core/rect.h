#ifndef RUV_CORE_RECT_H_INCLUDED
#define RUV_CORE_RECT_H_INCLUDED

#include "engine/core/position2d.h"

namespace ruv
{
namespace core
{

//! An axis-aligned rectangle from its top-left to its bottom-right corner.
template <class T>
class rect
{
public:
	rect() : topLeft(0, 0), bottomRight(0, 0) {}
	rect(T x, T y, T x2, T y2) : topLeft(x, y), bottomRight(x2, y2) {}
	rect(const position2d<T>& tl, const position2d<T>& br) : topLeft(tl), bottomRight(br) {}
	rect(const position2d<T>& pos, const dimension2d<T>& size)
		: topLeft(pos), bottomRight(pos.X + size.width, pos.Y + size.height)
	{
	}

	rect<T> operator+(const position2d<T>& pos) const { rect<T> r(*this); return r += pos; }
	rect<T>& operator+=(const position2d<T>& pos) { topLeft += pos; bottomRight += pos; return *this; }
	rect<T> operator-(const position2d<T>& pos) const { rect<T> r(*this); return r -= pos; }
	rect<T>& operator-=(const position2d<T>& pos) { topLeft -= pos; bottomRight -= pos; return *this; }

	bool operator==(const rect<T>& o) const { return topLeft == o.topLeft && bottomRight == o.bottomRight; }
	bool operator!=(const rect<T>& o) const { return !(*this == o); }

	//! Orders by area, so that rectangles can be sorted.
	bool operator<(const rect<T>& o) const { return getArea() < o.getArea(); }

	T getArea() const { return getWidth() * getHeight(); }
	T getWidth() const { return bottomRight.X - topLeft.X; }
	T getHeight() const { return bottomRight.Y - topLeft.Y; }
	dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }
	position2d<T> getCenter() const
	{
		return position2d<T>((topLeft.X + bottomRight.X) / 2, (topLeft.Y + bottomRight.Y) / 2);
	}

	//! Both corners count as inside.
	bool isPointInside(const position2d<T>& pos) const
	{
		return topLeft.X <= pos.X && topLeft.Y <= pos.Y && bottomRight.X >= pos.X && bottomRight.Y >= pos.Y;
	}

	//! True when the two rectangles overlap by more than an edge.
	bool isRectCollided(const rect<T>& o) const
	{
		return bottomRight.Y > o.topLeft.Y && topLeft.Y < o.bottomRight.Y && bottomRight.X > o.topLeft.X &&
			topLeft.X < o.bottomRight.X;
	}

	//! Cuts this rectangle to the part inside other; no overlap leaves an empty rectangle.
	void clipAgainst(const rect<T>& other)
	{
		if (other.bottomRight.X < bottomRight.X)
			bottomRight.X = other.bottomRight.X;
		if (other.bottomRight.Y < bottomRight.Y)
			bottomRight.Y = other.bottomRight.Y;
		if (other.topLeft.X > topLeft.X)
			topLeft.X = other.topLeft.X;
		if (other.topLeft.Y > topLeft.Y)
			topLeft.Y = other.topLeft.Y;

		if (topLeft.Y > bottomRight.Y)
			topLeft.Y = bottomRight.Y;
		if (topLeft.X > bottomRight.X)
			topLeft.X = bottomRight.X;
	}

	//! Moves this rectangle inside other, keeping its size; false when it is larger than other.
	bool constrainTo(const rect<T>& other)
	{
		if (other.getWidth() < getWidth() || other.getHeight() < getHeight())
			return false;

		T diff = other.bottomRight.X - bottomRight.X;
		if (diff < 0)
		{
			bottomRight.X += diff;
			topLeft.X += diff;
		}
		diff = other.bottomRight.Y - bottomRight.Y;
		if (diff < 0)
		{
			bottomRight.Y += diff;
			topLeft.Y += diff;
		}
		diff = topLeft.X - other.topLeft.X;
		if (diff < 0)
		{
			topLeft.X -= diff;
			bottomRight.X -= diff;
		}
		diff = topLeft.Y - other.topLeft.Y;
		if (diff < 0)
		{
			topLeft.Y -= diff;
			bottomRight.Y -= diff;
		}
		return true;
	}

	//! Swaps corner components so that topLeft is the smaller of each pair.
	void repair()
	{
		if (bottomRight.X < topLeft.X)
		{
			const T t = bottomRight.X;
			bottomRight.X = topLeft.X;
			topLeft.X = t;
		}
		if (bottomRight.Y < topLeft.Y)
		{
			const T t = bottomRight.Y;
			bottomRight.Y = topLeft.Y;
			topLeft.Y = t;
		}
	}

	bool isValid() const { return bottomRight.X >= topLeft.X && bottomRight.Y >= topLeft.Y; }

	void addInternalPoint(const position2d<T>& p) { addInternalPoint(p.X, p.Y); }
	void addInternalPoint(T x, T y)
	{
		if (x > bottomRight.X)
			bottomRight.X = x;
		if (y > bottomRight.Y)
			bottomRight.Y = y;
		if (x < topLeft.X)
			topLeft.X = x;
		if (y < topLeft.Y)
			topLeft.Y = y;
	}

	position2d<T> topLeft;
	position2d<T> bottomRight;
};

typedef rect<f32> rectf;
typedef rect<s32> recti;

} // namespace core
} // namespace ruv

#endif

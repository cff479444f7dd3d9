#ifndef RUV_CORE_POSITION2D_H_INCLUDED
#define RUV_CORE_POSITION2D_H_INCLUDED

#include "engine/core/dimension2d.h"

namespace ruv
{
namespace core
{

//! A point on the screen (cursor, rectangle corners).
template <class T>
class position2d
{
public:
	position2d() : X(0), Y(0) {}
	position2d(T x, T y) : X(x), Y(y) {}
	explicit position2d(const dimension2d<T>& d) : X(d.width), Y(d.height) {}

	bool operator==(const position2d<T>& o) const { return X == o.X && Y == o.Y; }
	bool operator!=(const position2d<T>& o) const { return X != o.X || Y != o.Y; }

	position2d<T>& operator+=(const position2d<T>& o) { X += o.X; Y += o.Y; return *this; }
	position2d<T>& operator-=(const position2d<T>& o) { X -= o.X; Y -= o.Y; return *this; }
	position2d<T>& operator+=(const dimension2d<T>& d) { X += d.width; Y += d.height; return *this; }
	position2d<T>& operator-=(const dimension2d<T>& d) { X -= d.width; Y -= d.height; return *this; }

	position2d<T> operator+(const position2d<T>& o) const { return position2d<T>(X + o.X, Y + o.Y); }
	position2d<T> operator-(const position2d<T>& o) const { return position2d<T>(X - o.X, Y - o.Y); }
	position2d<T> operator+(const dimension2d<T>& d) const { return position2d<T>(X + d.width, Y + d.height); }
	position2d<T> operator-(const dimension2d<T>& d) const { return position2d<T>(X - d.width, Y - d.height); }
	position2d<T> operator*(const T s) const { return position2d<T>(X * s, Y * s); }
	position2d<T> operator-() const { return position2d<T>(-X, -Y); }

	T X;
	T Y;
};

typedef position2d<s32> position2di;
typedef position2d<f32> position2df;

} // namespace core
} // namespace ruv

#endif

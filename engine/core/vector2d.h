#ifndef RUV_CORE_VECTOR2D_H_INCLUDED
#define RUV_CORE_VECTOR2D_H_INCLUDED

#include "engine/core/ruvMath.h"

namespace ruv
{
namespace core
{

//! A 2D vector: float for geometry, int for screen coordinates, short for touch points.
template <class T>
class vector2d
{
public:
	vector2d() : X(0), Y(0) {}
	vector2d(T nx, T ny) : X(nx), Y(ny) {}
	explicit vector2d(T n) : X(n), Y(n) {}

	vector2d<T> operator-() const { return vector2d<T>(-X, -Y); }

	vector2d<T> operator+(const vector2d<T>& o) const { return vector2d<T>(X + o.X, Y + o.Y); }
	vector2d<T>& operator+=(const vector2d<T>& o) { X += o.X; Y += o.Y; return *this; }
	vector2d<T> operator-(const vector2d<T>& o) const { return vector2d<T>(X - o.X, Y - o.Y); }
	vector2d<T>& operator-=(const vector2d<T>& o) { X -= o.X; Y -= o.Y; return *this; }
	vector2d<T> operator*(const vector2d<T>& o) const { return vector2d<T>(X * o.X, Y * o.Y); }
	vector2d<T>& operator*=(const vector2d<T>& o) { X *= o.X; Y *= o.Y; return *this; }
	vector2d<T> operator*(const T v) const { return vector2d<T>(X * v, Y * v); }
	vector2d<T>& operator*=(const T v) { X *= v; Y *= v; return *this; }
	vector2d<T> operator/(const vector2d<T>& o) const { return vector2d<T>(X / o.X, Y / o.Y); }
	vector2d<T>& operator/=(const vector2d<T>& o) { X /= o.X; Y /= o.Y; return *this; }
	vector2d<T> operator/(const T v) const { return vector2d<T>(X / v, Y / v); }
	vector2d<T>& operator/=(const T v) { X /= v; Y /= v; return *this; }

	//! Equal within the component type's tolerance (exact for integers).
	bool operator==(const vector2d<T>& o) const { return equals(o); }
	bool operator!=(const vector2d<T>& o) const { return !equals(o); }

	bool equals(const vector2d<T>& o, const T tolerance = roundingError<T>()) const
	{
		return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance);
	}

	vector2d<T>& set(T nx, T ny) { X = nx; Y = ny; return *this; }
	vector2d<T>& set(const vector2d<T>& p) { X = p.X; Y = p.Y; return *this; }

	T getLength() const { return (T)std::sqrt((f64)(X * X + Y * Y)); }
	T getLengthSQ() const { return X * X + Y * Y; }
	T dotProduct(const vector2d<T>& o) const { return X * o.X + Y * o.Y; }
	T getDistanceFrom(const vector2d<T>& o) const { return vector2d<T>(X - o.X, Y - o.Y).getLength(); }
	T getDistanceFromSQ(const vector2d<T>& o) const { return vector2d<T>(X - o.X, Y - o.Y).getLengthSQ(); }

	//! Rotates the point by degrees about center.
	vector2d<T>& rotateBy(f64 degrees, const vector2d<T>& center = vector2d<T>())
	{
		degrees *= DEGTORAD64;
		const f64 cs = std::cos(degrees);
		const f64 sn = std::sin(degrees);
		const f64 dx = (f64)(X - center.X);
		const f64 dy = (f64)(Y - center.Y);
		X = (T)(dx * cs - dy * sn) + center.X;
		Y = (T)(dx * sn + dy * cs) + center.Y;
		return *this;
	}

	//! Scales to length 1; a zero vector stays as it is.
	vector2d<T>& normalize()
	{
		const f32 l2 = (f32)(X * X + Y * Y);
		if (l2 == 0.f)
			return *this;
		const f32 inv = 1.f / std::sqrt(l2);
		X = (T)(X * inv);
		Y = (T)(Y * inv);
		return *this;
	}

	//! The direction in degrees, 0 to 360: (1, 0) is 0, (0, -1) 90, (-1, 0) 180, (0, 1) 270.
	f64 getAngle() const
	{
		if (Y == 0)
			return X < 0 ? 180.0 : 0.0;
		if (X == 0)
			return Y < 0 ? 90.0 : 270.0;

		const f32 t = (f32)Y / std::sqrt((f32)(X * X + Y * Y));
		const f64 td = (f64)t;
		const f64 r = std::atan(std::sqrt(1.0 - td * td) / td) * RADTODEG64;

		if (X > 0 && Y > 0)
			return r + 270.0;
		if (X > 0 && Y < 0)
			return r + 90.0;
		if (X < 0 && Y < 0)
			return 90.0 - r;
		return 270.0 - r;
	}

	//! this moved toward other by d: 0 gives other, 1 gives this.
	vector2d<T> getInterpolated(const vector2d<T>& other, f64 d) const
	{
		const f64 inv = 1.0 - d;
		return vector2d<T>((T)(other.X * inv + X * d), (T)(other.Y * inv + Y * d));
	}

	vector2d<T>& interpolate(const vector2d<T>& a, const vector2d<T>& b, f64 d)
	{
		X = (T)((f64)b.X + ((a.X - b.X) * d));
		Y = (T)((f64)b.Y + ((a.Y - b.Y) * d));
		return *this;
	}

	T X;
	T Y;
};

template <class S, class T> inline vector2d<T> operator*(const S scalar, const vector2d<T>& v) { return v * (T)scalar; }

typedef vector2d<f32> vector2df;
typedef vector2d<s32> vector2di;
typedef vector2d<s16> vector2ds;

} // namespace core
} // namespace ruv

#endif

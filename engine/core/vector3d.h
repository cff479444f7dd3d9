#ifndef RUV_CORE_VECTOR3D_H_INCLUDED
#define RUV_CORE_VECTOR3D_H_INCLUDED

#include "engine/core/ruvMath.h"

namespace ruv
{
namespace core
{

//! A 3D vector or point.
template <class T>
class vector3d
{
public:
	vector3d() : X(0), Y(0), Z(0) {}
	vector3d(T nx, T ny, T nz) : X(nx), Y(ny), Z(nz) {}
	explicit vector3d(T n) : X(n), Y(n), Z(n) {}

	vector3d<T> operator-() const { return vector3d<T>(-X, -Y, -Z); }

	vector3d<T> operator+(const vector3d<T>& o) const { return vector3d<T>(X + o.X, Y + o.Y, Z + o.Z); }
	vector3d<T>& operator+=(const vector3d<T>& o) { X += o.X; Y += o.Y; Z += o.Z; return *this; }
	vector3d<T> operator+(const T v) const { return vector3d<T>(X + v, Y + v, Z + v); }
	vector3d<T>& operator+=(const T v) { X += v; Y += v; Z += v; return *this; }
	vector3d<T> operator-(const vector3d<T>& o) const { return vector3d<T>(X - o.X, Y - o.Y, Z - o.Z); }
	vector3d<T>& operator-=(const vector3d<T>& o) { X -= o.X; Y -= o.Y; Z -= o.Z; return *this; }
	vector3d<T> operator-(const T v) const { return vector3d<T>(X - v, Y - v, Z - v); }
	vector3d<T>& operator-=(const T v) { X -= v; Y -= v; Z -= v; return *this; }
	vector3d<T> operator*(const vector3d<T>& o) const { return vector3d<T>(X * o.X, Y * o.Y, Z * o.Z); }
	vector3d<T>& operator*=(const vector3d<T>& o) { X *= o.X; Y *= o.Y; Z *= o.Z; return *this; }
	vector3d<T> operator*(const T v) const { return vector3d<T>(X * v, Y * v, Z * v); }
	vector3d<T>& operator*=(const T v) { X *= v; Y *= v; Z *= v; return *this; }
	vector3d<T> operator/(const vector3d<T>& o) const { return vector3d<T>(X / o.X, Y / o.Y, Z / o.Z); }
	vector3d<T>& operator/=(const vector3d<T>& o) { X /= o.X; Y /= o.Y; Z /= o.Z; return *this; }
	vector3d<T> operator/(const T v) const { return vector3d<T>(X / v, Y / v, Z / v); }
	vector3d<T>& operator/=(const T v) { X /= v; Y /= v; Z /= v; return *this; }

	//! Equal when each of other's components lies within the tolerance of this one's.
	bool operator==(const vector3d<T>& o) const { return equals(o); }
	bool operator!=(const vector3d<T>& o) const { return !equals(o); }

	bool equals(const vector3d<T>& o, const T tolerance = roundingError<T>()) const
	{
		return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance) &&
			core::equals(Z, o.Z, tolerance);
	}

	vector3d<T>& set(const T nx, const T ny, const T nz) { X = nx; Y = ny; Z = nz; return *this; }
	vector3d<T>& set(const vector3d<T>& p) { X = p.X; Y = p.Y; Z = p.Z; return *this; }

	T getLength() const { return (T)std::sqrt((f64)(X * X + Y * Y + Z * Z)); }
	T getLengthSQ() const { return X * X + Y * Y + Z * Z; }
	T dotProduct(const vector3d<T>& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
	T getDistanceFrom(const vector3d<T>& o) const { return (*this - o).getLength(); }
	T getDistanceFromSQ(const vector3d<T>& o) const { return (*this - o).getLengthSQ(); }

	//! this × p = (Y·p.Z − Z·p.Y, Z·p.X − X·p.Z, X·p.Y − Y·p.X).
	vector3d<T> crossProduct(const vector3d<T>& p) const
	{
		return vector3d<T>(Y * p.Z - Z * p.Y, Z * p.X - X * p.Z, X * p.Y - Y * p.X);
	}

	//! True when this point lies inside the sphere through begin and end around their middle.
	bool isBetweenPoints(const vector3d<T>& begin, const vector3d<T>& end) const
	{
		const T f = (end - begin).getLengthSQ();
		return getDistanceFromSQ(begin) <= f && getDistanceFromSQ(end) <= f;
	}

	//! Scales to length 1; a vector of squared length exactly 0 stays as it is.
	vector3d<T>& normalize()
	{
		const f32 l2 = (f32)(X * X + Y * Y + Z * Z);
		if (l2 == 0.f)
			return *this;
		const f32 inv = 1.f / std::sqrt(l2);
		X = (T)(X * inv);
		Y = (T)(Y * inv);
		Z = (T)(Z * inv);
		return *this;
	}

	vector3d<T>& setLength(T newlength)
	{
		normalize();
		return (*this *= newlength);
	}

	vector3d<T>& invert()
	{
		X = -X;
		Y = -Y;
		Z = -Z;
		return *this;
	}

	//! Rotates about the vertical axis through center by degrees; Y stays.
	void rotateXZBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
	{
		degrees *= DEGTORAD64;
		const f32 cs = (f32)std::cos(degrees);
		const f32 sn = (f32)std::sin(degrees);
		const f32 dx = (f32)(X - center.X);
		const f32 dz = (f32)(Z - center.Z);
		X = (T)(dx * cs - dz * sn + (f32)center.X);
		Z = (T)(dx * sn + dz * cs + (f32)center.Z);
	}

	//! Rotates about the Z axis through center by degrees; Z stays.
	void rotateXYBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
	{
		degrees *= DEGTORAD64;
		const f32 cs = (f32)std::cos(degrees);
		const f32 sn = (f32)std::sin(degrees);
		const f32 dx = (f32)(X - center.X);
		const f32 dy = (f32)(Y - center.Y);
		X = (T)(dx * cs - dy * sn + (f32)center.X);
		Y = (T)(dx * sn + dy * cs + (f32)center.Y);
	}

	//! Rotates about the X axis through center by degrees; X stays.
	void rotateYZBy(f64 degrees, const vector3d<T>& center = vector3d<T>())
	{
		degrees *= DEGTORAD64;
		const f32 cs = (f32)std::cos(degrees);
		const f32 sn = (f32)std::sin(degrees);
		const f32 dy = (f32)(Y - center.Y);
		const f32 dz = (f32)(Z - center.Z);
		Y = (T)(dy * cs - dz * sn + (f32)center.Y);
		Z = (T)(dy * sn + dz * cs + (f32)center.Z);
	}

	//! this moved toward other by d: 0 gives other, 1 gives this.
	vector3d<T> getInterpolated(const vector3d<T>& other, f64 d) const
	{
		const f64 inv = 1.0 - d;
		return vector3d<T>((T)(other.X * inv + X * d), (T)(other.Y * inv + Y * d), (T)(other.Z * inv + Z * d));
	}

	vector3d<T>& interpolate(const vector3d<T>& a, const vector3d<T>& b, f64 d)
	{
		X = (T)((f64)b.X + ((a.X - b.X) * d));
		Y = (T)((f64)b.Y + ((a.Y - b.Y) * d));
		Z = (T)((f64)b.Z + ((a.Z - b.Z) * d));
		return *this;
	}

	//! The rotation in degrees (about X, then Y; Z is 0) that turns (0, 0, 1) toward this direction.
	vector3d<T> getHorizontalAngle() const
	{
		vector3d<T> angle;
		const f64 tmp = std::atan2((f64)X, (f64)Z) * RADTODEG64;
		angle.Y = (T)tmp;
		if (angle.Y < 0)
			angle.Y += 360;
		if (angle.Y >= 360)
			angle.Y -= 360;

		const f64 z1 = std::sqrt((f64)X * X + (f64)Z * Z);
		angle.X = (T)(std::atan2(z1, (f64)Y) * RADTODEG64 - 90.0);
		if (angle.X < 0)
			angle.X += 360;
		if (angle.X >= 360)
			angle.X -= 360;
		return angle;
	}

	T X;
	T Y;
	T Z;
};

template <class S, class T> inline vector3d<T> operator*(const S scalar, const vector3d<T>& v) { return v * (T)scalar; }

typedef vector3d<f32> vector3df;
typedef vector3d<s32> vector3di;

} // namespace core
} // namespace ruv

#endif

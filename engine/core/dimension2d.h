#ifndef RUV_CORE_DIMENSION2D_H_INCLUDED
#define RUV_CORE_DIMENSION2D_H_INCLUDED

#include "engine/core/ruvMath.h"

namespace ruv
{
namespace core
{

//! A size: window and texture sizes (int), 2D extents (float).
template <class T>
class dimension2d
{
public:
	dimension2d() : width(0), height(0) {}
	dimension2d(const T w, const T h) : width(w), height(h) {}

	//! Converts between component types (an image size to a float size, say).
	template <class U>
	explicit dimension2d(const dimension2d<U>& o) : width((T)o.width), height((T)o.height) {}

	bool operator==(const dimension2d<T>& o) const
	{
		return core::equals(width, o.width) && core::equals(height, o.height);
	}
	bool operator!=(const dimension2d<T>& o) const { return !(*this == o); }

	dimension2d<T>& set(const T w, const T h) { width = w; height = h; return *this; }

	dimension2d<T>& operator/=(const T s) { width /= s; height /= s; return *this; }
	dimension2d<T> operator/(const T s) const { return dimension2d<T>(width / s, height / s); }
	dimension2d<T>& operator*=(const T s) { width *= s; height *= s; return *this; }
	dimension2d<T> operator*(const T s) const { return dimension2d<T>(width * s, height * s); }
	dimension2d<T>& operator+=(const dimension2d<T>& o) { width += o.width; height += o.height; return *this; }
	dimension2d<T> operator+(const dimension2d<T>& o) const { return dimension2d<T>(width + o.width, height + o.height); }
	dimension2d<T>& operator-=(const dimension2d<T>& o) { width -= o.width; height -= o.height; return *this; }
	dimension2d<T> operator-(const dimension2d<T>& o) const { return dimension2d<T>(width - o.width, height - o.height); }

	T getArea() const { return width * height; }

	//! this moved toward other by d: 0 gives other, 1 gives this.
	dimension2d<T> getInterpolated(const dimension2d<T>& other, f32 d) const
	{
		const f32 inv = 1.0f - d;
		return dimension2d<T>((T)(other.width * inv + width * d), (T)(other.height * inv + height * d));
	}

	T width;
	T height;
};

typedef dimension2d<f32> dimension2df;
typedef dimension2d<s32> dimension2di;
typedef dimension2d<u32> dimension2du;

} // namespace core
} // namespace ruv

#endif

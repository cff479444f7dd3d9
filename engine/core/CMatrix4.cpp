#include "engine/core/CMatrix4.h"

namespace ruv
{
namespace core
{

template <class T>
CMatrix4<T>::CMatrix4(const CMatrix4<T>& other, eConstructor kind) : knownIdentity(false)
{
	switch (kind)
	{
	case CONSTRUCT_COPY:
		*this = other;
		break;
	case CONSTRUCT_IDENTITY:
		makeIdentity();
		break;
	case CONSTRUCT_TRANSPOSED:
		other.getTransposed(*this);
		break;
	case CONSTRUCT_INVERSE:
	case CONSTRUCT_INVERSE_TRANSPOSED:
		if (other.knownIdentity)
			*this = other;
		else if (!other.getInverse(*this))
		{
			for (s32 i = 0; i < 16; ++i)
				elements[i] = 0;
			knownIdentity = false;
			break;
		}
		if (kind == CONSTRUCT_INVERSE_TRANSPOSED)
		{
			const CMatrix4<T> inv(*this);
			inv.getTransposed(*this);
		}
		break;
	default:
		break;
	}
}

template <class T>
bool CMatrix4<T>::isIdentity() const
{
	if (knownIdentity)
		return true;
	for (s32 r = 0; r < 4; ++r)
		for (s32 c = 0; c < 4; ++c)
		{
			const T e = elements[r * 4 + c];
			if (r == c ? !core::equals(e, (T)1) : !iszero(e))
				return false;
		}
	return true;
}

template <class T>
CMatrix4<T> CMatrix4<T>::operator+(const CMatrix4<T>& other) const
{
	CMatrix4<T> r(*this);
	return r += other;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::operator+=(const CMatrix4<T>& other)
{
	for (s32 i = 0; i < 16; ++i)
		elements[i] += other.elements[i];
	knownIdentity = false;
	return *this;
}

template <class T>
CMatrix4<T> CMatrix4<T>::operator-(const CMatrix4<T>& other) const
{
	CMatrix4<T> r(*this);
	return r -= other;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::operator-=(const CMatrix4<T>& other)
{
	for (s32 i = 0; i < 16; ++i)
		elements[i] -= other.elements[i];
	knownIdentity = false;
	return *this;
}

template <class T>
CMatrix4<T> CMatrix4<T>::operator*(const T& scalar) const
{
	CMatrix4<T> r(*this);
	return r *= scalar;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::operator*=(const T& scalar)
{
	for (s32 i = 0; i < 16; ++i)
		elements[i] *= scalar;
	knownIdentity = false;
	return *this;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::setRotationRadians(const vector3d<T>& rotation)
{
	const f64 cr = std::cos((f64)rotation.X);
	const f64 sr = std::sin((f64)rotation.X);
	const f64 cp = std::cos((f64)rotation.Y);
	const f64 sp = std::sin((f64)rotation.Y);
	const f64 cy = std::cos((f64)rotation.Z);
	const f64 sy = std::sin((f64)rotation.Z);

	elements[0] = (T)(cp * cy);
	elements[1] = (T)(cp * sy);
	elements[2] = (T)(-sp);

	const f64 srsp = sr * sp;
	const f64 crsp = cr * sp;

	elements[4] = (T)(srsp * cy - cr * sy);
	elements[5] = (T)(srsp * sy + cr * cy);
	elements[6] = (T)(sr * cp);

	elements[8] = (T)(crsp * cy + sr * sy);
	elements[9] = (T)(crsp * sy - sr * cy);
	elements[10] = (T)(cr * cp);

	knownIdentity = false;
	return *this;
}

template <class T>
CMatrix4<T>& CMatrix4<T>::setRotationDegrees(const vector3d<T>& rotation)
{
	return setRotationRadians(rotation * (T)DEGTORAD);
}

template <class T>
vector3d<T> CMatrix4<T>::getScale() const
{
	if (knownIdentity)
		return vector3d<T>(1, 1, 1);
	return vector3d<T>((T)std::sqrt((f64)elements[0] * elements[0] + (f64)elements[1] * elements[1] +
						   (f64)elements[2] * elements[2]),
		(T)std::sqrt((f64)elements[4] * elements[4] + (f64)elements[5] * elements[5] + (f64)elements[6] * elements[6]),
		(T)std::sqrt(
			(f64)elements[8] * elements[8] + (f64)elements[9] * elements[9] + (f64)elements[10] * elements[10]));
}

template <class T>
vector3d<T> CMatrix4<T>::getRotationDegrees() const
{
	const vector3d<T> scale = getScale();
	// a zero scale on an axis leaves that row without direction; read it unscaled
	const f64 invX = scale.X != 0 ? 1.0 / scale.X : 1.0;
	const f64 invY = scale.Y != 0 ? 1.0 / scale.Y : 1.0;
	const f64 invZ = scale.Z != 0 ? 1.0 / scale.Z : 1.0;

	f64 m2 = elements[2] * invX;
	if (m2 > 1.0)
		m2 = 1.0;
	if (m2 < -1.0)
		m2 = -1.0;
	f64 y = -std::asin(m2);
	const f64 c = std::cos(y);
	y *= RADTODEG64;

	f64 x, z;
	if (std::fabs(c) > ROUNDING_ERROR_f64)
	{
		const f64 invC = 1.0 / c;
		x = std::atan2(elements[6] * invY * invC, elements[10] * invZ * invC) * RADTODEG64;
		z = std::atan2(elements[1] * invX * invC, elements[0] * invX * invC) * RADTODEG64;
	}
	else
	{
		// gimbal lock: the rotation about Z is folded into X
		x = 0.0;
		z = std::atan2(-elements[4] * invY, elements[5] * invY) * RADTODEG64;
	}

	if (x < 0.0)
		x += 360.0;
	if (y < 0.0)
		y += 360.0;
	if (z < 0.0)
		z += 360.0;
	return vector3d<T>((T)x, (T)y, (T)z);
}

template <class T>
CMatrix4<T>& CMatrix4<T>::postScale(const vector3d<T>& scale)
{
	if (knownIdentity)
	{
		elements[0] = scale.X;
		elements[5] = scale.Y;
		elements[10] = scale.Z;
	}
	else
	{
		elements[0] *= scale.X;
		elements[1] *= scale.X;
		elements[2] *= scale.X;
		elements[4] *= scale.Y;
		elements[5] *= scale.Y;
		elements[6] *= scale.Y;
		elements[8] *= scale.Z;
		elements[9] *= scale.Z;
		elements[10] *= scale.Z;
	}
	knownIdentity = false;
	return *this;
}

template <class T>
void CMatrix4<T>::transformPlane(plane3d<T>& plane) const
{
	if (knownIdentity)
		return;
	vector3d<T> member = plane.getMemberPoint();
	transformVect(member);

	// normals go through the inverse transpose, so that they stay normal under scaling
	CMatrix4<T> invTransposed(*this, CONSTRUCT_INVERSE_TRANSPOSED);
	vector3d<T> n = plane.normal;
	invTransposed.rotateVect(n);
	n.normalize();
	plane.setPlane(member, n);
}

template <class T>
void CMatrix4<T>::transformBox(aabbox3d<T>& box) const
{
	if (knownIdentity)
		return;
	transformVect(box.minCorner);
	transformVect(box.maxCorner);
	box.repair();
}

template <class T>
void CMatrix4<T>::transformBoxEx(aabbox3d<T>& box) const
{
	if (knownIdentity)
		return;

	const T amin[3] = {box.minCorner.X, box.minCorner.Y, box.minCorner.Z};
	const T amax[3] = {box.maxCorner.X, box.maxCorner.Y, box.maxCorner.Z};
	T bmin[3] = {elements[12], elements[13], elements[14]};
	T bmax[3] = {elements[12], elements[13], elements[14]};

	// each output axis gathers the smaller and the larger product of every input axis
	for (s32 i = 0; i < 3; ++i)
	{
		for (s32 j = 0; j < 3; ++j)
		{
			const T m = elements[j * 4 + i];
			const T a = m * amin[j];
			const T b = m * amax[j];
			if (a < b)
			{
				bmin[i] += a;
				bmax[i] += b;
			}
			else
			{
				bmin[i] += b;
				bmax[i] += a;
			}
		}
	}
	box.minCorner.set(bmin[0], bmin[1], bmin[2]);
	box.maxCorner.set(bmax[0], bmax[1], bmax[2]);
}

template <class T>
void CMatrix4<T>::multiplyWith1x4Matrix(T* matrix) const
{
	T mat[4] = {matrix[0], matrix[1], matrix[2], matrix[3]};
	for (s32 c = 0; c < 4; ++c)
		matrix[c] = elements[c] * mat[0] + elements[4 + c] * mat[1] + elements[8 + c] * mat[2] +
			elements[12 + c] * mat[3];
}

template <class T>
bool CMatrix4<T>::getInverse(CMatrix4<T>& out) const
{
	if (knownIdentity)
	{
		out = *this;
		return true;
	}

	const T* m = elements;
	// 2×2 minors of the top two rows (s) and of the bottom two rows (c); the determinant
	// and the adjugate are their cofactor expansion.
	const T s0 = m[0] * m[5] - m[4] * m[1];
	const T s1 = m[0] * m[6] - m[4] * m[2];
	const T s2 = m[0] * m[7] - m[4] * m[3];
	const T s3 = m[1] * m[6] - m[5] * m[2];
	const T s4 = m[1] * m[7] - m[5] * m[3];
	const T s5 = m[2] * m[7] - m[6] * m[3];

	const T c5 = m[10] * m[15] - m[14] * m[11];
	const T c4 = m[9] * m[15] - m[13] * m[11];
	const T c3 = m[9] * m[14] - m[13] * m[10];
	const T c2 = m[8] * m[15] - m[12] * m[11];
	const T c1 = m[8] * m[14] - m[12] * m[10];
	const T c0 = m[8] * m[13] - m[12] * m[9];

	const T det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
	if (std::fabs(det) <= ROUNDING_ERROR_f32)
		return false;

	const T inv = (T)1 / det;
	// gathered apart from out, which may be this matrix
	T o[16];
	o[0] = (m[5] * c5 - m[6] * c4 + m[7] * c3) * inv;
	o[1] = (-m[1] * c5 + m[2] * c4 - m[3] * c3) * inv;
	o[2] = (m[13] * s5 - m[14] * s4 + m[15] * s3) * inv;
	o[3] = (-m[9] * s5 + m[10] * s4 - m[11] * s3) * inv;

	o[4] = (-m[4] * c5 + m[6] * c2 - m[7] * c1) * inv;
	o[5] = (m[0] * c5 - m[2] * c2 + m[3] * c1) * inv;
	o[6] = (-m[12] * s5 + m[14] * s2 - m[15] * s1) * inv;
	o[7] = (m[8] * s5 - m[10] * s2 + m[11] * s1) * inv;

	o[8] = (m[4] * c4 - m[5] * c2 + m[7] * c0) * inv;
	o[9] = (-m[0] * c4 + m[1] * c2 - m[3] * c0) * inv;
	o[10] = (m[12] * s4 - m[13] * s2 + m[15] * s0) * inv;
	o[11] = (-m[8] * s4 + m[9] * s2 - m[11] * s0) * inv;

	o[12] = (-m[4] * c3 + m[5] * c1 - m[6] * c0) * inv;
	o[13] = (m[0] * c3 - m[1] * c1 + m[2] * c0) * inv;
	o[14] = (-m[12] * s3 + m[13] * s1 - m[14] * s0) * inv;
	o[15] = (m[8] * s3 - m[9] * s1 + m[10] * s0) * inv;

	for (s32 i = 0; i < 16; ++i)
		out.elements[i] = o[i];
	out.knownIdentity = false;
	return true;
}

template <class T>
bool CMatrix4<T>::makeInverse()
{
	if (knownIdentity)
		return true;
	CMatrix4<T> tmp(CONSTRUCT_NOTHING);
	if (!getInverse(tmp))
		return false;
	*this = tmp;
	return true;
}

template <class T>
bool CMatrix4<T>::getInversePrimitive(CMatrix4<T>& out) const
{
	if (knownIdentity)
	{
		out = *this;
		return true;
	}
	const CMatrix4<T> src(*this);
	const T* m = src.elements;
	T* o = out.elements;
	o[0] = m[0];
	o[1] = m[4];
	o[2] = m[8];
	o[3] = 0;
	o[4] = m[1];
	o[5] = m[5];
	o[6] = m[9];
	o[7] = 0;
	o[8] = m[2];
	o[9] = m[6];
	o[10] = m[10];
	o[11] = 0;
	o[12] = -(m[12] * m[0] + m[13] * m[1] + m[14] * m[2]);
	o[13] = -(m[12] * m[4] + m[13] * m[5] + m[14] * m[6]);
	o[14] = -(m[12] * m[8] + m[13] * m[9] + m[14] * m[10]);
	o[15] = 1;
	out.knownIdentity = false;
	return true;
}

template <class T>
void CMatrix4<T>::getTransposed(CMatrix4<T>& out) const
{
	T r[16];
	for (s32 row = 0; row < 4; ++row)
		for (s32 col = 0; col < 4; ++col)
			r[4 * row + col] = elements[4 * col + row];
	for (s32 i = 0; i < 16; ++i)
		out.elements[i] = r[i];
	out.knownIdentity = knownIdentity;
}

template <class T>
CMatrix4<T> CMatrix4<T>::interpolate(const CMatrix4<T>& b, T time) const
{
	CMatrix4<T> r(CONSTRUCT_NOTHING);
	for (s32 i = 0; i < 16; ++i)
		r.elements[i] = elements[i] + (b.elements[i] - elements[i]) * time;
	r.knownIdentity = false;
	return r;
}

template class CMatrix4<f32>;

const matrix4 IdentityMatrix;

} // namespace core
} // namespace ruv

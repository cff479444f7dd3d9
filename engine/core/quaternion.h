#ifndef RUV_CORE_QUATERNION_H_INCLUDED
#define RUV_CORE_QUATERNION_H_INCLUDED

#include "engine/core/CMatrix4.h"

namespace ruv
{
namespace core
{

//! A rotation as a unit quaternion (X, Y, Z, W); (0, 0, 0, 1) is no rotation.
class quaternion
{
public:
	quaternion() : X(0.0f), Y(0.0f), Z(0.0f), W(1.0f) {}
	quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) {}
	//! The rotation of the Euler angles x, y, z in radians.
	quaternion(f32 x, f32 y, f32 z) { set(x, y, z); }
	explicit quaternion(const vector3d<f32>& eulerRadians) { set(eulerRadians.X, eulerRadians.Y, eulerRadians.Z); }
	//! The rotation of a rotation matrix (scale-free).
	explicit quaternion(const matrix4& mat) { *this = mat; }

	bool operator==(const quaternion& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
	bool operator!=(const quaternion& o) const { return !(*this == o); }

	bool equals(const quaternion& o, const f32 tolerance = ROUNDING_ERROR_f32) const
	{
		return core::equals(X, o.X, tolerance) && core::equals(Y, o.Y, tolerance) &&
			core::equals(Z, o.Z, tolerance) && core::equals(W, o.W, tolerance);
	}

	//! Takes the rotation out of a matrix.
	quaternion& operator=(const matrix4& m)
	{
		const f32 diag = m(0, 0) + m(1, 1) + m(2, 2) + 1;
		if (diag > 0.0f)
		{
			const f32 scale = std::sqrt(diag) * 2.0f;
			X = (m(1, 2) - m(2, 1)) / scale;
			Y = (m(2, 0) - m(0, 2)) / scale;
			Z = (m(0, 1) - m(1, 0)) / scale;
			W = 0.25f * scale;
		}
		else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2))
		{
			const f32 scale = std::sqrt(1.0f + m(0, 0) - m(1, 1) - m(2, 2)) * 2.0f;
			X = 0.25f * scale;
			Y = (m(1, 0) + m(0, 1)) / scale;
			Z = (m(0, 2) + m(2, 0)) / scale;
			W = (m(1, 2) - m(2, 1)) / scale;
		}
		else if (m(1, 1) > m(2, 2))
		{
			const f32 scale = std::sqrt(1.0f + m(1, 1) - m(0, 0) - m(2, 2)) * 2.0f;
			X = (m(1, 0) + m(0, 1)) / scale;
			Y = 0.25f * scale;
			Z = (m(2, 1) + m(1, 2)) / scale;
			W = (m(2, 0) - m(0, 2)) / scale;
		}
		else
		{
			const f32 scale = std::sqrt(1.0f + m(2, 2) - m(0, 0) - m(1, 1)) * 2.0f;
			X = (m(2, 0) + m(0, 2)) / scale;
			Y = (m(2, 1) + m(1, 2)) / scale;
			Z = 0.25f * scale;
			W = (m(0, 1) - m(1, 0)) / scale;
		}
		return normalize();
	}

	quaternion operator+(const quaternion& b) const { return quaternion(X + b.X, Y + b.Y, Z + b.Z, W + b.W); }

	//! The product this · b.
	quaternion operator*(const quaternion& b) const
	{
		quaternion t;
		t.X = (b.W * X) + (b.X * W) + (b.Y * Z) - (b.Z * Y);
		t.Y = (b.W * Y) + (b.Y * W) + (b.Z * X) - (b.X * Z);
		t.Z = (b.W * Z) + (b.Z * W) + (b.X * Y) - (b.Y * X);
		t.W = (b.W * W) - (b.X * X) - (b.Y * Y) - (b.Z * Z);
		return t;
	}
	quaternion& operator*=(const quaternion& b) { return (*this = *this * b); }

	quaternion operator*(f32 s) const { return quaternion(s * X, s * Y, s * Z, s * W); }
	quaternion& operator*=(f32 s)
	{
		X *= s;
		Y *= s;
		Z *= s;
		W *= s;
		return *this;
	}

	//! Turns a vector by this rotation.
	vector3d<f32> operator*(const vector3d<f32>& v) const
	{
		const vector3d<f32> qvec(X, Y, Z);
		vector3d<f32> uv = qvec.crossProduct(v);
		vector3d<f32> uuv = qvec.crossProduct(uv);
		uv *= (2.0f * W);
		uuv *= 2.0f;
		return v + uv + uuv;
	}

	f32 dotProduct(const quaternion& q2) const { return (X * q2.X) + (Y * q2.Y) + (Z * q2.Z) + (W * q2.W); }

	quaternion& set(f32 x, f32 y, f32 z, f32 w)
	{
		X = x;
		Y = y;
		Z = z;
		W = w;
		return *this;
	}

	//! The rotation of the Euler angles x, y, z in radians (half-angle terms in double).
	quaternion& set(f32 x, f32 y, f32 z)
	{
		const f64 a = x * 0.5;
		const f64 b = y * 0.5;
		const f64 c = z * 0.5;
		const f64 sa = std::sin(a), ca = std::cos(a);
		const f64 sb = std::sin(b), cb = std::cos(b);
		const f64 sc = std::sin(c), cc = std::cos(c);
		const f64 cbcc = cb * cc;
		const f64 sbcc = sb * cc;
		const f64 cbsc = cb * sc;
		const f64 sbsc = sb * sc;

		X = (f32)(sa * cbcc - ca * sbsc);
		Y = (f32)(ca * sbcc + sa * cbsc);
		Z = (f32)(ca * cbsc - sa * sbcc);
		W = (f32)(ca * cbcc + sa * sbsc);

		const f32 n = X * X + Y * Y + Z * Z + W * W;
		if (n != 1.0f)
			*this *= 1.0f / std::sqrt(n);
		return *this;
	}
	quaternion& set(const vector3d<f32>& v) { return set(v.X, v.Y, v.Z); }

	//! Divides by the length unless the squared length is exactly 1.
	quaternion& normalize()
	{
		const f32 n = X * X + Y * Y + Z * Z + W * W;
		if (n == 1.0f)
			return *this;
		const f32 l = std::sqrt(n);
		X /= l;
		Y /= l;
		Z /= l;
		W /= l;
		return *this;
	}

	//! The rotation matrix of this (unit) quaternion; the translation is 0.
	matrix4 getMatrix() const
	{
		matrix4 m(matrix4::CONSTRUCT_NOTHING);
		getMatrix(m);
		return m;
	}

	void getMatrix(matrix4& out) const
	{
		f32* m = out.pointer();
		m[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
		m[1] = 2.0f * X * Y + 2.0f * Z * W;
		m[2] = 2.0f * X * Z - 2.0f * Y * W;
		m[3] = 0.0f;
		m[4] = 2.0f * X * Y - 2.0f * Z * W;
		m[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
		m[6] = 2.0f * Z * Y + 2.0f * X * W;
		m[7] = 0.0f;
		m[8] = 2.0f * X * Z + 2.0f * Y * W;
		m[9] = 2.0f * Z * Y - 2.0f * X * W;
		m[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
		m[11] = 0.0f;
		m[12] = 0.0f;
		m[13] = 0.0f;
		m[14] = 0.0f;
		m[15] = 1.0f;
	}

	//! The rotation matrix in the layout scene nodes, skinned meshes and quaternion
	//! attributes build: the transpose of getMatrix's rotation part. The translation is 0
	//! and the identity flag is cleared.
	void getTransposedMatrix(matrix4& out) const
	{
		f32* m = out.pointer();
		m[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
		m[1] = 2.0f * X * Y - 2.0f * Z * W;
		m[2] = 2.0f * X * Z + 2.0f * Y * W;
		m[3] = 0.0f;
		m[4] = 2.0f * X * Y + 2.0f * Z * W;
		m[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
		m[6] = 2.0f * Y * Z - 2.0f * X * W;
		m[7] = 0.0f;
		m[8] = 2.0f * X * Z - 2.0f * Y * W;
		m[9] = 2.0f * Y * Z + 2.0f * X * W;
		m[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
		m[11] = 0.0f;
		m[12] = 0.0f;
		m[13] = 0.0f;
		m[14] = 0.0f;
		m[15] = 1.0f;
	}

	quaternion& makeIdentity() { return set(0.0f, 0.0f, 0.0f, 1.0f); }

	//! The conjugate: the inverse rotation of a unit quaternion.
	quaternion& makeInverse()
	{
		X = -X;
		Y = -Y;
		Z = -Z;
		return *this;
	}

	//! The interpolation from q1 (time 0) to q2 (time 1) along the shorter arc, into this.
	quaternion& slerp(quaternion q1, quaternion q2, f32 time)
	{
		f32 angle = q1.dotProduct(q2);
		if (angle < 0.0f)
		{
			q1 *= -1.0f;
			angle *= -1.0f;
		}

		if ((1.0f - angle) >= 0.05f)
		{
			const f32 theta = std::acos(angle);
			const f32 invsintheta = 1.0f / std::sin(theta);
			const f32 scale = std::sin(theta * (1.0f - time)) * invsintheta;
			const f32 invscale = std::sin(theta * time) * invsintheta;
			return (*this = (q1 * scale) + (q2 * invscale));
		}

		// nearly the same rotation: a straight blend, brought back to unit length
		*this = (q1 * (1.0f - time)) + (q2 * time);
		const f32 n = X * X + Y * Y + Z * Z + W * W;
		if (n != 1.0f)
			*this *= 1.0f / std::sqrt(n);
		return *this;
	}

	//! Straight blend of the components, not normalised.
	quaternion& lerp(quaternion q1, quaternion q2, f32 time)
	{
		const f32 scale = 1.0f - time;
		return (*this = (q1 * scale) + (q2 * time));
	}

	//! The rotation by angle radians about the unit axis.
	quaternion& fromAngleAxis(f32 angle, const vector3d<f32>& axis)
	{
		const f32 fHalfAngle = 0.5f * angle;
		const f32 fSin = std::sin(fHalfAngle);
		W = std::cos(fHalfAngle);
		X = fSin * axis.X;
		Y = fSin * axis.Y;
		Z = fSin * axis.Z;
		return *this;
	}

	void toAngleAxis(f32& angle, vector3d<f32>& axis) const
	{
		const f32 scale = std::sqrt(X * X + Y * Y + Z * Z);
		if (iszero(scale) || W > 1.0f || W < -1.0f)
		{
			angle = 0.0f;
			axis.X = 0.0f;
			axis.Y = 1.0f;
			axis.Z = 0.0f;
		}
		else
		{
			const f32 invscale = 1.0f / scale;
			angle = 2.0f * std::acos(W);
			axis.X = X * invscale;
			axis.Y = Y * invscale;
			axis.Z = Z * invscale;
		}
	}

	//! The Euler angles in radians that set(x, y, z) takes.
	void toEuler(vector3d<f32>& euler) const
	{
		const f64 sqw = (f64)W * W;
		const f64 sqx = (f64)X * X;
		const f64 sqy = (f64)Y * Y;
		const f64 sqz = (f64)Z * Z;
		f64 test = 2.0 * ((f64)Y * W - (f64)X * Z);
		if (test > 1.0)
			test = 1.0;
		if (test < -1.0)
			test = -1.0;

		euler.X = (f32)std::atan2(2.0 * ((f64)Y * Z + (f64)X * W), (-sqx - sqy + sqz + sqw));
		euler.Y = (f32)std::asin(test);
		euler.Z = (f32)std::atan2(2.0 * ((f64)X * Y + (f64)Z * W), (sqx - sqy - sqz + sqw));
	}

	f32 X;
	f32 Y;
	f32 Z;
	f32 W;
};

} // namespace core
} // namespace ruv

#endif

#ifndef RUV_CORE_CMATRIX4_H_INCLUDED
#define RUV_CORE_CMATRIX4_H_INCLUDED

#include "engine/core/aabbox3d.h"

namespace ruv
{
namespace core
{

//! A 4×4 matrix: element 4r + c is row r, column c; points are row vectors on the left, so
//! rows 0 to 2 are the images of the axes and elements 12 to 14 the translation. A flag
//! remembers when the matrix is known to be the identity, so that products with it and its
//! inversion cost a copy.
template <class T>
class CMatrix4
{
public:
	enum eConstructor
	{
		CONSTRUCT_NOTHING = 0,
		CONSTRUCT_COPY = 1,
		CONSTRUCT_IDENTITY = 2,
		CONSTRUCT_TRANSPOSED = 3,
		CONSTRUCT_INVERSE = 4,
		CONSTRUCT_INVERSE_TRANSPOSED = 5
	};

	//! The identity, flagged. Constant, so that the shared identity exists before any code runs.
	constexpr CMatrix4() : elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, knownIdentity(true) {}

	//! Kinds 0 and 1 leave the elements uninitialised (and unflagged); any other kind makes the identity.
	explicit CMatrix4(eConstructor kind) : knownIdentity(false)
	{
		if (kind != CONSTRUCT_NOTHING && kind != CONSTRUCT_COPY)
			makeIdentity();
	}

	CMatrix4(const CMatrix4<T>& other) = default;
	CMatrix4<T>& operator=(const CMatrix4<T>& other) = default;

	//! A matrix made from other as kind says (copy, identity, transposed, inverse...).
	CMatrix4(const CMatrix4<T>& other, eConstructor kind);

	//! Writable element access; the matrix is no longer known to be the identity.
	T& operator()(const s32 row, const s32 col)
	{
		knownIdentity = false;
		return elements[row * 4 + col];
	}
	const T& operator()(const s32 row, const s32 col) const { return elements[row * 4 + col]; }

	T& operator[](u32 index)
	{
		knownIdentity = false;
		return elements[index];
	}
	const T& operator[](u32 index) const { return elements[index]; }

	const T* pointer() const { return elements; }
	T* pointer()
	{
		knownIdentity = false;
		return elements;
	}

	//! True only while the elements are known to be the identity.
	bool getKnownIdentity() const { return knownIdentity; }
	//! For code that wrote the identity itself; setting it on any other matrix breaks the shortcuts.
	void setKnownIdentity(bool isIdentity) { knownIdentity = isIdentity; }

	//! Equal when both are flagged identities or all sixteen elements are equal.
	bool operator==(const CMatrix4<T>& other) const
	{
		if (knownIdentity && other.knownIdentity)
			return true;
		for (s32 i = 0; i < 16; ++i)
			if (elements[i] != other.elements[i])
				return false;
		return true;
	}
	bool operator!=(const CMatrix4<T>& other) const { return !(*this == other); }

	//! Element-wise comparison within tolerance.
	bool equals(const CMatrix4<T>& other, const T tolerance = roundingError<T>()) const
	{
		if (knownIdentity && other.knownIdentity)
			return true;
		for (s32 i = 0; i < 16; ++i)
			if (!core::equals(elements[i], other.elements[i], tolerance))
				return false;
		return true;
	}

	CMatrix4<T> operator+(const CMatrix4<T>& other) const;
	CMatrix4<T>& operator+=(const CMatrix4<T>& other);
	CMatrix4<T> operator-(const CMatrix4<T>& other) const;
	CMatrix4<T>& operator-=(const CMatrix4<T>& other);
	CMatrix4<T> operator*(const T& scalar) const;
	CMatrix4<T>& operator*=(const T& scalar);

	//! this × other: other is applied to a point first, then this. A flagged identity on
	//! either side makes the result a copy of the other side.
	CMatrix4<T> operator*(const CMatrix4<T>& other) const
	{
		// one result object, so that it is built in place
		CMatrix4<T> r(CONSTRUCT_NOTHING);
		if (knownIdentity)
			r = other;
		else if (other.knownIdentity)
			r = *this;
		else
			multiply(elements, other.elements, r.elements);
		return r;
	}

	//! this = this × other, with the same identity shortcuts.
	CMatrix4<T>& operator*=(const CMatrix4<T>& other)
	{
		if (other.knownIdentity)
			return *this;
		if (knownIdentity)
			return (*this = other);
		const CMatrix4<T> old(*this);
		return setbyproduct_nocheck(old, other);
	}

	//! this = a × b, taking the identity shortcuts.
	CMatrix4<T>& setbyproduct(const CMatrix4<T>& a, const CMatrix4<T>& b)
	{
		if (a.knownIdentity)
			return (*this = b);
		if (b.knownIdentity)
			return (*this = a);
		return setbyproduct_nocheck(a, b);
	}

	//! this = a × b in full: P[4i + j] = sum over k of a[4k + j] × b[4i + k]. this may be a or b.
	CMatrix4<T>& setbyproduct_nocheck(const CMatrix4<T>& a, const CMatrix4<T>& b)
	{
		T r[16];
		multiply(a.elements, b.elements, r);
		for (s32 i = 0; i < 16; ++i)
			elements[i] = r[i];
		knownIdentity = false;
		return *this;
	}

	CMatrix4<T>& makeIdentity()
	{
		*this = CMatrix4<T>();
		return *this;
	}

	//! True when flagged, or when every element lies within the tolerance of the identity's.
	bool isIdentity() const;

	//! The translation, elements 12 to 14.
	vector3d<T> getTranslation() const { return vector3d<T>(elements[12], elements[13], elements[14]); }
	CMatrix4<T>& setTranslation(const vector3d<T>& translation)
	{
		elements[12] = translation.X;
		elements[13] = translation.Y;
		elements[14] = translation.Z;
		knownIdentity = false;
		return *this;
	}
	CMatrix4<T>& setInverseTranslation(const vector3d<T>& translation)
	{
		return setTranslation(-translation);
	}

	//! Sets the rotation part (elements 0-2, 4-6, 8-10) from Euler angles in radians about
	//! X, Y and Z; the other elements stay.
	CMatrix4<T>& setRotationRadians(const vector3d<T>& rotation);
	//! As setRotationRadians, the angles in degrees.
	CMatrix4<T>& setRotationDegrees(const vector3d<T>& rotation);
	//! The Euler angles in degrees that setRotationDegrees would take (scale divided out).
	vector3d<T> getRotationDegrees() const;

	//! Sets the diagonal (elements 0, 5, 10) to the scale.
	CMatrix4<T>& setScale(const vector3d<T>& scale)
	{
		elements[0] = scale.X;
		elements[5] = scale.Y;
		elements[10] = scale.Z;
		knownIdentity = false;
		return *this;
	}
	CMatrix4<T>& setScale(const T scale) { return setScale(vector3d<T>(scale, scale, scale)); }
	//! The lengths of the three axis rows.
	vector3d<T> getScale() const;

	//! Scales the axis rows: elements 0-2 by scale.X, 4-6 by scale.Y and 8-10 by scale.Z.
	CMatrix4<T>& postScale(const vector3d<T>& scale);

	//! Transforms a point in place (translation included).
	void transformVect(vector3d<T>& vect) const
	{
		if (knownIdentity)
			return;
		const T x = vect.X * elements[0] + vect.Y * elements[4] + vect.Z * elements[8] + elements[12];
		const T y = vect.X * elements[1] + vect.Y * elements[5] + vect.Z * elements[9] + elements[13];
		const T z = vect.X * elements[2] + vect.Y * elements[6] + vect.Z * elements[10] + elements[14];
		vect.set(x, y, z);
	}
	void transformVect(vector3d<T>& out, const vector3d<T>& in) const
	{
		out = in;
		transformVect(out);
	}
	//! The point as (x, y, z, 1) into four components, the fourth being the homogeneous w.
	void transformVect(T* out, const vector3d<T>& in) const
	{
		out[0] = in.X * elements[0] + in.Y * elements[4] + in.Z * elements[8] + elements[12];
		out[1] = in.X * elements[1] + in.Y * elements[5] + in.Z * elements[9] + elements[13];
		out[2] = in.X * elements[2] + in.Y * elements[6] + in.Z * elements[10] + elements[14];
		out[3] = in.X * elements[3] + in.Y * elements[7] + in.Z * elements[11] + elements[15];
	}

	//! Turns a direction by the rotation part (no translation).
	void rotateVect(vector3d<T>& vect) const
	{
		if (knownIdentity)
			return;
		const vector3d<T> t(vect);
		vect.X = t.X * elements[0] + t.Y * elements[4] + t.Z * elements[8];
		vect.Y = t.X * elements[1] + t.Y * elements[5] + t.Z * elements[9];
		vect.Z = t.X * elements[2] + t.Y * elements[6] + t.Z * elements[10];
	}
	void rotateVect(vector3d<T>& out, const vector3d<T>& in) const
	{
		out = in;
		rotateVect(out);
	}
	//! Turns a direction by the transposed rotation part (the inverse of a pure rotation).
	void inverseRotateVect(vector3d<T>& vect) const
	{
		if (knownIdentity)
			return;
		const vector3d<T> t(vect);
		vect.X = t.X * elements[0] + t.Y * elements[1] + t.Z * elements[2];
		vect.Y = t.X * elements[4] + t.Y * elements[5] + t.Z * elements[6];
		vect.Z = t.X * elements[8] + t.Y * elements[9] + t.Z * elements[10];
	}
	void translateVect(vector3d<T>& vect) const
	{
		vect.X += elements[12];
		vect.Y += elements[13];
		vect.Z += elements[14];
	}
	void inverseTranslateVect(vector3d<T>& vect) const
	{
		vect.X -= elements[12];
		vect.Y -= elements[13];
		vect.Z -= elements[14];
	}

	//! Transforms a plane (a member point and the normal) by this affine matrix.
	void transformPlane(plane3d<T>& plane) const;
	void transformPlane(const plane3d<T>& in, plane3d<T>& out) const
	{
		out = in;
		transformPlane(out);
	}

	//! Transforms the two corners only, then repairs: fast, and exact only without rotation.
	void transformBox(aabbox3d<T>& box) const;
	//! The exact box around the transformed box.
	void transformBoxEx(aabbox3d<T>& box) const;

	//! matrix (a 4-component row vector) = matrix × this.
	void multiplyWith1x4Matrix(T* matrix) const;

	//! The inverse into out; false, out untouched, when the determinant is 0.000001 or less
	//! in magnitude. A flagged identity is copied.
	bool getInverse(CMatrix4<T>& out) const;
	//! Inverts in place; false, and the matrix unchanged, when it is singular.
	bool makeInverse();
	//! The inverse of a rotation-and-translation matrix (no scale), without a determinant.
	bool getInversePrimitive(CMatrix4<T>& out) const;

	CMatrix4<T> getTransposed() const
	{
		CMatrix4<T> t(CONSTRUCT_NOTHING);
		getTransposed(t);
		return t;
	}
	void getTransposed(CMatrix4<T>& out) const;

	//! this moved toward b by time: 0 gives this, 1 gives b, element by element.
	CMatrix4<T> interpolate(const CMatrix4<T>& b, T time) const;

private:
	//! out = m1 × m2; out must be neither input. Row i of the result is the sum of m1's rows
	//! weighted by row i of m2, k = 0 to 3 in order, written row-wise so that it vectorises.
	static void multiply(const T* m1, const T* m2, T* __restrict out)
	{
		for (s32 i = 0; i < 4; ++i)
		{
			const T b0 = m2[4 * i], b1 = m2[4 * i + 1], b2 = m2[4 * i + 2], b3 = m2[4 * i + 3];
			out[4 * i + 0] = m1[0] * b0 + m1[4] * b1 + m1[8] * b2 + m1[12] * b3;
			out[4 * i + 1] = m1[1] * b0 + m1[5] * b1 + m1[9] * b2 + m1[13] * b3;
			out[4 * i + 2] = m1[2] * b0 + m1[6] * b1 + m1[10] * b2 + m1[14] * b3;
			out[4 * i + 3] = m1[3] * b0 + m1[7] * b1 + m1[11] * b2 + m1[15] * b3;
		}
	}

	T elements[16];
	bool knownIdentity;
};

typedef CMatrix4<f32> matrix4;

//! The shared identity, flagged as such; constant-initialised, so it is ready before any code runs.
extern const matrix4 IdentityMatrix;

} // namespace core
} // namespace ruv

#endif

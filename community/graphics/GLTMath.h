#ifndef VIDO_GRAPHICS_GLT_MATH_H_INCLUDED
#define VIDO_GRAPHICS_GLT_MATH_H_INCLUDED

// The community UI's 16.16 fixed-point vector, matrix and quaternion, with the
// sine, division and square root they are built on. Angles given to the sine
// functions are turn units (4096 per full turn, only the low 12 bits count);
// angles in degrees are 16.16 (90 degrees = 0x5A0000).

#include <cstdint>

//! Quarter wave of sines in 16.16, 1,025 entries (entry i = sin(i * pi / 2048)).
extern const int32_t GLT_TSIN[1025];
//! Arcsines in 16.16 degrees, 1,024 entries (entry i = asin(i / 1023)).
extern const int32_t kASinTable[1024];

//! a / b in 16.16; 0 for b = 0, saturated where the quotient leaves 32 bits.
int32_t GLTDiv(int32_t a, int32_t b);
//! 1 / a in 16.16.
int32_t GLTInv(int32_t a);
//! Sine of an angle in turn units, 16.16.
int32_t GLTSin(int32_t a);
//! Cosine of an angle in turn units, 16.16.
int32_t GLTCos(int32_t a);
//! 16.16 degrees to turn units (one unit short at exact multiples of 90 degrees).
int32_t GLTDeg2FixedAngle(int32_t d);
//! Square root of a 16.16 value as 16.16, truncated.
int32_t GLTSqrt(int32_t a);

//! 16.16 product formed in 64 bits.
inline int32_t GLTMul(int32_t a, int32_t b)
{
	return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 16);
}

struct GLTvertexUV
{
	int32_t u, v;
};

class GLTvec3D
{
public:
	GLTvec3D() : x(0), y(0), z(0) {}
	GLTvec3D(int32_t ax, int32_t ay, int32_t az) : x(ax), y(ay), z(az) {}

	GLTvec3D operator+(const GLTvec3D& o) const;
	GLTvec3D operator-(const GLTvec3D& o) const;
	//! Sum of the squares, each shifted down to 16.16.
	int32_t Length2() const;
	int32_t Length() const;
	//! Scales to unit length; returns the length it had (nothing changes at 0 or 1.0).
	int32_t Normalize();

	int32_t x, y, z;
};

//! The quaternion argument of GLTmatrix::SetFromQuaternionAndPosition.
struct GLTvec4D
{
	int32_t x, y, z, w;
};

//! Four 16-bit components, 32,768 = 1.0.
struct GLTquat16
{
	int16_t x, y, z, w;
};

class GLTquat
{
public:
	GLTquat() : x(0), y(0), z(0), w(0) {}
	GLTquat(int32_t ax, int32_t ay, int32_t az, int32_t aw) : x(ax), y(ay), z(az), w(aw) {}

	int32_t Length() const;
	int32_t Normalize();
	//! Writes the 3 x 3 rotation as nine consecutive elements, column by column,
	//! and zeroes the next three.
	void Quat2Mat(int32_t* m) const;
	void SetInterpolFast(const GLTquat& q1, const GLTquat& q2, int32_t t);
	void SetInterpolFast(const GLTquat16& q1, const GLTquat16& q2, int32_t t);

	int32_t x, y, z, w;
};

//! 4 x 4, column-major as in OpenGL: element 4c + r is row r of column c.
class GLTmatrix
{
public:
	GLTmatrix() {}

	void SetIdentity();
	void SetTranslate(int32_t x, int32_t y, int32_t z);
	void SetRotateX(int32_t a);
	void SetRotateY(int32_t a);
	void SetRotateZ(int32_t a);
	void RotateX(int32_t a);
	void RotateY(int32_t a);
	void RotateZ(int32_t a);
	//! X(x) * Y(y) * Z(z), turn units.
	void SetRotate(int32_t x, int32_t y, int32_t z);
	//! Rotation by an angle in 16.16 degrees about the normalised axis.
	void SetRotate(int32_t angle, int32_t x, int32_t y, int32_t z);
	void SetFrustrum(int32_t l, int32_t r, int32_t b, int32_t t, int32_t n, int32_t f);
	void SetOrtho(int32_t l, int32_t r, int32_t b, int32_t t, int32_t n, int32_t f);
	GLTmatrix operator*(const GLTmatrix& m) const;
	//! out = this * (v, 1), without the fourth row.
	void Mul(const GLTvec3D& v, GLTvec3D& out) const;
	void SetFromQuaternionAndPosition(const GLTvec4D& q, const GLTvec3D& p);

	int32_t m[16];
};

#endif

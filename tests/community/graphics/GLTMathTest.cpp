#include "community/graphics/CFMath.h"
#include "community/graphics/GLTMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace vido;

namespace
{

const long double kPi = 3.14159265358979323846264338327950288L;

TEST(GLTMath, SineTablesFollowTheirLongDoubleReferences)
{
	for (int i = 0; i <= 1024; ++i)
	{
		const long double s = std::sin(static_cast<long double>(i) * kPi / 2048);
		const long double ref = s * 65536;
		// rounded to nearest; where the exact value lies within 1/200 of a half
		// the single-precision table may round either way
		const long double frac = ref - std::floor(ref);
		if (std::fabs(frac - 0.5L) > 0.005L)
			EXPECT_EQ(std::lround(ref), GLT_TSIN[i]) << i;
		else
			EXPECT_LE(std::fabs(ref - GLT_TSIN[i]), 0.51L) << i;
		EXPECT_EQ(static_cast<long>(std::floor(s * 4096 + 1e-9L)), CFMath::m_sinTable[i]) << i;
	}
	EXPECT_EQ(43563, GLT_TSIN[474]);
	for (int i = 0; i < 1024; ++i)
	{
		const long double ref = std::asin(static_cast<long double>(i) / 1023) * 180 / kPi * 65536;
		EXPECT_LE(std::fabs(ref - kASinTable[i]), 1.0L) << i;
	}
	EXPECT_EQ(0, kASinTable[0]);
	EXPECT_EQ(90 * 65536, kASinTable[1023]);
}

TEST(GLTMath, SineAndCosineFoldTheQuarterWave)
{
	EXPECT_EQ(0, GLTSin(0));
	EXPECT_EQ(65536, GLTSin(1024));
	EXPECT_EQ(0, GLTSin(2048));
	EXPECT_EQ(-65536, GLTSin(3072));
	EXPECT_EQ(-GLT_TSIN[1], GLTSin(4095));
	for (int a : {1, 100, 1023, 1500, 2500, 3500, -7, -4096})
	{
		EXPECT_EQ(GLTSin(a), GLTSin(a + 4096)) << a;
		EXPECT_EQ(GLTSin(a + 1024), GLTCos(a)) << a;
		EXPECT_EQ(CFMath::Sin(a + 1024), CFMath::Cos(a)) << a;
		const long double ref = std::sin(static_cast<long double>(a) * kPi / 2048);
		EXPECT_NEAR(static_cast<double>(ref * 65536), GLTSin(a), 1.0) << a;
		EXPECT_NEAR(static_cast<double>(ref * 4096), CFMath::Sin(a), 1.0) << a;
	}
	EXPECT_EQ(4096, CFMath::Sin(1024));
	EXPECT_EQ(-4096, CFMath::Sin(3072));
}

TEST(GLTMath, SquareRootTruncatesAndAngleConversionRunsOneUnitShort)
{
	EXPECT_EQ(0x10000, GLTSqrt(0x10000));
	EXPECT_EQ(0x20000, GLTSqrt(0x40000));
	EXPECT_EQ(0, GLTSqrt(0));
	// never above the true root and at most 2 units below it, over the whole positive range
	for (int32_t a : {1, 2, 3, 0x8000, 0x18000, 0x123456, 12345678, 0x3FFFFFFF, 0x40000000, 0x5A5A5A5A, 0x7FFFFFFF})
	{
		const long double root = std::sqrt(static_cast<long double>(a) / 65536) * 65536;
		EXPECT_LE(GLTSqrt(a), static_cast<int32_t>(std::floor(root))) << a;
		EXPECT_GE(GLTSqrt(a), static_cast<int32_t>(std::floor(root)) - 2) << a;
	}
	EXPECT_EQ(1023, GLTDeg2FixedAngle(0x5A0000));
	EXPECT_EQ(2047, GLTDeg2FixedAngle(0xB40000));
	EXPECT_EQ(238, GLTDeg2FixedAngle(21 * 65536));
	EXPECT_EQ(0, GLTDeg2FixedAngle(0));
	EXPECT_EQ(-1024, GLTDeg2FixedAngle(-0x5A0000));
	for (int deg : {1, 45, 359, 1000, 2879})
		EXPECT_NEAR(deg * 4096.0 / 360.0, GLTDeg2FixedAngle(deg * 65536 + 100), 1.0) << deg;
}

TEST(GLTMath, DivisionsNeverTrap)
{
	const struct
	{
		int32_t a, b, q;
	} div[] = {
		{0x30000, 0x20000, 0x18000},
		{-0x30000, 0x20000, -0x18000},
		{0x10000, 3, 0x55555555},
		{0x10000, 0, 0},
		{INT32_MIN, -1, INT32_MAX},
		{INT32_MIN, 1, INT32_MIN},
		{INT32_MAX, 1, INT32_MAX},
		{INT32_MIN, 0x10000, INT32_MIN},
		{5, -0x10000, -5},
	};
	for (const auto& c : div)
		EXPECT_EQ(c.q, GLTDiv(c.a, c.b)) << c.a << " / " << c.b;
	EXPECT_EQ(0x8000, GLTInv(0x20000));
	EXPECT_EQ(0, GLTInv(0));

	int q = 7, r = 7;
	CFMath::FloorDivMod(-7, 2, q, r);
	EXPECT_EQ(-4, q);
	EXPECT_EQ(1, r);
	CFMath::FloorDivMod(7, 2, q, r);
	EXPECT_EQ(3, q);
	EXPECT_EQ(1, r);
	CFMath::FloorDivMod(-8, 2, q, r);
	EXPECT_EQ(-4, q);
	EXPECT_EQ(0, r);
	CFMath::FloorDivMod(INT_MIN, 3, q, r);
	EXPECT_EQ(-715827883, q);
	EXPECT_EQ(1, r);
	CFMath::FloorDivMod(5, 0, q, r);
	EXPECT_EQ(0, q);
	EXPECT_EQ(0, r);

	CFMath m;
	EXPECT_EQ(-2, m.FastDiv(-10, 5));
	for (int b = 1; b <= 4096; b += 97)
		for (int a : {0, 1, 99, 4095, 65536, 1000000, INT_MAX, -1, -65537, INT_MIN + 1})
			ASSERT_EQ(a / b, m.FastDiv(a, b)) << a << " / " << b;
	EXPECT_EQ(INT_MAX / 4096, m.FastDiv(INT_MAX, 4096));
	EXPECT_EQ(0, m.FastDiv(123, 0));
	EXPECT_EQ(1000000 / 5000, m.FastDiv(1000000, 5000));
	EXPECT_EQ(-33, m.FastDiv(100, -3));
	EXPECT_EQ(INT_MAX, m.FastDiv(INT_MIN, -1));
}

TEST(CFMath, RandomNumbersFollowDrand48)
{
	CFMath m;
	m.SetRandomSeed(42);
	unsigned short seed[3] = {0x330E, 42 & 0xFFFF, 0};
	// drand48's state after srand48(42) is (42 << 16) | 0x330E; ours starts from seed XOR the multiplier
	uint64_t state = (42ULL ^ 0x5DEECE66DULL) & ((1ULL << 48) - 1);
	(void)seed;
	for (int i = 0; i < 5; ++i)
	{
		state = (state * 0x5DEECE66DULL + 11) & ((1ULL << 48) - 1);
		EXPECT_EQ(static_cast<int>(static_cast<uint32_t>(state >> 16)), m.NextRandom(32));
	}
	EXPECT_EQ(5, Math::Random(5, 5));
	for (int i = 0; i < 200; ++i)
	{
		const int v = Math::Random(9, 3);
		EXPECT_GE(v, 3);
		EXPECT_LE(v, 9);
		const int w = Math::Random(4);
		EXPECT_GE(w, 0);
		EXPECT_LE(w, 4);
	}
	CFMath::Point2D out, p{10, 0}, c{5, 5};
	CFMath::Rotate(out, p, c, 1024); // a quarter turn: dx 5, dy -5 becomes dx 5, dy 5
	EXPECT_EQ(10, out.x);
	EXPECT_EQ(10, out.y);
}

TEST(GLTMath, VectorsAndQuaternionsNormalise)
{
	GLTvec3D zero;
	EXPECT_EQ(0, zero.Normalize());
	EXPECT_EQ(0, zero.x);
	GLTvec3D unit(0, 0x10000, 0);
	EXPECT_EQ(0x10000, unit.Normalize());
	EXPECT_EQ(0x10000, unit.y);
	GLTvec3D v(3 * 65536, 0, 4 * 65536);
	EXPECT_EQ(25 * 65536, v.Length2());
	EXPECT_EQ(5 * 65536, v.Normalize());
	EXPECT_NEAR(0.6 * 65536, v.x, 2);
	EXPECT_NEAR(0.8 * 65536, v.z, 2);
	const GLTvec3D s = GLTvec3D(1, 2, 3) + GLTvec3D(10, 20, 30) - GLTvec3D(1, 1, 1);
	EXPECT_EQ(10, s.x);
	EXPECT_EQ(21, s.y);
	EXPECT_EQ(32, s.z);

	GLTquat q(0x10000, 0x10000, 0x10000, 0x10000);
	EXPECT_EQ(0x20000, q.Normalize());
	EXPECT_EQ(0x8000, q.w);

	GLTquat a(0, 0, 0, 0x10000), b(0, 0, 0x10000, 0), r;
	r.SetInterpolFast(a, b, 0);
	EXPECT_EQ(0x10000, r.w);
	r.SetInterpolFast(a, b, 0x10000);
	EXPECT_EQ(0x10000, r.z);
	r.SetInterpolFast(a, b, 0x8000);
	EXPECT_NEAR(0.7071 * 65536, r.z, 8);
	EXPECT_NEAR(0.7071 * 65536, r.w, 8);
	GLTquat negA(0, 0, 0, -0x10000);
	r.SetInterpolFast(a, negA, 0x8000); // a negative dot turns the second quaternion round
	EXPECT_EQ(0, r.z);
	EXPECT_EQ(0x10000, r.w);

	GLTquat16 a16{0, 0, 0, 32767}, b16{0, 0, 32767, 0};
	r.SetInterpolFast(a16, b16, 0x8000);
	EXPECT_NEAR(0.7071 * 65536, r.z, 8);
	EXPECT_NEAR(0.7071 * 65536, r.w, 8);
}

void expectMatrixNear(const long double* ref, const GLTmatrix& m, double tol, const char* what)
{
	for (int i = 0; i < 16; ++i)
		EXPECT_NEAR(static_cast<double>(ref[i] * 65536), m.m[i], tol) << what << " element " << i;
}

TEST(GLTMath, MatricesMatchTheirReferences)
{
	GLTmatrix m;
	m.SetIdentity();
	GLTmatrix t;
	t.SetTranslate(0x10000, 2 * 0x10000, 3 * 0x10000);
	GLTvec3D out;
	t.Mul(GLTvec3D(0x10000, 0x10000, 0x10000), out);
	EXPECT_EQ(2 * 0x10000, out.x);
	EXPECT_EQ(3 * 0x10000, out.y);
	EXPECT_EQ(4 * 0x10000, out.z);

	// rotation about an axis in 16.16 degrees against the OpenGL formula in long double
	const long double ax = 1 / std::sqrt(3.0L);
	GLTmatrix r;
	r.SetRotate(30 * 65536, 0x10000, 0x10000, 0x10000);
	const long double ang = 30 * kPi / 180, c = std::cos(ang), s = std::sin(ang), k = 1 - c;
	const long double ref[16] = {ax * ax * k + c, ax * ax * k + ax * s, ax * ax * k - ax * s, 0,
		ax * ax * k - ax * s, ax * ax * k + c, ax * ax * k + ax * s, 0, ax * ax * k + ax * s,
		ax * ax * k - ax * s, ax * ax * k + c, 0, 0, 0, 0, 1};
	expectMatrixNear(ref, r, 40, "axis rotation");

	// X, Y and Z rotations in turn units, multiplied
	GLTmatrix x, xyz;
	x.SetRotateX(512);
	x.RotateY(256);
	x.RotateZ(100);
	xyz.SetRotate(512, 256, 100);
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(x.m[i], xyz.m[i]) << i;
	GLTmatrix z;
	z.SetRotateZ(1024);
	EXPECT_EQ(0, z.m[0]);
	EXPECT_EQ(0x10000, z.m[1]);
	EXPECT_EQ(-0x10000, z.m[4]);

	GLTmatrix f;
	f.SetFrustrum(-0x10000, 0x10000, -0x8000, 0x8000, 0x10000, 100 * 0x10000);
	const long double fref[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, -101.0L / 99, -1, 0, 0, -200.0L / 99, 0};
	expectMatrixNear(fref, f, 8, "frustum");
	f.SetFrustrum(0x10000, 0x10000, -0x8000, 0x8000, 0x10000, 100 * 0x10000);
	EXPECT_EQ(0, f.m[0]);
	EXPECT_EQ(0, f.m[8]);

	GLTmatrix o;
	o.SetOrtho(0, 480 * 0x10000, 320 * 0x10000, 0, -0x10000, 0x10000);
	const long double oref[16] = {2.0L / 480, 0, 0, 0, 0, -2.0L / 320, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
	expectMatrixNear(oref, o, 2, "ortho");

	GLTmatrix q;
	q.SetFromQuaternionAndPosition(GLTvec4D{0, 0, 0, 0x10000}, GLTvec3D(5, 6, 7));
	EXPECT_EQ(0x10000, q.m[0]);
	EXPECT_EQ(0x10000, q.m[4]);
	EXPECT_EQ(0x10000, q.m[8]);
	EXPECT_EQ(0, q.m[9]);
	EXPECT_EQ(5, q.m[12]);
	EXPECT_EQ(7, q.m[14]);
}

} // namespace

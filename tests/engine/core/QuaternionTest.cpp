#include "engine/core/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruv;
using namespace ruv::core;

namespace
{
const f32 kHalfSqrt2 = 0.70710678f;

bool near(const quaternion& a, const quaternion& b, f32 tol = 1e-4f) { return a.equals(b, tol); }
} // namespace

TEST(Quaternion, SlerpOfEqualQuaternionsGivesThatQuaternion)
{
	const quaternion q = quaternion(0.3f, 0.2f, -0.1f).normalize();
	quaternion r;
	for (f32 t : {0.f, 0.25f, 0.5f, 1.f})
		EXPECT_TRUE(near(r.slerp(q, q, t), q, 1e-6f)) << t;
}

TEST(Quaternion, SlerpTakesTheShorterArc)
{
	const quaternion q1(0, kHalfSqrt2, 0, kHalfSqrt2);
	const quaternion minus(-q1.X, -q1.Y, -q1.Z, -q1.W);
	quaternion r;
	for (f32 t : {0.f, 0.5f, 1.f})
		EXPECT_TRUE(near(r.slerp(q1, minus, t), minus, 1e-6f)) << t;

	// from the identity to 90 degrees about Y, halfway is 45 degrees about Y
	r.slerp(quaternion(0, 0, 0, 1), q1, 0.5f);
	EXPECT_TRUE(near(r, quaternion(0, 0.3826834f, 0, 0.9238795f)));

	// the negated end gives the same rotation by the short way
	quaternion viaNegated;
	viaNegated.slerp(quaternion(0, 0, 0, -1), q1, 0.5f);
	EXPECT_TRUE(near(viaNegated, quaternion(0, 0.3826834f, 0, 0.9238795f)));
}

TEST(Quaternion, NearlyEqualEndsBlendAndRenormalise)
{
	const quaternion a(0, 0, 0, 1);
	const quaternion b = quaternion(0, 0.02f, 0, 1).normalize();
	quaternion r;
	r.slerp(a, b, 0.5f);
	EXPECT_NEAR(r.X * r.X + r.Y * r.Y + r.Z * r.Z + r.W * r.W, 1.f, 1e-6f);
	EXPECT_NEAR(r.Y, 0.01f, 1e-4f);
}

TEST(Quaternion, MatrixOfARotationTurnsPointsTheSameWay)
{
	const quaternion q(0, kHalfSqrt2, 0, kHalfSqrt2); // 90 degrees about Y
	matrix4 m = matrix4(matrix4::CONSTRUCT_IDENTITY);
	q.getMatrix(m);
	EXPECT_FALSE(m.getKnownIdentity());
	EXPECT_EQ(m[12], 0.f);
	EXPECT_EQ(m[15], 1.f);

	vector3df p(1, 0, 0);
	m.transformVect(p);
	EXPECT_TRUE(p.equals(vector3df(0, 0, -1), 1e-6f));
	EXPECT_TRUE((q * vector3df(1, 0, 0)).equals(vector3df(0, 0, -1), 1e-6f));

	// the same rotation from Euler angles and from the engine's own matrix rotation
	const quaternion e(0, PI / 2, 0);
	EXPECT_TRUE(near(e, q, 1e-6f));
	matrix4 r;
	r.setRotationRadians(vector3df(0.3f, -0.4f, 1.1f));
	EXPECT_TRUE(quaternion(0.3f, -0.4f, 1.1f).getMatrix().equals(r, 1e-5f));
	EXPECT_TRUE(near(quaternion(r), quaternion(0.3f, -0.4f, 1.1f), 1e-5f));
}

TEST(Quaternion, ProductComposesRotations)
{
	const quaternion a(0.2f, 0, 0);
	const quaternion b(0, 0.5f, 0);
	// a · b turns by a first, then by b, as the matrices multiply a's then b's
	const matrix4 expected = b.getMatrix() * a.getMatrix();
	EXPECT_TRUE((a * b).getMatrix().equals(expected, 1e-5f));
}

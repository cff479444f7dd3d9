#include "engine/core/line2d.h"
#include "engine/core/rect.h"
#include "engine/core/ruvMath.h"
#include "engine/core/triangle3d.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruv;
using namespace ruv::core;

TEST(Vector3d, EqualityToleratesOneMillionth)
{
	const vector3df v(1, 2, 3);
	EXPECT_TRUE(v == vector3df(1.0000005f, 2, 3));
	EXPECT_TRUE(v == vector3df(2.9999995f - 1.9999995f, 2, 3));
	EXPECT_FALSE(v == vector3df(1.000002f, 2, 3));
	EXPECT_TRUE(v != vector3df(1, 2, 3.00001f));
	// integer vectors compare exactly
	EXPECT_FALSE(vector3di(1, 2, 3) == vector3di(1, 2, 4));
}

TEST(Vector3d, NormalizeLeavesZeroAlone)
{
	vector3df zero(0, 0, 0);
	zero.normalize();
	EXPECT_EQ(zero.X, 0.f);
	EXPECT_FALSE(std::isnan(zero.Y));

	vector3df v(3, 0, 4);
	v.normalize();
	EXPECT_FLOAT_EQ(v.X, 0.6f);
	EXPECT_EQ(v.Y, 0.f);
	EXPECT_FLOAT_EQ(v.Z, 0.8f);
}

TEST(Vector3d, RotateXZByTurnsAboutTheVerticalThroughCenter)
{
	vector3df v(1, 5, 0);
	v.rotateXZBy(90.0);
	EXPECT_TRUE(v.equals(vector3df(0, 5, 1), 1e-6f));

	vector3df w(3, 7, 2);
	w.rotateXZBy(180.0, vector3df(2, 0, 2));
	EXPECT_TRUE(w.equals(vector3df(1, 7, 2), 1e-6f));
}

TEST(Vector2d, AngleCoversAllQuadrantsAndAxes)
{
	struct Case
	{
		f32 x, y;
		f64 degrees;
	};
	const Case cases[] = {
		{1, 0, 0}, {0, -1, 90}, {-1, 0, 180}, {0, 1, 270}, {0, 0, 0},
		{1, -1, 45}, {-1, -1, 135}, {-1, 1, 225}, {1, 1, 315},
		{std::sqrt(3.f), -1, 30},
	};
	for (const Case& c : cases)
		EXPECT_NEAR(vector2df(c.x, c.y).getAngle(), c.degrees, 1e-4) << c.x << ", " << c.y;
}

TEST(Aabbox3d, GrowsFromAPointAndReportsEmptinessWithTolerance)
{
	aabbox3df box(vector3df(1, 1, 1));
	EXPECT_TRUE(box.isEmpty());
	box.addInternalPoint(vector3df(2, 0, 1));
	EXPECT_EQ(box.minCorner, vector3df(1, 0, 1));
	EXPECT_EQ(box.maxCorner, vector3df(2, 1, 1));
	EXPECT_FALSE(box.isEmpty());

	// within one millionth on every axis still counts as a point
	EXPECT_TRUE(aabbox3df(1, 1, 1, 1.000001f, 1, 1).isEmpty());
	EXPECT_FALSE(aabbox3df(1, 1, 1, 1.00001f, 1, 1).isEmpty());

	// a point inside changes nothing
	box.addInternalPoint(vector3df(1.5f, 0.5f, 1));
	EXPECT_EQ(box.minCorner, vector3df(1, 0, 1));
	EXPECT_EQ(box.maxCorner, vector3df(2, 1, 1));
}

TEST(Aabbox3d, EdgesComeInTheFixedCornerOrder)
{
	const aabbox3df box(-1, -2, -3, 4, 5, 6);
	vector3df e[8];
	box.getEdges(e);
	const vector3df expected[8] = {
		{-1, -2, -3}, {-1, 5, -3}, {-1, -2, 6}, {-1, 5, 6}, {4, -2, -3}, {4, 5, -3}, {4, -2, 6}, {4, 5, 6},
	};
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(e[i], expected[i]) << i;
}

TEST(Plane3d, ThreePointsGiveAUnitNormalOrAZeroOne)
{
	plane3df p;
	p.setPlane(vector3df(0, 0, 0), vector3df(1, 0, 0), vector3df(0, 0, 1));
	EXPECT_EQ(p.normal, vector3df(0, 1, 0));
	EXPECT_EQ(p.d, 0.f);

	p.setPlane(vector3df(0, 5, 0), vector3df(2, 5, 0), vector3df(0, 5, 2));
	EXPECT_EQ(p.normal, vector3df(0, 1, 0));
	EXPECT_EQ(p.d, -5.f);

	const vector3df q(2, 3, 4);
	p.setPlane(q, q, q);
	EXPECT_EQ(p.normal.X, 0.f);
	EXPECT_EQ(p.normal.Y, 0.f);
	EXPECT_EQ(p.normal.Z, 0.f);
	EXPECT_EQ(p.d, 0.f);
}

TEST(Plane3d, ThreePlanesMeetInOnePoint)
{
	const plane3df x(vector3df(1, 0, 0), -1.f);
	const plane3df y(vector3df(0, 1, 0), -2.f);
	const plane3df z(vector3df(0, 0, 1), -3.f);
	vector3df out;
	ASSERT_TRUE(x.getIntersectionWithPlanes(y, z, out));
	EXPECT_EQ(out, vector3df(1, 2, 3));

	// oblique unit normals
	plane3df a, b, c;
	a.setPlane(vector3df(1, 2, 3), vector3df(1, 1, 0).normalize());
	b.setPlane(vector3df(1, 2, 3), vector3df(0, 1, 1).normalize());
	c.setPlane(vector3df(1, 2, 3), vector3df(1, 0, 1).normalize());
	ASSERT_TRUE(a.getIntersectionWithPlanes(b, c, out));
	EXPECT_TRUE(out.equals(vector3df(1, 2, 3), 1e-5f));
}

TEST(Plane3d, NonUnitNormalsStillMeetInTheRightPoint)
{
	// 2x = 2, 3y = 6, z = 3: the point (1, 2, 3) lies on all three
	const plane3df x(vector3df(2, 0, 0), -2.f);
	const plane3df y(vector3df(0, 3, 0), -6.f);
	const plane3df z(vector3df(0, 0, 1), -3.f);
	vector3df out;
	ASSERT_TRUE(x.getIntersectionWithPlanes(y, z, out));
	EXPECT_TRUE(out.equals(vector3df(1, 2, 3), 1e-5f));

	// a tilted pair of non-unit normals
	const plane3df a(vector3df(1, 1, 0), -3.f);  // x + y = 3
	const plane3df b(vector3df(0, 2, 2), -10.f); // y + z = 5
	ASSERT_TRUE(a.getIntersectionWithPlanes(b, z, out));
	EXPECT_TRUE(out.equals(vector3df(1, 2, 3), 1e-5f));
}

TEST(Plane3d, ParallelPlanesDoNotMeet)
{
	const plane3df a(vector3df(0, 1, 0), -1.f);
	const plane3df b(vector3df(0, 1, 0), -5.f);
	const plane3df c(vector3df(1, 0, 0), 0.f);
	const vector3df untouched(7, 7, 7);
	vector3df out = untouched;
	EXPECT_FALSE(a.getIntersectionWithPlanes(b, c, out));
	// the third plane parallel to the line of the first two (the Z axis direction)
	const plane3df x(vector3df(1, 0, 0), -1.f);
	const plane3df zParallel(vector3df(1, 1, 0).normalize(), 0.f);
	EXPECT_FALSE(x.getIntersectionWithPlanes(a, zParallel, out));
	EXPECT_EQ(out, untouched);
}

TEST(Triangle3d, SameSideIncludesTheLineItself)
{
	const triangle3df t;
	const vector3df a(0, 0, 0), b(1, 0, 0);
	EXPECT_TRUE(t.isOnSameSide(vector3df(0.5f, 1, 0), vector3df(3, 2, 0), a, b));
	EXPECT_FALSE(t.isOnSameSide(vector3df(0.5f, 1, 0), vector3df(3, -2, 0), a, b));
	EXPECT_TRUE(t.isOnSameSide(vector3df(0.5f, 0, 0), vector3df(3, -2, 0), a, b));

	const triangle3df tri(vector3df(0, 0, 0), vector3df(0, 0, 4), vector3df(4, 0, 0));
	vector3df hit;
	EXPECT_TRUE(tri.getIntersectionWithLine(vector3df(1, 5, 1), vector3df(0, -1, 0), hit));
	EXPECT_EQ(hit, vector3df(1, 0, 1));
	EXPECT_FALSE(tri.getIntersectionWithLine(vector3df(3, 5, 3), vector3df(0, -1, 0), hit));
	EXPECT_FALSE(tri.getIntersectionWithLine(vector3df(1, 5, 1), vector3df(1, 0, 0), hit));
}

TEST(Rect, ClippingAndContainment)
{
	recti r(10, 10, 50, 40);
	EXPECT_EQ(r.getWidth(), 40);
	EXPECT_EQ(r.getHeight(), 30);
	EXPECT_TRUE(r.isPointInside(position2di(10, 40)));
	EXPECT_FALSE(r.isPointInside(position2di(51, 20)));

	r.clipAgainst(recti(0, 20, 30, 100));
	EXPECT_EQ(r, recti(10, 20, 30, 40));

	recti apart(0, 0, 5, 5);
	apart.clipAgainst(recti(10, 10, 20, 20));
	EXPECT_EQ(apart.getArea(), 0);
	EXPECT_TRUE(apart.isValid());

	recti moved(90, 90, 110, 100);
	EXPECT_TRUE(moved.constrainTo(recti(0, 0, 100, 100)));
	EXPECT_EQ(moved, recti(80, 90, 100, 100));
	EXPECT_FALSE(moved.constrainTo(recti(0, 0, 10, 10)));
}

TEST(Line2d, SegmentsCrossOnlyWithinBothSegments)
{
	const line2df a(0, 0, 4, 4);
	vector2df out;
	EXPECT_TRUE(a.intersectWith(line2df(0, 4, 4, 0), out));
	EXPECT_EQ(out, vector2df(2, 2));
	EXPECT_FALSE(a.intersectWith(line2df(5, 0, 9, -4), out));
	EXPECT_FALSE(a.intersectWith(line2df(1, 0, 5, 4), out)); // parallel
	EXPECT_EQ(a.getClosestPoint(vector2df(4, 0)), vector2df(2, 2));
	EXPECT_EQ(a.getClosestPoint(vector2df(-3, -1)), vector2df(0, 0));
}

TEST(Math, TruncationOfOutsideNumbersSaturatesAndTakesNaNAsZero)
{
	const struct
	{
		double in;
		ruv::s32 out;
	} cases[] = {{2.9, 2}, {-2.9, -2}, {510.0, 510}, {3e9, 2147483647}, {-3e9, -2147483647 - 1},
		{INFINITY, 2147483647}, {-INFINITY, -2147483647 - 1}, {NAN, 0}, {2147483647.5, 2147483647}};
	for (const auto& c : cases)
		EXPECT_EQ(ruv::core::truncToS32(c.in), c.out) << c.in;
	// a colour channel keeps the low 8 bits of the truncated value
	EXPECT_EQ(ruv::core::truncToS32(2.0f * 255.0f) & 0xFF, 254);
}

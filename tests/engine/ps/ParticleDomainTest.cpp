// The particle generator and the seven domains: exact draws, fields, sizes and
// placement.
#include "engine/ps/PDomain.h"
#include "engine/ps/PSRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ruv;
using namespace ruv::ps;
using core::vector3df;

namespace
{

core::CMatrix4<f32> translation(f32 x, f32 y, f32 z)
{
	core::CMatrix4<f32> m;
	m[12] = x;
	m[13] = y;
	m[14] = z;
	return m;
}

void expectSameVec(const vector3df& want, const vector3df& got, f32 tol = 0)
{
	EXPECT_NEAR(want.X, got.X, tol);
	EXPECT_NEAR(want.Y, got.Y, tol);
	EXPECT_NEAR(want.Z, got.Z, tol);
}

} // namespace

TEST(ParticleRandom, FirstDrawFromTheSeedAndTheEdgesOfTheRange)
{
	PSRandom r;
	EXPECT_EQ(123456789, r.State);
	EXPECT_EQ(0.053803153f, r.Randf());
	EXPECT_EQ(115541394, r.State);

	PSRandom zero;
	zero.State = 0;
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(0.f, zero.Randf());

}

TEST(ParticleRandom, EveryDrawStaysInsideTheModulusWithoutOverflow)
{
	PSRandom r;
	for (int i = 0; i < 100000; ++i)
	{
		const f32 v = r.Randf();
		ASSERT_GT(r.State, 0);
		ASSERT_GE(v, 0.f);
		ASSERT_LE(v, 1.f);
	}
}

TEST(ParticleDomain, BoxFromCornersAndFromSizes)
{
	PDBox corners(vector3df(1, 2, 3), vector3df(0, 5, -1));
	expectSameVec(vector3df(0, 2, -1), corners.Min);
	expectSameVec(vector3df(1, 5, 3), corners.Max);
	expectSameVec(vector3df(1, 3, 4), corners.Extents);
	EXPECT_EQ(8.f, corners.size());
	EXPECT_EQ(0, corners.getType());

	PDBox sized(2, 4, 6);
	expectSameVec(vector3df(-1, -2, -3), sized.Min);
	expectSameVec(vector3df(1, 2, 3), sized.Max);
	EXPECT_EQ(12.f, sized.size());
	PSRandom r;
	const vector3df p = sized.generate(r);
	PSRandom again;
	const f32 r1 = again.Randf(), r2 = again.Randf(), r3 = again.Randf();
	EXPECT_EQ(vector3df(-1 + r1 * 2, -2 + r2 * 4, -3 + r3 * 6).X, p.X);
	EXPECT_EQ(-2 + r2 * 4, p.Y);
	EXPECT_EQ(-3 + r3 * 6, p.Z);
	EXPECT_EQ(again.State, r.State);
	EXPECT_TRUE(sized.within(p));
	EXPECT_FALSE(sized.within(vector3df(0, 0, 3.5f)));

	// placing twice is placing once
	core::CMatrix4<f32> m = translation(10, 0, 0);
	m[0] = 0;
	m[1] = 1;
	m[4] = -1;
	m[5] = 0;
	sized.transform(m);
	const vector3df min = sized.Min, ext = sized.Extents;
	sized.transform(m);
	expectSameVec(min, sized.Min);
	expectSameVec(ext, sized.Extents);
	EXPECT_EQ(12.f, sized.size());
}

TEST(ParticleDomain, SphereShellsAndBalls)
{
	const vector3df c(1, 1, 1);
	PDSphere a(c, 0, 2), b(c, 2, 0), shell(c, 2, 2);
	EXPECT_EQ(a.Inner, b.Inner);
	EXPECT_EQ(a.Outer, b.Outer);
	EXPECT_EQ(a.size(), b.size());
	EXPECT_FALSE(a.Thin);
	EXPECT_TRUE(shell.Thin);
	EXPECT_EQ(static_cast<f32>(4.f * 12.566370614359172), shell.size());
	EXPECT_EQ(static_cast<f32>(4.f * 4.1887903296220665 * 2.f), a.size());

	PSRandom r;
	for (int i = 0; i < 200; ++i)
	{
		const vector3df p = shell.generate(r);
		ASSERT_NEAR(2.f, (p - c).getLength(), 1e-5f);
		const vector3df q = a.generate(r);
		ASSERT_LE((q - c).getLength(), 2.0001f);
	}
	// a shell draws three numbers per attempt and no fourth
	PSRandom one, count;
	shell.generate(one);
	int draws = 0;
	while (count.State != one.State && draws < 1000)
	{
		count.Randf();
		++draws;
	}
	EXPECT_EQ(0, draws % 3);

	a.transform(translation(5, 6, 7));
	expectSameVec(vector3df(5, 6, 7), a.Centre);
	EXPECT_TRUE(a.within(vector3df(5, 7, 7)));
	EXPECT_FALSE(a.within(vector3df(5, 9, 7)));
}

TEST(ParticleDomain, CylinderBasisTranslationAndSizes)
{
	PDCylinder c(4, 1);
	expectSameVec(vector3df(0, -2, 0), c.Base);
	expectSameVec(vector3df(0, 4, 0), c.Axis);
	expectSameVec(vector3df(1, 0, 0), c.U);
	expectSameVec(vector3df(0, 0, 1), c.V);
	EXPECT_FLOAT_EQ(4.f * 3.1415927f, c.size());

	PDCylinder moved(4, 1);
	moved.transform(translation(3, 4, 5));
	PSRandom r1, r2;
	for (int i = 0; i < 20; ++i)
		expectSameVec(c.generate(r1) + vector3df(3, 4, 5), moved.generate(r2), 1e-5f);
	moved.transform(translation(3, 4, 5));
	expectSameVec(vector3df(3, 2, 5), moved.Base);

	PDCylinder twoPoints(vector3df(0, 0, 0), vector3df(0, 0, 2), 1, 0.5f);
	EXPECT_TRUE(twoPoints.within(vector3df(0.75f, 0, 1)));
	EXPECT_FALSE(twoPoints.within(vector3df(0.25f, 0, 1)));
	EXPECT_FALSE(twoPoints.within(vector3df(0.75f, 0, 3)));
	EXPECT_EQ(2.f * static_cast<f32>(3.141592653589793 * 1 - 3.141592653589793 * 0.25), twoPoints.size());

	PDCylinder flat(vector3df(1, 1, 1), vector3df(1, 1, 1), 1, 0);
	EXPECT_EQ(0.f, flat.InvAxisSq);
	EXPECT_TRUE(flat.within(vector3df(1.5f, 1, 1)));
}

TEST(ParticleDomain, PointLineConeAndBlob)
{
	PSRandom r;
	PDPoint point(vector3df(1, 2, 3));
	EXPECT_EQ(vector3df(1, 2, 3), point.generate(r));
	EXPECT_EQ(123456789, r.State);
	EXPECT_TRUE(point.within(vector3df(1, 2, 3.0000005f)));
	EXPECT_FALSE(point.within(vector3df(1, 2, 3.01f)));
	point.transform(translation(1, 1, 1));
	expectSameVec(vector3df(2, 3, 4), point.Point);
	EXPECT_EQ(3, point.getType());

	PDLine line(vector3df(0, 0, 0), vector3df(0, 3, 4));
	EXPECT_EQ(5.f, line.size());
	expectSameVec(vector3df(0, 0.6f, 0.8f), line.Direction, 1e-6f);
	EXPECT_TRUE(line.within(vector3df(0, 6, 8)));
	EXPECT_FALSE(line.within(vector3df(1, 3, 4)));
	PSRandom lr;
	const f32 t = PSRandom().Randf();
	expectSameVec(vector3df(0, 3, 4) * t, line.generate(lr));
	PDLine dot(vector3df(1, 1, 1), vector3df(1, 1, 1));
	EXPECT_EQ(0.f, dot.size());
	expectSameVec(vector3df(0, 0, 0), dot.Direction);

	PDCone cone(vector3df(0, 0, 0), vector3df(0, 2, 0), 1, 0);
	EXPECT_TRUE(cone.within(vector3df(0.4f, 1, 0)));
	EXPECT_FALSE(cone.within(vector3df(0.6f, 1, 0)));
	for (int i = 0; i < 100; ++i)
		ASSERT_TRUE(cone.within(cone.generate(r) * 0.9999f + vector3df(0, 0.0001f, 0)));
	const PDCone before = cone;
	cone.transform(translation(5, 5, 5));
	expectSameVec(before.Apex, cone.Apex);
	EXPECT_EQ(static_cast<f32>(1.f * 1.0471975824055166 * 2.f), cone.size());

	PDBlob blob(vector3df(1, 1, 1), 0.5f);
	vector3df mean(0, 0, 0);
	for (int i = 0; i < 2000; ++i)
		mean += blob.generate(r);
	expectSameVec(vector3df(1, 1, 1), mean / 2000.f, 0.05f);
	blob.transform(translation(-1, 0, 0));
	expectSameVec(vector3df(-1, 0, 0), blob.Centre);
	EXPECT_EQ(1.f, blob.size());
	EXPECT_EQ(6, blob.getType());
}

TEST(ParticleDomain, CopiesKeepKindAndFields)
{
	std::unique_ptr<PDomain> domains[] = {std::unique_ptr<PDomain>(new PDBox(1, 2, 3)),
		std::unique_ptr<PDomain>(new PDSphere(vector3df(1, 0, 0), 2, 1)),
		std::unique_ptr<PDomain>(new PDCylinder(3, 1)), std::unique_ptr<PDomain>(new PDPoint(vector3df(1, 1, 1))),
		std::unique_ptr<PDomain>(new PDLine(vector3df(0, 0, 0), vector3df(1, 0, 0))),
		std::unique_ptr<PDomain>(new PDCone(vector3df(0, 0, 0), vector3df(0, 1, 0), 1, 0)),
		std::unique_ptr<PDomain>(new PDBlob(vector3df(0, 0, 0), 1))};
	for (int k = 0; k < 7; ++k)
	{
		std::unique_ptr<PDomain> copy(domains[k]->copy());
		EXPECT_EQ(k, copy->getType());
		EXPECT_EQ(domains[k]->size(), copy->size());
		PSRandom a, b;
		expectSameVec(domains[k]->generate(a), copy->generate(b));
	}
}

#include "engine/video/ruvTexGen.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::video;

namespace
{
core::vector2d<f32> simple(const core::vector3d<f32>& n, E_ORTHO_ORIENTATION o, bool normalize = false)
{
	core::vector2d<f32> out;
	computeSimpleSphereMapTexCoords(core::IdentityMatrix, 0, 1, &n, sizeof(n), &out, sizeof(out), normalize, o);
	return out;
}

core::vector2d<f32> full(const core::vector3d<f32>& p, const core::vector3d<f32>& n)
{
	core::vector2d<f32> out;
	computeSphereMapTexCoords(core::IdentityMatrix, 0, 0, 1, &p, sizeof(p), &n, sizeof(n), &out, sizeof(out), EOO_0);
	return out;
}
} // namespace

TEST(SphereMap, SimpleFormTurnsWithOrientation)
{
	struct Case
	{
		core::vector3d<f32> n;
		E_ORTHO_ORIENTATION o;
		f32 u, v;
	};
	const Case cases[] = {
	    {{0, 0, 1}, EOO_0, 0.5f, 0.5f},   {{1, 0, 0}, EOO_0, 1.f, 0.5f},   {{1, 0, 0}, EOO_90, 0.5f, 0.f},
	    {{1, 0, 0}, EOO_180, 1.f, 0.5f},  {{1, 0, 0}, EOO_270, 0.5f, 1.f}, {{2, 0, 0}, EOO_0, 1.5f, 0.5f},
	};
	for (const Case& c : cases)
	{
		const core::vector2d<f32> r = simple(c.n, c.o);
		EXPECT_FLOAT_EQ(r.X, c.u);
		EXPECT_FLOAT_EQ(r.Y, c.v);
	}
	EXPECT_FLOAT_EQ(simple(core::vector3d<f32>(2, 0, 0), EOO_0, true).X, 1.f);
}

TEST(SphereMap, FullFormReflectsEyeDirection)
{
	core::vector2d<f32> r = full(core::vector3d<f32>(0, 0, -1), core::vector3d<f32>(0, 0, 1));
	EXPECT_FLOAT_EQ(r.X, 0.5f);
	EXPECT_FLOAT_EQ(r.Y, 0.5f);
	r = full(core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 1, 0));
	EXPECT_FLOAT_EQ(r.X, 0.5f);
	EXPECT_FLOAT_EQ(r.Y, 0.5f);
	// reflection straight down -z would divide by zero: the centre instead
	r = full(core::vector3d<f32>(0, 0, -1), core::vector3d<f32>(0, 0, 0));
	EXPECT_FLOAT_EQ(r.X, 0.5f);
	EXPECT_FLOAT_EQ(r.Y, 0.5f);
}

TEST(SphereMap, WritesOnlyTheRange)
{
	core::vector3d<f32> normals[5];
	for (core::vector3d<f32>& n : normals)
		n = core::vector3d<f32>(1, 0, 0);
	core::vector2d<f32> out[5];
	for (core::vector2d<f32>& o : out)
		o = core::vector2d<f32>(-7, -7);
	computeSimpleSphereMapTexCoords(core::IdentityMatrix, 3, 5, normals, sizeof(normals[0]), out, sizeof(out[0]),
	                                false, EOO_0);
	EXPECT_EQ(out[2].X, -7.f);
	EXPECT_FLOAT_EQ(out[3].X, 1.f);
	EXPECT_FLOAT_EQ(out[4].X, 1.f);
	computeSimpleSphereMapTexCoords(core::IdentityMatrix, 5, 3, normals, sizeof(normals[0]), out, sizeof(out[0]),
	                                false, EOO_0);
}

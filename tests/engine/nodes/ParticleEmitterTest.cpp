// Emission replayed draw by draw against the engine's own random sequence.
#include "engine/nodes/CParticleEmitters.h"
#include "engine/os/os.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/OpaqueColours.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cmath>

using namespace ruv;
using namespace ruv::scene;

namespace
{


u32 rnd()
{
	return (u32)os::Randomizer::rand();
}

void turn(f32& a, f32& b, f64 deg)
{
	const f32 c = (f32)std::cos(deg * 0.017453292519943295), s = (f32)std::sin(deg * 0.017453292519943295);
	const f32 na = a * c - b * s, nb = a * s + b * c;
	a = na;
	b = nb;
}

// What the emitter must make of a position: the turn, the life and the colour draws.
SParticle expectedParticle(const core::vector3df& pos, core::vector3df dir, s32 angle, u32 now, u32 minLife,
	u32 maxLife, video::SColor minC, video::SColor maxC)
{
	SParticle p{};
	p.position = pos;
	if (angle)
	{
		const s64 a = angle;
		turn(dir.X, dir.Y, (f64)((s64)rnd() % (2 * a) - a));
		turn(dir.Y, dir.Z, (f64)((s64)rnd() % (2 * a) - a));
		turn(dir.X, dir.Z, (f64)((s64)rnd() % (2 * a) - a));
	}
	p.velocity = p.startVelocity = dir;
	p.birthTime = now;
	p.deathTime = minLife == maxLife ? now + maxLife : now + minLife + rnd() % (maxLife - minLife);
	p.color = p.startColor = minC.getInterpolated(maxC, (f32)(rnd() % 100) / 100.f);
	return p;
}

void expectSame(const SParticle& want, const SParticle& got)
{
	EXPECT_EQ(want.position, got.position);
	EXPECT_EQ(want.velocity, got.velocity);
	EXPECT_EQ(want.startVelocity, got.startVelocity);
	EXPECT_EQ(want.birthTime, got.birthTime);
	EXPECT_EQ(want.deathTime, got.deathTime);
	EXPECT_EQ(want.color, got.color);
	EXPECT_EQ(want.startColor, got.startColor);
	EXPECT_EQ(0.f, got.size);
	EXPECT_EQ(0.f, got.spinAngle);
}

f32 within(f32 edge)
{
	return edge == 0.f ? 0.f : std::fmod((f32)os::Randomizer::rand(), edge);
}

} // namespace

TEST(ParticleEmitter, ShapesEmitTheReplayedParticles)
{
	const core::vector3df dir(0.f, 0.03f, 0.f), c(1.f, 2.f, 3.f);
	CParticleBoxEmitter box(core::aabbox3df(-10, 0, -10, 5, 30, 10), dir, 10, 10, BLACK, WHITE, 2000, 4000, 15);
	CParticleSphereEmitter sphere(c, 4.f, dir, 10, 10, BLACK, WHITE, 2000, 4000, 15);
	CParticleRingEmitter ring(c, 10.f, 0.5f, dir, 10, 10, BLACK, WHITE, 2000, 4000, 15);
	CParticleCylinderEmitter cylinder(c, 3.f, core::vector3df(0, 2, 0), 5.f, false, dir, 10, 10, BLACK, WHITE, 1000,
		1000, 15);

	struct Case
	{
		const char* name;
		IParticleEmitter* e;
		std::function<core::vector3df()> position;
		u32 minLife, maxLife;
	} cases[] = {
		{"box", &box,
			[] {
				const f32 x = -10.f + within(15.f);
				const f32 y = within(30.f);
				return core::vector3df(x, y, -10.f + within(20.f));
			},
			2000, 4000},
		{"sphere", &sphere,
			[&] {
				const f32 d = within(4000.f) * 0.001f;
				core::vector3df o(d, d, d);
				turn(o.X, o.Y, rnd() % 360);
				turn(o.Y, o.Z, rnd() % 360);
				turn(o.X, o.Z, rnd() % 360);
				return c + o;
			},
			2000, 4000},
		{"ring", &ring,
			[&] {
				f32 d = within(250.f) * 0.001f;
				if (rnd() & 1)
					d = -d;
				core::vector3df o(10.f + d, 0.f, 10.f + d);
				turn(o.X, o.Z, (f64)((f32)(rnd() % 3600) * 0.1f));
				return c + o;
			},
			2000, 4000},
		{"cylinder", &cylinder,
			[&] {
				const f32 d = within(3000.f) * 0.001f;
				core::vector3df o(d, 0.f, d);
				turn(o.X, o.Z, rnd() % 360);
				const f32 h = within(5000.f) * 0.001f;
				return c + o + core::vector3df(0, 2, 0) * h;
			},
			1000, 1000},
	};
	for (Case& k : cases)
	{
		SCOPED_TRACE(k.name);
		os::Randomizer::reset();
		SParticle* out = nullptr;
		// 150 ms at 10 per second: (u32)(1.5 + 0.5) = 2
		ASSERT_EQ(k.e->emitt(5000, 150, out), 2);
		os::Randomizer::reset();
		for (int i = 0; i < 2; ++i)
		{
			const core::vector3df pos = k.position();
			expectSame(expectedParticle(pos, dir, 15, 5000, k.minLife, k.maxLife, BLACK, WHITE), out[i]);
		}
	}
}

TEST(ParticleEmitter, RateTableAndCaps)
{
	CParticleBoxEmitter box(core::aabbox3df(-1, -1, -1, 1, 1, 1), core::vector3df(0, 1, 0), 10, 10, BLACK, WHITE,
		100, 100, 0);
	SParticle* out = nullptr;
	// 16 ms steps at 10 per second: the seventh call reaches 112 ms and emits one
	for (int call = 1; call <= 6; ++call)
		EXPECT_EQ(box.emitt(call * 16, 16, out), 0) << call;
	EXPECT_EQ(box.emitt(112, 16, out), 1);
	EXPECT_EQ(box.emitt(128, 16, out), 0) << "the surplus 12 ms was dropped";
	// exactly the interval emits nothing, the next call does
	CParticleBoxEmitter edge(box.getBox(), box.getDirection(), 10, 10, BLACK, WHITE, 100, 100, 0);
	EXPECT_EQ(edge.emitt(100, 100, out), 0);
	EXPECT_EQ(edge.emitt(101, 1, out), 1);

	// a 5000 ms pause at 5 to 10 per second: capped at twice the maximum; the point emitter makes one
	CParticleBoxEmitter paused(box.getBox(), box.getDirection(), 5, 10, BLACK, WHITE, 2000, 4000, 0);
	EXPECT_EQ(paused.emitt(5000, 5000, out), 20);
	CParticlePointEmitter point(box.getDirection(), 5, 10, BLACK, WHITE, 2000, 4000, 0);
	EXPECT_EQ(point.emitt(5000, 5000, out), 1);
	EXPECT_EQ(out->position, core::vector3df(0, 0, 0));

	// rates of 0 never emit
	CParticleBoxEmitter none(box.getBox(), box.getDirection(), 0, 0, BLACK, WHITE, 1, 1, 0);
	EXPECT_EQ(none.emitt(100000, 100000, out), 0);

	// a huge rate after a long pause: capped in 64 bits, and at the node's particle cap
	CParticleBoxEmitter flood(box.getBox(), box.getDirection(), 0xFFFFFFF0u, 0xFFFFFFFFu, BLACK, WHITE, 1, 1, 0);
	EXPECT_EQ(flood.emitt(0xFFFFFFFFu, 0xFFFFFFFFu, out), (s32)MAX_PARTICLES);
	for (u32 i = 0; i < MAX_PARTICLES; ++i)
		ASSERT_TRUE(box.getBox().isPointInside(out[i].position)) << i;
}

TEST(ParticleEmitter, ExtremeAnglesAndEmptyShapesStayFinite)
{
	SParticle* out = nullptr;
	for (s32 angle : {INT_MIN, INT_MAX, -1})
	{
		SCOPED_TRACE(angle);
		CParticlePointEmitter e(core::vector3df(0, 1, 0), 10, 10, BLACK, WHITE, 10, 10, angle);
		ASSERT_EQ(e.emitt(1000, 1000, out), 1);
		EXPECT_NEAR(out->velocity.getLength(), 1.f, 1e-4f);
	}
	// edges, radii, thickness and length of 0: offset 0 on that axis
	CParticleBoxEmitter flat(core::aabbox3df(1, 2, 3, 1, 5, 3), core::vector3df(0, 1, 0), 10, 10, BLACK, WHITE, 1, 1,
		0);
	ASSERT_EQ(flat.emitt(1000, 150, out), 2);
	EXPECT_EQ(out[0].position.X, 1.f);
	EXPECT_EQ(out[0].position.Z, 3.f);
	CParticleSphereEmitter dot(core::vector3df(4, 5, 6), 0.f, core::vector3df(0, 1, 0), 10, 10, BLACK, WHITE, 1, 1, 0);
	ASSERT_EQ(dot.emitt(1000, 150, out), 2);
	EXPECT_EQ(out[1].position, core::vector3df(4, 5, 6));
	CParticleRingEmitter thin(core::vector3df(0, 0, 0), 10.f, 0.f, core::vector3df(0, 1, 0), 10, 10, BLACK, WHITE, 1,
		1, 0);
	ASSERT_EQ(thin.emitt(1000, 150, out), 2);
	EXPECT_NEAR(std::sqrt(out[0].position.X * out[0].position.X + out[0].position.Z * out[0].position.Z),
		10.f * std::sqrt(2.f), 1e-3f);
	CParticleCylinderEmitter disc(core::vector3df(0, 0, 0), 0.f, core::vector3df(0, 1, 0), 0.f, false,
		core::vector3df(0, 1, 0), 10, 10, BLACK, WHITE, 1, 1, 0);
	ASSERT_EQ(disc.emitt(1000, 150, out), 2);
	EXPECT_EQ(out[0].position, core::vector3df(0, 0, 0));
}

TEST(ParticleEmitter, LifeTimesAndColoursStayInTheirRanges)
{
	CParticleBoxEmitter e(core::aabbox3df(-1, -1, -1, 1, 1, 1), core::vector3df(0, 1, 0), 200, 200, BLACK, WHITE, 2000,
		4000, 0);
	SParticle* out = nullptr;
	const s32 n = e.emitt(1000, 1000, out);
	ASSERT_EQ(n, 200);
	for (s32 i = 0; i < n; ++i)
	{
		EXPECT_GE(out[i].deathTime - out[i].birthTime, 2000u);
		EXPECT_LE(out[i].deathTime - out[i].birthTime, 3999u);
		EXPECT_EQ(out[i].color.getAlpha(), 255u);
		EXPECT_EQ(out[i].color.getRed(), out[i].color.getBlue());
		EXPECT_GE(out[i].color.getRed(), 2u);
		EXPECT_EQ(out[i].velocity, core::vector3df(0, 1, 0)) << "no angle, no turn";
	}
}

TEST(ParticleEmitter, AttributesAreRepairedWhenRead)
{
	io::CAttributes* attrs = new io::CAttributes();
	io::CAttributes& a = *attrs;
	a.addVector3d("Box", core::vector3df(0, -2, 3));
	a.addVector3d("Direction", core::vector3df(0, 0, 0));
	a.addInt("MinParticlesPerSecond", -1);
	a.addInt("MaxParticlesPerSecond", 10);
	a.addColor("MinStartColor", BLACK);
	a.addColor("MaxStartColor", WHITE);
	a.addInt("MinLifeTime", 3000);
	a.addInt("MaxLifeTime", 1000);
	a.addInt("MaxAngleDegrees", 7);
	CParticleBoxEmitter e(core::aabbox3df(), core::vector3df(), 1, 1, WHITE, WHITE, 1, 1, 0);
	EXPECT_EQ(e.deserializeAttributes(0, &a), 8);
	EXPECT_EQ(e.getBox(), core::aabbox3df(-1, -1, -3, 1, 1, 3));
	EXPECT_EQ(e.getDirection(), core::vector3df(0, 0.01f, 0));
	EXPECT_EQ(e.getMinParticlesPerSecond(), 10u);
	EXPECT_EQ(e.getMaxParticlesPerSecond(), 10u);
	EXPECT_EQ(e.getMinLifeTime(), 3000u);
	EXPECT_EQ(e.getMaxLifeTime(), 3000u);
	EXPECT_EQ(e.getMaxAngleDegrees(), 7);

	a.setAttribute("MaxParticlesPerSecond", -1);
	e.deserializeAttributes(0, &a);
	EXPECT_EQ(e.getMaxParticlesPerSecond(), 200u);

	// written and read back
	io::CAttributes* w = new io::CAttributes();
	e.serializeAttributes(w);
	CParticleBoxEmitter back(core::aabbox3df(), core::vector3df(), 1, 1, WHITE, WHITE, 1, 1, 0);
	back.deserializeAttributes(0, w);
	w->drop();
	attrs->drop();
	EXPECT_EQ(back.getBox(), e.getBox());
	EXPECT_EQ(back.getMaxStartColor(), WHITE);
	EXPECT_EQ(back.getMinParticlesPerSecond(), e.getMinParticlesPerSecond());
}

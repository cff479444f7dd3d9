#include "engine/nodes/CParticleAffectors.h"
#include "engine/os/os.h"
#include "engine/xml/CAttributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ruv;
using namespace ruv::scene;

namespace
{

SParticle particle(u32 birth, u32 death)
{
	SParticle p{};
	p.birthTime = birth;
	p.deathTime = death;
	p.startColor = p.color = video::SColor(200, 100, 50, 250);
	p.startVelocity = p.velocity = core::vector3df(1, 0, 0);
	return p;
}

} // namespace

TEST(ParticleAffector, AttractionMovesAtItsSpeedAfterTheFirstCall)
{
	CParticleAttractionAffector a(core::vector3df(0, 0, 0), 10.f, true, true, true, true);
	SParticle p[2] = {particle(0, 9999), particle(0, 9999)};
	p[0].position.set(0, 30, 0);
	a.affect(1000, p, 2);
	EXPECT_EQ(p[0].position, core::vector3df(0, 30, 0)) << "the first call starts the clock";
	a.affect(2000, p, 2);
	EXPECT_EQ(p[0].position, core::vector3df(0, 20, 0));
	EXPECT_EQ(p[1].position, core::vector3df(0, 0, 0)) << "a particle at the point stays";
	a.setAttract(false);
	a.affect(2500, p, 2);
	EXPECT_EQ(p[0].position, core::vector3df(0, 25, 0));
}

TEST(ParticleAffector, FadeOutBlendsOverTheLastMilliseconds)
{
	CParticleFadeOutAffector f(video::SColor(0u), 1000);
	SParticle p[3] = {particle(0, 3000), particle(0, 2500), particle(0, 1000)};
	f.affect(2000, p, 3);
	EXPECT_EQ(p[0].color, p[0].startColor) << "1000 ms left: not yet";
	EXPECT_EQ(p[1].color, video::SColor(100, 50, 25, 125)) << "half-way at 500 ms before death";
	EXPECT_EQ(p[2].color, p[2].startColor) << "past its death: left alone";
	CParticleFadeOutAffector never(video::SColor(0u), 1);
	never.setFadeOutTime(0.f);
	never.affect(2499, p, 3);
	EXPECT_EQ(p[1].color, video::SColor(100, 50, 25, 125));
}

TEST(ParticleAffector, GravityReplacesTheStartVelocityOverItsTime)
{
	const core::vector3df g(0, -1, 0);
	CParticleGravityAffector a(g, 1000);
	SParticle p[2] = {particle(1000, 9999), particle(0, 9999)};
	a.affect(1250, p, 2);
	EXPECT_EQ(p[0].velocity, core::vector3df(0.75f, -0.25f, 0));
	EXPECT_EQ(p[1].velocity, g);
	// no time to lose the force in: gravity at once, never NaN
	for (f32 t : {0.f, -5.f, std::numeric_limits<f32>::quiet_NaN()})
	{
		a.setTimeForceLost(t);
		p[0].velocity.set(9, 9, 9);
		a.affect(1000, p, 1);
		EXPECT_EQ(p[0].velocity, g) << t;
	}
}

TEST(ParticleAffector, RotationTurnsAboutThePivot)
{
	CParticleRotationAffector r(core::vector3df(0, 90, 0), core::vector3df(1, 0, 0));
	SParticle p = particle(0, 9999);
	p.position.set(2, 0, 0);
	r.affect(1000, &p, 1);
	EXPECT_EQ(p.position, core::vector3df(2, 0, 0));
	r.affect(2000, &p, 1);
	EXPECT_NEAR(p.position.X, 1.f, 1e-5f);
	EXPECT_NEAR(p.position.Z, 1.f, 1e-5f);
}

TEST(ParticleAffector, SizeGrowsAndVaries)
{
	CParticleSizeAffector s(10.f, 0.f, 500, 0);
	SParticle p = particle(1000, 9999);
	const u32 ages[] = {0, 250, 500, 800};
	const f32 sizes[] = {0.f, 5.f, 10.f, 10.f};
	for (int i = 0; i < 4; ++i)
	{
		s.affect(1000 + ages[i], &p, 1);
		EXPECT_EQ(p.size, sizes[i]) << ages[i];
	}
	CParticleSizeAffector varied(10.f, 20.f, 0, 0);
	for (u32 i = 0; i < 50; ++i)
	{
		SParticle q = particle(7, 9999);
		varied.affect(7, &q, 1);
		EXPECT_GT(q.size, 8.001f - 1e-4f);
		EXPECT_LE(q.size, 10.f);
	}
	// a disabled size affector leaves new particles at size 0
	SParticle q = particle(7, 9999);
	varied.setEnabled(false);
	varied.affect(7, &q, 1);
	EXPECT_EQ(q.size, 0.f);
}

TEST(ParticleAffector, SpinTurnsOncePerPeriod)
{
	CParticleSpinAffector s(1000, 0.f);
	SParticle p[2] = {particle(0, 9999), particle(750, 9999)};
	s.affect(1000, p, 2);
	EXPECT_FLOAT_EQ(p[0].spinAngle, 0.f);
	EXPECT_FLOAT_EQ(p[1].spinAngle, 3.1415927f / 2.f);
}

TEST(ParticleAffector, OutOfRangeFloatsSaturate)
{
	const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
	for (f32 v : {nan, inf, -inf, 1e30f, -1e30f})
	{
		SCOPED_TRACE(v);
		CParticleSpinAffector s(1000, v);
		s.setSpinTime(v);
		CParticleSizeAffector z(10.f, v, 0, 0);
		SParticle p[2] = {particle(5, 9999), particle(0, 9999)};
		s.affect(5, p, 2);
		z.affect(5, p, 2);
		EXPECT_FALSE(std::isnan(p[1].spinAngle));
	}
	io::CAttributes* a = new io::CAttributes();
	a->addFloat("SpinTime", -3.f);
	a->addFloat("Variation", 1e20f);
	CParticleSpinAffector s(1000, 0.f);
	EXPECT_EQ(s.deserializeAttributes(0, a), 2);
	EXPECT_EQ(s.getSpinTime(), 0.f);
	SParticle p = particle(3, 9999);
	s.affect(3, &p, 1);
	EXPECT_EQ(p.spinAngle, 0.f);
	a->drop();
}

TEST(ParticleAffector, PositionalReaderStopsAtTheFirstMismatch)
{
	io::CAttributes* a = new io::CAttributes();
	for (int i = 0; i < 10; ++i)
		a->addInt(("x" + std::to_string(i)).c_str(), i);
	a->addColor("TargetColor", video::SColor(1, 2, 3, 4));
	a->addFloat("FadeOutTime", 250.f);
	CParticleFadeOutAffector f(video::SColor(0u), 1000);
	EXPECT_EQ(f.deserializeAttributes(10, a), 12);
	EXPECT_EQ(f.getTargetColor(), video::SColor(1, 2, 3, 4));
	EXPECT_EQ(f.getFadeOutTime(), 250.f);
	CParticleFadeOutAffector g(video::SColor(0u), 1000);
	EXPECT_EQ(g.deserializeAttributes(11, a), 11);
	EXPECT_EQ(g.getFadeOutTime(), 1000.f);
	EXPECT_EQ(g.deserializeAttributes(40, a), 40);
	a->drop();
}

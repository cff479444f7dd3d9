// Gravity, wind and deflector forces on particles, as the force nodes hand
// them to a particle system.
#include "engine/ps/IParticleSystem.h"
#include "engine/ps/PForces.h"
#include "engine/ps/PSManager.h"

#include "tests/engine/support/ExpectVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace ruv;
using namespace ruv::ps;
using core::vector3df;
using kvtest::expectVec;

namespace
{

// A context for the forces to read the step and the generator from.
struct Context
{
	explicit Context(f32 dt) : S(PSManager::getInstance().createParticleSystem()) { S->DeltaTime = dt; }
	~Context() { delete S; }
	IParticleSystem* S;
};

SParticle particle(const vector3df& pos, const vector3df& vel)
{
	SParticle p = SParticle();
	p.pos = pos;
	p.vel = vel;
	return p;
}

// A node frame whose Z axis is z (X and Y completing it), at t.
core::CMatrix4<f32> frame(const vector3df& x, const vector3df& y, const vector3df& z, const vector3df& t)
{
	core::CMatrix4<f32> m;
	const vector3df axes[4] = {x, y, z, t};
	for (int i = 0; i < 4; ++i)
	{
		m[4 * i] = axes[i].X;
		m[4 * i + 1] = axes[i].Y;
		m[4 * i + 2] = axes[i].Z;
	}
	return m;
}

} // namespace

TEST(ParticleForce, GravityAlongTheNodeAxisOrTowardTheNode)
{
	Context c(0.5f);
	const core::CMatrix4<f32> down = frame(vector3df(1, 0, 0), vector3df(0, 0, 1), vector3df(0, -1, 0), vector3df(0, 0, 0));
	PGravityParams g{&down, 9.8f, 0, 0};
	PGravity gravity(&g);
	std::vector<SParticle> ps = {particle(vector3df(1, 2, 3), vector3df(0, 0, 0)),
		particle(vector3df(-5, 7, 0), vector3df(1, 1, 1))};
	gravity.apply(ps.data(), ps.data() + 2, *c.S);
	expectVec(vector3df(0, -4.9f, 0), ps[0].vel);
	expectVec(vector3df(1, 1 - 4.9f, 1), ps[1].vel);
	expectVec(vector3df(1, 2, 3), ps[0].pos, 0);

	// toward the node; a particle on the node feels nothing
	const core::CMatrix4<f32> at = frame(vector3df(1, 0, 0), vector3df(0, 1, 0), vector3df(0, 0, 1), vector3df(0, 10, 0));
	PGravityParams point{&at, 2, 0, 1};
	PGravity pull(&point);
	std::vector<SParticle> qs = {particle(vector3df(0, 0, 0), vector3df(0, 0, 0)),
		particle(vector3df(0, 10, 0), vector3df(0, 0, 0))};
	pull.apply(qs.data(), qs.data() + 2, *c.S);
	expectVec(vector3df(0, 1, 0), qs[0].vel);
	expectVec(vector3df(0, 0, 0), qs[1].vel, 0);

	// decay weakens with distance from the plane
	PGravityParams decaying{&down, 1, 1, 0};
	PGravity weak(&decaying);
	std::vector<SParticle> rs = {particle(vector3df(0, 2, 0), vector3df(0, 0, 0))};
	weak.apply(rs.data(), rs.data() + 1, *c.S);
	EXPECT_FLOAT_EQ(static_cast<f32>(-0.5 * std::exp(-2.0)), rs[0].vel.Y);
}

TEST(ParticleForce, WindMovesPositionsOnly)
{
	Context c(0.5f);
	const core::CMatrix4<f32> m = frame(vector3df(1, 0, 0), vector3df(0, 1, 0), vector3df(0, 0, 1), vector3df(3, 3, 3));
	PWindParams w{&m, 4, 0, 0, 0, 7, 0};
	PWind wind(&w);
	std::vector<SParticle> ps = {particle(vector3df(1, 1, 1), vector3df(0, 2, 0))};
	wind.apply(ps.data(), ps.data() + 1, *c.S);
	expectVec(vector3df(1, 1, 1 + 0.25f * 4), ps[0].pos);
	expectVec(vector3df(0, 2, 0), ps[0].vel, 0);

	// turbulence only ever adds along each axis
	w.Turbulence = 3;
	w.Frequency = 2;
	w.Strength = 0;
	std::vector<SParticle> qs(50, particle(vector3df(0, 0, 0), vector3df(0, 0, 0)));
	wind.apply(qs.data(), qs.data() + qs.size(), *c.S);
	for (const SParticle& p : qs)
	{
		EXPECT_GE(p.pos.X, 0.f);
		EXPECT_LE(p.pos.X, 0.5f * 3 * 2 * 0.5f);
	}
}

TEST(ParticleForce, DeflectorBouncesParticlesThatCrossItInThisStep)
{
	Context c(1);
	// a 4 x 4 rectangle in the plane y = 0, its normal +y
	const core::CMatrix4<f32> m = frame(vector3df(1, 0, 0), vector3df(0, 0, 1), vector3df(0, 1, 0), vector3df(0, 0, 0));
	PDeflectorParams d{&m, 1, 0, 0, 0, 0, 4, 4};
	PForceProxy<PDeflector> deflector(&d, 1, nullptr);
	deflector.Previous = m;
	std::vector<SParticle> ps = {
		particle(vector3df(0, 1, 0), vector3df(1, -2, 0)), // crosses at t = 0.5
		particle(vector3df(0, 3, 0), vector3df(0, -2, 0)), // stops short
		particle(vector3df(0, 1, 0), vector3df(0, 2, 0)), // moves away
		particle(vector3df(0, 1, 0), vector3df(1, 0, 0)), // parallel
		particle(vector3df(5, 1, 0), vector3df(0, -2, 0)), // beside the rectangle
	};
	const std::vector<SParticle> before = ps;
	deflector.apply(ps.data(), ps.data() + ps.size(), *c.S);
	expectVec(vector3df(1, 2, 0), ps[0].vel);
	expectVec(vector3df(0.5f, 0.3f, 0), ps[0].pos);
	for (size_t i = 1; i < ps.size(); ++i)
	{
		expectVec(before[i].pos, ps[i].pos, 0);
		expectVec(before[i].vel, ps[i].vel, 0);
	}
}

TEST(ParticleForce, FrictionKeepsAShareOfTheSlidingSpeed)
{
	Context c(1);
	const core::CMatrix4<f32> m = frame(vector3df(1, 0, 0), vector3df(0, 0, 1), vector3df(0, 1, 0), vector3df(0, 0, 0));
	const f32 nan = std::numeric_limits<f32>::quiet_NaN();
	const struct
	{
		f32 friction, tangential;
	} cases[] = {{0, 3}, {1, 0}, {0.5f, 1.5f}, {7, 0}, {-2, 3}, {nan, 3}};
	for (const auto& k : cases)
	{
		PDeflectorParams d{&m, 1, 0, 0, k.friction, 0, 10, 10};
		PDeflector deflector(&d);
		deflector.Previous = m;
		std::vector<SParticle> ps = {particle(vector3df(0, 1, 0), vector3df(3, -2, 0))};
		deflector.apply(ps.data(), ps.data() + 1, *c.S);
		EXPECT_NEAR(k.tangential, ps[0].vel.X, 1e-5f) << k.friction;
		EXPECT_NEAR(2.f, ps[0].vel.Y, 1e-5f) << k.friction;
	}
	// a grazing hit slides for the rest of the step
	EXPECT_FLOAT_EQ(static_cast<f32>(std::pow(0.5, 0.25)), PDeflector::GetFrictionCoefficient(0.5f, 10, 0.1f, 0.25f));
}

TEST(ParticleForce, ChaosKeepsTheBounceOnTheFrontSide)
{
	Context c(1);
	c.S->init();
	c.S->DeltaTime = 1;
	const core::CMatrix4<f32> m = frame(vector3df(1, 0, 0), vector3df(0, 0, 1), vector3df(0, 1, 0), vector3df(0, 0, 0));
	PDeflectorParams d{&m, 0.8f, 0.5f, 1, 0, 0, 10, 10};
	PDeflector deflector(&d);
	deflector.Previous = m;
	std::vector<SParticle> ps(40, particle(vector3df(0, 1, 0), vector3df(0.5f, -2, 0.2f)));
	const s32 state = c.S->Random.State;
	deflector.apply(ps.data(), ps.data() + ps.size(), *c.S);
	for (const SParticle& p : ps)
	{
		EXPECT_GE(p.vel.Y, 0.f);
		EXPECT_NEAR(0.3f, p.pos.Y, 1e-6f);
	}
	// one variation and three chaos draws per particle
	PSRandom count;
	count.State = state;
	for (int i = 0; i < 40 * 4; ++i)
		count.Randf();
	EXPECT_EQ(count.State, c.S->Random.State);
}

TEST(ParticleForce, AProxyHoldsItsForceNode)
{
	struct Holder : IReferenceCounted
	{
	};
	Holder* holder = new Holder();
	const core::CMatrix4<f32> m;
	PGravityParams g{&m, 1, 0, 0};
	Context c(1);
	c.S->addPForce(new PForceProxy<PGravity>(&g, 0, holder));
	EXPECT_EQ(2, holder->getReferenceCount());
	holder->drop();
	EXPECT_EQ(1, holder->getReferenceCount());
	// the system frees the proxy, which lets the node go
}

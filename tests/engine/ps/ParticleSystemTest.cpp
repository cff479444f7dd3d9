// The particle system of the asset format: parameters by name, births, the
// models' initialisation and update, restarts, and the quad render data.
#include "engine/ps/CPSQuadMeshBuffer.h"
#include "engine/ps/IParticleSystem.h"
#include "engine/ps/PDomain.h"
#include "engine/ps/PModels.h"
#include "engine/ps/PRenderDataBillboardModel.h"
#include "engine/ps/PSManager.h"
#include "engine/video/SMaterial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace ruv;
using namespace ruv::ps;
using core::vector3df;

namespace
{

struct System
{
	System() : S(PSManager::getInstance().createParticleSystem()), Quad(new CPSQuadMeshBuffer())
	{
		*static_cast<scene::IMeshBuffer**>(S->getParameter("RenderMesh")) = Quad;
	}
	~System()
	{
		delete S;
		Quad->drop();
	}
	IParticleSystem* operator->() { return S; }
	void set(const c8* name, f32 v) { S->setParameter(name, v); }
	template <class T> T& at(const c8* name) { return *static_cast<T*>(S->getParameter(name)); }
	std::vector<SParticle> particles() { return std::vector<SParticle>(S->begin(), S->end()); }
	const PRenderData& data(int key = 0) { return *static_cast<const PRenderData*>(S->getRenderData(key)); }

	IParticleSystem* S;
	CPSQuadMeshBuffer* Quad;
};

bool sameBits(const std::vector<SParticle>& a, const std::vector<SParticle>& b)
{
	return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SParticle)) == 0);
}

} // namespace

TEST(ParticleSystem, ParametersByName)
{
	System s;
	EXPECT_EQ(1.f, s.at<f32>("BirthRate"));
	EXPECT_EQ(1, s.at<s32>("MaxParticles"));
	EXPECT_EQ(2.f, s.at<f32>("Width"));
	EXPECT_EQ(nullptr, s->getParameter("SpinAxisVariation"));
	ASSERT_NE(nullptr, s->getParameter("SpinTime"));
	s.set("SpinTime", 3);
	EXPECT_EQ(3.f, s.at<f32>("SpinTime"));
	// an unknown name writes nothing
	s.set("NoSuchThing", 1);
	EXPECT_EQ(nullptr, s->getParameter("NoSuchThing"));
	for (const c8* name : {"TextureTransformTrack", "DiffuseColorTrack", "AnimKeyMappingType", "EmitterType",
			 "Direction", "SpinAxis", "RenderMesh", "ViewMatrix", "AllocateBuffer", "RenderBuffer",
			 "RBufferSizeNeeded", "Interleave", "AnimScaleMultiplierVariation", "LifeVariation"})
		EXPECT_NE(nullptr, s->getParameter(name)) << name;
}

TEST(ParticleSystem, BirthsCarryTheFractionAndStopAtTheBound)
{
	System s;
	s.set("BirthRate", 2.5f);
	s.set("Life", 100);
	s.at<s32>("MaxParticles") = 0;
	s->init();
	std::vector<u32> births;
	u32 before = 0;
	for (int t = 1; t <= 4; ++t)
	{
		s->update(static_cast<f32>(t));
		births.push_back(s->getParticleCount() - before);
		before = s->getParticleCount();
	}
	EXPECT_EQ((std::vector<u32>{2, 3, 2, 3}), births);
	// every particle born in one step has aged that step
	EXPECT_EQ(1.f, s->begin()[9].age);

	System bound;
	bound.set("BirthRate", 5);
	bound.set("Life", 100);
	bound.at<s32>("MaxParticles") = 10;
	bound->init();
	bound->update(2);
	EXPECT_EQ(10u, bound->getParticleCount());
	bound->update(3);
	EXPECT_EQ(10u, bound->getParticleCount());
	// lost births are not carried over
	bound->begin()[0].life = 0;
	bound->update(3.1f);
	EXPECT_EQ(9u, bound->getParticleCount());
}

TEST(ParticleSystem, HostileCountsAndRatesStayBounded)
{
	struct Case
	{
		s32 max;
		f32 rate;
		f32 time;
		u32 alive;
	} cases[] = {
		{-5, 3, 1, 3},
		{0, 1e30f, 1, PS_MAX_LIVE_PARTICLES},
		{1 << 30, 1e9f, 100, PS_MAX_LIVE_PARTICLES},
		{0, std::numeric_limits<f32>::quiet_NaN(), 1, 0},
		{0, std::numeric_limits<f32>::infinity(), 1, 0},
		{0, -4, 1, 0},
	};
	for (const Case& c : cases)
	{
		System s;
		s.at<s32>("MaxParticles") = c.max;
		s.set("BirthRate", c.rate);
		s.set("Life", 1e6f);
		s->init();
		EXPECT_GE(s.at<s32>("MaxParticles"), 0);
		EXPECT_LE(s->getParticleCapacity(), PS_MAX_LIVE_PARTICLES);
		s->update(c.time);
		EXPECT_EQ(c.alive, s->getParticleCount()) << c.max << " " << c.rate;
		s->update(c.time * 2);
		EXPECT_LE(s->getParticleCount(), PS_MAX_LIVE_PARTICLES);
	}
}

TEST(ParticleSystem, AnEmitterWithoutDomainEmitsNothing)
{
	System s;
	s.at<s32>("EmitterType") = 7;
	s.set("BirthRate", 10);
	s.set("Life", 10);
	s.at<s32>("MaxParticles") = 0;
	s->init();
	EXPECT_EQ(nullptr, dynamic_cast<PEmitterModel*>(s.S)->getDomain());
	s->update(1);
	EXPECT_EQ(0u, s->getParticleCount());
}

TEST(ParticleSystem, ParticlesWithoutLifeDieWhereTheyAreBorn)
{
	System s;
	s.set("BirthRate", 4);
	s.at<s32>("MaxParticles") = 0;
	s->init();
	s->update(1);
	EXPECT_EQ(0u, s->getParticleCount());
	// the first step after a restart spans from 0: three seconds at once
	s.set("Life", 10);
	s->init();
	s->update(3);
	ASSERT_EQ(12u, s->getParticleCount());
	for (const SParticle& p : s.particles())
		EXPECT_EQ(3.f, p.age);
}

TEST(ParticleSystem, GoingBackInTimeReplaysTheSameParticles)
{
	System s;
	s.set("BirthRate", 7.3f);
	s.set("Life", 2);
	s.set("LifeVariation", 1);
	s.set("TargetSize", 2);
	s.set("SizeVariation", 0.5f);
	s.set("Speed", 3);
	s.set("SpeedVariation", 0.2f);
	s.at<s32>("MaxParticles") = 100;
	s.at<s32>("EmitterType") = 1;
	s->init();
	for (f32 t : {0.1f, 0.5f, 1.2f})
		s->update(t);
	const std::vector<SParticle> first = s.particles();
	ASSERT_FALSE(first.empty());
	s->update(0.05f);
	for (f32 t : {0.1f, 0.5f, 1.2f})
		s->update(t);
	EXPECT_TRUE(sameBits(first, s.particles()));
}

TEST(ParticleSystem, DirectionsSpeedsAndTheEmissionVolume)
{
	System up;
	up.set("BirthRate", 50);
	up.set("Life", 10);
	up.set("Speed", 4);
	up.at<s32>("MaxParticles") = 0;
	up.at<vector3df>("Direction") = vector3df(0, 1, 0);
	up.set("DirectionVariation", 0);
	up.at<s32>("EmitterType") = 1;
	up.set("RadiusLength", 3);
	core::CMatrix4<f32> world;
	world[12] = 10;
	up->setWorldMatrixPtr(&world);
	up->init();
	up->update(0.5f);
	ASSERT_EQ(25u, up->getParticleCount());
	for (const SParticle& p : up.particles())
	{
		EXPECT_EQ(vector3df(0, 4, 0), p.vel);
		// born within 3 of the node, then moved half a second
		EXPECT_LE((p.pos - vector3df(10, 2, 0)).getLength(), 3.0001f);
	}

	System random;
	random.set("BirthRate", 50);
	random.set("Life", 10);
	random.set("Speed", 2);
	random.set("DirectionVariation", 0.7f);
	random.at<s32>("MaxParticles") = 0;
	random->init();
	random->update(1);
	vector3df sum(0, 0, 0);
	for (const SParticle& p : random.particles())
	{
		EXPECT_NEAR(2.f, p.vel.getLength(), 1e-5f);
		sum += p.vel;
	}
	EXPECT_LT(sum.getLength(), 50 * 2 * 0.5f);

	System turned;
	turned.set("BirthRate", 20);
	turned.set("Life", 10);
	turned.set("Speed", 1);
	turned.at<s32>("MaxParticles") = 0;
	turned.at<vector3df>("Direction") = vector3df(0, 1, 0);
	turned.set("DirectionVariation", 0.25f);
	turned->init();
	turned->update(1);
	for (const SParticle& p : turned.particles())
	{
		EXPECT_NEAR(1.f, p.vel.getLength(), 1e-5f);
		EXPECT_GT(p.vel.Y, std::cos(3 * 0.125f * 3.1416f) - 1e-3f);
	}
}

TEST(ParticleSystem, SizesGrowAndFade)
{
	System s;
	s.set("BirthRate", 2);
	s.set("Life", 4);
	s.set("TargetSize", 2);
	s.set("SizeGrowthTime", 1);
	s.set("SizeFadeTime", 1);
	s.at<s32>("MaxParticles") = 1;
	s->init();
	// sizes come from the ages before this step's ageing
	const struct
	{
		f32 time, size;
	} steps[] = {{0.5f, 0}, {1, 1}, {2, 2}, {3.5f, 2}, {3.75f, 1}};
	for (const auto& step : steps)
	{
		s->update(step.time);
		ASSERT_EQ(1u, s->getParticleCount());
		EXPECT_FLOAT_EQ(step.size, s->begin()->size) << step.time;
	}
}

TEST(ParticleSystem, ForcesRunByPriorityAndAreRemovedByKeyOrIndex)
{
	struct Recorder : PForce
	{
		Recorder(std::vector<int>* log, int id, s32 priority, int* deaths) : Log(log), Id(id), Deaths(deaths)
		{
			OwnerKey = this;
			Priority = priority;
		}
		~Recorder() override { ++*Deaths; }
		void apply(SParticle*, SParticle*, IParticleContext&) override { Log->push_back(Id); }
		std::vector<int>* Log;
		int Id;
		int* Deaths;
	};
	std::vector<int> log;
	int deaths = 0;
	{
		System s;
		s.set("Life", 10);
		s->init();
		Recorder* second = new Recorder(&log, 2, 1, &deaths);
		EXPECT_EQ(1, s->addPForce(second));
		EXPECT_EQ(2, s->addPForce(new Recorder(&log, 1, 0, &deaths)));
		EXPECT_EQ(3, s->addPForce(new Recorder(&log, 3, 5, &deaths)));
		s->update(1);
		EXPECT_EQ((std::vector<int>{1, 2, 3}), log);
		Recorder probe(&log, 0, 0, &deaths);
		probe.OwnerKey = second;
		s->removePForce(&probe);
		s->removePForce(7);
		s->removePForce(-1);
		EXPECT_EQ(1, deaths);
		log.clear();
		s->update(2);
		EXPECT_EQ((std::vector<int>{1, 3}), log);
		s->removePForce(0);
		EXPECT_EQ(2, deaths);
	}
	// the system destroys the rest (and the probe died here too)
	EXPECT_EQ(4, deaths);
}

TEST(ParticleRenderData, QuadsFaceTheViewWithTheTemplatesLayout)
{
	System s;
	s.at<s32>("MaxParticles") = 100;
	s->init();
	const PRenderData& empty = s.data();
	EXPECT_EQ(0x17u, empty.ComponentMask);
	EXPECT_EQ(36u, empty.VertexStride);
	EXPECT_EQ(4u, empty.VerticesPerParticle);
	EXPECT_EQ(144u, empty.BytesPerParticle);
	EXPECT_EQ(14400u, s->getRenderBufferSizeNeeded());
	EXPECT_EQ(0u, empty.Indices.size());

	s.set("BirthRate", 2);
	s.set("Life", 10);
	s->update(1);
	ASSERT_EQ(2u, s->getParticleCount());
	SParticle& a = s->begin()[0];
	a.pos = vector3df(1, 2, 3);
	a.size = 2;
	SParticle& b = s->begin()[1];
	const f32 tm[6] = {2, 0, 0.5f, 0, 1, 0};
	std::memcpy(b.texMatrix, tm, sizeof(tm));
	b.color = video::SColor(0x80112233u);
	b.animLength = 1;
	a.color = video::SColor(0xFF0000FFu);
	video::SMaterial material;
	material.setDiffuseColor(video::SColor(0xFF00FF00u));
	s.Quad->Material = &material;

	const PRenderData& d = s.data(5);
	ASSERT_EQ(2u, d.ParticleCount);
	const f32 positions[4][3] = {{0, 3, 3}, {0, 1, 3}, {2, 1, 3}, {2, 3, 3}};
	const f32 uvA[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
	const f32 uvB[4][2] = {{0.5f, 0}, {0.5f, 1}, {2.5f, 1}, {2.5f, 0}};
	const u8* v = static_cast<const u8*>(d.Vertices.Position.Data);
	for (int i = 0; i < 8; ++i, v += 36)
	{
		f32 f[9];
		std::memcpy(f, v, sizeof(f));
		u32 colour;
		std::memcpy(&colour, v + 32, 4);
		if (i < 4)
		{
			EXPECT_EQ(positions[i][0], f[0]);
			EXPECT_EQ(positions[i][1], f[1]);
			EXPECT_EQ(positions[i][2], f[2]);
			EXPECT_EQ(uvA[i][0], f[6]);
			EXPECT_EQ(uvA[i][1], f[7]);
			// no animation: the material's diffuse colour, whatever the particle holds
			EXPECT_EQ(0xFF00FF00u, colour);
		}
		else
		{
			EXPECT_EQ(uvB[i - 4][0], f[6]);
			EXPECT_EQ(uvB[i - 4][1], f[7]);
			EXPECT_EQ(0x80112233u, colour);
		}
		EXPECT_EQ(0.f, f[3]);
		EXPECT_EQ(0.f, f[4]);
		EXPECT_EQ(1.f, f[5]);
	}
	EXPECT_EQ((std::vector<u16>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}),
		std::vector<u16>(d.Indices.const_pointer(), d.Indices.const_pointer() + d.Indices.size()));

	// cached until the next step
	a.pos = vector3df(100, 0, 0);
	s.data(5);
	f32 x;
	std::memcpy(&x, d.Vertices.Position.Data, 4);
	EXPECT_EQ(0.f, x);
	s->update(1.5f);
	s.data(5);
	std::memcpy(&x, d.Vertices.Position.Data, 4);
	EXPECT_NE(0.f, x);
}

TEST(ParticleRenderData, ViewAxesTurnTheCorners)
{
	System s;
	s.set("BirthRate", 1);
	s.set("Life", 10);
	s->init();
	s->update(1);
	SParticle& p = *s->begin();
	p.pos = vector3df(0, 0, 0);
	p.size = 2;
	// a view turned a quarter about y: right is -z in world space
	core::CMatrix4<f32>& view = s.at<core::CMatrix4<f32>>("ViewMatrix");
	view.makeIdentity();
	view[0] = 0;
	view[8] = -1;
	view[2] = 1;
	view[10] = 0;
	const PRenderData& d = s.data(1);
	f32 f[6];
	std::memcpy(f, d.Vertices.Position.Data, 24);
	// top left: up minus right
	EXPECT_EQ(0.f, f[0]);
	EXPECT_EQ(1.f, f[1]);
	EXPECT_EQ(1.f, f[2]);
	EXPECT_EQ(1.f, f[3]);
	EXPECT_EQ(0.f, f[4]);
	EXPECT_EQ(0.f, f[5]);
}

TEST(ParticleRenderData, TheBufferFollowsTheParticlesAndNeverOverflows)
{
	// no bound: no buffer at init, one grown at the rebuild
	System unbounded;
	unbounded.at<s32>("MaxParticles") = 0;
	unbounded.set("BirthRate", 300);
	unbounded.set("Life", 10);
	unbounded->init();
	EXPECT_EQ(0u, unbounded->getRenderBufferSizeNeeded());
	EXPECT_EQ(0u, unbounded.data().ParticleCount);
	unbounded->update(1);
	EXPECT_EQ(300u, unbounded.data(1).ParticleCount);
	EXPECT_EQ(1800u, unbounded.data(1).Indices.size());

	// an outside buffer too small: only the quads that fit are written
	System outside;
	outside.at<s32>("MaxParticles") = 0;
	outside.set("BirthRate", 10);
	outside.set("Life", 10);
	std::vector<u8> block(144 * 3 + 100, 0xAB);
	outside->setRenderBuffer(block.data(), 144 * 3);
	outside->init();
	outside->update(1);
	const PRenderData& d = outside.data();
	EXPECT_EQ(3u, d.ParticleCount);
	EXPECT_EQ(18u, d.Indices.size());
	for (size_t i = 144 * 3; i < block.size(); ++i)
		ASSERT_EQ(0xAB, block[i]);
	EXPECT_FALSE(outside.at<bool>("AllocateBuffer"));

	// without a template nothing is built
	System bare;
	*static_cast<scene::IMeshBuffer**>(bare->getParameter("RenderMesh")) = nullptr;
	bare.set("Life", 10);
	bare->init();
	bare->update(1);
	EXPECT_EQ(0u, bare.data().ParticleCount);
}

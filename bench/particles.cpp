// Particle ticks beside OpenSceneGraph's particle system, and camera-facing billboards
// through the GL ES driver (GL calls counted, not executed) with its dynamic batching
// on and off.
//  - tick<N>: N live particles of a box emitter's making, one tick of the fade-out,
//    gravity and size affectors, ageing and movement; beside osgParticle updating N
//    particles with an acceleration operator and colour, alpha and size ranges over life.
//  - quads<N>: the same N particles rebuilt as camera-facing quads (render without drawing).
//  - billboards200: one frame of 200 billboards; "calls" is GL draws per frame.
// After the run the program prints the time ratios.
//
// Instructions under callgrind: run one case alone and collect only its measured function,
//   valgrind --tool=callgrind --toggle-collect='*measured*' ./bench_particles --callgrind tick 16250 50
// (cases: tick, quads, osg, batched, unbatched; the second number is the particle count,
// ignored by the billboard cases); Ir divided by the repeats and the particles (or
// billboards) is the figure.

#include "bench/support/RatioReporter.h"
#include "engine/nodes/CParticleSystemSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"

#include <osg/FrameStamp>
#include <osg/NodeVisitor>
#include <osgParticle/AccelOperator>
#include <osgParticle/ModularProgram>
#include <osgParticle/ParticleSystem>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace ruv;

namespace
{

// ---- the engine's particles

struct SEngineParticles
{
	explicit SEngineParticles(u32 count)
	{
		Driver = video::createNullDriver(nullptr, core::dimension2d<s32>(480, 320));
		Smgr = new scene::CSceneManager(Driver, nullptr, nullptr);
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 20, -80), core::vector3df(0, 20, 0));
		Smgr->update(0);
		Node = static_cast<scene::CParticleSystemSceneNode*>(Smgr->addParticleSystemSceneNode(false));
		// count / 2 per second for two seconds: count particles in one tick
		scene::IParticleEmitter* e = Node->createBoxEmitter(core::aabbox3df(-10, 0, -10, 10, 30, 10),
			core::vector3df(0, 0.03f, 0), count / 2, count / 2, video::SColor(0xFF000000u),
			video::SColor(0xFFFFFFFFu), 1000000000u, 1000000000u, 20);
		Node->setEmitter(e);
		e->drop();
		scene::IParticleAffector* a[3] = {Node->createFadeOutParticleAffector(video::SColor(0u), 2000),
			Node->createGravityAffector(core::vector3df(0, -0.003f, 0), 1500), Node->createSizeAffector(4.f, 20.f, 500, 500)};
		for (scene::IParticleAffector* x : a)
		{
			Node->addAffector(x);
			x->drop();
		}
		Node->doParticleSystem(Now);
		Now += 2000;
		Node->doParticleSystem(Now);
		// no more emission: every tick sees the same count
		Node->getEmitter()->setMinParticlesPerSecond(0);
		Node->getEmitter()->setMaxParticlesPerSecond(0);
	}
	~SEngineParticles()
	{
		Smgr->drop();
		Driver->drop();
	}
	video::IVideoDriver* Driver;
	scene::CSceneManager* Smgr;
	scene::CParticleSystemSceneNode* Node;
	u32 Now = 1000;
};

__attribute__((noinline)) void measuredTick(SEngineParticles& s)
{
	s.Now += 16;
	s.Node->doParticleSystem(s.Now);
}

__attribute__((noinline)) void measuredQuads(SEngineParticles& s)
{
	s.Node->render(nullptr);
}

// ---- OpenSceneGraph's particles

struct SOsgParticles
{
	explicit SOsgParticles(u32 count)
	{
		System = new osgParticle::ParticleSystem;
		osgParticle::Particle& t = System->getDefaultParticleTemplate();
		t.setLifeTime(1e6);
		t.setColorRange(osgParticle::rangev4(osg::Vec4(0, 0, 0, 1), osg::Vec4(1, 1, 1, 0)));
		t.setAlphaRange(osgParticle::rangef(1.f, 0.f));
		t.setSizeRange(osgParticle::rangef(0.f, 4.f));
		for (u32 i = 0; i < count; ++i)
		{
			osgParticle::Particle* p = System->createParticle(nullptr);
			p->setPosition(osg::Vec3((f32)(i % 20) - 10.f, (f32)(i % 30), (f32)(i % 17) - 8.f));
			p->setVelocity(osg::Vec3(0, 0.03f, 0));
		}
		Program = new osgParticle::ModularProgram;
		Program->setParticleSystem(System.get());
		Program->setReferenceFrame(osgParticle::ParticleProcessor::ABSOLUTE_RF);
		Accel = new osgParticle::AccelOperator;
		Accel->setAcceleration(osg::Vec3(0, -3.f, 0));
		Program->addOperator(Accel.get());
		Stamp = new osg::FrameStamp;
		Visitor.setFrameStamp(Stamp.get());
	}
	osg::ref_ptr<osgParticle::ParticleSystem> System;
	osg::ref_ptr<osgParticle::ModularProgram> Program;
	osg::ref_ptr<osgParticle::AccelOperator> Accel;
	osg::ref_ptr<osg::FrameStamp> Stamp;
	osg::NodeVisitor Visitor;
	int Frame = 0;
};

// The modular program's own loop (begin, every particle, end) and the system's update.
__attribute__((noinline)) void measuredOsgTick(SOsgParticles& s)
{
	const double dt = 0.016;
	s.Stamp->setFrameNumber(++s.Frame);
	s.Stamp->setSimulationTime(s.Frame * dt);
	s.Accel->beginOperate(s.Program.get());
	const int n = s.System->numParticles();
	for (int i = 0; i < n; ++i)
	{
		osgParticle::Particle* p = s.System->getParticle(i);
		if (p->isAlive())
			s.Accel->operate(p, dt);
	}
	s.Accel->endOperate();
	s.System->update(dt, s.Visitor);
}

// ---- billboards through the GL ES driver

struct SBillboards
{
	explicit SBillboards(bool batching) : Counter(false)
	{
		setProcessBufferHeapSize(262144);
		SVezirariCreationParameters p;
		p.WindowSize = core::dimension2d<s32>(480, 320);
		Driver = new video::COpenGLESDriver(p, nullptr);
		Driver->initDriver(p.WindowSize, false, false);
		Driver->setOption(video::EDO_BATCHING, batching);
		Smgr = new scene::CSceneManager(Driver, nullptr, nullptr);
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
		for (int i = 0; i < 200; ++i)
		{
			scene::ISceneNode* b = Smgr->addBillboardSceneNode(nullptr, core::dimension2d<f32>(4, 4),
				core::vector3df((f32)(i % 20) * 5.f - 50.f, (f32)(i / 20) * 5.f - 25.f, (f32)(i % 7)));
			b->getMaterial(0)->setFlag(video::EMF_LIGHTING, false);
		}
	}
	~SBillboards()
	{
		Smgr->drop();
		Driver->drop();
		setProcessBufferHeapSize(0);
	}
	video::CGLCallCounter Counter;
	video::COpenGLESDriver* Driver;
	scene::CSceneManager* Smgr;
};

__attribute__((noinline)) void measuredBillboards(SBillboards& s)
{
	s.Smgr->update(16.f);
	s.Driver->beginScene();
	s.Smgr->drawAll();
	s.Driver->endScene();
}

// ---- runs

void BM_EngineTick(benchmark::State& st)
{
	SEngineParticles s((u32)st.range(0));
	for (auto _ : st)
		measuredTick(s);
	st.counters["particles"] = s.Node->getNumberOfParticles();
}

void BM_EngineQuads(benchmark::State& st)
{
	SEngineParticles s((u32)st.range(0));
	for (auto _ : st)
		measuredQuads(s);
	st.counters["particles"] = s.Node->getNumberOfParticles();
}

void BM_OsgTick(benchmark::State& st)
{
	SOsgParticles s((u32)st.range(0));
	for (auto _ : st)
		measuredOsgTick(s);
	st.counters["particles"] = s.System->numParticles() - s.System->numDeadParticles();
}

void BM_Billboards(benchmark::State& st)
{
	SBillboards s(st.range(0) != 0);
	s.Counter.reset();
	for (auto _ : st)
		measuredBillboards(s);
	st.counters["calls"] = benchmark::Counter((double)s.Counter.drawCalls() / (double)st.iterations());
}

int runCallgrindCase(const char* which, u32 count, int repeats)
{
	if (!std::strcmp(which, "tick") || !std::strcmp(which, "quads"))
	{
		SEngineParticles s(count);
		for (int r = 0; r < repeats; ++r)
			which[0] == 't' ? measuredTick(s) : measuredQuads(s);
		return 0;
	}
	if (!std::strcmp(which, "osg"))
	{
		SOsgParticles s(count);
		for (int r = 0; r < repeats; ++r)
			measuredOsgTick(s);
		return 0;
	}
	if (!std::strcmp(which, "batched") || !std::strcmp(which, "unbatched"))
	{
		SBillboards s(which[0] == 'b');
		for (int r = 0; r < repeats; ++r)
			measuredBillboards(s);
		return 0;
	}
	return 1;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 5 && std::strcmp(argv[1], "--callgrind") == 0)
		return runCallgrindCase(argv[2], (u32)std::atoi(argv[3]), std::atoi(argv[4]));
	os::Randomizer::reset();
	for (long n : {1000L, 10000L, 16250L})
	{
		const std::string job = "tick" + std::to_string(n);
		benchmark::RegisterBenchmark((job + "/engine").c_str(), BM_EngineTick)->Arg(n);
		benchmark::RegisterBenchmark((job + "/osg").c_str(), BM_OsgTick)->Arg(n);
		benchmark::RegisterBenchmark(("quads" + std::to_string(n) + "/engine").c_str(), BM_EngineQuads)->Arg(n);
	}
	benchmark::RegisterBenchmark("billboards200/engine", BM_Billboards)->Arg(1)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("billboards200/unbatched", BM_Billboards)->Arg(0)->Unit(benchmark::kMicrosecond);
	return kvbench::runWithRatios(argc, argv, "engine");
}

// Animated mesh nodes in a scene: 100 nodes each playing its own copy of the skinning
// benchmark's character (60 joints, 5,000 vertices of 4 weights), and 100 nodes playing
// a two-frame mesh. One frame is the scene manager's update, then drawAll through the
// GL ES driver, whose GL calls are counted and not executed.
//  - skinned100/ours: the 100 skinned nodes;
//    skinned100/meshes: the same 100 meshes animated and skinned by hand at the same
//    frames, the work the nodes cannot avoid;
//    skinned100/osg: osgAnimation updating 100 instances of the same rig, skinned in
//    software, in one update traversal.
//  - all200/ours: all 200 nodes; all200/meshes: the skinned meshes' work plus each
//    two-frame node's frame look-up.
// The program prints ours/peer time ratios after the table, and checks first that a node
// and the osgAnimation rig pose the character alike at the same time.
//
// Instructions per node, repeatable under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_animated_mesh_node --instructions [frames]
// Each phase dumps its own counts, named after the phase (callgrind_annotate prints a
// dump's total); divide by frames and nodes. The nodes' overhead is nodes_skinned100
// over meshes_skinned100, and nodes_all200 over meshes_all200.

#include "bench/support/RatioReporter.h"
#include "bench/support/SkinnedCharacter.h"
#include "engine/core/ruvMath.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/skinned/CAnimatedMeshSceneNode.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

const u32 kNodes = 100;
//! The frame step in milliseconds: 0.4 of a key at the nodes' 25 frames per second.
const u32 kStepMs = 16;
//! The nodes' speed in frames per millisecond and their loop, as a node sets them: the
//! character's frame count is its last key's frame, and a node loops up to the frame
//! before it.
const f32 kFramesPerMs = kvbench::kCharacterFramesPerSecond * 0.001f;
const u32 kLoopMs = (u32)((f32)(kvbench::kCharacterKeys - 2) / kFramesPerMs);

//! The frame a looping node from frame 0 shows after ms milliseconds.
f32 characterFrame(u32 ms)
{
	return kFramesPerMs * (f32)(ms % kLoopMs);
}

//! A two-frame mesh: an 8 by 8 grid of vertices, flat in frame 0 and waved in frame 1.
SAnimatedMesh* twoFrameMesh()
{
	SAnimatedMesh* a = new (EMH_DEFAULT) SAnimatedMesh();
	for (u32 f = 0; f < 2; ++f)
	{
		SMesh* m = new (EMH_DEFAULT) SMesh();
		SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
		const u32 n = 8;
		for (u32 y = 0; y < n; ++y)
			for (u32 x = 0; x < n; ++x)
				b->Vertices.push_back(video::S3DVertex((f32)x * 0.1f, (f32)y * 0.1f,
					f == 0 ? 0.f : 0.05f * std::sin((f32)(x + y)), 0, 0, -1, video::SColor(255, 200, 120, 60),
					(f32)x / (f32)(n - 1), (f32)y / (f32)(n - 1)));
		for (u32 y = 0; y + 1 < n; ++y)
			for (u32 x = 0; x + 1 < n; ++x)
			{
				const u16 i = (u16)(y * n + x);
				for (u16 k : {i, (u16)(i + 1), (u16)(i + n), (u16)(i + 1), (u16)(i + n + 1), (u16)(i + n)})
					b->Indices.push_back(k);
			}
		b->recalculateBoundingBox();
		m->addMeshBuffer(b);
		b->drop();
		m->recalculateBoundingBox();
		a->addMesh(m);
		m->drop();
	}
	a->recalculateBoundingBox();
	return a;
}

//! The drawing character: its vertices joined into triangles.
const kvtest::SkinnedMeshDesc& drawnCharacter()
{
	static const kvtest::SkinnedMeshDesc d = kvbench::character(true);
	return d;
}

//! A scene of animated mesh nodes before a camera, on the counted GL ES driver, with the
//! virtual timer stopped at 0 so that every node starts its loop at frame 0.
struct SNodeScene
{
	SNodeScene(u32 skinned, u32 framed) : Counter(false)
	{
		setProcessBufferHeapSize(262144);
		os::Timer::stopTimer();
		os::Timer::setTime(0);
		SVezirariCreationParameters p;
		p.WindowSize = core::dimension2d<s32>(480, 320);
		Driver = new video::COpenGLESDriver(p, nullptr);
		Driver->initDriver(p.WindowSize, false, false);
		Smgr = new CSceneManager(Driver, nullptr, nullptr);
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 5, -30), core::vector3df(0, 5, 0));
		// side by side in rows, all in sight, so that none is culled
		for (u32 i = 0; i < skinned; ++i)
		{
			CSkinnedMesh* m = kvbench::buildCharacter(drawnCharacter());
			add(m, i, 0.f);
			m->drop();
		}
		SAnimatedMesh* two = twoFrameMesh();
		for (u32 i = 0; i < framed; ++i)
			add(two, i, -2.f);
		two->drop();
	}
	~SNodeScene()
	{
		Smgr->drop();
		Driver->drop();
		setProcessBufferHeapSize(0);
	}
	SNodeScene(const SNodeScene&) = delete;
	SNodeScene& operator=(const SNodeScene&) = delete;

	void add(IAnimatedMesh* mesh, u32 i, f32 y)
	{
		ISceneNode* n = Smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1,
			core::vector3df((f32)(i % 20) - 10.f, y + (f32)(i / 20) * 0.3f, (f32)(i / 20)));
		Nodes.push_back(static_cast<CAnimatedMeshSceneNode*>(n));
	}

	//! One frame, kStepMs after the last.
	void frame()
	{
		Ms += kStepMs;
		os::Timer::setTime(Ms);
		Smgr->update(SCENE_TIME_FROM_TIMER);
		Driver->beginScene();
		Smgr->drawAll();
		Driver->endScene();
	}

	video::CGLCallCounter Counter;
	video::COpenGLESDriver* Driver;
	CSceneManager* Smgr;
	std::vector<CAnimatedMeshSceneNode*> Nodes;
	u32 Ms = 0;
};

//! What the nodes' meshes must do in any case: each skinned mesh animated to the frame
//! and skinned, and each two-frame node's frame mesh looked up.
struct SMeshWork
{
	SMeshWork(u32 skinned, u32 framed) : Framed(framed)
	{
		for (u32 i = 0; i < skinned; ++i)
			Meshes.push_back(kvbench::buildCharacter(drawnCharacter()));
		Two = twoFrameMesh();
	}
	~SMeshWork()
	{
		for (CSkinnedMesh* m : Meshes)
			m->drop();
		Two->drop();
	}
	SMeshWork(const SMeshWork&) = delete;
	SMeshWork& operator=(const SMeshWork&) = delete;

	void frame()
	{
		Ms += kStepMs;
		const f32 f = characterFrame(Ms);
		for (CSkinnedMesh* m : Meshes)
		{
			m->animateMesh(f, 1.f);
			m->skinMesh();
			benchmark::DoNotOptimize(m->getMeshBuffers()[0]->getVertices());
		}
		// the two-frame loop is 40 ms long
		const s32 twoFrame = core::truncToS32(kFramesPerMs * (f32)(Ms % 40));
		for (u32 i = 0; i < Framed; ++i)
			benchmark::DoNotOptimize(Two->getMesh(twoFrame, 255, 0, 1));
	}

	std::vector<CSkinnedMesh*> Meshes;
	SAnimatedMesh* Two;
	u32 Framed;
	u32 Ms = 0;
};

//! osgAnimation's side: the instances under one group, updated by one traversal.
struct SOsgInstances
{
	explicit SOsgInstances(u32 count)
	{
		Root = new osg::Group;
		CSkinnedMesh* ours = kvbench::buildCharacter(drawnCharacter());
		for (u32 i = 0; i < count; ++i)
		{
			Characters.emplace_back(new kvbench::OsgCharacter(drawnCharacter(), *ours));
			Root->addChild(Characters.back()->Root.get());
		}
		ours->drop();
	}
	~SOsgInstances()
	{
		for (kvbench::OsgCharacter* c : Characters)
			delete c;
	}
	SOsgInstances(const SOsgInstances&) = delete;
	SOsgInstances& operator=(const SOsgInstances&) = delete;

	void frame()
	{
		Ms += kStepMs;
		Updater.frame(Root.get(), characterFrame(Ms));
	}

	osg::ref_ptr<osg::Group> Root;
	std::vector<kvbench::OsgCharacter*> Characters;
	kvbench::OsgUpdater Updater;
	u32 Ms = 0;
};

// ---- benchmarks

void BM_Nodes(benchmark::State& state)
{
	SNodeScene s((u32)state.range(0), (u32)state.range(1));
	s.frame();
	s.Counter.reset();
	for (auto _ : state)
		s.frame();
	state.SetItemsProcessed(state.iterations() * (s64)s.Nodes.size());
	state.counters["calls"] = benchmark::Counter((double)s.Counter.total() / (double)state.iterations());
	s64 drawn = 0;
	for (CAnimatedMeshSceneNode* n : s.Nodes)
		drawn += n->getRenderCallCount();
	state.counters["drawn"] = (double)drawn;
}

void BM_Meshes(benchmark::State& state)
{
	SMeshWork w((u32)state.range(0), (u32)state.range(1));
	w.frame();
	for (auto _ : state)
		w.frame();
	state.SetItemsProcessed(state.iterations() * (state.range(0) + state.range(1)));
}

void BM_Osg(benchmark::State& state)
{
	SOsgInstances o((u32)state.range(0));
	o.frame();
	for (auto _ : state)
	{
		o.frame();
		benchmark::DoNotOptimize(o.Characters[0]->Rig->getVertexArray());
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

//! A node and the osgAnimation rig pose the character alike over some frames, every node
//! is drawn once a frame, and the node shows the frame the meshes' work assumes; prints
//! the largest differences.
bool checkAgreement()
{
	SNodeScene s(2, 2);
	SOsgInstances o(1);
	f32 vertexError = 0.f, frameError = 0.f;
	bool allDrawn = true;
	for (u32 i = 0; i < 40; ++i)
	{
		for (u32 k = 0; k < 7; ++k)
		{
			s.frame();
			o.frame();
		}
		for (CAnimatedMeshSceneNode* n : s.Nodes)
			allDrawn = allDrawn && n->getRenderCallCount() == 1;
		frameError = std::max(frameError, std::fabs(s.Nodes[0]->getFrameNr() - characterFrame(s.Ms)));
		CSkinnedMesh* m = static_cast<CSkinnedMesh*>(s.Nodes[0]->getMesh());
		for (u32 v = 0; v < kvbench::kCharacterVertices; v += 7)
		{
			const core::vector3df a = *m->getMeshBuffers()[0]->getPosition(v);
			const osg::Vec3 b = o.Characters[0]->position(v);
			vertexError = std::max(vertexError, (a - core::vector3df(b.x(), b.y(), b.z())).getLength());
		}
	}
	std::printf("largest difference against osgAnimation: vertex %.2g, node frame %.2g; %s\n", vertexError,
		frameError, allDrawn ? "every node drawn once a frame" : "nodes not drawn");
	return vertexError < 1e-3f && frameError < 1e-4f && allDrawn;
}

template <class T>
void countPhase(T& work, u32 frames, const char* name, u32 nodes)
{
	work.frame();
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (u32 i = 0; i < frames; ++i)
		work.frame();
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT(name);
	std::printf("%-18s %u frames of %u nodes or meshes: divide its Ir by %u for one\n", name, frames, nodes,
		frames * nodes);
}

int countInstructions(u32 frames)
{
	{
		SMeshWork w(kNodes, 0);
		countPhase(w, frames, "meshes_skinned100", kNodes);
	}
	{
		SNodeScene s(kNodes, 0);
		countPhase(s, frames, "nodes_skinned100", kNodes);
	}
	{
		SNodeScene s(0, kNodes);
		countPhase(s, frames, "nodes_twoframe100", kNodes);
	}
	{
		SMeshWork w(kNodes, kNodes);
		countPhase(w, frames, "meshes_all200", 2 * kNodes);
	}
	{
		SNodeScene s(kNodes, kNodes);
		countPhase(s, frames, "nodes_all200", 2 * kNodes);
	}
	{
		SOsgInstances o(kNodes);
		countPhase(o, frames, "osg_skinned100", kNodes);
	}
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	os::Printer::setLogLevel(ELL_NONE);
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions(i + 1 < argc ? (u32)std::max(1, std::atoi(argv[i + 1])) : 10u);
	if (!checkAgreement())
	{
		std::printf("the node and the rig disagree: the ratios would compare different work\n");
		return 1;
	}
	const s64 n = kNodes;
	benchmark::RegisterBenchmark("skinned100/ours", BM_Nodes)->Args({n, 0})->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("skinned100/meshes", BM_Meshes)->Args({n, 0})->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("skinned100/osg", BM_Osg)->Args({n})->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("all200/ours", BM_Nodes)->Args({n, n})->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("all200/meshes", BM_Meshes)->Args({n, n})->Unit(benchmark::kMillisecond);
	return kvbench::runWithRatios(argc, argv, "ours");
}

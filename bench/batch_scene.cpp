// A static scene of 500 or 2,000 mesh nodes (24 to 200 vertices, four materials, one node
// in ten transparent) seen by a camera that turns a little every frame, drawn three ways
// through the GL ES driver with GL counted but not executed: compiled once into a batch
// scene node, the nodes one by one, and the nodes one by one through the driver's dynamic
// batch. Beside it, the batch node's segment culling against Bullet's btDbvt::collideKDOP
// on the same boxes and frustum planes.
//
// BATCH_SCENE_INTERLEAVED=1 makes the nodes in random material order instead of material
// by material.
//
// Instructions per frame under callgrind, one case alone ("batch", "nodes" or "dynamic"):
//   valgrind --tool=callgrind --toggle-collect='*measuredFrame*' ./bench_batch_scene --callgrind batch 2000 20
// Segment culling alone: "cull" (ours) or "bullet" with --toggle-collect='*measuredCull*'.
// Instructions per RegisterSegmentId call (every segment registered each frame):
//   valgrind --tool=callgrind --toggle-collect='*RegisterSegmentId*' ./bench_batch_scene --callgrind register 2000 20
#include "bench/support/RatioReporter.h"
#include "engine/batch/CBatchMesh.h"
#include "engine/batch/CBatchSceneNode.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "game/world/ManualBatchCompileCallback.h"
#include "game/world/ManualBatchSceneNode.h"

// Bullet's box classification leaves two corners unset in a switch the compiler cannot see through
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#pragma GCC diagnostic pop
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ruv;

namespace
{

enum EMode
{
	EM_BATCH,
	EM_NODES,
	EM_DYNAMIC
};

//! Exposes the scene manager's list reset, so that registration can be timed alone.
class CBenchSceneManager : public scene::CSceneManager
{
public:
	explicit CBenchSceneManager(video::IVideoDriver* driver) : CSceneManager(driver, nullptr, nullptr) {}
	void clearLists() { clearRenderLists(); }
};

//! A flat square of n × n quads, (n + 1)² vertices, facing -z.
scene::SMeshBuffer* gridBuffer(f32 size, u32 n, const video::SMaterial& m)
{
	scene::SMeshBuffer* b = new (EMH_DEFAULT) scene::SMeshBuffer();
	for (u32 y = 0; y <= n; ++y)
		for (u32 x = 0; x <= n; ++x)
			b->Vertices.push_back(video::S3DVertex(size * ((f32)x / n - 0.5f), size * ((f32)y / n - 0.5f),
				0.f, 0, 0, -1, video::SColor(m.getMaterialType() == video::EMT_SOLID ? 255 : 128, 200, x * 9, y * 9),
				(f32)x / n, (f32)y / n));
	for (u32 y = 0; y < n; ++y)
		for (u32 x = 0; x < n; ++x)
		{
			const u16 i = (u16)(y * (n + 1) + x);
			for (u16 k : {i, (u16)(i + 1), (u16)(i + n + 2), i, (u16)(i + n + 2), (u16)(i + n + 1)})
				b->Indices.push_back(k);
		}
	b->recalculateBoundingBox();
	b->Material = m;
	return b;
}

video::SMaterial material(u32 kind)
{
	video::SMaterial m;
	m.setFlag(video::EMF_LIGHTING, false);
	switch (kind)
	{
	case 0:
		break;
	case 1:
		m.setFlag(video::EMF_BACK_FACE_CULLING, false);
		break;
	case 2:
		m.setFlag(video::EMF_FOG_ENABLE, true);
		break;
	default:
		m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
		break;
	}
	return m;
}

//! The scene, its driver and its camera; GL calls are counted, never executed.
struct SScene
{
	SScene(u32 nodeCount, EMode mode) : Counter(false), Mode(mode)
	{
		setProcessBufferHeapSize(4 << 20);
		SVezirariCreationParameters p;
		p.WindowSize = core::dimension2d<s32>(480, 320);
		Driver = new video::COpenGLESDriver(p, nullptr);
		Driver->initDriver(p.WindowSize, false, false);
		Smgr = new CBenchSceneManager(Driver);
		Camera = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
		Group = Smgr->addEmptySceneNode();
		// four materials: three solid, and the transparent one on every tenth node. The solid
		// list orders entries without a material by node address, and compiling cuts a batch
		// wherever the material changes: the nodes are made material by material, as a level
		// loads its models, so that the batches follow the materials (made interleaved, the
		// 2,000 nodes compile into about 270 batches instead of a handful).
		srand(7);
		struct SPlaced
		{
			u32 Kind, Grid;
			core::vector3df Pos;
			f32 Angle;
		};
		std::vector<SPlaced> placed(nodeCount);
		for (u32 i = 0; i < nodeCount; ++i)
		{
			SPlaced& n = placed[i];
			n.Kind = i % 10 == 9 ? 3 : i % 3;
			n.Grid = 4 + (u32)rand() % 10; // 25 to 196 vertices
			n.Angle = (f32)rand() / RAND_MAX * 6.2832f;
			const f32 radius = 40.f + (f32)rand() / RAND_MAX * 400.f;
			n.Pos = core::vector3df(std::cos(n.Angle) * radius, ((f32)rand() / RAND_MAX - 0.5f) * 60.f,
				std::sin(n.Angle) * radius);
		}
		const char* order = std::getenv("BATCH_SCENE_INTERLEAVED");
		const bool interleaved = order && *order && *order != '0';
		for (u32 kind = 0; kind < 4; ++kind)
			for (u32 i = 0; i < nodeCount; ++i)
			{
				const SPlaced& n = placed[i];
				if (interleaved ? kind != 0 : n.Kind != kind)
					continue;
				scene::SMesh* mesh = new (EMH_DEFAULT) scene::SMesh();
				scene::SMeshBuffer* b = gridBuffer(6.f, n.Grid, material(n.Kind));
				mesh->addMeshBuffer(b);
				b->drop();
				mesh->recalculateBoundingBox();
				Smgr->addMeshSceneNode(mesh, Group, (s32)i, n.Pos, core::vector3df(0, n.Angle * 57.3f, 0));
				mesh->drop();
			}
		Smgr->update(0);
		if (mode == EM_BATCH)
		{
			Mesh = new (EMH_DEFAULT) scene::CBatchMesh<scene::SNodeSegment>();
			Batch = new (EMH_DEFAULT) scene::CBatchSceneNode<scene::SNodeSegment>(-1, Mesh, false);
			Smgr->getRootSceneNode()->addChild(Batch);
			// compiled with culling off, as the game compiles its level
			Smgr->disableCulling();
			Batch->compile(Group, false, 0x1000000, 0x400000);
			Smgr->enableCulling();
			Group->setVisible(false);
		}
		Driver->setOption(video::EDO_BATCHING, mode == EM_DYNAMIC);
		Counter.reset();
	}
	~SScene()
	{
		if (Batch)
		{
			Batch->drop();
			Mesh->drop();
		}
		Smgr->drop();
		Driver->drop();
		setProcessBufferHeapSize(0);
	}

	//! Turns the camera a little: about a sixth of the ring is in view.
	void turn()
	{
		++Frame;
		const f32 a = (f32)Frame * 0.01f;
		Camera->setTarget(core::vector3df(std::cos(a) * 100.f, 0, std::sin(a) * 100.f));
	}

	//! Solid batches with a visible segment this frame (the transparent batches' lists are
	//! spent by the time the frame ends).
	u32 visibleSolidBatches() const
	{
		u32 solid = 0;
		for (u32 j = 0; j < Batch->getSolidBatchCount(); ++j)
			solid += Batch->getBatchInfo(j)->VisibleCount ? 1 : 0;
		return solid;
	}

	video::CGLCallCounter Counter;
	EMode Mode;
	video::COpenGLESDriver* Driver;
	CBenchSceneManager* Smgr;
	scene::ICameraSceneNode* Camera;
	scene::ISceneNode* Group;
	scene::CBatchMesh<scene::SNodeSegment>* Mesh = nullptr;
	scene::CBatchSceneNode<scene::SNodeSegment>* Batch = nullptr;
	u32 Frame = 0;
};

__attribute__((noinline)) void measuredFrame(SScene& s)
{
	s.turn();
	os::Timer::tick();
	s.Smgr->update(16.f);
	s.Driver->beginScene();
	s.Smgr->drawAll();
	s.Driver->endScene();
}

void BM_Frame(benchmark::State& st, EMode mode)
{
	SScene s((u32)st.range(0), mode);
	u32 solid = 0;
	for (auto _ : st)
	{
		measuredFrame(s);
		solid += s.Batch ? s.visibleSolidBatches() : 0;
	}
	const double frames = (double)st.iterations();
	st.counters["draws"] = benchmark::Counter((double)s.Counter.drawCalls() / frames);
	if (s.Batch)
		st.counters["visSolidBatches"] = benchmark::Counter(solid / frames);
}

// ---- segment culling

//! Counts the leaves the frustum reaches.
struct SLeafCounter : btDbvt::ICollide
{
	void Process(const btDbvtNode*) override { ++Leaves; }
	u32 Leaves = 0;
};

//! The compiled segments' boxes in a Bullet tree, and the frustum planes as Bullet wants them.
struct SBulletCull
{
	explicit SBulletCull(const SScene& s)
	{
		for (u32 j = 0; j < s.Mesh->getBatchCount(); ++j)
			for (u32 k = 0; k < s.Mesh->getSegmentCount(j); ++k)
			{
				core::aabbox3df b;
				s.Mesh->getSegmentBoundingBox(j, k, b);
				Tree.insert(btDbvtVolume::FromMM(btVector3(b.minCorner.X, b.minCorner.Y, b.minCorner.Z),
								btVector3(b.maxCorner.X, b.maxCorner.Y, b.maxCorner.Z)),
					nullptr);
			}
		Tree.optimizeTopDown();
	}
	//! Ours keep the inside behind each plane, Bullet's in front of it.
	u32 cull(const scene::SViewFrustum& f)
	{
		btVector3 normals[6];
		btScalar offsets[6];
		for (int i = 0; i < 6; ++i)
		{
			normals[i] = btVector3(-f.planes[i].normal.X, -f.planes[i].normal.Y, -f.planes[i].normal.Z);
			offsets[i] = -f.planes[i].d;
		}
		SLeafCounter counter;
		btDbvt::collideKDOP(Tree.m_root, normals, offsets, 6, counter);
		return counter.Leaves;
	}
	btDbvt Tree;
};

//! The visible segments of the solid batches, this frame.
u32 visibleSolidSegments(const SScene& s)
{
	u32 n = 0;
	for (u32 j = 0; j < s.Batch->getSolidBatchCount(); ++j)
		n += s.Batch->getBatchInfo(j)->VisibleCount;
	return n;
}

__attribute__((noinline)) void measuredCullOurs(SScene& s)
{
	s.turn();
	os::Timer::tick();
	s.Camera->OnRegisterSceneNode(); // the frustum of the new target
	s.Batch->OnRegisterSceneNode();
	s.Smgr->clearLists();
}

__attribute__((noinline)) void measuredCullBullet(SScene& s, SBulletCull& b, u32& leaves)
{
	s.turn();
	s.Camera->OnRegisterSceneNode();
	leaves += b.cull(*s.Camera->getViewFrustum());
	s.Smgr->clearLists();
}

void BM_CullOurs(benchmark::State& st)
{
	SScene s((u32)st.range(0), EM_BATCH);
	u32 visible = 0;
	for (auto _ : st)
	{
		measuredCullOurs(s);
		visible += visibleSolidSegments(s);
	}
	st.counters["visSolid"] = benchmark::Counter(visible / (double)st.iterations());
}

void BM_CullBullet(benchmark::State& st)
{
	SScene s((u32)st.range(0), EM_BATCH);
	SBulletCull bullet(s);
	u32 leaves = 0;
	for (auto _ : st)
		measuredCullBullet(s, bullet, leaves);
	st.counters["visible"] = benchmark::Counter(leaves / (double)st.iterations());
}

// ---- the game's per-segment registration

int runRegister(u32 nodes, int frames)
{
	SScene s(nodes, EM_NODES);
	scene::CBatchMesh<scene::SNodeSegment>* mesh = new (EMH_DEFAULT) scene::CBatchMesh<scene::SNodeSegment>();
	ManualBatchSceneNode* node = new (EMH_DEFAULT) ManualBatchSceneNode(-1, mesh);
	s.Smgr->getRootSceneNode()->addChild(node);
	ManualBatchCompileCallback callback(s.Smgr);
	mesh->setCompileCallback(&callback);
	s.Smgr->disableCulling();
	node->compile(s.Group, false, 0x1000000, 0x400000);
	s.Smgr->enableCulling();
	mesh->setCompileCallback(nullptr);
	node->EndCompilation();
	BatchSegmentGroup* all = node->GetSegmentGroup(s.Group);
	if (!all)
		return 1;
	for (int f = 0; f < frames; ++f)
	{
		os::Timer::tick();
		node->BeginRegistering();
		for (u32 i = 0; i < all->ids.size(); ++i)
			node->RegisterSegmentId(all->ids[i]);
	}
	std::printf("%u segments registered a frame\n", all->ids.size());
	node->drop();
	mesh->drop();
	return 0;
}

int runCallgrindCase(const char* which, u32 nodes, int frames)
{
	if (!std::strcmp(which, "register"))
		return runRegister(nodes, frames);
	if (!std::strcmp(which, "cull") || !std::strcmp(which, "bullet"))
	{
		SScene s(nodes, EM_BATCH);
		SBulletCull b(s);
		u32 leaves = 0;
		for (int f = 0; f < frames; ++f)
			if (which[0] == 'c')
				measuredCullOurs(s);
			else
				measuredCullBullet(s, b, leaves);
		return 0;
	}
	EMode mode;
	if (!std::strcmp(which, "batch"))
		mode = EM_BATCH;
	else if (!std::strcmp(which, "nodes"))
		mode = EM_NODES;
	else if (!std::strcmp(which, "dynamic"))
		mode = EM_DYNAMIC;
	else
		return 1;
	SScene s(nodes, mode);
	u32 solid = 0;
	for (int f = 0; f < frames; ++f)
	{
		measuredFrame(s);
		solid += s.Batch ? s.visibleSolidBatches() : 0;
	}
	std::printf("%s: %.1f draws a frame", which, (double)s.Counter.drawCalls() / frames);
	if (s.Batch)
		std::printf(", %.1f solid batches of %u in view, %u batches in all", (double)solid / frames,
			s.Batch->getSolidBatchCount(), s.Mesh->getBatchCount());
	std::printf("\n");
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 5 && std::strcmp(argv[1], "--callgrind") == 0)
		return runCallgrindCase(argv[2], (u32)std::atoi(argv[3]), std::atoi(argv[4]));
	for (long n : {500, 2000})
	{
		const std::string job = "frame" + std::to_string(n);
		benchmark::RegisterBenchmark((job + "/batch").c_str(), BM_Frame, EM_BATCH)->Arg(n)->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark((job + "/nodes").c_str(), BM_Frame, EM_NODES)->Arg(n)->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark((job + "/dynamic").c_str(), BM_Frame, EM_DYNAMIC)
			->Arg(n)
			->Unit(benchmark::kMicrosecond);
		const std::string cull = "cull" + std::to_string(n);
		benchmark::RegisterBenchmark((cull + "/batch").c_str(), BM_CullOurs)->Arg(n)->Unit(benchmark::kMicrosecond);
		benchmark::RegisterBenchmark((cull + "/bullet").c_str(), BM_CullBullet)->Arg(n)->Unit(benchmark::kMicrosecond);
	}
	return kvbench::runWithRatios(argc, argv, "batch");
}

// Frustum gathering of the mesh octree on a 50,000-triangle hill beside Bullet's
// dynamic bounding-volume tree (btDbvt) built on the same triangles' boxes and queried
// with collideKDOP on the same six planes, for 100 camera poses:
//  - gather: one query per pose, the octree filling its per-chunk index buffers, the
//            tree collecting the indices of the triangles in the leaves it reaches;
//  - build:  the octree's build against inserting the boxes into the tree and
//            balancing it top-down.
// With --gather=N the program instead builds once and gathers for N rounds of the 100
// poses; callgrind's counts of two such runs give the instructions per gathering:
//   valgrind --tool=callgrind bench_octree --gather=1
//   valgrind --tool=callgrind bench_octree --gather=11
#include "bench/support/RatioReporter.h"
#include "engine/nodes/OctTree.h"
#include "engine/scene/CCameraSceneNode.h"
#include "engine/video/S3DVertex.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

typedef OctTree<video::S3DVertex> Tree;

const int QuadsX = 125, QuadsZ = 200; // 50,000 triangles

struct Fixture
{
	core::array<Tree::SMeshChunk> Chunks;
	std::vector<SViewFrustum> Frustums;

	Fixture()
	{
		Tree::SMeshChunk c;
		for (int i = 0; i <= QuadsX; ++i)
			for (int j = 0; j <= QuadsZ; ++j)
			{
				const f32 y = 6.f * std::sin(i * 0.11f) * std::cos(j * 0.07f);
				c.Vertices.push_back(video::S3DVertex((f32)i, y, (f32)j, 0, 1, 0, video::SColor(), 0, 0));
			}
		for (int i = 0; i < QuadsX; ++i)
			for (int j = 0; j < QuadsZ; ++j)
			{
				const u16 a = (u16)(i * (QuadsZ + 1) + j), b = (u16)(a + QuadsZ + 1);
				for (u16 v : {a, b, (u16)(a + 1), (u16)(a + 1), b, (u16)(b + 1)})
					c.Indices.push_back(v);
			}
		Chunks.push_back(c);

		CCameraSceneNode* cam = new CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
		cam->setFarValue(120.f);
		for (int k = 0; k < 100; ++k)
		{
			const f32 a = k * 0.0628f;
			const core::vector3df pos(62.f + 70.f * std::cos(a), 25.f, 100.f + 110.f * std::sin(a));
			cam->setPosition(pos);
			cam->setTarget(core::vector3df(62.f + 20.f * std::sin(a * 3), 0, 100.f + 30.f * std::cos(a * 2)));
			cam->updateAbsolutePosition();
			cam->OnRegisterSceneNode();
			Frustums.push_back(*cam->getViewFrustum());
		}
		cam->drop();
	}

	//! One leaf per triangle, its index as the leaf's data.
	void fill(btDbvt& tree) const
	{
		const Tree::SMeshChunk& c = Chunks[0];
		for (u32 t = 0; t < c.Indices.size(); t += 3)
		{
			core::aabbox3df box(c.Vertices[c.Indices[t]].Pos);
			box.addInternalPoint(c.Vertices[c.Indices[t + 1]].Pos);
			box.addInternalPoint(c.Vertices[c.Indices[t + 2]].Pos);
			const btDbvtVolume v = btDbvtVolume::FromMM(btVector3(box.minCorner.X, box.minCorner.Y, box.minCorner.Z),
				btVector3(box.maxCorner.X, box.maxCorner.Y, box.maxCorner.Z));
			tree.insert(v, (void*)(uintptr_t)t);
		}
		// leaves inserted one by one make a deep tree; the peer's own top-down pass
		// balances it as its users do for static geometry
		tree.optimizeTopDown();
	}
};

Fixture* F = nullptr;

// the triangles' indices gathered into one preallocated list, as the octree does
struct Collector : btDbvt::ICollide
{
	const Tree::SMeshChunk* Chunk = nullptr;
	u16* Out = nullptr;
	u32 Count = 0;
	void Process(const btDbvtNode* leaf) override
	{
		const u32 t = (u32)(uintptr_t)leaf->data;
		Out[Count++] = Chunk->Indices[t];
		Out[Count++] = Chunk->Indices[t + 1];
		Out[Count++] = Chunk->Indices[t + 2];
	}
};

// the frustum's planes as the tree takes them: normals pointing into the volume
void kdop(const SViewFrustum& f, btVector3* normals, btScalar* offsets)
{
	for (u32 i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i)
	{
		normals[i] = btVector3(-f.planes[i].normal.X, -f.planes[i].normal.Y, -f.planes[i].normal.Z);
		offsets[i] = -f.planes[i].d;
	}
}

void BM_GatherEngine(benchmark::State& state)
{
	Tree tree(F->Chunks, 128);
	s64 gathered = 0;
	for (auto _ : state)
		for (const SViewFrustum& f : F->Frustums)
		{
			tree.calculatePolys(f);
			gathered += tree.getIndices()[0].CurrentSize;
		}
	state.counters["indices/pose"] = (double)gathered / (double)(state.iterations() * F->Frustums.size());
}

void BM_GatherBullet(benchmark::State& state)
{
	btDbvt tree;
	F->fill(tree);
	std::vector<u16> out(F->Chunks[0].Indices.size());
	Collector c;
	c.Chunk = &F->Chunks[0];
	c.Out = out.data();
	s64 gathered = 0;
	btVector3 normals[6];
	btScalar offsets[6];
	for (auto _ : state)
		for (const SViewFrustum& f : F->Frustums)
		{
			kdop(f, normals, offsets);
			c.Count = 0;
			btDbvt::collideKDOP(tree.m_root, normals, offsets, 6, c);
			gathered += c.Count;
		}
	state.counters["indices/pose"] = (double)gathered / (double)(state.iterations() * F->Frustums.size());
}

void BM_BuildEngine(benchmark::State& state)
{
	for (auto _ : state)
	{
		Tree tree(F->Chunks, 128);
		benchmark::DoNotOptimize(tree.getNodeCount());
	}
}

void BM_BuildBullet(benchmark::State& state)
{
	for (auto _ : state)
	{
		btDbvt tree;
		F->fill(tree);
		benchmark::DoNotOptimize(tree.m_leaves);
	}
}

} // namespace

int main(int argc, char** argv)
{
	Fixture fixture;
	F = &fixture;
	for (int i = 1; i < argc; ++i)
		if (std::strncmp(argv[i], "--gather=", 9) == 0)
		{
			const int rounds = std::atoi(argv[i] + 9);
			Tree tree(F->Chunks, 128);
			s64 gathered = 0;
			for (int r = 0; r < rounds; ++r)
				for (const SViewFrustum& f : F->Frustums)
				{
					tree.calculatePolys(f);
					gathered += tree.getIndices()[0].CurrentSize;
				}
			std::printf("%d rounds of %zu poses, %lld indices gathered\n", rounds, F->Frustums.size(), (long long)gathered);
			return 0;
		}

	benchmark::RegisterBenchmark("gather/engine", BM_GatherEngine)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("gather/bullet", BM_GatherBullet)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("build/engine", BM_BuildEngine)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("build/bullet", BM_BuildBullet)->Unit(benchmark::kMillisecond);
	return kvbench::runWithRatios(argc, argv, "engine");
}

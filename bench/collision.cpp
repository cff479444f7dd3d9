// Collision queries on a 64,800-triangle hill beside Bullet (a bounding-volume
// hierarchy triangle mesh in a collision world), same mesh, same rays:
//  - ray:   nearest hit of a downward ray through the octree selector (minimum 32 per
//           node), against Bullet's closest-hit ray test and the plain mesh selector;
//  - build: the octree's build against the hierarchy's;
//  - sweep: one ellipsoid slide against as many sphere sweeps as it made sliding steps,
//           on the mesh scaled into ellipsoid space.
// The hits of both sides are compared before anything is timed.
#include "bench/support/RatioReporter.h"
#include "engine/collision/COctTreeTriangleSelector.h"
#include "engine/collision/CSceneCollisionManager.h"
#include "engine/collision/CTriangleSelector.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"

#include <btBulletCollisionCommon.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

const u32 Side = 180;

f32 height(u32 x, u32 z) { return 3.f * std::sin(x * 0.1f) * std::cos(z * 0.13f) + 0.5f * std::sin(x * 0.7f + z * 0.5f); }

SMesh* makeHill()
{
	SMeshBuffer* b = new SMeshBuffer();
	for (u32 z = 0; z <= Side; ++z)
		for (u32 x = 0; x <= Side; ++x)
			b->Vertices.push_back(video::S3DVertex((f32)x, height(x, z), (f32)z, 0, 1, 0, video::SColor(0xFFFFFFFFu), 0, 0));
	for (u32 z = 0; z < Side; ++z)
		for (u32 x = 0; x < Side; ++x)
		{
			const u16 c = (u16)(z * (Side + 1) + x), n = (u16)(c + Side + 1);
			for (u16 i : {c, n, (u16)(c + 1), (u16)(c + 1), n, (u16)(n + 1)})
				b->Indices.push_back(i);
		}
	b->recalculateBoundingBox();
	SMesh* m = new SMesh();
	m->addMeshBuffer(b);
	b->drop();
	return m;
}

//! The hill's triangles for Bullet, each coordinate divided by scale.
std::unique_ptr<btTriangleMesh> bulletHill(const SMesh* mesh, const btVector3& scale)
{
	std::unique_ptr<btTriangleMesh> tm(new btTriangleMesh());
	const SMeshBuffer* b = static_cast<const SMeshBuffer*>(mesh->getMeshBuffer(0));
	auto v = [&](u16 i) {
		const core::vector3df& p = b->Vertices[i].Pos;
		return btVector3(p.X / scale.x(), p.Y / scale.y(), p.Z / scale.z());
	};
	for (u32 i = 0; i + 2 < b->Indices.size(); i += 3)
		tm->addTriangle(v(b->Indices[i]), v(b->Indices[i + 1]), v(b->Indices[i + 2]));
	return tm;
}

struct BulletWorld
{
	explicit BulletWorld(btTriangleMesh* tm)
		: Dispatcher(&Config), World(&Dispatcher, &Broadphase, &Config), Shape(tm, true)
	{
		Object.setCollisionShape(&Shape);
		World.addCollisionObject(&Object);
		World.updateAabbs();
	}
	btDefaultCollisionConfiguration Config;
	btCollisionDispatcher Dispatcher;
	btDbvtBroadphase Broadphase;
	btCollisionWorld World;
	btBvhTriangleMeshShape Shape;
	btCollisionObject Object;
};

struct Fixture
{
	Fixture()
	{
		Mesh = makeHill();
		Plain = new CTriangleSelector(Mesh, nullptr);
		Octree = new COctTreeTriangleSelector(Mesh, nullptr, 32);
		Coll = new CSceneCollisionManager(nullptr, nullptr);
		TM = bulletHill(Mesh, btVector3(1, 1, 1));
		Bullet.reset(new BulletWorld(TM.get()));
		TMScaled = bulletHill(Mesh, btVector3(Radius.X, Radius.Y, Radius.Z));
		BulletScaled.reset(new BulletWorld(TMScaled.get()));
		u32 seed = 7;
		for (u32 i = 0; i < 10000; ++i)
		{
			seed = seed * 1664525u + 1013904223u;
			const f32 x = 1.f + (f32)(seed >> 8) / (f32)(1u << 24) * (Side - 2);
			seed = seed * 1664525u + 1013904223u;
			const f32 z = 1.f + (f32)(seed >> 8) / (f32)(1u << 24) * (Side - 2);
			Rays.push_back(core::line3df(x, 50, z, x, -50, z));
		}
	}

	SMesh* Mesh;
	CTriangleSelector* Plain;
	COctTreeTriangleSelector* Octree;
	CSceneCollisionManager* Coll;
	std::unique_ptr<btTriangleMesh> TM, TMScaled;
	std::unique_ptr<BulletWorld> Bullet, BulletScaled;
	std::vector<core::line3df> Rays;
	const core::vector3df Radius = core::vector3df(1, 2, 1);
};

Fixture* F = nullptr;

bool bulletRay(const core::line3df& r, f32& y)
{
	const btVector3 from(r.start.X, r.start.Y, r.start.Z), to(r.end.X, r.end.Y, r.end.Z);
	btCollisionWorld::ClosestRayResultCallback cb(from, to);
	F->Bullet->World.rayTest(from, to, cb);
	y = cb.m_hitPointWorld.y();
	return cb.hasHit();
}

void BM_RayEngine(benchmark::State& state)
{
	core::vector3df hit;
	core::triangle3df tri;
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(F->Coll->getCollisionPoint(F->Rays[i], F->Octree, hit, tri));
		i = (i + 1) % F->Rays.size();
	}
}

void BM_RayPlain(benchmark::State& state)
{
	core::vector3df hit;
	core::triangle3df tri;
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(F->Coll->getCollisionPoint(F->Rays[i], F->Plain, hit, tri));
		i = (i + 1) % F->Rays.size();
	}
}

void BM_RayBullet(benchmark::State& state)
{
	f32 y;
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(bulletRay(F->Rays[i], y));
		i = (i + 1) % F->Rays.size();
	}
}

void BM_BuildEngine(benchmark::State& state)
{
	for (auto _ : state)
	{
		COctTreeTriangleSelector s(F->Mesh, nullptr, 32);
		benchmark::DoNotOptimize(s.getNodeCount());
	}
}

void BM_BuildBullet(benchmark::State& state)
{
	for (auto _ : state)
	{
		btBvhTriangleMeshShape shape(F->TM.get(), true);
		benchmark::DoNotOptimize(&shape);
	}
}

//! Counts the box queries, one per sliding step.
class CCountingSelector : public CTriangleSelector
{
public:
	explicit CCountingSelector(ITriangleSelector* inner) : CTriangleSelector(nullptr), Inner(inner) {}
	s32 getTriangleCount() const override { return Inner->getTriangleCount(); }
	using CTriangleSelector::getTriangles;
	void getTriangles(core::triangle3df* t, s32 n, s32& out, const core::aabbox3d<f32>& box,
		const core::matrix4* m) const override
	{
		++Queries;
		Inner->getTriangles(t, n, out, box, m);
	}
	ITriangleSelector* Inner;
	mutable int Queries = 0;
};

const core::vector3df SweepStart(20, 8, 20), SweepMove(30, 0, 25), Gravity(0, -1, 0);

void BM_SweepEngine(benchmark::State& state)
{
	core::triangle3df tri;
	bool falling;
	for (auto _ : state)
		benchmark::DoNotOptimize(F->Coll->getCollisionResultPosition(F->Octree, SweepStart, F->Radius, SweepMove, tri,
			falling, 0.0005f, Gravity));
}

int SweepSteps = 0;

void BM_SweepBullet(benchmark::State& state)
{
	btSphereShape sphere(1.f);
	btTransform from, to;
	from.setIdentity();
	to.setIdentity();
	const core::vector3df s = SweepStart / F->Radius, e = (SweepStart + SweepMove) / F->Radius;
	from.setOrigin(btVector3(s.X, s.Y, s.Z));
	to.setOrigin(btVector3(e.X, e.Y, e.Z));
	for (auto _ : state)
		for (int i = 0; i < SweepSteps; ++i)
		{
			btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
			F->BulletScaled->World.convexSweepTest(&sphere, from, to, cb);
			benchmark::DoNotOptimize(cb.hasHit());
		}
}

} // namespace

int main(int argc, char** argv)
{
	F = new Fixture();

	// the hits first: every ray that both sides hit agrees within 1e-3
	int both = 0, onlyOne = 0, disagree = 0;
	for (const core::line3df& r : F->Rays)
	{
		core::vector3df hit;
		core::triangle3df tri;
		f32 y;
		const bool ours = F->Coll->getCollisionPoint(r, F->Octree, hit, tri);
		const bool theirs = bulletRay(r, y);
		if (ours && theirs)
		{
			++both;
			if (std::fabs(hit.Y - y) > 1e-3f)
				++disagree;
		}
		else if (ours != theirs)
			++onlyOne;
	}
	std::printf("rays hit by both: %d, by one side only: %d, disagreeing by more than 1e-3: %d\n", both, onlyOne,
		disagree);
	if (disagree)
		return 1;

	CCountingSelector counting(F->Octree);
	core::triangle3df tri;
	bool falling;
	F->Coll->getCollisionResultPosition(&counting, SweepStart, F->Radius, SweepMove, tri, falling, 0.0005f, Gravity);
	SweepSteps = counting.Queries;
	std::printf("sliding steps of one ellipsoid call: %d\n", SweepSteps);

	benchmark::RegisterBenchmark("ray/engine", BM_RayEngine)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("ray/bullet", BM_RayBullet)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("ray/plain", BM_RayPlain)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("build/engine", BM_BuildEngine)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("build/bullet", BM_BuildBullet)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("sweep/engine", BM_SweepEngine)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("sweep/bullet", BM_SweepBullet)->Unit(benchmark::kMicrosecond);
	return kvbench::runWithRatios(argc, argv, "engine");
}

// A room's collision read from the level's batches: 10,000 random segments against a
// 100,352-triangle room through the octree selector over batch segments and the scene
// collision manager, beside Bullet's bounding-volume hierarchy triangle mesh in a collision
// world (the same triangles, the same segments, closest hit). The room is a hill of 224 × 224
// quads in four batch buffers, one batch segment per row of quads, as a compiled level holds it.
// The hits of both sides are compared before anything is timed; then the memory of each side's
// search structure is printed in bytes per triangle (the selector keeps 4-byte ids and reads
// the vertices from the batch buffers the level draws anyway, and a box a segment; Bullet keeps
// its tree beside its own copy of the triangles).
//
// With --pick=N the program instead picks N random points through the room tile map of a
// 200-room level; callgrind gives the instructions per pick:
//   valgrind --tool=callgrind --toggle-collect='*SceneRoomMap::PickRoom*' bench_batch_selector --pick=10000
// (Ir of the collected function, divided by N).
#include "bench/support/RatioReporter.h"
#include "engine/batch/CBatchMesh.h"
#include "engine/collision/CSceneCollisionManager.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/S3DVertex.h"
#include "game/io/BufferStream.h"
#include "game/world/CustomOctTreeTriangleSelector.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/SceneRoomMap.h"
#include "tools/writers/LevelSceneFixtures.h"
#include "tools/writers/RoomMapWriter.h"

#include <btBulletCollisionCommon.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

const u32 Side = 224;
const u32 RowsPerBatch = 64;

f32 height(u32 x, u32 z) { return 3.f * std::sin(x * 0.1f) * std::cos(z * 0.13f) + 0.5f * std::sin(x * 0.7f + z * 0.5f); }

//! The hill in batch buffers of float positions, one segment per row of quads, and the group
//! of all its segments.
struct BatchedRoom
{
	BatchedRoom() : Mesh(new CBatchMesh<SNodeSegment>())
	{
		for (u32 row0 = 0; row0 < Side; row0 += RowsPerBatch)
		{
			const u32 rows = std::min(RowsPerBatch, Side - row0);
			std::vector<video::S3DVertex> v;
			for (u32 z = row0; z <= row0 + rows; ++z)
				for (u32 x = 0; x <= Side; ++x)
					v.push_back(video::S3DVertex((f32)x, height(x, z), (f32)z, 0, 1, 0, video::SColor(0xFFFFFFFFu), 0, 0));
			std::vector<u16> idx;
			for (u32 z = 0; z < rows; ++z)
				for (u32 x = 0; x < Side; ++x)
				{
					const u16 c = (u16)(z * (Side + 1) + x), n = (u16)(c + Side + 1);
					for (u16 i : {c, n, (u16)(c + 1), (u16)(c + 1), n, (u16)(n + 1)})
						idx.push_back(i);
				}
			video::CBatchBuffer* b = new video::CBatchBuffer((video::IVideoDriver*)nullptr);
			b->setVertexBuffer(nullptr, (u32)v.size() * 12, true, false);
			b->setIndexBuffer(nullptr, (u32)idx.size() * 2, true, false);
			video::S3DVertexComponentArrays a;
			std::memset(&a, 0, sizeof(a));
			a = v.data();
			b->append(&a, (u32)v.size(), idx.data(), (u32)idx.size());
			const u32 batch = Mesh->addBatch();
			Mesh->setBuffer(batch, b);
			b->drop();
			for (u32 z = 0; z < rows; ++z)
			{
				const u32 first = z * Side * 6;
				const u32 segment = Mesh->addSegment(batch, (u16)(z * (Side + 1)), (u16)((z + 2) * (Side + 1)), first,
					first + Side * 6);
				Group.ids.push_back(BatchSegmentId(batch, segment));
			}
		}
		Group.box = core::aabbox3df(0, -4, 0, (f32)Side, 4, (f32)Side);
	}
	~BatchedRoom() { Mesh->drop(); }

	CBatchMesh<SNodeSegment>* Mesh;
	BatchSegmentGroup Group;
};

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
		Selector = new CustomOctTreeTriangleSelector(Room.Mesh, &Room.Group, nullptr, 32);
		Coll = new CSceneCollisionManager(nullptr, nullptr);
		TM.reset(new btTriangleMesh());
		for (u32 z = 0; z < Side; ++z)
			for (u32 x = 0; x < Side; ++x)
			{
				const btVector3 c((f32)x, height(x, z), (f32)z), r((f32)(x + 1), height(x + 1, z), (f32)z),
					n((f32)x, height(x, z + 1), (f32)(z + 1)), nr((f32)(x + 1), height(x + 1, z + 1), (f32)(z + 1));
				TM->addTriangle(c, n, r);
				TM->addTriangle(r, n, nr);
			}
		Bullet.reset(new BulletWorld(TM.get()));
		// segments of random direction and length (up to a fifth of the room) around the hill
		u32 seed = 7;
		const auto next = [&seed](f32 lo, f32 hi) {
			seed = seed * 1664525u + 1013904223u;
			return lo + (f32)(seed >> 8) / (f32)(1u << 24) * (hi - lo);
		};
		for (u32 i = 0; i < 10000; ++i)
		{
			const core::vector3df a(next(1, Side - 1), next(-6, 8), next(1, Side - 1));
			core::vector3df d(next(-1, 1), next(-1, 0.3f), next(-1, 1));
			Segments.push_back(core::line3df(a, a + d.normalize() * next(2, Side / 5.f)));
		}
	}
	~Fixture()
	{
		Selector->drop();
		Coll->drop();
	}

	BatchedRoom Room;
	CustomOctTreeTriangleSelector* Selector;
	CSceneCollisionManager* Coll;
	std::unique_ptr<btTriangleMesh> TM;
	std::unique_ptr<BulletWorld> Bullet;
	std::vector<core::line3df> Segments;
};

Fixture* F = nullptr;

bool bulletHit(const core::line3df& s, core::vector3df& hit)
{
	const btVector3 from(s.start.X, s.start.Y, s.start.Z), to(s.end.X, s.end.Y, s.end.Z);
	btCollisionWorld::ClosestRayResultCallback cb(from, to);
	F->Bullet->World.rayTest(from, to, cb);
	hit.set(cb.m_hitPointWorld.x(), cb.m_hitPointWorld.y(), cb.m_hitPointWorld.z());
	return cb.hasHit();
}

void BM_SegmentOurs(benchmark::State& state)
{
	core::vector3df hit;
	core::triangle3df tri;
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(F->Coll->getCollisionPoint(F->Segments[i], F->Selector, hit, tri));
		i = (i + 1) % F->Segments.size();
	}
}

void BM_SegmentBullet(benchmark::State& state)
{
	core::vector3df hit;
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(bulletHit(F->Segments[i], hit));
		i = (i + 1) % F->Segments.size();
	}
}

void BM_BuildOurs(benchmark::State& state)
{
	for (auto _ : state)
	{
		CustomOctTreeTriangleSelector s(F->Room.Mesh, &F->Room.Group, nullptr, 32);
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

size_t treeBytes(const CustomOctTreeTriangleSelector::SOctTreeNode* n)
{
	if (!n)
		return 0;
	size_t bytes = sizeof(*n) + (size_t)n->Triangles.allocated_size() * sizeof(CustomOctTreeTriangleSelector::TriangleId);
	for (const CustomOctTreeTriangleSelector::SOctTreeNode* c : n->Children)
		bytes += treeBytes(c);
	return bytes;
}

//! Picks count random points through the tile map of a level of 20 × 10 rooms, 4 × 4 tiles each.
int pickRooms(int count)
{
	CustomSceneManager* smgr = new CustomSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
	ISceneNode* root = smgr->addEmptySceneNode();
	kvtest::level::Grid grid;
	grid.columns = 20;
	grid.rows = 10;
	for (int k = 0; k < grid.columns * grid.rows; ++k)
		smgr->addEmptySceneNode(root)->setName(kvtest::level::roomName(k).c_str());
	smgr->CreateRoomsAndPortals(root);
	std::vector<int> index((size_t)grid.columns * grid.rows);
	for (size_t k = 0; k < index.size(); ++k)
		index[k] = (int)k;
	kvtest::RoomMapWriter w;
	w.Width = grid.columns * 4;
	w.Height = grid.rows * 4;
	w.TileSize = 25;
	w.Cells = kvtest::level::roomCells(grid, 4, index);
	std::string bytes = w.build();
	BufferStream in(BufferStream::MODE_READ, (int)bytes.size(), (uint8_t*)&bytes[0]);
	SceneRoomMap map(smgr);
	map.Load(in);
	u32 seed = 11;
	int found = 0;
	for (int i = 0; i < count; ++i)
	{
		seed = seed * 1664525u + 1013904223u;
		const f32 x = (f32)(seed >> 8) / (f32)(1u << 24) * 2100.f - 50.f;
		seed = seed * 1664525u + 1013904223u;
		const f32 z = (f32)(seed >> 8) / (f32)(1u << 24) * 1100.f - 50.f;
		found += map.PickRoom(core::vector3df(x, 30, z)) != nullptr;
	}
	smgr->drop();
	return found;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc > 1 && std::strncmp(argv[1], "--pick=", 7) == 0)
	{
		const int count = std::atoi(argv[1] + 7);
		std::printf("found a room %d times in %d picks\n", pickRooms(count), count);
		return 0;
	}
	F = new Fixture();
	std::printf("room: %d triangles, %d octree nodes, %u kept by the root (straddling its middle planes)\n",
		F->Selector->getTriangleCount(), F->Selector->getNodeCount(), F->Selector->getRoot()->Triangles.size());

	// the hits first: both sides agree on whether a segment hits, and where
	int both = 0, onlyOne = 0, disagree = 0;
	for (const core::line3df& s : F->Segments)
	{
		core::vector3df ours, theirs;
		core::triangle3df tri;
		const bool a = F->Coll->getCollisionPoint(s, F->Selector, ours, tri);
		const bool b = bulletHit(s, theirs);
		if (a && b)
		{
			++both;
			if (ours.getDistanceFrom(theirs) > 1e-2f)
				++disagree;
		}
		else if (a != b)
			++onlyOne;
	}
	std::printf("segments hit by both: %d, by one side only: %d, hits more than 1e-2 apart: %d\n", both, onlyOne,
		disagree);
	// what the octree hands the collision manager for each segment
	{
		std::vector<core::triangle3df> out((size_t)F->Selector->getTriangleCount());
		double written = 0;
		for (const core::line3df& s : F->Segments)
		{
			s32 n = 0;
			F->Selector->getTriangles(out.data(), (s32)out.size(), n, s, nullptr);
			written += n;
		}
		std::printf("triangles a segment query writes: %.0f on average\n", written / (double)F->Segments.size());
	}
	if (disagree || onlyOne > 10)
		return 1;

	const double triangles = F->Selector->getTriangleCount();
	btOptimizedBvh* bvh = F->Bullet->Shape.getOptimizedBvh();
	const double bvhBytes = bvh ? (double)bvh->getQuantizedNodeArray().size() * sizeof(btQuantizedBvhNode) +
			(double)bvh->getSubtreeInfoArray().size() * sizeof(btBvhSubtreeInfo)
								: 0;
	const double meshBytes = (double)F->TM->getIndexedMeshArray()[0].m_numVertices * 16 +
		(double)F->TM->getIndexedMeshArray()[0].m_numTriangles * 12;
	const double selectorBytes = (double)treeBytes(F->Selector->getRoot()) +
		(double)F->Selector->getSegmentBoxCount() * sizeof(core::aabbox3df);
	std::printf("bytes per triangle: selector %.2f; Bullet tree %.2f, its triangle copy %.2f more\n",
		selectorBytes / triangles, bvhBytes / triangles, meshBytes / triangles);

	benchmark::RegisterBenchmark("segment/ours", BM_SegmentOurs);
	benchmark::RegisterBenchmark("segment/bullet", BM_SegmentBullet);
	benchmark::RegisterBenchmark("build/ours", BM_BuildOurs)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("build/bullet", BM_BuildBullet)->Unit(benchmark::kMillisecond);
	const int rc = kvbench::runWithRatios(argc, argv, "ours");
	delete F;
	return rc;
}

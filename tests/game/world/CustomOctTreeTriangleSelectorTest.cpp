// The octree selector over batch segments, on batches made in memory: a wavy floor whose
// rows of quads are segments, so that many triangles straddle the octree's middle planes.
#include "engine/batch/CBatchMesh.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/S3DVertex.h"
#include "game/world/CustomOctTreeTriangleSelector.h"
#include "game/world/ManualBatchSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

const u32 Side = 24;
const u32 RowsPerBatch = 12;

f32 height(u32 x, u32 z) { return 2.f * std::sin(x * 0.9f) * std::cos(z * 0.7f); }

struct WavyFloor
{
	WavyFloor() : Mesh(new CBatchMesh<SNodeSegment>())
	{
		for (u32 row0 = 0; row0 < Side; row0 += RowsPerBatch)
		{
			std::vector<video::S3DVertex> v;
			for (u32 z = row0; z <= row0 + RowsPerBatch; ++z)
				for (u32 x = 0; x <= Side; ++x)
					v.push_back(video::S3DVertex((f32)x, height(x, z), (f32)z, 0, 1, 0, video::SColor(0xFFFFFFFFu), 0, 0));
			std::vector<u16> idx;
			for (u32 z = 0; z < RowsPerBatch; ++z)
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
			for (u32 z = 0; z < RowsPerBatch; ++z)
			{
				const u32 first = z * Side * 6;
				const u32 segment = Mesh->addSegment(batch, (u16)(z * (Side + 1)), (u16)((z + 2) * (Side + 1)), first,
					first + Side * 6);
				Group.ids.push_back(BatchSegmentId(batch, segment));
			}
		}
	}
	~WavyFloor() { Mesh->drop(); }

	CBatchMesh<SNodeSegment>* Mesh;
	BatchSegmentGroup Group;
};

bool same(const core::triangle3df& a, const core::triangle3df& b)
{
	return a.cornerA == b.cornerA && a.cornerB == b.cornerB && a.cornerC == b.cornerC;
}

bool whollyPastAFace(const core::triangle3df& t, const core::aabbox3df& box)
{
	const core::vector3df* c[3] = {&t.cornerA, &t.cornerB, &t.cornerC};
	for (int axis = 0; axis < 3; ++axis)
	{
		const auto at = [axis](const core::vector3df& v) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; };
		const f32 lo = at(box.minCorner), hi = at(box.maxCorner);
		if ((at(*c[0]) < lo && at(*c[1]) < lo && at(*c[2]) < lo) || (at(*c[0]) > hi && at(*c[1]) > hi && at(*c[2]) > hi))
			return true;
	}
	return false;
}

TEST(CustomOctTreeTriangleSelector, LineQueryKeepsEveryTriangleTheSegmentCrossesInTreeOrder)
{
	WavyFloor floor;
	CustomOctTreeTriangleSelector s(floor.Mesh, &floor.Group, nullptr, 8);
	ASSERT_EQ((s32)(Side * Side * 2), s.getTriangleCount());
	ASSERT_GT(s.getRoot()->Triangles.size(), 0u) << "the floor must leave straddlers in the root";
	std::vector<core::triangle3df> all(Side * Side * 2);
	s32 total = 0;
	s.getTriangles(all.data(), (s32)all.size(), total, nullptr);
	ASSERT_EQ(s.getTriangleCount(), total);

	std::vector<core::line3df> lines = {
		core::line3df(3.5f, 5, 3.5f, 3.5f, -5, 3.5f), // straight down through one quad
		core::line3df(0.5f, 0.2f, 11.7f, 23.5f, -0.3f, 12.4f), // along the floor across both batches
		core::line3df(2, 1, 2, 21, -1, 22), // across every row
		core::line3df(6.25f, 0.1f, 6.25f, 6.25f, 0.1f, 6.25f), // a point
		core::line3df(30, 0, 30, 40, 0, 40), // beside the floor
		core::line3df(5, 10, 5, 20, 10, 20), // above it
	};
	u32 seed = 3;
	const auto next = [&seed](f32 lo, f32 hi) {
		seed = seed * 1664525u + 1013904223u;
		return lo + (f32)(seed >> 8) / (f32)(1u << 24) * (hi - lo);
	};
	for (int i = 0; i < 200; ++i)
	{
		const core::vector3df a(next(0, Side), next(-3, 3), next(0, Side));
		lines.push_back(core::line3df(a, a + core::vector3df(next(-8, 8), next(-3, 3), next(-8, 8))));
	}

	std::vector<core::triangle3df> out(all.size());
	for (size_t k = 0; k < lines.size(); ++k)
	{
		const core::line3df& line = lines[k];
		s32 n = 0;
		s.getTriangles(out.data(), (s32)out.size(), n, line, nullptr);
		core::aabbox3df box(line.start);
		box.addInternalPoint(line.end);
		// what is written is a part of the whole tree's list, in its order, and none of it lies
		// wholly past a face of the line's box
		size_t at = 0;
		for (s32 i = 0; i < n; ++i)
		{
			EXPECT_FALSE(whollyPastAFace(out[i], box)) << k << " " << i;
			while (at < all.size() && !same(all[at], out[i]))
				++at;
			ASSERT_LT(at, all.size()) << "line " << k << ": triangle " << i << " out of the tree's order";
			++at;
		}
		// every triangle the segment crosses is among them
		for (const core::triangle3df& t : all)
		{
			core::vector3df hit;
			if (!t.getIntersectionWithLimitedLine(line, hit))
				continue;
			bool written = false;
			for (s32 i = 0; i < n && !written; ++i)
				written = same(out[i], t);
			EXPECT_TRUE(written) << "line " << k << " crosses a triangle the query left out";
		}
		if (k == 4 || k == 5)
		{
			EXPECT_EQ(0, n) << k;
		}
	}
}

} // namespace

#include "engine/collision/CMetaTriangleSelector.h"
#include "engine/collision/COctTreeTriangleSelector.h"
#include "engine/collision/CTriangleBBSelector.h"
#include "engine/collision/CTriangleSelector.h"
#include "tests/engine/support/CollisionMesh.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ruv;
using namespace ruv::scene;
using core::triangle3df;
using core::vector3df;
using kvtest::makeCollisionMesh;

namespace
{

std::vector<triangle3df> all(const ITriangleSelector* s, s32 capacity = 1000, const core::matrix4* m = nullptr)
{
	std::vector<triangle3df> out((size_t)(capacity > 0 ? capacity : 0) + 1);
	s32 n = -7;
	s->getTriangles(out.data(), capacity, n, m);
	out.resize((size_t)(n > 0 ? n : 0));
	EXPECT_GE(n, 0);
	return out;
}

//! A node whose absolute transformation is set straight away.
kvtest::CTestNode* placedNode(const vector3df& pos, const vector3df& scale = vector3df(1, 1, 1))
{
	kvtest::CTestNode* n = new (EMH_DEFAULT) kvtest::CTestNode(nullptr, nullptr);
	n->setPosition(pos);
	n->setScale(scale);
	n->updateAbsolutePosition();
	return n;
}

} // namespace

TEST(TriangleSelector, ReadsEveryVertexLayoutWithTheWindingReversed)
{
	const std::vector<float> p = {0, 0, 0, 1, 0, 0, 0, 1, 0};
	for (u32 layout = 0; layout <= 4; ++layout)
	{
		SCOPED_TRACE(layout);
		SMesh* mesh = makeCollisionMesh(layout, p, {0, 1, 2});
		CTriangleSelector s(mesh, nullptr);
		const std::vector<triangle3df> t = all(&s);
		ASSERT_EQ(t.size(), 1u);
		EXPECT_EQ(t[0], triangle3df(vector3df(0, 1, 0), vector3df(1, 0, 0), vector3df(0, 0, 0)));
		mesh->drop();
	}

	// 16-bit positions are offset + scale × raw
	const float scale[3] = {0.5f, 0.5f, 0.5f}, offset[3] = {1, 0, 0};
	SMesh* shorts = makeCollisionMesh(4, {2, 4, -2, 2, 4, -2, 2, 4, -2}, {0, 1, 2}, false, EPT_TRIANGLES, scale, offset);
	CTriangleSelector s16(shorts, nullptr);
	EXPECT_EQ(all(&s16)[0].cornerA, vector3df(2, 2, -1));
	shorts->drop();

	// component arrays without float or 16-bit positions give nothing
	SMesh* none = makeCollisionMesh(5, p, {0, 1, 2});
	EXPECT_EQ(CTriangleSelector(none, nullptr).getTriangleCount(), 0);
	none->drop();
}

TEST(TriangleSelector, ReadsOnlyWholeTrianglesWithIndicesInRange)
{
	const std::vector<float> quad = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
	struct Case
	{
		const char* what;
		std::vector<u32> indices;
		bool wide;
		E_PRIMITIVE_TYPE type;
		std::vector<u32> firstCorners; // C of each triangle, as a vertex number
	};
	const Case cases[] = {
		{"cut list", {0, 1, 2, 0, 2}, false, EPT_TRIANGLES, {0}},
		{"index past the vertices", {0, 1, 2, 0, 9, 3, 2, 3, 0}, false, EPT_TRIANGLES, {0, 2}},
		{"32-bit", {0, 1, 2, 0, 2, 3}, true, EPT_TRIANGLES, {0, 0}},
		{"32-bit above 16 bits", {0, 1, 0x10002}, true, EPT_TRIANGLES, {}},
		{"strip", {0, 1, 3, 2}, false, EPT_TRIANGLE_STRIP, {0, 3}},
		{"fan", {0, 1, 2, 3}, false, EPT_TRIANGLE_FAN, {0, 0}},
		{"points", {0, 1, 2}, false, EPT_POINTS, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SMesh* mesh = makeCollisionMesh(0, quad, c.indices, c.wide, c.type);
		CTriangleSelector s(mesh, nullptr);
		const std::vector<triangle3df> t = all(&s);
		ASSERT_EQ(t.size(), c.firstCorners.size());
		for (size_t i = 0; i < t.size(); ++i)
		{
			const u32 v = c.firstCorners[i];
			EXPECT_EQ(t[i].cornerC, vector3df(quad[3 * v], quad[3 * v + 1], quad[3 * v + 2]));
			// every triangle of a strip or fan keeps one winding: all face down here
			EXPECT_LT((t[i].cornerC - t[i].cornerA).crossProduct(t[i].cornerB - t[i].cornerA).Y, 0.f);
		}
		mesh->drop();
	}
}

TEST(TriangleSelector, CapacityCutsAndThePlacementBeforeTheCallersMatrix)
{
	const std::vector<float> p = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
	SMesh* mesh = makeCollisionMesh(0, p, {0, 1, 2, 0, 2, 3, 0, 3, 1});
	kvtest::CTestNode* node = placedNode(vector3df(0, 0, 0), vector3df(2, 2, 2));
	CTriangleSelector s(mesh, node);
	EXPECT_EQ(s.getTriangleCount(), 3);

	const std::vector<triangle3df> full = all(&s);
	EXPECT_EQ(all(&s, 2).size(), 2u);
	EXPECT_EQ(all(&s, 2)[1], full[1]);
	EXPECT_TRUE(all(&s, 0).empty());
	EXPECT_TRUE(all(&s, -5).empty());

	// scaled by the node first, then translated by the caller's matrix
	core::matrix4 t;
	t.setTranslation(vector3df(10, 0, 0));
	EXPECT_EQ(all(&s, 10, &t)[0].cornerA, vector3df(10, 2, 0));

	// the box and line queries answer as the all-triangles query
	std::vector<triangle3df> out(3);
	s32 n = 0;
	s.getTriangles(out.data(), 3, n, core::aabbox3df(100, 100, 100, 101, 101, 101), nullptr);
	EXPECT_EQ(n, 3);
	EXPECT_EQ(out, full);
	s.getTriangles(out.data(), 3, n, core::line3df(50, 50, 50, 60, 60, 60), nullptr);
	EXPECT_EQ(out, full);

	node->drop();
	mesh->drop();
}

TEST(TriangleBBSelector, FollowsTheNodesBoxWithOutwardNormals)
{
	kvtest::CTestNode* node = placedNode(vector3df(0, 0, 0));
	node->Box = core::aabbox3df(0, 0, 0, 1, 2, 3);
	CTriangleBBSelector s(node);
	EXPECT_EQ(s.getTriangleCount(), 12);

	std::vector<triangle3df> t = all(&s);
	ASSERT_EQ(t.size(), 12u);
	EXPECT_EQ(t[0], triangle3df(vector3df(0, 2, 3), vector3df(0, 0, 0), vector3df(0, 0, 3)));
	const vector3df centre(0.5f, 1, 1.5f);
	for (const triangle3df& tri : t)
		EXPECT_GT(tri.getNormal().dotProduct(tri.cornerA - centre), 0.f);

	node->Box = core::aabbox3df(0, 0, 0, 4, 4, 4);
	t = all(&s);
	EXPECT_EQ(t[2].cornerA, vector3df(0, 4, 4));

	// without a node there is nothing to build from
	CTriangleBBSelector orphan(nullptr);
	EXPECT_TRUE(all(&orphan).empty());
	node->drop();
}

TEST(MetaTriangleSelector, PacksMembersAndCutsAtTheCapacity)
{
	std::vector<float> p;
	std::vector<u32> idx;
	for (u32 i = 0; i < 8; ++i)
	{
		p.insert(p.end(), {(float)i, 0, 0, (float)i, 1, 0, (float)i, 0, 1});
		idx.insert(idx.end(), {3 * i, 3 * i + 1, 3 * i + 2});
	}
	SMesh* eight = makeCollisionMesh(0, p, idx);
	idx.resize(18);
	SMesh* six = makeCollisionMesh(0, p, idx);
	CTriangleSelector* a = new (EMH_DEFAULT) CTriangleSelector(six, nullptr);
	CTriangleSelector* b = new (EMH_DEFAULT) CTriangleSelector(eight, nullptr);
	CMetaTriangleSelector* meta = new (EMH_DEFAULT) CMetaTriangleSelector();
	EXPECT_TRUE(all(meta).empty());
	meta->addTriangleSelector(a);
	meta->addTriangleSelector(b);
	meta->addTriangleSelector(nullptr);
	EXPECT_EQ(meta->getTriangleCount(), 14);

	const std::vector<triangle3df> ten = all(meta, 10);
	ASSERT_EQ(ten.size(), 10u);
	EXPECT_EQ(ten[6], all(b)[0]);
	EXPECT_TRUE(all(meta, -3).empty());

	// twice added, twice answered; one removal takes the first only
	meta->addTriangleSelector(a);
	EXPECT_EQ(a->getReferenceCount(), 3);
	EXPECT_EQ(meta->getTriangleCount(), 20);
	EXPECT_TRUE(meta->removeTriangleSelector(a));
	EXPECT_EQ(a->getReferenceCount(), 2);
	EXPECT_EQ(all(meta)[0], all(b)[0]);
	EXPECT_FALSE(meta->removeTriangleSelector(nullptr));

	meta->removeAllTriangleSelectors();
	EXPECT_EQ(meta->getTriangleCount(), 0);
	EXPECT_EQ(a->getReferenceCount(), 1);

	meta->drop();
	a->drop();
	b->drop();
	six->drop();
	eight->drop();
}

TEST(MetaTriangleSelector, RefusesToContainItself)
{
	CMetaTriangleSelector* outer = new (EMH_DEFAULT) CMetaTriangleSelector();
	CMetaTriangleSelector* inner = new (EMH_DEFAULT) CMetaTriangleSelector();
	outer->addTriangleSelector(outer);
	outer->addTriangleSelector(inner);
	inner->addTriangleSelector(outer);
	EXPECT_EQ(outer->getReferenceCount(), 1);
	EXPECT_EQ(inner->getReferenceCount(), 2);
	EXPECT_TRUE(all(outer).empty());
	outer->drop();
	inner->drop();
}

namespace
{

//! Small triangles, one in each octant of the box (-1, -1, -1) to (1, 1, 1), and one
//! across the centre.
SMesh* octantMesh(bool withCentre)
{
	std::vector<float> p;
	std::vector<u32> idx;
	for (u32 k = 0; k < 8; ++k)
	{
		const float x = (k & 4) ? 0.9f : -0.9f, y = (k & 1) ? 0.9f : -0.9f, z = (k & 2) ? 0.9f : -0.9f;
		const float dx = x > 0 ? 0.1f : -0.1f, dy = y > 0 ? 0.1f : -0.1f;
		const u32 b = (u32)p.size() / 3;
		p.insert(p.end(), {x, y, z, x + dx, y, z, x, y + dy, z});
		idx.insert(idx.end(), {b, b + 1, b + 2});
	}
	if (withCentre)
	{
		const u32 b = (u32)p.size() / 3;
		p.insert(p.end(), {-0.5f, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0});
		idx.insert(idx.end(), {b, b + 1, b + 2});
	}
	return makeCollisionMesh(0, p, idx);
}

s32 query(const ITriangleSelector* s, const core::aabbox3df& box, std::vector<triangle3df>* out = nullptr,
	s32 capacity = 100)
{
	std::vector<triangle3df> t(100);
	s32 n = -1;
	s->getTriangles(t.data(), capacity, n, box, nullptr);
	if (out)
		out->assign(t.begin(), t.begin() + (n > 0 ? n : 0));
	return n;
}

} // namespace

TEST(OctTreeTriangleSelector, SortsTrianglesIntoOctantsAndNarrowsBoxQueries)
{
	SMesh* mesh = octantMesh(true);
	COctTreeTriangleSelector s(mesh, nullptr, 4);
	EXPECT_EQ(s.getNodeCount(), 9);
	EXPECT_EQ(s.getTriangleCount(), 9);

	// a box in the high octant gets its triangle and the root's crossing one
	std::vector<triangle3df> t;
	EXPECT_EQ(query(&s, core::aabbox3df(0.8f, 0.8f, 0.8f, 1, 1, 1), &t), 2);
	EXPECT_EQ(t[0].cornerA.Y, 0.5f);
	EXPECT_EQ(t[1].cornerC, vector3df(0.9f, 0.9f, 0.9f));
	// capacity cuts in visiting order: the root's own triangles first
	EXPECT_EQ(query(&s, core::aabbox3df(-1, -1, -1, 1, 1, 1), &t, 3), 3);
	EXPECT_EQ(t[0].cornerA.Y, 0.5f);
	EXPECT_EQ(query(&s, core::aabbox3df(-1, -1, -1, 1, 1, 1), nullptr, -1), 0);
	// a box touching the root box only at a face still reaches it
	EXPECT_EQ(query(&s, core::aabbox3df(1, -1, -1, 2, 1, 1)), 1 + 4);

	// at or above the triangle count the root is the only node
	COctTreeTriangleSelector single(mesh, nullptr, 9);
	EXPECT_EQ(single.getNodeCount(), 1);
	mesh->drop();

	SMesh* empty = makeCollisionMesh(0, {}, {});
	COctTreeTriangleSelector none(empty, nullptr, 4);
	EXPECT_EQ(none.getNodeCount(), 0);
	EXPECT_EQ(query(&none, core::aabbox3df(-1, -1, -1, 1, 1, 1)), 0);
	empty->drop();
}

TEST(OctTreeTriangleSelector, FollowsItsNodeAndAnswersUnnarrowedWhenItCannotInvert)
{
	SMesh* mesh = octantMesh(false);
	kvtest::CTestNode* node = placedNode(vector3df(10, 0, 0));
	COctTreeTriangleSelector s(mesh, node, 0);
	std::vector<triangle3df> t;
	EXPECT_EQ(query(&s, core::aabbox3df(10.8f, 0.8f, 0.8f, 11, 1, 1), &t), 1);
	EXPECT_EQ(t[0].cornerC, vector3df(10.9f, 0.9f, 0.9f));

	node->setScale(vector3df(0, 0, 0));
	node->updateAbsolutePosition();
	EXPECT_EQ(query(&s, core::aabbox3df(10.8f, 0.8f, 0.8f, 11, 1, 1)), 8);
	node->drop();
	mesh->drop();
}

TEST(OctTreeTriangleSelector, LineQueriesSkipTrianglesBesideTheLineBox)
{
	// two triangles in one leaf, one at y = 0 and one at y = 5; a line above the low one
	SMesh* mesh = makeCollisionMesh(0, {0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 1, 5, 0, 0, 5, 1}, {0, 1, 2, 3, 4, 5});
	COctTreeTriangleSelector s(mesh, nullptr, 8);
	std::vector<triangle3df> t(4);
	s32 n = 0;
	s.getTriangles(t.data(), 4, n, core::line3df(0.2f, 6, 0.2f, 0.2f, 4, 0.2f), nullptr);
	ASSERT_EQ(n, 1);
	EXPECT_EQ(t[0].cornerA.Y, 5.f);
	mesh->drop();
}

TEST(OctTreeTriangleSelector, BuildEndsFarFromTheOrigin)
{
	// at 1e8 neighbouring floats lie 8 apart: the centre of an 8-unit box rounds onto a corner
	std::vector<float> p;
	std::vector<u32> idx;
	for (u32 i = 0; i < 40; ++i)
	{
		const float x = 1e8f + (float)(i % 8), y = 1e8f + (float)(i / 8);
		const u32 b = (u32)p.size() / 3;
		p.insert(p.end(), {x, y, 0, x + 1, y, 0, x, y + 1, 0});
		idx.insert(idx.end(), {b, b + 1, b + 2});
	}
	SMesh* mesh = makeCollisionMesh(0, p, idx);
	COctTreeTriangleSelector s(mesh, nullptr, 8);
	EXPECT_LT(s.getNodeCount(), 40);
	EXPECT_EQ(query(&s, core::aabbox3df(1e8f - 1, 1e8f - 1, -1, 1e8f + 9, 1e8f + 9, 1)), 40);
	mesh->drop();
}

TEST(OctTreeTriangleSelector, AnswersHoldEveryTriangleThePlainSelectorHasInTheBox)
{
	// a bumpy 16 × 16 grid; random boxes
	std::vector<float> p;
	std::vector<u32> idx;
	for (u32 z = 0; z <= 16; ++z)
		for (u32 x = 0; x <= 16; ++x)
			p.insert(p.end(), {(float)x, (float)((x * 7 + z * 3) % 5), (float)z});
	for (u32 z = 0; z < 16; ++z)
		for (u32 x = 0; x < 16; ++x)
		{
			const u32 i = z * 17 + x;
			idx.insert(idx.end(), {i, i + 17, i + 1, i + 1, i + 17, i + 18});
		}
	SMesh* mesh = makeCollisionMesh(0, p, idx);
	CTriangleSelector plain(mesh, nullptr);
	COctTreeTriangleSelector tree(mesh, nullptr, 4);
	const std::vector<triangle3df> every = all(&plain);

	u32 seed = 12345;
	auto rnd = [&seed]() {
		seed = seed * 1103515245u + 12345u;
		return (float)((seed >> 8) % 1700) / 100.f;
	};
	for (int q = 0; q < 50; ++q)
	{
		const float x = rnd(), z = rnd(), e = rnd() / 8.f;
		const core::aabbox3df box(x - e, -1, z - e, x + e, 6, z + e);
		std::vector<triangle3df> got(every.size());
		s32 n = 0;
		tree.getTriangles(got.data(), (s32)got.size(), n, box, nullptr);
		got.resize((size_t)n);
		for (const triangle3df& t : every)
		{
			core::aabbox3df tb(t.cornerA);
			tb.addInternalPoint(t.cornerB);
			tb.addInternalPoint(t.cornerC);
			if (tb.intersectsWithBox(box))
			{
				EXPECT_NE(std::find(got.begin(), got.end(), t), got.end());
			}
		}
	}
	mesh->drop();
}

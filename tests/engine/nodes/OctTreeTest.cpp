// The mesh octree's split rules and frustum gathering, and the octree node's build
// from hostile meshes, over the null driver.
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/COctTreeSceneNode.h"
#include "engine/nodes/OctTree.h"
#include "engine/scene/CSceneManager.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::scene;

namespace
{

typedef OctTree<video::S3DVertex> Tree;

//! count triangles, each a small triangle in its own cell of a 10 × 10 × 10 lattice
Tree::SMeshChunk smallTriangles(u32 count, f32 offset = 0.f)
{
	Tree::SMeshChunk c;
	for (u32 t = 0; t < count; ++t)
	{
		const f32 x = (f32)(t % 10) * 10 + offset, y = (f32)(t / 10 % 10) * 10, z = (f32)(t / 100) * 10;
		for (const core::vector3df& p : {core::vector3df(x, y, z), core::vector3df(x + 1, y, z), core::vector3df(x, y + 1, z)})
		{
			c.Indices.push_back((u16)c.Vertices.size());
			c.Vertices.push_back(video::S3DVertex(p, core::vector3df(0, 1, 0), video::SColor(), core::vector2df()));
		}
	}
	return c;
}

//! A frustum whose planes lie far outside everything.
SViewFrustum everything()
{
	SViewFrustum f;
	const core::vector3df normals[6] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
	for (u32 i = 0; i < 6; ++i)
		f.planes[i].setPlane(normals[i], -1e6f);
	return f;
}

u32 indicesHeld(const Tree::OctTreeNode* n)
{
	u32 s = 0;
	if (n->getIndexData())
		for (u32 i = 0; i < n->getIndexData()->size(); ++i)
			s += (*n->getIndexData())[i].Indices.size();
	for (u32 c = 0; c < 8; ++c)
		if (n->getChild(c))
			s += indicesHeld(n->getChild(c));
	return s;
}

} // namespace

TEST(OctTree, SplitsOnlyNodesHoldingMoreThanTheMinimalCount)
{
	struct Case
	{
		u32 triangles;
		s32 minimal;
		bool split;
	};
	const Case cases[] = {{42, 128, false}, {43, 128, true}, {128, 384, false}, {20, 0, true}};
	for (const Case& k : cases)
	{
		core::array<Tree::SMeshChunk> chunks;
		chunks.push_back(smallTriangles(k.triangles));
		Tree tree(chunks, k.minimal);
		EXPECT_EQ(tree.getNodeCount() > 1, k.split) << k.triangles << " / " << k.minimal;
		EXPECT_EQ(indicesHeld(tree.getRoot()), k.triangles * 3);
	}

	// all vertices at one point: never split
	core::array<Tree::SMeshChunk> point;
	point.push_back(smallTriangles(50));
	for (u32 i = 0; i < point[0].Vertices.size(); ++i)
		point[0].Vertices[i].Pos.set(3, 3, 3);
	EXPECT_EQ(Tree(point, 0).getNodeCount(), 1u);

	// no triangles: one root keeping the default box
	core::array<Tree::SMeshChunk> none;
	none.push_back(Tree::SMeshChunk());
	Tree empty(none, 0);
	EXPECT_EQ(empty.getNodeCount(), 1u);
	EXPECT_EQ(empty.getRoot()->getBox().maxCorner, core::vector3df(1, 1, 1));
}

TEST(OctTree, TrianglesOnASharedFaceGoToTheLowerCornerAndCrossingOnesStay)
{
	Tree::SMeshChunk c;
	auto add = [&](core::vector3df a, core::vector3df b, core::vector3df d) {
		for (const core::vector3df& p : {a, b, d})
		{
			c.Indices.push_back((u16)c.Vertices.size());
			c.Vertices.push_back(video::S3DVertex(p, core::vector3df(), video::SColor(), core::vector2df()));
		}
	};
	add({0, 0, 0}, {0, 0, 0}, {0, 0, 0});   // fixes the box's minimum
	add({8, 8, 8}, {8, 8, 8}, {8, 8, 8});   // and its maximum
	add({4, 1, 1}, {4, 2, 1}, {4, 1, 2});   // in the plane x = 4 shared by corners 0 and 4
	add({3, 1, 1}, {5, 1, 1}, {3, 2, 1});   // crosses the middle
	core::array<Tree::SMeshChunk> chunks;
	chunks.push_back(c);
	Tree tree(chunks, 0);
	const Tree::OctTreeNode* root = tree.getRoot();
	ASSERT_NE(root->getIndexData(), nullptr);
	EXPECT_EQ((*root->getIndexData())[0].Indices.size(), 3u);
	EXPECT_EQ((*root->getIndexData())[0].Indices[0], 9u);
	ASSERT_NE(root->getChild(0), nullptr);
	EXPECT_EQ(indicesHeld(root->getChild(0)), 6u);
	ASSERT_NE(root->getChild(7), nullptr);
	EXPECT_EQ(indicesHeld(root->getChild(7)), 3u);
	EXPECT_EQ(root->getChild(4), nullptr);
}

TEST(OctTree, FrustumQueriesGatherWholeBoxesWithinTheChunkCounts)
{
	core::array<Tree::SMeshChunk> chunks;
	chunks.push_back(smallTriangles(1000));
	chunks.push_back(smallTriangles(300, 0.5f));
	chunks[1].MaterialId = 1;
	Tree tree(chunks, 16);
	tree.calculatePolys(everything());
	EXPECT_EQ(tree.getIndices()[0].CurrentSize, 3000);
	EXPECT_EQ(tree.getIndices()[1].CurrentSize, 900);

	// the far plane x = 45 (outside beyond it): boxes wholly past it are skipped
	SViewFrustum half = everything();
	half.planes[SViewFrustum::VF_FAR_PLANE].setPlane(core::vector3df(1, 0, 0), -45.f);
	tree.calculatePolys(half);
	const s32 got = tree.getIndices()[0].CurrentSize;
	EXPECT_GE(got, 1500);
	EXPECT_LT(got, 3000);
	// every gathered triangle lies in a box that reaches x <= 45
	for (s32 i = 0; i < got; i += 3)
		EXPECT_LE(chunks[0].Vertices[tree.getIndices()[0].Indices[i]].Pos.X, 55.f);

	// boxes touching a face are still returned
	core::array<const core::aabbox3df*> boxes;
	tree.getBoundingBoxes(core::aabbox3df(91, 0, 0, 95, 95, 95), boxes);
	EXPECT_FALSE(boxes.empty());
	boxes.clear();
	tree.getBoundingBoxes(core::aabbox3df(200, 200, 200, 300, 300, 300), boxes);
	EXPECT_TRUE(boxes.empty());
}

namespace
{

class OctTreeNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver();
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
	}
	kvtest::CFrameDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
};

template <class B>
B* buffer(u32 triangles, u32 indexOffset = 0)
{
	B* b = new (EMH_DEFAULT) B();
	for (u32 t = 0; t < triangles * 3; ++t)
	{
		b->Vertices.push_back(typename std::remove_reference<decltype(b->Vertices[0])>::type());
		b->Vertices[t].Pos.set((f32)t, (f32)(t % 3), 0);
		b->Indices.push_back((u16)(t + indexOffset));
	}
	b->recalculateBoundingBox();
	return b;
}

} // namespace

TEST_F(OctTreeNodeTest, SkipsBuffersOfOtherKindsAndDropsOutOfRangeTriangles)
{
	kvtest::CapturingLogger log;
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	SMeshBuffer* good = buffer<SMeshBuffer>(10);
	good->Indices[4] = 500; // the second triangle names a vertex the buffer lacks
	SMeshBufferTangents* other = buffer<SMeshBufferTangents>(5);
	SMeshBuffer* empty = new (EMH_DEFAULT) SMeshBuffer();
	for (IMeshBuffer* b : std::initializer_list<IMeshBuffer*>{good, other, empty})
	{
		mesh->addMeshBuffer(b);
		b->drop();
	}
	mesh->recalculateBoundingBox();
	COctTreeSceneNode* node = static_cast<COctTreeSceneNode*>(Smgr->addOctTreeSceneNode(mesh, nullptr, -1, 128));
	mesh->drop();
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->getMaterialCount(), 1u);
	EXPECT_EQ(node->getNodeCount(), 1u);
	bool logged = false;
	for (const auto& line : log.lines())
		logged |= line.text.find("to create OctTree SceneNode.(1 nodes, 9 polys)") != std::string::npos;
	EXPECT_TRUE(logged);

	// a node from the factory has nothing to draw
	COctTreeSceneNode* bare = static_cast<COctTreeSceneNode*>(Smgr->addSceneNode("octTree"));
	ASSERT_NE(bare, nullptr);
	EXPECT_EQ(bare->getMaterialCount(), 0u);
	EXPECT_EQ(bare->getMaterial(0), nullptr);
	EXPECT_EQ(bare->getMinimalPolysPerNode(), 128);
	EXPECT_FALSE(bare->createTree(nullptr));
}

TEST_F(OctTreeNodeTest, AttributesRebuildOnlyWhenTheMinimalCountOrMeshChange)
{
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	SMeshBuffer* b = buffer<SMeshBuffer>(60);
	mesh->addMeshBuffer(b);
	b->drop();
	mesh->recalculateBoundingBox();
	COctTreeSceneNode* node = static_cast<COctTreeSceneNode*>(Smgr->addOctTreeSceneNode(mesh, nullptr, -1, 128));
	mesh->drop();
	io::CAttributes out(Driver);
	node->serializeAttributes(&out);
	EXPECT_EQ(out.getAttributeAsInt("MinimalPolysPerNode"), 128);
	EXPECT_EQ(out.getAttributeAsString("Mesh"), ""); // not in the mesh cache
	io::CAttributes in(Driver);
	in.addInt("MinimalPolysPerNode", 12);
	node->deserializeAttributes(&in);
	EXPECT_EQ(node->getMinimalPolysPerNode(), 12);
	EXPECT_EQ(node->getNodeCount(), 1u); // no mesh to rebuild from: the geometry stays
}

// Shadow volumes built per light from the parent's mesh, over the null driver.
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/CShadowVolumeSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/SLight.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::scene;

namespace
{

class ShadowVolumeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver();
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
		Parent = Smgr->addEmptySceneNode();
		Parent->updateAbsolutePosition();
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
	}

	void light(const core::vector3df& pos, f32 radius, bool casts = true)
	{
		video::SLight l;
		l.Position = pos;
		l.Radius = radius;
		l.CastShadows = casts;
		Driver->addDynamicLight(l);
	}

	CShadowVolumeSceneNode* node(const IMesh* mesh, bool zfail)
	{
		CShadowVolumeSceneNode* n = new (EMH_DEFAULT) CShadowVolumeSceneNode(mesh, Parent, Smgr, -1, zfail, 100.f);
		n->drop();
		return n;
	}

	kvtest::CFrameDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
	ISceneNode* Parent = nullptr;
};

//! lit triangles facing +y and unlit ones facing -y, each of its own three vertices
SMeshBuffer* faces(int lit, int unlit)
{
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	for (int f = 0; f < lit + unlit; ++f)
	{
		const f32 x = (f32)f * 2;
		const bool up = f < lit;
		const core::vector3df p[3] = {{x, 0, 0}, up ? core::vector3df(x, 0, 1) : core::vector3df(x + 1, 0, 0),
			up ? core::vector3df(x + 1, 0, 0) : core::vector3df(x, 0, 1)};
		for (const core::vector3df& v : p)
		{
			b->Indices.push_back((u16)b->Vertices.size());
			b->Vertices.push_back(video::S3DVertex(v, core::vector3df(), video::SColor(), core::vector2df()));
		}
	}
	b->recalculateBoundingBox();
	return b;
}

SMesh* shadowMeshOf(std::initializer_list<IMeshBuffer*> buffers)
{
	SMesh* m = new (EMH_DEFAULT) SMesh();
	for (IMeshBuffer* b : buffers)
	{
		m->addMeshBuffer(b);
		b->drop();
	}
	return m;
}

} // namespace

TEST_F(ShadowVolumeTest, CapacityHoldsAllQuadsInZPassButDropsQuadsAfterZFailCaps)
{
	SMesh* mesh = shadowMeshOf({faces(10, 2)});
	light(core::vector3df(0, 10, 0), 100.f);
	for (bool zfail : {false, true})
	{
		SCOPED_TRACE(zfail);
		CShadowVolumeSceneNode* n = node(mesh, zfail);
		n->updateShadowVolumes();
		ASSERT_EQ(n->getVolumeCount(), 1);
		EXPECT_EQ(n->getVolume(0).size, 180);
		// z-pass: 30 quads of 6; z-fail: 10 caps of 6 and then the first 20 quads
		EXPECT_EQ(n->getVolume(0).count, 180);
		n->remove();
	}
	mesh->drop();
}

TEST_F(ShadowVolumeTest, OnlyShadowCastingLightsWithinTwiceTheirRadiusGetVolumes)
{
	SMesh* mesh = shadowMeshOf({faces(2, 0)});
	light(core::vector3df(0, 20, 0), 10.f);        // exactly twice the radius: counts
	light(core::vector3df(0, 20.5f, 0), 10.f);     // beyond
	light(core::vector3df(0, 5, 0), 10.f, false);  // casts none
	light(core::vector3df(3, 4, 0), 10.f);
	CShadowVolumeSceneNode* n = node(mesh, false);
	n->updateShadowVolumes();
	EXPECT_EQ(n->getVolumeCount(), 2);

	// a later frame with one light draws only the first record
	Driver->deleteAllDynamicLights();
	light(core::vector3df(0, 20, 0), 10.f);
	n->updateShadowVolumes();
	EXPECT_EQ(n->getVolumeCount(), 1);

	// without a mesh nothing is built
	n->setShadowMesh(nullptr);
	n->updateShadowVolumes();
	EXPECT_EQ(n->getVolumeCount(), 0);
	mesh->drop();
}

TEST_F(ShadowVolumeTest, HostileBuffersAreSkippedOrTrimmed)
{
	kvtest::CapturingLogger log;
	SMeshBuffer* bad = faces(3, 0);
	bad->Indices[4] = 900; // past the buffer's vertices: the second triangle is dropped
	SMeshBufferLightMap* second = new (EMH_DEFAULT) SMeshBufferLightMap();
	for (int i = 0; i < 3; ++i)
	{
		second->Vertices.push_back(video::S3DVertex2TCoords());
		second->Indices.push_back((u16)i);
	}
	SMesh* mesh = shadowMeshOf({bad, second});
	light(core::vector3df(0, 10, 0), 100.f);
	CShadowVolumeSceneNode* n = node(mesh, true);
	n->updateShadowVolumes();
	EXPECT_EQ(n->getIndexCount(), 9);
	EXPECT_EQ(n->getVertexCount(), 12);
	bool logged = false;
	for (const auto& line : log.lines())
		logged |= line.text.find("dropped triangles") != std::string::npos;
	EXPECT_TRUE(logged);
	// the second buffer's indices are shifted past the first buffer's 9 vertices; the
	// first buffer's faces share no edge, so their adjacency entries are the one no-neighbour mark
	ASSERT_NE(n->getAdjacency(), nullptr);
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(n->getAdjacency()[i], CShadowVolumeSceneNode::NoNeighbour) << i;
	mesh->drop();
}

TEST_F(ShadowVolumeTest, AdjacencyJoinsFacesByPositionAcrossBuffers)
{
	SMeshBuffer* a = new (EMH_DEFAULT) SMeshBuffer();
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	for (const core::vector3df& p : {core::vector3df(0, 0, 0), core::vector3df(0, 0, 1), core::vector3df(1, 0, 0)})
		a->Vertices.push_back(video::S3DVertex(p, core::vector3df(), video::SColor(), core::vector2df()));
	for (const core::vector3df& p : {core::vector3df(1, 0, 0), core::vector3df(0, 0, 1), core::vector3df(1, 0, 1)})
		b->Vertices.push_back(video::S3DVertex(p, core::vector3df(), video::SColor(), core::vector2df()));
	for (u16 i : {0, 1, 2})
	{
		a->Indices.push_back(i);
		b->Indices.push_back(i);
	}
	SMesh* mesh = shadowMeshOf({a, b});
	CShadowVolumeSceneNode* n = node(mesh, true);
	n->updateShadowVolumes();
	ASSERT_NE(n->getAdjacency(), nullptr);
	// face 0's edge (0,0,1)-(1,0,0) is face 1's
	EXPECT_EQ(n->getAdjacency()[1], 1);
	EXPECT_EQ(n->getAdjacency()[0], CShadowVolumeSceneNode::NoNeighbour);
	EXPECT_EQ(n->getAdjacency()[3], 0);
	mesh->drop();
}

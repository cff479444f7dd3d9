// The skeleton-driven skinned mesh: weighted blends of joint matrices over plain nodes
// found by scope id, and skin data whose indices and counts point anywhere.
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/scene/CEmptySceneNode.h"
#include "engine/skinned/CSkinnedMesh2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class CJointNode : public CEmptySceneNode
{
public:
	CJointNode(ISceneNode* parent, const char* scope) : CEmptySceneNode(parent, nullptr, -1), Scope(scope) {}
	const c8* getScopeID() const override { return Scope.c_str(); }
	std::string Scope;
};

//! Three vertices at (1, 0, 0), (0, 1, 0) and (0, 0, 1).
SMesh* threePoints(video::E_VERTEX_TYPE type = video::EVT_STANDARD)
{
	SMesh* m = new (EMH_DEFAULT) SMesh();
	if (type == video::EVT_2TCOORDS)
	{
		auto* b = new (EMH_DEFAULT) CMeshBuffer<video::S3DVertex2TCoords>();
		for (int i = 0; i < 3; ++i)
			b->Vertices.push_back(video::S3DVertex2TCoords(
				core::vector3df(i == 0, i == 1, i == 2), core::vector3df(0, 0, 1), video::SColor(), {0, 0}, {0, 0}));
		m->addMeshBuffer(b);
		b->drop();
		return m;
	}
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	for (int i = 0; i < 3; ++i)
		b->Vertices.push_back(video::S3DVertex((f32)(i == 0), (f32)(i == 1), (f32)(i == 2), 0, 0, 1, video::SColor(), 0, 0));
	b->Indices.push_back(0);
	b->Indices.push_back(1);
	b->Indices.push_back(2);
	b->recalculateBoundingBox();
	m->addMeshBuffer(b);
	b->drop();
	return m;
}

core::matrix4 moved(f32 x, f32 y, f32 z)
{
	core::matrix4 m;
	m.setTranslation(core::vector3df(x, y, z));
	return m;
}

class SkinnedMesh2Test : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Root = new (EMH_DEFAULT) CJointNode(nullptr, "root");
		A = new (EMH_DEFAULT) CJointNode(Root, "a");
		B = new (EMH_DEFAULT) CJointNode(A, "b");
		A->setPosition(core::vector3df(10, 0, 0));
		B->setPosition(core::vector3df(0, 20, 0));
		Root->OnAnimate(0);
		Skin = new (EMH_DEFAULT) CSkin();
		Skin->JointNames.push_back("A");
		Skin->JointNames.push_back("B");
		Skin->InverseBindMatrices.push_back(core::matrix4());
		Skin->InverseBindMatrices.push_back(moved(0, 0, 1));
		Skin->Weights.push_back(1.f);
		Skin->Weights.push_back(0.25f);
		Skin->Weights.push_back(0.f);
		Source = threePoints();
		Mesh = new (EMH_DEFAULT) CSkinnedMesh2();
	}
	void TearDown() override
	{
		Mesh->drop();
		Source->drop();
		Skin->drop();
		B->drop();
		A->drop();
		Root->drop();
	}
	//! Gives each vertex its list of (joint, weight) pairs.
	void influences(const std::vector<std::vector<std::pair<u8, u8>>>& perVertex)
	{
		Skin->VertexInfluenceCounts.clear();
		Skin->InfluencePairs.clear();
		for (const auto& v : perVertex)
		{
			Skin->VertexInfluenceCounts.push_back((u8)v.size());
			for (const auto& p : v)
			{
				Skin->InfluencePairs.push_back(p.first);
				Skin->InfluencePairs.push_back(p.second);
			}
		}
	}
	core::vector3df at(u32 v) { return *Mesh->getMeshBuffer(0u)->getPosition(v); }
	void setAll()
	{
		Mesh->setSource(Source);
		Mesh->setSkin(Skin);
		Mesh->setSkeleton(Root);
	}

	CJointNode *Root = nullptr, *A = nullptr, *B = nullptr;
	CSkin* Skin = nullptr;
	SMesh* Source = nullptr;
	CSkinnedMesh2* Mesh = nullptr;
};

} // namespace

TEST_F(SkinnedMesh2Test, BlendsJointMatricesByWeight)
{
	// vertex 0 wholly on A; vertex 1 a quarter on A and a quarter on B (divided by 0.5);
	// vertex 2 with a zero weight on B that takes no part
	influences({{{0, 0}}, {{0, 1}, {1, 1}}, {{0, 0}, {1, 2}}});
	Skin->BindShapeMatrix = moved(0, 0, 2);
	setAll();
	EXPECT_EQ(Mesh, Mesh->getMesh(7, 0, 3, 4));
	EXPECT_EQ(core::vector3df(11, 0, 2), at(0));
	// A's place (10, 1, 2) and B's (10, 21, 3), averaged
	EXPECT_EQ(core::vector3df(10, 11, 2.5f), at(1));
	EXPECT_EQ(core::vector3df(10, 0, 3), at(2));
	EXPECT_EQ(core::vector3df(-10, 0, -2), Mesh->getFirstVertexOffset());
	EXPECT_EQ(core::vector3df(10, 0, 2), Mesh->getBoundingBox().minCorner);

	// moving a node needs no new look-up; a new skeleton root is searched again
	A->setPosition(core::vector3df(0, 0, 0));
	Root->OnAnimate(0);
	Mesh->OnAnimate(0);
	EXPECT_EQ(core::vector3df(1, 0, 2), at(0));
	CJointNode* other = new (EMH_DEFAULT) CJointNode(nullptr, "a");
	other->setPosition(core::vector3df(0, 5, 0));
	other->OnAnimate(0);
	Mesh->setSkeleton(other);
	Mesh->skin();
	EXPECT_EQ(core::vector3df(1, 5, 2), at(0));
	other->drop();

	EXPECT_EQ(1u, Mesh->getMeshBufferCount());
	EXPECT_EQ(1u, Mesh->getFrameCount());
	EXPECT_EQ(Mesh->getMeshBuffer(0u), Mesh->getMeshBuffer(5u));
	EXPECT_EQ(Mesh->getMeshBuffer(0u), Mesh->getMeshBuffer(video::SMaterial()));
}

TEST_F(SkinnedMesh2Test, IdentityFlaggedNodeYieldsItsInverseBindMatrix)
{
	influences({{{1, 0}}, {}, {}});
	CJointNode* lone = new (EMH_DEFAULT) CJointNode(nullptr, "b");
	lone->setAbsoluteTransformation(core::matrix4());
	EXPECT_TRUE(lone->getAbsoluteTransformation().getKnownIdentity());
	Mesh->setSource(Source);
	Mesh->setSkin(Skin);
	Mesh->setSkeleton(lone);
	Mesh->skin();
	EXPECT_EQ(Skin->InverseBindMatrices[1], Mesh->getSkeletonMtxCache()[1]);
	EXPECT_EQ(core::vector3df(1, 0, 1), at(0));
	lone->drop();
}

TEST_F(SkinnedMesh2Test, IndicesAndCountsOutOfRangeCountForNothing)
{
	const struct
	{
		const char* what;
		std::vector<std::vector<std::pair<u8, u8>>> perVertex;
		u32 extraCountBytes; // counts for vertices the buffer lacks
		bool dropLastPair;
		core::vector3df vertex0;
	} cases[] = {
		{"joint index past the joints", {{{2, 0}}, {}, {}}, 0, false, {1, 0, 0}},
		{"joint index 255", {{{255, 0}}, {}, {}}, 0, false, {1, 0, 0}},
		{"weight index past the weights", {{{0, 3}}, {}, {}}, 0, false, {1, 0, 0}},
		{"a count longer than the pairs", {{{0, 0}, {0, 0}}, {}, {}}, 0, true, {11, 0, 0}},
		{"counts for vertices the buffer lacks", {{{0, 0}}, {}, {}}, 40, false, {11, 0, 0}},
		{"a valid pair after a bad one", {{{9, 0}, {0, 0}}, {}, {}}, 0, false, {11, 0, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		influences(c.perVertex);
		for (u32 i = 0; i < c.extraCountBytes; ++i)
			Skin->VertexInfluenceCounts.push_back(255);
		if (c.dropLastPair)
		{
			Skin->InfluencePairs.erase(Skin->InfluencePairs.size() - 1);
			Skin->InfluencePairs.erase(Skin->InfluencePairs.size() - 1);
		}
		CSkinnedMesh2* m = new (EMH_DEFAULT) CSkinnedMesh2();
		m->setSource(Source);
		m->setSkin(Skin);
		m->setSkeleton(Root);
		m->skin();
		EXPECT_EQ(c.vertex0, *m->getMeshBuffer(0u)->getPosition(0));
		// vertices without a usable weight keep their copied positions
		EXPECT_EQ(core::vector3df(0, 0, 1), *m->getMeshBuffer(0u)->getPosition(2));
		m->drop();
	}

	// fewer counts than vertices: the rest are left alone
	influences({{{0, 0}}});
	setAll();
	Mesh->skin();
	EXPECT_EQ(core::vector3df(11, 0, 0), at(0));
	EXPECT_EQ(core::vector3df(0, 1, 0), at(1));
}

TEST_F(SkinnedMesh2Test, MissingPartsSkinNothing)
{
	// null setters are ignored; without all three parts nothing is skinned
	influences({{{0, 0}}, {{0, 0}}, {{0, 0}}});
	Mesh->setSource(nullptr);
	Mesh->setSkin(nullptr);
	Mesh->setSkeleton(nullptr);
	EXPECT_EQ(Mesh, Mesh->getMesh(0));
	EXPECT_EQ(nullptr, Mesh->getMeshBuffer(0u));
	Mesh->setSource(Source);
	Mesh->setSkin(Skin);
	Mesh->skin();
	EXPECT_EQ(core::vector3df(1, 0, 0), at(0));

	// a joint no node is named after moves its vertices by its inverse bind matrix alone
	Skin->JointNames[0] = "nobody";
	Mesh->setSkin(Skin);
	Mesh->setSkeleton(Root);
	Mesh->skin();
	EXPECT_EQ(core::vector3df(1, 0, 0), at(0));

	// a source without buffers, or of separate component arrays, gives no skinned buffer
	SMesh* empty = new (EMH_DEFAULT) SMesh();
	Mesh->setSource(empty);
	EXPECT_EQ(nullptr, Mesh->getMeshBuffer(0u));
	Mesh->skin();
	empty->drop();

	SMesh* two = threePoints(video::EVT_2TCOORDS);
	Mesh->setSource(two);
	ASSERT_NE(nullptr, Mesh->getMeshBuffer(0u));
	EXPECT_EQ(video::EVT_2TCOORDS, Mesh->getMeshBuffer(0u)->getVertexType());
	Skin->JointNames[0] = "a";
	Mesh->setSkin(Skin);
	Mesh->skin();
	EXPECT_EQ(core::vector3df(11, 0, 0), at(0));
	EXPECT_EQ(core::vector3df(10, 1, 0), at(1));
	two->drop();
}

} // namespace kvtest

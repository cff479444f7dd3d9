#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;
using kvtest::SkinnedMeshDesc;

namespace
{
typedef ISkinnedMesh::SJoint SJoint;

typedef kvtest::SkinnedMeshPtr MeshPtr;

MeshPtr build(const SkinnedMeshDesc& d)
{
	return MeshPtr(kvtest::buildSkinnedMesh(d));
}

//! One buffer of n standard vertices at (i, 0, 0).
kvtest::SkinBufferDesc row(u32 n)
{
	kvtest::SkinBufferDesc b;
	for (u32 i = 0; i < n; ++i)
	{
		kvtest::SkinVertex v;
		v.pos[0] = (float)i;
		b.vertices.push_back(v);
	}
	return b;
}

core::matrix4 translation(f32 x, f32 y, f32 z)
{
	core::matrix4 m;
	m.setTranslation(core::vector3d<f32>(x, y, z));
	return m;
}

std::vector<f32> frames(const core::array<ISkinnedMesh::SPositionKey>& keys)
{
	std::vector<f32> f;
	for (u32 i = 0; i < keys.size(); ++i)
		f.push_back(keys[i].Frame);
	return f;
}

void expectBox(const core::aabbox3d<f32>& box, core::vector3d<f32> mn, core::vector3d<f32> mx)
{
	EXPECT_TRUE(box.minCorner.equals(mn, 1e-5f)) << box.minCorner.X << " " << box.minCorner.Y << " " << box.minCorner.Z;
	EXPECT_TRUE(box.maxCorner.equals(mx, 1e-5f)) << box.maxCorner.X << " " << box.maxCorner.Y << " " << box.maxCorner.Z;
}
} // namespace

TEST(SkinnedMeshFinalize, AMeshWithoutJointsIsStaticWithItsBoxGrownByFivePercent)
{
	SkinnedMeshDesc d;
	d.buffers.push_back(row(11));
	d.buffers[0].vertices[10].pos[1] = 10;
	d.buffers[0].vertices[10].pos[2] = 10;
	MeshPtr m = build(d);
	m->finalize();
	EXPECT_TRUE(m->isStatic());
	expectBox(m->getBoundingBox(), core::vector3d<f32>(-0.5f, -0.5f, -0.5f), core::vector3d<f32>(10.5f, 10.5f, 10.5f));

	MeshPtr empty = build(SkinnedMeshDesc());
	empty->finalize();
	expectBox(empty->getBoundingBox(), core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 0));
}

TEST(SkinnedMeshFinalize, AttachedBuffersFollowTheirJointAndCarryTheirBoxThroughIt)
{
	SkinnedMeshDesc d;
	d.buffers.push_back(row(2)); // x 0 to 1
	d.buffers.push_back(row(2));
	kvtest::SkinJointDesc& j = d.joint("holder");
	j.setLocal(translation(0, 5, 0));
	j.attached = {1, 2, 99}; // 2 and 99 name no buffer
	MeshPtr m = build(d);
	m->finalize();
	EXPECT_TRUE(m->getMeshBuffers()[0]->Transformation.getKnownIdentity());
	EXPECT_EQ(core::vector3d<f32>(0, 5, 0), m->getMeshBuffers()[1]->Transformation.getTranslation());
	// the union of (0..1, 0, 0) and (0..1, 5, 0), grown by 5 % of the extent
	expectBox(m->getBoundingBox(), core::vector3d<f32>(-0.05f, -0.25f, 0), core::vector3d<f32>(1.05f, 5.25f, 0));
}

TEST(SkinnedMeshFinalize, WeightsWithoutKeysMakeAnAnimatedMeshOfLengthZero)
{
	SkinnedMeshDesc d;
	d.buffers.push_back(row(1));
	d.joint("j").weight(0, 0, 1);
	MeshPtr m = build(d);
	m->finalize();
	EXPECT_FALSE(m->isStatic());
	EXPECT_EQ(0u, m->getFrameCount());
}

TEST(SkinnedMeshFinalize, KeyCleanUpDropsRepeatsAndDisorderAndFillsTheEnds)
{
	SkinnedMeshDesc d;
	kvtest::SkinJointDesc& a = d.joint("a");
	a.position(10, 1, 2, 3).position(10, 7, 7, 7).position(5, 8, 8, 8);
	d.joint("b").scale(20, 1, 1, 1);
	// values within 1e-6 count as equal: the middle goes
	d.joint("c").position(0, 1, 0, 0).position(4, 1.0000005f, 0, 0).position(8, 1, 0, 0).position(20, 2, 0, 0);
	// rotations compare exactly
	const f32 w = 0.70710678f;
	const f32 wNext = std::nextafter(w, 1.f);
	d.joint("d")
		.rotation(0, core::quaternion(0, 0, w, w))
		.rotation(10, core::quaternion(0, 0, w, wNext))
		.rotation(20, core::quaternion(0, 0, w, w));
	d.joint("e").position(0, 3, 3, 3).position(5, 3, 3, 3).position(10, 3, 3, 3).position(20, 3, 3, 3);
	MeshPtr m = build(d);
	m->finalize();
	const core::array<SJoint*>& j = m->getAllJoints();

	EXPECT_EQ(20u, m->getFrameCount());
	EXPECT_EQ(std::vector<f32>({0, 10, 20}), frames(j[0]->PositionKeys));
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(core::vector3d<f32>(1, 2, 3), j[0]->PositionKeys[i].Position);
	EXPECT_EQ(std::vector<f32>({0, 8, 20}), frames(j[2]->PositionKeys));
	EXPECT_EQ(3u, j[3]->RotationKeys.size());
	EXPECT_EQ(std::vector<f32>({0, 20}), frames(j[4]->PositionKeys));
	ASSERT_EQ(2u, j[1]->ScaleKeys.size());
	EXPECT_EQ(0.f, j[1]->ScaleKeys[0].Frame);
}

TEST(SkinnedMeshFinalize, TheLengthIsTheLastKeyEvenWhenFramesRunBackwards)
{
	SkinnedMeshDesc d;
	d.joint("a").position(10, 1, 0, 0).position(5, 2, 0, 0);
	MeshPtr m = build(d);
	m->finalize();
	EXPECT_EQ(5u, m->getFrameCount());
	const core::array<ISkinnedMesh::SPositionKey>& keys = m->getAllJoints()[0]->PositionKeys;
	EXPECT_EQ(std::vector<f32>({0, 10, 5}), frames(keys));
	for (u32 i = 0; i < keys.size(); ++i)
		EXPECT_EQ(core::vector3d<f32>(1, 0, 0), keys[i].Position);
}

TEST(SkinnedMeshFinalize, WeightsAreNormalisedPerVertexAndEmptyOnesRemoved)
{
	SkinnedMeshDesc d;
	d.buffers.push_back(row(3));
	d.joint("a").weight(0, 0, 0.5f).weight(0, 1, 0.4f).weight(0, 2, 0.f).weight(0, 2, -1.f).weight(0, 2, 1.f);
	d.joint("b").weight(0, 0, 0.25f);
	MeshPtr m = build(d);
	m->finalize();
	const core::array<SJoint*>& j = m->getAllJoints();
	ASSERT_EQ(3u, j[0]->Weights.size());
	EXPECT_FLOAT_EQ(2.f / 3.f, j[0]->Weights[0].Strength);
	EXPECT_FLOAT_EQ(1.f, j[0]->Weights[1].Strength);
	EXPECT_EQ(2u, j[0]->Weights[2].VertexIndex);
	EXPECT_FLOAT_EQ(1.f / 3.f, j[1]->Weights[0].Strength);
	// prepared: the bind pose and the moved flag of the vertex
	EXPECT_EQ(core::vector3d<f32>(1, 0, 0), j[0]->Weights[1].StaticPosition);
	EXPECT_EQ(core::vector3d<f32>(0, 0, 1), j[0]->Weights[1].StaticNormal);
	EXPECT_NE(nullptr, j[0]->Weights[1].MovedFlag);
	EXPECT_EQ(j[0]->Weights[0].MovedFlag, j[1]->Weights[0].MovedFlag);
}

TEST(SkinnedMeshFinalize, NormalisingUncheckedWeightsPassesOverThoseNamingNoVertex)
{
	SkinnedMeshDesc d;
	d.buffers.push_back(row(1));
	d.joint("a").weight(0, 0, 0.5f).weight(5, 0, 2.f).weight(0, 99, 2.f).weight(0, 0, 0.25f);
	MeshPtr m = build(d);
	m->normalizeWeights(); // before finalize nothing has checked the indices
	const core::array<SSkinWeight>& w = m->getAllJoints()[0]->Weights;
	EXPECT_FLOAT_EQ(2.f / 3.f, w[0].Strength);
	EXPECT_EQ(2.f, w[1].Strength);
	EXPECT_EQ(2.f, w[2].Strength);
	EXPECT_FLOAT_EQ(1.f / 3.f, w[3].Strength);
}

TEST(SkinnedMeshFinalize, BadWeightsAreWarnedAboutAndMovedToTheFirstVertex)
{
	kvtest::CapturingLogger log;
	SkinnedMeshDesc d;
	d.buffers.push_back(row(2));
	d.buffers.push_back(row(1));
	d.joint("a").weight(7, 0, 1).weight(1, 5, 1);
	MeshPtr m = build(d);
	m->finalize();
	ASSERT_EQ(2u, log.lines().size());
	EXPECT_TRUE(log.contains("Skinned Mesh: Weight buffer id too large", ELL_WARNING));
	EXPECT_TRUE(log.contains("Skinned Mesh: Weight vertex id too large", ELL_WARNING));
	const core::array<SSkinWeight>& w = m->getAllJoints()[0]->Weights;
	ASSERT_EQ(2u, w.size());
	for (u32 i = 0; i < 2; ++i)
	{
		EXPECT_EQ(0, w[i].BufferIndex);
		EXPECT_EQ(0u, w[i].VertexIndex);
		EXPECT_FLOAT_EQ(0.5f, w[i].Strength);
	}
}

TEST(SkinnedMeshFinalize, BadWeightsAreRemovedWhenThereIsNoFirstVertex)
{
	const struct
	{
		const char* what;
		bool emptyBuffer;
		u32 warnings;
	} cases[] = {{"no buffer", false, 3}, {"empty buffer 0", true, 2}};
	for (const auto& c : cases)
	{
		kvtest::CapturingLogger log;
		SkinnedMeshDesc d;
		if (c.emptyBuffer)
		{
			d.buffers.push_back(row(0));
			d.buffers.push_back(row(4));
		}
		d.joint("a").weight(3, 0, 1).weight(0, 3, 1).weight(1, 3, 1);
		MeshPtr m = build(d);
		m->finalize();
		m->skinMesh();
		const core::array<SSkinWeight>& w = m->getAllJoints()[0]->Weights;
		EXPECT_EQ(c.emptyBuffer ? 1u : 0u, w.size()) << c.what;
		EXPECT_EQ(c.warnings, log.lines().size()) << c.what;
		EXPECT_TRUE(log.contains("Skinned Mesh: Weight buffer id too large", ELL_WARNING)) << c.what;
	}
}

TEST(SkinnedMeshFinalize, BindPoseInversesAreComputedUnlessTheLoaderGaveOne)
{
	SkinnedMeshDesc d;
	d.joint("root").setLocal(translation(1, 0, 0));
	d.joint("child", 0).setLocal(translation(0, 2, 0));
	core::matrix4 given;
	given.setScale(3.f);
	d.joint("given", 1).setInverse(given);
	core::matrix4 flat;
	flat.setScale(core::vector3d<f32>(1, 0, 1));
	d.joint("singular").setLocal(flat);
	MeshPtr m = build(d);
	m->finalize();
	const core::array<SJoint*>& j = m->getAllJoints();
	EXPECT_EQ(core::vector3d<f32>(1, 2, 0), j[1]->GlobalMatrix.getTranslation());
	EXPECT_EQ(core::vector3d<f32>(-1, -2, 0), j[1]->GlobalInverseMatrix.getTranslation());
	EXPECT_TRUE(j[1]->GlobalAnimatedMatrix == j[1]->GlobalMatrix);
	EXPECT_TRUE(j[1]->LocalAnimatedMatrix == j[1]->LocalMatrix);
	EXPECT_TRUE(j[2]->GlobalInverseMatrix == given);
	EXPECT_TRUE(j[3]->GlobalInverseMatrix == flat);
}

TEST(SkinnedMeshFinalize, AJointListingItselfIsNoRootAndCyclesEndWithOneWarning)
{
	kvtest::CapturingLogger log;
	SkinnedMeshDesc d;
	d.buffers.push_back(row(1));
	d.joint("self").setLocal(translation(1, 0, 0)).links = {0};
	d.joint("top").setLocal(translation(0, 1, 0));
	d.joint("middle", 1).setLocal(translation(0, 1, 0));
	kvtest::SkinJointDesc& below = d.joint("below", 2);
	below.setLocal(translation(0, 1, 0));
	below.links = {2, 3}; // back up to its parent, and to itself
	below.weight(0, 0, 1);
	MeshPtr m = build(d);
	m->finalize();
	m->animateMesh(1, 1);
	m->skinMesh();
	const core::array<SJoint*>& j = m->getAllJoints();
	// the self-listed joint is never reached from a root
	EXPECT_TRUE(j[0]->GlobalMatrix.getKnownIdentity());
	EXPECT_EQ(core::vector3d<f32>(0, 3, 0), j[3]->GlobalMatrix.getTranslation());
	EXPECT_EQ(1u, log.lines().size());
	EXPECT_EQ(ELL_WARNING, log.lines()[0].level);
}

TEST(SkinnedMeshFinalize, DeepChainsAreWalkedWithoutRecursion)
{
	SkinnedMeshDesc d;
	d.buffers.push_back(row(1));
	kvtest::SkinJointDesc& chain = d.joint("link");
	chain.setLocal(translation(0.001f, 0, 0));
	chain.repeat = 65535;
	chain.position(0, 0.001f, 0, 0).position(10, 0.002f, 0, 0);
	MeshPtr m = build(d);
	m->finalize();
	ASSERT_EQ(65535u, m->getJointCount());
	EXPECT_NEAR(65.535f, m->getAllJoints()[65534]->GlobalMatrix.getTranslation().X, 0.1f);
	m->getMesh(10);
	EXPECT_NEAR(131.07f, m->getAllJoints()[65534]->GlobalAnimatedMatrix.getTranslation().X, 0.2f);
}

TEST(SkinnedMeshFinalize, AJointWithTwoParentsIsVisitedUnderEach)
{
	SkinnedMeshDesc d;
	d.buffers.push_back(row(1));
	d.joint("a").setLocal(translation(1, 0, 0));
	d.joint("b").setLocal(translation(0, 1, 0)).links = {2};
	kvtest::SkinJointDesc& shared = d.joint("shared", 0);
	shared.weight(0, 0, 1);
	MeshPtr m = build(d);
	m->finalize();
	const SJoint* s = m->getAllJoints()[2];
	// a's walk comes first, b's last: b's placement stays
	EXPECT_EQ(core::vector3d<f32>(0, 1, 0), s->GlobalMatrix.getTranslation());

	// the inverse comes from the first visit; skinning applies the weight once under each
	// parent, both times with the animated matrix of the last: 2 x ((0, 1, 0) - (1, 0, 0))
	EXPECT_EQ(core::vector3d<f32>(-1, 0, 0), s->GlobalInverseMatrix.getTranslation());
	m->skinMesh();
	EXPECT_EQ(core::vector3d<f32>(-2, 2, 0), *m->getMeshBuffer(0u)->getPosition(0));
}

TEST(SkinnedMeshFinalize, JointsSharedLayerUponLayerEndTheWalkInsteadOfDoublingIt)
{
	kvtest::CapturingLogger log;
	// 40 layers of two joints, each listing both joints of the next layer: 2^40 paths
	SkinnedMeshDesc d;
	d.buffers.push_back(row(1));
	for (u32 layer = 0; layer < 40; ++layer)
		for (u32 k = 0; k < 2; ++k)
		{
			kvtest::SkinJointDesc& j = d.joint("lattice");
			j.setLocal(translation(1, 0, 0));
			if (layer + 1 < 40)
				j.links = {2 * layer + 2, 2 * layer + 3};
		}
	d.joints[79].weight(0, 0, 1);
	MeshPtr m = build(d);
	m->finalize();
	m->getMesh(1);
	EXPECT_EQ(1u, log.lines().size());
	EXPECT_EQ(core::vector3d<f32>(2, 0, 0), m->getAllJoints()[2]->GlobalMatrix.getTranslation());
}

TEST(SkinnedMeshFinalize, ASecondFinalizeKeepsEveryJointAndTheMovedFlags)
{
	SkinnedMeshDesc d = kvtest::skinnedStrip();
	MeshPtr m = build(d);
	m->finalize();
	bool* flag = m->getAllJoints()[1]->Weights[0].MovedFlag;
	m->finalize();
	EXPECT_EQ(2u, m->getJointCount());
	EXPECT_EQ(flag, m->getAllJoints()[1]->Weights[0].MovedFlag);
	// the flags the weights point at are still the mesh's own
	m->getMesh(10);
	EXPECT_TRUE(*flag);
	// (4, 1) is (2, 1) from the bent joint, turned to (1, -2)
	EXPECT_TRUE(m->getMeshBuffer(0u)->getPosition(9)->equals(core::vector3d<f32>(3, -2, 0), 1e-5f));
}

TEST(SkinnedMeshFinalize, BorrowingBeforeFinalizeLeavesThePreparationToFinalize)
{
	MeshPtr donor = build(kvtest::skinnedStrip());
	MeshPtr m = build(kvtest::skinnedStrip());
	EXPECT_TRUE(m->useAnimationFrom(donor.get()));
	EXPECT_FALSE(m->isStatic());
	EXPECT_EQ(nullptr, m->getAllJoints()[0]->Weights[0].MovedFlag);
	m->skinMesh(); // nothing prepared to skin with
	EXPECT_EQ(core::vector3d<f32>(4, 1, 0), *m->getMeshBuffer(0u)->getPosition(9));
	m->finalize();
	EXPECT_NE(nullptr, m->getAllJoints()[0]->Weights[0].MovedFlag);
}

TEST(SkinnedMeshFinalize, HardwareSkinningRestoresTheBindPoseOnceAndOnlyWhenPrepared)
{
	MeshPtr unprepared = build(kvtest::skinnedStrip());
	EXPECT_TRUE(unprepared->setHardwareSkinning(true));
	EXPECT_EQ(core::vector3d<f32>(4, 1, 0), *unprepared->getMeshBuffer(0u)->getPosition(9));

	MeshPtr m = build(kvtest::skinnedStrip());
	m->finalize();
	m->getMesh(10);
	const u32 changed = m->getMeshBuffer(0u)->getChangedID_Vertex();
	EXPECT_NE(core::vector3d<f32>(4, 1, 0), *m->getMeshBuffer(0u)->getPosition(9));
	EXPECT_TRUE(m->setHardwareSkinning(true));
	EXPECT_EQ(core::vector3d<f32>(4, 1, 0), *m->getMeshBuffer(0u)->getPosition(9));
	EXPECT_EQ(changed, m->getMeshBuffer(0u)->getChangedID_Vertex());
	m->getMeshBuffer(0u)->getPosition(9)->set(7, 7, 7);
	EXPECT_TRUE(m->setHardwareSkinning(true));
	EXPECT_EQ(core::vector3d<f32>(7, 7, 7), *m->getMeshBuffer(0u)->getPosition(9));
	EXPECT_FALSE(m->setHardwareSkinning(false));
	EXPECT_EQ(core::vector3d<f32>(7, 7, 7), *m->getMeshBuffer(0u)->getPosition(9));
}

TEST(SkinnedMeshFinalize, TangentsOfOneTriangleAndTheSignTest)
{
	SkinnedMeshDesc d;
	kvtest::SkinBufferDesc b;
	const float pos[3][2] = {{0, 0}, {1, 0}, {0, 1}};
	for (const auto& p : pos)
	{
		kvtest::SkinVertex v;
		v.pos[0] = p[0];
		v.pos[1] = p[1];
		v.uv[0] = p[0];
		v.uv[1] = p[1];
		b.vertices.push_back(v);
	}
	b.indices = {0, 1, 2};
	d.buffers.push_back(b);
	MeshPtr m = build(d);
	m->convertMeshToTangents();
	const SSkinMeshBuffer* t = m->getMeshBuffers()[0];
	ASSERT_EQ(EVT_TANGENTS, t->getVertexType());
	const S3DVertexTangents& a = t->TangentVertices[0];
	EXPECT_EQ(core::vector3d<f32>(0, 0, -1), a.Normal);
	EXPECT_EQ(core::vector3d<f32>(0, -1, 0), a.Binormal);
	EXPECT_EQ(core::vector3d<f32>(1, 0, 0), a.Tangent);
	EXPECT_EQ(1u, t->getChangedID_Vertex());
}

TEST(SkinnedMeshFinalize, TangentsStopAtTheLastWholeTriangleAndSkipMissingCorners)
{
	SkinnedMeshDesc d;
	kvtest::SkinBufferDesc b = row(4);
	b.vertices[3].pos[1] = 1;
	b.indices = {0, 1, 3, 2, 1, 9, 2, 3};
	d.buffers.push_back(b);
	MeshPtr m = build(d);
	m->convertMeshToTangents();
	const core::array<S3DVertexTangents>& v = m->getMeshBuffers()[0]->TangentVertices;
	EXPECT_NE(core::vector3d<f32>(0, 0, 1), v[0].Normal); // the first triangle was done
	EXPECT_EQ(core::vector3d<f32>(0, 0, 1), v[2].Normal); // the others were not
	EXPECT_EQ(core::vector3d<f32>(0, 0, 0), v[2].Tangent);
}

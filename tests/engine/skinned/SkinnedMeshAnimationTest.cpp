#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;
using kvtest::SkinnedMeshDesc;

namespace
{
typedef ISkinnedMesh::SJoint SJoint;
typedef core::vector3d<f32> v3;

typedef kvtest::SkinnedMeshPtr MeshPtr;

MeshPtr finalized(const SkinnedMeshDesc& d)
{
	MeshPtr m(kvtest::buildSkinnedMesh(d));
	m->finalize();
	return m;
}

//! One joint with position keys (0, (0, 0, 0)) and (10, (10, 0, 0)).
SkinnedMeshDesc slide()
{
	SkinnedMeshDesc d;
	d.joint("slider").position(0, 0, 0, 0).position(10, 10, 0, 0);
	return d;
}

const core::quaternion Quarter(0, 0, 0.70710678f, 0.70710678f);

v3 vertex(CSkinnedMesh& m, u32 i)
{
	return *m.getMeshBuffer(0u)->getPosition(i);
}
} // namespace

TEST(SkinnedMeshAnimation, PositionsAreSampledLinearlyOrAsTheNextKey)
{
	const struct
	{
		E_INTERPOLATION_MODE mode;
		f32 frame;
		bool sampled;
		f32 x;
		s32 hint;
	} cases[] = {{EIM_LINEAR, 2.5f, true, 2.5f, 1},
		{EIM_LINEAR, 10.f, true, 10.f, 1},
		{EIM_LINEAR, -3.f, true, 0.f, 0},
		{EIM_LINEAR, 12.f, false, 0.f, -1},
		{EIM_CONSTANT, 2.5f, true, 10.f, 1},
		{EIM_CONSTANT, 0.f, true, 0.f, 0}};
	for (const auto& c : cases)
	{
		MeshPtr m = finalized(slide());
		m->setInterpolationMode(c.mode);
		SJoint* j = m->getAllJoints()[0];
		v3 p(-7, -7, -7), s(-7, -7, -7);
		core::quaternion r(1, 2, 3, 4);
		s32 ph = -1, sh = -1, rh = -1;
		m->getFrameData(c.frame, j, p, ph, s, sh, r, rh);
		EXPECT_EQ(c.sampled ? v3(c.x, 0, 0) : v3(-7, -7, -7), p) << c.mode << " " << c.frame;
		EXPECT_EQ(c.hint, ph) << c.mode << " " << c.frame;
		// the empty tracks change nothing
		EXPECT_EQ(v3(-7, -7, -7), s);
		EXPECT_EQ(core::quaternion(1, 2, 3, 4), r);
		EXPECT_EQ(-1, sh);
	}
}

TEST(SkinnedMeshAnimation, RotationsSlerpFromTheLaterKeyTowardsTheEarlier)
{
	SkinnedMeshDesc d;
	d.joint("turner").rotation(0, core::quaternion(0, 0, 0, 1)).rotation(10, Quarter);
	MeshPtr m = finalized(d);
	v3 p, s;
	core::quaternion r;
	s32 ph = -1, sh = -1, rh = -1;
	m->getFrameData(2.5f, m->getAllJoints()[0], p, ph, s, sh, r, rh);
	core::quaternion expected;
	expected.slerp(Quarter, core::quaternion(0, 0, 0, 1), 0.75f);
	EXPECT_EQ(expected, r);
	EXPECT_NEAR(std::sin(3.14159265 / 16), r.Z, 1e-6);
}

TEST(SkinnedMeshAnimation, HintsAreTriedBeforeAScan)
{
	SkinnedMeshDesc d;
	d.joint("j").position(0, 0, 0, 0).position(10, 10, 0, 0).position(20, 20, 0, 0);
	MeshPtr m = finalized(d);
	SJoint* j = m->getAllJoints()[0];
	v3 p, s;
	core::quaternion r;
	s32 sh = -1, rh = -1;
	s32 hint = 1;
	m->getFrameData(15, j, p, hint, s, sh, r, rh);
	EXPECT_EQ(2, hint);
	EXPECT_EQ(v3(15, 0, 0), p);
	m->getFrameData(5, j, p, hint, s, sh, r, rh);
	EXPECT_EQ(1, hint);
	EXPECT_EQ(v3(5, 0, 0), p);
	// a hint from another track's count is out of range and ignored
	hint = 99;
	m->getFrameData(20, j, p, hint, s, sh, r, rh);
	EXPECT_EQ(2, hint);
}

TEST(SkinnedMeshAnimation, ResamplingTheLastFrameOrAtBlendZeroChangesNoJoint)
{
	MeshPtr m = finalized(slide());
	SJoint* j = m->getAllJoints()[0];
	m->animateMesh(5, 1);
	EXPECT_EQ(v3(5, 0, 0), j->AnimatedPosition);
	EXPECT_EQ(v3(5, 0, 0), j->LocalAnimatedMatrix.getTranslation());
	j->AnimatedPosition.set(1, 1, 1);
	m->animateMesh(5, 1);
	m->animateMesh(5, 0.5f);
	EXPECT_EQ(v3(1, 1, 1), j->AnimatedPosition);

	m->animateMesh(8, 0); // recorded, nothing sampled
	EXPECT_EQ(v3(1, 1, 1), j->AnimatedPosition);
	m->animateMesh(8, 1);
	EXPECT_EQ(v3(1, 1, 1), j->AnimatedPosition);
	m->animateMesh(2, 1);
	EXPECT_EQ(v3(2, 0, 0), j->AnimatedPosition);
}

TEST(SkinnedMeshAnimation, BlendingMixesTheSampledPoseIntoTheCurrentOne)
{
	SkinnedMeshDesc d = slide();
	d.joints[0].rotation(0, core::quaternion(0, 0, 0, 1)).rotation(10, Quarter);
	d.joint("still").scale(0, 2, 2, 2);
	MeshPtr m = finalized(d);
	SJoint* j = m->getAllJoints()[0];
	SJoint* still = m->getAllJoints()[1];
	m->animateMesh(0, 1);
	m->animateMesh(10, 0.5f);
	EXPECT_EQ(v3(5, 0, 0), j->AnimatedPosition);
	core::quaternion half;
	half.slerp(core::quaternion(0, 0, 0, 1), Quarter, 0.5f);
	EXPECT_TRUE(half.equals(j->AnimatedRotation, 1e-6f));
	// the scale track is still, the rotation and position tracks of "still" are empty
	EXPECT_EQ(v3(2, 2, 2), still->AnimatedScale);
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), still->AnimatedRotation);
}

TEST(SkinnedMeshAnimation, LocalMatricesUseTheNodeLayoutAndOnlyTheJointsOwnScale)
{
	SkinnedMeshDesc d;
	d.joint("scaled").position(0, 1, 2, 3).rotation(0, Quarter).scale(0, 2, 3, 4);
	d.joint("borrower").position(0, 0, 0, 0);
	d.joint("plain").setLocal([] {
		core::matrix4 m;
		m.setTranslation(v3(9, 9, 9));
		return m;
	}());
	MeshPtr m = finalized(d);
	m->animateMesh(0, 1);
	const core::array<SJoint*>& j = m->getAllJoints();
	const f32* l = j[0]->LocalAnimatedMatrix.pointer();
	// the 90 degree turn about z: row 0 is (0, -1, 0), row 1 (1, 0, 0), scaled per row
	EXPECT_NEAR(0.f, l[0], 1e-6f);
	EXPECT_NEAR(-2.f, l[1], 1e-6f);
	EXPECT_NEAR(3.f, l[4], 1e-6f);
	EXPECT_NEAR(4.f, l[10], 1e-6f);
	EXPECT_EQ(v3(1, 2, 3), j[0]->LocalAnimatedMatrix.getTranslation());
	EXPECT_FALSE(j[0]->LocalAnimatedMatrix.getKnownIdentity());

	// driven by the scaled joint's tracks, without scale keys of its own
	j[1]->AnimationSource = j[0];
	m->animateMesh(-1, 1);
	EXPECT_NEAR(-1.f, j[1]->LocalAnimatedMatrix.pointer()[1], 1e-6f);
	EXPECT_TRUE(j[2]->LocalAnimatedMatrix == j[2]->LocalMatrix);
}

TEST(SkinnedMeshAnimation, GlobalMatricesChainParentsUnlessAJointUsesGlobalSpace)
{
	SkinnedMeshDesc d;
	d.joint("root").position(0, 1, 0, 0);
	d.joint("child", 0).position(0, 0, 1, 0);
	MeshPtr m = finalized(d);
	m->animateMesh(0, 1);
	m->buildAll_GlobalAnimatedMatrices();
	SJoint* child = m->getAllJoints()[1];
	EXPECT_EQ(v3(1, 1, 0), child->GlobalAnimatedMatrix.getTranslation());
	child->UsesGlobalSpace = true;
	m->buildAll_GlobalAnimatedMatrices();
	EXPECT_EQ(v3(0, 1, 0), child->GlobalAnimatedMatrix.getTranslation());
	// sampling gives the joint its parent back
	m->animateMesh(1, 1);
	EXPECT_FALSE(child->UsesGlobalSpace);
}

TEST(SkinnedMeshAnimation, SkinningMovesWeightedVerticesAndRaisesTheChangeCounter)
{
	MeshPtr m = finalized(kvtest::skinnedStrip());
	const u32 changed = m->getMeshBuffer(0u)->getChangedID_Vertex();
	EXPECT_EQ(m.get(), m->getMesh(0));
	EXPECT_EQ(changed + 1, m->getMeshBuffer(0u)->getChangedID_Vertex());
	EXPECT_TRUE(vertex(*m, 9).equals(v3(4, 1, 0), 1e-5f));
	m->getMesh(10);
	EXPECT_TRUE(vertex(*m, 9).equals(v3(3, -2, 0), 1e-5f));
	EXPECT_TRUE(vertex(*m, 5).equals(v3(2, 1, 0), 1e-5f)); // held by the root
	// normals stay in the bind pose unless asked for
	core::array<SSkinWeight>& bent = m->getAllJoints()[1]->Weights;
	for (u32 i = 0; i < bent.size(); ++i)
		bent[i].StaticNormal.set(1, 0, 0);
	m->getMesh(5);
	EXPECT_EQ(v3(0, 0, 1), *m->getMeshBuffer(0u)->getNormal(9));
	m->updateNormalsWhenAnimating(true);
	m->getMesh(10);
	EXPECT_TRUE(m->getMeshBuffer(0u)->getNormal(9)->equals(v3(0, -1, 0), 1e-6f));
	EXPECT_EQ(changed + 4, m->getMeshBuffer(0u)->getChangedID_Vertex());

	// -1 leaves everything as it is
	m->getMeshBuffer(0u)->getPosition(9)->set(7, 7, 7);
	m->getMesh(-1);
	EXPECT_EQ(v3(7, 7, 7), vertex(*m, 9));
}

TEST(SkinnedMeshAnimation, SmallWeightsAreSkippedAndSharedVerticesSumTheirShares)
{
	SkinnedMeshDesc d;
	kvtest::SkinBufferDesc b;
	b.vertices.resize(2);
	b.vertices[0].pos[0] = 1;
	b.vertices[0].normal[2] = 1;
	b.vertices[1].pos[0] = 1;
	d.buffers.push_back(b);
	d.joint("still").weight(0, 0, 0.991f).weight(0, 1, 0.5f);
	d.joint("mover").position(0, 100, 0, 0).weight(0, 0, 0.009f).weight(0, 1, 0.5f);
	MeshPtr m = finalized(d);
	m->getMesh(0);
	EXPECT_TRUE(vertex(*m, 0).equals(v3(0.991f, 0, 0), 1e-5f));
	EXPECT_TRUE(vertex(*m, 1).equals(v3(51, 0, 0), 1e-4f));
}

TEST(SkinnedMeshAnimation, HardwareSkinningUpdatesOnlyTheJointMatrices)
{
	MeshPtr m = finalized(kvtest::skinnedStrip());
	m->setHardwareSkinning(true);
	const u32 changed = m->getMeshBuffer(0u)->getChangedID_Vertex();
	m->animateMesh(10, 1);
	m->skinMesh();
	EXPECT_EQ(v3(4, 1, 0), vertex(*m, 9));
	EXPECT_EQ(changed, m->getMeshBuffer(0u)->getChangedID_Vertex());
	EXPECT_NEAR(-1.f, m->getAllJoints()[1]->GlobalAnimatedMatrix.pointer()[1], 1e-6f);
}

TEST(SkinnedMeshAnimation, AStaticMeshIsNeitherSampledNorSkinned)
{
	SkinnedMeshDesc d;
	d.buffers.resize(1);
	d.buffers[0].vertices.resize(1);
	d.joint("a").setLocal([] {
		core::matrix4 m;
		m.setTranslation(v3(0, 4, 0));
		return m;
	}());
	d.joint("b", 0);
	MeshPtr m = finalized(d);
	ASSERT_TRUE(m->isStatic());
	const u32 changed = m->getMeshBuffer(0u)->getChangedID_Vertex();
	SJoint* b = m->getAllJoints()[1];
	b->LocalAnimatedMatrix.setTranslation(v3(5, 5, 5));
	b->GlobalAnimatedMatrix.setTranslation(v3(5, 5, 5));
	m->animateMesh(3, 1);
	m->skinMesh();
	EXPECT_EQ(v3(5, 5, 5), b->GlobalAnimatedMatrix.getTranslation());
	m->getMesh(0);
	EXPECT_EQ(v3(0, 4, 0), b->GlobalAnimatedMatrix.getTranslation());
	EXPECT_EQ(changed, m->getMeshBuffer(0u)->getChangedID_Vertex());
}

TEST(SkinnedMeshAnimation, RigidlyAttachedBuffersFollowTheAnimatedJoint)
{
	SkinnedMeshDesc d = slide();
	d.buffers.resize(1);
	d.joints[0].attached = {0, 5};
	MeshPtr m = finalized(d);
	m->getMesh(4);
	EXPECT_EQ(v3(4, 0, 0), m->getMeshBuffers()[0]->Transformation.getTranslation());
}

TEST(SkinnedMeshAnimation, BorrowedTracksAreFoundByName)
{
	SkinnedMeshDesc donorDesc;
	donorDesc.joint("bend").position(0, 5, 0, 0);
	donorDesc.joint("bend").position(0, 0, 0, 0).position(30, 0, 0, 0);
	donorDesc.joint("other").position(0, 0, 0, 0);
	CSkinnedMesh* donor = kvtest::buildSkinnedMesh(donorDesc);
	donor->finalize();

	MeshPtr m = finalized(kvtest::skinnedStrip());
	EXPECT_FALSE(m->useAnimationFrom(donor)); // "root" has no match
	const core::array<SJoint*>& j = m->getAllJoints();
	EXPECT_EQ(nullptr, j[0]->AnimationSource);
	EXPECT_EQ(donor->getAllJoints()[1], j[1]->AnimationSource); // the last joint of the name
	EXPECT_EQ(30u, m->getFrameCount());
	EXPECT_EQ(2, donor->getReferenceCount());

	// the borrowed tracks outlive the caller's reference
	donor->drop();
	m->getMesh(15);
	EXPECT_EQ(v3(0, 0, 0), j[1]->AnimatedPosition);

	// a null mesh changes nothing; the mesh's own joints all match
	EXPECT_FALSE(m->useAnimationFrom(nullptr));
	EXPECT_EQ(30u, m->getFrameCount());
	EXPECT_TRUE(m->useAnimationFrom(m.get()));
	EXPECT_EQ(j[1], j[1]->AnimationSource);
	EXPECT_EQ(1, m->getReferenceCount());
	EXPECT_EQ(10u, m->getFrameCount());

	j[0]->Name = "";
	EXPECT_FALSE(m->useAnimationFrom(m.get()));
	EXPECT_EQ(nullptr, j[0]->AnimationSource);
}

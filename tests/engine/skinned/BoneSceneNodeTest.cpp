// Bone scene nodes made by a skinned mesh: the joint tree they form, the transfers
// between joints and nodes, their animation pass and their attributes.
#include "engine/io/CFileSystem.h"
#include "engine/io/IWriteFile.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/skinned/CAnimatedMeshSceneNode.h"
#include "engine/skinned/CBoneSceneNode.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/xml/IAttributes.h"
#include "engine/xml/IRuvXMLReader.h"
#include "engine/xml/IXMLWriter.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class BoneSceneNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) CFrameDriver(FileSystem);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
		Node = new (EMH_DEFAULT) CAnimatedMeshSceneNode(nullptr, -1, core::vector3df(), core::quaternion(),
			core::vector3df(1, 1, 1));
		Smgr->getRootSceneNode()->addChild(Node);
	}
	void TearDown() override
	{
		for (IBoneSceneNode* b : held())
			b->drop();
		Node->drop();
		if (Mesh)
			Mesh->drop();
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}
	std::vector<IBoneSceneNode*> held()
	{
		std::vector<IBoneSceneNode*> v;
		for (u32 i = 0; i < Bones.size(); ++i)
			if (Bones[i])
				v.push_back(Bones[i]);
		return v;
	}
	void make(const SkinnedMeshDesc& d)
	{
		Mesh = buildSkinnedMesh(d);
		Mesh->finalize();
		Mesh->createJoints(Bones, Node, Smgr);
	}

	io::CFileSystem* FileSystem = nullptr;
	CFrameDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
	CAnimatedMeshSceneNode* Node = nullptr;
	CSkinnedMesh* Mesh = nullptr;
	core::array<IBoneSceneNode*> Bones;
};

class CountingAnimator : public ISceneNodeAnimator
{
public:
	void animateNode(ISceneNode*, u32) override { ++Calls; }
	ISceneNodeAnimator* createClone() override { return nullptr; }
	int Calls = 0;
};

} // namespace

TEST_F(BoneSceneNodeTest, CreatesOneBonePerJointArrangedAsTheJointTree)
{
	// A root, B under A, C root and also listed as a child of B and of A: the lower index wins
	SkinnedMeshDesc d;
	d.buffers.resize(1);
	d.joint("A");
	d.joint("B", 0);
	d.joint("C");
	d.joints[1].links.push_back(2);
	d.joints[0].links.push_back(2);
	make(d);

	ASSERT_EQ(3u, Bones.size());
	const char* names[] = {"A", "B", "C"};
	for (u32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(i, Bones[i]->getBoneIndex());
		EXPECT_STREQ(names[i], Bones[i]->getBoneName());
		EXPECT_EQ(-1, Bones[i]->PositionHint);
		// one reference for the scene parent, one for the array
		EXPECT_EQ(2, Bones[i]->getReferenceCount());
	}
	EXPECT_EQ(Node, Bones[0]->getParent());
	EXPECT_EQ(Bones[0], Bones[1]->getParent());
	EXPECT_EQ(Bones[0], Bones[2]->getParent());

	// an array that already holds entries is left alone
	Mesh->createJoints(Bones, Node, Smgr);
	EXPECT_EQ(3u, Bones.size());
}

TEST_F(BoneSceneNodeTest, JointCycleHangsTheRefusedBoneUnderTheMeshNode)
{
	SkinnedMeshDesc d;
	d.buffers.resize(1);
	d.joint("A").links.push_back(1);
	d.joint("B").links.push_back(0);
	make(d);
	ASSERT_EQ(2u, Bones.size());
	// A goes under B, and B under A would close a cycle
	EXPECT_EQ(Bones[1], Bones[0]->getParent());
	EXPECT_EQ(Node, Bones[1]->getParent());
	EXPECT_EQ(2, Bones[1]->getReferenceCount());
}

TEST_F(BoneSceneNodeTest, RecoverThenTransferKeepsTheLocalMatricesAndNodeScaleHasNoEffect)
{
	make(skinnedStrip());
	Mesh->animateMesh(4, 1);
	Mesh->skinMesh();
	std::vector<core::matrix4> before;
	for (u32 i = 0; i < Mesh->getAllJoints().size(); ++i)
		before.push_back(Mesh->getAllJoints()[i]->LocalAnimatedMatrix);

	Mesh->recoverJointsFromMesh(Bones);
	Bones[1]->setScale(core::vector3df(3, 3, 3));
	Bones[1]->PositionHint = 7;
	Mesh->transferJointsToMesh(Bones);
	for (u32 i = 0; i < before.size(); ++i)
		for (u32 e = 0; e < 16; ++e)
			EXPECT_NEAR(before[i][e], Mesh->getAllJoints()[i]->LocalAnimatedMatrix[e], 1e-5f) << i << " " << e;
	EXPECT_EQ(7, Mesh->getAllJoints()[1]->PositionHint);
	EXPECT_FALSE(Mesh->getAllJoints()[1]->UsesGlobalSpace);

	// a bone in global space makes its joint's global matrix its local one
	Bones[1]->setSkinningSpace(EBSS_GLOBAL);
	Mesh->transferJointsToMesh(Bones);
	EXPECT_TRUE(Mesh->getAllJoints()[1]->UsesGlobalSpace);
	Mesh->skinMesh();
	EXPECT_EQ(Mesh->getAllJoints()[1]->LocalAnimatedMatrix, Mesh->getAllJoints()[1]->GlobalAnimatedMatrix);

	Bones[0]->RotationHint = 3;
	Mesh->transferOnlyJointsHintsToMesh(Bones);
	EXPECT_EQ(3, Mesh->getAllJoints()[0]->RotationHint);
}

TEST_F(BoneSceneNodeTest, TransfersSkipEmptyEntriesAndStopAtTheShorterArray)
{
	make(skinnedStrip());
	core::array<IBoneSceneNode*> few;
	few.push_back(nullptr);
	Mesh->transferJointsToMesh(few);
	Mesh->transferOnlyJointsHintsToMesh(few);
	Mesh->recoverJointsFromMesh(few);
	few.push_back(Bones[1]);
	few.push_back(Bones[0]);
	few.push_back(Bones[0]);
	Bones[1]->setPosition(core::vector3df(0, 9, 0));
	Mesh->transferJointsToMesh(few);
	EXPECT_EQ(9.f, Mesh->getAllJoints()[1]->LocalAnimatedMatrix[13]);
}

TEST_F(BoneSceneNodeTest, AnimatesItsAnimatorsAndChildrenOnlyWhenVisible)
{
	CBoneSceneNode* bone = new (EMH_DEFAULT) CBoneSceneNode(nullptr, Smgr, 0, 1, "b");
	CBoneSceneNode* child = new (EMH_DEFAULT) CBoneSceneNode(bone, Smgr, 0, 2, "c");
	CountingAnimator* a = new (EMH_DEFAULT) CountingAnimator();
	child->addAnimator(a);
	bone->setPosition(core::vector3df(1, 0, 0));
	bone->OnAnimate(5);
	EXPECT_EQ(1, a->Calls);
	// the absolute transformation waits for the explicit update
	EXPECT_EQ(core::vector3df(0, 0, 0), bone->getAbsolutePosition());
	bone->updateAbsolutePositionOfAllChildren();
	EXPECT_EQ(core::vector3df(1, 0, 0), child->getAbsolutePosition());
	bone->setVisible(false);
	bone->OnAnimate(6);
	EXPECT_EQ(1, a->Calls);
	EXPECT_TRUE(bone->setAnimationMode((E_BONE_ANIMATION_MODE)9));
	a->drop();
	child->drop();
	bone->drop();
}

TEST_F(BoneSceneNodeTest, AttributesGoThroughTheXmlFileAndAnUnknownModeKeepsTheCurrentOne)
{
	CBoneSceneNode* bone = new (EMH_DEFAULT) CBoneSceneNode(nullptr, Smgr, 0, 7, "hand");
	bone->setAnimationMode(EBAM_ANIMATED);
	io::IAttributes* out = FileSystem->createEmptyAttributes();
	bone->serializeAttributes(out);
	EXPECT_EQ(7, out->getAttributeAsInt("BoneIndex"));
	EXPECT_EQ(core::stringc("animated"), core::stringc(out->getAttributeAsEnumeration("AnimationMode")));
	EXPECT_FALSE(out->existsAttribute("BoneName"));
	out->addString("BoneName", "wrist");

	const char* path = "/tmp/animnode_bone.xml";
	io::IWriteFile* wf = FileSystem->createAndWriteFile(path);
	ASSERT_NE(nullptr, wf);
	io::IXMLWriter* writer = FileSystem->createXMLWriter(wf);
	writer->writeXMLHeader();
	out->write(writer);
	writer->drop();
	wf->drop();
	out->drop();

	io::IAttributes* in = FileSystem->createEmptyAttributes();
	auto* reader = FileSystem->createXMLReader(path);
	ASSERT_NE(nullptr, reader);
	EXPECT_TRUE(in->read(reader));
	reader->drop();
	std::remove(path);

	CBoneSceneNode* copy = new (EMH_DEFAULT) CBoneSceneNode(nullptr, Smgr, 0, 0, "x");
	copy->deserializeAttributes(in);
	EXPECT_EQ(7u, copy->getBoneIndex());
	EXPECT_EQ(EBAM_ANIMATED, copy->getAnimationMode());
	// the base node's "Name" is read after "BoneName"
	EXPECT_STREQ("hand", copy->getBoneName());
	in->drop();

	io::IAttributes* odd = FileSystem->createEmptyAttributes();
	odd->addString("AnimationMode", "sideways");
	odd->addString("BoneName", "wrist");
	copy->deserializeAttributes(odd);
	EXPECT_EQ(EBAM_ANIMATED, copy->getAnimationMode());
	io::IAttributes* again = FileSystem->createEmptyAttributes();
	copy->serializeAttributes(again);
	EXPECT_EQ(core::stringc("animated"), core::stringc(again->getAttributeAsEnumeration("AnimationMode")));
	again->drop();
	odd->drop();
	copy->drop();
	bone->drop();
}

TEST_F(BoneSceneNodeTest, NodeOnABoneFollowsItAfterAnimateJoints)
{
	Mesh = buildSkinnedMesh(skinnedStrip());
	Mesh->finalize();
	Node->setMesh(Mesh);
	IBoneSceneNode* bend = Node->getJointNode("bend");
	ASSERT_NE(nullptr, bend);
	CBoneSceneNode* marker = new (EMH_DEFAULT) CBoneSceneNode(bend, Smgr, 0, 0, "marker");
	marker->setPosition(core::vector3df(2, 0, 0));
	marker->drop();
	Node->setPosition(core::vector3df(0, 0, 5));
	Node->updateAbsolutePosition();

	// the last frame, 9: the bend joint at (2, 0) has turned 81 degrees about z
	Node->setFrameLoop(9, 9);
	Node->OnAnimate(os::Timer::getTime());
	Node->animateJoints(true);
	const f32 angle = 0.9f * core::PI / 2;
	const core::vector3df p = marker->getAbsolutePosition();
	EXPECT_NEAR(2.f + 2.f * std::cos(angle), p.X, 1e-4f);
	EXPECT_NEAR(2.f * std::sin(angle), std::fabs(p.Y), 1e-4f);
	EXPECT_NEAR(5.f, p.Z, 1e-4f);
}

} // namespace kvtest

// Room batch nodes over a level compiled through the GL ES driver.
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "game/world/ManualBatchCompileCallback.h"
#include "game/world/ManualBatchSceneNode.h"
#include "tests/support/GLTest.h"

#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

SMesh* quadMesh(video::SColor color)
{
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	const f32 c[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
	for (const auto& p : c)
		b->Vertices.push_back(video::S3DVertex(p[0], p[1], 0, 0, 0, -1, color, 0, 0));
	for (u16 i : {0, 1, 2, 0, 2, 3})
		b->Indices.push_back(i);
	b->recalculateBoundingBox();
	b->Material.setFlag(video::EMF_LIGHTING, false);
	b->Material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	SMesh* m = new (EMH_DEFAULT) SMesh();
	m->addMeshBuffer(b);
	b->drop();
	m->recalculateBoundingBox();
	return m;
}

class RoomBatchGLTest : public kvtest::GLTest
{
protected:
	void SetUp() override
	{
		GLTest::SetUp();
		if (!Context)
			return;
		SVezirariCreationParameters p;
		p.DriverType = video::EDT_OGLES1;
		p.WindowSize = core::dimension2d<s32>(surfaceWidth(), surfaceHeight());
		Driver = video::createOpenGLES1Driver(p, nullptr);
		ASSERT_NE(nullptr, Driver);
		os::Timer::setTime(0);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
		// two rooms of two models each, the second room's models in a nested group
		Level = Smgr->addEmptySceneNode();
		Room[0] = Smgr->addEmptySceneNode(Level);
		Room[1] = Smgr->addEmptySceneNode(Level);
		ISceneNode* nested = Smgr->addEmptySceneNode(Room[1]);
		SMesh* m = quadMesh(video::SColor(255, 200, 100, 50));
		for (int i = 0; i < 4; ++i)
			Models[i] = Smgr->addMeshSceneNode(m, i < 2 ? Room[0] : nested, i, core::vector3df(i * 12.f - 18, 0, 0));
		m->drop();
		Empty = Smgr->addEmptySceneNode(Level);

		// as the game's scene manager compiles its level
		CBatchMesh<SNodeSegment>* mesh = new (EMH_DEFAULT) CBatchMesh<SNodeSegment>();
		Node = new (EMH_DEFAULT) ManualBatchSceneNode(-1, mesh);
		Smgr->getRootSceneNode()->addChild(Node);
		Node->drop();
		Smgr->disableCulling();
		ManualBatchCompileCallback callback(Smgr);
		mesh->setCompileCallback(&callback);
		Smgr->update(0);
		Node->compile(Smgr->getRootSceneNode(), false, 0x500000, 0xa0000);
		mesh->setCompileCallback(nullptr);
		Node->EndCompilation();
		Smgr->enableCulling();
		Instance = new (EMH_DEFAULT) ManualBatchSceneNodeInstance(Node, Smgr->getRootSceneNode());
		Instance->drop();
		mesh->drop();
		Level->setVisible(false);
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		if (Driver)
			Driver->drop();
		GLTest::TearDown();
	}

	//! Starts a frame: a tick and empty lists on both nodes.
	void begin()
	{
		os::Timer::tick();
		Node->BeginRegistering();
		Instance->BeginRegistering();
	}
	void registerGroup(ManualBatchSceneNodeBase* on, ISceneNode* owner)
	{
		BatchSegmentGroup* g = Node->GetSegmentGroup(owner);
		ASSERT_NE(nullptr, g);
		for (u32 i = 0; i < g->ids.size(); ++i)
			on->RegisterSegmentId(g->ids[i]);
	}
	//! Draws what was registered; the draws it made.
	u32 draw()
	{
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		Smgr->update(0);
		video::CGLCallCounter counter;
		Smgr->drawAll();
		const u32 n = counter.drawCalls();
		Driver->endScene();
		expectNoGLError("draw");
		return n;
	}
	u32 litPixels() const
	{
		u32 n = 0;
		for (const kvtest::RGBA& p : readPixels())
			n += p.r ? 1 : 0;
		return n;
	}

	video::IVideoDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
	ISceneNode* Level = nullptr;
	ISceneNode* Room[2] = {};
	ISceneNode* Models[4] = {};
	ISceneNode* Empty = nullptr;
	ManualBatchSceneNode* Node = nullptr;
	ManualBatchSceneNodeInstance* Instance = nullptr;
};

TEST_F(RoomBatchGLTest, GroupsHoldTheSegmentsOfEveryDescendantAndTheirBox)
{
	EXPECT_STREQ("RoomBatch", Node->getName());
	EXPECT_STREQ("RoomBatchInstance", Instance->getName());
	for (int i = 0; i < 4; ++i)
	{
		BatchSegmentGroup* g = Node->GetSegmentGroup(Models[i]);
		ASSERT_NE(nullptr, g);
		EXPECT_EQ(1u, g->ids.size());
	}
	EXPECT_EQ(2u, Node->GetSegmentGroup(Room[0])->ids.size());
	EXPECT_EQ(2u, Node->GetSegmentGroup(Room[1])->ids.size());
	EXPECT_EQ(4u, Node->GetSegmentGroup(Smgr->getRootSceneNode())->ids.size());
	EXPECT_EQ(Node->GetSegmentGroup(Level), Node->GetSegmentGroup(Level));
	EXPECT_EQ(nullptr, Node->GetSegmentGroup(Empty));
	const core::aabbox3df& box = Node->GetSegmentGroup(Room[0])->box;
	EXPECT_EQ(core::aabbox3df(-23, -5, 0, -1, 5, 0), box);
	EXPECT_EQ(0u, Instance->getOwnBoxCount()) << "the instance reads the boxes its source made";
}

TEST_F(RoomBatchGLTest, SegmentSeenThroughTwoRoomsOrByBothNodesIsDrawnOnce)
{
	begin();
	registerGroup(Node, Room[0]);
	registerGroup(Node, Level);
	registerGroup(Instance, Room[0]);
	EXPECT_EQ(4u, Node->getBatchInfo(0)->VisibleCount) << "each segment listed once";
	EXPECT_EQ(0u, Instance->getBatchInfo(0)->VisibleCount) << "the instance refuses what its source took";
	EXPECT_EQ(1u, draw()) << "the whole batch, once";
	const u32 all = litPixels();
	EXPECT_GT(all, 0u);

	begin();
	registerGroup(Instance, Room[0]);
	registerGroup(Node, Room[0]);
	EXPECT_EQ(2u, Instance->getBatchInfo(0)->VisibleCount);
	EXPECT_EQ(0u, Node->getBatchInfo(0)->VisibleCount);
	EXPECT_EQ(1u, draw()) << "the node is registered but draws nothing; the instance draws its two";
	EXPECT_EQ(all / 2, litPixels());
}

TEST_F(RoomBatchGLTest, OnlyNewlyVisibleSegmentsMarkTheBatchForANewIndexList)
{
	begin();
	registerGroup(Node, Room[0]);
	Node->OnRegisterSceneNode();
	Node->getBatchInfo(0)->Flags = 0;

	begin();
	registerGroup(Node, Models[0]);
	EXPECT_EQ(0u, Node->getBatchInfo(0)->Flags) << "visible at the last registration";
	registerGroup(Node, Models[2]);
	EXPECT_EQ(1u, Node->getBatchInfo(0)->Flags);

	// a disabled segment is never listed
	begin();
	BatchSegmentId id = Node->GetSegmentGroup(Models[3])->ids[0];
	static_cast<SNodeSegment*>(Node->getBatchMesh()->getSegmentData(id.batch, id.segment))->Enabled = false;
	Node->RegisterSegmentId(id);
	EXPECT_EQ(0u, Node->getBatchInfo(0)->VisibleCount);
	// a node with nothing registered is still drawn in the solid pass, drawing nothing
	EXPECT_EQ(0u, draw());
	Node->setVisible(false);
	Instance->setVisible(false);
	begin();
	registerGroup(Node, Level);
	EXPECT_EQ(0u, draw());
}

} // namespace

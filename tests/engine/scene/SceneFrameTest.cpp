#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace ruv;
using namespace ruv::scene;
using kvtest::CTestNode;

namespace
{

class SceneFrameTest : public ::testing::Test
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

	//! A node under the root that registers in pass; the tree holds it.
	CTestNode* node(const char* name, E_SCENE_NODE_RENDER_PASS pass, const core::vector3df& pos = core::vector3df())
	{
		CTestNode* n = new (EMH_DEFAULT) CTestNode(Smgr, Smgr, name, pos);
		n->Pass = pass;
		n->Log = &Log;
		n->drop();
		return n;
	}

	s32 param(const char* name) { return Smgr->getParameters()->getAttributeAsInt(name); }

	kvtest::CFrameDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
	kvtest::DrawLog Log;
};

} // namespace

TEST_F(SceneFrameTest, EmptyFramePublishesItsCounters)
{
	Smgr->getParameters()->setAttribute("drawn", 5);
	Smgr->drawAll();
	EXPECT_EQ(param("drawn"), 0);
	EXPECT_EQ(param("calls"), 0);
	EXPECT_EQ(param("culled"), 0);
	EXPECT_TRUE(Smgr->getParameters()->existsAttribute("calls"));
	EXPECT_EQ(Smgr->getSceneNodeRenderPass(), ESNRP_NONE);
}

TEST_F(SceneFrameTest, PassesRunInOrderAndTheActiveCameraOnce)
{
	node("transparent", ESNRP_TRANSPARENT);
	node("shadow", ESNRP_SHADOW);
	node("solid", ESNRP_SOLID);
	node("sky", ESNRP_SKY_BOX);
	node("light", ESNRP_LIGHT);
	node("camera", ESNRP_CAMERA);
	node("none", ESNRP_NONE);
	Smgr->drawAll();
	EXPECT_EQ(Log.order(), "camera light sky solid shadow transparent");
	// only the solid pass runs without flushing before direct draws
	for (const auto& e : Log.entries)
		EXPECT_EQ(e.noFlushOption, e.name == "solid") << e.name;
	EXPECT_FALSE(Driver->getOption(video::EDO_NO_FLUSH_BEFORE_DIRECT_DRAW));

	// a camera in the tree registers itself besides the frame's explicit registration
	Log.entries.clear();
	ICameraSceneNode* cam = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -50));
	Smgr->drawAll();
	EXPECT_EQ(param("calls"), 8);
	EXPECT_EQ(param("culled"), 1);
	EXPECT_TRUE(cam->getViewMatrix() == Driver->getTransform(video::ETS_VIEW));
	EXPECT_TRUE(cam->getProjectionMatrix() == Driver->getTransform(video::ETS_PROJECTION));
}

TEST_F(SceneFrameTest, SolidOrderIsLayerThenMaterialThenVertexCount)
{
	const video::SMaterial red = kvtest::testMaterial(video::EMT_SOLID, 1);
	const video::SMaterial blue = kvtest::testMaterial(video::EMT_SOLID, 2);
	CTestNode* few = node("few", ESNRP_SOLID);
	few->Materials = {red};
	few->VertexCount = 3;
	CTestNode* many = node("many", ESNRP_SOLID);
	many->Materials = {red};
	many->VertexCount = 300;
	CTestNode* other = node("other", ESNRP_SOLID);
	other->Materials = {blue};
	CTestNode* bare = node("bare", ESNRP_SOLID);
	CTestNode* top = node("top", ESNRP_SOLID);
	top->Materials = {blue};
	top->setRenderingLayer(2);
	Smgr->drawAll();

	const std::string order = Log.order();
	EXPECT_EQ(order.find("top bare"), 0u) << order;
	// equal materials group together, fewer vertices first
	EXPECT_NE(order.find("few many"), std::string::npos) << order;
	const bool redFirst = red < blue;
	EXPECT_EQ(order.find("other") > order.find("many"), redFirst) << order;
	// the published value is the entry's layer
	EXPECT_EQ(Log.entries[0].value, 2);
	EXPECT_EQ(Log.entries[0].next, bare);
	EXPECT_EQ(Log.entries.back().next, nullptr);
	EXPECT_EQ(Log.entries.back().nextValue, 0);
	EXPECT_EQ(Smgr->getCurrentRenderedNode(), nullptr);
	EXPECT_EQ(Smgr->getNextRenderedNode(), nullptr);
}

TEST_F(SceneFrameTest, SolidOrderMatchesTheEntriesOwnSortOverManyMaterials)
{
	// materials that share a key (only the diffuse colour differs), copies equal in
	// content, materials of other keys, and entries without a material, over two layers
	std::vector<video::SMaterial> palette;
	for (u32 tag = 0; tag < 3; ++tag)
		palette.push_back(kvtest::testMaterial(video::EMT_SOLID, tag));
	video::SMaterial fog = kvtest::testMaterial(video::EMT_SOLID, 1);
	fog.setFlag(video::EMF_FOG_ENABLE, true);
	palette.push_back(fog);
	video::SMaterial shiny = kvtest::testMaterial(video::EMT_SOLID, 2);
	shiny.setShininess(4.f);
	palette.push_back(shiny);
	ASSERT_EQ(palette[0].getHashValue(), palette[1].getHashValue());

	core::array<CSceneManager::SDefaultNodeEntry> expected;
	std::vector<CTestNode*> nodes;
	for (u32 i = 0; i < 60; ++i)
	{
		CTestNode* n = node(("n" + std::to_string(i)).c_str(), ESNRP_SOLID);
		n->VertexCount = (s32)((i * 7) % 3) * 100;
		n->setRenderingLayer((s32)(i % 5 == 0));
		if (i % 9 != 4)
			n->Materials = {palette[(i * 5) % palette.size()], palette[(i * 3 + 1) % palette.size()]};
		nodes.push_back(n);
	}
	for (CTestNode* n : nodes)
	{
		if (n->Materials.empty())
			expected.push_back(CSceneManager::SDefaultNodeEntry(n, nullptr, nullptr, RENDERING_LAYER_OF_NODE));
		for (size_t m = 0; m < n->Materials.size(); ++m)
			expected.push_back(
				CSceneManager::SDefaultNodeEntry(n, (void*)(m + 1), &n->Materials[m], RENDERING_LAYER_OF_NODE));
	}
	expected.sort();
	Smgr->drawAll();
	ASSERT_EQ(Log.entries.size(), expected.size());
	for (u32 i = 0; i < expected.size(); ++i)
		EXPECT_EQ(Log.entries[i].name, expected[i].Node->getName()) << i;
}

TEST_F(SceneFrameTest, TransparentOrderIsLayerThenBackToFront)
{
	const video::SMaterial glass = kvtest::testMaterial(video::EMT_TRANSPARENT_VERTEX_ALPHA);
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	const struct
	{
		const char* name;
		f32 z;
		s32 layer;
		f32 offset;
	} nodes[] = {{"near", 10, 0, 0}, {"far", 50, 0, 0}, {"pushed", 20, 0, 2000}, {"layered", 5, 1, 0}};
	for (const auto& n : nodes)
	{
		CTestNode* t = node(n.name, ESNRP_AUTOMATIC, core::vector3df(0, 0, n.z));
		t->Materials = {glass};
		t->setRenderingLayer(n.layer);
		t->setCameraOffset(n.offset);
	}
	Smgr->update(0);
	Smgr->drawAll();
	EXPECT_EQ(Log.order(), "layered far pushed near");

	// registered as solid they take the solid order
	Log.entries.clear();
	Smgr->setRegisterTransparentPassAsSolid(true);
	Smgr->drawAll();
	EXPECT_EQ(Log.entries.size(), 4u);
	EXPECT_TRUE(Log.entries[0].noFlushOption);
}

TEST_F(SceneFrameTest, AutomaticPassSendsMaterialsWithoutARendererToTheSolidList)
{
	// the driver has no renderer for this type
	CTestNode* odd = node("odd", ESNRP_AUTOMATIC);
	odd->Materials = {kvtest::testMaterial(video::EMT_TRANSPARENT_REFLECTION_2_LAYER)};
	CTestNode* glass = node("glass", ESNRP_AUTOMATIC);
	glass->Materials = {kvtest::testMaterial(video::EMT_TRANSPARENT_VERTEX_ALPHA)};
	Smgr->drawAll();
	ASSERT_EQ(Log.entries.size(), 2u);
	EXPECT_EQ(Log.entries[0].name, "odd");
	EXPECT_TRUE(Log.entries[0].noFlushOption);
	EXPECT_FALSE(Log.entries[1].noFlushOption);
}

TEST_F(SceneFrameTest, OnlyTheNearestLightsUpToTheDriversLimitAreDrawn)
{
	Driver->MaxLights = 2;
	Smgr->addCameraSceneNode();
	for (int i = 0; i < 5; ++i)
	{
		const char* names[] = {"l0", "l1", "l2", "l3", "l4"};
		// farther in order, but the last is large enough to count as near
		CTestNode* l = node(names[i], ESNRP_LIGHT, core::vector3df((f32)(10 * (i + 1)), 0, 0));
		if (i == 4)
			l->Box = core::aabbox3df(-40, -40, -40, 40, 40, 40);
	}
	Smgr->update(0);
	Smgr->drawAll();
	EXPECT_EQ(Log.order(), "l4 l0");
	Driver->MaxLights = 0;
	Log.entries.clear();
	Smgr->drawAll();
	EXPECT_TRUE(Log.entries.empty());
}

TEST_F(SceneFrameTest, CullingTypesTestTheBoxThenTheirPlanes)
{
	// the camera looks down +z; a box beyond the near plane only, just behind the camera
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	Smgr->drawAll();
	const core::aabbox3df behind(-1, -1, -3, 1, 1, -2);
	// the frustum's box reaches the camera position only, so put it inside that box's reach
	const core::aabbox3df grazing(-1, -1, 0.2f, 1, 1, 0.5f);
	const core::aabbox3df away(5000, 5000, 5000, 5001, 5001, 5001);
	EXPECT_FALSE(Smgr->isCulled(behind, EAC_OFF));
	EXPECT_TRUE(Smgr->isCulled(away, EAC_BOX));
	EXPECT_FALSE(Smgr->isCulled(grazing, EAC_BOX));
	EXPECT_TRUE(Smgr->isCulled(grazing, EAC_FRUSTUM_BOX));
	// the box form never culls with the three-plane test
	EXPECT_FALSE(Smgr->isCulled(away, EAC_FRUSTUM_3_PLANES));

	CTestNode* n = node("near-plane", ESNRP_SOLID, core::vector3df(0, 0, 0.35f));
	n->Box = core::aabbox3df(-1, -1, -0.15f, 1, 1, 0.15f);
	Smgr->update(0);
	const struct
	{
		E_CULLING_TYPE type;
		bool culled;
	} cases[] = {{EAC_OFF, false}, {EAC_BOX, false}, {EAC_FRUSTUM_BOX, true}, {EAC_FRUSTUM_3_PLANES, false},
		{EAC_FRUSTUM_SPHERE, false}};
	for (const auto& c : cases)
	{
		n->setAutomaticCulling(c.type);
		EXPECT_EQ(Smgr->isCulled(n), c.culled) << c.type;
	}

	// with culling disabled nodes pass while boxes are still tested
	n->setAutomaticCulling(EAC_BOX);
	n->setPosition(core::vector3df(5000, 0, 0));
	Smgr->update(0);
	Smgr->disableCulling();
	EXPECT_FALSE(Smgr->isCulled(n));
	EXPECT_TRUE(Smgr->isCulled(away, EAC_BOX));
	Smgr->enableCulling();
	Log.entries.clear();
	Smgr->drawAll();
	EXPECT_TRUE(Log.entries.empty());
	// the node, and the camera's second registration from the tree
	EXPECT_EQ(param("culled"), 2);
}

TEST_F(SceneFrameTest, NodeQueuedForDeletionInAPassIsDrawnLaterThatFrameAndThenGone)
{
	// a node that queues another one for deletion when it is drawn
	class CDeleter : public CTestNode
	{
	public:
		CDeleter(ISceneManager* m, ISceneNode* victim) : CTestNode(m->getRootSceneNode(), m, "deleter"),
			Victim(victim) {}
		void render(void* data) override
		{
			SceneManager->addToDeletionQueue(Victim);
			CTestNode::render(data);
		}
		ISceneNode* Victim;
	};
	CTestNode* victim = node("victim", ESNRP_TRANSPARENT);
	CDeleter* deleter = new (EMH_DEFAULT) CDeleter(Smgr, victim);
	deleter->Pass = ESNRP_SOLID;
	deleter->Log = &Log;
	deleter->drop();
	victim->grab();
	Smgr->drawAll();
	EXPECT_EQ(Log.order(), "deleter victim");
	EXPECT_EQ(victim->getParent(), nullptr);
	EXPECT_EQ(victim->getReferenceCount(), 1);
	victim->drop();
}

TEST_F(SceneFrameTest, UpdateAdvancesOrTakesTheTimersTime)
{
	kvtest::CTestNode* n = node("n", ESNRP_NONE);
	kvtest::CTestAnimator* a = new (EMH_DEFAULT) kvtest::CTestAnimator();
	n->addAnimator(a);
	Smgr->update(40);
	Smgr->update(2.5f);
	EXPECT_EQ(a->LastTime, 42u);
	Smgr->update(10, true);
	EXPECT_EQ(a->Updated, 1);
	EXPECT_EQ(a->LastTime, 52u);
	os::Timer::setTime(123456);
	Smgr->update(SCENE_TIME_FROM_TIMER);
	EXPECT_EQ(a->LastTime, 123456u);
	a->drop();
}

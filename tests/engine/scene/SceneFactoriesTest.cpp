#include "engine/os/ICursorControl.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/scene/ISceneNodeFactory.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::scene;

namespace
{

class CTestCursor : public gui::ICursorControl
{
public:
	void setVisible(bool) override {}
	bool isVisible() const override { return true; }
	void setPosition(const core::position2d<f32>&) override {}
	void setPosition(f32, f32) override {}
	void setPosition(const core::position2d<s32>&) override {}
	void setPosition(s32, s32) override {}
	core::position2d<s32> getPosition() override { return core::position2d<s32>(0, 0); }
	core::position2d<f32> getRelativePosition() override { return core::position2d<f32>(0, 0); }
	void setReferenceRect(core::rect<s32>*) override {}
};

} // namespace

TEST(DefaultSceneNodeFactory, CreatesEveryStockTypeByItsExactName)
{
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(nullptr, nullptr, nullptr);
	ISceneNodeFactory* f = smgr->getDefaultSceneNodeFactory();
	ASSERT_EQ(f->getCreatableSceneNodeTypeCount(), 18u);
	ISceneNode* parent = smgr->addEmptySceneNode();
	for (u32 i = 0; i < f->getCreatableSceneNodeTypeCount(); ++i)
	{
		const ESCENE_NODE_TYPE type = f->getCreateableSceneNodeType(i);
		ISceneNode* node = f->addSceneNode(f->getCreateableSceneNodeTypeName(i), parent);
		// a text node needs a font, a water surface its mesh, and shadow volumes are made otherwise
		if (type == ESNT_TEXT || type == ESNT_WATER_SURFACE || type == ESNT_SHADOW_VOLUME)
		{
			EXPECT_EQ(node, nullptr) << i;
			continue;
		}
		ASSERT_NE(node, nullptr) << f->getCreateableSceneNodeTypeName(i);
		// the cameras with controls are plain cameras carrying an animator
		const bool controlled = type == ESNT_CAMERA_FPS || type == ESNT_CAMERA_MAYA;
		EXPECT_EQ(node->getType(), controlled ? ESNT_CAMERA : type) << i;
		EXPECT_EQ(node->getParent(), parent);
		EXPECT_EQ(node->getID(), -1);
		EXPECT_EQ(node->getAnimators().size(), controlled ? 1u : 0u);
	}

	EXPECT_EQ(f->addSceneNode("DummyTransformation", parent), nullptr);
	EXPECT_EQ(f->addSceneNode((const c8*)nullptr, parent), nullptr);
	EXPECT_NE(f->addSceneNode("dummyTransformation", nullptr), nullptr);
	EXPECT_EQ(f->getCreateableSceneNodeType(18), ESNT_UNKNOWN);
	EXPECT_EQ(f->getCreateableSceneNodeTypeName(18u), nullptr);
	EXPECT_STREQ(f->getCreateableSceneNodeTypeName(ESNT_SHADOW_VOLUME), "shadowVolume");
	EXPECT_EQ(f->getCreateableSceneNodeTypeName(ESNT_COLLADA_MESH), nullptr);
	smgr->drop();
}

TEST(DefaultSceneNodeAnimatorFactory, CreatesAndAttachesByExactNameWithItsCursorControl)
{
	CTestCursor* cursor = new (EMH_DEFAULT) CTestCursor();
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(nullptr, nullptr, cursor);
	ISceneNodeAnimatorFactory* f = smgr->getDefaultSceneNodeAnimatorFactory();
	ISceneNode* node = smgr->addEmptySceneNode();
	ASSERT_EQ(f->getCreatableSceneNodeAnimatorTypeCount(), 9u);
	for (u32 i = 0; i < 9; ++i)
	{
		ISceneNodeAnimator* a = f->createSceneNodeAnimator(f->getCreateableSceneNodeAnimatorTypeName(i), node);
		ASSERT_NE(a, nullptr) << i;
		EXPECT_EQ(a->getType(), (ESCENE_NODE_ANIMATOR_TYPE)i);
		EXPECT_EQ(a->getReferenceCount(), 2); // the caller's and the node's
		a->drop();
	}
	EXPECT_EQ(node->getAnimators().size(), 9u);
	EXPECT_EQ(f->createSceneNodeAnimator("Rotation", node), nullptr);
	EXPECT_EQ(f->createSceneNodeAnimator((const c8*)nullptr, node), nullptr);
	EXPECT_EQ(f->getCreateableSceneNodeAnimatorType(9), ESNAT_UNKNOWN);
	EXPECT_EQ(f->getCreateableSceneNodeAnimatorTypeName(9u), nullptr);
	EXPECT_EQ(f->getCreateableSceneNodeAnimatorTypeName(ESNAT_UNKNOWN), nullptr);

	// the two camera controls hold the factory's cursor control: manager, factory and two controls
	EXPECT_EQ(cursor->getReferenceCount(), 5);
	node->removeAnimators();
	EXPECT_EQ(cursor->getReferenceCount(), 3);

	// a factory without a cursor control makes its controls without one
	CSceneManager* bare = new (EMH_DEFAULT) CSceneManager(nullptr, nullptr, nullptr);
	ISceneNodeAnimator* fps = bare->getDefaultSceneNodeAnimatorFactory()->createSceneNodeAnimator(ESNAT_CAMERA_FPS,
		nullptr);
	ASSERT_NE(fps, nullptr);
	EXPECT_EQ(fps->getReferenceCount(), 1);
	fps->drop();
	bare->drop();
	smgr->drop();
	EXPECT_EQ(cursor->getReferenceCount(), 1);
	cursor->drop();
}

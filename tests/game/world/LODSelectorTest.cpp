#include "game/world/LODSelector.h"

#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "game/memory/MemoryHooks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruv;
using namespace ruv::scene;

namespace
{

//! Stands for an asset mesh node: the type code is all the selector looks at.
class CAssetMeshStandIn : public ISceneNode
{
public:
	explicit CAssetMeshStandIn(ESCENE_NODE_TYPE type)
		: ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)), Type(type)
	{
	}
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return Type; }
	core::aabbox3df Box;
	ESCENE_NODE_TYPE Type;
};

class LODSelectorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = new (EMH_DEFAULT) video::CNullDriver(nullptr, core::dimension2d<s32>(4, 4));
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
		Root = Smgr->addEmptySceneNode();
		Root->setName("model");
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
	}
	ISceneNode* add(const char* name, ISceneNode* parent = nullptr)
	{
		ISceneNode* n = Smgr->addEmptySceneNode(parent ? parent : Root);
		n->setName(name);
		return n;
	}
	ISceneNode* asset(ISceneNode* parent, ESCENE_NODE_TYPE type = ESNT_COLLADA_MESH)
	{
		CAssetMeshStandIn* n = new (EMH_DEFAULT) CAssetMeshStandIn(type);
		parent->addChild(n);
		n->drop();
		return n;
	}

	video::CNullDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
	ISceneNode* Root = nullptr;
};

TEST_F(LODSelectorTest, SelectsTheHighestLevelWhoseDistanceIsReached)
{
	ISceneNode* level[3];
	ISceneNode* mesh[3];
	for (int i = 0; i < 3; ++i)
	{
		char name[8];
		std::snprintf(name, sizeof(name), "l%d_body", i);
		level[i] = add(name);
		mesh[i] = asset(level[i], i == 1 ? ESNT_COLLADA_SKIN_MESH : ESNT_COLLADA_MESH);
	}
	add("l10_decoy");
	float distances[3] = {10, 20, 40};
	LODSelector lod(Root, distances, 3);
	ASSERT_EQ(3, lod.GetNumLevels());
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_FALSE(level[i]->isVisible());
		EXPECT_EQ(mesh[i], lod.GetMeshForLevel(i));
	}
	EXPECT_EQ(nullptr, lod.GetCurrentMeshNode());

	const struct
	{
		float distanceSQ;
		int level;
	} cases[] = {{399, 0}, {400, 1}, {1600, 2}, {5000, 2}, {99, 2}, {100, 0}, {NAN, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.distanceSQ);
		lod.SelectLevelByDistanceSQ(c.distanceSQ);
		EXPECT_EQ(c.level, lod.GetCurrentLevel());
		for (int i = 0; i < 3; ++i)
			EXPECT_EQ(i == c.level, level[i]->isVisible());
	}
	lod.SelectLevel(-1);
	for (int i = 0; i < 3; ++i)
		EXPECT_FALSE(level[i]->isVisible());
	EXPECT_EQ(nullptr, lod.GetCurrentMeshNode());
}

TEST_F(LODSelectorTest, NestedLevelNodesSwitchTogetherAndTheFirstAssetMeshIsTheLevels)
{
	ISceneNode* outer = add("l0_root");
	ISceneNode* inner = add("l0_body", outer);
	ISceneNode* dummy = add("l0_dummy");
	ISceneNode* holder = add("l0_holder");
	ISceneNode* found = asset(holder);
	(void)dummy;
	// equal distances: the higher level wins from that distance on
	ISceneNode* l1 = add("l1_same");
	float distances[2] = {5, 5};
	LODSelector lod(Root, distances, 2);
	EXPECT_EQ(found, lod.GetMeshForLevel(0));
	EXPECT_EQ(nullptr, lod.GetMeshForLevel(1));
	lod.SelectLevel(0);
	EXPECT_TRUE(outer->isVisible());
	EXPECT_TRUE(inner->isVisible());
	lod.SelectLevelByDistanceSQ(25);
	EXPECT_EQ(1, lod.GetCurrentLevel());
	EXPECT_TRUE(l1->isVisible());
	EXPECT_FALSE(inner->isVisible());
}

TEST_F(LODSelectorTest, LevelNumbersOutOfRangeAndAModelOfNineLevelsAreHandled)
{
	for (int i = 0; i < 9; ++i)
	{
		char name[8];
		std::snprintf(name, sizeof(name), "l%d_", i);
		add(name);
	}
	// one distance given: the other levels read 0
	float one[1] = {3};
	LODSelector lod(Root, one, 1);
	EXPECT_EQ(LODSelector::MaxLevels, lod.GetNumLevels());
	lod.SelectLevelByDistanceSQ(1);
	EXPECT_EQ(7, lod.GetCurrentLevel());
	lod.SelectLevel(8);
	lod.SelectLevel(-2);
	EXPECT_EQ(7, lod.GetCurrentLevel());
	EXPECT_EQ(nullptr, lod.GetMeshForLevel(8));
	EXPECT_EQ(nullptr, lod.GetMeshForLevel(-1));

	// l0_ and l2_ without l1_: one level
	Root->removeAll();
	add("l0_a");
	add("l2_b");
	LODSelector gap(Root, nullptr, 0);
	EXPECT_EQ(1, gap.GetNumLevels());
	int count = 0;
	ISceneNode** nodes = LODSelector::FindNodesForLevel(Root, 2, count);
	ASSERT_EQ(1, count);
	EXPECT_STREQ("l2_b", nodes[0]->getName());
	CustomFree(nodes);
	EXPECT_EQ(nullptr, LODSelector::FindNodesForLevel(Root, 1, count));
	EXPECT_EQ(0, count);
	EXPECT_FALSE(LODSelector::HasLOD(Smgr->addEmptySceneNode()));
}

} // namespace

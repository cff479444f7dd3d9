// The level's pool of shared models compiled into the level's batch by the device's own game
// scene manager, the models loaded from the resource table, through the GL ES driver headless.
#include "engine/batch/CBatchMesh.h"
#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/device/CRuvFactory.h"
#include "game/app/CustomRuvFactory.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/GraphicalPool.h"
#include "game/world/LODSelector.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/SceneObject.h"
#include "platform/gl/GLContext.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/GLTest.h"
#include "tools/writers/LevelSceneFixtures.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace ruv;
using scene::ISceneNode;

namespace
{

class PoolBatchGLTest : public kvtest::GameContent
{
protected:
	static constexpr int PropId = 0;

	void SetUp() override
	{
		GameContent::SetUp();
		kvtest::ResourceTableWriter table;
		table.add("data/models/prop.bdae");
		const std::vector<uint8_t> prop = kvtest::level::pooledModel().build();
		write("data/models/prop.bdae", std::string(prop.begin(), prop.end()));
		startTable(table);
		// the game's factory: the device's scene manager is the game's
		Factory = new CustomRuvFactory();
		Device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(64, 64), 16, false, false, false, nullptr);
		if (!Device || !getDeviceGLContext())
		{
			if (Device)
				Device->drop();
			Device = nullptr;
			if (kvtest::glRequired())
				FAIL() << "no OpenGL ES device: " << platform::GLContext::lastError();
			GTEST_SKIP() << "no OpenGL ES device: " << platform::GLContext::lastError();
		}
		App->Init(Device);
		Smgr = dynamic_cast<CustomSceneManager*>(Device->getSceneManager());
		ASSERT_NE(nullptr, Smgr);
		Smgr->Init(nullptr, nullptr);
	}

	void TearDown() override
	{
		Models.clear();
		GameContent::TearDown();
		delete Factory;
		CRuvFactory::s_instance = nullptr;
	}

	SceneObject* model(float x)
	{
		Models.emplace_back(new SceneObject(PropId));
		SceneObject* m = Models.back().get();
		Smgr->getRootSceneNode()->addChild(m->root);
		m->root->setPosition(core::vector3df(x, 0, 50));
		m->root->updateAbsolutePosition(true);
		return m;
	}

	static ISceneNode* named(const SceneObject& m, const char* name) { return m.root->getSceneNodeFromName(name); }

	//! The named node a captured node belongs to: itself or its nearest named ancestor.
	static std::string owner(ISceneNode* n)
	{
		for (; n; n = n->getParent())
			if (n->getName() && *n->getName())
				return n->getName();
		return std::string();
	}

	static bool inside(ISceneNode* n, ISceneNode* root)
	{
		for (; n; n = n->getParent())
			if (n == root)
				return true;
		return false;
	}

	CustomRuvFactory* Factory = nullptr;
	VezirariDevice* Device = nullptr;
	CustomSceneManager* Smgr = nullptr;
	std::vector<std::unique_ptr<SceneObject>> Models;
};

TEST_F(PoolBatchGLTest, FlaggedModelsGoIntoTheBatchAtTheirLargestDetailWithoutMuzzleFlashes)
{
	SceneObject* a = model(-20);
	SceneObject* skipped = model(0);
	SceneObject* b = model(20);
	GraphicalPool pool;
	pool.Instances[PropId] = {GraphicalPoolInstance{a, nullptr, 0, true}, GraphicalPoolInstance{skipped, nullptr, 0, false},
		GraphicalPoolInstance{b, nullptr, 0, true}};
	Smgr->CompileBatch(&pool);
	ASSERT_NE(nullptr, Smgr->GetRoomBatch());
	const scene::IBatchMesh* mesh = Smgr->GetRoomBatch()->getBatchMesh();

	// every segment's source node, and which model it came from
	std::vector<ISceneNode*> sources;
	for (u32 batch = 0; batch < mesh->getBatchCount(); ++batch)
		for (u32 s = 0; s < mesh->getSegmentCount(batch); ++s)
			sources.push_back(static_cast<const scene::SNodeSegment*>(mesh->getSegmentData(batch, s))->Node);
	for (ISceneNode* n : sources)
	{
		EXPECT_FALSE(inside(n, skipped->root)) << owner(n) << ": an unflagged model is not compiled";
		EXPECT_NE("muzzle_flash", owner(n));
		EXPECT_NE("l1_prop", owner(n)) << "only the largest detail level";
	}

	for (SceneObject* m : {a, b})
	{
		ASSERT_NE(nullptr, m->segmentGroup);
		std::set<std::string> parts;
		for (u32 i = 0; i < m->segmentGroup->ids.size(); ++i)
		{
			const BatchSegmentId& id = m->segmentGroup->ids[i];
			ISceneNode* n = static_cast<const scene::SNodeSegment*>(mesh->getSegmentData(id.batch, id.segment))->Node;
			EXPECT_TRUE(inside(n, m->root)) << "a group holds its own model's segments";
			parts.insert(owner(n));
		}
		// "muzzle" later in a name is no muzzle flash
		EXPECT_EQ((std::set<std::string>{"l0_prop", "prop_muzzle"}), parts);
		EXPECT_FALSE(named(*m, "muzzle_flash")->isVisible());
		EXPECT_TRUE(named(*m, "prop_muzzle")->isVisible());
		ASSERT_NE(nullptr, m->lodSelector);
		EXPECT_EQ(-1, m->lodSelector->GetCurrentLevel()) << "detail chosen afresh from here on";
	}
	// the unflagged model is left as it was
	EXPECT_EQ(nullptr, skipped->segmentGroup);
	EXPECT_EQ(nullptr, skipped->lodSelector);
	EXPECT_TRUE(named(*skipped, "muzzle_flash")->isVisible());
}

} // namespace

// The level built over the OpenGL ES driver, headless: its rooms compiled into batches with the
// source models freed, its first frames drawn from the player's camera and read back;
// destruction leaves no node and no texture behind.
#include "engine/scene/ICameraSceneNode.h"
#include "game/objects/Character.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/LevelContent.h"

#include <cmath>
#include <map>
#include <vector>

namespace
{

namespace level = kvtest::level;

class WorldGLTest : public kvtest::LevelContent
{
protected:
	void SetUp() override
	{
		LevelContent::SetUp();
		if (!start(ruv::video::EDT_OGLES1))
			GTEST_SKIP() << "no OpenGL ES device";
	}
	//! Pixels of each room's colour in the last frame (the room colours lie 40 apart, and the
	//! device's 16-bit surface moves a channel by up to 6); -1 counts what was drawn in no
	//! room's colour.
	std::map<int, int> roomsSeen()
	{
		std::map<int, int> seen;
		for (int y = 0; y < Side; ++y)
			for (int x = 0; x < Side; ++x)
			{
				const kvtest::RGBA p = pixel(x, y);
				if (p == kvtest::RGBA{255, 0, 255, 255})
					continue;
				int room = -1;
				for (int k = 0; k < 9; ++k)
				{
					uint8_t r, g, b;
					level::roomColor(k, r, g, b);
					if (kvtest::near(p, kvtest::RGBA{r, g, b, 255}, 8))
						room = k;
				}
				++seen[room];
			}
		return seen;
	}
	//! A frame cleared to magenta, the device's turn first as in the game's loop (its timer's
	//! tick moves the frame counter the batches stamp their segments with); the pixels
	//! showing something else.
	int frame()
	{
		Device->run();
		Driver->setClearColor(ruv::video::SColor(255, 255, 0, 255));
		Driver->beginScene();
		Driver->clearBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
		Smgr->update(0);
		Smgr->drawAll();
		Driver->endScene();
		int drawn = 0;
		for (int y = 0; y < Side; ++y)
			for (int x = 0; x < Side; ++x)
				drawn += pixel(x, y) == kvtest::RGBA{255, 0, 255, 255} ? 0 : 1;
		return drawn;
	}
};

TEST_F(WorldGLTest, CompilesItsRoomsAndStartsOnThePlayersCamera)
{
	{
		WorldDescriptor d(Ids.descriptor);
		World w(d, -1);
		ASSERT_TRUE(w.IsLoaded());
		CustomSceneManager* smgr = w.GetSceneManager();
		ASSERT_NE(smgr, nullptr);
		ASSERT_NE(smgr->GetRoomBatch(), nullptr) << "the rooms and the pool compiled into batches";
		EXPECT_EQ(w.levelModel, nullptr) << "the source models are freed once compiled";
		EXPECT_EQ(w.lodModel, nullptr);
		ASSERT_EQ(smgr->GetNumRooms(), 9);
		for (int k = 0; k < 9; ++k)
		{
			ASSERT_NE(smgr->GetRooms()[k]->GetSegmentGroup(), nullptr) << k;
			EXPECT_EQ(smgr->GetRooms()[k]->GetSegmentGroup()->box, smgr->GetRooms()[k]->GetBox()) << k;
		}
		EXPECT_EQ(frame(), 0) << "no camera before Start";
		w.Start();
		ASSERT_TRUE(w.IsStarted());
		EXPECT_EQ(smgr->getActiveCamera(), w.GetMainCharacter()->GetFirstPersonCamera());
		// what hangs under the always-drawn node shows through the player's eye
		ruv::scene::ISceneNode* marker =
			Smgr->addCubeSceneNode(10, smgr->GetAlwaysRenderNode(), -1, ruv::core::vector3df(50, 50, 100));
		marker->setMaterialFlag(ruv::video::EMF_LIGHTING, false);
		for (int i = 0; i < 4; ++i)
		{
			w.Update(33);
			w.PrepareRender();
			EXPECT_GT(frame(), 0) << i;
		}
		EXPECT_TRUE(w.IsReallyStarted());
		EXPECT_EQ(smgr->GetCameraRoom(), smgr->PickRoom(ruv::core::vector3df(50, 50, 50)));
	}
	// the level took its nodes and textures with it
	EXPECT_TRUE(Smgr->getRootSceneNode()->getChildren().empty());
	EXPECT_EQ(Driver->getTextureCount(), 0u);
}

TEST_F(WorldGLTest, CompiledRoomsShowFromThePlayersEye)
{
	WorldDescriptor d(Ids.descriptor);
	World w(d, -1);
	ASSERT_TRUE(w.IsLoaded());
	w.Start();
	for (int i = 0; i < 4; ++i)
	{
		w.Update(33);
		frame();
	}
	// from (50, 50, 50) looking along +z: room 0's ceiling overhead, the floors of the rooms
	// ahead and to the right through the portals; rooms 1, 2 and 5 lie outside the view
	std::map<int, int> seen = roomsSeen();
	EXPECT_EQ(0, seen[-1]) << "pixels drawn in no room's colour";
	seen.erase(-1);
	std::vector<int> rooms;
	for (const auto& e : seen)
		rooms.push_back(e.first);
	EXPECT_EQ((std::vector<int>{0, 3, 4, 6, 7, 8}), rooms);
	EXPECT_GT(seen[0], Side * Side / 4) << "the ceiling right overhead fills much of the view";

	// a closed portal hides what lies behind it, compiled as well
	SceneRoom* room0 = w.GetSceneManager()->PickRoom(ruv::core::vector3df(50, 30, 50));
	ASSERT_NE(room0, nullptr);
	for (int i = 0; i < room0->GetNumPortals(); ++i)
		room0->GetPortals()[i]->Close();
	frame();
	seen = roomsSeen();
	EXPECT_GT(seen.count(0) ? seen.at(0) : 0, 0);
	EXPECT_EQ(1u, seen.size()) << "only room 0 drawn";
}

//! The level with one more model: a flat pure-blue square 40 units wide, a colour no room has.
class WorldObjectsGLTest : public WorldGLTest
{
protected:
	static constexpr int ProbeModel = 90;
	void SetUp() override
	{
		LevelContent::SetUp();
		const std::vector<kvtest::levelfiles::LevelFile> extra = {{ProbeModel, "data/levels/level0/level0_probe.bdae",
			kvtest::levelfiles::flatModel("probe", -20, -20, 20, 20, 0, 0xFFFF0000u)}};
		if (!start(ruv::video::EDT_OGLES1, extra))
			GTEST_SKIP() << "no OpenGL ES device";
	}
	struct Seen
	{
		int count = 0;
		float x = 0, y = 0;
	};
	//! The blue pixels of the last frame and their centre.
	Seen probe()
	{
		Seen s;
		for (int y = 0; y < Side; ++y)
			for (int x = 0; x < Side; ++x)
				if (kvtest::near(pixel(x, y), kvtest::RGBA{0, 0, 255, 255}, 8))
				{
					++s.count;
					s.x += (float)x;
					s.y += (float)y;
				}
		if (s.count)
		{
			s.x /= (float)s.count;
			s.y /= (float)s.count;
		}
		return s;
	}
};

TEST_F(WorldObjectsGLTest, MovedObjectsShowAtTheirPlaceOnlyThroughOpenPortals)
{
	WorldDescriptor d(Ids.descriptor);
	World w(d, -1);
	ASSERT_TRUE(w.IsLoaded());
	w.Start();
	CustomSceneManager* smgr = w.GetSceneManager();
	SceneRoom* room0 = smgr->PickRoom(ruv::core::vector3df(50, 30, 50));
	ASSERT_NE(room0, nullptr);
	for (int i = 0; i < 4; ++i)
	{
		w.Update(33);
		w.PrepareRender();
		frame();
	}
	// a pooled object put in play (at a time past 0: no doorway holds it) in the room ahead of
	// the player, seen through room 0's portal
	GameObject* o = w.GetAvailableObject(kvtest::levelfiles::MarkerMetatype);
	ASSERT_NE(o, nullptr);
	ASSERT_NE(o->CreateAndAddMesh(ProbeModel), nullptr);
	o->Respawn();
	o->SetVisible(true);
	o->SetPosition(ruv::core::vector3df(50, 20, 150));
	o->InitRoom();
	ASSERT_EQ(o->GetRoom(), smgr->PickRoom(ruv::core::vector3df(50, 30, 150)));
	ASSERT_NE(o->GetRoom(), room0);
	w.Update(33);
	w.PrepareRender();
	frame();
	const Seen first = probe();
	ASSERT_GT(first.count, 10);

	// moved across its room and synchronised: drawn at the new place
	o->SetPosition(ruv::core::vector3df(20, 20, 150));
	o->NeedsSync();
	w.PrepareRender();
	frame();
	const Seen moved = probe();
	ASSERT_GT(moved.count, 10);
	EXPECT_GT(std::fabs(moved.x - first.x) + std::fabs(moved.y - first.y), 5.f);

	// behind a closed portal the pass does not reach it: its model stays where it was
	for (int i = 0; i < room0->GetNumPortals(); ++i)
		room0->GetPortals()[i]->Close();
	o->SetPosition(ruv::core::vector3df(50, 20, 150));
	o->NeedsSync();
	w.PrepareRender();
	EXPECT_TRUE(o->IsInNeedOfSync());
	EXPECT_EQ(o->GetModel()->root->getPosition(), ruv::core::vector3df(20, 20, 150));
	frame();
	EXPECT_EQ(probe().count, 0) << "nothing of the room behind the closed portal is drawn";
	// opened again, it shows at its new place once a pass has reached it
	for (int i = 0; i < room0->GetNumPortals(); ++i)
		room0->GetPortals()[i]->Open();
	w.PrepareRender();
	frame();
	const Seen back = probe();
	EXPECT_EQ(back.count, first.count);
	EXPECT_NEAR(back.x, first.x, 0.01);
	EXPECT_NEAR(back.y, first.y, 0.01);
}

} // namespace

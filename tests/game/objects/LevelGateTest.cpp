// The written level's scripted gate: shut in its doorway, barring its walk tiles, until the door
// zone's first one in, then its state machine opens the doorway and plays the lift, whose animation
// script shows the beacon beyond, and frees the tiles and hides once lifted. Over the null driver,
// and drawn headless and read back.
#include "engine/scene/ICameraSceneNode.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/state/StateAutomat.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFinding.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/LevelContent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

namespace lf = kvtest::levelfiles;
using ruv::core::vector3df;

class LevelGate : public kvtest::LevelContent
{
protected:
	bool load(ruv::video::E_DRIVER_TYPE driver)
	{
		if (!start(driver))
			return false;
		WorldDescriptor d(Ids.descriptor);
		Level.reset(new World(d, -1));
		EXPECT_TRUE(Level->IsLoaded());
		// the player's eye becomes the camera the frames are drawn from
		Level->Start();
		Gate = Level->GetObjects()->GetGameObjectByName("gate");
		Beacon = Level->GetObjects()->GetGameObjectByName("beacon");
		return Level->IsLoaded() && Gate && Beacon;
	}
	void TearDown() override
	{
		Level.reset();
		LevelContent::TearDown();
	}
	int gateState() const
	{
		const StateAutomat::State* s = Gate->Automat ? Gate->Automat->GetCurrentState() : nullptr;
		for (int i = 0; s && i < Gate->Automat->GetStateCount(); ++i)
			if (Gate->Automat->GetState(i) == s)
				return i;
		return -1;
	}
	//! The player stands at (x, z); one frame as the program runs it: the update, the models placed,
	//! the scene drawn from the active camera, whose walk through the rooms wakes those it draws.
	//! Nothing else wakes a room: the zone's trigger wakes the gate's.
	void walkTo(int x, int z)
	{
		Character* p = Level->GetMainCharacter();
		p->SetPosition(vector3df((float)x, p->GetPosition().Y, (float)z));
		p->UpdateRoom(false);
		Level->Update(33);
		Level->PrepareRender();
		Smgr->update(33, false);
		Smgr->drawAll();
	}
	//! Frames in the zone until the gate is open (at most two seconds).
	void openGate()
	{
		walkTo(lf::DoorZoneX, lf::DoorZoneZ);
		for (int i = 0; i < 60 && gateState() != lf::GateOpen; ++i)
			walkTo(lf::DoorZoneX, lf::DoorZoneZ);
	}

	std::unique_ptr<World> Level;
	GameObject* Gate = nullptr;
	GameObject* Beacon = nullptr;
};

TEST_F(LevelGate, OpensOnTheZonesTriggerAndItsLiftShowsTheBeacon)
{
	ASSERT_TRUE(load(ruv::video::EDT_NULL));
	ASSERT_NE(Gate->Automat, nullptr);
	ASSERT_EQ(Gate->Automat->GetStateCount(), 4);
	ASSERT_NE(Gate->Portal, nullptr) << "the gate stands in a doorway";
	walkTo(lf::PlayerX, lf::PlayerZ);
	walkTo(lf::PlayerX, lf::PlayerZ);
	EXPECT_EQ(gateState(), lf::GateShut);
	EXPECT_FALSE(Gate->Portal->IsOpen()) << "shut, it closes the doorway";
	// the walk tiles either side of the doorway, and only those: a tile is 20 on a side
	PathFinding* tiles = Level->GetPathFinding();
	const auto barred = [&](int dz) {
		return tiles->IsZoneObstructed(lf::GateX - 40, lf::GateZ + dz, lf::GateX + 40, lf::GateZ + dz, 0);
	};
	EXPECT_TRUE(barred(-1) && barred(1)) << "shut, it bars the doorway";
	EXPECT_FALSE(barred(-25) || barred(25)) << "the rooms either side are free";
	EXPECT_TRUE(Gate->IsVisible());
	EXPECT_FALSE(Beacon->IsVisible());

	// the zone's trigger reaches the gate within a frame or two, by the order the rooms update in
	for (int i = 0; i < 3 && gateState() == lf::GateShut; ++i)
		walkTo(lf::DoorZoneX, lf::DoorZoneZ);
	EXPECT_EQ(gateState(), lf::GateOpening) << "the zone's first one in";
	EXPECT_TRUE(Gate->Portal->IsOpen());
	EXPECT_TRUE(barred(-1) && barred(1)) << "still barred while it lifts";
	openGate();
	EXPECT_EQ(gateState(), lf::GateOpen) << "the lift ended";
	EXPECT_FALSE(barred(-1) || barred(1)) << "lifted, it lets walkers through";
	EXPECT_TRUE(Beacon->IsVisible()) << "the lift's script showed the beacon";
	EXPECT_FALSE(Gate->IsVisible());
	EXPECT_TRUE(Gate->Portal->IsOpen());

	// leaving and coming back leaves it open
	walkTo(lf::PlayerX, lf::PlayerZ);
	walkTo(lf::DoorZoneX, lf::DoorZoneZ);
	EXPECT_EQ(gateState(), lf::GateOpen);
}

TEST_F(LevelGate, DrawnShutInItsDoorwayThenOpenOntoTheFarRoom)
{
	if (!load(ruv::video::EDT_OGLES1))
	{
		if (!Device)
			GTEST_SKIP() << "no OpenGL ES device";
		FAIL() << "the level did not load";
	}
	// the player's eye in the zone's room short of the zone, looking through the doorway along +z
	// (the frame places what the rooms from the player's show)
	const int eyeZ = 105;
	ruv::scene::ICameraSceneNode* eye =
		Smgr->addCameraSceneNode(nullptr, vector3df(lf::GateX, 30, eyeZ), vector3df(lf::GateX, 30, lf::GateZ));
	const auto draw = [&](int& gate, int& farRoom) {
		Smgr->setActiveCamera(eye);
		eye->updateAbsolutePosition(false);
		Level->PrepareRender();
		Device->run();
		Driver->setClearColor(ruv::video::SColor(255, 255, 0, 255));
		Driver->beginScene();
		Driver->clearBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
		Smgr->update(0);
		Smgr->drawAll();
		Driver->endScene();
		uint8_t r, g, b;
		kvtest::level::roomColor(8, r, g, b);
		gate = farRoom = 0;
		for (int y = 0; y < Side; ++y)
			for (int x = 0; x < Side; ++x)
			{
				const kvtest::RGBA p = pixel(x, y);
				gate += kvtest::near(p, kvtest::RGBA{0xE0, 0, 0, 255}, 8);
				farRoom += kvtest::near(p, kvtest::RGBA{r, g, b, 255}, 8);
			}
	};
	// a drawn frame tells the doorway where the eye is: the next update lists the gate on its side
	int gate = 0, farRoom = 0;
	walkTo(lf::GateX, eyeZ);
	draw(gate, farRoom);
	walkTo(lf::GateX, eyeZ);
	draw(gate, farRoom);
	EXPECT_GT(gate, Side * Side / 8) << "the shut gate fills the doorway";
	const int aside = farRoom;

	openGate();
	ASSERT_EQ(gateState(), lf::GateOpen);
	walkTo(lf::GateX, eyeZ);
	draw(gate, farRoom);
	EXPECT_EQ(gate, 0) << "lifted and hidden";
	EXPECT_GT(farRoom, aside + Side * Side / 16) << "the far room shows through the open doorway";
}

} // namespace

// The zones of the written fixture level, loaded by the level itself over the null driver: the
// player walking through the door zone, the pickup and the weapon-swap zone.
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/PickableObject.h"
#include "game/objects/TriggerZone.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/LevelContent.h"

#include <memory>
#include <vector>

namespace
{

namespace lf = kvtest::levelfiles;
using ruv::core::vector3df;

struct Player : ZoneServices
{
	Player() { ZoneServices::Register(this); }
	~Player() override { ZoneServices::Register(nullptr); }
	void AddGrenades(Character&, int n) override { frags += n; }
	void ActivateActionButton(int code, int slot, int) override { shown.push_back(code * 10 + slot); }
	void StartWeaponSwap(Character&, TriggerZone& zone, int weapon) override
	{
		// as the player's swap does: the zone's rounds go to the weapon taken
		rounds += zone.SwitchButtonFromWeapons(weapon, weapon, 0, false);
	}
	int frags = 0, rounds = 0;
	std::vector<int> shown;
};

class LevelZones : public kvtest::LevelContent
{
protected:
	void SetUp() override
	{
		LevelContent::SetUp();
		ASSERT_TRUE(start(ruv::video::EDT_NULL));
		WorldDescriptor d(Ids.descriptor);
		Level.reset(new World(d, -1));
		ASSERT_TRUE(Level->IsLoaded());
		Level->Start();
	}
	void TearDown() override
	{
		Level.reset();
		LevelContent::TearDown();
	}
	template <class T> T* named(const char* name)
	{
		return static_cast<T*>(Level->GetObjects()->GetGameObjectByName(name));
	}
	//! Puts the player at (x, z), in the room there, and runs a frame as the program runs it: the
	//! update (from the player's room, into the rooms drawing woke), the models placed, and the
	//! scene drawn from the player's eye, which wakes the rooms it draws. Nothing else wakes a room.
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

	std::unique_ptr<World> Level;
};

TEST_F(LevelZones, PlayerWalksThroughTheDoorZoneThePickupAndTheSwapZone)
{
	Player services;
	TriggerZone* door = named<TriggerZone>("zone_door");
	PickableObject* pickup = named<PickableObject>("pickup_frag");
	TriggerZone* swap = named<TriggerZone>("zone_swap");
	GameObject* doorObject = named<GameObject>("door");
	ASSERT_TRUE(door && pickup && swap && doorObject);
	ASSERT_EQ(door->GetType(), GameObject::TYPE_TRIGGER_ZONE);
	ASSERT_EQ(pickup->GetType(), GameObject::TYPE_PICKABLE);
	EXPECT_EQ(door->GetWatchedCount(), 1) << "the player";
	Level->Update(33);
	EXPECT_EQ(door->GetNumObjectsInZone(), 0);
	doorObject->ClearTriggers();

	walkTo(lf::DoorZoneX, lf::DoorZoneZ);
	EXPECT_EQ(door->GetNumObjectsInZone(), 1);
	EXPECT_TRUE(doorObject->Triggered(1)) << "the first one in";
	// out of the zone, still in its room: a zone acts only while its room is awake, and a room the
	// player has left sleeps unless a frame draws it
	walkTo(lf::DoorZoneX, lf::DoorZoneZ - 40);
	EXPECT_EQ(door->GetNumObjectsInZone(), 0);
	EXPECT_TRUE(doorObject->Triggered(0)) << "the last one out";

	walkTo(lf::PickupX, lf::PickupZ);
	EXPECT_EQ(services.frags, 2);
	EXPECT_EQ(pickup->GetNumObjectsInZone(), 1);

	walkTo(lf::SwapZoneX, lf::SwapZoneZ);
	ASSERT_EQ(swap->GetNumObjectsInZone(), 1);
	swap->ProcessScriptInstruction(161, 0);
	EXPECT_EQ(services.shown, (std::vector<int>{50, 71}));
	swap->ProcessScriptInstruction(250, 0);
	EXPECT_EQ(services.rounds, 24);
	EXPECT_EQ(swap->GetButton(0), 6);
	swap->ProcessScriptInstruction(250, 5);
	EXPECT_EQ(services.rounds, 24) << "a slot without a weapon";

	// a restart at the checkpoint keeps the zones in play
	Level->OnMCRespawn();
	EXPECT_FALSE(door->IsUnspawned());
	EXPECT_FALSE(swap->IsUnspawned());
	EXPECT_FALSE(pickup->IsUnspawned());
}

} // namespace

// Characters on the written level of three by three rooms: an objective given up when its target
// leaves the rooms the character may follow it into, and the condition that a character is hidden
// from the player (another room, not adjacent, not in front of the player).
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Weapon.h"
#include "game/state/StateAutomat.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/LevelContent.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/ObjectRecordWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ruv::core::vector3df;

namespace
{

const float HalfTurn = 3.1415927f;
// rooms are 100 units wide: the player's room, the one beside it, and the far corner
const vector3df Home(50, 0, 50), Beside(150, 0, 50), Corner(250, 0, 250);

class CharacterRooms : public kvtest::LevelContent
{
protected:
	void SetUp() override
	{
		LevelContent::SetUp();
		ASSERT_TRUE(start(ruv::video::EDT_NULL));
		Descriptor.reset(new WorldDescriptor(Ids.descriptor));
		Level.reset(new World(*Descriptor, -1));
		ASSERT_TRUE(Level->IsLoaded());
		Level->Start();
		Player = Level->GetMainCharacter();
		ASSERT_NE(Player, nullptr);
	}

	void TearDown() override
	{
		Level.reset();
		Descriptor.reset();
		LevelContent::TearDown();
	}

	Character* fighter(const char* name, const vector3df& at, const std::vector<int32_t>& weapons = {})
	{
		std::string b =
			kvtest::objectRecord(kvtest::objectrecords::fighter(name, Character::FACTION_BAD, 0, 0, 0, weapons));
		BufferStream stream(BufferStream::MODE_READ, (int)b.size(), &b[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		GameObject* o = Level->GetObjects()->LoadGameObject(in, nullptr);
		if (!o || o->GetType() != GameObject::TYPE_CHARACTER)
			return nullptr;
		Level->GetObjects()->Add(o);
		o->Initialize();
		moveTo(*o, at);
		return static_cast<Character*>(o);
	}

	static void moveTo(GameObject& o, const vector3df& at)
	{
		o.SetPosition(at);
		o.InitFloor();
		o.InitRoom();
	}

	std::unique_ptr<WorldDescriptor> Descriptor;
	std::unique_ptr<World> Level;
	Character* Player = nullptr;
};

TEST_F(CharacterRooms, ObjectiveIsGivenUpWhenTheTargetLeavesTheRoomsWithinReach)
{
	Character* hunter = fighter("hunter", Home);
	Character* prey = fighter("prey", Beside);
	ASSERT_TRUE(hunter && prey);
	ASSERT_TRUE(hunter->GetRoom() && prey->GetRoom());
	ASSERT_NE(hunter->GetRoom(), prey->GetRoom());
	ASSERT_TRUE(hunter->GetRoom()->IsAdjacent(prey->GetRoom(), 1));

	struct Case
	{
		vector3df preyAt;
		int depth;
		bool kept;
	} cases[] = {
		{Beside, 1, true},
		{Home + vector3df(20, 0, 20), 0, true},
		{Beside, 0, false},
		{Corner, 1, false},
		{Corner, 4, true},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.preyAt.X + k.preyAt.Z * 1000 + k.depth);
		moveTo(*prey, k.preyAt);
		hunter->RoomActivationDepth = k.depth;
		hunter->SetTarget(prey);
		hunter->SecondTarget = prey;
		hunter->ActiveCommand = Character::COMMAND_GO_TO;
		hunter->RefreshObjectivePosition();
		if (k.kept)
		{
			EXPECT_EQ(hunter->GetTarget(), prey);
			EXPECT_EQ(hunter->GoalPosition, prey->GetPosition());
			EXPECT_EQ(hunter->GetActiveCommand(), Character::COMMAND_GO_TO);
			continue;
		}
		EXPECT_EQ(hunter->GetTarget(), nullptr);
		EXPECT_EQ(hunter->SecondTarget, nullptr);
		EXPECT_EQ(hunter->GetActiveCommand(), Character::COMMAND_NONE);
		EXPECT_EQ(hunter->GoalPosition, hunter->GetPosition()) << "it stays where it is";
	}
	// a target that is not the second target is followed anywhere
	moveTo(*prey, Corner);
	hunter->RoomActivationDepth = 0;
	hunter->SetTarget(prey);
	hunter->SecondTarget = nullptr;
	hunter->RefreshObjectivePosition();
	EXPECT_EQ(hunter->GetTarget(), prey);
}

TEST_F(CharacterRooms, HiddenFromThePlayerNeedsAnotherRoomOutOfSightAndNotAdjacent)
{
	Character* c = fighter("lurker", Corner);
	ASSERT_NE(c, nullptr);
	moveTo(*Player, Home);
	Structs::SA_State record{};
	record.type = 13;
	record.subAutomat = -1;
	StateAutomat machine(*c, nullptr);
	StateAutomat::State state(machine, record);
	struct Case
	{
		vector3df at;
		float playerHeading;
		int hidden;
	} cases[] = {
		// heading 0 faces +z, toward the far corner
		{Corner, HalfTurn, 1},
		{Corner, 0, 0},
		{Beside, HalfTurn, 0},
		{Home + vector3df(0, 0, -30), HalfTurn, 0},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.at.X + k.at.Z * 1000 + k.playerHeading);
		moveTo(*c, k.at);
		Player->SetRotation(vector3df(0, k.playerHeading, 0));
		EXPECT_EQ(c->SA_CheckCondition(state, 135), k.hidden);
	}
}

// A script's jump carries the room: a character that joins its target (135, which carries its
// weapon along) or goes back to where it started (137), on an instruction that may come from another
// object's script outside its own update, is listed at once in the room where it lands. Left in a
// room that is not drawn, it would not be updated, nor drawn, until that room is.
TEST_F(CharacterRooms, AScriptsJumpListsTheCharacterInTheRoomWhereItLands)
{
	Character* c = fighter("jumper", Corner, {kvtest::levelfiles::RifleMetatype});
	ASSERT_NE(c, nullptr);
	c->Respawn();
	ASSERT_EQ(c->GetInitialPosition(), Corner) << "its start, where 137 takes it back";
	Weapon* weapon = c->GetCurrentWeapon();
	ASSERT_NE(weapon, nullptr);
	GameObject* mark = Level->GetObjects()->GetGameObjectByName("cp_start");
	ASSERT_NE(mark, nullptr);
	SceneRoom* home = Level->GetSceneManager()->PickRoom(mark->GetPosition());
	SceneRoom* corner = Level->GetSceneManager()->PickRoom(Corner);
	ASSERT_TRUE(home && corner && home != corner);
	const struct
	{
		int code;
		const vector3df from;
		SceneRoom* lands;
		bool carriesWeapon;
	} cases[] = {{135, Corner, home, true}, {137, Home, corner, false}};
	for (const auto& k : cases)
	{
		SCOPED_TRACE(k.code);
		moveTo(*c, k.from);
		c->SetTarget(mark);
		c->ProcessScriptInstruction(k.code, 0);
		EXPECT_EQ(c->GetRoom(), k.lands);
		if (k.carriesWeapon)
		{
			EXPECT_EQ(weapon->GetRoom(), k.lands) << "the weapon in hand";
		}
	}
}

} // namespace

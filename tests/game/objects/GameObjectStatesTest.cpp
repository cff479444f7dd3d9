// An object's state machine from written state data: the records it reads, its conditions, the
// entry instructions and target names of its states.
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectState.h"
#include "game/objects/MoveState.h"
#include "game/objects/Weapon.h"
#include "game/state/StateAutomat.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/GameContent.h"
#include "tools/writers/GameDataWriter.h"
#include "tests/game/support/HeldGun.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

//! A state of type with the object part and a transition to next on the condition tokens.
kvtest::StateDataWriter::State objectState(int type, int instruction, int arg, std::vector<int32_t> condition = {},
	int next = -1, const std::string& target = "")
{
	kvtest::StateDataWriter::State s;
	s.type = type;
	if (!condition.empty())
	{
		condition.push_back(next);
		s.transitions.push_back(condition);
	}
	kvtest::ObjectStateRecord r;
	r.instructionCode = instruction;
	r.instructionArg = arg;
	r.targetName = target;
	s.raw = kvtest::ObjectStateRecord::build(r, type);
	return s;
}

class GameObjectStates : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		kvtest::StateDataWriter machine;
		// 0: triggers itself (bit 0) and leaves on that bit; 1: takes a target, hides on entry
		machine.state(objectState(13, 95, 0, {36}, 1));
		machine.state(objectState(20, 55, 0, {71}, 2, "lamp"));
		// 2: a move state: stays
		machine.state(objectState(17, -1, 0));
		kvtest::StateDataWriter weapon;
		weapon.state(objectState(21, -1, 0));
		// 2 and 3: machines whose states name each other as sub-machines
		kvtest::StateDataWriter ping, pong;
		for (int i = 0; i < 2; ++i)
		{
			kvtest::StateDataWriter::State s = objectState(13, -1, 0);
			s.subAutomat = 3;
			ping.state(s);
			s.subAutomat = 2;
			pong.state(s);
		}
		kvtest::ResourceTableWriter table;
		table.add("data/states/door.bin");
		table.add("data/states/weapon.bin");
		table.add("data/states/ping.bin");
		table.add("data/states/pong.bin");
		write("data/states/door.bin", machine.build());
		write("data/states/weapon.bin", weapon.build());
		write("data/states/ping.bin", ping.build());
		write("data/states/pong.bin", pong.build());
		startTable(table);
	}
	void TearDown() override
	{
		Level.reset();
		GameContent::TearDown();
	}
	std::unique_ptr<kvtest::ObjectLevel> Level{new kvtest::ObjectLevel()};
};

TEST_F(GameObjectStates, StatesRunTheirInstructionsAndTakeTheirTargets)
{
	kvtest::BasicObjectRecord r;
	r.name = "door";
	r.flags = GameObject::FLAG_VISIBLE;
	r.stateData = {0};
	GameObject* door = Level->load(r);
	GameObject* lamp = Level->add("lamp");
	ASSERT_NE(door->Automat, nullptr);
	ASSERT_EQ(door->Automat->GetStateCount(), 3);
	door->Initialize();
	for (int frame = 0; frame < 3; ++frame)
		door->Update(30);
	EXPECT_EQ(door->GetTarget(), lamp) << "state 1 takes its target";
	EXPECT_FALSE(door->IsVisible()) << "and runs instruction 55 on entry";
	EXPECT_EQ(door->TriggerBits, 0u) << "state 0's trigger was consumed by its transition";
	EXPECT_EQ(door->Automat->GetCurrentStateType(), 17) << "the move state holds";

	// a weapon state without weapon plays nothing; its record reads whole
	kvtest::BasicObjectRecord w;
	w.name = "arms";
	w.stateData = {1};
	GameObject* arms = Level->load(w);
	ASSERT_NE(arms->Automat, nullptr);
	EXPECT_EQ(arms->Automat->GetStateCount(), 1);
	arms->Initialize();
	EXPECT_EQ(arms->StateAnim, -1);
}

TEST_F(GameObjectStates, ConditionsOfTheBase)
{
	GameObject* o = Level->add("o");
	GameObject* t = Level->add("t");
	Structs::SA_State record{};
	record.type = 1;
	record.subAutomat = -1;
	StateAutomat machine(*o, nullptr);
	StateAutomat::State none(machine, record);
	struct Case
	{
		int code;
		std::function<void()> setUp;
		int expected;
	};
	const std::vector<Case> cases = {
		{21, [] {}, 1},
		{22, [&] { o->Flags |= GameObject::FLAG_ACTIVE; }, 1},
		{71, [&] { o->SetTarget(nullptr); }, 0},
		{71, [&] { o->SetTarget(t); }, 1},
		{242, [&] { t->Flags &= ~GameObject::FLAG_ACTIVE; }, 0},
		{47, [&] { GameObject* l[2] = {t, o}; o->CopyTargetList(l, 2); }, 2},
		{-1, [] {}, 1},
		{17, [] {}, 1},
		{33, [] {}, 0},
		{9999, [] {}, 0},
	};
	for (const Case& c : cases)
	{
		c.setUp();
		EXPECT_EQ(o->SA_CheckCondition(none, c.code), c.expected) << c.code;
	}
	// trigger tests consume what they find
	o->Trigger(nullptr, 0, nullptr);
	o->Trigger(nullptr, 5, nullptr);
	EXPECT_EQ(o->SA_CheckCondition(none, 36), 1);
	EXPECT_EQ(o->SA_CheckCondition(none, 36), 0);
	EXPECT_EQ(o->SA_CheckCondition(none, 35), 1) << "bit 5 still set";
	EXPECT_EQ(o->SA_CheckCondition(none, 35), 0);
}

//! A character whose actions, stance and inventory the test sets.
class Actor : public Character
{
public:
	explicit Actor(World& w) : Character(nullptr, w) {}
	bool IsPerformingAction_Reload() const override { return Action == 3; }
	bool IsPerformingAction_Shoot() const override { return Action == 1; }
	bool IsPerformingAction_SwitchWeapon() const override { return Action == 13; }
	bool IsPerformingAction_Generic() const override { return Action >= 4 && Action <= 7; }
	bool IsPerformingAction_Generic(int n) const override { return Action == n + 4; }
	void EndAction() override { Action = 0; }
	bool IsInIronSight() const override { return IronSight; }
	bool IsWalking() const override { return Walking; }
	bool IsRunning() const override { return Running; }
	bool IsCrouched() const override { return Crouched; }
	int GetGrenades() const override { return 4; }
	int GetCurrentGrenadeId() const override { return 1; }
	bool IsWeaponUnlocked(int kind) const override { return kind == 3; }
	int GetWeaponAmmo() const override { return 12; }
	bool IsOnTurret() const override { return Turret; }
	int Action = 0;
	bool IronSight = false, Walking = false, Running = false, Crouched = false, Turret = false;
};

//! A trigger zone holding three objects.
class Zone : public GameObject
{
public:
	explicit Zone(World& w) : GameObject(TYPE_TRIGGER_ZONE, nullptr, w) {}
	int GetNumObjectsInZone() const override { return 3; }
};

//! An object whose states count their resolutions.
struct CountingObject : GameObject
{
	struct CountingState : GameObjectState
	{
		CountingState(StateAutomat& m, const Structs::GameObjectState& r, CountingObject& o)
			: GameObjectState(m, r, o), Owner(o)
		{
		}
		void ResolveAnims(GameObject& object) override
		{
			++Owner.Resolutions;
			GameObjectState::ResolveAnims(object);
		}
		CountingObject& Owner;
	};
	explicit CountingObject(World& w) : GameObject(TYPE_OBJECT, nullptr, w) {}
	StateAutomat::State* SA_CreateState(StateAutomat& m, const Structs::SA_State& r) override
	{
		return r.type == 13 ? new CountingState(m, static_cast<const Structs::GameObjectState&>(r), *this)
							: GameObject::SA_CreateState(m, r);
	}
	int Resolutions = 0;
};

TEST_F(GameObjectStates, MachinesNamingEachOtherAreResolvedOnceEach)
{
	CountingObject o(Level->Level);
	o.Automat = new StateAutomat(o, nullptr);
	o.Automat->Load(2);
	// the root, the machine it names, and the root's data again as that machine's sub-machine
	ASSERT_EQ(o.Automat->GetState(0)->SubAutomat->GetState(0)->SubAutomat->GetState(0)->SubAutomat,
		o.Automat->GetState(0)->SubAutomat);
	o.ResolveStateAnims();
	EXPECT_EQ(o.Resolutions, 3 * 2) << "each state of the three machines once";
}

TEST_F(GameObjectStates, ConditionsOnCharactersAskTheCharacter)
{
	GameObject* o = Level->add("o");
	Actor* t = new Actor(Level->Level);
	Actor* player = new Actor(Level->Level);
	player->PlayerFlag = true;
	Level->Level.mainCharacter = player;
	Zone* zone = new Zone(Level->Level);
	Weapon* gun = new Weapon(t, Level->Level);
	for (GameObject* added : {(GameObject*)t, (GameObject*)player, (GameObject*)zone, (GameObject*)gun})
		Level->objects().Add(added);
	kvtest::PutInHand(*t, gun);
	gun->Metatype = 2474;
	Structs::SA_State record{};
	record.type = 1;
	record.subAutomat = -1;
	StateAutomat machine(*o, nullptr);
	StateAutomat::State none(machine, record);
	struct Case
	{
		int code;
		std::function<void()> setUp;
		int expected;
	};
	const std::vector<Case> cases = {
		{24, [&] { t->Action = 3; }, 1},
		{66, [] {}, 0},
		{66, [&] { t->Action = 1; }, 1},
		{26, [&] { t->Action = 13; }, 1},
		{25, [&] { t->IronSight = true; }, 1},
		{27, [] {}, 4},
		{28, [] {}, 1},
		{64, [&] { t->Walking = true; }, 1},
		{65, [] {}, 0},
		{123, [&] { t->Crouched = true; }, 1},
		{186, [] {}, 1},
		{184, [] {}, 0},
		{210, [] {}, 12},
		// a generic action is ended by the condition that finds it
		{153, [&] { t->Action = 6; }, 1},
		{153, [] {}, 0},
		{156, [&] { t->Action = 6; }, 1},
		{156, [] {}, 0},
		{155, [&] { t->Action = 6; }, 0},
		{158, [&] { player->Action = 4; }, 1},
		{158, [] {}, 0},
		{125, [&] { player->Turret = true; }, 1},
		{191, [] {}, 1},
		{30, [] {}, 0},
		{30, [&] { o->SetTarget(zone); }, 3},
		{29, [] {}, 0},
		// the target is no character: every question of a character is false
		{24, [] {}, 0},
		{27, [] {}, 0},
		{210, [] {}, 0},
	};
	o->SetTarget(t);
	for (const Case& c : cases)
	{
		c.setUp();
		EXPECT_EQ(o->SA_CheckCondition(none, c.code), c.expected) << c.code;
	}
	EXPECT_EQ(t->Action, 6) << "155 asked for another generic action and left this one";
	EXPECT_EQ(zone->SA_CheckCondition(none, 29), 3) << "a zone counts its own objects";
	Level->Level.mainCharacter = nullptr;
}

} // namespace

// An object's state machine from written state data: the records it reads, its conditions, the
// entry instructions and target names of its states.
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectState.h"
#include "game/objects/MoveState.h"
#include "game/state/StateAutomat.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/GameContent.h"
#include "tools/writers/GameDataWriter.h"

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
		kvtest::ResourceTableWriter table;
		table.add("data/states/door.bin");
		table.add("data/states/weapon.bin");
		write("data/states/door.bin", machine.build());
		write("data/states/weapon.bin", weapon.build());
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

} // namespace

#include "game/io/DataStream.h"
#include "game/state/StateAutomat.h"
#include "tests/game/support/GameContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

using kvtest::GameContent;
using kvtest::ResourceTableWriter;
using kvtest::StateDataWriter;
typedef std::vector<std::vector<int32_t>> Transitions;
typedef StateAutomat::State State;

// Records the machine's callbacks; a state is named by its record's type.
class Recorder : public StateAutomat::Interface
{
public:
	Structs::SA_State* SA_CreateStateData(int type, DataStream& in) override
	{
		++Parsed;
		return type == UnknownType ? nullptr : Interface::SA_CreateStateData(type, in);
	}
	int SA_CheckCondition(const State&, int id) override
	{
		std::map<int, int>::const_iterator it = Conditions.find(id);
		return it == Conditions.end() ? 0 : it->second;
	}
	void SA_OnFocusGain(State& s, bool) override { Events.push_back("gain " + std::to_string(s.Record->type)); }
	void SA_OnUpdate(State& s, int dt) override
	{
		Events.push_back("update " + std::to_string(s.Record->type) + " " + std::to_string(dt));
	}
	void SA_OnFocusLost(State& s) override { Events.push_back("lost " + std::to_string(s.Record->type)); }

	int Parsed = 0;
	int UnknownType = 99;
	std::map<int, int> Conditions;
	std::vector<std::string> Events;
};

// Exposes the built-in leaves.
class Machine : public StateAutomat
{
public:
	using StateAutomat::StateAutomat;
	using StateAutomat::CheckCondition;
};

class StateAutomatTest : public GameContent
{
protected:
	void TearDown() override
	{
		EXPECT_TRUE(StateAutomat::s_datas.empty());
		GameContent::TearDown();
	}

	// Resources 0 to count - 1 ("data/state/s<i>.bin"), written later with put.
	void table(int count = 40)
	{
		ResourceTableWriter t;
		for (int i = 0; i < count; ++i)
			t.add("data/state/s" + std::to_string(i) + ".bin");
		startTable(t);
	}

	// State data whose state i has type 100 * (id + 1) + i.
	void put(int id, const std::vector<Transitions>& states, const std::vector<int>& subs = {})
	{
		StateDataWriter w;
		for (size_t i = 0; i < states.size(); ++i)
		{
			StateDataWriter::State s;
			s.type = 100 * (id + 1) + (int)i;
			s.name = "state" + std::to_string(i);
			s.transitions = states[i];
			s.subAutomat = i < subs.size() ? subs[i] : -1;
			w.state(s);
		}
		write("data/state/s" + std::to_string(id) + ".bin", w.build());
	}

	static int type(const StateAutomat& m) { return m.GetCurrentStateType(); }

	Recorder R;
};

TEST_F(StateAutomatTest, ConstantConditionsFireOrNeverFire)
{
	table();
	put(0, {{{249, 2}, {250, 3}}, {}, {}, {}});
	Machine m(R, nullptr);
	m.Load(0);
	EXPECT_FALSE(m.IsEntered());
	EXPECT_EQ(m.GetCurrentState(), nullptr);
	m.Enter(true);
	// state 0 fires during the update in which it was entered
	EXPECT_EQ(type(m), 103);
	EXPECT_EQ(R.Events, (std::vector<std::string>{"gain 100", "update 100 0", "lost 100", "gain 103", "update 103 0"}));
	R.Events.clear();
	m.Update(40);
	EXPECT_EQ(R.Events, (std::vector<std::string>{"update 103 40"}));
	EXPECT_EQ(m.GetCurrentStateTime(), 40);
	EXPECT_EQ(m.GetTime(), 40);
}

TEST_F(StateAutomatTest, AChainStopsAtTheFirstStateEnteredTwiceAtOneTime)
{
	table();
	put(0, {{{250, 1}}, {{250, 2}}, {{250, 0}}});
	Machine m(R, nullptr);
	m.Load(0);
	m.Enter(true);
	EXPECT_EQ(R.Events, (std::vector<std::string>{"gain 100", "update 100 0", "lost 100", "gain 101", "update 101 0",
							"lost 101", "gain 102", "update 102 0", "lost 102", "gain 100", "update 100 0"}));
	// the switch that state 0 asked for again waits for the next call, and
	// state 1 was entered at this machine time too: one switch
	R.Events.clear();
	m.Update(10);
	EXPECT_EQ(R.Events, (std::vector<std::string>{"lost 100", "gain 101", "update 101 10"}));
	// at a new machine time the chain runs again
	R.Events.clear();
	m.Update(10);
	EXPECT_EQ(R.Events.size(), 12u);
	EXPECT_EQ(R.Events.back(), "update 102 10");
}

TEST_F(StateAutomatTest, ATransitionToNoStateLeavesTheMachine)
{
	table();
	put(0, {{{251, 1}}, {{-5, -1}}});
	Machine m(R, nullptr);
	m.Load(0);
	m.Enter(true);
	EXPECT_EQ(type(m), 101);
	R.Conditions[-5] = 1;
	m.Update(10);
	m.Update(10);
	EXPECT_FALSE(m.IsEntered());
	EXPECT_EQ(m.GetCurrentState(), nullptr);
	EXPECT_EQ(m.GetCurrentStateType(), -1);
	EXPECT_EQ(m.GetCurrentStateTime(), 0);
	// state 0 was entered at machine time 0 before, so its switch waits a call
	m.Enter(true);
	EXPECT_EQ(type(m), 100);
	m.Update(10);
	EXPECT_EQ(type(m), 101);
}

TEST_F(StateAutomatTest, OperatorsReadTheirOperandsInPrefixOrder)
{
	table();
	struct Case
	{
		std::vector<int32_t> condition;
		bool fires;
	};
	const Case cases[] = {
		{{0, 249}, true},
		{{0, 251}, false},
		{{1, 250, 251}, true},
		{{1, 250, 249}, false},
		{{2, 249, 250}, true},
		{{2, 249, 249}, false},
		{{3, 250, 250}, false},
		{{3, 250, 249}, true},
		{{4, 252, 253}, true},
		{{5, 253, 253}, true},
		{{6, 252, 253}, false},
		{{7, 252, 253}, false},
		{{8, 30, 253}, true},
		{{9, 30, 253}, false},
		// a decided and/or steps over its other operand, so the outer operator reads on after it
		{{8, 1, 249, 250, 249}, true},
		{{8, 2, 250, 249, 250}, true},
		{{1, 1, 249, 0, 250, 250}, false},
		// an expression that runs out of tokens is 0
		{{1, 250}, false},
		{{0}, false},
		{{}, false},
		{{8, 249}, false},
	};
	R.Conditions[30] = 4;
	for (const Case& c : cases)
	{
		std::vector<int32_t> tokens = c.condition;
		tokens.push_back(1);
		put(0, {{tokens}, {}});
		Recorder r;
		r.Conditions = R.Conditions;
		Machine m(r, nullptr);
		m.Load(0);
		m.Enter(true);
		EXPECT_EQ(type(m), c.fires ? 101 : 100) << ::testing::PrintToString(c.condition);
	}
}

TEST_F(StateAutomatTest, DeeplyNestedConditionsEvaluateWithoutExhaustingTheStack)
{
	table();
	std::vector<int32_t> tokens(200000, 0);
	tokens.push_back(250);
	tokens.push_back(1);
	put(0, {{tokens}, {}});
	Machine m(R, nullptr);
	m.Load(0);
	m.Enter(true);
	// too deep to evaluate: it does not hold
	EXPECT_EQ(type(m), 100);
}

TEST_F(StateAutomatTest, BuiltInLeavesAnswerTimesRandomsAndConstants)
{
	table();
	put(0, {{}});
	Machine m(R, nullptr);
	m.Load(0);
	m.Enter(true);
	m.Update(1500);
	m.Update(700);
	State& s = *m.GetState(0);
	EXPECT_EQ(m.CheckCondition(s, 12), 2200);
	EXPECT_EQ(m.CheckCondition(s, 13), 2);
	const int random = m.GetRandomPercent();
	EXPECT_GE(random, 0);
	EXPECT_LT(random, 100);
	EXPECT_EQ(m.CheckCondition(s, 14), random);
	EXPECT_EQ(m.CheckCondition(s, 15), random * 10);
	EXPECT_EQ(m.CheckCondition(s, 16), 0);
	EXPECT_EQ(m.CheckCondition(s, 249), 0);
	EXPECT_EQ(m.CheckCondition(s, 1000), 751);
	// no sub-machine: finished, and -1 asks the owner
	EXPECT_EQ(m.CheckCondition(s, 10), 1);
	EXPECT_EQ(m.CheckCondition(s, -1), 0);
	R.Conditions[-1] = 1;
	R.Conditions[11] = 7;
	EXPECT_EQ(m.CheckCondition(s, -1), 1);
	EXPECT_EQ(m.CheckCondition(s, 11), 7);
	EXPECT_EQ(m.CheckCondition(s, 248), 0);
}

TEST_F(StateAutomatTest, ASubMachineRunsInsideItsStateUntilItFinishes)
{
	table();
	// the sub-machine (resource 1) leaves itself once condition 40 holds
	put(1, {{{250, 1}}, {{40, -1}}});
	put(0, {{{1, 10, 250, 2}}, {}, {}}, {1});
	Machine m(R, nullptr);
	m.Load(0);
	m.Enter(true);
	EXPECT_EQ(m.GetSubAutomatCount(), 1);
	EXPECT_EQ(type(m), 201);
	m.Update(30);
	// the state with the sub-machine is not updated itself
	EXPECT_EQ(R.Events.back(), "update 201 30");
	EXPECT_EQ(m.GetCurrentStateTime(), 30);
	// the sub-machine leaves, its state sees it finished, and then switches
	R.Conditions[40] = 1;
	m.Update(30);
	m.Update(30);
	EXPECT_EQ(m.GetCurrentState(), nullptr);
	m.Update(30);
	EXPECT_EQ(type(m), 102);
	EXPECT_EQ(m.GetState(0)->SubAutomat->GetParent(), &m);
}

TEST_F(StateAutomatTest, InheritedMachinesResumeWithMinusThreeAndRestartWithMinusTwo)
{
	table();
	// resource 1 is inherited: it moves on to its state 1 at once and stays there
	put(1, {{{250, 1}}, {}});
	for (int v : {-3, -2})
	{
		// state 0 runs the inherited machine until condition 50; state 1 waits for 51
		put(0, {{{50, 1}}, {{51, 0}}}, {v});
		Recorder r;
		Machine m(r, nullptr);
		const int path[] = {0, 1};
		m.Load(path, 2);
		m.Enter(true);
		EXPECT_EQ(type(m), 201);
		r.Conditions[50] = 1;
		m.Update(10);
		m.Update(10);
		EXPECT_EQ(type(m), 101) << v;
		EXPECT_EQ(m.GetCurrentState(), m.GetState(1));

		// back to state 0: the inherited machine is where it was (-3) or starts over (-2)
		r.Conditions[50] = 0;
		r.Conditions[51] = 1;
		r.Events.clear();
		m.Update(10);
		m.Update(10);
		const bool restarted = std::find(r.Events.begin(), r.Events.end(), "gain 200") != r.Events.end();
		EXPECT_EQ(restarted, v == -2) << v;
		EXPECT_EQ(type(m), 201);
	}
}

TEST_F(StateAutomatTest, LoadedDataIsSharedUntilTheLastMachineGoes)
{
	table();
	put(0, {{}, {}});
	{
		Machine a(R, nullptr);
		a.Load(0);
		{
			Machine b(R, nullptr);
			b.Load(0);
			EXPECT_EQ(R.Parsed, 2);
			ASSERT_EQ(StateAutomat::s_datas.size(), 1u);
			EXPECT_EQ(StateAutomat::s_datas[0]->refCount, 2);
			EXPECT_EQ(a.GetState(1)->Record, b.GetState(1)->Record);
		}
		ASSERT_EQ(StateAutomat::s_datas.size(), 1u);
		EXPECT_EQ(StateAutomat::s_datas[0]->refCount, 1);
		EXPECT_EQ(a.GetState(1)->Record->name, nullptr);
	}
	EXPECT_TRUE(StateAutomat::s_datas.empty());
}

TEST_F(StateAutomatTest, CheckpointsRestoreStateAndTimesWithoutCallbacks)
{
	table();
	put(0, {{{42, 1}}, {{43, 0}}});
	Machine m(R, nullptr);
	m.Load(0);
	m.RestoreState();
	EXPECT_FALSE(m.IsEntered());
	m.Enter(true);
	m.Update(100);
	m.SaveState();
	const int random = m.GetRandomPercent();
	R.Conditions[42] = 1;
	m.Update(100);
	m.Update(100);
	EXPECT_EQ(type(m), 101);
	R.Events.clear();
	m.RestoreState();
	EXPECT_TRUE(R.Events.empty());
	EXPECT_EQ(type(m), 100);
	EXPECT_EQ(m.GetCurrentStateTime(), 100);
	EXPECT_EQ(m.GetRandomPercent(), random);
	EXPECT_EQ(m.GetTime(), 100);
}

TEST_F(StateAutomatTest, ExitLeavesTheMachineAndItsSubMachines)
{
	table();
	put(1, {{}});
	put(0, {{}}, {1});
	Machine m(R, nullptr);
	m.Load(0);
	m.Enter(true);
	StateAutomat* sub = m.GetState(0)->SubAutomat;
	ASSERT_TRUE(sub->IsEntered());
	R.Events.clear();
	m.Exit();
	EXPECT_FALSE(m.IsEntered());
	EXPECT_FALSE(sub->IsEntered());
	EXPECT_EQ(R.Events, (std::vector<std::string>{"lost 100", "lost 200"}));
}

TEST_F(StateAutomatTest, BadTargetsAreNoTransition)
{
	table();
	put(0, {{{250, 7}, {250, -2}, {250, 1}}, {}});
	Machine m(R, nullptr);
	m.Load(0);
	m.Enter(true);
	EXPECT_EQ(type(m), 101);
	EXPECT_TRUE(loggedContaining("transition 0 of state 0 in state data 0 is incomplete or leads nowhere"));
	m.RequestTransitionTo(5);
	m.Update(1);
	EXPECT_EQ(type(m), 101);
}

TEST_F(StateAutomatTest, MachinesNamingEachOtherLoadOnceAndRunWithoutLooping)
{
	table();
	put(1, {{}}, {2});
	put(2, {{}}, {1});
	put(0, {{}}, {1});
	Machine m(R, nullptr);
	m.Load(0);
	EXPECT_EQ(m.GetSubAutomatCount(), 2);
	m.Enter(true);
	m.Update(10);
	m.Enter(false);
	m.Exit();
	EXPECT_TRUE(loggedContaining("busy machine"));
	EXPECT_EQ(m.GetCurrentState(), nullptr);
}

TEST_F(StateAutomatTest, ARootHoldsAtMost32SubMachines)
{
	table(40);
	std::vector<Transitions> states(34);
	std::vector<int> subs;
	for (int i = 0; i < 34; ++i)
		subs.push_back(i + 1 < 34 ? i + 1 : 1);
	for (int i = 1; i <= 33; ++i)
		put(i, {{}});
	put(0, states, subs);
	Machine m(R, nullptr);
	m.Load(0);
	EXPECT_EQ(m.GetSubAutomatCount(), 32);
	EXPECT_NE(m.GetState(31)->SubAutomat, nullptr);
	EXPECT_EQ(m.GetState(32)->SubAutomat, nullptr);
	EXPECT_EQ(m.GetState(33)->SubAutomat, m.GetState(0)->SubAutomat);
	EXPECT_TRUE(loggedContaining("no room"));

	// a path longer than 8 machines is cut
	const int path[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
	Machine p(R, nullptr);
	p.Load(path, 10);
	EXPECT_TRUE(loggedContaining("cut to 8"));
}

TEST_F(StateAutomatTest, LoadingStopsAtARecordItCannotRead)
{
	table();
	StateDataWriter w;
	w.add({{250, 1}});
	StateDataWriter::State unknown;
	unknown.type = 99;
	w.state(unknown);
	w.add({});
	write("data/state/s0.bin", w.build());
	Machine m(R, nullptr);
	m.Load(0);
	EXPECT_EQ(m.GetStateCount(), 1);
	m.Enter(true);
	EXPECT_EQ(m.GetCurrentStateType(), 1);
	EXPECT_EQ(R.Parsed, 2);

	const std::string good = StateDataWriter().add({{250, 1, 2, 3}}).add({}).build();
	std::string manyTokens = good;
	manyTokens[27] = 0x40; // the token count of the first transition
	const std::string cases[] = {
		good.substr(0, 2),
		good.substr(0, good.size() - 6),
		std::string("\x7F\xFF\xFF\xFF", 4) + good.substr(4),
		manyTokens,
	};
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
	{
		const int id = 10 + (int)i;
		write("data/state/s" + std::to_string(id) + ".bin", cases[i]);
		Machine bad(R, nullptr);
		bad.Load(id);
		EXPECT_LE(bad.GetStateCount(), 1) << i;
		bad.Enter(true);
		bad.Update(10);
	}

	// no data at all: a machine without states
	Machine none(R, nullptr);
	none.Load(39);
	EXPECT_EQ(none.GetStateCount(), 0);
	none.Enter(true);
	EXPECT_FALSE(none.IsEntered());
}

} // namespace

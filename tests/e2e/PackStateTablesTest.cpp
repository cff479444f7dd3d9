// The pack's state tables are written by their states' names: a table writes the state data of
// the indices those names stand at, or, when a transition names a state it lacks or a state stands
// away from the place pinned for it, nothing, and says which table and which state.

#include "tools/writers/GameDataWriter.h"
#include "tools/writers/StateCodes.h"
#include "tools/writers/StateTableWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

namespace sc = kvtest::statecodes;
using kvtest::StateTableWriter;

//! A soldier's three states, each leading to the others by name: idle, walking, dying.
StateTableWriter sentryTable(const std::string& walkTo, bool namesInData = true)
{
	StateTableWriter w("sentry", namesInData);
	kvtest::ObjectStateRecord idle;
	idle.animNames = "idle";
	w.state(sc::StandState, "idle", idle, {{{sc::Not, sc::Health}, "die"}, {sc::longerThan(500), "walk"}});
	kvtest::ObjectStateRecord walk;
	walk.animNames = "walk";
	walk.backwardNames = "walk_back";
	w.state(sc::MoveState, "walk", walk, {{{sc::Not, sc::Health}, "die"}, {{sc::TargetReached}, walkTo}});
	w.state(sc::OnceState, "die", kvtest::ObjectStateRecord(), {{{sc::And, sc::AnimationEnded, sc::number(0)}, "die"}});
	return w;
}

//! The same table written by indices.
std::string sentryByIndices(bool named)
{
	kvtest::StateDataWriter w;
	const char* names[] = {"idle", "walk", "die"};
	const int types[] = {sc::StandState, sc::MoveState, sc::OnceState};
	const std::vector<std::vector<int32_t>> transitions[] = {
		{{sc::Not, sc::Health, 2}, {sc::Above, sc::MsInState, 249 + 500, 1}}, {{sc::Not, sc::Health, 2}, {sc::TargetReached, 0}},
		{{sc::And, sc::AnimationEnded, 249, 2}}};
	kvtest::ObjectStateRecord records[3];
	records[0].animNames = "idle";
	records[1].animNames = "walk";
	records[1].backwardNames = "walk_back";
	for (int i = 0; i < 3; ++i)
	{
		kvtest::StateDataWriter::State s;
		s.type = types[i];
		if (named)
			s.name = names[i];
		s.transitions = transitions[i];
		s.raw = kvtest::ObjectStateRecord::build(records[i], types[i]);
		w.state(s);
	}
	return w.build();
}

TEST(PackStateTables, WriteTheIndicesTheirStatesNamesStandAt)
{
	for (const bool named : {true, false})
	{
		std::string bytes, error;
		ASSERT_TRUE(sentryTable("idle", named).pin("idle", 0).pin("die", 2).build(bytes, error)) << error;
		EXPECT_EQ(error, "");
		EXPECT_TRUE(bytes == sentryByIndices(named)) << (named ? "named" : "unnamed") << " in the data";
	}
}

// A misspelt target, a pinned state elsewhere or missing, two states of one name: nothing is
// written, and the error names the table and the state.
TEST(PackStateTables, ATableNamingAStateItLacksOrAStateAwayFromItsPlaceIsNotWritten)
{
	const struct
	{
		const char* what;
		StateTableWriter table;
		std::string says;
	} cases[] = {
		{"a misspelt target", sentryTable("idel"),
			"the state table \"sentry\": its state \"walk\" leads to \"idel\", which it lacks"},
		{"a pinned state elsewhere", sentryTable("idle").pin("walk", 2),
			"the state table \"sentry\": its state \"walk\" should stand at 2, not at 1"},
		{"a pinned state missing", sentryTable("idle").pin("alert", 1),
			"the state table \"sentry\": its state \"alert\" should stand at 1, but it lacks it"},
		{"two states of one name",
			sentryTable("idle").state(sc::StandState, "idle", kvtest::ObjectStateRecord(), {}),
			"the state table \"sentry\" has two states named \"idle\""},
	};
	for (const auto& c : cases)
	{
		std::string bytes = "before", error;
		EXPECT_FALSE(c.table.build(bytes, error)) << c.what;
		EXPECT_EQ(error, c.says) << c.what;
		EXPECT_EQ(bytes, "before") << c.what;
		// the pack's files keep the first reason given
		std::string problem;
		EXPECT_EQ(c.table.bytes(problem), "") << c.what;
		EXPECT_EQ(problem, c.says) << c.what;
		std::string earlier = "an earlier reason";
		c.table.bytes(earlier);
		EXPECT_EQ(earlier, "an earlier reason") << c.what;
	}
}

} // namespace

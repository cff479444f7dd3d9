// The mission's objective tree read from written records (whole, cut, oversized, of unknown
// kinds, too deep), run over a level's objects: turns, restrictions, checkpoints, markers, and
// the objects the level frees.
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/ObjectiveEngine.h"
#include "game/objects/ObjectiveList.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/ObjectiveTreeWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using kvtest::ObjectiveRecord;

// Characters a, b, c, r (targets), objects m1 to m3 (markers) and a door.
class Objectives : public ::testing::Test
{
protected:
	void SetUp() override
	{
		kvtest::LevelObjectWriter w;
		for (const char* name : {"m1", "m2", "m3", "door"})
			w.add(0, name, 0, 0, 0);
		for (const char* name : {"a", "b", "c", "r"})
			w.character(name, 2, 0, 0, 0);
		load(w.build(), [&](DataStream& in) { ASSERT_TRUE(Level.objects->Load(in)); });
	}

	template <class F>
	static void load(std::string bytes, F f)
	{
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		f(in);
	}

	void loadTree(const std::string& bytes)
	{
		load(bytes, [&](DataStream& in) { Engine.LoadObjectives(in); });
	}

	GameObject* object(const char* name) const { return Level.objects->GetGameObjectByName(name); }
	void kill(const char* name) { static_cast<Character*>(object(name))->Health = 0; }
	ObjectiveList* root() const { return static_cast<ObjectiveList*>(Engine.GetRoot()); }

	//! Three objectives on a, b, c with markers m1, m2, m3.
	static ObjectiveRecord threeInTurn()
	{
		return ObjectiveRecord::list({ObjectiveRecord::objective("a", 0, {"m1"}, 11),
			ObjectiveRecord::objective("b", 0, {"m2"}, 12), ObjectiveRecord::objective("c", 0, {"m3"}, 13)});
	}

	WorldDescriptor None;
	World Level{None, -1};
	// the level's objects come before the engine, as in a loaded level, so it joins their listeners
	GameObjectManager* Objects = (Level.objects = new GameObjectManager(Level));
	ObjectiveEngine Engine{Level};
};

TEST_F(Objectives, RunInTurnShowingTheCurrentMarkersAndTellingOfEachCompletion)
{
	loadTree(threeInTurn().build());
	ASSERT_NE(root(), nullptr);
	ASSERT_EQ(root()->GetChildCount(), 3);
	EXPECT_FALSE(Engine.WasLoadStopped());
	EXPECT_EQ(Engine.GetCurrentObjective(), root()->GetChild(0));
	EXPECT_EQ(Engine.GetCurrentObjective()->GetTextA(), 11);
	EXPECT_TRUE(object("m1")->IsVisible());
	EXPECT_FALSE(object("m2")->IsVisible());
	EXPECT_FALSE(object("m3")->IsVisible());
	// a marker is in play only while its objective is current
	EXPECT_TRUE(object("m1")->IsActive());
	EXPECT_FALSE(object("m2")->IsActive());
	EXPECT_FALSE(object("m3")->IsActive());
	EXPECT_TRUE(Engine.HasCurrentObjectiveChanged()) << "from construction until the first update";

	Engine.Update(40);
	EXPECT_FALSE(Engine.HasCurrentObjectiveChanged());
	Engine.Update(60);
	EXPECT_EQ(Engine.GetLastObjectiveSwitchTime(), 100);

	kill("a");
	Engine.Update(30);
	EXPECT_EQ(root()->GetChild(0)->GetState(), Objective::STATE_COMPLETE);
	EXPECT_EQ(Engine.GetCurrentObjective(), root()->GetChild(1));
	EXPECT_TRUE(Engine.HasCurrentObjectiveChanged());
	EXPECT_EQ(Engine.GetLastObjectiveSwitchTime(), 0);
	EXPECT_FALSE(object("m1")->IsVisible());
	EXPECT_TRUE(object("m2")->IsVisible());
	EXPECT_FALSE(object("m1")->IsActive());
	EXPECT_TRUE(object("m2")->IsActive());

	kill("b");
	kill("c");
	Engine.Update(30);
	Engine.Update(30);
	EXPECT_EQ(root()->GetState(), Objective::STATE_COMPLETE);
	EXPECT_TRUE(Engine.HasCurrentObjectiveChanged());
	EXPECT_EQ(Engine.GetCurrentObjective(), root()->GetChild(2)) << "the last child stays current";
	EXPECT_FALSE(object("m3")->IsVisible());
}

// A restart from a checkpoint makes the checkpoint's objective current again: the markers of the
// objectives after it, which had come into play, leave it (the exit marker of the last one would
// otherwise end the level before its turn), in a nested list too.
TEST_F(Objectives, ARestartTakesTheMarkersOfLaterObjectivesOutOfPlay)
{
	const ObjectiveRecord nested = ObjectiveRecord::list({ObjectiveRecord::objective("a", 0, {"m1"}),
		ObjectiveRecord::list({ObjectiveRecord::objective("b", 0, {"m2"}), ObjectiveRecord::objective("c", 0, {"m3"})})});
	loadTree(nested.build());
	Engine.CheckPoint(false);
	kill("a");
	Engine.Update(30);
	kill("b");
	Engine.Update(30);
	ASSERT_EQ(Engine.GetCurrentObjective(), static_cast<ObjectiveList*>(root()->GetChild(1))->GetChild(1));
	ASSERT_TRUE(object("m3")->IsActive());
	// the level brings the characters back with the checkpoint
	for (const char* n : {"a", "b"})
		static_cast<Character*>(object(n))->Health = 100;
	Engine.ResetToCheckPoint();
	EXPECT_EQ(Engine.GetCurrentObjective(), root()->GetChild(0));
	EXPECT_TRUE(object("m1")->IsActive());
	for (const char* later : {"m2", "m3"})
	{
		EXPECT_FALSE(object(later)->IsActive()) << later;
		EXPECT_FALSE(object(later)->IsVisible()) << later;
	}
}

// Every list after the checkpoint's objective starts again whole: one that had moved on goes back
// to its first objective, and one that a restriction had failed (nested inside it) runs again, so
// the level can still be won after the restart.
TEST_F(Objectives, ARestartRunsEveryLaterListAgainFromItsStart)
{
	const ObjectiveRecord watched = ObjectiveRecord::list({ObjectiveRecord::objective("c", 0, {"m3"})},
		{ObjectiveRecord::objective("r", 0)});
	loadTree(ObjectiveRecord::list({ObjectiveRecord::objective("a", 0, {"m1"}),
									   ObjectiveRecord::list({ObjectiveRecord::objective("b", 0, {"m2"}), watched})})
				 .build());
	auto* later = static_cast<ObjectiveList*>(root()->GetChild(1));
	auto* inner = static_cast<ObjectiveList*>(later->GetChild(1));
	Engine.CheckPoint(false);
	for (const char* n : {"a", "b", "r"})
	{
		kill(n);
		Engine.Update(30);
	}
	ASSERT_EQ(later->GetCurrentIndex(), 1);
	ASSERT_EQ(inner->GetState(), Objective::STATE_FAILED);
	ASSERT_EQ(root()->GetState(), Objective::STATE_FAILED);

	// the level brings the characters back with the checkpoint
	for (const char* n : {"a", "b", "r"})
		static_cast<Character*>(object(n))->Health = 100;
	Engine.ResetToCheckPoint();
	EXPECT_EQ(Engine.GetCurrentObjective(), root()->GetChild(0));
	EXPECT_EQ(later->GetCurrentIndex(), 0);
	EXPECT_EQ(inner->GetState(), Objective::STATE_RUNNING);
	EXPECT_EQ(inner->GetRestriction(0)->GetState(), Objective::STATE_RUNNING);
	EXPECT_FALSE(object("m2")->IsActive());
	EXPECT_FALSE(object("m3")->IsActive());

	// played again, every objective is met in turn and the level is won
	const char* const turns[] = {"a", "b", "c"};
	const char* const markers[] = {"m2", "m3", nullptr};
	for (int i = 0; i < 3; ++i)
	{
		kill(turns[i]);
		Engine.Update(30);
		Engine.Update(30);
		ASSERT_NE(root()->GetState(), Objective::STATE_FAILED) << turns[i];
		if (markers[i])
		{
			EXPECT_TRUE(object(markers[i])->IsActive()) << "the next objective is current: " << markers[i];
		}
	}
	EXPECT_EQ(root()->GetState(), Objective::STATE_COMPLETE);
}

TEST_F(Objectives, ARestrictionThatCompletesFailsTheListBeforeTheChildIsLookedAt)
{
	loadTree(ObjectiveRecord::list({ObjectiveRecord::objective("a", 0)}, {ObjectiveRecord::objective("r", 0)}).build());
	ASSERT_EQ(root()->GetRestrictionCount(), 1);
	kill("r");
	kill("a");
	Engine.Update(30);
	EXPECT_EQ(root()->GetState(), Objective::STATE_FAILED);
	EXPECT_EQ(root()->GetChild(0)->GetState(), Objective::STATE_RUNNING);
	Engine.Update(30);
	EXPECT_EQ(root()->GetChild(0)->GetState(), Objective::STATE_RUNNING) << "a finished list is not updated";
}

TEST_F(Objectives, ACheckpointResetAfterARestrictionFailedTheListRunsItAgain)
{
	const ObjectiveRecord watched = ObjectiveRecord::list({ObjectiveRecord::objective("a", 0, {"m1"})},
		{ObjectiveRecord::objective("r", 0)});
	struct Case
	{
		const char* what;
		ObjectiveRecord tree;
	};
	// the list itself, or a list nested in the root, failed by its restriction
	const Case cases[] = {{"the root", watched},
		{"a nested list", ObjectiveRecord::list({watched, ObjectiveRecord::objective("b", 0)})}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		for (const char* n : {"a", "b", "r"})
			static_cast<Character*>(object(n))->Health = 100;
		loadTree(c.tree.build());
		Engine.CheckPoint(false);
		kill("r");
		Engine.Update(30);
		ASSERT_EQ(root()->GetState(), Objective::STATE_FAILED);
		// the restart brings the protected character back, as the level restores it
		static_cast<Character*>(object("r"))->Health = 100;
		Engine.ResetToCheckPoint();
		EXPECT_EQ(root()->GetState(), Objective::STATE_RUNNING);
		EXPECT_TRUE(object("m1")->IsActive());
		Engine.Update(30);
		EXPECT_EQ(root()->GetState(), Objective::STATE_RUNNING) << "the restriction does not fail it again";
		kill("a");
		Engine.Update(30);
		Objective* first = root()->GetChild(0);
		EXPECT_EQ(first->GetState(), Objective::STATE_COMPLETE) << "its objectives complete again";
	}
}

TEST_F(Objectives, OnlyADeadCharacterOrATriggeredTargetCompletesAnObjective)
{
	// a door is no character; completion kind 2 never completes; a missing target neither
	loadTree(ObjectiveRecord::list({ObjectiveRecord::objective("door", 0), ObjectiveRecord::objective("a", 2),
										ObjectiveRecord::objective("nobody", 0)})
				 .build());
	kill("a");
	for (int i = 0; i < 3; ++i)
		Engine.Update(30);
	EXPECT_EQ(root()->GetCurrentIndex(), 0);
	EXPECT_EQ(root()->GetChild(0)->GetState(), Objective::STATE_RUNNING);
	EXPECT_EQ(root()->GetChild(2)->GetTarget(), nullptr);
}

TEST_F(Objectives, ATriggeredTargetCompletesItsObjective)
{
	loadTree(ObjectiveRecord::list({ObjectiveRecord::objective("door", 1), ObjectiveRecord::objective("m1", 1)}).build());
	Engine.Update(30);
	EXPECT_EQ(root()->GetCurrentIndex(), 0) << "nothing triggered the door yet";
	object("door")->Trigger(nullptr, 4, nullptr);
	Engine.Update(30);
	EXPECT_EQ(root()->GetChild(0)->GetState(), Objective::STATE_COMPLETE);
	EXPECT_EQ(root()->GetCurrentIndex(), 1);
	EXPECT_EQ(object("door")->TriggerBits, 0u) << "the trigger was taken";
}

TEST_F(Objectives, ACheckpointResetRunsAgainFromTheSavedObjective)
{
	struct Case
	{
		bool advance;
		int current;
	};
	for (const Case c : {Case{false, 1}, Case{true, 2}})
	{
		SCOPED_TRACE(c.advance);
		for (const char* n : {"a", "b", "c"})
			static_cast<Character*>(object(n))->Health = 100;
		loadTree(threeInTurn().build());
		kill("a");
		Engine.Update(30);
		ASSERT_EQ(root()->GetCurrentIndex(), 1);
		Engine.CheckPoint(c.advance);
		kill("b");
		Engine.Update(30);
		ASSERT_EQ(root()->GetCurrentIndex(), 2);
		object("m2")->SetVisible(false);
		object("m3")->SetVisible(false);

		Engine.ResetToCheckPoint();
		EXPECT_EQ(root()->GetCurrentIndex(), c.current);
		EXPECT_EQ(root()->GetChild(0)->GetState(), Objective::STATE_COMPLETE);
		EXPECT_EQ(root()->GetChild(1)->GetState(), c.advance ? Objective::STATE_COMPLETE : Objective::STATE_RUNNING);
		EXPECT_EQ(root()->GetChild(2)->GetState(), Objective::STATE_RUNNING);
		EXPECT_EQ(object(c.advance ? "m3" : "m2")->IsVisible(), true) << "its markers reappear";
	}
}

TEST_F(Objectives, AnEmptyListCompletesAndACheckpointPastTheLastChildTouchesNothing)
{
	loadTree(ObjectiveRecord::list({}).build());
	EXPECT_EQ(Engine.GetCurrentObjective(), nullptr);
	Engine.CheckPoint(true);
	Engine.ResetToCheckPoint();
	Engine.Update(30);
	EXPECT_EQ(root()->GetState(), Objective::STATE_COMPLETE);

	loadTree(ObjectiveRecord::list({ObjectiveRecord::objective("a", 0, {"m1"})}).build());
	Engine.CheckPoint(true);
	kill("a");
	Engine.Update(30);
	ASSERT_EQ(root()->GetState(), Objective::STATE_COMPLETE);
	Engine.ResetToCheckPoint();
	EXPECT_EQ(root()->GetChild(0)->GetState(), Objective::STATE_COMPLETE);
	EXPECT_FALSE(object("m1")->IsVisible());
}

TEST_F(Objectives, RecordsOutsideTheirBoundsAreReadAndTheExtraDropped)
{
	// 52 children, 33 restrictions, 7 markers on the first child
	std::vector<ObjectiveRecord> children(52, ObjectiveRecord::objective("a", 0));
	children[0].markers = {"m1", "m2", "m3", "door", "a", "b", "c"};
	ObjectiveRecord tree = ObjectiveRecord::list(children, std::vector<ObjectiveRecord>(33, ObjectiveRecord::objective("r", 2)));
	tree.children.push_back(ObjectiveRecord::objective("b", 0));
	loadTree(tree.build());
	ASSERT_NE(root(), nullptr);
	EXPECT_FALSE(Engine.WasLoadStopped()) << "the dropped records were read past";
	EXPECT_EQ(root()->GetChildCount(), ObjectiveList::MaxChildren);
	EXPECT_EQ(root()->GetRestrictionCount(), ObjectiveList::MaxRestrictions);
	EXPECT_EQ(root()->GetChild(0)->GetMarkerCount(), 5);
	EXPECT_EQ(root()->GetChild(0)->GetMarker(3), object("door"));

	// no marker name at all is no marker
	ObjectiveRecord none = ObjectiveRecord::objective("a", 0);
	none.markerCountOverride = 0;
	none.markers = {};
	std::string bytes = none.build();
	// the writer put one empty name: take it out again
	bytes.erase(8, 4);
	loadTree(bytes);
	ASSERT_NE(Engine.GetRoot(), nullptr);
	EXPECT_EQ(Engine.GetRoot()->GetMarkerCount(), 0);
	EXPECT_EQ(Engine.GetRoot()->GetTarget(), object("a"));
}

TEST_F(Objectives, DamagedTreesStopTheLoadAndKeepWhatWasRead)
{
	ObjectiveRecord unknown = ObjectiveRecord::objective("c", 0);
	unknown.kind = 7;
	ObjectiveRecord huge = ObjectiveRecord::list({ObjectiveRecord::objective("a", 0)});
	huge.restrictionCountOverride = 0x7FFFFFFF;
	ObjectiveRecord markers = ObjectiveRecord::objective("b", 0);
	markers.markerCountOverride = 0x40000000;
	ObjectiveRecord negative = ObjectiveRecord::list({});
	negative.childCountOverride = -1000;
	negative.children = {};
	struct Case
	{
		const char* what;
		ObjectiveRecord tree;
		int children;
	};
	const Case cases[] = {
		{"unknown kind", ObjectiveRecord::list({ObjectiveRecord::objective("a", 0), ObjectiveRecord::objective("b", 0), unknown,
							 ObjectiveRecord::objective("c", 0)}),
			2},
		{"restriction count past the data", huge, 1},
		{"marker count past the data", ObjectiveRecord::list({ObjectiveRecord::objective("a", 0), markers}), 1},
		{"negative child count", negative, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		loadTree(c.tree.build());
		EXPECT_TRUE(Engine.WasLoadStopped());
		ASSERT_NE(root(), nullptr);
		EXPECT_EQ(root()->GetChildCount(), c.children);
		Engine.Update(30);
		Engine.CheckPoint(false);
		Engine.ResetToCheckPoint();
	}

	ObjectiveRecord alone = ObjectiveRecord::objective("a", 0);
	alone.kind = 2;
	loadTree(alone.build());
	EXPECT_EQ(Engine.GetRoot(), nullptr);
	EXPECT_EQ(Engine.GetCurrentObjective(), nullptr);
	Engine.Update(30);
	Engine.CheckPoint(true);
	Engine.ResetToCheckPoint();
}

TEST_F(Objectives, EveryCutOfATreeLoadsWithoutReadingPastIt)
{
	const std::string whole = ObjectiveRecord::list({threeInTurn(), ObjectiveRecord::objective("a", 1, {"m1", "m2"})},
		{ObjectiveRecord::objective("r", 0)})
								  .build();
	for (size_t n = 0; n < whole.size(); ++n)
	{
		// a copy of exactly n bytes, so that AddressSanitizer sees any read past it
		loadTree(whole.substr(0, n));
		EXPECT_TRUE(Engine.WasLoadStopped() || !Engine.GetRoot()) << n;
		Engine.Update(30);
	}
	loadTree(whole);
	EXPECT_FALSE(Engine.WasLoadStopped());
}

TEST_F(Objectives, ListsNestedDeeperThanTheCapStopTheLoad)
{
	ObjectiveRecord deep = ObjectiveRecord::objective("a", 0);
	for (int i = 0; i < ObjectiveEngine::MaxDepth + 6; ++i)
		deep = ObjectiveRecord::list({deep});
	loadTree(deep.build());
	EXPECT_TRUE(Engine.WasLoadStopped());
	int depth = 0;
	for (Objective* o = Engine.GetRoot(); o && o->GetKind() == Objective::KIND_LIST;
		 o = static_cast<ObjectiveList*>(o)->GetChild(0))
		++depth;
	EXPECT_EQ(depth, ObjectiveEngine::MaxDepth);
}

TEST_F(Objectives, AnObjectTheLevelFreesIsDroppedFromTargetsProtectedObjectsAndMarkers)
{
	ObjectiveRecord guarded = ObjectiveRecord::objective("a", 0, {"m1", "m2"});
	guarded.protectedName = "b";
	loadTree(ObjectiveRecord::list({guarded, ObjectiveRecord::objective("b", 0, {"m1"})}).build());
	Objective* first = root()->GetChild(0);
	ASSERT_EQ(first->GetProtectedObject(), object("b"));
	for (const char* name : {"a", "b", "m1"})
		object(name)->RequestDelete();
	// the manager's notice reaches the engine, a listener from its construction
	Level.objects->DeleteRequestedObjects();
	EXPECT_EQ(first->GetTarget(), nullptr);
	EXPECT_EQ(first->GetProtectedObject(), nullptr);
	EXPECT_EQ(first->GetMarker(0), nullptr);
	EXPECT_EQ(first->GetMarker(1), object("m2"));
	EXPECT_EQ(root()->GetChild(1)->GetTarget(), nullptr);
	// the freed objects are not touched again (AddressSanitizer watches)
	Engine.Update(30);
	Engine.CheckPoint(false);
	Engine.ResetToCheckPoint();
	EXPECT_TRUE(object("m2")->IsVisible());
}

} // namespace

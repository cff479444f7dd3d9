// The running level as the application's flow drives it, frame by frame on a real device: the
// written level built through the loading state with its objectives and chapters, its
// objectives reaching the HUD, and the flow's conditions after a restart, a change of world and
// a quit. Beside it, the chapter rules on a chapter list read from the resource table.
#include "engine/scene/ISceneNode.h"
#include "game/app/LoadingState.h"
#include "game/app/MenuState.h"
#include "game/hud/Hud.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/memory/MemoryHooks.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Objective.h"
#include "game/objects/Gameplay.h"
#include "game/objects/ObjectiveEngine.h"
#include "game/objects/ObjectiveList.h"
#include "game/settings/GameSettings.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"
#include "tests/game/support/AppContent.h"
#include "tests/game/support/GameContent.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

//! The briefing text of the objective the HUD shows; -1 for none.
int shownObjectiveText(const Gameplay* play)
{
	return play->m_hud && play->m_hud->CurrentObjective ? play->m_hud->CurrentObjective->GetTextA() : -1;
}

using kvtest::flowState;

class LevelFlow : public kvtest::AppContent
{
protected:
	// 0 loading, 1 the level, 2 the menus (222), 3 after a change of world (223): the second
	// chapter goes on to 4 (225), any other world back to the loading
	static kvtest::StateDataWriter flow()
	{
		kvtest::StateDataWriter f;
		f.state(flowState(9, {{-1, 1}}))
			.state(flowState(3, {{222, 2}, {223, 3}, {224, 0}}))
			.state(flowState(7, {}, {-1}))
			.state(flowState(7, {{225, 4}, {-1, 0}}, {-1}))
			.state(flowState(7, {}, {-1}));
		return f;
	}

	int stateIndex() const
	{
		for (int i = 0; i < 5; ++i)
			if (Game->GetMachine()->GetState(i) == Game->GetCurrentState())
				return i;
		return -1;
	}

	//! Frames until the state of that index is current (the loading state made ready); false
	//! when it is not within 20 frames.
	bool reach(int index)
	{
		for (int i = 0; i < 20 && stateIndex() != index; ++i)
		{
			if (LoadingState* l = current<LoadingState>())
				l->SetReady();
			frame();
		}
		return stateIndex() == index;
	}

	Character* character(const char* name) const
	{
		GameObject* o = Gameplay::s_instance->m_world->GetObjects()->GetGameObjectByName(name);
		return o && o->GetType() == GameObject::TYPE_CHARACTER ? static_cast<Character*>(o) : nullptr;
	}
};

TEST_F(LevelFlow, BuildsTheChapterLevelRunsItsObjectivesAndFollowsRestartChangeAndQuit)
{
	const int Second = 120;
	if (!start(flow(), {LevelWorld, Second}))
		GTEST_SKIP() << "no OpenGL ES";
	Gameplay* play = Gameplay::s_instance;
	ASSERT_NE(play, nullptr);
	ASSERT_EQ(play->ChapterCount, 2);
	play->SetWorldToLoadByChapter(0);
	ASSERT_EQ(play->WorldToLoad, LevelWorld);

	frame();
	LoadingState* loading = current<LoadingState>();
	ASSERT_NE(loading, nullptr);
	ASSERT_NE(play->m_world, nullptr);
	ASSERT_TRUE(play->m_world->IsLoaded());
	EXPECT_FALSE(loading->IsReady()) << "a chapter waits for the player";
	ASSERT_NE(play->m_hud, nullptr);
	EXPECT_TRUE(play->m_hud->StartOffered);
	EXPECT_EQ(play->m_hud->LoadsBeforeWorld, 1);
	EXPECT_EQ(play->m_hud->LoadsAfterWorld, 1);
	EXPECT_FALSE(play->m_hud->Multiplayer);
	EXPECT_EQ(play->m_sync, nullptr);
	EXPECT_EQ(play->StartingPoint, -1);
	ASSERT_NE(play->m_objectives, nullptr);
	ObjectiveList* mission = static_cast<ObjectiveList*>(play->m_objectives->GetRoot());
	ASSERT_NE(mission, nullptr);
	ASSERT_EQ(mission->GetChildCount(), 2);
	GameObject* marker = play->m_world->GetObjects()->GetGameObjectByName("cp_upper");
	ASSERT_NE(marker, nullptr);
	EXPECT_TRUE(marker->IsVisible()) << "the first objective's marker shows";

	ASSERT_TRUE(reach(1));
	EXPECT_TRUE(play->HasFocus());
	EXPECT_EQ(play->QuitResult, Gameplay::REQUEST_NONE);
	frame();
	EXPECT_EQ(play->TouchResetFrames, 0) << "the touches were reset in the first two frames";
	EXPECT_EQ(shownObjectiveText(play), kvtest::levelfiles::GuardObjectiveText);
	EXPECT_EQ(play->m_hud->CurrentObjective, play->m_objectives->GetCurrentObjective());

	Character* guard = character("guard");
	ASSERT_NE(guard, nullptr);
	guard->Health = 0;
	frame();
	frame();
	EXPECT_EQ(mission->GetCurrentIndex(), 1);
	EXPECT_EQ(shownObjectiveText(play), kvtest::levelfiles::ActivatorObjectiveText);
	EXPECT_FALSE(marker->IsVisible());
	// the level's checkpoint keeps the objective; the activator's trigger ends it, a respawn at
	// the checkpoint runs it again
	play->m_world->UpdateCheckPointObjects(false);
	GameObject* activator = play->m_world->GetObjects()->GetGameObjectByName("activator");
	ASSERT_NE(activator, nullptr);
	activator->Trigger(nullptr, 0, nullptr);
	frame();
	EXPECT_EQ(mission->GetChild(1)->GetState(), Objective::STATE_COMPLETE);
	play->m_world->OnMCRespawn();
	EXPECT_EQ(mission->GetCurrentIndex(), 1);
	EXPECT_EQ(mission->GetChild(1)->GetState(), Objective::STATE_RUNNING);
	for (int id : {222, 223, 224, 225})
		EXPECT_EQ(Game->SA_CheckCondition(*play, id), 0) << id;

	// a restart (224) goes through the loading state: a new level, its objectives from the start
	play->RestartWorld();
	EXPECT_EQ(Game->SA_CheckCondition(*play, 224), 1);
	frame();
	EXPECT_EQ(stateIndex(), 1) << "the flow follows at the next frame";
	ASSERT_TRUE(reach(0));
	EXPECT_FALSE(play->HasFocus());
	ASSERT_TRUE(reach(1));
	ASSERT_NE(play->m_world, nullptr);
	frame();
	mission = static_cast<ObjectiveList*>(play->m_objectives->GetRoot());
	EXPECT_EQ(mission->GetCurrentIndex(), 0);
	EXPECT_EQ(shownObjectiveText(play), kvtest::levelfiles::GuardObjectiveText);

	// the next chapter (223), which is chapter index 1 (225)
	play->ChangeWorld(0);
	EXPECT_EQ(play->WorldToLoad, Second);
	EXPECT_EQ(Game->SA_CheckCondition(*play, 223), 1);
	EXPECT_EQ(Game->SA_CheckCondition(*play, 225), 1);
	ASSERT_TRUE(reach(4));
	EXPECT_FALSE(play->HasFocus());
	EXPECT_EQ(play->m_world, nullptr);
	EXPECT_EQ(play->ChapterCount, 2) << "the chapters stay with the state";
}

TEST_F(LevelFlow, TheLevelRunsItsObjectivesOnItsClockPointsAtTheirTargetAndShowsThemAfterARespawn)
{
	if (!start(flow(), {LevelWorld}))
		GTEST_SKIP() << "no OpenGL ES";
	Gameplay* play = Gameplay::s_instance;
	play->SetWorldToLoadByChapter(0);
	ASSERT_TRUE(reach(1));
	frame();
	World& level = *play->m_world;
	ObjectiveEngine& objectives = *play->m_objectives;
	ASSERT_NE(objectives.GetCurrentObjective(), nullptr);

	// the objectives' time is the level's: scaled, and sixteen times faster through a skipped cutscene
	level.SetSpeedFactor(0.5f);
	int before = objectives.GetLastObjectiveSwitchTime();
	level.Update(40);
	EXPECT_EQ(objectives.GetLastObjectiveSwitchTime(), before + 20);
	level.cutsceneSkip = true;
	before = objectives.GetLastObjectiveSwitchTime();
	level.Update(40);
	EXPECT_EQ(objectives.GetLastObjectiveSwitchTime(), before + 320);
	level.cutsceneSkip = false;
	level.SetSpeedFactor(1.0f);

	// the arrow points at the current objective's target (the guard), seen from the camera
	ASSERT_NE(level.objectivePointer, nullptr);
	level.PrepareRenderForCameraDependentObjects();
	EXPECT_TRUE(level.objectivePointer->root->isVisible()) << "single play has an objective to point at";
	GameSettings::GetInstance()->ObjectiveArrow = false;
	level.PrepareRenderForCameraDependentObjects();
	EXPECT_FALSE(level.objectivePointer->root->isVisible()) << "the option hides it";
	GameSettings::GetInstance()->ObjectiveArrow = true;

	// a respawn at the checkpoint shows the current objective again
	play->m_hud->CurrentObjective = nullptr;
	level.OnMCRespawn();
	EXPECT_EQ(play->m_hud->CurrentObjective, objectives.GetCurrentObjective());
}

TEST_F(LevelFlow, QuitGoesToTheMenusAndAPausedHudHoldsTheLevel)
{
	if (!start(flow()))
		GTEST_SKIP() << "no OpenGL ES";
	Gameplay* play = Gameplay::s_instance;
	play->SetWorldToLoad(LevelWorld);
	ASSERT_TRUE(reach(1));
	ASSERT_NE(play->m_world, nullptr);
	for (int i = 0; i < 5; ++i)
		frame();
	const int time = play->m_world->GetTime();
	play->m_hud->Pause(false);
	frame();
	EXPECT_EQ(play->m_world->GetTime(), time) << "outside a match a paused HUD stops the world";
	const int renders = play->m_hud->Renders;
	frame();
	EXPECT_EQ(play->m_hud->Renders, renders) << "nor is it drawn";
	play->m_hud->UnPause(false);
	frame();
	EXPECT_GT(play->m_world->GetTime(), time);
	EXPECT_GT(play->m_hud->Renders, renders);

	play->QuitToMenu();
	ASSERT_TRUE(reach(2));
	EXPECT_EQ(play->m_hud, nullptr);
	EXPECT_EQ(play->WorldToLoad, LevelWorld) << "the world to load stays";
}

// The chapter rules over a chapter list read through the resource table.
class Chapters : public kvtest::GameContent
{
protected:
	Gameplay& make(const std::string& chapters)
	{
		kvtest::ResourceTableWriter table;
		table.at(50, "data/levels/level50.world").at(Gameplay::ChapterListResource, "data/levels/chapters.bin");
		write("data/levels/chapters.bin", chapters);
		write("data/levels/level50.world", "");
		startTable(table);
		record.subAutomat = -1;
		Play = new Gameplay(Machine, record);
		return *Play;
	}
	void TearDown() override
	{
		delete Play;
		GameContent::TearDown();
	}

	StateAutomat::Interface Owner;
	StateAutomat Machine{Owner, nullptr};
	Structs::Gameplay record{};
	Gameplay* Play = nullptr;
};

TEST_F(Chapters, ChangeWorldMovesThroughTheChaptersAndQuitsAfterTheLast)
{
	Gameplay& play = make(kvtest::chapterList({110, 120, 130, 120}));
	ASSERT_EQ(play.ChapterCount, 4);
	struct Case
	{
		int playing, asked;
		int quit, next;
	};
	const Case cases[] = {
		{110, 0, Gameplay::REQUEST_CHANGE_WORLD, 120},
		{120, 0, Gameplay::REQUEST_CHANGE_WORLD, 130},
		{130, 0, Gameplay::REQUEST_CHANGE_WORLD, 120},
		{555, 0, Gameplay::REQUEST_MENU, 555},
		{555, 777, Gameplay::REQUEST_CHANGE_WORLD, 777},
		{110, 777, Gameplay::REQUEST_CHANGE_WORLD, 777},
	};
	for (const Case& c : cases)
	{
		play.WorldToLoad = c.playing;
		play.QuitResult = Gameplay::REQUEST_NONE;
		play.ChangeWorld(c.asked);
		EXPECT_EQ(play.QuitResult, c.quit) << c.playing << " " << c.asked;
		EXPECT_EQ(play.WorldToLoad, c.next) << c.playing << " " << c.asked;
	}
	EXPECT_EQ(play.GetChapterIndexForWorld(120), 1) << "the first index of a world listed twice";
	play.ChapterList[3] = 140;
	play.WorldToLoad = 140;
	play.ChangeWorld(0);
	EXPECT_EQ(play.QuitResult, Gameplay::REQUEST_MENU) << "the last chapter";

	play.RestartWorld();
	EXPECT_EQ(play.QuitResult, Gameplay::REQUEST_RESTART);
	EXPECT_TRUE(play.HasQuitResult());
}

TEST_F(Chapters, WorldsToLoadOutsideTheListOrTableAreRefused)
{
	Gameplay& play = make(kvtest::chapterList({110, 120}));
	play.SetWorldToLoadByChapter(1);
	EXPECT_EQ(play.WorldToLoad, 120);
	for (int chapter : {-1, 2, 1 << 30})
	{
		play.SetWorldToLoadByChapter(chapter);
		EXPECT_EQ(play.WorldToLoad, 120) << chapter;
	}
	EXPECT_TRUE(loggedContaining("no chapter 2"));
	play.SetWorldToLoad("nothing_world");
	EXPECT_EQ(play.WorldToLoad, 120);
	play.SetWorldToLoad("level50_world");
	EXPECT_EQ(play.WorldToLoad, 50);
	EXPECT_EQ(play.GetChapterIndexForWorld("level50_world"), -1);
	EXPECT_EQ(play.GetChapterIndexForWorld(110), 0);
	// no world is being loaded: the briefing sound has nothing to play
	play.StartBriefingSound();
}

TEST_F(Chapters, ADamagedChapterListGivesNoChapters)
{
	const std::string whole = kvtest::chapterList({110, 120, 130});
	struct Case
	{
		const char* what;
		std::string bytes;
	};
	const Case cases[] = {
		{"count past the data", kvtest::chapterList({110}, 0x40000000)},
		{"negative count", kvtest::chapterList({110}, -2)},
		{"cut", whole.substr(0, whole.size() - 2)},
		{"empty", ""},
	};
	for (const Case& c : cases)
	{
		std::string bytes = c.bytes;
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		int* list = nullptr;
		int count = -1;
		EXPECT_FALSE(Gameplay::ReadChapterList(in, list, count)) << c.what;
		EXPECT_EQ(count, 0) << c.what;
		EXPECT_EQ(list, nullptr) << c.what;
	}
	Gameplay& play = make(kvtest::chapterList({110}, 0x40000000));
	EXPECT_EQ(play.ChapterCount, 0);
	EXPECT_EQ(play.GetChapterIndexForWorld(110), -1);
}

} // namespace

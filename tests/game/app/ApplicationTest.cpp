#include "community/CVido.h"
#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/os/FixedRealTime.h"
#include "engine/os/ITimer.h"
#include "engine/video/EDriverTypes.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/LoadingState.h"
#include "game/app/MenuState.h"
#include "game/app/PreloadingState.h"
#include "game/app/Tarn.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/hud/MenuManager.h"
#include "game/input/Keyboard.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/net/CWlanRiruPre.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/world/World.h"
#include "tools/writers/LevelFixtures.h"
#include "platform/cin/CIN.h"
#include "platform/gl/GLContext.h"
#include "platform/pdk/PDL.h"
#include "swf/render/texture_cache.h"
#include "tools/writers/ArchiveWriter.h"
#include "tests/support/GLTest.h"
#include "tests/game/support/AppContent.h"
#include "tests/game/support/NetTest.h"
#include "tools/writers/ControlTreeWriter.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/SwfWriter.h"
#include "tools/writers/TgaWriter.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using kvtest::StateDataWriter;

using kvtest::flowState;

//! The intro movie (344), then the state it goes to when it ends.
StateDataWriter introFlow()
{
	StateDataWriter flow;
	flow.state(flowState(12, {{-1, 1}}, {344})).state(flowState(1, {}));
	return flow;
}

class App : public kvtest::AppContent
{
protected:
	//! Starts the loading state into a level of LevelWorld and runs the frame that loads it: play
	//! is then the level's game play with its world. It stays null when the test is skipped (no
	//! OpenGL ES) or has failed.
	void startLevel(Gameplay*& play)
	{
		play = nullptr;
		StateDataWriter flow;
		flow.state(flowState(9, {{-1, 1}})).state(flowState(3, {}));
		// no chapter, so the level is ready once loaded
		if (!start(flow))
			GTEST_SKIP() << "no OpenGL ES";
		ASSERT_NE(Gameplay::s_instance, nullptr) << "made with the flow";
		Gameplay::s_instance->SetWorldToLoad(LevelWorld);
		frame();
		ASSERT_NE(Gameplay::s_instance, nullptr);
		ASSERT_NE(Gameplay::s_instance->m_world, nullptr) << "loaded by the loading state";
		play = Gameplay::s_instance;
	}

	// A quit (the window closed, SIGTERM, which SDL turns into a quit) is never thrown away with the
	// other events the intro drops: pending before the movie, it keeps the movie from playing; coming
	// during it, it ends it. Either way it stays queued for the device, whose next pump ends the
	// program. The movie here lasts ten minutes; the guard ends a playback that ignored the quit.
	void expectQuitEndsTheIntro(bool early)
	{
		platform::setCinPlayTime(600000);
		if (!early)
		{
			struct sigaction term{};
			ASSERT_EQ(sigaction(SIGTERM, nullptr, &term), 0);
			ASSERT_NE(term.sa_handler, SIG_DFL) << "SDL turns SIGTERM into a quit event";
		}
		std::mutex lock;
		std::condition_variable done;
		bool finished = false, rescued = false;
		std::thread guard([&] {
			std::unique_lock<std::mutex> hold(lock);
			// a moment into the playback, or before it on a busy machine: both must end it
			if (!early)
			{
				if (done.wait_for(hold, std::chrono::milliseconds(300), [&] { return finished; }))
					return;
				kill(getpid(), SIGTERM);
			}
			if (done.wait_for(hold, std::chrono::seconds(120), [&] { return finished; }))
				return;
			rescued = true;
			SDL_Event key{};
			key.type = SDL_KEYDOWN;
			SDL_PushEvent(&key);
		});
		// the frame's pump first, as the loop runs it: the quit comes after it, as the intro starts
		Device->run();
		if (early)
		{
			SDL_Event quit{};
			quit.type = SDL_QUIT;
			EXPECT_EQ(SDL_PushEvent(&quit), 0);
		}
		Game->Update();
		{
			std::lock_guard<std::mutex> hold(lock);
			finished = true;
		}
		done.notify_all();
		guard.join();
		EXPECT_FALSE(rescued) << "the quit was dropped: only a key ended the playback";
		ASSERT_FALSE(platform::cinCalls().empty());
		EXPECT_EQ(platform::cinCalls().back().name, "CIN_DeInit");
		if (early)
		{
			for (const platform::CinCall& c : platform::cinCalls())
				EXPECT_NE(c.name, "CIN_Play") << "a quit before the movie keeps it from playing";
		}
		SDL_Event pending{};
		EXPECT_EQ(SDL_PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_QUITMASK), 1) << "the quit is kept for the device";
		EXPECT_FALSE(Device->run()) << "the device's pump ends the program";
	}
};

const kvtest::RGBA White{255, 255, 255, 255};
const kvtest::RGBA Red{255, 0, 0, 255};
const kvtest::RGBA Black{0, 0, 0, 255};

TEST_F(App, PreloadingShowsTheLogoTwiceThenPreloadsAndLeavesAfterTwoSeconds)
{
	StateDataWriter flow;
	flow.state(flowState(10, {{-1, 1}})).state(flowState(7, {}, {-1}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	EXPECT_EQ(Game->GetCurrentState(), nullptr) << "entered at the first frame";

	frame();
	PreloadingState* preload = current<PreloadingState>();
	ASSERT_NE(preload, nullptr);
	EXPECT_EQ(count(Red), 16 * 16) << "the logo at (0, 0)";
	EXPECT_EQ(count(White), 320 * 480 - 16 * 16) << "the state's clear colour";
	GLboolean mask[4];
	glGetBooleanv(GL_COLOR_WRITEMASK, mask);
	EXPECT_FALSE(mask[3]) << "alpha stays as the frame set it";
	EXPECT_FALSE(Game->DrawMenuOverlay);
	frame();
	EXPECT_EQ(preload->GetFramesDrawn(), 2);
	EXPECT_TRUE(platform::cinCalls().empty()) << "nothing is loaded before the logo was shown twice";

	frame();
	EXPECT_TRUE(preload->IsPreloaded());
	ASSERT_EQ(platform::cinCalls().size(), 2u);
	EXPECT_EQ(platform::cinCalls()[0].name, "CIN_Init");
	EXPECT_EQ(platform::cinCalls()[1].name, "CIN_LoadCIN");
	EXPECT_EQ(platform::cinCalls()[1].arg, Dir + "/data/movies/intro.mp4");
	EXPECT_TRUE(isMovieLoaded);
	EXPECT_EQ(MenuManager::s_instance->GetSwfId(), 3151);

	// steps of 100 ms: the flow leaves at the first update that sees more than 2000
	for (int i = 0; i < 40 && current<PreloadingState>(); ++i)
		frameAfter(250);
	EXPECT_NE(current<MenuState>(), nullptr);
	EXPECT_GT(preload->GetElapsed(), 2000);
	EXPECT_LE(preload->GetElapsed() - 100, 2000);
	EXPECT_TRUE(Game->DrawMenuOverlay);
}

// A frame's step is the time since the last frame on the program's clock, kept between 30 and
// 100 ms; a frame sooner than 30 ms after the last waits out the rest on the real clock.
TEST_F(App, RealTimerPacesTheSteps)
{
	StateDataWriter flow;
	flow.state(flowState(1, {}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	// on the virtual clock the time since the last frame is exactly what the frame sees
	ruv::os::setFixedRealTime(true, false);
	const struct
	{
		unsigned since;
		int step;
	} cases[] = {{10, 30}, {29, 30}, {30, 30}, {45, 45}, {100, 100}, {250, 100}, {0, 30}};
	for (const auto& c : cases)
	{
		frameAfter(c.since);
		ASSERT_FALSE(Game->Steps.empty());
		EXPECT_EQ(Game->Steps.back(), c.step) << c.since;
	}
	ruv::os::setFixedRealTime(false);
	// the wait is real time: at least the rest of the 30 ms, which a busy machine only lengthens,
	// and the next frame counts from after it
	const unsigned before = Device->getTimer()->getRealTime();
	frameAfter(10);
	EXPECT_GE(Device->getTimer()->getRealTime() + 1, before + 20) << "slept the rest of 30 ms";
	EXPECT_GE(Game->GetLastFrameTime() + 1, before + 20) << "taken after the sleep";
}

TEST_F(App, MovieStateTurnsAlphaOffAndPlaysUntilTheEndEvent)
{
	if (!start(introFlow()))
		GTEST_SKIP() << "no OpenGL ES";
	frame();
	std::vector<std::string> names;
	for (const platform::CinCall& c : platform::cinCalls())
		names.push_back(c.name);
	EXPECT_EQ(names, (std::vector<std::string>{"CIN_Init", "CIN_LoadCIN", "CIN_Play", "CIN_Stop", "CIN_DeInit"}));
	EXPECT_FALSE(isMovieLoaded);
	EXPECT_EQ(Game->GetCurrentState()->GetType(), 1);

	// alpha writes are off after the movie and after every frame
	GLboolean mask[4];
	glGetBooleanv(GL_COLOR_WRITEMASK, mask);
	EXPECT_TRUE(mask[0] && mask[1] && mask[2] && !mask[3]);
	frame();
	glGetBooleanv(GL_COLOR_WRITEMASK, mask);
	EXPECT_TRUE(mask[0] && mask[1] && mask[2] && !mask[3]);
}

// The player may queue the movie's end before CIN_Play returns (a movie of no length does here,
// a busy machine's timer thread may too): the events dropped at the start are those pending
// before it, never the movie's own end. Were it dropped, the playback would wait for a key that a
// scripted run never sends; the guard below only ends such a wait, and tells that it had to.
TEST_F(App, AMovieThatEndsAsItStartsIsNotWaitedForByAKey)
{
	platform::setCinPlayTime(0);
	if (!start(introFlow()))
		GTEST_SKIP() << "no OpenGL ES";
	// pending before the movie: dropped, or its key would end the playback in its place
	SDL_Event early{};
	early.type = SDL_KEYDOWN;
	ASSERT_EQ(SDL_PushEvent(&early), 0);

	std::mutex lock;
	std::condition_variable done;
	bool finished = false, rescued = false;
	std::thread guard([&] {
		std::unique_lock<std::mutex> hold(lock);
		if (done.wait_for(hold, std::chrono::seconds(120), [&] { return finished; }))
			return;
		rescued = true;
		SDL_Event key{};
		key.type = SDL_KEYDOWN;
		SDL_PushEvent(&key);
	});
	frame();
	{
		std::lock_guard<std::mutex> hold(lock);
		finished = true;
	}
	done.notify_all();
	guard.join();
	EXPECT_FALSE(rescued) << "the movie's end was dropped: only a key ended the playback";
	EXPECT_EQ(Game->GetCurrentState()->GetType(), 1);
	EXPECT_EQ(platform::cinCalls().back().name, "CIN_DeInit");
}

TEST_F(App, AQuitPendingBeforeTheIntroKeepsItFromPlayingAndReachesTheDevice)
{
	if (!start(introFlow()))
		GTEST_SKIP() << "no OpenGL ES";
	expectQuitEndsTheIntro(true);
}

TEST_F(App, SigtermDuringTheIntroEndsItAndReachesTheDevice)
{
	if (!start(introFlow()))
		GTEST_SKIP() << "no OpenGL ES";
	expectQuitEndsTheIntro(false);
}

TEST_F(App, MovieThatCannotOpenIsFinishedAtOnce)
{
	platform::setCinFailure("CIN_LoadCIN");
	if (!start(introFlow()))
		GTEST_SKIP() << "no OpenGL ES";
	frame();
	platform::setCinFailure(nullptr);
	ASSERT_EQ(platform::cinCalls().size(), 2u);
	EXPECT_EQ(Game->GetCurrentState()->GetType(), 1);
}

TEST_F(App, FlowThatEndsInNoStateDrawsWithoutStateHooks)
{
	StateDataWriter flow;
	flow.state(flowState(7, {{250, -1}}, {-1}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	for (int i = 0; i < 3; ++i)
		frame();
	EXPECT_EQ(Game->GetCurrentState(), nullptr);
	EXPECT_EQ(Game->Steps.size(), 3u);
}

TEST_F(App, GlyphCachesAskTheGamesLanguageWhileItRuns)
{
	StateDataWriter flow;
	flow.state(flowState(7, {{250, -1}}, {-1}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	for (int language : {0, 5, 7})
	{
		GameSettings::GetInstance()->Language = language;
		EXPECT_EQ(vqswf::get_language_setting(), language);
	}
	Game->Quit();
	delete Game;
	Game = nullptr;
	EXPECT_EQ(vqswf::get_language_setting(), -1) << "no game, no language";
}

TEST_F(App, MenuStateWithoutMenuIsFinishedAndConditionsFollowTheGame)
{
	StateDataWriter flow;
	flow.state(flowState(7, {{-1, 1}}, {-1})).state(flowState(7, {{221, 2}}, {12})).state(flowState(3, {}));
	if (!start(flow, {50, 60}))
		GTEST_SKIP() << "no OpenGL ES";
	// the menu at 12 (a filler entry of the table): one control whose machine
	// asks for its own tree's pop once it has been shown for 300 ms
	kvtest::ControlRecord root;
	root.name = "menu";
	root.automatonId = 13;
	mkdir("data/filler", 0755);
	kvtest::writeFileBytes("data/filler/filler_12.bin", kvtest::controlTree(root));
	kvtest::ControlState shown, leaving;
	shown.transitions = {{6, 12, 549, 1}};
	leaving.enterOp = 35;
	kvtest::writeFileBytes("data/filler/filler_13.bin", kvtest::controlStates({shown, leaving}));
	frame();
	MenuState* menu = current<MenuState>();
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->MenuId, 12);
	ASSERT_NE(menu->GetEngine(), nullptr);
	EXPECT_EQ(menu->GetEngine()->GetRootResId(), 12);
	frame();
	EXPECT_EQ(current<MenuState>(), menu) << "its engine holds a menu";
	for (int i = 0; i < 20 && current<MenuState>() == menu; ++i)
		frame();
	Gameplay* play = current<Gameplay>();
	ASSERT_NE(play, nullptr);
	EXPECT_EQ(menu->GetEngine(), nullptr) << "the engine goes with the focus";

	struct Case
	{
		int request;
		int holds;
	};
	for (const Case c : {Case{0, 222}, Case{1, 223}, Case{2, 224}})
	{
		play->QuitResult = c.request;
		for (int id : {222, 223, 224})
			EXPECT_EQ(Game->SA_CheckCondition(*play, id), id == c.holds) << id;
	}
	EXPECT_EQ(Game->SA_CheckCondition(*play, 226), 0);
	GameSettings::GetInstance()->FlipScreen();
	EXPECT_EQ(Game->SA_CheckCondition(*play, 226), 1);
	EXPECT_EQ(Game->SA_CheckCondition(*play, 227), 0);
	EXPECT_EQ(Game->SA_CheckCondition(*play, 221), 0);
	play->SetWorldToLoad(60);
	EXPECT_EQ(Game->SA_CheckCondition(*play, 225), 1) << "the second chapter";
	play->SetWorldToLoad(50);
	EXPECT_EQ(Game->SA_CheckCondition(*play, 225), 0);
}

TEST_F(App, FreshLevelDrawsNothingForThreeFramesAndNoSceneWhilePaused)
{
	Gameplay* play = nullptr;
	startLevel(play);
	if (!play)
		return;
	EXPECT_TRUE(static_cast<LoadingState*>(Game->GetMachine()->GetState(0))->IsReady());
	EXPECT_TRUE(play->m_world->IsLoaded());
	EXPECT_NE(play->m_world->GetMainCharacter(), nullptr);

	// the world started with the level's focus; its first updates draw nothing:
	// the menus' green page, drawn over every frame that is drawn, leaves a
	// colour put on the screen before such a frame
	MenuManager::s_instance->LoadSWF(3151);
	MenuManager::s_instance->PushMenu(MenuManager::s_instance->GetMenuByName("menu_green"));
	const kvtest::RGBA Marker{255, 0, 255, 255};
	auto markedFrame = [&]() {
		glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT);
		frame();
		return count(Marker) == 320 * 480;
	};
	for (int counter = play->m_world->GetFrameCount(); counter <= 3; counter = play->m_world->GetFrameCount())
	{
		EXPECT_TRUE(markedFrame()) << "world update " << play->m_world->GetFrameCount();
		if (play->m_world->GetFrameCount() == 3)
			break;
	}
	EXPECT_EQ(current<Gameplay>(), play);
	EXPECT_FALSE(play->m_hud->LoadingShown) << "the loading state hid it when it left";
	EXPECT_FALSE(markedFrame());
	EXPECT_EQ(play->m_world->GetFrameCount(), 4);
	EXPECT_TRUE(play->m_world->IsReallyStarted());

	Game->Pause();
	EXPECT_TRUE(Game->IsPauseRequested());
	frame();
	EXPECT_FALSE(Game->IsPauseRequested());
	EXPECT_TRUE(play->m_hud->IsPaused());
	EXPECT_FALSE(markedFrame()) << "the 2D layers still draw";
}

// The pause request is taken from the world's third frame on, one frame before
// the level is first drawn: paused there, its world stands still, and the frame
// must still be drawn, or the in-game menu never shows.
TEST_F(App, ALevelPausedBeforeItsFirstDrawnFrameIsDrawn)
{
	Gameplay* play = nullptr;
	startLevel(play);
	if (!play)
		return;
	for (int i = 0; i < 8 && !play->m_world->IsReallyStarted(); ++i)
		frame();
	ASSERT_EQ(play->m_world->GetFrameCount(), 3);
	Game->Pause();
	frame();
	ASSERT_TRUE(play->m_hud->IsPaused());
	EXPECT_EQ(play->m_world->GetFrameCount(), 3) << "the world stands still";

	MenuManager::s_instance->LoadSWF(3151);
	MenuManager::s_instance->PushMenu(MenuManager::s_instance->GetMenuByName("menu_green"));
	glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	frame();
	EXPECT_EQ(count(kvtest::RGBA{255, 0, 255, 255}), 0) << "the frame is drawn";
	EXPECT_GT(count(kvtest::RGBA{0, 255, 0, 255}), 320 * 480 / 2) << "with the menus over it";
}

// A level with a sky box leaves the state's clear out: the frame must still
// start black and with fresh depths, or the last frame shows through where
// nothing is drawn and its depths hide the new scene.
TEST_F(App, AFrameWithoutTheStatesClearStartsBlackWithFreshDepths)
{
	Gameplay* play = nullptr;
	startLevel(play);
	if (!play)
		return;
	for (int i = 0; i < 8 && play->m_world->GetFrameCount() <= 3; ++i)
		frame();
	ASSERT_TRUE(play->m_world->IsReallyStarted());
	play->m_world->flags = 8;
	ruv::video::SColor unused;
	ASSERT_FALSE(play->GetClearColor(unused)) << "the sky box's level has no clear colour";

	frame();
	const int black = count(Black);
	ASSERT_LT(black, 320 * 480 / 2) << "the level's rooms show";

	// depths of 0 left by an earlier frame hide nothing of this one
	glDepthMask(GL_TRUE);
	glClearDepthf(0.0f);
	glClear(GL_DEPTH_BUFFER_BIT);
	glClearDepthf(1.0f);
	frame();
	EXPECT_EQ(count(Black), black) << "the scene is drawn as before";

	// paused, the scene is not drawn: the frame is black, not the last one's colours
	const kvtest::RGBA Marker{255, 0, 255, 255};
	play->m_hud->Pause(false);
	glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	frame();
	EXPECT_EQ(count(Marker), 0);
	EXPECT_GT(count(Black), 320 * 480 / 2);
}

TEST_F(App, TouchesFromTheEventPumpFollowFrameByFrame)
{
	StateDataWriter flow;
	flow.state(flowState(1, {}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	SDL_Event down{};
	down.type = SDL_MOUSEBUTTONDOWN;
	down.button.button = SDL_BUTTON_LEFT;
	down.button.which = 1;
	down.button.x = 100;
	down.button.y = 200;
	SDL_Event up = down;
	up.type = SDL_MOUSEBUTTONUP;
	push(down);
	push(up);
	frame();
	const TouchScreenBase::_TouchPointInfo* touch = Game->GetTouchScreen()->getTouchPointInfo(1);
	ASSERT_NE(touch, nullptr);
	EXPECT_TRUE(touch->pressed);
	EXPECT_EQ(touch->x, 200) << "turned to landscape";
	EXPECT_EQ(touch->y, 220);
	frame();
	touch = Game->GetTouchScreen()->getTouchPointInfo(1);
	ASSERT_NE(touch, nullptr);
	EXPECT_FALSE(touch->pressed);
	for (int i = 0; i < 12; ++i)
		frame();
	EXPECT_EQ(Game->GetTouchScreen()->getTouchPointInfo(1), nullptr);
}

TEST_F(App, TypedKeysReachTheHiddenEditBoxAndTheKeyboardText)
{
	StateDataWriter flow;
	flow.state(flowState(1, {}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	ruv::gui::IGUIEditBox* box = Game->GetEditBox();
	ASSERT_NE(box, nullptr);
	EXPECT_FALSE(box->isVisible());
	EXPECT_FALSE(box->isEnabled());

	Keyboard* keyboard = Game->GetKeyboard();
	keyboard->Mode = Keyboard::MODE_PASSWORD;
	keyboard->Password = true;
	keyboard->ShowKeyboard();
	EXPECT_EQ(keyboard->GetMaxTextLength(), 15);
	frame();
	EXPECT_TRUE(box->isEnabled());
	EXPECT_FALSE(box->isVisible());
	EXPECT_TRUE(box->isPasswordBox());
	EXPECT_EQ(Device->getGUIEnvironment()->getFocus(), box);
	EXPECT_FALSE(keyboard->Changed);

	for (char c : std::string("ab1"))
	{
		SDL_Event key{};
		key.type = SDL_KEYDOWN;
		key.key.keysym.sym = (SDLKey)c;
		key.key.keysym.unicode = (Uint16)c;
		push(key);
	}
	frame();
	EXPECT_EQ(std::wstring(box->getText()), L"ab1");

	SDL_Event enter{};
	enter.type = SDL_KEYDOWN;
	enter.key.keysym.sym = SDLK_RETURN;
	push(enter);
	frame();
	EXPECT_FALSE(Game->IsKeyboardInEditMode());
	EXPECT_FALSE(box->isEnabled());
	EXPECT_FALSE(keyboard->Password);
	Game->RemoveKeyboard();
	EXPECT_FALSE(Game->IsKeyboardInEditMode());
}

TEST_F(App, CommunityUiOwnsTheFramesUntilItFinishes)
{
	StateDataWriter flow;
	flow.state(flowState(1, {}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	frame();
	const size_t steps = Game->Steps.size();
	Game->GoToVido();
	EXPECT_EQ(_launchVidoLang, 1) << "English";
	frame();
	ASSERT_NE(g_vido, nullptr);
	EXPECT_FALSE(g_vido->IsInviteToPlay());
	EXPECT_EQ(g_vido->GetLanguage(), 1) << "the language slot reaches the root";
	EXPECT_EQ(g_vido->GetCurStateId(), 4) << "the first frame loads and shows the Login screen";
	EXPECT_EQ(Game->Steps.size(), steps) << "the game's update does not run";
	Game->touchBegan(5, 5, 0);

	glViewport(0, 0, 10, 10);
	glMatrixMode(GL_PROJECTION);
	glDisableClientState(GL_VERTEX_ARRAY);
	g_vido->TerminateGame();
	frame();
	EXPECT_EQ(g_vido, nullptr);
	EXPECT_EQ(_launchVidoLang, -1);
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(viewport[2], 320);
	EXPECT_EQ(viewport[3], 480);
	GLint mode = 0;
	glGetIntegerv(GL_MATRIX_MODE, &mode);
	EXPECT_EQ(mode, GL_MODELVIEW);
	EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
	EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
	EXPECT_EQ(Game->GetTouchScreen()->TouchEventCount(), 0);
	frame();
	EXPECT_EQ(Game->Steps.size(), steps + 1);
	EXPECT_EQ(Game->GetTouchScreen()->GetTouchListBegin(), Game->GetTouchScreen()->GetTouchListEnd());
}

TEST_F(App, LoadingRefreshRunsAtMostEvery50Ms)
{
	StateDataWriter flow;
	flow.state(flowState(1, {}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	frame();
	// the clock stands still: no time passes between the two refreshes however busy the machine
	ruv::os::setFixedRealTime(true);
	// the menus' clock shows the steps the refresh gave them
	const int before = MenuManager::s_instance->GetTimeSinceMenuChange();
	Game->SetLastFrameTime(Device->getTimer()->getRealTime() - 60);
	Application::LoadingRefreshCallback();
	const int after = MenuManager::s_instance->GetTimeSinceMenuChange();
	EXPECT_GE(after, before + 60);
	Application::LoadingRefreshCallback();
	EXPECT_EQ(MenuManager::s_instance->GetTimeSinceMenuChange(), after);
	ruv::os::setFixedRealTime(false);
}

// A load waits while the window is iconified; a quit that comes meanwhile ends the wait, and the
// main loop then sees the device closing (a program that logged its quit went on waiting).
TEST_F(App, AQuitWhileIconifiedDuringALoadEndsTheLoadsWait)
{
	StateDataWriter flow;
	flow.state(flowState(1, {}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	frame();
	SDL_Event hidden{};
	hidden.type = SDL_ACTIVEEVENT;
	hidden.active.gain = 0;
	hidden.active.state = SDL_APPACTIVE;
	SDL_Event quit{};
	quit.type = SDL_QUIT;
	push(hidden);
	push(quit);
	Game->SetLastFrameTime(Device->getTimer()->getRealTime() - 60);
	Application::LoadingRefreshCallback();
	EXPECT_TRUE(Device->isWindowMinimized());
	EXPECT_FALSE(Device->run()) << "the device is closing";
}

// A test run's fixed-step clock stands still while a level loads. The loading
// refresh must still read the transport then: a joined phone that loads longer
// than the host's receive timeout answers the host's pings and stays joined.
TEST_F(App, AJoinedPhoneLoadingOnAStandingClockAnswersTheHostAndStaysJoined)
{
	if (!kvtest::LoopbackOnly())
	{
		if (kvtest::NetnsRequired())
			FAIL() << "needs a network namespace holding only lo (scripts/netns-run), and REQUIRE_NETNS=1 is set";
		GTEST_SKIP() << "needs a network namespace holding only lo (scripts/netns-run)";
	}
	StateDataWriter flow;
	flow.state(flowState(1, {}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	kvtest::ManualTimer hostClock;
	CWlanRiruPre host(false);
	host.m_clock = &hostClock;
	host.SetLocalDeviceName(const_cast<char*>("Host"));
	host.StartServer(true);

	ruv::os::setFixedRealTime(true);
	Game->ResetTiming();
	Game->StartNetCommunication(0, false, nullptr, 0);
	Comms* phone = Game->GetComms();
	ASSERT_NE(phone, nullptr);
	for (int i = 0; i < 4; ++i)
	{
		host.update();
		phone->update();
	}
	ASSERT_EQ(phone->GetDevicesNo(), 1u);
	ASSERT_TRUE(phone->Connect(0));
	host.update();
	ASSERT_TRUE(host.IsConnected(0));

	// twenty host seconds, past its 15 s timeout, with only the loading refresh on the phone
	for (int second = 0; second < 20 && host.IsConnected(0); ++second)
	{
		hostClock.Time += CWlanRiruPre::PingInterval + 1;
		host.update(); // queues the ping
		host.update(); // sends it
		for (int refresh = 0; refresh < 2; ++refresh) // reads it, then sends the echo
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(60));
			Application::LoadingRefreshCallback();
		}
		host.update();
	}
	EXPECT_TRUE(host.IsConnected(0)) << "the host timed the loading phone out";
	EXPECT_EQ(host.m_lastRecvTime[0], hostClock.Time) << "the phone's echo of the last ping came back";
	Game->EndNetCommunication(false);
	ruv::os::setFixedRealTime(false);
}

TEST_F(App, NetworkStartsAndStops)
{
	StateDataWriter flow;
	flow.state(flowState(1, {}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	Game->StartNetCommunication(2, false, "127.0.0.1", 7891);
	ASSERT_NE(Game->GetComms(), nullptr);
	EXPECT_STREQ(Game->GetComms()->Host, "127.0.0.1");
	EXPECT_EQ(Game->GetComms()->Port, 7891);
	EXPECT_EQ(Game->GetComms()->m_connectionType, NetworkCst::ONLINE);
	EXPECT_EQ(static_cast<CWlanRiruPre*>(Game->GetComms())->m_mode, (unsigned)CWlanRiruPre::MODE_SEARCHING);
	EXPECT_FALSE(Game->IsNetConnected());
	Game->StartNetCommunication(0, true, nullptr, 0);
	EXPECT_TRUE(Game->IsNetConnected());
	Game->StartNetCommunication(1, true, nullptr, 0);
	EXPECT_EQ(Game->GetComms(), nullptr);
	Game->StartNetCommunication(0, true, nullptr, 0);
	Game->EndNetCommunication(true);
	EXPECT_EQ(Game->GetComms(), nullptr);
}

TEST_F(App, MatchTextFitsTheAutoStartBuffer)
{
	StateDataWriter flow;
	flow.state(flowState(1, {}));
	if (!start(flow))
		GTEST_SKIP() << "no OpenGL ES";
	const std::string longest = "-2147483648|-2147483648|-2147483648|-2147483648|-2147483648|-2147483648|-2147483648";
	autoStartGame(0, longest.c_str());
	EXPECT_EQ(std::string(Game->GetAutoStartText()), longest);
	autoStartGame(0, (longest + longest).c_str());
	EXPECT_EQ(std::string(Game->GetAutoStartText()).size(), 83u);
}

TEST(AppLanguage, DeviceLanguageByItsFirstTwoLetters)
{
	struct Case
	{
		const char* platform;
		int language;
	};
	kvtest::RecordingTarn game;
	platform::setPdkLogging(false);
	for (const Case c : {Case{"en_us", 0}, Case{"fr", 1}, Case{"de_de", 2}, Case{"es_es", 3}, Case{"it_it", 4},
			 Case{"ja_jp", 5}, Case{"ru_ru", 6}, Case{"pt_br", 7}, Case{"", 7}, Case{"e", 7}})
	{
		platform::setPdkLanguage(c.platform);
		EXPECT_EQ(game.GetDeviceLanguage(), c.language) << c.platform;
	}
}

} // namespace

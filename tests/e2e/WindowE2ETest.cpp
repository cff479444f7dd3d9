// kelvara on a real X11 window, as a player starts it on a desktop: a fresh Xvfb
// screen that starts over whenever its last client leaves (as a plain X server
// does), the pointer resting outside the game's window.

#include "tests/e2e/BuiltPack.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLTest.h"
#include "tests/support/XServer.h"
#include "tools/content/ContentPack.h"
#include "tools/content/MenuMovie.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace
{

// Twenty starts in a row on one fresh screen, each to the start menu and out by SIGTERM. Between
// starts the server starts over (its last client left), the moment a start used to lose its
// window about one time in ten. The screen is larger than the window at its corner, so the
// pointer, which a new screen puts in its middle, rests outside the window: the game still
// draws, and does not pause.
TEST(WindowE2E, StartsTwentyTimesInARowOnAFreshXScreenAndDrawsItsMenuWithThePointerOutside)
{
	kvtest::XServer server;
	std::string why;
	if (!server.start("1024x768x24", false, why))
	{
		if (kvtest::glRequired())
			FAIL() << why;
		GTEST_SKIP() << why;
	}
	const std::string dir = kvtest::makeTempDir();
	mkdir((dir + "/game").c_str(), 0755);
	const std::string program = dir + "/game/kelvara";
	ASSERT_EQ(symlink(KV_KELVARA_PROGRAM, program.c_str()), 0);
	std::string error;
	ASSERT_TRUE(kvtest::putContentPack(dir + "/game/content", &error)) << error;
	mkdir(KV_E2E_OUTPUT_DIR, 0755);
	const std::string now = dir + "/now.png", shot = std::string(KV_E2E_OUTPUT_DIR) + "/window_menu.png";

	const kvcontent::menu::Button& play = kvcontent::menu::Play;
	for (int start = 1; start <= 20 && !::testing::Test::HasFailure(); ++start)
	{
		SCOPED_TRACE("start " + std::to_string(start));
		kvtest::ChildProcess game;
		ASSERT_TRUE(game.start(program,
			{{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"},
				{"KELVARA_SCREENSHOT", now}},
			dir + "/out.txt", dir + "/err.txt"));
		EXPECT_TRUE(game.waitForOutput("CIN: CIN_DeInit()\n", 120000))
			<< "reaches the front end\n" << game.output() << game.errors();
		// grabbed until the start menu's page has played in
		bool drawn = false;
		for (int grab = 0; grab < 40 && !drawn && game.running(); ++grab)
			drawn = kvtest::script::grabNow(game, now, shot) && kvtest::script::showsButton(shot, play);
		EXPECT_TRUE(drawn) << "the start menu is drawn\n" << game.output();
		EXPECT_TRUE(game.signal(SIGTERM));
		ASSERT_TRUE(game.finish(60000)) << "ends after SIGTERM";
		const std::string said = game.output();
		EXPECT_TRUE(WIFEXITED(game.status()) && WEXITSTATUS(game.status()) == 0) << said << game.errors();
		EXPECT_NE(said.find("Method : main : device created\n"), std::string::npos) << said << game.errors();
		EXPECT_EQ(said.find("Pause\n"), std::string::npos) << "the pointer outside does not pause\n" << said;
		EXPECT_EQ(kvtest::sanitizerReportIn(game.errors()), "") << game.errors();
	}
	kvtest::removeTree(dir);
}

} // namespace

// kelvara as the build lays it out and a player starts it: the program in its
// folder with the content pack beside it (the one the pack's program wrote in
// the build), headless, until SIGTERM. Then the same with one file of the
// pack cut short, missing or replaced by random bytes: the game refuses it
// with a line that says so and goes on, or stops with a clear message; it
// never crashes.

#include "tests/e2e/BuiltPack.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLTest.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/PackLevels.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/TouchControls.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelSceneFixtures.h"

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

size_t count(const std::string& text, const std::string& part)
{
	size_t n = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++n;
	return n;
}

// read with libpng, not with the engine that wrote it
bool pngSize(const std::string& path, int& width, int& height)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	width = (int)image.width;
	height = (int)image.height;
	png_image_free(&image);
	return true;
}

using kvtest::script::framePixel;

const char* const FrontEndReached = "CIN: CIN_DeInit()\n";

//! What the game does with a damaged file: stops with status 1, goes on to
//! the front end, or goes on without an application flow (no state to show).
enum Outcome
{
	Stops,
	GoesOn,
	GoesOnWithoutFlow
};

struct Damaged
{
	std::string path;
	Outcome outcome;
	//! what it says of the file on standard output or error; empty: nothing, it takes the file
	std::string says;
};

class AppE2E : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		mkdir(KV_E2E_OUTPUT_DIR, 0755);
	}
	void TearDown() override { kvtest::removeTree(Dir); }

	//! The program in folder/game with the pack beside it, as the build lays
	//! them out; answers the program's path.
	static std::string layOut(const std::string& folder)
	{
		mkdir(folder.c_str(), 0755);
		mkdir((folder + "/game").c_str(), 0755);
		const std::string program = folder + "/game/kelvara";
		EXPECT_EQ(symlink(KV_KELVARA_PROGRAM, program.c_str()), 0);
		return program;
	}

	struct Run
	{
		bool frontEnd = false;
		int status = -1;
		std::string out, err;
	};

	static std::vector<std::pair<std::string, std::string>> environment(const std::string& shot = std::string())
	{
		std::vector<std::pair<std::string, std::string>> env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
		if (!shot.empty())
			env.push_back({"KELVARA_SCREENSHOT", shot});
		return env;
	}

	//! Plays `script` in the program laid out in Dir, on a fixed 100 ms step, to
	//! its quit; its output and errors in said and errors. noGl when this machine
	//! has no OpenGL ES device (the caller skips); else the program ended with 0.
	void playScript(const std::string& program, const std::string& script, std::string& said, std::string& errors,
		bool& noGl)
	{
		ASSERT_TRUE(kvtest::writeFileBytes(Dir + "/script.txt", script));
		std::vector<std::pair<std::string, std::string>> env = environment();
		env.push_back({"KELVARA_INPUT_SCRIPT", Dir + "/script.txt"});
		env.push_back({"KELVARA_FIXED_STEP", "100"});
		env.push_back({"KELVARA_NO_PEERS", "1"});
		kvtest::ChildProcess game;
		ASSERT_TRUE(game.start(program, env, Dir + "/out.txt", Dir + "/err.txt"));
		EXPECT_TRUE(game.finish(kvtest::script::ScriptedRunLimitMs)) << "the script's quit ends the program";
		said = game.output();
		errors = game.errors();
		ASSERT_TRUE(WIFEXITED(game.status())) << said << errors;
		Run r;
		r.status = game.status();
		r.out = said;
		noGl = noDevice(r);
		if (!noGl)
		{
			EXPECT_EQ(WEXITSTATUS(game.status()), 0) << said << errors;
		}
	}

	//! Waits until the game reaches the front end, or says ready, or ends;
	//! then a few frames, a frame grab when shot is set (again, half a second
	//! apart, until drawn accepts it, for at most 30 s), and SIGTERM.
	static Run finish(kvtest::ChildProcess& game, const std::string& ready = std::string(), bool shot = false,
		const std::function<bool()>& drawn = nullptr)
	{
		Run r;
		r.frontEnd = game.waitFor(
			[&] {
				const std::string out = game.output();
				return out.find(FrontEndReached) != std::string::npos ||
					(!ready.empty() && (out + game.errors()).find(ready) != std::string::npos);
			},
			120000);
		r.frontEnd = game.output().find(FrontEndReached) != std::string::npos;
		if (game.running())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(300));
			for (size_t grabs = 1; shot && grabs <= 60; ++grabs)
			{
				EXPECT_TRUE(game.signal(SIGUSR1));
				const bool written =
					game.waitFor([&] { return count(game.output(), "screenshot ") >= grabs; }, 30000);
				EXPECT_TRUE(written) << game.output();
				if (!written || !drawn || drawn())
					break;
				std::this_thread::sleep_for(std::chrono::milliseconds(500));
			}
			EXPECT_TRUE(game.signal(SIGTERM));
		}
		EXPECT_TRUE(game.finish(60000)) << "ends by itself after SIGTERM";
		r.status = game.status();
		r.out = game.output();
		r.err = game.errors();
		return r;
	}

	//! Whether the run had no device (no OpenGL ES) and may be skipped.
	static bool noDevice(const Run& r)
	{
		return WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1 && r.out.find("device not created") != std::string::npos &&
			!kvtest::glRequired();
	}

	//! One game for each damaged file, all at once, each on its own pack with
	//! that one file spoiled: each ends as its case says, having said so, and
	//! none crashes or has a sanitizer report.
	void expectRefusals(const char* damage, const std::vector<Damaged>& cases,
		const std::function<void(const std::string& path, const std::string& bytes)>& spoil)
	{
		const std::map<std::string, std::string> pack = kvtest::contentPackFiles();
		std::vector<std::unique_ptr<kvtest::ChildProcess>> games;
		for (size_t i = 0; i < cases.size(); ++i)
		{
			const std::string folder = Dir + "/" + std::to_string(i);
			const std::string program = layOut(folder);
			std::string error;
			ASSERT_TRUE(kvtest::putContentPack(folder + "/game/content", &error)) << error;
			const auto bytes = pack.find(cases[i].path);
			ASSERT_NE(bytes, pack.end()) << cases[i].path;
			spoil(folder + "/game/content/" + cases[i].path, bytes->second);
			games.emplace_back(new kvtest::ChildProcess());
			ASSERT_TRUE(games.back()->start(program, environment(), folder + "/out.txt", folder + "/err.txt"));
		}
		for (size_t i = 0; i < cases.size(); ++i)
		{
			const Damaged& c = cases[i];
			SCOPED_TRACE(std::string(damage) + " " + c.path);
			const Run r = finish(*games[i], c.outcome == GoesOnWithoutFlow ? c.says : std::string());
			if (noDevice(r))
				GTEST_SKIP() << "no OpenGL ES device";
			ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status) << "\n" << r.out << r.err;
			EXPECT_EQ(kvtest::sanitizerReportIn(r.err), "") << r.err;
			EXPECT_EQ(WEXITSTATUS(r.status), c.outcome == Stops ? 1 : 0) << r.out << r.err;
			EXPECT_EQ(r.frontEnd, c.outcome == GoesOn) << r.out;
			if (!c.says.empty())
			{
				EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << "says " << c.says << "\n" << r.out << r.err;
			}
		}
	}

	std::string Dir;
};

TEST_F(AppE2E, StartsOnThePackReachesTheFrontEndGrabsAFrameAndQuitsOnSigtermWithItsSaveIntact)
{
	layOut(Dir);
	const std::string content = Dir + "/game/content";
	std::string error;
	ASSERT_TRUE(kvtest::putContentPack(content, &error)) << error;

	// started by a path from the working folder, as ./run.sh does
	const std::string shot = std::string(KV_E2E_OUTPUT_DIR) + "/app_frontend.png";
	std::remove(shot.c_str());
	char here[1024];
	ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
	ASSERT_EQ(chdir(Dir.c_str()), 0);
	kvtest::ChildProcess game;
	const bool started = game.start("./game/kelvara", environment(shot), Dir + "/out.txt", Dir + "/err.txt");
	ASSERT_EQ(chdir(here), 0);
	ASSERT_TRUE(started);
	// grabbed until the start page shows its play button where the movie has it
	const kvcontent::menu::Button& play = kvcontent::menu::Play;
	kvcontent::Rgb seen{0, 0, 0};
	auto playShown = [&] {
		return framePixel(shot, play.x + 6, play.y + 4, seen) && std::abs(seen.r - play.up.r) <= 8 &&
			std::abs(seen.g - play.up.g) <= 8 && std::abs(seen.b - play.up.b) <= 8;
	};
	const Run r = finish(game, std::string(), true, playShown);
	ASSERT_TRUE(WIFEXITED(r.status)) << r.out << r.err;
	if (noDevice(r))
		GTEST_SKIP() << "no OpenGL ES device";
	EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.out << r.err;
	EXPECT_TRUE(r.frontEnd) << r.out;

	// the content folder beside the program, named from the root, the logo's
	// two seconds with the intro opened from the table, the intro, the front
	// end's frame grab, the end
	const std::string folder = content + "/";
	const std::string expected[] = {
		"Method : main : Application initialized fine\n",
		"Recived String :./game/kelvara\n",
		"content folder ./game/content/\n",
		"Here is the Strings : " + folder + "\n",
		"Method : main : device created\n",
		"Method : main : device created\n",
		"CIN: CIN_Init()\n",
		"CIN: CIN_LoadCIN(" + folder + kvcontent::IntroMoviePath + ")\n",
		"CIN: CIN_Play()\n",
		FrontEndReached,
		"screenshot written: " + shot + "\n",
		"Quit\n",
	};
	size_t at = 0;
	for (const std::string& line : expected)
	{
		const size_t found = r.out.find(line, at);
		EXPECT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << r.out;
		if (found != std::string::npos)
			at = found + line.size();
	}
	EXPECT_EQ(count(r.out, "CIN: CIN_Play()\n"), 1u) << r.out;
	EXPECT_EQ(r.out.substr(r.out.size() < 5 ? 0 : r.out.size() - 5), "Quit\n") << "Quit ends the program\n" << r.out;
	EXPECT_TRUE(playShown()) << "the menu is drawn: the play button at (" << play.x + 6 << ", " << play.y + 4
							 << ") is (" << (int)seen.r << ", " << (int)seen.g << ", " << (int)seen.b << ")";
	// the table read, the sounds loaded, nothing refused
	EXPECT_EQ(r.err, "") << r.err;

	int width = 0, height = 0;
	ASSERT_TRUE(pngSize(shot, width, height)) << shot;
	EXPECT_EQ(width, 320);
	EXPECT_EQ(height, 480);
	EXPECT_EQ(kvtest::readFileBytes(content + "/" + kvcontent::SaveFilePath), kvcontent::defaultSave())
		<< "the save is intact";
}

// SIGTERM while the intro plays (here a movie of ten minutes) ends the program by its own way
// out, as at any other time: the playback stops, and the quit is not thrown away with the
// events the intro drops.
TEST_F(AppE2E, SigtermDuringTheIntroEndsTheProgramByItsOwnWayOut)
{
	const std::string program = layOut(Dir);
	std::string error;
	ASSERT_TRUE(kvtest::putContentPack(Dir + "/game/content", &error)) << error;
	std::vector<std::pair<std::string, std::string>> env = environment();
	env.push_back({"CIN_PLAY_MS", "600000"});
	kvtest::ChildProcess game;
	ASSERT_TRUE(game.start(program, env, Dir + "/out.txt", Dir + "/err.txt"));
	const bool playing = game.waitForOutput("CIN: CIN_Play()\n", 120000);
	if (!playing && !game.running())
	{
		Run r;
		r.status = game.status();
		r.out = game.output();
		if (noDevice(r))
			GTEST_SKIP() << "no OpenGL ES device";
	}
	ASSERT_TRUE(playing) << game.output() << game.errors();
	EXPECT_TRUE(game.signal(SIGTERM));
	EXPECT_TRUE(game.finish(120000)) << "ends by itself after SIGTERM\n" << game.output();
	ASSERT_TRUE(WIFEXITED(game.status())) << game.output() << game.errors();
	EXPECT_EQ(WEXITSTATUS(game.status()), 0) << game.output() << game.errors();
	const std::string out = game.output();
	const size_t play = out.find("CIN: CIN_Play()\n");
	EXPECT_NE(out.find("CIN: CIN_Stop()\nCIN: CIN_DeInit()\n", play), std::string::npos) << out;
	EXPECT_EQ(out.substr(out.size() < 5 ? 0 : out.size() - 5), "Quit\n") << "Quit ends the program\n" << out;
	EXPECT_EQ(kvtest::sanitizerReportIn(game.errors()), "") << game.errors();
}

// The files the game reads before and at its front end. A save file cut short
// is taken as far as it goes, as an older one is; none at all is a first start.

TEST_F(AppE2E, AFileCutShortIsRefusedOrStopsTheGameClearly)
{
	expectRefusals("cut",
		{{kvcontent::ResourceTablePath, Stops, "cannot read the resource table"},
			{kvcontent::FlowPath, GoesOnWithoutFlow, "state data 1619"},
			{kvcontent::LogoPath, GoesOn, "Could not load texture: corvane_tga"},
			{"data/text/text_en.lang", GoesOn, "the language file text_en_lang is damaged"},
			{"data/trophies.bin", GoesOn, "the trophy data announces more trophies than it holds"},
			{"data/audio/sfx/sfx_select.wav", GoesOn, "Unable to load WAV file"},
			{kvcontent::SaveFilePath, GoesOn, ""}},
		[](const std::string& path, const std::string& bytes) {
			ASSERT_TRUE(kvtest::writeFileBytes(path, bytes.substr(0, bytes.size() / 2)));
		});
}

TEST_F(AppE2E, AMissingFileIsRefusedOrStopsTheGameClearly)
{
	expectRefusals("missing",
		{{kvcontent::ResourceTablePath, Stops, "cannot read the resource table"},
			{kvcontent::FlowPath, GoesOnWithoutFlow, "no state data 1619"},
			{kvcontent::LogoPath, GoesOn, "the resource corvane_tga has no file"},
			{"data/text/text_en.lang", GoesOn, "no language file text_en_lang"},
			{"data/trophies.bin", GoesOn, "no trophy data (resource 2638)"},
			{"data/audio/sfx/sfx_select.wav", GoesOn, "Couldn't open"},
			{kvcontent::SaveFilePath, GoesOn, ""}},
		[](const std::string& path, const std::string&) { ASSERT_EQ(std::remove(path.c_str()), 0); });
}

TEST_F(AppE2E, AFileOfRandomBytesIsRefusedOrStopsTheGameClearly)
{
	std::mt19937 random(63);
	expectRefusals("random",
		{{kvcontent::ResourceTablePath, Stops, "cannot read the resource table"},
			{kvcontent::FlowPath, GoesOnWithoutFlow, "state data 1619"},
			{kvcontent::LogoPath, GoesOn, "Could not load texture: corvane_tga"},
			{"data/text/text_en.lang", GoesOn, "the language file text_en_lang is damaged"},
			{"data/trophies.bin", GoesOn, "the trophy data announces more trophies than it holds"},
			{"data/audio/sfx/sfx_select.wav", GoesOn, "Unable to load WAV file"},
			{kvcontent::SaveFilePath, GoesOn, "is no save file of this game"}},
		[&random](const std::string& path, const std::string& bytes) {
			std::string noise(bytes.size(), '\0');
			for (char& c : noise)
				c = (char)(random() & 0xFF);
			ASSERT_TRUE(kvtest::writeFileBytes(path, noise));
		});
}

// The program driven by an input script on virtual time, as a player would
// drive it: a tap on the start menu's play button, the level's loading screen,
// a tap on its start button, the level running; a frame grab at each step and
// the end by the script's own quit.

//! The portrait window's point under the landscape screen's point (x, y).
std::string windowPoint(int x, int y) { return std::to_string(320 - y) + " " + std::to_string(x); }

TEST_F(AppE2E, PlaysFromTheMenusIntoTheFirstLevelFromAnInputScriptOnVirtualTime)
{
	const std::string program = layOut(Dir);
	const std::string content = Dir + "/game/content";
	ASSERT_TRUE(kvtest::putContentPack(content));
	const std::string out = std::string(KV_E2E_OUTPUT_DIR) + "/";
	const char* const shots[] = {"script_frontend.png", "script_loading.png", "script_level.png"};
	for (const char* s : shots)
		std::remove((out + s).c_str());
	const kvcontent::menu::Button& play = kvcontent::menu::Play;
	const std::string script = "# from the start menu into the first level, 100 ms a frame\n"
							   "8900 shot " + out + shots[0] + "\n"
							   "9000 down " + windowPoint(play.x + play.width / 2, play.y + play.height / 2) + "\n"
							   "9100 up " + windowPoint(play.x + play.width / 2, play.y + play.height / 2) + "\n"
							   "12900 shot " + out + shots[1] + "\n"
							   "13000 down " + windowPoint(240, 280) + "\n"
							   "13100 up " + windowPoint(240, 280) + "\n"
							   "13200 bogus line\n"
							   "16000 shot " + out + shots[2] + "\n"
							   "16000 quit\n";
	std::string said, errors;
	bool noGl = false;
	ASSERT_NO_FATAL_FAILURE(playScript(program, script, said, errors, noGl));
	if (noGl)
		GTEST_SKIP() << "no OpenGL ES device";
	EXPECT_EQ(errors, "input script line 8: unknown kind\n") << "the bad line is refused, the rest runs";
	for (const char* s : shots)
		EXPECT_NE(said.find(std::string("screenshot written: ") + out + s + "\n"), std::string::npos) << s << "\n" << said;
	EXPECT_EQ(said.substr(said.size() < 5 ? 0 : said.size() - 5), "Quit\n") << said;

	// the start menu's play button, then neither the menu nor the loading
	// screen once the level runs
	kvcontent::Rgb seen{0, 0, 0};
	ASSERT_TRUE(framePixel(out + shots[0], play.x + 6, play.y + 4, seen));
	EXPECT_LE(std::abs(seen.r - play.up.r) + std::abs(seen.g - play.up.g) + std::abs(seen.b - play.up.b), 24)
		<< (int)seen.r << ", " << (int)seen.g << ", " << (int)seen.b;
	kvcontent::Rgb loading{0, 0, 0}, level{0, 0, 0};
	ASSERT_TRUE(framePixel(out + shots[1], 10, 200, loading));
	ASSERT_TRUE(framePixel(out + shots[2], 240, 30, level));
	EXPECT_LE(std::abs(loading.r - 20) + std::abs(loading.g - 20) + std::abs(loading.b - 40), 12)
		<< "the loading page: " << (int)loading.r << ", " << (int)loading.g << ", " << (int)loading.b;
	EXPECT_FALSE(loading == level) << "the level is drawn in place of the loading screen";
	// from the player's eye the ceiling of the first room fills the top of the screen, in
	// that room's ceiling colour
	const kvcontent::Rgb room = kvcontent::levels::training().rooms[0].ceiling;
	for (const int x : {120, 240, 360})
	{
		kvcontent::Rgb wall{0, 0, 0};
		ASSERT_TRUE(framePixel(out + shots[2], x, 30, wall));
		EXPECT_LE(std::abs(wall.r - room.r) + std::abs(wall.g - room.g) + std::abs(wall.b - room.b), 24)
			<< x << ": " << (int)wall.r << ", " << (int)wall.g << ", " << (int)wall.b;
	}
	// the new game is saved from the first chapter
	EXPECT_NE(kvtest::readFileBytes(content + "/" + kvcontent::SaveFilePath), kvcontent::defaultSave());
}

// The campaign's first level played by a mouse as ./run.sh gives it to a
// player: the start menu's campaign button, the level choice, the loading
// screen's start, then the move stick held forward, the look pad dragged and
// the fire button tapped. A mouse slides: its moves come in small steps.

//! Script lines for a tap at the landscape screen's point (x, y) at ms.
std::string tapAt(unsigned ms, int x, int y)
{
	return std::to_string(ms) + " down " + windowPoint(x, y) + "\n" + std::to_string(ms + 100) + " up " +
		windowPoint(x, y) + "\n";
}

//! Script lines for a press at (x, y) at ms, slid by (dx, dy) in steps of 5
//! pixels a frame, held until release, then let go.
std::string dragAt(unsigned ms, int x, int y, int dx, int dy, unsigned release)
{
	std::string lines = std::to_string(ms) + " down " + windowPoint(x, y) + "\n";
	const int steps = std::max(std::abs(dx), std::abs(dy)) / 5;
	for (int i = 1; i <= steps; ++i)
		lines += std::to_string(ms + 100 * i) + " move " + windowPoint(x + dx * i / steps, y + dy * i / steps) + "\n";
	return lines + std::to_string(release) + " up " + windowPoint(x + dx, y + dy) + "\n";
}

using kvtest::script::changedPixels;

TEST_F(AppE2E, PlaysTheCampaignsFirstLevelWithTheMouseFromAnInputScript)
{
	namespace camp = kvcontent::campaign;
	const std::string program = layOut(Dir);
	const std::string content = Dir + "/game/content";
	ASSERT_TRUE(kvtest::putContentPack(content));
	const std::string out = std::string(KV_E2E_OUTPUT_DIR) + "/";
	const std::string start = out + "mouse_level.png", walked = out + "mouse_walked.png", turned = out + "mouse_turned.png",
					  fired = out + "mouse_fired.png";
	for (const std::string& s : {start, walked, turned, fired})
		std::remove(s.c_str());
	const kvcontent::menu::Button& campaign = camp::Campaign;
	const kvcontent::menu::Button& first = camp::LevelButtons[0];
	const std::string script = "# the campaign's first level by mouse, 100 ms a frame\n" +
		tapAt(9000, campaign.x + campaign.width / 2, campaign.y + campaign.height / 2) +
		tapAt(10500, first.x + first.width / 2, first.y + first.height / 2) + tapAt(14000, 240, 280) +
		"17000 shot " + start + "\n" +
		// the move stick held forward for three seconds
		dragAt(17100, 70, 250, 0, -30, 20500) + "20800 shot " + walked + "\n" +
		// the look pad dragged to the right
		dragAt(21000, 300, 160, 60, 0, 22400) + "22600 shot " + turned + "\n" +
		// the fire button, three taps
		tapAt(23000, 420, 250) + tapAt(23400, 420, 250) + tapAt(23800, 420, 250) + "24300 shot " + fired + "\n" +
		"24400 quit\n";
	std::string said, errors;
	bool noGl = false;
	ASSERT_NO_FATAL_FAILURE(playScript(program, script, said, errors, noGl));
	if (noGl)
		GTEST_SKIP() << "no OpenGL ES device";
	EXPECT_EQ(kvtest::sanitizerReportIn(errors), "") << errors;
	for (const std::string& s : {start, walked, turned, fired})
		EXPECT_NE(said.find("screenshot written: " + s + "\n"), std::string::npos) << s << "\n" << said;

	// the level runs: the first room's ceiling over the player
	const kvcontent::Rgb room = kvcontent::campaign::levelPlan(0).rooms[0].ceiling;
	kvcontent::Rgb seen{0, 0, 0};
	ASSERT_TRUE(framePixel(start, 240, 30, seen));
	EXPECT_LE(std::abs(seen.r - room.r) + std::abs(seen.g - room.g) + std::abs(seen.b - room.b), 24)
		<< (int)seen.r << ", " << (int)seen.g << ", " << (int)seen.b;
	// the mouse held on the move stick walks the player, dragged on the look
	// pad it turns him: each changes the view
	EXPECT_GT(changedPixels(start, walked), 800) << "walked";
	EXPECT_GT(changedPixels(walked, turned), 800) << "turned";
	// the fire taps shoot: the HUD's rounds counter, read from the grabs' pixels, counts them off
	// the full magazine
	EXPECT_EQ(kvtest::script::roundsShown(turned), camp::RifleMagazine);
	EXPECT_EQ(kvtest::script::roundsShown(fired), camp::RifleMagazine - 3);

	// the save records the new game at the campaign's first level, as the in-process play does
	kvtest::SaveFileWriter saved;
	saved.language = 0;
	saved.savedLevel = 1;
	saved.difficulty = 0;
	saved.progress[0] = 1;
	EXPECT_EQ(kvtest::readFileBytes(content + "/" + kvcontent::SaveFilePath), saved.build());
}

} // namespace

// The options page as a player uses it: kelvara started on its pack, the settings changed with
// the page's buttons by an input script on virtual time, the program ended; then started again:
// the page shows what was set, the saved game keeps the difficulty it was started at, and a
// level plays with the chosen control scheme and hand.

#include "tests/e2e/BuiltPack.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLTest.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/HudArt.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/OptionsPage.h"
#include "tools/content/PauseMenu.h"
#include "tools/content/TouchControls.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

namespace opt = kvcontent::options;
using kvtest::script::framePixel;
using kvtest::script::tap;

class OptionsE2E : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		mkdir((Dir + "/game").c_str(), 0755);
		ASSERT_EQ(symlink(KV_KELVARA_PROGRAM, (Dir + "/game/kelvara").c_str()), 0);
		std::string error;
		ASSERT_TRUE(kvtest::putContentPack(Dir + "/game/content", &error)) << error;
		mkdir(KV_E2E_OUTPUT_DIR, 0755);
	}
	void TearDown() override { kvtest::removeTree(Dir); }

	//! Runs the program on the script, 100 ms a frame, to the script's quit; false (skipped) when
	//! this machine has no OpenGL ES device.
	bool play(const std::string& script)
	{
		EXPECT_TRUE(kvtest::writeFileBytes(Dir + "/script.txt", kvtest::script::inTimeOrder(script)));
		kvtest::ChildProcess game;
		EXPECT_TRUE(game.start(Dir + "/game/kelvara",
			{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"KELVARA_INPUT_SCRIPT", Dir + "/script.txt"},
				{"KELVARA_FIXED_STEP", "100"}},
			Dir + "/out.txt", Dir + "/err.txt"));
		EXPECT_TRUE(game.finish(kvtest::script::ScriptedRunLimitMs)) << "the script's quit ends the program";
		const std::string said = game.output();
		if (said.find("device not created") != std::string::npos && !kvtest::glRequired())
			return false;
		EXPECT_TRUE(WIFEXITED(game.status()) && WEXITSTATUS(game.status()) == 0) << said << game.errors();
		EXPECT_EQ(kvtest::sanitizerReportIn(game.errors()), "") << game.errors();
		return true;
	}

	//! The grab's colour at the landscape point.
	static kvcontent::Rgb at(const std::string& shot, int x, int y)
	{
		kvcontent::Rgb c{0, 0, 0};
		EXPECT_TRUE(framePixel(shot, x, y, c)) << shot;
		return c;
	}

	//! The left-handed HUD of the look stick's scheme in the grab: the sticks' rings mirrored, the
	//! pause button's rim where the other hand's layout has it.
	static void expectLeftHandedHud(const std::string& shot)
	{
		namespace touch = kvcontent::touch;
		namespace art = kvcontent::hudart;
		const touch::ActionButton& pause = touch::ActionButtons[touch::PauseButton];
		const struct
		{
			const char* name;
			int x, y;
		} rims[] = {{"the look stick", 480 - touch::LookStickX + art::StickSide / 2 - 3, touch::LookStickY},
			{"the move stick", 480 - touch::MoveStickX + art::StickSide / 2 - 3, touch::MoveStickY},
			{"the pause button", pause.x + art::ButtonSide / 2 - 2, pause.y}};
		for (const auto& r : rims)
		{
			const kvcontent::Rgb c = at(shot, r.x, r.y);
			EXPECT_TRUE(c.r > 180 && c.g > 180 && c.b > 180)
				<< shot << ": " << r.name << "'s rim at " << r.x << ", " << r.y << ": " << (int)c.r << ", " << (int)c.g
				<< ", " << (int)c.b;
		}
	}

	//! The difficulty of the game the save file holds, which a level's start stores; -2 unreadable.
	int savedDifficulty() const
	{
		const std::string file = kvtest::readFileBytes(Dir + "/game/content/" + kvcontent::SaveFilePath);
		// version, language, five switches, three volumes and speeds, the flip, then the playlist's
		// length and text, the scheme and the saved level
		const size_t playlist = 4 + 4 + 5 + 12 + 1;
		if (file.size() < playlist + 2)
			return -2;
		const size_t at = playlist + 2 + ((uint8_t)file[playlist] | (uint8_t)file[playlist + 1] << 8) + 4 + 4;
		if (file.size() < at + 4)
			return -2;
		int32_t d = 0;
		for (int i = 3; i >= 0; --i)
			d = (int32_t)((uint32_t)d << 8 | (uint8_t)file[at + i]);
		return d;
	}

	static bool isMark(int r, int g, int b) { return r > 200 && g > 150 && g < 210 && b < 100; }
	static bool isMark(const kvcontent::Rgb& c) { return isMark(c.r, c.g, c.b); }

	std::string Dir;
};

//! A tap on a button of a page at ms.
std::string press(unsigned ms, const kvcontent::menu::Button& b) { return tap(ms, b, 100); }

TEST_F(OptionsE2E, EverySettingOfTheOptionsPageSurvivesARestart)
{
	namespace camp = kvcontent::campaign;
	const std::string out = KV_E2E_OUTPUT_DIR;
	// the first run: music and sounds at 70 (two tenths up from 50, three down from 100), the
	// stick's speed one tenth up to 60, the look stick, the hard difficulty, the left-handed
	// layout; then a new game of the campaign's first level, which is saved at the difficulty
	// chosen, and its start. A button's tap plays
	// its click before the next one takes a touch: taps 600 ms apart.
	std::string first = press(9000, kvcontent::menu::Options) + kvtest::script::shot(9800, out, "options_page.png");
	unsigned ms = 10000;
	const opt::Slider& music = opt::Sliders[0];
	const opt::Slider& sounds = opt::Sliders[1];
	const opt::Slider& stick = opt::Sliders[2];
	for (const auto& step : {std::make_pair(&music.up, 2), std::make_pair(&sounds.down, 3), std::make_pair(&stick.up, 1)})
		for (int i = 0; i < step.second; ++i, ms += 600)
			first += press(ms, *step.first);
	first += press(ms += 600, opt::Schemes[1]);
	first += press(ms += 600, opt::Difficulties[2]);
	first += press(ms += 600, opt::LeftHanded);
	first += kvtest::script::shot(ms += 500, out, "options_set.png");
	first += press(ms += 100, opt::Back);
	first += press(ms += 1000, camp::Campaign);
	first += press(ms += 1500, camp::LevelButtons[0]);
	// the level started from its loading page's button: its HUD, left-handed, with its objective
	first += kvtest::script::touch(ms += 4000, "down", 40, 240);
	first += kvtest::script::touch(ms += 100, "up", 40, 240);
	first += kvtest::script::shot(ms += 1500, out, "options_lefty_level.png");
	first += std::to_string(ms += 100) + " quit\n";
	if (!play(first))
		GTEST_SKIP() << "no OpenGL ES device";

	// the page as it opened: the sounds at "100%" on one line right of their "+" button, and the
	// difficulties' caption clear of the mark under the scheme in use (the look pad)
	const kvtest::script::Grab page(out + "/options_page.png");
	ASSERT_TRUE(page.ok());
	const auto isText = [](const kvtest::RGBA& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
	const opt::Slider& full = opt::Sliders[1];
	int top = 320, bottom = -1, left = 480, right = -1;
	for (int x = full.up.x + full.up.width; x < 480; ++x)
		// its row and the gap under it, where a second line would go
		for (int y = full.down.y; y < full.down.y + full.down.height + 4; ++y)
			if (isText(page.at(x, y)))
			{
				top = std::min(top, y);
				bottom = std::max(bottom, y);
				left = std::min(left, x);
				right = std::max(right, x);
			}
	ASSERT_GE(bottom, 0) << "the percentage shows";
	EXPECT_LE(bottom - top, 16) << "\"100%\" on one line: rows " << top << " to " << bottom;
	EXPECT_GE(right - left, 35) << "its four characters side by side: columns " << left << " to " << right;
	int markBottom = -1, captionTop = 320;
	for (int x = opt::Schemes[0].x; x < opt::Schemes[0].x + opt::Schemes[0].width; ++x)
		for (int y = opt::Schemes[0].y + opt::Schemes[0].height; y < opt::Difficulties[0].y; ++y)
		{
			if (isMark(page.at(x, y).r, page.at(x, y).g, page.at(x, y).b))
				markBottom = std::max(markBottom, y);
			if (isText(page.at(x, y)))
				captionTop = std::min(captionTop, y);
		}
	ASSERT_GE(markBottom, 0) << "the mark under the look pad";
	ASSERT_LT(captionTop, opt::Difficulties[0].y) << "the caption shows";
	EXPECT_GE(captionTop - markBottom, 6) << "the caption's letters start at row " << captionTop
										  << ", the mark ends at row " << markBottom;

	// the left-handed switch: off as the page opened, on after its tap, its mark under it
	const int leftyMarkY = opt::LeftHanded.y + opt::LeftHanded.height + 2;
	EXPECT_FALSE(isMark(at(out + "/options_page.png", opt::LeftHanded.x + 10, leftyMarkY))) << "left-handed off";
	EXPECT_TRUE(isMark(at(out + "/options_set.png", opt::LeftHanded.x + 10, leftyMarkY))) << "left-handed on";
	// the level's HUD as the switch left it: the sticks' rings on the other sides, the pause button
	// where it was, and the objective's line in its field between them
	expectLeftHandedHud(out + "/options_lefty_level.png");
	const kvtest::script::Grab lefty(out + "/options_lefty_level.png");
	ASSERT_TRUE(lefty.ok());
	namespace menu = kvcontent::menu;
	// the level gives its objective's first text, which stands in the briefing's field
	int objective = 0;
	for (int x = menu::BriefingX; x < menu::BriefingX + menu::BriefingWidth; ++x)
		for (int y = menu::BriefingY; y < menu::BriefingY + menu::ObjectiveHeight; ++y)
			objective += isText(lefty.at(x, y));
	EXPECT_GT(objective, 100) << "the objective's letters";

	kvtest::SaveFileWriter saved;
	saved.language = 0;
	saved.musicVolume = 70;
	saved.effectsVolume = 70;
	saved.cameraSpeed = 60;
	saved.controlScheme = 1;
	saved.leftHanded = true;
	saved.savedLevel = 1;
	saved.difficulty = 2;
	// the first chapter reached at the difficulty and those below it
	for (int d = 0; d <= 2; ++d)
		saved.progress[d] = 1;
	EXPECT_EQ(kvtest::readFileBytes(Dir + "/game/content/" + kvcontent::SaveFilePath), saved.build())
		<< "the save holds every setting";

	// the second run: the page shows what was set; the first level plays with the look stick,
	// left-handed
	const std::string shown = out + "/options_restarted.png", level = out + "/options_level.png";
	std::remove(shown.c_str());
	std::remove(level.c_str());
	std::string second = press(9000, kvcontent::menu::Options) + kvtest::script::shot(10500, out, "options_restarted.png") +
		press(10600, opt::Back) + press(12000, kvcontent::menu::Play) + kvtest::script::touch(16000, "down", 40, 240) +
		kvtest::script::touch(16100, "up", 40, 240) + kvtest::script::shot(19000, out, "options_level.png") +
		"19100 quit\n";
	ASSERT_TRUE(play(second));
	const int percents[opt::SliderCount] = {70, 70, 60};
	for (int i = 0; i < opt::SliderCount; ++i)
	{
		const opt::Slider& s = opt::Sliders[i];
		const int middle = s.down.y + s.down.height / 2;
		const int filled = opt::BarX + opt::BarLength * percents[i] / 100;
		EXPECT_TRUE(isMark(at(shown, filled - 4, middle))) << s.name << " filled to " << percents[i];
		EXPECT_FALSE(isMark(at(shown, filled + 4, middle))) << s.name << " not beyond " << percents[i];
	}
	const int markY = opt::Schemes[0].y + opt::Schemes[0].height + 2;
	EXPECT_FALSE(isMark(at(shown, opt::Schemes[0].x + 10, markY))) << "not the look pad";
	EXPECT_TRUE(isMark(at(shown, opt::Schemes[1].x + 10, markY))) << "the look stick";
	EXPECT_TRUE(isMark(at(shown, opt::LeftHanded.x + 10, leftyMarkY))) << "left-handed";
	// the look stick's ring, left of the middle, where the look pad has none
	expectLeftHandedHud(level);
}

// The difficulty the page marks is the one the next level runs on: NORMAL chosen, a level played
// and left through the pause page's way out, the page opened again shows NORMAL; after a restart
// it shows the choice a new game then starts at, which the game does not keep (EASY), and the
// level started next runs on that one.
TEST_F(OptionsE2E, TheDifficultyMarkedIsTheOneTheNextLevelRunsOn)
{
	namespace camp = kvcontent::campaign;
	namespace touch = kvcontent::touch;
	const std::string out = KV_E2E_OUTPUT_DIR;
	const touch::ActionButton& pause = touch::ActionButtons[touch::PauseButton];
	const std::string back = out + "/difficulty_after_level.png", shown = out + "/difficulty_restarted.png";
	std::remove(back.c_str());
	std::remove(shown.c_str());
	// the level started from its loading page's button at 17.1 s, paused and left for the menus
	std::string first = press(9000, kvcontent::menu::Options) + press(10000, opt::Difficulties[1]) +
		press(10600, opt::Back) + press(11600, camp::Campaign) + press(13100, camp::LevelButtons[0]) +
		kvtest::script::touch(17100, "down", 40, 240) + kvtest::script::touch(17200, "up", 40, 240) +
		kvtest::script::touch(18700, "down", 320 - pause.y, pause.x) +
		kvtest::script::touch(19000, "up", 320 - pause.y, pause.x) + press(20500, kvcontent::pause::QuitToMenu) +
		press(24500, kvcontent::menu::Options) + kvtest::script::shot(26000, out, "difficulty_after_level.png") +
		"26100 quit\n";
	if (!play(first))
		GTEST_SKIP() << "no OpenGL ES device";

	//! Whether the mark lies under each difficulty's button in the grab.
	const auto marked = [](const std::string& shot) {
		std::string under;
		const kvtest::script::Grab page(shot);
		EXPECT_TRUE(page.ok()) << shot;
		for (const kvcontent::menu::Button& b : opt::Difficulties)
		{
			int pixels = 0;
			for (int x = b.x + 4; page.ok() && x < b.x + b.width - 4; ++x)
				for (int y = b.y + b.height; y < b.y + b.height + 6; ++y)
					pixels += isMark(page.at(x, y).r, page.at(x, y).g, page.at(x, y).b);
			under += pixels > 100 ? "x" : ".";
		}
		return under;
	};
	EXPECT_EQ(marked(back), ".x..") << "NORMAL, back from the level";
	EXPECT_EQ(savedDifficulty(), 1) << "the level ran on NORMAL";

	// a new game from the start menu's first button, started from its loading page's button
	const std::string second = press(9000, kvcontent::menu::Options) +
		kvtest::script::shot(10500, out, "difficulty_restarted.png") + press(10600, opt::Back) +
		press(12000, kvcontent::menu::Play) + kvtest::script::touch(16000, "down", 40, 240) +
		kvtest::script::touch(16100, "up", 40, 240) + "17600 quit\n";
	ASSERT_TRUE(play(second));
	const std::string restarted = marked(shown);
	const int ranOn = savedDifficulty();
	ASSERT_GE(ranOn, 0);
	ASSERT_LT(ranOn, 4);
	std::string level = "....";
	level[ranOn] = 'x';
	EXPECT_EQ(restarted, level) << "the page after the restart, and the difficulty the next level ran on";
	EXPECT_EQ(ranOn, 0) << "the choice is not kept: a new game starts at EASY";
}

} // namespace

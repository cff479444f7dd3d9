// The game as a player's phone starts it: the program runs from its "Kelvara"
// folder over a generated content folder, headless, until SIGTERM.

#include "tests/fixtures/e2e/AppContent.h"
#include "tools/writers/ArchiveWriter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLTest.h"

#include <gtest/gtest.h>

#include <png.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using kvtest::e2e::AppContent;

// the device's window, portrait
const int ScreenWidth = 320;
const int ScreenHeight = 480;

struct Picture
{
	int width = 0;
	int height = 0;
	//! RGB triples, top row first
	std::vector<uint8_t> rgb;

	AppContent::RGB at(int x, int y) const
	{
		const size_t i = ((size_t)y * width + x) * 3;
		return {rgb[i], rgb[i + 1], rgb[i + 2]};
	}
};

// read with libpng, not with the engine that wrote it
bool readPng(const std::string& path, Picture& picture)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_RGB;
	picture.width = (int)image.width;
	picture.height = (int)image.height;
	picture.rgb.resize(PNG_IMAGE_SIZE(image));
	if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr))
	{
		png_image_free(&image);
		return false;
	}
	return true;
}

size_t count(const std::string& text, const std::string& part)
{
	size_t n = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++n;
	return n;
}

std::string describe(const AppContent::RGB& c)
{
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class AppE2E : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		mkdir((Dir + "/Kelvara").c_str(), 0755);
		mkdir((Dir + "/content").c_str(), 0755);
		AppContent::write(Dir + "/content");
		Program = Dir + "/Kelvara/kelvara";
		ASSERT_EQ(symlink(KV_KELVARA_PROGRAM, Program.c_str()), 0);
		mkdir(KV_E2E_OUTPUT_DIR, 0755);
	}
	void TearDown() override { kvtest::removeTree(Dir); }

	std::string Dir;
	std::string Program;
};

TEST_F(AppE2E, StartsInOrderShowsTheLogoPlaysTheFlowToTheMenuSavesAndQuitsOnSigterm)
{
	const std::string shot = std::string(KV_E2E_OUTPUT_DIR) + "/app_preloading.png";
	std::remove(shot.c_str());
	const std::string save = Dir + "/content/SaveGame.bin";
	const std::string movie = Dir + "/content/data/movies/intro.mp4";

	kvtest::ChildProcess game;
	ASSERT_TRUE(game.start(Program,
		{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"KELVARA_SCREENSHOT", shot}}, Dir + "/out.txt",
		Dir + "/err.txt"));

	// the frame loop is about to start: the preloading state shows the logo from
	// its first frame until two seconds after its preload (the stand-ins' own
	// lines are not flushed, so the start-up's last line is the one to watch)
	if (game.waitFor([&] { return count(game.output(), "Method : main : device created\n") == 2; }, 60000))
	{
		EXPECT_TRUE(game.signal(SIGUSR1));
		EXPECT_TRUE(game.waitForOutput("screenshot ", 30000)) << game.output();
		EXPECT_EQ(kvtest::readFileBytes(save), AppContent::saveBefore()) << "saved before any level was loaded";
	}
	// the loading state after the menu loads campaign level 0, which saves
	const bool saved = game.waitFor([&] { return kvtest::readFileBytes(save) == AppContent::saveAfterLevel0(); }, 60000);
	if (game.running())
	{
		// a few frames of the loading state, then the platform's way to end a program
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		EXPECT_TRUE(game.signal(SIGTERM));
	}
	game.finish(60000);
	const std::string out = game.output();
	ASSERT_TRUE(WIFEXITED(game.status())) << out << game.errors();
	if (WEXITSTATUS(game.status()) == 1 && out.find("device not created") != std::string::npos && !kvtest::glRequired())
		GTEST_SKIP() << "no OpenGL ES device";
	EXPECT_EQ(WEXITSTATUS(game.status()), 0) << out << game.errors();

	// start-up in its order, then the flow: the preloading state (its frame
	// grabbed, then its preload, in which the movie player opens the intro), the
	// movie, the menu and the loading (seen in the save file), and the end
	const std::string expected[] = {
		"PDK: PDL_SetFirewallPortStatus(7891, 1)\n",
		"PDK: PDL_SetFirewallPortStatus(17893, 1)\n",
		"Method : main : Application initialized fine\n",
		"Recived String :" + Program + "\n",
		"Temp String String :Kelvara/kelvara\n",
		"Here is the Strings : " + Dir + "/content/\n",
		"PDK: PDL_SetOrientation(",
		"Method : main : device created\n",
		"***No previous trophies status***\n",
		"Method : main : device created\n",
		"screenshot written: " + shot + "\n",
		"CIN: CIN_Init()\n",
		"CIN: CIN_LoadCIN(" + movie + ")\n",
		"CIN: CIN_Play()\n",
		"CIN: CIN_Stop()\n",
		"CIN: CIN_DeInit()\n",
		"Quit\n",
	};
	size_t at = 0;
	for (const std::string& line : expected)
	{
		const size_t found = out.find(line, at);
		EXPECT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << out;
		if (found != std::string::npos)
			at = found + line.size();
	}
	EXPECT_EQ(out.find("CIN: CIN_Init()\n", out.find("CIN: CIN_LoadCIN(")), std::string::npos)
		<< "the movie state plays the movie the preload opened\n" << out;
	EXPECT_EQ(out.substr(out.size() < 5 ? 0 : out.size() - 5), "Quit\n") << "Quit ends the program\n" << out;

	// the resource table was read and the effect sound preloaded (the game's own
	// log has no receiver in the program: the language file and the trophies
	// are read without a trace)
	const std::string errors = game.errors();
	for (const char* complaint : {"FileManager:", "SDL_MixError"})
		EXPECT_EQ(errors.find(complaint), std::string::npos) << errors;

	// the saved campaign was read (French, difficulty 1, level 2) and written back
	// with level 0, everything else as it was
	EXPECT_TRUE(saved) << "SaveGame.bin holds " << kvtest::readFileBytes(save).size() << " bytes\n" << out;

	// the preloading frame: opaque white, and the logo drawn at (0, 0) of the
	// landscape 2D layer, which the unflipped screen turns by 270 degrees onto
	// the portrait surface: logo pixel (x, y) lands on (width - 1 - y, x)
	Picture picture;
	ASSERT_TRUE(readPng(shot, picture)) << shot;
	ASSERT_EQ(picture.width, ScreenWidth);
	ASSERT_EQ(picture.height, ScreenHeight);
	const AppContent::RGB white{255, 255, 255};
	int wrong = 0;
	std::string firstWrong;
	for (int y = 0; y < ScreenHeight; ++y)
		for (int x = 0; x < ScreenWidth; ++x)
		{
			const int lx = y, ly = ScreenWidth - 1 - x;
			const bool onLogo = lx < AppContent::LogoWidth && ly < AppContent::LogoHeight;
			const AppContent::RGB want = onLogo ? AppContent::logoPixel(lx, ly) : white;
			if (picture.at(x, y) == want)
				continue;
			if (wrong++ == 0)
				firstWrong = "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + describe(picture.at(x, y)) +
					" instead of " + describe(want);
		}
	EXPECT_EQ(wrong, 0) << firstWrong;
}

} // namespace

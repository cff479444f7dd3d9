// Texts drawn with the GUI skin's font through a real OpenGL ES device, read back.
#include "engine/core/rect.h"
#include "engine/device/VezirariDevice.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SColor.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "game/text/StringMgr.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/GLTest.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <string>
#include <vector>

using namespace ruv;

namespace
{

const int W = 320;
const int H = 240;
typedef core::rect<int> R;

class PrintStringTest : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		SVezirariCreationParameters p;
		p.DriverType = video::EDT_OGLES1;
		p.WindowSize = core::dimension2d<s32>(W, H);
		VezirariDevice* device = createDeviceEx(p);
		if (!device)
		{
			if (kvtest::glRequired())
				FAIL() << "no OpenGL ES device";
			GTEST_SKIP() << "no OpenGL ES device";
		}
		// the application holds the device from here on
		App->Init(device);
		Driver = device->getVideoDriver();
		Font = device->getGUIEnvironment()->getSkin()->getFont();
		ASSERT_NE(Font, nullptr);
	}

	//! Draws with fn on black and answers, top row first, which pixels are lit.
	template <class F>
	std::vector<bool> drawn(F fn)
	{
		Driver->beginScene();
		Driver->setClearColor(video::SColor(0, 0, 0, 255));
		Driver->clearBuffers(video::ECBF_COLOR);
		Driver->beginScene2D();
		fn();
		Driver->endScene2D();
		std::vector<unsigned char> rgba((size_t)W * H * 4);
		glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
		Driver->endScene();
		std::vector<bool> lit((size_t)W * H);
		for (int y = 0; y < H; ++y)
			for (int x = 0; x < W; ++x)
			{
				const unsigned char* p = &rgba[((size_t)(H - 1 - y) * W + x) * 4];
				lit[(size_t)y * W + x] = p[0] > 128;
			}
		return lit;
	}

	std::vector<bool> printed(const char* text, R area, bool wrap, R* after = nullptr)
	{
		std::vector<bool> lit = drawn([&] { StringMgr::printString(text, area, White, false, false, wrap, 0); });
		if (after)
			*after = area;
		return lit;
	}

	//! The first rows of the bands of lit rows, and the rightmost lit column.
	static std::vector<int> bands(const std::vector<bool>& lit, int* right = nullptr)
	{
		std::vector<int> starts;
		bool inside = false;
		if (right)
			*right = -1;
		for (int y = 0; y < H; ++y)
		{
			bool any = false;
			for (int x = 0; x < W; ++x)
				if (lit[(size_t)y * W + x])
				{
					any = true;
					if (right && x > *right)
						*right = x;
				}
			if (any && !inside)
				starts.push_back(y);
			inside = any;
		}
		return starts;
	}

	int widthOf(const wchar_t* text) const { return Font->getDimension(text).width; }

	const video::SColor White = video::SColor(255, 255, 255, 255);
	video::IVideoDriver* Driver = nullptr;
	gui::IGUIFont* Font = nullptr;
};

TEST_F(PrintStringTest, DrawsOnceAndMovesTheAreaDown)
{
	const R area(10, 20, 300, 60);
	R after;
	const std::vector<bool> lit = printed("Play now", area, true, &after);
	ASSERT_EQ(bands(lit).size(), 1u);
	EXPECT_EQ(after, R(10, 45, 300, 60));
	// the same text without wrapping, and wider than its area, is one line too
	EXPECT_EQ(bands(printed("Play now", R(10, 20, 12, 60), false)).size(), 1u);
}

TEST_F(PrintStringTest, BackslashSequencesAndSixteenBitTextsDrawAsTheirCharacters)
{
	const R area(10, 20, 300, 60);
	const std::vector<bool> plain = printed("AD", area, false);
	ASSERT_EQ(bands(plain).size(), 1u);
	EXPECT_EQ(printed("A\\BD", area, false), plain);
	// a trailing backslash has nothing after it to drop
	EXPECT_EQ(printed("AD\\", area, false), plain);
	const char wide[] = {'\xFF', '\xFE', 'A', 0, '\\', 0, 'x', 0, 'D', 0, 0, 0};
	EXPECT_EQ(printed(wide, area, false), plain);
}

TEST_F(PrintStringTest, WrapsAtBlanksIntoLinesThatFit)
{
	// each word fits the area, two words never do
	const int word = widthOf(L"wwww");
	const int space = widthOf(L"wwww wwww") - 2 * word;
	const R area(5, 10, 5 + 2 * word + space - 1, 200);
	R after;
	int right = 0;
	const std::vector<int> lines = bands(printed("wwww wwww wwww", area, true, &after), &right);
	ASSERT_EQ(lines.size(), 3u);
	EXPECT_EQ(lines[1] - lines[0], 25);
	EXPECT_EQ(lines[2] - lines[1], 25);
	EXPECT_LT(right, area.bottomRight.X);
	EXPECT_EQ(after.topLeft.Y, 10 + 3 * 25);

	// two short words share a line; nothing after a word too wide is lost
	const std::vector<int> mixed =
		bands(printed("ww ww wwwwwwwwwwwwwwwwwwww ww", R(5, 10, 5 + word + space + 1, 200), true, &after));
	EXPECT_EQ(mixed.size(), 3u);
	EXPECT_EQ(after.topLeft.Y, 10 + 3 * 25);
}

TEST_F(PrintStringTest, NothingIsDrawnWithoutAFont)
{
	R area(10, 20, 300, 60);
	const std::vector<bool> lit = drawn([&] { StringMgr::printString("Play", area, White, false, false, true, 99); });
	EXPECT_TRUE(bands(lit).empty());
	EXPECT_EQ(area, R(10, 20, 300, 60));
	EXPECT_TRUE(loggedContaining("no GUI font"));
}

} // namespace

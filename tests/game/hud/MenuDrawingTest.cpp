#include "game/hud/MenuManager.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/render/bitmap_info.h"
#include "swf/text/glyph_provider.h"
#include "tests/game/support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using kvtest::RGBA;
using kvtest::SwfColor;
using kvtest::SwfMenuMovie;
using kvtest::SwfMenuPage;

bool is(const RGBA& p, const SwfColor& c) { return kvtest::near(p, RGBA{(uint8_t)c.r, (uint8_t)c.g, (uint8_t)c.b, 255}, 8); }

const SwfColor Red{220, 30, 30, 255};
const SwfColor Green{30, 200, 60, 255};
const RGBA Black{0, 0, 0, 255};

// The front menu: the main page red behind its buttons and without a
// "focus_out" (covered, it hides), the options page green.
SwfMenuMovie colouredMenu()
{
	SwfMenuMovie menu = kvtest::frontMenu();
	menu.pages[0].background = Red;
	menu.pages[0].focusOutAnimation = false;
	menu.pages[1].background = Green;
	menu.pages[1].width = 200;
	menu.pages[1].height = 100;
	return menu;
}

class MenuDrawing : public kvtest::MenuGLFixture
{
};

TEST_F(MenuDrawing, PushedPageAppearsTurnedAndACoveredPageStaysUntilItHasHidden)
{
	start(colouredMenu());
	frames(1);
	draw();
	EXPECT_EQ(at(450, 300), Black) << "registered pages are hidden";

	Menus->PushMenu(Menus->GetMenuByName("menu_main"));
	frames(1);
	draw();
	EXPECT_TRUE(is(at(450, 300), Red)) << at(450, 300);
	EXPECT_TRUE(is(at(50, 50), kvtest::SwfMenuButton().up)) << at(50, 50);
	// the movie's top left is the screen's top right: the picture is turned
	EXPECT_TRUE(is(screen(319 - 50, 50), kvtest::SwfMenuButton().up)) << screen(269, 50);
	EXPECT_TRUE(is(screen(50, 50), Red)) << "the movie's bottom left corner";

	// the options page over it: main plays "hide" and stays until it stops
	Menus->PushMenu(Menus->GetMenuByName("menu_options"));
	frames(1);
	draw();
	EXPECT_TRUE(is(at(100, 90), Green)) << at(100, 90);
	EXPECT_TRUE(is(at(450, 300), Red)) << "still hiding";
	frames(2);
	draw();
	EXPECT_EQ(at(450, 300), Black) << "hidden once its animation stopped";
	EXPECT_TRUE(is(at(100, 90), Green));
}

// The game draws its menus over its own frame (a level's scene): the movie's stage colour,
// set by its background tag, must not cover that frame, only its shown pages do.
TEST_F(MenuDrawing, MenusDrawOverTheFrameWithoutTheMovieStageColour)
{
	SwfMenuMovie menu = colouredMenu();
	menu.background = SwfColor{30, 60, 220, 255};
	start(menu);
	frames(1);
	draw();
	EXPECT_EQ(at(240, 160), Black) << "no page shown: the frame under the menus stays";

	Menus->PushMenu(Menus->GetMenuByName("menu_options"));
	frames(1);
	draw();
	EXPECT_TRUE(is(at(100, 90), Green)) << at(100, 90);
	EXPECT_EQ(at(450, 300), Black) << "beside the page";
}

TEST_F(MenuDrawing, TouchedButtonShowsItsPressedLook)
{
	start(colouredMenu());
	Menus->PushMenu(Menus->GetMenuByName("menu_main"));
	frames(1);
	finger(100, 60, true);
	frames(1);
	draw();
	EXPECT_TRUE(is(at(100, 60), kvtest::SwfMenuButton().pressed)) << at(100, 60);
	EXPECT_TRUE(is(at(350, 60), kvtest::SwfMenuButton().up)) << "the other button at rest";
}

TEST_F(MenuDrawing, GlyphsArePreloadedBeforeTheTextIsDrawn)
{
	SwfMenuMovie menu = colouredMenu();
	menu.pages[0].texts[0].text = "MENU";
	menu.pages[0].texts[0].fontHeight = 40;
	menu.pages[0].texts[0].height = 60;
	menu.pages[0].texts[0].align = 0;
	start(menu);
	vqswf::glyph_texture_cache* cache = DudodeZU::GetDefaultContext()->m_glyph_provider->get_texture_cache();
	ASSERT_NE(cache, nullptr);
	EXPECT_EQ(cache->get_key_count(), 0);
	Menus->PreloadGlyphs();
	EXPECT_EQ(cache->get_key_count(), 4) << "M, E, N and U at the field's size";

	Menus->PushMenu(Menus->GetMenuByName("menu_main"));
	frames(1);
	draw();
	int white = 0;
	for (int y = 120; y < 180; ++y)
		for (int x = 40; x < 240; ++x)
			white += kvtest::near(at(x, y), RGBA{255, 255, 255, 255}, 60);
	EXPECT_GT(white, 100) << "the title's letters";
}

// Text fields are queued while the movie draws, so that their glyphs share draw calls,
// and the movie's marker sits above every page; still each page is drawn whole, its texts
// with it, before the page over it: a covered page's text does not show through.
TEST_F(MenuDrawing, ACoveredPagesTextStaysUnderThePageOverIt)
{
	auto big = [](const char* text, int y) {
		kvtest::SwfMenuText t = kvtest::menuText(std::string("lbl_") + text, 40, y, text);
		t.fontHeight = 40;
		t.height = 60;
		t.align = 0;
		return t;
	};
	SwfMenuMovie menu = kvtest::frontMenu();
	menu.pages[0].texts = {big("MENU", 120)};
	menu.pages[1].background = Green;
	menu.pages[1].texts = {big("OVER", 220)};
	kvtest::SwfMenuClip marker;
	marker.name = "flush_text";
	menu.clips.push_back(marker);
	start(menu);
	auto white = [this](int top) {
		int n = 0;
		for (int y = top; y < top + 60; ++y)
			for (int x = 40; x < 240; ++x)
				n += kvtest::near(at(x, y), RGBA{255, 255, 255, 255}, 60);
		return n;
	};

	Menus->PushMenu(Menus->GetMenuByName("menu_main"));
	frames(1);
	draw();
	EXPECT_GT(white(120), 100) << "the main page's text";

	Menus->PushMenu(Menus->GetMenuByName("menu_options"));
	frames(4);
	draw();
	ASSERT_TRUE(clip("menu_main")->get_visible()) << "covered, not hidden";
	EXPECT_EQ(white(120), 0) << "the covered page's text under the page over it";
	EXPECT_TRUE(is(at(300, 150), Green)) << at(300, 150);
	EXPECT_GT(white(220), 100) << "the page's own text over its body";
}

TEST_F(MenuDrawing, ForcingTexturesToVideoMemoryDrawsNothingVisible)
{
	SwfMenuMovie menu = colouredMenu();
	kvtest::SwfMenuBitmap picture;
	picture.width = picture.height = 16;
	picture.rgba.assign(16 * 16 * 4, 0x80);
	menu.bitmaps = {picture};
	menu.pages[0].pictures = {kvtest::SwfMenuPicture{0, 400, 250}};
	start(menu);
	Menus->PushMenu(Menus->GetMenuByName("menu_main"));
	frames(1);
	vqswf::movie_def_impl* def = movie().GetRoot()->get_movie_definition();
	ASSERT_EQ(def->get_bitmap_info_count(), 1);
	EXPECT_EQ(def->get_bitmap_info(0)->get_texture(), nullptr);
	draw();
	const std::vector<RGBA> before = Screen;

	DudodeZU::ForceTexturesToVRAM(true, nullptr);
	glFinish();
	std::vector<RGBA> after(Screen.size());
	glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, after.data());
	EXPECT_NE(def->get_bitmap_info(0)->get_texture(), nullptr) << "uploaded";
	EXPECT_TRUE(before == after) << "not one pixel changed";
	DudodeZU::UnloadTextures(nullptr);
	EXPECT_EQ(def->get_bitmap_info(0)->get_texture(), nullptr);
	DudodeZU::ForceTexturesToVRAM(false, nullptr);
	EXPECT_NE(def->get_bitmap_info(0)->get_texture(), nullptr);
}

} // namespace

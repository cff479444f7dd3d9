#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/glyph_provider.h"
#include "tools/writers/BitmapFontWriter.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/PlacingHandler.h"
#include "tests/swf/support/StdioFileFunctions.h"
#include "tests/swf/support/SwfGLTest.h"
#include "tests/swf/support/TextTestSupport.h"

#include <algorithm>
#include <vector>

using namespace kvtest;
using namespace vqswf;

namespace
{
struct Ink
{
	int x0 = 10000, x1 = -1, y0 = 10000, y1 = -1;
	bool any() const { return x1 >= 0; }
};

// A device font (no glyph shapes) named for DejaVu Sans, and one of shapes only.
std::string fonts()
{
	SwfFont device;
	device.id = 1;
	device.name = "DejaVu";
	SwfFont shapes;
	shapes.id = 2;
	shapes.name = "NoFile";
	shapes.glyphs = {swfSquareGlyph(1024)};
	shapes.codes = {'x'};
	shapes.has_layout = true;
	shapes.advances = {1024};
	return swfDefineFont(device) + swfDefineFont(shapes);
}

SwfEditText fieldOf(int id, int font, const std::string& text, SwfColor color)
{
	SwfEditText e;
	e.id = id;
	e.has_font = true;
	e.font_id = font;
	e.font_height = tw(20);
	e.has_color = true;
	e.color = color;
	e.has_text = true;
	e.text = text;
	e.x_max = tw(300);
	e.y_max = tw(60);
	e.multiline = true;
	return e;
}

std::string place(int id, int depth, int x, int y, const std::string& name = "")
{
	SwfPlace p;
	p.character_id = id;
	p.depth = depth;
	p.matrix = swfTranslation(tw(x), tw(y));
	p.has_name = !name.empty();
	p.name = name;
	return swfPlaceObject2(p);
}

class TextRendering : public SwfGLTest
{
protected:
	void SetUp() override
	{
		SwfGLTest::SetUp();
		registerStdioFileFunctions();
		registerFontFiles({{"DejaVu", dejavuSansPath()}});
		Context.m_glyph_provider = new glyph_provider(512, 512, false);
		TextPlayer = new player(&Context);
	}
	void TearDown() override
	{
		Root = nullptr;
		TextPlayer = nullptr;
		SwfGLTest::TearDown();
	}
	root* playText(const std::string& tags)
	{
		static int s_count = 0;
		const std::string path = Files.Dir.write("text" + std::to_string(++s_count) + ".swf", stageMovie(tags));
		movie_def_impl* def = TextPlayer->create_movie(path.c_str());
		if (!def)
			return nullptr;
		Root = def->create_instance();
		TextPlayer->set_root(Root.get_ptr());
		return Root.get_ptr();
	}
	// The fixture's handler replaced by one counting what it places.
	PlacingHandler* countPlacing()
	{
		set_render_handler(nullptr);
		delete Handler;
		PlacingHandler* placing = new PlacingHandler(Driver);
		Handler = placing;
		set_render_handler(placing);
		return placing;
	}
	// Every pixel, row by row from the top.
	std::vector<RGBA> screen() const
	{
		std::vector<RGBA> all;
		for (int y = 0; y < 240; ++y)
			for (int x = 0; x < 320; ++x)
				all.push_back(at(x, y));
		return all;
	}
	edit_text_character* field(const char* name)
	{
		as_value v;
		sprite_instance* movie = static_cast<sprite_instance*>(Root->get_root_movie());
		if (!movie->get_member(name, &v) || !v.to_object() || !v.to_object()->is(30))
			return nullptr;
		return static_cast<edit_text_character*>(v.to_object());
	}
	// Pixels brighter than the background in the box, as a bounding box.
	Ink ink(int x0, int y0, int x1, int y1, bool (*lit)(const RGBA&)) const
	{
		Ink k;
		for (int y = y0; y < y1; ++y)
			for (int x = x0; x < x1; ++x)
				if (lit(at(x, y)))
				{
					k.x0 = std::min(k.x0, x);
					k.x1 = std::max(k.x1, x);
					k.y0 = std::min(k.y0, y);
					k.y1 = std::max(k.y1, y);
				}
		return k;
	}

	player_context Context;
	smart_ptr<player> TextPlayer;
};

bool white(const RGBA& c) { return c.r > 128 && c.g > 128 && c.b > 128; }
bool red(const RGBA& c) { return c.r > 128 && c.g < 80 && c.b < 80; }
bool green(const RGBA& c) { return c.g > 128 && c.r < 80 && c.b < 80; }
bool blue(const RGBA& c) { return c.b > 128 && c.r < 80 && c.g < 80; }
} // namespace

TEST_F(TextRendering, DeviceGlyphsLandAtTheirPenForEveryAlignment)
{
	int left_edge[3] = {0, 0, 0};
	int line_px = 0;
	for (int align : {0, 1, 2})
	{
		SwfEditText e = fieldOf(3, 1, "HH", SwfColor{255, 255, 255, 255});
		e.has_layout = true;
		e.align = align;
		root* r = playText(fonts() + swfDefineEditText(e) + place(3, 1, 10, 20, "f"));
		ASSERT_TRUE(r);
		draw(r);
		const Ink k = ink(0, 0, 320, 100, white);
		ASSERT_TRUE(k.any()) << align;
		left_edge[align] = k.x0;
		// the ink sits on the baseline: 20 px text plus the face's leading below the top
		EXPECT_GT(k.y0, 20);
		EXPECT_LT(k.y1, 20 + 40);
		if (align == 0)
		{
			edit_text_character* f = field("f");
			ASSERT_NE(f, nullptr);
			line_px = static_cast<int>(f->get_text_bounds().x_max / 20.0f);
			// the first glyph's ink starts at its bearing right of the pen
			EXPECT_NEAR(k.x0, 10 + 1, 2);
		}
	}
	const float e = (tw(300) - tw(4) - line_px * 20.0f) / 20.0f;
	EXPECT_NEAR(left_edge[1] - left_edge[0], e, 2.0f);
	EXPECT_NEAR(left_edge[2] - left_edge[0], e / 2, 2.0f);
}

TEST_F(TextRendering, WrappedLinesUnderlineBorderBackgroundAndCaret)
{
	SwfEditText e = fieldOf(3, 1, "<u>HHHH HHHH</u>", SwfColor{255, 255, 255, 255});
	e.x_max = tw(100);
	e.y_max = tw(120);
	e.border = true;
	root* r = playText(fonts() + swfDefineEditText(e) + place(3, 1, 20, 20, "f"));
	ASSERT_TRUE(r);
	edit_text_character* f = field("f");
	ASSERT_NE(f, nullptr);
	f->m_background_color = rgba(0, 0, 255, 255);
	f->set_text_value("<u>HHHH HHHH</u>", true);
	draw(r);
	// the background fills the box; the black outline frames it
	EXPECT_TRUE(blue(at(25, 135)));
	EXPECT_TRUE(blue(at(115, 25)));
	EXPECT_FALSE(blue(at(15, 15)));
	// two lines of glyphs, one under the other
	const Ink first = ink(21, 21, 119, 60, white);
	const Ink second = ink(21, 60, 119, 139, white);
	ASSERT_TRUE(first.any());
	ASSERT_TRUE(second.any());
	EXPECT_NEAR(first.x0, second.x0, 1);
	// underlines run below each line's glyphs, across the advance
	EXPECT_GT(first.x1 - first.x0, 30);

	// the focus draws the red caret after the text
	EXPECT_TRUE(f->on_event(event_id(event_id::SETFOCUS)));
	draw(r);
	const Ink caret = ink(21, 21, 119, 139, red);
	ASSERT_TRUE(caret.any());
	EXPECT_GE(caret.y1 - caret.y0, 15);
	EXPECT_LE(caret.x1 - caret.x0, 3);
}

TEST_F(TextRendering, ShapeGlyphsFillInTheTextColour)
{
	SwfEditText e = fieldOf(3, 2, "xx", SwfColor{0, 255, 0, 255});
	root* r = playText(fonts() + swfDefineEditText(e) + place(3, 1, 40, 40, "f"));
	ASSERT_TRUE(r);
	draw(r);
	const Ink k = ink(0, 0, 320, 240, green);
	ASSERT_TRUE(k.any());
	// two squares of 20 px, one after the other along the pen
	EXPECT_NEAR(k.x0, 40, 1);
	EXPECT_NEAR(k.x1, 40 + 40 - 1, 1);
	EXPECT_NEAR(k.y1 - k.y0, 19, 1);
}

TEST_F(TextRendering, InlineImagesSitOnTheBaseline)
{
	std::string pixels;
	for (int i = 0; i < 8 * 8; ++i)
		pixels += std::string("\xFF\x00\xFF\x00", 4);
	const std::string bitmap = swfDefineBitsLossless(20, 9, 5, 8, 8, pixels) + swfExportAssets({{9, "dot"}});
	SwfEditText e = fieldOf(3, 1, "", SwfColor{255, 255, 255, 255});
	root* r = playText(fonts() + bitmap + swfDefineEditText(e) + place(3, 1, 50, 50, "f"));
	ASSERT_TRUE(r);
	edit_text_character* f = field("f");
	ASSERT_NE(f, nullptr);
	f->set_text_value("<img src='dot' width='16' height='16'>", true);
	draw(r);
	const Ink k = ink(0, 0, 320, 240, green);
	ASSERT_TRUE(k.any());
	EXPECT_NEAR(k.x0, 50, 1);
	EXPECT_NEAR(k.x1 - k.x0, 15, 1);
	EXPECT_NEAR(k.y0, 50, 1);
	EXPECT_NEAR(k.y1 - k.y0, 15, 1);
}

TEST_F(TextRendering, RecordedTextReplaysUntilItMovesOrItsGlyphTextureIsEmptied)
{
	TextPlayer->set_use_render_cache(true);
	const std::string tags = fonts() + swfDefineEditText(fieldOf(3, 1, "W", SwfColor{255, 255, 255, 255})) +
	                         swfDefineEditText(fieldOf(4, 1, "", SwfColor{255, 255, 255, 255})) +
	                         place(4, 1, 20, 150, "g") + place(3, 2, 20, 20, "f");
	root* r = playText(tags);
	ASSERT_TRUE(r);
	draw(r);
	const Ink recorded = ink(0, 0, 320, 140, white);
	ASSERT_TRUE(recorded.any());
	draw(r);
	const Ink replayed = ink(0, 0, 320, 140, white);
	EXPECT_EQ(std::vector<int>({replayed.x0, replayed.x1, replayed.y0, replayed.y1}),
	          std::vector<int>({recorded.x0, recorded.x1, recorded.y0, recorded.y1}));

	// moved, the text is drawn where it now stands
	edit_text_character* f = field("f");
	ASSERT_NE(f, nullptr);
	f->set_member("_x", as_value(120));
	draw(r);
	const Ink moved = ink(0, 0, 320, 140, white);
	EXPECT_EQ(moved.x0, recorded.x0 + 100);
	EXPECT_EQ(moved.x1, recorded.x1 + 100);

	// faded, it is drawn in its new colour, and back in its old one
	const auto brightest = [this] {
		int most = 0;
		for (int y = 0; y < 140; ++y)
			for (int x = 0; x < 320; ++x)
				most = std::max(most, static_cast<int>(at(x, y).r));
		return most;
	};
	const int full = brightest();
	f->set_member("_alpha", as_value(50));
	draw(r);
	EXPECT_NEAR(brightest(), full / 2, 8);
	f->set_member("_alpha", as_value(100));
	draw(r);
	EXPECT_EQ(brightest(), full);

	// the glyph texture emptied and its first region given to another glyph:
	// the recorded calls would show that glyph's texels in place of the W
	Context.m_glyph_provider->get_texture_cache()->reset();
	field("g")->set_text_value("I", false);
	draw(r);
	const Ink again = ink(0, 0, 320, 140, white);
	EXPECT_EQ(again.x1 - again.x0, recorded.x1 - recorded.x0);
	EXPECT_TRUE(ink(0, 140, 320, 240, white).any());
}

// Replayed, a text's recording is its vertices on the screen as they were placed: the same
// pixels while nothing changed, and none of its glyphs placed again, where a frame without the
// replay places each; with the stage turned since, the text where the stage now puts it.
TEST_F(TextRendering, ReplayedTextShowsItsPixelsAgainAndFollowsTheStageTurned)
{
	PlacingHandler* placing = countPlacing();
	TextPlayer->set_use_render_cache(true);
	// glyphs of a texture and of shapes, each a run of its own
	const std::string tags = fonts() + swfDefineEditText(fieldOf(3, 1, "WW", SwfColor{255, 255, 255, 255})) +
	                         swfDefineEditText(fieldOf(4, 2, "xx", SwfColor{0, 255, 0, 255})) +
	                         place(3, 1, 20, 20, "f") + place(4, 2, 40, 120, "g");
	root* r = playText(tags);
	ASSERT_TRUE(r);
	// the screen is cleared to black before each frame: the stage places no background of its own
	r->set_background_color(rgba(0, 0, 0, 0));
	draw(r);
	const int glyphs = placing->Placed;
	EXPECT_GE(glyphs, 4);
	const std::vector<RGBA> recorded = screen();
	ASSERT_TRUE(ink(0, 0, 320, 100, white).any());
	ASSERT_TRUE(ink(0, 100, 320, 240, green).any());
	placing->Placed = 0;
	draw(r);
	draw(r);
	EXPECT_TRUE(screen() == recorded);
	EXPECT_EQ(placing->Placed, 0);

	Handler->set_orientation(2);
	placing->Placed = 0;
	draw(r);
	EXPECT_EQ(placing->Placed, glyphs);
	const std::vector<RGBA> turned = screen();
	TextPlayer->set_use_render_cache(false);
	placing->Placed = 0;
	draw(r);
	EXPECT_EQ(placing->Placed, glyphs);
	EXPECT_TRUE(screen() == turned);
	// half a turn puts the green text in the top half
	EXPECT_TRUE(ink(0, 0, 320, 120, green).any());
	Handler->set_orientation(0);
}

// Laid out again where it stands (narrower, then wider), a text shows its new glyphs, as a frame
// drawn without the recording does.
TEST_F(TextRendering, ATextLaidOutAgainShowsItsNewGlyphsNotItsRecording)
{
	TextPlayer->set_use_render_cache(true);
	root* r = playText(fonts() + swfDefineEditText(fieldOf(3, 1, "WW", SwfColor{255, 255, 255, 255})) +
	                   place(3, 1, 20, 20, "f"));
	ASSERT_TRUE(r);
	draw(r);
	draw(r);
	std::vector<RGBA> before = screen();
	for (const char* text : {"I", "WWWW"})
	{
		SCOPED_TRACE(text);
		field("f")->set_text_value(text, false);
		draw(r);
		const std::vector<RGBA> cached = screen();
		TextPlayer->set_use_render_cache(false);
		draw(r);
		EXPECT_TRUE(cached == screen());
		EXPECT_FALSE(cached == before);
		TextPlayer->set_use_render_cache(true);
		before = cached;
	}
}

// A face that names a bitmap font, with no bitmap texture cache (as the menus
// run): the glyphs draw from the font's pixels, not as empty boxes.
TEST_F(TextRendering, AnHtmlFaceAnsweredByABitmapFontDrawsItsGlyphs)
{
	BitmapFont menu;
	menu.width = 8;
	menu.height = 8;
	menu.ascent = 8;
	BitmapFontGlyph square;
	square.right = 8;
	square.pixels.assign(64, 0xFFFF0000u);
	menu.glyphs = {square};
	registerFontFiles({{"DejaVu", dejavuSansPath()}, {"menu", Files.Dir.write("menu.fnt", bitmapFontFile(menu))}});
	Context.m_bitmap_glyph_provider = new FntGlyphProvider(false, 0, 0);

	root* r = playText(fonts() + swfDefineEditText(fieldOf(3, 1, "", SwfColor{255, 255, 255, 255})) +
	                   place(3, 1, 10, 20, "f"));
	ASSERT_TRUE(r);
	field("f")->set_text_value("<font face=\"menu\">AA</font>", true);
	draw(r);
	// two solid 8 x 8 squares of the glyph's red; a missing glyph's box is an
	// outline in the text's white
	int filled = 0;
	for (int y = 0; y < 100; ++y)
		for (int x = 0; x < 320; ++x)
			filled += red(at(x, y)) ? 1 : 0;
	EXPECT_NEAR(filled, 128, 24);
	EXPECT_FALSE(ink(0, 0, 320, 100, white).any());
	const Ink k = ink(0, 0, 320, 100, red);
	ASSERT_TRUE(k.any());
	EXPECT_NEAR(k.y1 - k.y0 + 1, 8, 1);
	// filled, not an outline
	EXPECT_TRUE(red(at(k.x0 + 4, (k.y0 + k.y1) / 2)));
}

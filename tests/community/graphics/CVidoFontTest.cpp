#include "community/graphics/CVidoFont.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "tests/community/support/RecordingGraphics.h"
#include "tests/community/support/VidoGLTest.h"
#include "tests/community/support/VidoTestFiles.h"
#include "tools/writers/VidoResourceWriter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using kvtest::RecordingGraphics;

namespace
{

//! The writer's test font: frame module m is 2 + m % 5 wide (the space 3), 8 high.
class FontTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const std::string bytes = kvtest::vidoFontSprite();
		Font.InitFont(new CVidoASprite(bytes.data(), static_cast<int>(bytes.size()), 0), nullptr);
		G.SetClip(0, 0, 480, 320);
	}

	//! The glyph code of each drawn region (frame module back to its character
	//! for the ASCII ones), left to right.
	static std::string drawn(const RecordingGraphics& g)
	{
		std::vector<kvtest::DrawnRegion> r = g.Regions;
		std::stable_sort(r.begin(), r.end(), [](const kvtest::DrawnRegion& a, const kvtest::DrawnRegion& b) {
			return a.y != b.y ? a.y < b.y : a.x < b.x;
		});
		std::string s;
		for (const kvtest::DrawnRegion& d : r)
		{
			const int m = (d.sy / 9) * 32 + d.sx / 8;
			s += m < 96 ? static_cast<char>(m + 32) : '#';
		}
		return s;
	}

	static int width(int module) { return kvtest::vidoGlyph(module).width; }

	CVidoFont Font;
	RecordingGraphics G;
};

} // namespace

TEST_F(FontTest, DecodesUtf8AndMapsGlyphs)
{
	struct Case
	{
		const char* text;
		int glyph;
		int lastByte;
	} const cases[] = {
		{"A", 'A', 0},
		{"\xC3\xA9", 190, 1},          // e acute
		{"\xE2\x82\xAC", 213, 2},      // euro
		{"\xE2\x84\xA2", 216, 2},      // trade mark
		{"\xE2\x80\xA2", 217, 2},      // bullet
		{"\xC3\xBD", 57, 1},           // y acute, drawn as "9"
		{"\xE9", 160, 0},              // a lone byte
		{"\xC3", 160, 0},              // a lead byte before the terminator
		{"\xE2\x82", 160, 1},          // a three-byte lead cut after two: read as two
		{"\xE4\xB8\xAD", 160, 2},      // no glyph for it
		{"\x09", 9, 0},
	};
	for (const Case& c : cases)
	{
		int index = 0;
		EXPECT_EQ(Font.GetChar(c.text, index), c.glyph) << c.text;
		EXPECT_EQ(index, c.lastByte) << c.text;
	}
	EXPECT_EQ(CVidoFont::MapChar(0xC0), 161);
	EXPECT_EQ(CVidoFont::MapChar(0xDF), 207);
	EXPECT_EQ(CVidoFont::MapChar(0xFF), 34);
	EXPECT_EQ(CVidoFont::MapChar(0xA2), 160);
}

TEST_F(FontTest, MeasuresAndDrawsWithAnchorsAndSpacing)
{
	Font.UpdateStringSizeEN("AAA");
	EXPECT_EQ(Font.GetStringSize(), 3 * (1 + width(33))) << "one spacing per glyph, the last included";
	Font.UpdateStringSizeEN("A\tA\nAAA A");
	EXPECT_EQ(Font.GetStringSize(), 3 * 6 + 4 + 6) << "a tab adds nothing; the wider line counts";
	EXPECT_EQ(Font.GetStringHeight(), 8 + 4 + 8);

	Font.SetFontColor(static_cast<int>(0xFF112233u));
	Font.DrawString(&G, "AB\xC3\xA9", 100, 50, 0);
	ASSERT_EQ(G.Regions.size(), 3u);
	EXPECT_EQ(G.Regions[0].x, 100);
	EXPECT_EQ(G.Regions[1].x, 106);
	EXPECT_EQ(G.Regions[2].x, 113);
	EXPECT_EQ(G.Regions[2].sx, (190 % 32) * 8) << "e acute is glyph 190";
	EXPECT_EQ(G.Regions[0].colour, 0xFF112233u);

	struct Case
	{
		int anchor, x, y;
	} const anchors[] = {{CVidoFont::ANCHOR_RIGHT, 100 - 13, 50}, {CVidoFont::ANCHOR_HCENTER, 100 - 6, 50},
		{CVidoFont::ANCHOR_RIGHT | CVidoFont::ANCHOR_HCENTER, 100 - 13, 50},
		{CVidoFont::ANCHOR_BOTTOM | CVidoFont::ANCHOR_VCENTER, 100, 50 - 8}, {CVidoFont::ANCHOR_VCENTER, 100, 50 - 4},
		{CVidoFont::ANCHOR_LEFT | CVidoFont::ANCHOR_TOP, 100, 50}};
	for (const Case& c : anchors)
	{
		G.Regions.clear();
		Font.DrawString(&G, "AB", 100, 50, c.anchor);
		ASSERT_EQ(G.Regions.size(), 2u);
		EXPECT_EQ(G.Regions[0].x, c.x) << c.anchor;
		EXPECT_EQ(G.Regions[0].y, c.y) << c.anchor;
	}

	// a spacing of 4 starts the pen half a spacing in; a substring draws its bytes only
	Font.SetCharSpacing(4);
	G.Regions.clear();
	Font.SetSubString(1, 2);
	Font.DrawString(&G, "ABC", 10, 0, 0);
	Font.SetSubString(-1, -1);
	EXPECT_EQ(drawn(G), "B");
	EXPECT_EQ(G.Regions[0].x, 12);

	// the dash form draws "-" as frame 13's first module, 3 pixels lower
	G.Regions.clear();
	Font.DrawStringEN(&G, "-", 0, 0, 0, true);
	EXPECT_TRUE(G.Regions.empty()) << "the test font has no frame 13";
}

// Cut at the end or the start to a width, with dots.
TEST_F(FontTest, CutsTextsWithDotsAtEitherEnd)
{
	struct Case
	{
		const char* text;
		int maxWidth;
		const char* end;
		const char* start;
	} const cases[] = {
		{"AAAA", 100, "AAAA", "AAAA"},
		{"B", 3, ".", ""},
		{"AAAA BBBB", 45, "AAAA...", "..BBBB"},
		{"ABCDEFGH", 30, "ABC..", "..FGH"},
		{"ABCDEFGH", 5, ".", "."},
		{"", 0, "", ""},
		{"", -5, "", ""},
	};
	for (const Case& c : cases)
	{
		char* end = Font.CutEnd(c.text, c.maxWidth);
		char* start = Font.CutStart(c.text, c.maxWidth);
		EXPECT_STREQ(end, c.end) << c.text << " in " << c.maxWidth;
		EXPECT_STREQ(start, c.start) << c.text << " in " << c.maxWidth;
		delete[] end;
		delete[] start;
	}
	EXPECT_EQ(Font.CutEnd(nullptr, 10), nullptr);
	Font.DrawString(&G, nullptr, 0, 0, 0, 10);
	Font.DrawStringEx(&G, nullptr, 0, 0, 0, 10);
	EXPECT_TRUE(G.Regions.empty());
}

TEST_F(FontTest, WrapsPagesAndEndsCutPagesWithDots)
{
	// no space: the break comes before the first glyph that does not fit
	EXPECT_EQ(Font.InitPage("AAAAAA", 20), 2);
	EXPECT_EQ(Font.GetLineEnd(0), 2);
	// spaces: the break is at the last space, which is not drawn
	EXPECT_EQ(Font.InitPage("AA AA AA", 20), 3);
	Font.DrawPage(&G, "AA AA AA", 0, 0, 0, -1);
	EXPECT_EQ(drawn(G), "AAAAAA");
	const int h = Font.GetLineHeight();
	EXPECT_EQ(G.Regions.back().y, 2 * h);

	// five lines into three: two lines, then "..."
	G.Regions.clear();
	ASSERT_EQ(Font.InitPage("A\nB\nC\nD\nE", 100), 5);
	Font.DrawPage(&G, "A\nB\nC\nD\nE", 0, 0, 0, 3);
	EXPECT_EQ(drawn(G), "AB...");
	EXPECT_EQ(G.Regions.back().y, 2 * h);

	// the line-end table holds 1,000 lines: longer layouts stop there and end with "..."
	std::string many;
	for (int i = 0; i < 1500; ++i)
		many += "A\n";
	EXPECT_EQ(Font.InitPage(many.c_str(), 100), CVidoFont::MAX_LINES);
	EXPECT_EQ(Font.InitPage("B", 3), CVidoFont::MAX_LINES) << "a glyph wider than the page breaks until the table ends";
	G.Regions.clear();
	Font.DrawPage(&G, "B", 0, 0, 0, -1);
	EXPECT_NE(drawn(G).find("..."), std::string::npos);

	// a layout of a longer text drawn over a shorter one stays inside it
	Font.InitPage("AAAAAAAAAAAAAAAAAAAAAAAAA", 20);
	G.Regions.clear();
	Font.DrawPage(&G, "A", 0, 0, 0, -1);
	EXPECT_EQ(drawn(G), "A");
}

TEST_F(FontTest, FindsLinksInWrappedText)
{
	int out[4] = {};
	// "AA BB": the link "BB" from byte 3 to the end, on one line
	Font.InitLinkPosition("AA BB", 100, 200, 100, 3, 5, out);
	EXPECT_EQ(out[0], 100 + 12 + 4);
	EXPECT_EQ(out[1], 200);
	EXPECT_EQ(out[2], 100 + 12 + 4 + 14);
	EXPECT_EQ(out[3], 200);
	// wrapped: "BB" goes to the second line; its start is taken before the
	// break, at the end of the first line, and its end on the second
	Font.InitLinkPosition("AA BB", 100, 200, 20, 3, 4, out);
	EXPECT_EQ(out[0], 100 + 16);
	EXPECT_EQ(out[1], 200);
	EXPECT_EQ(out[2], 100 + 6);
	EXPECT_EQ(out[3], 200 + Font.GetLineHeight());
}

TEST_F(FontTest, DrawsNumbersWithTheLanguagesSeparator)
{
	struct Case
	{
		int language, number;
		const char* shown;
	} const cases[] = {
		{0, 1234567, "1,234,567"}, {1, 123, "123"}, {2, 1234, "1.234"}, {3, 1234, "1234"}, {5, 1234, "1234"},
		{4, 1234, "1 234"}, {3, 12345, "12 345"}, {0, -1234, "-1,234"}, {0, INT_MIN, "-2,147,483,648"},
		{0, 0, "0"},
	};
	for (const Case& c : cases)
	{
		CVido root(nullptr, nullptr, nullptr, c.language, nullptr, false);
		G.Regions.clear();
		Font.DrawNumber(&G, c.number, 200, 10, 0);
		EXPECT_EQ(drawn(G), c.shown) << c.number << " in " << c.language;
	}
	// the measured width is exactly what is drawn (the sign left of it)
	G.Regions.clear();
	Font.DrawNumber(&G, 123456, 200, 10, 0);
	int left = 1000, right = 0;
	for (const kvtest::DrawnRegion& d : G.Regions)
	{
		left = std::min(left, d.x);
		right = std::max(right, d.x + d.w + 1);
	}
	Font.UpdateStringSize(123456);
	EXPECT_EQ(left, 200);
	EXPECT_EQ(right, 200 + Font.GetStringSize()) << "each glyph with its spacing of 1";
}

TEST_F(FontTest, ScrollsThroughABox)
{
	Font.UpdateStringSizeEN("AB");
	const int measured = Font.GetStringSize();
	G.SetClip(5, 6, 300, 200);
	int first = 0;
	for (int call = 1; call <= measured + 40 + 2; ++call)
	{
		G.Regions.clear();
		Font.DrawScrollString(&G, "AB", 100, 50, 80);
		if (call == 1)
			first = G.Regions[0].x;
		if (call == 2)
		{
			EXPECT_EQ(G.Regions[0].x, first - 1);
		}
	}
	EXPECT_EQ(first, 100 + 40 - 1);
	EXPECT_EQ(G.GetClipX(), 5) << "the clip is given back";
	EXPECT_EQ(G.GetClipY(), 6);
	// past the box's middle plus the text the offset starts again
	EXPECT_EQ(G.Regions[0].x, first);
}

TEST(CVidoFont, AFontWithoutFramesMeasuresNothingAndDrawsNothing)
{
	CVidoFont font;
	font.InitFont(new CVidoASprite("", 0, 0), nullptr);
	RecordingGraphics g;
	font.UpdateStringSizeEN("ABC");
	EXPECT_EQ(font.GetStringSize(), 0);
	font.UpdateStringSize(1234);
	EXPECT_EQ(font.GetStringSize(), 0);
	font.DrawString(&g, "ABC", 0, 0, 0);
	font.DrawNumber(&g, 1234, 0, 0, 0);
	EXPECT_EQ(font.InitPage("AB CD", 10), 1);
	font.DrawPage(&g, "AB CD", 0, 0, 0, -1);
	EXPECT_TRUE(g.Regions.empty());
}

namespace
{
class CVidoFontGL : public kvtest::VidoGLTest
{
};
} // namespace

// The pack's fonts, drawn from a TrueType face at pack time: a word in font
// 11 (whose character spacing the UI sets to -3) reads back white where the
// face's rendering covers it fully and dark where it leaves the page clear,
// and a French letter has a glyph of its own.
TEST_F(CVidoFontGL, ThePacksTypefaceDrawsTheWordsItRendered)
{
	kvtest::VidoTypeface face;
	std::string why;
	ASSERT_TRUE(kvtest::vidoTypeface(kvtest::kVidoPackFonts, face, &why)) << why;
	kvtest::ScopedWorkDir dir;
	dir.write("font12.bsprite", face.sprites[11]);
	dir.write("font.gtx", face.image);
	CVido root(nullptr, nullptr, nullptr, 0, nullptr, false);
	CVidoFont font;
	font.Load("font12", "font");
	ASSERT_NE(font.GetImage(), nullptr);
	font.SetCharSpacing(-face.fonts[11].padding);
	EXPECT_EQ(font.GetLineHeight() - font.GetLineSpacing(), face.fonts[11].height);
	font.UpdateStringSizeEN("caf");
	const int caf = font.GetStringSize();
	font.UpdateStringSizeEN("caf\xC3\xA9");
	const int ce = font.GetStringSize();
	EXPECT_GT(ce, caf) << "é is drawn with a glyph of its own";
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	font.DrawString(G.get(), "alice", 40, 60, 20);
	G->EndDraw2D();
	int width = 0;
	const std::vector<uint8_t> mask = kvtest::vidoTypefaceText(face, 11, "alice", -face.fonts[11].padding, width);
	// white over black: every pixel shows the face's coverage (the window's 16-bit colours round it)
	int inked = 0, wrong = 0;
	for (int y = 0; y < face.fonts[11].height; ++y)
		for (int x = 0; x < width; ++x)
		{
			const int a = mask[static_cast<size_t>(y * width + x)];
			const kvtest::RGBA c = ui(40 + x, 60 + y);
			inked += a > 128;
			wrong += std::abs(c.r - a) > 24 || std::abs(c.g - a) > 24 || std::abs(c.b - a) > 24;
		}
	EXPECT_GT(inked, 20);
	EXPECT_EQ(wrong, 0);
}

// Glyphs of their own widths and colours read back where the pen put them.
TEST_F(CVidoFontGL, GlyphsReadBackInTheirColours)
{
	kvtest::ScopedWorkDir dir;
	dir.write("font1.bsprite", kvtest::vidoFontSprite());
	dir.write("font.gtx", kvtest::vidoFontImage());
	CVido root(nullptr, nullptr, nullptr, 0, nullptr, false);
	CVidoFont font;
	font.Load("font1", "font");
	ASSERT_NE(font.GetImage(), nullptr);
	font.SetCharSpacing(2);
	auto colour = [](int module) {
		const uint32_t c = kvtest::vidoGlyph(module).rgba;
		return kvtest::RGBA{static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
			static_cast<uint8_t>((c >> 16) & 0xFF), 255};
	};
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	font.DrawString(G.get(), "AB", 100, 100, 0);
	font.DrawString(G.get(), "C", 300, 200, CVidoFont::ANCHOR_RIGHT | CVidoFont::ANCHOR_BOTTOM);
	font.DrawNumber(G.get(), 1000, 200, 150, 0);
	G->EndDraw2D();
	// A (5 wide) from x 101, B (6 wide) from 101 + 7
	EXPECT_EQ(ui(101, 100), colour(33));
	EXPECT_EQ(ui(105, 107), colour(33));
	EXPECT_EQ(ui(106, 100), (kvtest::RGBA{0, 0, 0, 255}));
	EXPECT_EQ(ui(108, 100), colour(34));
	// C (2 wide) ends at x 300 - 2 + 1 and y 200
	EXPECT_EQ(ui(300 - 4 + 1, 199), colour(35));
	EXPECT_EQ(ui(300 - 4 + 1, 200), (kvtest::RGBA{0, 0, 0, 255}));
	// "1,000": the comma glyph after the first digit (1 is 4 wide, 2 spacing)
	EXPECT_EQ(ui(200 + 2 + 4 + 2, 150), colour(12));
}

namespace
{
//! The test font loaded through a root of that language, spacing 1, and the
//! colour a glyph code reads back in.
class CVidoFontPages : public kvtest::VidoGLTest
{
protected:
	void start(int language)
	{
		Dir.write("font1.bsprite", kvtest::vidoFontSprite());
		Dir.write("font.gtx", kvtest::vidoFontImage());
		Font.reset();
		Root.reset(new CVido(nullptr, nullptr, nullptr, language, nullptr, false));
		Font.reset(new CVidoFont());
		Font->Load("font1", "font");
		Font->SetCharSpacing(1);
	}
	void TearDown() override
	{
		Font.reset();
		Root.reset();
		VidoGLTest::TearDown();
	}

	static kvtest::RGBA colour(char c)
	{
		const uint32_t v = kvtest::vidoGlyph(c - 32).rgba;
		return kvtest::RGBA{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
			static_cast<uint8_t>((v >> 16) & 0xFF), 255};
	}
	//! Each glyph of text read back at the left column of its place (x[i], y),
	//! mid-height.
	void expectGlyphs(const char* text, const std::vector<int>& x, int y)
	{
		for (size_t i = 0; i < x.size(); ++i)
			EXPECT_EQ(ui(x[i], y + 4), colour(text[i])) << text << " glyph " << i;
	}

	kvtest::ScopedWorkDir Dir;
	std::unique_ptr<CVido> Root;
	std::unique_ptr<CVidoFont> Font;
};
} // namespace

// What the cuts and the pages put in place of what does not fit reads back as
// dots; numbers show their language's separator. Each glyph is its width plus
// a spacing of 1 from the next.
TEST_F(CVidoFontPages, CutsPagesAndSeparatorsReadBack)
{
	start(2);
	char* end = Font->CutEnd("ABCDEFGH", 30);
	char* front = Font->CutStart("ABCDEFGH", 30);
	ASSERT_STREQ(end, "ABC..");
	ASSERT_STREQ(front, "..FGH");
	const char* page = "A\nB\nC\nD\nE";
	ASSERT_EQ(Font->InitPage(page, 100), 5);
	const int h = Font->GetLineHeight();
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	Font->DrawString(G.get(), end, 100, 20, 0);
	Font->DrawString(G.get(), front, 100, 40, 0);
	Font->DrawPage(G.get(), page, 300, 20, 0, 3);
	Font->DrawNumber(G.get(), 1234, 200, 150, 0);
	G->EndDraw2D();
	expectGlyphs("ABC..", {100, 106, 113, 116, 123}, 20);
	EXPECT_EQ(ui(130, 24), (kvtest::RGBA{0, 0, 0, 255})) << "nothing after the dots";
	expectGlyphs("..FGH", {100, 107, 114, 120, 127}, 40);
	// two lines of five, then the dots on the third
	expectGlyphs("A", {300}, 20);
	expectGlyphs("B", {300}, 20 + h);
	expectGlyphs("...", {300, 307, 314}, 20 + 2 * h);
	EXPECT_EQ(ui(300, 20 + 3 * h + 4), (kvtest::RGBA{0, 0, 0, 255})) << "no fourth line";
	expectGlyphs("1.234", {200, 205, 212, 218, 225}, 150);
	delete[] end;
	delete[] front;

	start(4);
	clear(0, 0, 0);
	G->BeginDraw2D(320, 480);
	G->ResetClip();
	Font->DrawNumber(G.get(), 1234, 200, 150, 0);
	G->EndDraw2D();
	expectGlyphs("1 234", {200, 205, 209, 215, 222}, 150);
}

// The scroll string moves one pixel a call through a box of the width, and
// nothing of it shows outside the box.
TEST_F(CVidoFontPages, ScrollStringShowsOnlyInsideItsBox)
{
	start(0);
	// the offset starts again past the measured text and half the box
	Font->UpdateStringSizeEN("AB");
	const kvtest::RGBA black{0, 0, 0, 255};
	for (int call = 1; call <= 15; ++call)
	{
		clear(0, 0, 0);
		G->BeginDraw2D(320, 480);
		G->ResetClip();
		Font->DrawScrollString(G.get(), "AB", 100, 60, 20);
		G->EndDraw2D();
		if (call == 1)
		{
			// A from 100 + 10 - 1; B from 115 to 120, its last column outside
			expectGlyphs("AB", {109, 115}, 60);
			EXPECT_EQ(ui(120, 64), black);
		}
	}
	// fifteen pixels on: A from 95 is cut away left of the box, B from 101 shows
	EXPECT_EQ(ui(99, 64), black);
	expectGlyphs("B", {101}, 60);
}

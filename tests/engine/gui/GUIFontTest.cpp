#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/CGUIFont.h"
#include "engine/gui/IGUISpriteBank.h"
#include "tools/writers/FontWriter.h"

#include <cstring>
#include <fstream>

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

//! Glyphs of the given widths, each with one ink pixel below its marker.
std::vector<FontGlyph> glyphsOfWidths(const std::vector<int>& widths)
{
	std::vector<FontGlyph> g;
	for (int w : widths)
		g.push_back(FontGlyph{w, {"", " #"}});
	return g;
}

class GUIFontTest : public GUIDirTest
{
protected:
	//! Writes the marker image as a TGA file of the format.
	void writeImage(const MarkerImage& m, video::ECOLOR_FORMAT format, const char* name)
	{
		video::IImage* argb = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(m.width, m.height));
		std::memcpy(argb->lock(), m.pixels.data(), m.pixels.size() * 4);
		video::IImage* converted = Driver->createImage(format, argb);
		ASSERT_TRUE(Driver->writeImageToFile(converted, name));
		converted->drop();
		argb->drop();
	}
	static void writeText(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

	//! The texel of a font texture as its raw pixel word.
	static u32 texel(video::ITexture* t, s32 x, s32 y)
	{
		const u8* row = static_cast<const u8*>(t->lock()) + (size_t)y * t->getPitch();
		u32 v = 0;
		std::memcpy(&v, row + x * (t->getColorFormat() == video::ECF_A1R5G5B5 ? 2 : 4),
			t->getColorFormat() == video::ECF_A1R5G5B5 ? 2 : 4);
		t->unlock();
		return v;
	}

	static CGUIFont* asFont(IGUIFont* f) { return static_cast<CGUIFont*>(f); }

};

TEST_F(GUIFontTest, BuiltInFontComesThroughTheBMPLoader)
{
	CGUIFont* font = asFont(Env->getBuiltInFont());
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(font->getType(), EGFT_BITMAP);
	IGUISpriteBank* bank = font->getSpriteBank();
	ASSERT_EQ(bank->getSprites().size(), 247u);
	ASSERT_EQ(bank->getPositions().size(), 247u);
	EXPECT_EQ(bank->getPositions()[0], R(0, 0, 6, 9));
	EXPECT_EQ(bank->getPositions()[246], R(90, 110, 96, 119));
	for (wchar_t c : {L' ', L'A', L'~', wchar_t(257), wchar_t(278)})
		EXPECT_EQ(font->getSpriteNoFromChar(&c), u32(c - 32));
	const wchar_t beyond = 279;
	EXPECT_EQ(font->getSpriteNoFromChar(&beyond), 0u); // the space glyph
	EXPECT_EQ(font->getDimension(L""), core::dimension2d<s32>(0, 9));
	EXPECT_EQ(font->getDimension(L"Ab"), core::dimension2d<s32>(12, 9));

	video::ITexture* t = bank->getTexture(0);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(t->getSize(), core::dimension2d<s32>(128, 128));
	EXPECT_EQ(t->getMinFilter(), video::ETF_NEAREST);
	EXPECT_EQ(texel(t, 0, 0), 0u); // the markers and the background are cleared
	EXPECT_EQ(texel(t, 1, 0), 0u);
	EXPECT_EQ(texel(t, 2, 0), 0u);
	EXPECT_EQ(texel(t, 72, 10), 0u); // 'A': the 34th glyph, the 13th of the second row
	EXPECT_EQ(texel(t, 78, 19), 0u);
	EXPECT_EQ(texel(t, 73, 11), 0xFFFFu); // its ink
}

TEST_F(GUIFontTest, BuiltInFontIsKeptApartFromTheCache)
{
	EXPECT_EQ(Env->getFont("#DefaultFont"), nullptr);
	EXPECT_TRUE(Log.contains("Could not load font because the file does not exist: #defaultfont", ELL_ERROR));

	// a cached name that sorts before "#DefaultFont"
	writeImage(layoutMarkerFont(32, 16, 6, glyphsOfWidths({3, 4})).image, video::ECF_A8R8G8B8, "!first.tga");
	IGUIFont* first = Env->getFont("!first.tga");
	ASSERT_NE(first, nullptr);
	EXPECT_NE(first, Env->getBuiltInFont());
	EXPECT_EQ(Env->getFont("!FIRST.TGA"), first);
	EXPECT_EQ(asFont(Env->getBuiltInFont())->getSpriteBank()->getSprites().size(), 247u);
}

TEST_F(GUIFontTest, MarkerImagesOfEachDepth)
{
	const MarkerFont m = layoutMarkerFont(40, 24, 7, glyphsOfWidths({3, 4, 6, 5, 8, 9, 4, 3}));
	ASSERT_EQ(m.rects.size(), 8u);
	const struct
	{
		video::ECOLOR_FORMAT format;
		const char* file;
	} cases[] = {{video::ECF_A1R5G5B5, "f16.tga"}, {video::ECF_R8G8B8, "f24.tga"}, {video::ECF_A8R8G8B8, "f32.tga"}};
	for (const auto& c : cases)
	{
		writeImage(m.image, c.format, c.file);
		CGUIFont* font = asFont(Env->getFont(c.file));
		ASSERT_NE(font, nullptr) << c.file;
		IGUISpriteBank* bank = font->getSpriteBank();
		ASSERT_EQ(bank->getPositions().size(), m.rects.size()) << c.file;
		for (size_t i = 0; i < m.rects.size(); ++i)
		{
			const GlyphRect& g = m.rects[i];
			EXPECT_EQ(bank->getPositions()[i], R(g.left, g.top, g.right, g.bottom)) << c.file << " " << i;
			const wchar_t ch = wchar_t(32 + i);
			EXPECT_EQ(font->getSpriteNoFromChar(&ch), i);
		}
		video::ITexture* t = bank->getTexture(0);
		ASSERT_NE(t, nullptr);
		const GlyphRect& g = m.rects[5];
		EXPECT_EQ(texel(t, g.left, g.top), 0u) << c.file;
		EXPECT_EQ(texel(t, g.right, g.bottom), 0u) << c.file;
		EXPECT_EQ(texel(t, g.left + 1, g.top + 2), 0u) << c.file; // background
		EXPECT_NE(texel(t, g.left + 1, g.top + 1), 0u) << c.file; // ink
		EXPECT_EQ(font->getDimension(L"!\"#"), core::dimension2d<s32>(4 + 6 + 5, 7));
	}
}

TEST_F(GUIFontTest, BrokenMarkerImagesFail)
{
	const std::string corner = "Either no upper or lower corner pixels in the font file. If this font was made using "
							   "the new font tool, please load the XML file instead. If not, the font may be corrupted.";
	MarkerImage m = layoutMarkerFont(16, 8, 3, glyphsOfWidths({3})).image;
	m.set(10, 6, 0xFFFF0000); // a second lower-right marker with no open glyph
	writeImage(m, video::ECF_A8R8G8B8, "closed.tga");
	EXPECT_EQ(Env->getFont("closed.tga"), nullptr);
	EXPECT_TRUE(Log.contains(corner, ELL_ERROR));

	for (const char* name : {"narrow.tga", "dot.tga"})
	{
		Log.clear();
		MarkerImage tiny;
		tiny.width = name[0] == 'n' ? 2 : 1;
		tiny.height = 5;
		tiny.pixels.assign(tiny.width * tiny.height, 0xFFFFFF00);
		writeImage(tiny, video::ECF_A8R8G8B8, name);
		EXPECT_EQ(Env->getFont(name), nullptr) << name;
		EXPECT_TRUE(Log.contains(corner, ELL_ERROR)) << name;
	}

	Log.clear();
	MarkerImage open = layoutMarkerFont(16, 8, 3, glyphsOfWidths({3})).image;
	open.set(10, 5, 0xFFFFFF00); // an upper-left marker never closed
	writeImage(open, video::ECF_A8R8G8B8, "open.tga");
	EXPECT_NE(Env->getFont("open.tga"), nullptr);
	EXPECT_TRUE(Log.contains("The amount of upper corner pixels and the lower corner pixels is not equal, font file "
							 "may be corrupted.",
		ELL_ERROR));
}

class GUIFontXMLTest : public GUIFontTest
{
protected:
	void SetUp() override
	{
		GUIFontTest::SetUp();
		MarkerImage texture;
		texture.width = 32;
		texture.height = 16;
		texture.pixels.assign(32 * 16, 0xFF000000);
		texture.set(0, 0, 0xFF00FF00);
		texture.set(5, 5, 0xFF00FF00);
		writeImage(texture, video::ECF_A8R8G8B8, "tex.tga");
	}
};

TEST_F(GUIFontXMLTest, LoadsTexturesAndCharacters)
{
	std::vector<FontXMLChar> chars = {
		{" ", true, "0 0 4 8", 0, 0, 0},
		{"a", true, "1,2 ,3,,4", 1, 2, 1},
		{"b", true, "5 6", -1, 0, 0},
		{"c", true, ",7", 0, 0, 0},
		{"a", true, "9 9 19 19", 0, 0, 0}, // the first mapping of a stays
		{"", false, "1 1 2 2", 0, 0, 0}, // no character: skipped
		{"d", true, "", 0, 0, 0},
	};
	ASSERT_EQ(link("tex.tga", "tex2.tga"), 0);
	writeText("font.xml", writeFontXML({{"tex.tga", "0", "false"}, {"tex2.tga", "1", ""}}, chars));
	CGUIFont* font = asFont(Env->getFont("font.xml"));
	ASSERT_NE(font, nullptr);
	IGUISpriteBank* bank = font->getSpriteBank();
	// the texture element right after "font", with no text between, is read too
	ASSERT_EQ(bank->getTextureCount(), 2u);
	ASSERT_NE(bank->getTexture(0), nullptr);
	ASSERT_EQ(bank->getPositions().size(), 6u);
	EXPECT_EQ(bank->getPositions()[1], R(1, 2, 3, 4));
	EXPECT_EQ(bank->getPositions()[2], R(5, 6, 0, 0));
	EXPECT_EQ(bank->getPositions()[3], R(0, 7, 0, 0));
	EXPECT_EQ(bank->getPositions()[5], R(0, 0, 0, 0));
	EXPECT_EQ(bank->getSprites()[1].Frames[0].textureNumber, 1u);
	const wchar_t a = L'a', z = L'z';
	EXPECT_EQ(font->getSpriteNoFromChar(&a), 1u);
	EXPECT_EQ(font->getSpriteNoFromChar(&z), 0u); // unmapped: the space glyph
	EXPECT_EQ(font->getKerningWidth(&a, &a), 3);

	// hasAlpha "false" keys the colour of the texture's first texel
	video::ITexture* keyed = bank->getTexture(0);
	EXPECT_EQ(texel(keyed, 5, 5) >> 24, 0u);
	EXPECT_EQ(texel(keyed, 6, 6), 0xFF000000u);
	EXPECT_EQ(texel(bank->getTexture(1), 5, 5), 0xFF00FF00u);
	EXPECT_TRUE(Driver->getOption(video::EDO_CREATE_MIP_MAPS)); // switched off for the load only
}

TEST_F(GUIFontXMLTest, BadTextureEntriesAbortTheLoad)
{
	struct Case
	{
		FontXMLTexture texture;
		const char* message;
	};
	const Case cases[] = {
		{{"tex.tga", "-1", ""}, "Font texture index out of range, aborting: tex.tga"},
		{{"tex.tga", "256", ""}, "Font texture index out of range, aborting: tex.tga"},
		{{"tex.tga", "2147483647", ""}, "Font texture index out of range, aborting: tex.tga"},
		{{"missing.tga", "0", ""}, "Unable to load all textures in the font, aborting"},
	};
	int n = 0;
	for (const Case& c : cases)
	{
		const std::string name = "bad" + std::to_string(n++) + ".xml";
		writeText(name.c_str(), writeFontXML({c.texture}, {{"x", true, "0 0 3 3", 0, 0, 0}}));
		Log.clear();
		EXPECT_EQ(Env->getFont(name.c_str()), nullptr) << name;
		EXPECT_TRUE(Log.contains(c.message, ELL_ERROR)) << name;
	}
	writeText("last.xml", writeFontXML({{"tex.tga", "255", ""}}, {{"x", true, "0 0 3 3", 0, 0, 255}}));
	CGUIFont* font = asFont(Env->getFont("last.xml"));
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(font->getSpriteBank()->getTextureCount(), 256u);
}

TEST_F(GUIFontXMLTest, OtherFontKindsFallBackToTheImageLoader)
{
	writeText("vector.xml", writeFontXML({}, {}, "vector"));
	EXPECT_EQ(Env->getFont("vector.xml"), nullptr);
	EXPECT_TRUE(Log.contains("Unable to load font, XML vector fonts are not supported yet: vector.xml", ELL_ERROR));
	writeText("none.xml", "<?xml version=\"1.0\"?>\n<glyphs/>\n");
	EXPECT_EQ(Env->getFont("none.xml"), nullptr);
	EXPECT_EQ(Env->getFont("absent.xml"), nullptr);
	EXPECT_TRUE(Log.contains("Could not load font because the file does not exist: absent.xml", ELL_ERROR));
}

//! A font of four glyphs over a 64 x 8 texture: space 3 wide, a 4, b 6, c 5.
class GUIFontMeasureTest : public GUIFontXMLTest
{
protected:
	void SetUp() override
	{
		GUIFontXMLTest::SetUp();
		writeText("m.xml", writeFontXML({{"tex.tga", "0", ""}}, {{" ", true, "0 0 3 8", 0, 0, 0},
																	{"a", true, "3 0 7 8", 1, 2, 0},
																	{"b", true, "7 0 13 10", 0, 1, 0},
																	{"c", true, "13 0 18 8", 2, 0, 0}}));
		Font = asFont(Env->getFont("m.xml"));
		ASSERT_NE(Font, nullptr);
	}
	CGUIFont* Font = nullptr;
};

TEST_F(GUIFontMeasureTest, DimensionCountsLinesAndKerning)
{
	Font->setKerningWidth(2);
	EXPECT_EQ(Font->getDimension(L"ab"), core::dimension2d<s32>((1 + 4 + 2) + (6 + 1) + 4, 10));
	EXPECT_EQ(Font->getDimension(L"a\r\nb"), core::dimension2d<s32>(7 + 2, 20));
	EXPECT_EQ(Font->getDimension(L"a\rb\n"), core::dimension2d<s32>(9, 30));
	EXPECT_EQ(Font->getDimension(L"\n\n"), core::dimension2d<s32>(0, 30));
	EXPECT_EQ(Font->getDimension("ab"), core::dimension2d<s32>(0, 0));
	Font->setKerningHeight(5);
	EXPECT_EQ(Font->getKerningHeight(), 5);
	EXPECT_EQ(Font->getDimension(L"a\nb").height, 20); // kerning height is stored only
	const wchar_t a = L'a', b = L'b';
	EXPECT_EQ(Font->getKerningWidth(&b, &a), 2 + 1 + 1);
	EXPECT_EQ(Font->getKerningWidth(), 2);
	EXPECT_EQ(Font->getTracking(), 0);
}

TEST_F(GUIFontMeasureTest, CharacterFromPosition)
{
	Font->setKerningWidth(50); // not counted here
	EXPECT_EQ(Font->getCharacterFromPos(L"abc", 9), 1); // a ends at 7, b at 14
	EXPECT_EQ(Font->getCharacterFromPos(L"abc", 7), 0);
	EXPECT_EQ(Font->getCharacterFromPos(L"abc", 22), -1);
	EXPECT_EQ(Font->getCharacterFromPos(L"", 0), -1);
}

TEST_F(GUIFontMeasureTest, DrawPlacesGlyphsAlongThePen)
{
	Font->setKerningWidth(1);
	Driver->clearRecords();
	Font->draw(L"ab?", R(10, 20, 200, 40), video::SColor(0xFF112233u));
	ASSERT_EQ(Driver->Images.size(), 3u);
	EXPECT_EQ(Driver->Images[0].pos, core::position2d<s32>(11, 20));
	EXPECT_EQ(Driver->Images[0].source, R(3, 0, 7, 8));
	EXPECT_EQ(Driver->Images[1].pos, core::position2d<s32>(11 + 4 + 2 + 1, 20));
	EXPECT_EQ(Driver->Images[2].pos, core::position2d<s32>(18 + 6 + 1 + 1, 20));
	EXPECT_EQ(Driver->Images[2].source, R(0, 0, 3, 8)); // unknown: the space glyph
	EXPECT_EQ(Driver->Images[0].color, video::SColor(0xFF112233u));

	Driver->clearRecords();
	Font->draw(L"abc", R(10, 20, 20, 60), video::SColor(0u), true, true); // 23 wide, 10 high
	ASSERT_EQ(Driver->Images.size(), 3u);
	EXPECT_EQ(Driver->Images[0].pos, core::position2d<s32>(10 + ((10 - 23) >> 1) + 1, 20 + 15));

	Driver->clearRecords();
	Font->draw("ab", R(10, 20, 200, 40), video::SColor(0u));
	EXPECT_TRUE(Driver->Images.empty());
}

TEST_F(GUIFontMeasureTest, FontWithoutSpaceUsesItsFirstGlyph)
{
	writeText("nospace.xml", writeFontXML({{"tex.tga", "0", ""}}, {{"q", true, "2 0 9 4", 0, 0, 0}}));
	CGUIFont* f = asFont(Env->getFont("nospace.xml"));
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(f->getDimension(L"zz"), core::dimension2d<s32>(14, 4));
}

TEST(GUIFontAlone, WithoutEnvironmentNothingLoadsOrDraws)
{
	CGUIFont* font = new (EMH_DEFAULT) CGUIFont(nullptr, "alone");
	EXPECT_FALSE(font->load("x.png"));
	EXPECT_FALSE(font->load(static_cast<io::IReadFile*>(nullptr)));
	EXPECT_EQ(font->getSpriteBank(), nullptr);
	font->draw(L"abc", R(0, 0, 10, 10), video::SColor(0u));
	EXPECT_EQ(font->getDimension(L"abc"), core::dimension2d<s32>(0, 0));
	font->drop();
}

} // namespace
} // namespace kvtest

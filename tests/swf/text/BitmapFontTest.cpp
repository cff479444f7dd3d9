#include "swf/render/bitmap_info.h"
#include "swf/image/image.h"
#include "swf/playback/player.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/font.h"
#include "tools/writers/BitmapFontWriter.h"
#include "tests/swf/support/MovieTestSupport.h"
#include "tests/swf/support/StdioFileFunctions.h"
#include "tests/swf/support/TextTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vqswf;
using namespace kvtest;

namespace
{
BitmapFontGlyph glyphOf(int w, int h, uint32_t seed, int left = 1, int right = 5)
{
	BitmapFontGlyph g;
	g.left = left;
	g.right = right;
	for (int i = 0; i < w * h; ++i)
		g.pixels.push_back(i % 3 == 0 ? 0xFF000000u | seed : (i % 7 == 0 ? 0x80112233u + static_cast<uint32_t>(i) : 0));
	return g;
}

BitmapFont sampleFont()
{
	BitmapFont f;
	f.width = 16;
	f.height = 20;
	f.ascent = 15;
	f.scale_base = 12;
	f.spacing = 1;
	f.first_code = 'A';
	f.glyphs = {glyphOf(16, 20, 0x00FF0000), BitmapFontGlyph(), glyphOf(16, 20, 0x0000FF00, 2, 9)};
	f.glyphs[1].empty = true;
	return f;
}

class BitmapFontTest : public ::testing::Test
{
protected:
	void SetUp() override { registerStdioFileFunctions(); }
	std::string write(const std::string& name, const std::string& bytes) { return Dir.write(name, bytes); }
	SwfLog Log;
	TempDir Dir;
};
} // namespace

TEST_F(BitmapFontTest, PacketsDecodeToTheWritersPixelsPreloadedAndOnDemand)
{
	const BitmapFont font = sampleFont();
	const std::string path = write("sample.fnt", bitmapFontFile(font));
	for (bool preload : {false, true})
	{
		FntGlyphProvider provider(preload, 256, 256);
		smart_ptr<bitmap_font_entity> e = provider.get_font_entity_impl(path.c_str());
		for (int slot : {0, 2})
		{
			bitmap_glyph_data data;
			bitmap_glyph_metrics metrics;
			ASSERT_TRUE(e->get_char_image(&data, static_cast<uint16_t>('A' + slot), 16, &metrics));
			EXPECT_EQ(data.width, 16);
			EXPECT_EQ(data.height, 20);
			EXPECT_EQ(data.pitch, 64);
			for (int i = 0; i < 16 * 20; ++i)
				ASSERT_EQ(data.pixels[i], font.glyphs[slot].pixels[i]) << slot << " pixel " << i;
			EXPECT_EQ(metrics.ascent, 15);
			EXPECT_EQ(metrics.left, font.glyphs[slot].left);
		}
		bitmap_glyph_metrics m;
		ASSERT_TRUE(e->get_char_image(nullptr, 'C', 16, &m));
		// (spacing 1 + 1 + right 9 - left 2) x 1024 / 320
		EXPECT_EQ(m.advance, 28);
		EXPECT_FALSE(e->get_char_image(nullptr, 'B', 16, &m)); // empty slot
		EXPECT_FALSE(e->get_char_image(nullptr, 'D', 16, &m)); // first + count
		EXPECT_FALSE(e->get_char_image(nullptr, '@', 16, &m)); // first - 1
		// 51.2 up to the last bit
		EXPECT_NEAR(e->get_height_scale(), 51.2f, 1e-4f);
	}
}

TEST_F(BitmapFontTest, RunAndLiteralPacketsCoverTheirCounts)
{
	BitmapFont f;
	f.width = 16;
	f.height = 8;
	BitmapFontGlyph g;
	g.pixels.assign(128, 0xFF102030u);
	g.pixels.push_back(0x01020304u);
	g.pixels.resize(128, 0);
	g.pixels.assign(128, 0xFF102030u);
	f.glyphs = {g};
	const std::string packets = bitmapFontPackets(g.pixels);
	EXPECT_EQ(packets.size(), 5u);
	EXPECT_EQ(static_cast<uint8_t>(packets[0]), 0xFF);
	EXPECT_EQ(bitmapFontPackets({0x01020304u}).size(), 5u);
	EXPECT_EQ(static_cast<uint8_t>(bitmapFontPackets({0x01020304u})[0]), 0x00);

	FntGlyphProvider provider(true, 0, 0);
	smart_ptr<bitmap_font_entity> e = provider.get_font_entity_impl(write("run.fnt", bitmapFontFile(f)).c_str());
	bitmap_glyph_data data;
	ASSERT_TRUE(e->get_char_image(&data, 'A', 12, nullptr));
	for (int i = 0; i < 128; ++i)
		ASSERT_EQ(data.pixels[i], 0xFF102030u);
}

TEST_F(BitmapFontTest, GlyphEntriesMeasureForTheirRegionAndPackIntoTheRgbaTexture)
{
	const BitmapFont font = sampleFont();
	const std::string path = write("pack.fnt", bitmapFontFile(font));
	registerFontFiles({{"Pack", path}, {"Alias", path}, {"Plain", "/x/font.ttf"}});
	FntGlyphProvider provider(false, 256, 256);
	bitmap_font_entity* e = provider.get_font_entity("Pack", true, true);
	ASSERT_NE(e, nullptr);
	// keys compare without letter case; another name of the same file shares it
	EXPECT_EQ(provider.get_font_entity("PACK", true, true), e);
	EXPECT_EQ(provider.get_font_entity("Alias", false, false), e);
	EXPECT_EQ(provider.Made, 1);
	EXPECT_EQ(provider.get_font_entity("Plain", false, false), nullptr);
	EXPECT_EQ(provider.get_font_entity("Unknown", false, false), nullptr);

	rect uv;
	float advance = 0;
	bitmap_info* bi = e->get_char_image('C', 16, &uv, &advance);
	ASSERT_EQ(bi, provider.get_texture_cache()->get_bitmap_info());
	EXPECT_EQ(advance, 560.0f);
	EXPECT_FLOAT_EQ(uv.x_max, 0.5f);
	EXPECT_FLOAT_EQ(uv.y_max, 0.625f);
	EXPECT_FLOAT_EQ(uv.x_min, 2.0f / 32.0f);
	EXPECT_FLOAT_EQ(uv.y_min, 15.0f / 32.0f);

	rect region;
	ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('C', e, 16, &region));
	EXPECT_EQ(region.x_max - region.x_min, 32);
	EXPECT_EQ(region.y_max - region.y_min, 32);
	const uint8_t* tex = bi->get_image()->m_data;
	const int pitch = bi->get_image()->m_pitch;
	for (int y = 0; y < 20; ++y)
		for (int x = 0; x < 16; ++x)
		{
			const uint32_t argb = font.glyphs[2].pixels[y * 16 + x];
			const uint8_t* t = tex + (static_cast<int>(region.y_min) + y) * pitch + (static_cast<int>(region.x_min) + x) * 4;
			ASSERT_EQ(t[0], (argb >> 16) & 0xFF);
			ASSERT_EQ(t[1], (argb >> 8) & 0xFF);
			ASSERT_EQ(t[2], argb & 0xFF);
			ASSERT_EQ(t[3], argb >> 24);
		}
	// sizes 16 and 272 share the texture key and keep separate entries
	rect uv2;
	float advance2 = 0;
	e->get_char_image('C', 272, &uv2, &advance2);
	EXPECT_NE(advance2, advance);
	EXPECT_TRUE(bitmap_glyph_texture_cache::make_key(e, 'C', 16) == bitmap_glyph_texture_cache::make_key(e, 'C', 272));
}

TEST_F(BitmapFontTest, WithoutATextureCacheAGlyphKeepsAnImageOfItsOwn)
{
	const BitmapFont font = sampleFont();
	const std::string path = write("nocache.fnt", bitmapFontFile(font));
	FntGlyphProvider provider(false, 0, 0);
	smart_ptr<bitmap_font_entity> e = provider.get_font_entity_impl(path.c_str());
	rect uv;
	float advance = 0;
	bitmap_info* bi = e->get_char_image('C', 16, &uv, &advance);
	ASSERT_NE(bi, nullptr);
	// measured against its own image as against a texture region of the same size
	ASSERT_EQ(bi->get_width(), 32);
	ASSERT_EQ(bi->get_height(), 32);
	EXPECT_EQ(advance, 560.0f);
	EXPECT_FLOAT_EQ(uv.x_min, 2.0f / 32.0f);
	EXPECT_FLOAT_EQ(uv.x_max, 0.5f);
	EXPECT_FLOAT_EQ(uv.y_min, 15.0f / 32.0f);
	EXPECT_FLOAT_EQ(uv.y_max, 0.625f);
	const uint8_t* tex = bi->get_image()->m_data;
	const int pitch = bi->get_image()->m_pitch;
	for (int y = 0; y < 32; ++y)
		for (int x = 0; x < 32; ++x)
		{
			const uint32_t argb = x < 16 && y < 20 ? font.glyphs[2].pixels[y * 16 + x] : 0;
			const uint8_t* t = tex + y * pitch + x * 4;
			ASSERT_EQ(std::vector<int>({t[0], t[1], t[2], t[3]}),
			          std::vector<int>({static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
			                            static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24)}))
			    << x << "," << y;
		}
	// kept: the second lookup answers the same image
	rect again;
	EXPECT_EQ(e->get_char_image('C', 16, &again, &advance), bi);
	EXPECT_FLOAT_EQ(again.x_max, uv.x_max);
	EXPECT_EQ(e->get_char_image('B', 16, &uv, &advance), nullptr); // empty slot
	// a pixel size below 1 has no advance
	EXPECT_EQ(e->get_char_image('A', 0, &uv, &advance), nullptr);
	FntGlyphProvider cached(false, 64, 64);
	smart_ptr<bitmap_font_entity> c = cached.get_font_entity_impl(path.c_str());
	EXPECT_EQ(c->get_char_image('A', 0, &uv, &advance), nullptr);
}

TEST_F(BitmapFontTest, AGlyphLargerThanTheTextureEmptiesTheCacheAndGetsNoRegion)
{
	RecordingScope scope;
	BitmapFont big;
	big.width = 40;
	big.height = 40;
	big.glyphs = {glyphOf(40, 40, 1), glyphOf(40, 40, 2)};
	big.glyphs[1].pixels.resize(0);
	big.glyphs[1].pixels.assign(40 * 40, 5);
	BitmapFont small = sampleFont();
	FntGlyphProvider provider(false, 32, 32);
	smart_ptr<bitmap_font_entity> s = provider.get_font_entity_impl(write("s.fnt", bitmapFontFile(small)).c_str());
	smart_ptr<bitmap_font_entity> b = provider.get_font_entity_impl(write("b.fnt", bitmapFontFile(big)).c_str());
	rect r;
	ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('A', s.get_ptr(), 16, &r));
	rect untouched;
	untouched.x_min = -3;
	EXPECT_FALSE(provider.get_texture_cache()->get_glyph_region('A', b.get_ptr(), 16, &untouched));
	EXPECT_EQ(untouched.x_min, -3.0f);
	EXPECT_EQ(provider.get_texture_cache()->get_key_count(), 0);
	EXPECT_EQ(scope.Handler.Flushes, 1);
}

TEST_F(BitmapFontTest, DamagedFilesGiveEmptyGlyphsNeverReadsOutside)
{
	const std::string whole = bitmapFontFile(sampleFont());
	std::vector<std::string> files;
	for (size_t cut = 0; cut < whole.size(); cut += 7)
		files.push_back(whole.substr(0, cut));
	BitmapFont huge_count = sampleFont();
	huge_count.count_override = 0x7FFFFFF0;
	files.push_back(bitmapFontFile(huge_count));
	BitmapFont huge_cell = sampleFont();
	huge_cell.width = 0x10000;
	huge_cell.height = 0x10000;
	files.push_back(bitmapFontFile(huge_cell));
	BitmapFont long_packets = sampleFont();
	long_packets.glyphs[0].record_adjust = 300; // packets past W x H
	long_packets.glyphs[2].record_adjust = -9;  // packets end early
	files.push_back(bitmapFontFile(long_packets));
	std::string disorder = whole;
	disorder[44] = '\x7F'; // slot 0 starts far beyond the file
	files.push_back(disorder);

	for (size_t i = 0; i < files.size(); ++i)
		for (bool preload : {false, true})
		{
			const std::string path = write("bad.fnt", files[i]);
			FntGlyphProvider provider(preload, 64, 64);
			smart_ptr<bitmap_font_entity> e = provider.get_font_entity_impl(path.c_str());
			for (int code = '@'; code <= 'D'; ++code)
			{
				bitmap_glyph_data data;
				bitmap_glyph_metrics m;
				if (e->get_char_image(&data, static_cast<uint16_t>(code), 16, &m))
				{
					ASSERT_LE(static_cast<int64_t>(data.width) * data.height, 1024 * 1024);
					uint32_t sum = 0;
					for (int k = 0; k < data.width * data.height; ++k)
						sum += data.pixels[k];
					(void)sum;
				}
				rect r;
				provider.get_texture_cache()->get_glyph_region(static_cast<uint16_t>(code), e.get_ptr(), 16, &r);
			}
		}
	// packets that end early leave the rest zero
	FntGlyphProvider provider(true, 0, 0);
	smart_ptr<bitmap_font_entity> e = provider.get_font_entity_impl(write("short.fnt", bitmapFontFile(long_packets)).c_str());
	bitmap_glyph_data data;
	ASSERT_TRUE(e->get_char_image(&data, 'C', 16, nullptr));
	EXPECT_EQ(data.pixels[16 * 20 - 1], 0u);
	ASSERT_TRUE(e->get_char_image(&data, 'A', 16, nullptr));
	EXPECT_EQ(data.pixels[16 * 20 - 1], long_packets.glyphs[0].pixels[16 * 20 - 1]);

	// a file that does not open has no glyphs
	FntGlyphProvider none(false, 64, 64);
	smart_ptr<bitmap_font_entity> missing = none.get_font_entity_impl("/nonexistent/x.fnt");
	bitmap_glyph_metrics m;
	EXPECT_FALSE(missing->get_char_image(nullptr, 'A', 16, &m));
}

TEST_F(BitmapFontTest, AScaleBaseOfZeroLaysLinesOutAsHighAsTheText)
{
	BitmapFont f = sampleFont();
	f.scale_base = 0;
	registerFontFiles({{"Zero", write("zero.fnt", bitmapFontFile(f))}});
	player_context context;
	context.m_bitmap_glyph_provider = new FntGlyphProvider(false, 256, 256);
	{
		smart_ptr<player> p = new (swf::SMH_DEFAULT) player(&context);
		smart_ptr<edit_text_character_def> def = new (swf::SMH_DEFAULT) edit_text_character_def(p.get_ptr(), 400, 200);
		def->m_font->set_name("Zero");
		def->m_multiline = true;
		smart_ptr<edit_text_character> field =
		    new (swf::SMH_DEFAULT) edit_text_character(p.get_ptr(), nullptr, def.get_ptr(), 1);
		EXPECT_EQ(def->m_font->get_units_per_em(), 1024.0f);
		field->set_text_value("A\nC", false);
		array<text_glyph_record>& recs = field->get_records();
		ASSERT_EQ(recs.size(), 2);
		EXPECT_FLOAT_EQ(recs[0].style.y_offset, 240.0f);
		EXPECT_FLOAT_EQ(recs[1].style.y_offset, 480.0f);
		ASSERT_EQ(recs[1].glyphs.size(), 1);
		// the glyph came from the bitmap font at 12 pixels: int(9 x 1024 / 240) x 20 glyph units
		EXPECT_FLOAT_EQ(recs[1].glyphs[0].advance, 38 * 20.0f * 240.0f / 1024.0f);
		EXPECT_TRUE(recs[1].glyphs[0].image);
	}
}

#include "swf/movie/movie_def_impl.h"
#include "swf/render/shape_character_def.h"
#include "swf/text/font.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
std::string movieOf(const std::string& tags) { return swfMovie(tags + swfTag(1, "") + swfTag(0, ""), false); }

SwfFont threeGlyphFont()
{
	SwfFont f;
	f.id = 1;
	f.name = "Face";
	f.bold = true;
	f.glyphs = {swfSquareGlyph(400), swfSquareGlyph(500), swfSquareGlyph(600)};
	f.codes = {'A', 'B', 'C'};
	f.has_layout = true;
	f.ascent = 900;
	f.descent = 200;
	f.leading = 40;
	f.advances = {700, 800, 900};
	f.kerning = {{'A', 'B', -50}, {'A', 'C', 10}, {'A', 'B', -70}};
	return f;
}
} // namespace

TEST(SwfFont, DefineFont2ReadsShapesCodesLayoutAndKerningInEveryWidth)
{
	for (int wide = 0; wide < 4; ++wide)
	{
		SwfLog log;
		MovieFiles files;
		SwfFont f = threeGlyphFont();
		f.wide_offsets = (wide & 1) != 0;
		f.wide_codes = (wide & 2) != 0;
		if (f.wide_codes)
			f.codes = {0x4E00, 'B', 'C'};
		smart_ptr<movie_def_impl> m = files.load("font.swf", movieOf(swfDefineFont(f)));
		ASSERT_TRUE(m);
		font* fnt = m->get_font(1);
		ASSERT_NE(fnt, nullptr) << wide;
		EXPECT_EQ(fnt->get_name(), "Face");
		EXPECT_TRUE(fnt->is_bold());
		EXPECT_FALSE(fnt->is_italic());
		EXPECT_EQ(fnt->get_glyph_count(), 3);
		ASSERT_NE(fnt->get_glyph_by_index(2), nullptr);
		EXPECT_EQ(fnt->get_glyph_by_index(3), nullptr);
		EXPECT_EQ(fnt->get_glyph_by_index(-1), nullptr);
		EXPECT_EQ(fnt->get_ascent(), 900);
		EXPECT_EQ(fnt->get_descent(), 200);
		EXPECT_EQ(fnt->get_leading(), 40);
		glyph g;
		ASSERT_TRUE(fnt->get_glyph(&g, 'C', 12));
		EXPECT_EQ(g.glyph_index, 2);
		EXPECT_EQ(g.advance, 900.0f);
		EXPECT_EQ(g.shape.get_ptr(), fnt->get_glyph_by_index(2));
		const int first = f.wide_codes ? 0x4E00 : 'A';
		EXPECT_EQ(fnt->get_code_index(static_cast<uint16_t>(first)), 0);
		EXPECT_FALSE(fnt->get_glyph(&g, 'Z', 12));
		EXPECT_EQ(g.glyph_index, -1);
		EXPECT_EQ(g.advance, 512.0f);
		// the pair listed twice keeps its second adjustment
		EXPECT_EQ(fnt->get_kerning_adjustment(first == 'A' ? 'A' : 0x4E00, 'B'), first == 'A' ? -70.0f : 0.0f);
		EXPECT_EQ(fnt->get_kerning_adjustment('B', 'A'), 0.0f);
		// no provider knows the font
		EXPECT_EQ(fnt->get_units_per_em(), 1.0f);
		EXPECT_EQ(fnt->get_height(), 0.0f);
	}
}

TEST(SwfFont, DefineFontCountsGlyphsFromTheFirstOffsetAndTakesCodesFromFontInfo)
{
	SwfLog log;
	MovieFiles files;
	SwfFont f;
	f.tag_type = 10;
	f.id = 2;
	f.glyphs = {swfSquareGlyph(100), swfSquareGlyph(200), swfSquareGlyph(300)};
	SwfFont info_font = f;
	info_font.id = 3;
	const std::string tags = swfDefineFont(f) + swfDefineFontInfo(13, 2, "Info", 0x04 | 0x02, {'x', 'y', 'z'}) +
	                         swfDefineFont(info_font) +
	                         swfDefineFontInfo(62, 3, "Wide", 0x01, {0x100, 0x101, 0x102}) +
	                         swfDefineFontInfo(13, 99, "Nobody", 0, {});
	smart_ptr<movie_def_impl> m = files.load("font1.swf", movieOf(tags));
	ASSERT_TRUE(m);
	font* a = m->get_font(2);
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(a->get_glyph_count(), 3);
	EXPECT_EQ(a->get_name(), "Info");
	EXPECT_TRUE(a->is_italic());
	EXPECT_TRUE(a->is_bold());
	EXPECT_EQ(a->get_code_index('z'), 2);
	font* b = m->get_font(3);
	ASSERT_NE(b, nullptr);
	// the info2 tag's language byte comes before the wide codes
	EXPECT_EQ(b->get_code_index(0x102), 2);
	EXPECT_TRUE(b->has_wide_codes());
	EXPECT_EQ(log.count("define_font_info_loader: can't find font w/ id 99\n"), 1);

	SwfFont empty;
	empty.tag_type = 10;
	empty.id = 4;
	std::string zero_offset = swfTag(10, std::string("\x04\x00\x00\x00", 4));
	smart_ptr<movie_def_impl> m2 = files.load("font0.swf", movieOf(zero_offset));
	ASSERT_TRUE(m2 && m2->get_font(4));
	EXPECT_EQ(m2->get_font(4)->get_glyph_count(), 0);
}

TEST(SwfFont, ShapesEndingBeforeTheCodeTableLeaveNoCodesOrLayout)
{
	SwfLog log;
	MovieFiles files;
	SwfFont f = threeGlyphFont();
	f.code_table_offset_adjust = 1;
	smart_ptr<movie_def_impl> m = files.load("gap.swf", movieOf(swfDefineFont(f)));
	ASSERT_TRUE(m && m->get_font(1));
	font* fnt = m->get_font(1);
	EXPECT_EQ(fnt->get_glyph_count(), 3);
	EXPECT_NE(fnt->get_glyph_by_index(0), nullptr);
	EXPECT_EQ(fnt->get_code_index('A'), -1);
	EXPECT_EQ(fnt->get_advance_count(), 0);
	EXPECT_EQ(fnt->get_kerning_adjustment('A', 'B'), 0.0f);
}

TEST(SwfFont, NoGlyphsReadsTheCodeTableOnlyRightAfterItsOffset)
{
	for (int adjust : {0, 2})
	{
		SwfLog log;
		MovieFiles files;
		SwfFont f;
		f.has_layout = true;
		f.ascent = 77;
		f.code_table_offset_adjust = adjust;
		smart_ptr<movie_def_impl> m = files.load("none.swf", movieOf(swfDefineFont(f)));
		ASSERT_TRUE(m && m->get_font(1));
		EXPECT_EQ(m->get_font(1)->get_ascent(), adjust == 0 ? 77.0f : 0.0f) << adjust;
	}
}

TEST(SwfFont, CutTagsKeepWhatWasReadAndStopAtTheTagEnd)
{
	const std::string whole = swfDefineFont(threeGlyphFont());
	// the body alone (after the long or short header), cut at every length
	const std::string body = whole.substr(whole.size() - (whole.size() - 6));
	for (size_t cut = 0; cut < body.size(); ++cut)
	{
		SwfLog log;
		MovieFiles files;
		const std::string tag = swfTag(48, body.substr(0, cut), true);
		// a second font after it must still be read as its own tag
		SwfFont next;
		next.id = 7;
		next.name = "Next";
		smart_ptr<movie_def_impl> m = files.load("cut.swf", movieOf(tag + swfDefineFont(next)));
		ASSERT_TRUE(m) << cut;
		ASSERT_NE(m->get_font(7), nullptr) << cut;
		EXPECT_EQ(m->get_font(7)->get_name(), "Next");
		if (font* f = m->get_font(1))
		{
			EXPECT_LE(f->get_glyph_count(), 3);
			glyph g;
			f->get_glyph(&g, 'A', 10);
		}
	}
}

TEST(SwfFont, GlyphOffsetsOutsideTheTagLeaveThoseGlyphsEmpty)
{
	SwfLog log;
	MovieFiles files;
	SwfBits b;
	b.u16(1).u8(0).u8(0).u8(1).raw("F").u16(2);
	b.u16(6).u16(0xFFF0).u16(0xFFF8); // second offset far outside
	b.raw(swfSquareGlyph(100));
	smart_ptr<movie_def_impl> m = files.load("far.swf", movieOf(swfTag(48, b.bytes())));
	ASSERT_TRUE(m && m->get_font(1));
	EXPECT_EQ(m->get_font(1)->get_glyph_count(), 2);
	EXPECT_NE(m->get_font(1)->get_glyph_by_index(0), nullptr);
	EXPECT_EQ(m->get_font(1)->get_glyph_by_index(1), nullptr);
}

TEST(SwfFont, AlignZonesScaleAdvancesOfGlyphsBeyondTheAdvanceTable)
{
	SwfLog log;
	MovieFiles files;
	SwfFont f;
	f.tag_type = 75;
	f.glyphs = {swfSquareGlyph(100), swfSquareGlyph(200)};
	f.codes = {'a', 'b'};
	SwfZoneRecord z;
	z.zones = {{0x3C00, 0x4000}, {0, 0}};
	z.mask_x = true;
	const std::string tags = swfDefineFont(f) + swfDefineFontAlignZones(1, 2, {z, z});
	smart_ptr<movie_def_impl> m = files.load("zones.swf", movieOf(tags));
	ASSERT_TRUE(m && m->get_font(1));
	font* fnt = m->get_font(1);
	EXPECT_EQ(fnt->get_csm_table_hint(), 2);
	ASSERT_TRUE(fnt->has_zone_records());
	EXPECT_EQ(fnt->get_zone_records()[1].zones.size(), 2);
	EXPECT_TRUE(fnt->get_zone_records()[1].zone_mask_x);
	EXPECT_FALSE(fnt->get_zone_records()[1].zone_mask_y);
	glyph g;
	ASSERT_TRUE(fnt->get_glyph(&g, 'b', 12));
	EXPECT_EQ(g.advance, 512.0f * 20.0f);
}

TEST(SwfFont, NewFontDefaultsAndCopyFromKeepTheTargetsGlyphs)
{
	smart_ptr<font> a = new (swf::SMH_DEFAULT) font(nullptr);
	EXPECT_EQ(a->get_name(), "Times New Roman");
	EXPECT_TRUE(a->is_ansi());
	EXPECT_FALSE(a->is_bold());
	EXPECT_EQ(a->get_ascent(), 0.0f);
	EXPECT_TRUE(a->is(18));
	EXPECT_TRUE(a->is(9));

	SwfLog log;
	MovieFiles files;
	smart_ptr<movie_def_impl> m = files.load("copy.swf", movieOf(swfDefineFont(threeGlyphFont())));
	ASSERT_TRUE(m && m->get_font(1));
	a->copy_from(m->get_font(1));
	EXPECT_EQ(a->get_name(), "Face");
	EXPECT_TRUE(a->is_bold());
	EXPECT_EQ(a->get_ascent(), 900.0f);
	EXPECT_EQ(a->get_glyph_count(), 0);
	EXPECT_EQ(a->get_code_index('A'), -1);
}

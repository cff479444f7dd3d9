#include "swf/movie/movie_def_impl.h"
#include "swf/playback/character.h"
#include "swf/playback/root.h"
#include "swf/text/font.h"
#include "swf/text/text_character_def.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"
#include "tests/swf/support/TextTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
std::string fontTag(int id = 1)
{
	SwfFont f;
	f.id = id;
	f.glyphs = {swfSquareGlyph(800), swfSquareGlyph(600)};
	f.codes = {'a', 'b'};
	return swfDefineFont(f);
}

std::string bounds() { return SwfBits().rect(0, 4000, 0, 1000).bytes(); }

std::string placeText(int id, int x, int y)
{
	SwfPlace p;
	p.character_id = id;
	p.depth = 1;
	p.matrix = swfTranslation(x, y);
	return swfPlaceObject2(p);
}

struct TextMovie
{
	explicit TextMovie(const std::string& tags)
	{
		def = files.load("text.swf", swfMovie(tags + swfTag(1, "") + swfTag(0, ""), false));
		if (def)
			r = def->create_instance();
	}
	text_character_def* text(int id) const { return static_cast<text_character_def*>(def->get_character_def(id)); }
	SwfLog log;
	MovieFiles files;
	smart_ptr<movie_def_impl> def;
	smart_ptr<root> r;
};
} // namespace

TEST(StaticText, RecordsCarryFontColorAndHeightButNotOffsets)
{
	SwfTextRecord first;
	first.font_id = 1;
	first.has_color = true;
	first.color = SwfColor{10, 20, 30, 40};
	first.has_x = first.has_y = true;
	first.x = 100;
	first.y = 300;
	first.height = 240;
	first.glyphs = {{0, 250}, {1, 260}};
	SwfTextRecord second;
	second.glyphs = {{1, 100}};
	SwfTextRecord only_type;
	only_type.style_override = 0x80;
	only_type.glyphs = {{0, 5}};
	SwfTextRecord empty;
	empty.glyphs = {};
	SwfTextRecord after;
	after.glyphs = {{0, 1}};
	const std::vector<SwfTextRecord> records = {first, second, only_type, empty, after};
	for (int tag : {11, 33})
	{
		TextMovie m(fontTag() + swfDefineText(tag, 2, bounds(), swfTranslation(40, 60), 1, 10, records));
		ASSERT_TRUE(m.def);
		text_character_def* t = m.text(2);
		ASSERT_NE(t, nullptr);
		array<text_glyph_record>& recs = t->get_records();
		// the empty record ends the text: what follows it is not read
		ASSERT_EQ(recs.size(), 3) << tag;
		EXPECT_EQ(recs[0].style.font_id, 1);
		EXPECT_EQ(recs[0].style.color.r, 10);
		EXPECT_EQ(recs[0].style.color.a, tag == 11 ? 255 : 40);
		EXPECT_EQ(recs[0].style.x_offset, 100.0f);
		EXPECT_TRUE(recs[0].style.has_y_offset);
		EXPECT_EQ(recs[0].style.text_height, 240.0f);
		ASSERT_EQ(recs[0].glyphs.size(), 2);
		EXPECT_EQ(recs[0].glyphs[1].glyph_index, 1);
		EXPECT_EQ(recs[0].glyphs[1].advance, 260.0f);
		EXPECT_EQ(recs[1].style.font_id, 1);
		EXPECT_EQ(recs[1].style.color.g, 20);
		EXPECT_EQ(recs[1].style.text_height, 240.0f);
		EXPECT_FALSE(recs[1].style.has_x_offset);
		EXPECT_FALSE(recs[1].style.has_y_offset);
		EXPECT_EQ(t->get_matrix().m_[0][2], 40.0f);
		rect b;
		t->get_bound(&b);
		EXPECT_EQ(b.x_max, 4000.0f);
	}
}

TEST(StaticText, DrawsShapeGlyphsAlongThePenInTheRecordColor)
{
	SwfTextRecord first;
	first.font_id = 1;
	first.has_color = true;
	first.color = SwfColor{255, 0, 0, 255};
	first.has_x = first.has_y = true;
	first.x = 100;
	first.y = 300;
	first.height = 512;
	first.glyphs = {{0, 250}, {1, 260}};
	SwfTextRecord second; // continues where the pen stands
	second.has_color = true;
	second.color = SwfColor{0, 0, 255, 255};
	second.glyphs = {{0, 70}};
	SwfTextRecord third; // an x offset starts it there
	third.has_x = true;
	third.x = 2000;
	third.glyphs = {{1, 10}};
	TextMovie m(fontTag() + swfDefineText(33, 2, bounds(), swfTranslation(40, 60), 1, 10, {first, second, third}) +
	            placeText(2, 1000, 2000));
	ASSERT_TRUE(m.r);
	RecordingScope scope;
	m.r->display();
	const std::vector<RenderCall> meshes = scope.Handler.of("triangles");
	const std::vector<RenderCall> strips = scope.Handler.of("mesh");
	std::vector<RenderCall> shapes = meshes.empty() ? strips : meshes;
	ASSERT_EQ(shapes.size(), 4u);
	const float xs[] = {100, 350, 610, 2000};
	for (int i = 0; i < 4; ++i)
	{
		// world translation, text matrix, pen position; scale height / 1024
		EXPECT_FLOAT_EQ(shapes[i].m.m_[0][2], 1000 + 40 + xs[i]) << i;
		EXPECT_FLOAT_EQ(shapes[i].m.m_[1][2], 2000 + 60 + 300) << i;
		EXPECT_FLOAT_EQ(shapes[i].m.m_[0][0], 0.5f);
		EXPECT_FLOAT_EQ(shapes[i].m.m_[1][1], 0.5f);
	}
	EXPECT_EQ(shapes[0].color.r, 255);
	EXPECT_EQ(shapes[2].color.b, 255);
}

TEST(StaticText, UndefinedFontsSkipTheirRecordAndLogAtEveryDrawing)
{
	SwfTextRecord lost;
	lost.font_id = 9;
	lost.has_x = lost.has_y = true;
	lost.x = 10;
	lost.y = 10;
	lost.height = 1024;
	lost.glyphs = {{0, 500}};
	SwfTextRecord found;
	found.font_id = 1;
	found.has_x = true;
	found.x = 700;
	found.height = 1024;
	found.glyphs = {{0, 500}};
	TextMovie m(fontTag() + swfDefineText(33, 2, bounds(), swfTranslation(0, 0), 1, 10, {lost, found}) +
	            placeText(2, 0, 0));
	ASSERT_TRUE(m.r);
	RecordingScope scope;
	m.r->display();
	m.r->display();
	EXPECT_EQ(m.log.count("error: text style with undefined font; font_id = 9\n"), 2);
	std::vector<RenderCall> shapes = scope.Handler.of("triangles");
	if (shapes.empty())
		shapes = scope.Handler.of("mesh");
	ASSERT_EQ(shapes.size(), 2u);
	// the skipped record's offsets did not move the pen
	EXPECT_FLOAT_EQ(shapes[0].m.m_[0][2], 700.0f);
	EXPECT_FLOAT_EQ(shapes[0].m.m_[1][2], 0.0f);
}

TEST(StaticText, MissingGlyphsDrawABoxAndUnderlinesFollowTheAdvance)
{
	TextMovie m(fontTag() + swfDefineText(33, 2, bounds(), swfTranslation(0, 0), 1, 10, {}) + placeText(2, 0, 0));
	ASSERT_TRUE(m.r);
	character* owner = m.r->get_root_movie();
	array<text_glyph_record> records;
	records.resize(1);
	text_glyph_record& r = records[0];
	r.style.m_font = m.def->get_font(1);
	r.style.text_height = 2048;
	r.style.underline = true;
	r.style.color = rgba(0, 255, 0, 200);
	r.glyphs.resize(2);
	r.glyphs[0].glyph_index = -1;
	r.glyphs[0].advance = 300;
	r.glyphs[1].glyph_index = 0;
	r.glyphs[1].advance = 400;
	RecordingScope scope;
	const rgba over(9, 8, 7, 128);
	display_glyph_records(nullptr, owner, records, m.def.get_ptr(), &over, 0, 0, 0);
	const std::vector<RenderCall> lines = scope.Handler.of("lines");
	ASSERT_EQ(lines.size(), 2u);
	// the missing glyph's box, scaled by 2048 / 1024
	ASSERT_EQ(lines[0].points.size(), 10u);
	EXPECT_EQ(lines[0].points[2], 480.0f);
	EXPECT_EQ(lines[0].points[5], -656.0f);
	EXPECT_FLOAT_EQ(lines[0].m.m_[0][0], 2.0f);
	// one underline, under the second glyph, as long as its advance
	EXPECT_EQ(lines[1].points, (std::vector<float>{0, 60, 200, 60}));
	EXPECT_FLOAT_EQ(lines[1].m.m_[0][2], 300.0f);
	// the override's colour with the alpha multiplied
	EXPECT_EQ(lines[1].color.r, 9);
	EXPECT_EQ(lines[1].color.a, 200 * 128 / 255);

	// an underline at height 0 would divide by 0: it is left out
	r.style.text_height = 0;
	scope.Handler.Calls.clear();
	display_glyph_records(nullptr, owner, records, m.def.get_ptr(), nullptr, 0, 0, 0);
	EXPECT_EQ(scope.Handler.of("lines").size(), 1u);
}

TEST(StaticText, ARotatedOwnerTakesTheFullMatrixProduct)
{
	SwfTextRecord rec;
	rec.font_id = 1;
	rec.has_x = rec.has_y = true;
	rec.x = 100;
	rec.y = 200;
	rec.height = 1024;
	rec.glyphs = {{0, 0}};
	SwfPlace p;
	p.character_id = 2;
	p.depth = 1;
	// a quarter turn: (x, y) -> (-y, x), then moved
	p.matrix = SwfBits().matrix(true, 0, 0, true, 65536, -65536, 500, 600).bytes();
	TextMovie m(fontTag() + swfDefineText(33, 2, bounds(), swfTranslation(0, 0), 1, 10, {rec}) + swfPlaceObject2(p));
	ASSERT_TRUE(m.r);
	RecordingScope scope;
	m.r->display();
	std::vector<RenderCall> shapes = scope.Handler.of("triangles");
	if (shapes.empty())
		shapes = scope.Handler.of("mesh");
	ASSERT_FALSE(shapes.empty());
	const matrix& g = shapes[0].m;
	point out;
	g.transform(&out, point(0, 0));
	EXPECT_NEAR(out.x, 500 - 200, 1e-3);
	EXPECT_NEAR(out.y, 600 + 100, 1e-3);
}

TEST(StaticText, WideBitFieldsAndCutRecordsEndTheText)
{
	SwfTextRecord rec;
	rec.font_id = 1;
	rec.height = 240;
	rec.glyphs = {{1, 100}, {0, 100}};
	{
		TextMovie m(fontTag() + swfDefineText(33, 2, bounds(), swfTranslation(0, 0), 40, 10, {rec}));
		ASSERT_TRUE(m.def && m.text(2));
		EXPECT_EQ(m.text(2)->get_records().size(), 0);
	}
	const std::string whole = swfDefineText(33, 2, bounds(), swfTranslation(0, 0), 8, 16, {rec, rec, rec});
	const std::string body = whole.substr(2);
	for (size_t cut = 0; cut < body.size(); ++cut)
	{
		TextMovie m(fontTag() + swfTag(33, body.substr(0, cut), true) + swfDefineFont2(48, 7, 0, "After"));
		ASSERT_TRUE(m.def) << cut;
		ASSERT_NE(m.def->get_font(7), nullptr) << cut;
		if (text_character_def* t = m.text(2))
		{
			EXPECT_LE(t->get_records().size(), 3);
		}
	}
}

TEST(StaticText, CsmTextSettingsAreKept)
{
	TextMovie m(fontTag() + swfDefineText(33, 2, bounds(), swfTranslation(0, 0), 1, 10, {}) +
	            swfCSMTextSettings(2, 1, 2, 3 << 16, -(1 << 15)));
	ASSERT_TRUE(m.def && m.text(2));
	EXPECT_TRUE(m.text(2)->use_flashtype());
	EXPECT_EQ(m.text(2)->grid_fit(), 2);
	EXPECT_EQ(m.text(2)->thickness(), 3.0f);
	EXPECT_EQ(m.text(2)->sharpness(), -0.5f);
}

#include "swf/movie/movie_def_impl.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/effect.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_value.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/font.h"
#include "swf/text/html_reader.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"
#include "tests/swf/support/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vqswf;
using namespace kvtest;

namespace
{
// 'a' 500, 'b' 300, space 200 glyph units; leading 40, descent 100; 'a','b' kern -50
std::string layoutFont()
{
	SwfFont f;
	f.id = 1;
	f.name = "Layout";
	f.glyphs = {swfSquareGlyph(400), swfSquareGlyph(300), swfSquareGlyph(10)};
	f.codes = {'a', 'b', ' '};
	f.has_layout = true;
	f.ascent = 800;
	f.descent = 100;
	f.leading = 40;
	f.advances = {500, 300, 200};
	f.kerning = {{'b', 'a', -50}};
	return swfDefineFont(f);
}

struct FieldMovie
{
	explicit FieldMovie(const std::string& extra_tags = "")
	{
		SwfPlace p;
		p.character_id = 9;
		p.depth = 1;
		p.has_name = true;
		p.name = "dummy";
		def = files.load("field.swf", swfMovie(layoutFont() + swfDefineShape(9, 0, 20, 0, 20) + extra_tags +
		                                           swfPlaceObject2(p) + swfTag(1, "") + swfTag(0, ""),
		                                       false));
		if (!def)
			return;
		r = def->create_instance();
		files.Player->set_root(r.get_ptr());
	}
	//! A field of the layout font under the root movie, width in twips.
	edit_text_character* field(float width, float height = 1024, int align = 0, const char* text = "")
	{
		smart_ptr<edit_text_character_def> d = new (swf::SMH_DEFAULT) edit_text_character_def(files.Player.get_ptr(), def.get_ptr());
		d->m_font = def->get_font(1);
		d->m_rect.x_max = width;
		d->m_rect.y_max = 4000;
		d->m_text_height = height;
		d->m_alignment = static_cast<edit_text_character_def::alignment>(align);
		d->m_default_text = text;
		d->m_multiline = true;
		fields.push_back(new (swf::SMH_DEFAULT) edit_text_character(files.Player.get_ptr(), r->get_root_movie(), d.get_ptr(), 5));
		return fields.back().get_ptr();
	}
	SwfLog log;
	MovieFiles files;
	smart_ptr<movie_def_impl> def;
	smart_ptr<root> r;
	std::vector<smart_ptr<edit_text_character> > fields;
};

// The field as DefineEditText 3 with its text in the layout font, placed at depth 2.
std::string placedField(SwfEditText e)
{
	e.id = 3;
	e.has_font = true;
	e.font_id = 1;
	e.has_text = true;
	SwfPlace p;
	p.character_id = 3;
	p.depth = 2;
	return swfDefineEditText(e) + swfPlaceObject2(p);
}

std::string codes(const text_glyph_record& r)
{
	std::string s;
	for (int i = 0; i < r.glyphs.size(); ++i)
		s += static_cast<char>(r.glyphs[i].code);
	return s;
}

// The records that hold glyphs, as "x,y:text".
std::vector<std::string> lines(edit_text_character* f)
{
	std::vector<std::string> out;
	array<text_glyph_record>& recs = f->get_records();
	for (int i = 0; i < recs.size(); ++i)
		if (recs[i].glyphs.size() > 0)
			out.push_back(std::to_string(static_cast<int>(recs[i].style.x_offset)) + "," +
			              std::to_string(static_cast<int>(recs[i].style.y_offset)) + ":" + codes(recs[i]));
	return out;
}
} // namespace

// size 1024 twips: scale 1, line height 1024 (no device face), baseline 1024 + 40 - 100 = 964
TEST(TextLayout, WrapsAtTheLastSpaceAndDropsIt)
{
	FieldMovie m;
	ASSERT_TRUE(m.r);
	// usable width 1680 - 80 = 1600: "aa bb" reaches 1800
	edit_text_character* f = m.field(1680, 1024, 0, "aa bb");
	EXPECT_EQ(lines(f), (std::vector<std::string>{"0,964:aa", "0,2028:bb"}));
	// the next line is one line height plus the font's leading lower
	EXPECT_FLOAT_EQ(f->get_text_bounds().x_max, 1500.0f);
}

TEST(TextLayout, AWordLongerThanTheLineBreaksBeforeTheCharacterThatPassesIt)
{
	FieldMovie m;
	edit_text_character* f = m.field(1280, 1024, 0, "aaaaa");
	EXPECT_EQ(lines(f), (std::vector<std::string>{"0,964:aa", "0,2028:aa", "0,3092:a"}));
	// a field narrower than a glyph still gets one glyph a line
	edit_text_character* thin = m.field(100, 1024, 0, "aa");
	std::vector<std::string> l = lines(thin);
	ASSERT_EQ(l.size(), 2u);
	EXPECT_EQ(l[1].substr(l[1].size() - 2), ":a");
}

TEST(TextLayout, BreaksAndMarginsKerningAndNonBreakingSpaces)
{
	FieldMovie m;
	edit_text_character* f = m.field(20000, 1024, 0, "");
	f->m_left_margin = 100;
	f->m_indent = 50;
	f->set_text_value("ab\nba", false);
	// a newline starts at left margin + indent; b then a is kerned by -50
	EXPECT_EQ(lines(f), (std::vector<std::string>{"150,964:ab", "150,2028:ba"}));
	EXPECT_FLOAT_EQ(f->get_text_bounds().x_max, 150 + 500 + 300);

	// code 160 never breaks; 17 breaks without width
	edit_text_character* g = m.field(1680, 1024, 0, "aa\xC2\xA0" "bb");
	EXPECT_EQ(lines(g).size(), 2u);
	EXPECT_EQ(lines(g)[0], "0,964:aa b");
	edit_text_character* h = m.field(1680, 1024, 0, "aaa\x11" "bb");
	EXPECT_EQ(lines(h), (std::vector<std::string>{"0,964:aaa", "0,2028:bb"}));

	// a wrap starts at the left margin alone
	edit_text_character* w = m.field(1780, 1024, 0, "");
	w->m_left_margin = 100;
	w->m_indent = 50;
	w->set_text_value("aa bb", false);
	EXPECT_EQ(lines(w), (std::vector<std::string>{"150,964:aa", "100,2028:bb"}));
}

TEST(TextLayout, AlignmentShiftsEveryLineByWhatIsLeft)
{
	struct Case
	{
		int align;
		float first_x;
	} cases[] = {{0, 0}, {1, 4000 - 80 - 1000}, {2, (4000 - 80 - 1000) * 0.5f}, {3, 0}};
	for (const Case& c : cases)
	{
		FieldMovie m;
		edit_text_character* f = m.field(4000, 1024, c.align, "aa\nb");
		array<text_glyph_record>& recs = f->get_records();
		ASSERT_GE(recs.size(), 2);
		EXPECT_FLOAT_EQ(recs[0].style.x_offset, c.first_x) << c.align;
		if (c.align == 1)
		{
			EXPECT_FLOAT_EQ(recs[recs.size() - 1].style.x_offset, 4000 - 80 - 300);
		}
	}
}

TEST(TextLayout, AnAlignmentByteOutsideTheKnownOnesIsKeptAndLaysOutLeft)
{
	for (int align : {4, 7, 255})
	{
		SwfEditText e;
		e.font_height = 1024;
		e.text = "aa";
		e.x_max = 4000;
		e.y_max = 4000;
		e.has_layout = true;
		e.align = align;
		FieldMovie m(placedField(e));
		ASSERT_TRUE(m.r);
		character_def* def = m.def->get_character_def(3);
		ASSERT_TRUE(def);
		EXPECT_EQ(static_cast<edit_text_character_def*>(def)->m_alignment, align);
		m.r->advance(0.0f, false);
		character* ch = static_cast<sprite_instance*>(m.r->get_root_movie())->get_character_at_depth(2);
		ASSERT_TRUE(ch && ch->is(CLASS_EDIT_TEXT_CHARACTER));
		array<text_glyph_record>& recs = static_cast<edit_text_character*>(ch)->get_records();
		ASSERT_GE(recs.size(), 1);
		EXPECT_FLOAT_EQ(recs[0].style.x_offset, 0) << align;
	}
}

TEST(TextLayout, SingleLineFieldsShiftEveryBaselineAlike)
{
	FieldMovie m;
	edit_text_character* f = m.field(1680, 1024, 0, "");
	f->get_def()->m_multiline = false;
	f->set_text_value("aa bb", false);
	array<text_glyph_record>& recs = f->get_records();
	ASSERT_EQ(recs.size(), 2);
	// d = 964 - 512 - 0.5 * 2028
	EXPECT_FLOAT_EQ(recs[0].style.y_offset, 964 + (964 - 512 - 1014.0f));
	EXPECT_FLOAT_EQ(recs[1].style.y_offset, 2028 + (964 - 512 - 1014.0f));
	// one record: nothing moves
	edit_text_character* one = m.field(20000, 1024, 0, "");
	one->get_def()->m_multiline = false;
	one->set_text_value("ab", false);
	EXPECT_FLOAT_EQ(one->get_records()[0].style.y_offset, 964.0f);
}

TEST(TextLayout, EmptyTextKeepsOneRecordAndTheCaretAtTheLineStart)
{
	FieldMovie m;
	edit_text_character* f = m.field(4000, 1024, 0, "");
	f->m_left_margin = 60;
	f->format_text(false);
	ASSERT_EQ(f->get_records().size(), 1);
	EXPECT_FLOAT_EQ(f->m_caret_x, 60 + 40);
	EXPECT_FLOAT_EQ(f->m_caret_y, 0);
	// the caret follows the glyphs before the cursor
	f->set_text_value("ab", false);
	f->m_cursor = 1;
	f->format_text(false);
	EXPECT_FLOAT_EQ(f->m_caret_x, 60 + 500 + 40);
}

TEST(TextLayout, NoFontLaysOutNothing)
{
	FieldMovie m;
	edit_text_character* f = m.field(4000);
	f->m_font = nullptr;
	f->set_text_value("abc", false);
	EXPECT_EQ(f->get_records().size(), 0);
}

TEST(HtmlSubset, TagsPushStylesAndClosingTagsPopThem)
{
	FieldMovie m;
	edit_text_character* f = m.field(40000, 240);
	f->m_color = rgba(1, 2, 3, 255);
	f->set_text_value("a<b>b</b>a", true);
	array<text_glyph_record>& recs = f->get_records();
	ASSERT_EQ(recs.size(), 3);
	EXPECT_FALSE(recs[0].style.m_font->is_bold());
	EXPECT_TRUE(recs[1].style.m_font->is_bold());
	EXPECT_EQ(recs[1].style.m_font->get_name(), "Layout");
	EXPECT_FALSE(recs[2].style.m_font->is_bold());

	f->set_text_value("<font color='#FF0000'><p>a</p>b</font>", true);
	ASSERT_EQ(f->get_records().size(), 2);
	EXPECT_EQ(f->get_records()[0].style.color.r, 255);
	EXPECT_EQ(f->get_records()[1].style.color.r, 1);

	f->set_text_value("<FONT COLOR='#FF0000'>a</FONT><font COLOR=\"#f00\">b</font><font color='255'>a</font>", true);
	ASSERT_EQ(f->get_records().size(), 3);
	EXPECT_EQ(f->get_records()[0].style.color.r, 1);
	EXPECT_EQ(f->get_records()[1].style.color.r, 0);
	EXPECT_EQ(f->get_records()[1].style.color.g, 15);
	EXPECT_EQ(f->get_records()[2].style.color.b, 255);

	f->set_text_value("<p>ab</p><p>ba</p>", true);
	EXPECT_EQ(lines(f).size(), 2u);
	f->set_text_value("ab<br>ba", true);
	EXPECT_EQ(lines(f).size(), 2u);
	// br is no tag of the subset: both runs share the line
	EXPECT_EQ(f->get_records()[0].style.y_offset, f->get_records()[1].style.y_offset);

	f->set_text_value("<u>a</u>a&nbsp;b", true);
	ASSERT_GE(f->get_records().size(), 2);
	EXPECT_TRUE(f->get_records()[0].style.underline);
	EXPECT_EQ(codes(f->get_records()[1]), "a b");

	f->set_text_value("ab <i>b", true);
	EXPECT_TRUE(f->get_records()[1].style.m_font->is_italic());
	f->set_text_value("ab<b", true);
	EXPECT_EQ(f->get_records().size(), 1);
	EXPECT_EQ(codes(f->get_records()[0]), "ab");
}

TEST(HtmlSubset, SizesAreRelativeToTheTopAndClamped)
{
	struct Case
	{
		const char* size;
		int twips;
	} cases[] = {{"12", 240},        {"+2", 280},           {"-2", 200},          {"50%", 120},
	             {"0", 240},         {"-99", 0},            {"99999999999", 65535}, {"+99999999999999", 65535},
	             {"999999999999%", 65535}, {"abc", 240}};
	for (const Case& c : cases)
	{
		FieldMovie m;
		edit_text_character* f = m.field(40000, 240);
		f->set_text_value((std::string("<font size='") + c.size + "'>a</font>").c_str(), true);
		ASSERT_GE(f->get_records().size(), 1) << c.size;
		EXPECT_EQ(f->get_records()[0].style.text_height, static_cast<float>(c.twips)) << c.size;
	}
}

TEST(HtmlSubset, TagAttributesAndRemoveHtml)
{
	stringi_hash<vq_string> a;
	EXPECT_TRUE(html_reader::parse_tag(a, "font face='Arial' COLOR=\"#00FF00\" size='3'"));
	vq_string v;
	ASSERT_TRUE(a.get(vq_stringi("name"), &v));
	EXPECT_EQ(v, "font");
	ASSERT_TRUE(a.get(vq_stringi("color"), &v));
	EXPECT_EQ(v, "#00FF00");
	stringi_hash<vq_string> b;
	EXPECT_FALSE(html_reader::parse_tag(b, "/font"));
	stringi_hash<vq_string> c;
	EXPECT_FALSE(html_reader::parse_tag(c, "img src=icon"));
	ASSERT_TRUE(c.get(vq_stringi("name"), &v));
	EXPECT_EQ(v, "img");
	stringi_hash<vq_string> d;
	EXPECT_TRUE(html_reader::parse_tag(d, "font name='b'"));
	ASSERT_TRUE(d.get(vq_stringi("name"), &v));
	EXPECT_EQ(v, "b");

	struct Case
	{
		const char* in;
		const char* out;
	} cases[] = {{"plain", "plain"},
	             {"<b></b>", ""},
	             {"<p align='left'><font size='12'>Score</font></p>", "Score"},
	             {"no gt</b>", "no gt</b>"}};
	for (const Case& k : cases)
	{
		vq_string t = k.in;
		removeHTML(t);
		EXPECT_EQ(t, k.out) << k.in;
	}
	// longer than any work area: kept whole
	std::string big = "<p>" + std::string(2000, 'x') + "</p>";
	vq_string t = big.c_str();
	removeHTML(t);
	EXPECT_EQ(t.size(), 2000);
}

TEST(TextEditing, FocusCursorKeysAndBackspace)
{
	FieldMovie m;
	edit_text_character* f = m.field(40000, 1024, 0, "abbab");
	root* r = m.r.get_ptr();
	EXPECT_TRUE(f->on_event(event_id(event_id::SETFOCUS)));
	EXPECT_TRUE(f->has_focus());
	EXPECT_EQ(f->m_cursor, 5);
	EXPECT_EQ(r->get_active_entity(), f);
	EXPECT_EQ(r->get_key_listener().size(), 1);
	r->notify_key_event(nullptr, TEXT_KEY_LEFT, true);
	r->notify_key_event(nullptr, TEXT_KEY_LEFT, true);
	r->notify_key_event(nullptr, TEXT_KEY_BACKSPACE, true);
	EXPECT_EQ(f->get_text(), "abab");
	EXPECT_EQ(f->m_cursor, 2);
	r->notify_key_event(nullptr, 'b', true);
	EXPECT_EQ(f->get_text(), "abbab");
	EXPECT_EQ(f->m_cursor, 3);
	r->notify_key_event(nullptr, TEXT_KEY_END, true);
	r->notify_key_event(nullptr, TEXT_KEY_DELETEKEY, true);
	r->notify_key_event(nullptr, TEXT_KEY_RIGHT, true);
	EXPECT_EQ(f->get_text(), "abbab");
	EXPECT_EQ(f->m_cursor, 5);
	r->notify_key_event(nullptr, TEXT_KEY_HOME, true);
	r->notify_key_event(nullptr, TEXT_KEY_BACKSPACE, true);
	r->notify_key_event(nullptr, TEXT_KEY_DELETEKEY, true);
	EXPECT_EQ(f->get_text(), "bbab");
	EXPECT_EQ(f->m_cursor, 0);
	r->notify_key_event(nullptr, 13, true);
	EXPECT_EQ(lines(f).size(), 1u);
	EXPECT_EQ(f->get_text(), "\rbbab");

	EXPECT_TRUE(f->on_event(event_id(event_id::KILLFOCUS)));
	EXPECT_FALSE(f->has_focus());
	EXPECT_EQ(r->get_key_listener().size(), 0);
	r->notify_key_event(nullptr, 'a', true);
	EXPECT_EQ(f->get_text(), "\rbbab");
}

TEST(TextEditing, ReadOnlyAndOrphanFieldsIgnoreFocus)
{
	FieldMovie m;
	edit_text_character* ro = m.field(4000, 1024, 0, "ab");
	ro->get_def()->m_readonly = true;
	EXPECT_FALSE(ro->on_event(event_id(event_id::SETFOCUS)));
	EXPECT_FALSE(ro->has_focus());
	EXPECT_FALSE(ro->can_handle_mouse_event());

	smart_ptr<edit_text_character_def> d =
	    new (swf::SMH_DEFAULT) edit_text_character_def(m.files.Player.get_ptr(), 100, 20);
	smart_ptr<edit_text_character> orphan =
	    new (swf::SMH_DEFAULT) edit_text_character(m.files.Player.get_ptr(), nullptr, d.get_ptr(), 0);
	EXPECT_FALSE(orphan->on_event(event_id(event_id::SETFOCUS)));
	EXPECT_FALSE(orphan->has_focus());
	EXPECT_EQ(orphan->m_cursor, 0);
}

TEST(TextEditing, MouseDownGivesTheFocus)
{
	SwfEditText e;
	e.font_height = 240;
	e.text = "ab";
	e.x_max = 2000;
	e.y_max = 400;
	FieldMovie m(placedField(e));
	ASSERT_TRUE(m.r);
	m.r->advance(0.0f, false);
	m.r->notify_mouse_state(10, 10, 1);
	m.r->advance(0.0f, false);
	character* active = m.r->get_active_entity();
	ASSERT_NE(active, nullptr);
	ASSERT_TRUE(active->is(30));
	EXPECT_TRUE(static_cast<edit_text_character*>(active)->has_focus());
}

TEST(TextLayout, FiltersDrawShiftedCopiesWithSizesClampedAtZero)
{
	FieldMovie m;
	edit_text_character* f = m.field(4000, 1024, 0, "ab");
	struct Case
	{
		const char* what;
		int kind;
		float blur_x, blur_y, strength;
		int alpha;
		int passes;
		bool plain;
	} cases[] = {
	    {"glow of alpha 0: plain text only", filter::GLOW, 2, 2, 10, 0, 1, true},
	    {"glow, then the plain text", filter::GLOW, 2, 3, 10, 255, 2, true},
	    {"blur: the blurred text only", filter::BLUR, 3, 1, 0, 255, 1, false},
	    {"blur of negative and NaN sizes: skipped", filter::BLUR, -4, std::nanf(""), 0, 255, 1, true},
	    {"drop shadow, then the plain text", filter::DROP_SHADOW, -2, 1, 0, 128, 2, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		effect e;
		e.m_filters.resize(1);
		filter& fl = e.m_filters[0];
		fl.m_id = static_cast<uint8_t>(c.kind);
		fl.m_blur_x = c.blur_x;
		fl.m_blur_y = c.blur_y;
		fl.m_strength = c.strength;
		fl.m_color = rgba(10, 20, 30, static_cast<uint8_t>(c.alpha));
		f->set_effect_ptr(&e);
		RecordingScope scope;
		f->display();
		std::vector<RenderCall> shapes = scope.Handler.of("triangles");
		if (shapes.empty())
			shapes = scope.Handler.of("mesh");
		// two glyph shapes a pass
		EXPECT_EQ(shapes.size(), 2u * c.passes);
		if (c.kind == filter::BLUR && c.blur_x > 0 && !shapes.empty())
		{
			EXPECT_FLOAT_EQ(shapes[0].m.m_[0][2], -3 * 20.0f);
		}
		f->set_effect_ptr(nullptr);
	}
}

TEST(TextFormats, AFieldWithoutAFontReportsNoFontAndTakesOneByName)
{
	FieldMovie m;
	edit_text_character* f = m.field(4000, 1024, 0, "ab");
	f->m_font = nullptr;
	as_value result;
	as_environment env(m.files.Player.get_ptr());
	fn_call call(&result, f, nullptr, &env, 0, 0);
	get_textformat(call);
	as_object* format = result.to_object();
	ASSERT_NE(format, nullptr);
	as_value v;
	EXPECT_FALSE(format->get_member("font", &v));
	EXPECT_FALSE(format->get_member("bold", &v));
	EXPECT_TRUE(format->get_member("size", &v));
	// an empty name, not bold, not italic: the same, so no font is made
	f->reset_format(format);
	EXPECT_FALSE(f->m_font);
	format->set_member("font", as_value("Layout2"));
	f->reset_format(format);
	ASSERT_TRUE(f->m_font);
	EXPECT_EQ(f->m_font->get_name(), "Layout2");

	// on an object that is no text field nothing is made
	as_value none;
	smart_ptr<as_object> plain = new (swf::SMH_DEFAULT) as_object(m.files.Player.get_ptr());
	fn_call other(&none, plain.get_ptr(), nullptr, &env, 0, 0);
	get_textformat(other);
	EXPECT_TRUE(none.is_undefined());
}

// An outlined word: a copy of a field bound to its variable, under it. Text set on the field as
// markup shows in the copy as it does in the field, not with its tags; plain text the same.
TEST(TextVariables, AFieldBoundToTheVariableOfAnotherShowsItsTextAsItWasSet)
{
	std::string tags;
	for (int i : {0, 1})
	{
		SwfEditText e;
		e.id = 3 + i;
		e.has_font = true;
		e.font_id = 1;
		e.has_text = true;
		e.font_height = 1024;
		e.x_max = 16000;
		e.y_max = 4000;
		e.multiline = true;
		e.variable = "words";
		SwfPlace p;
		p.character_id = 3 + i;
		p.depth = 2 + i;
		tags += swfDefineEditText(e) + swfPlaceObject2(p);
	}
	FieldMovie m(tags);
	ASSERT_TRUE(m.r);
	m.r->advance(0.0f, false);
	sprite_instance* movie = static_cast<sprite_instance*>(m.r->get_root_movie());
	character* under = movie->get_character_at_depth(2);
	character* over = movie->get_character_at_depth(3);
	ASSERT_TRUE(under && under->is(CLASS_EDIT_TEXT_CHARACTER) && over && over->is(CLASS_EDIT_TEXT_CHARACTER));
	edit_text_character* copy = static_cast<edit_text_character*>(under);
	edit_text_character* field = static_cast<edit_text_character*>(over);
	struct Case
	{
		const char* text;
		bool markup;
		const char* shown;
	} cases[] = {{"<font size='12'>ab</font>", true, "ab"}, {"ab ba", false, "ab ba"}, {"<b>ba</b>", true, "ba"}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		field->set_text_value(c.text, c.markup);
		for (int frame = 0; frame < 2; ++frame)
			m.r->advance(0.0f, false);
		std::string shown;
		for (const std::string& line : lines(field))
			shown += line.substr(line.find(':') + 1);
		EXPECT_EQ(shown, c.shown);
		EXPECT_EQ(lines(copy), lines(field));
	}
}

#include "swf/playback/sprite_instance.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/font.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vqswf;
using namespace kvtest;

namespace
{
std::string fieldTags(const std::string& variable, const std::string& text, int max_length = 0)
{
	SwfFont f;
	f.id = 1;
	f.name = "Field";
	f.glyphs = {swfSquareGlyph(400), swfSquareGlyph(300)};
	f.codes = {'a', 'b'};
	f.has_layout = true;
	f.advances = {500, 300};
	SwfEditText e;
	e.id = 2;
	e.has_font = true;
	e.font_id = 1;
	e.font_height = 240;
	e.variable = variable;
	e.has_text = !text.empty();
	e.text = text;
	e.has_max_length = max_length > 0;
	e.max_length = max_length;
	SwfPlace p;
	p.character_id = 2;
	p.depth = 1;
	p.has_name = true;
	p.name = "f";
	return swfDefineFont(f) + swfDefineEditText(e) + swfPlaceObject2(p);
}

SwfAsm& field(SwfAsm& a) { return a.pushString("f").getVariable(); }

// r = f.<member>
SwfAsm& readMember(SwfAsm& a, const char* into, const char* member)
{
	a.pushString(into);
	field(a).pushString(member).getMember().setVariable();
	return a;
}

edit_text_character* theField(const ScriptMovie& m)
{
	as_value v = m.var("f");
	as_object* o = v.to_object();
	return o && o->is(30) ? static_cast<edit_text_character*>(o) : nullptr;
}
} // namespace

TEST(TextFieldScript, BoundVariableIsWrittenAtCreationAndReadEveryFrame)
{
	SwfAsm a;
	a.pushString("seen").pushString("v").getVariable().setVariable();
	ScriptMovie m(a.bytes(), fieldTags("v", "<p>ab</p>", 1));
	ASSERT_TRUE(m.Root);
	edit_text_character* f = theField(m);
	ASSERT_NE(f, nullptr);
	// the initial text loses its mark-up; the field keeps max_length bytes
	EXPECT_EQ(f->get_text(), "a");
	EXPECT_EQ(m.text("seen"), "a");
	EXPECT_TRUE(f->get_active());

	m.env()->set_variable("v", as_value("ba"), array<with_stack_entry>());
	f->advance(0);
	EXPECT_EQ(f->get_text(), "b");
	// the variable receives the whole text, the field keeps max_length bytes
	f->set_text_value("bab", false);
	EXPECT_EQ(m.text("v"), "bab");
	EXPECT_EQ(f->get_text(), "b");
}

TEST(TextFieldScript, PathVariablesAndUnboundFields)
{
	ScriptMovie m(SwfAsm().bytes(), fieldTags("/:deep", "ab"));
	ASSERT_TRUE(m.Root);
	theField(m)->set_text_value("ba", false);
	EXPECT_EQ(m.text("deep"), "ba");
	m.env()->set_variable("deep", as_value("ab"), array<with_stack_entry>());
	theField(m)->advance(0);
	EXPECT_EQ(theField(m)->get_text(), "ab");
	ScriptMovie plain(SwfAsm().bytes(), fieldTags("", "ab"));
	ASSERT_TRUE(plain.Root);
	EXPECT_FALSE(theField(plain)->get_active());
}

TEST(TextFieldScript, MembersReadAndWriteTheFieldAndItsDefinition)
{
	SwfAsm a;
	field(a).pushString("textColor").pushInt(1193046).setMember();
	readMember(a, "color", "textColor");
	field(a).pushString("type").pushString("INPUT").setMember();
	readMember(a, "type1", "type");
	field(a).pushString("type").pushString("other").setMember();
	readMember(a, "type2", "type");
	field(a).pushString("border").pushBool(true).setMember();
	readMember(a, "bd", "border");
	field(a).pushString("backgroundColor").pushInt(0xFF00).setMember();
	readMember(a, "bg", "backgroundColor");
	readMember(a, "width", "textWidth");
	readMember(a, "before", "text");
	field(a).pushString("text").pushString("a").setMember();
	ScriptMovie m(a.bytes(), fieldTags("", "ab"));
	ASSERT_TRUE(m.Root);
	edit_text_character* f = theField(m);
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(m.number("color"), 1193046);
	EXPECT_EQ(f->m_color.r, 18);
	EXPECT_EQ(f->m_color.g, 52);
	EXPECT_EQ(f->m_color.b, 86);
	// a member a script stored reads back as stored
	EXPECT_EQ(m.text("type1"), "INPUT");
	EXPECT_EQ(m.text("type2"), "other");
	EXPECT_FALSE(f->get_def()->m_readonly);
	EXPECT_TRUE(f->can_handle_mouse_event());
	EXPECT_TRUE(m.var("bd").to_bool());
	EXPECT_TRUE(f->get_def()->m_border);
	EXPECT_EQ(m.number("bg"), 0xFF00);
	// (500 + 300) x 240 / 1024 twips in pixels
	EXPECT_FLOAT_EQ(static_cast<float>(m.number("width")), 800 * 240 / 1024.0f / 20.0f);
	EXPECT_EQ(m.text("before"), "ab");
	// an edit after a script's assignment: reading gives what the script wrote
	f->set_text_value("ab", false);
	as_value t;
	ASSERT_TRUE(f->get_member("text", &t));
	EXPECT_EQ(std::string(t.to_string()), "a");
	EXPECT_EQ(f->get_text(), "ab");
}

TEST(TextFieldScript, TextFormatsSetAndGetTheFieldsFormat)
{
	SwfAsm a;
	// black before: getTextFormat's colour includes the alpha
	a.pushString("g0").pushInt(0);
	field(a).pushString("getTextFormat").callMethod().setVariable();
	a.pushString("tf").pushInt(0).pushString("TextFormat").op(0x40).setVariable();
	a.pushString("tf").getVariable().pushString("size").pushInt(20).setMember();
	a.pushString("tf").getVariable().pushString("align").pushString("right").setMember();
	a.pushString("tf").getVariable().pushString("leftMargin").pushInt(3).setMember();
	a.pushString("tf").getVariable().pushString("font").pushString("Other").setMember();
	a.pushString("tf").getVariable().pushInt(1);
	field(a).pushString("setTextFormat").callMethod().pop();
	a.pushString("g").pushInt(0);
	field(a).pushString("getTextFormat").callMethod().setVariable();
	// not a text field: nothing happens
	a.pushString("tf").getVariable().pushInt(1);
	a.pushString("tf").getVariable().pushString("setTextFormat").callMethod().pop();
	ScriptMovie m(a.bytes(), fieldTags("", "ab"));
	ASSERT_TRUE(m.Root);
	edit_text_character* f = theField(m);
	ASSERT_NE(f, nullptr);
	as_object* g0 = m.var("g0").to_object();
	ASSERT_NE(g0, nullptr);
	EXPECT_TRUE(g0->is(33));
	as_value v;
	ASSERT_TRUE(g0->get_member("color", &v));
	EXPECT_EQ(v.to_number(), -16777216);
	ASSERT_TRUE(g0->get_member("font", &v));
	EXPECT_EQ(std::string(v.to_string()), "Field");

	EXPECT_EQ(f->m_text_height, 400.0f);
	EXPECT_EQ(f->m_alignment, edit_text_character_def::ALIGN_RIGHT);
	EXPECT_EQ(f->m_left_margin, 60.0f);
	ASSERT_TRUE(f->m_font);
	EXPECT_EQ(f->m_font->get_name(), "Other");
	as_object* g = m.var("g").to_object();
	ASSERT_NE(g, nullptr);
	ASSERT_TRUE(g->get_member("size", &v));
	EXPECT_EQ(v.to_number(), 20);
	ASSERT_TRUE(g->get_member("align", &v));
	EXPECT_EQ(std::string(v.to_string()), "right");
	ASSERT_TRUE(g->get_member("leftMargin", &v));
	EXPECT_EQ(v.to_number(), 3);
}

TEST(TextFieldScript, FormatNumbersAreClampedAndNanKeepsTheValue)
{
	SwfAsm a;
	a.pushString("tf").pushInt(0).pushString("TextFormat").op(0x40).setVariable();
	a.pushString("tf").getVariable().pushString("size").pushDouble(1e300).setMember();
	a.pushString("tf").getVariable().pushString("indent").pushDouble(-5).setMember();
	a.pushString("tf").getVariable().pushString("color").pushDouble(1e300).setMember();
	a.pushString("tf").getVariable().pushInt(1);
	field(a).pushString("setTextFormat").callMethod().pop();
	ScriptMovie m(a.bytes(), fieldTags("", "ab"));
	edit_text_character* f = theField(m);
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(f->m_text_height, 65535.0f);
	EXPECT_EQ(f->m_indent, 0.0f);

	smart_ptr<as_object> nan_format = new (swf::SMH_DEFAULT) as_object(m.Files.Player.get_ptr());
	nan_format->set_member("size", as_value(std::nan("")));
	f->m_text_height = 300;
	f->reset_format(nan_format.get_ptr());
	EXPECT_EQ(f->m_text_height, 300.0f);
}

TEST(TextFieldScript, TheTextFieldConstructorMakesAFieldOfItsOwn)
{
	SwfAsm a;
	a.pushString("t").pushInt(0).pushString("TextField").op(0x40).setVariable();
	a.pushString("t").getVariable().pushString("text").pushString("hi").setMember();
	ScriptMovie m(a.bytes());
	ASSERT_TRUE(m.Root);
	as_object* o = m.var("t").to_object();
	ASSERT_NE(o, nullptr);
	ASSERT_TRUE(o->is(30));
	edit_text_character* t = static_cast<edit_text_character*>(o);
	EXPECT_EQ(t->get_text(), "hi");
	ASSERT_TRUE(t->m_font);
	EXPECT_EQ(t->m_font->get_name(), "Times New Roman");
}

// Conversions that run a script while an action or a native holds an operand:
// an array whose element is a property calls its getter, and a getter defined
// in a placed clip runs on that clip's stack, which the caller is using too.
#include "swf/base/storage_meter.h"
#include "swf/playback/player.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_object.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace vqswf;

namespace
{
// In the clip's own frame: g() pushes 200 values (the clip's stack grows to a
// new block) and answers "x"; a = [g's property] shows its element.
SwfAsm arrayWithGetter()
{
	SwfAsm grow;
	grow.op(0x96, std::string(200, '\x03')).pushString("x").ret();
	SwfAsm s;
	s.defineFunction("g", {}, grow);
	s.pushString("a").pushInt(0).pushString("Array").newObject().setVariable();
	s.pushNull().pushString("g").getVariable().pushString("0").pushInt(3).pushString("a").getVariable();
	s.pushString("addProperty").callMethod().pop();
	// properties are added hidden; the array's text only shows what enumerates
	s.pushInt(1).pushInt(0).pushNull().pushString("a").getVariable().pushInt(4).pushString("ASSetPropFlags");
	s.callFunction().pop();
	return s;
}

// A movie whose clip "clip" (placed at depth 1) runs the actions in its first frame.
std::string clipRunning(const std::string& actions)
{
	SwfPlace place;
	place.character_id = 2;
	place.has_name = true;
	place.name = "clip";
	return swfDefineSprite(2, 1, swfDoAction(actions) + swfShowFrame() + swfTag(0, "")) + swfPlaceObject2(place);
}
} // namespace

TEST(ScriptStack, OperandsAndArgumentsSurviveAGetterThatMovesTheStack)
{
	struct Case
	{
		const char* name;
		SwfAsm use; // leaves r's value on the stack, with a pushed
		const char* expected;
	} cases[] = {
	    {"string length", SwfAsm().op(0x14), "1"},
	    {"char to ascii", SwfAsm().op(0x32), "120"},
	    {"to string", SwfAsm().op(0x4B), "x"},
	    {"add2, array first", SwfAsm().pushString("y").add2(), "xy"},
	    {"add2, array second", SwfAsm().pushString("y").op(0x4D).add2(), "yx"},
	    {"string add", SwfAsm().pushString("y").op(0x21), "xy"},
	    {"string equals", SwfAsm().pushString("x").op(0x13), "true"},
	    {"string less", SwfAsm().pushString("y").op(0x29), "true"},
	    {"less2", SwfAsm().pushString("w").op(0x4D).op(0x48), "true"},
	    {"get variable by the array's text", SwfAsm().getVariable(), "found"},
	    {"string extract", SwfAsm().pushInt(1).pushInt(1).op(0x15), "x"},
	    {"native argument", SwfAsm().pushInt(1).pushString("String").callFunction(), "x"},
	    {"method argument", SwfAsm().pushInt(1).pushString("y").pushString("concat").callMethod(), "yx"},
	};
	for (const Case& c : cases)
	{
		SwfAsm s = arrayWithGetter();
		s.pushString("x").pushString("found").setVariable();
		s.pushString("r").pushString("a").getVariable().raw(c.use.bytes(false)).setVariable();
		ScriptMovie m(SwfAsm().bytes(), clipRunning(s.bytes()));
		m.Root->advance(1.0f / 12, false);
		EXPECT_EQ(m.text("clip.r"), c.expected) << c.name;
	}
}

TEST(ScriptStack, TraceOfAnArrayWithAGetterShowsTheGetterResult)
{
	SwfAsm s = arrayWithGetter();
	s.pushString("a").getVariable().trace();
	ScriptMovie m(SwfAsm().bytes(), clipRunning(s.bytes()));
	m.Root->advance(1.0f / 12, false);
	ASSERT_FALSE(m.traces().empty());
	EXPECT_EQ(m.traces().back(), "x");
}

TEST(ScriptStack, DroppedValuesReleaseWhatTheyHoldAndPushesAboveThemStartClean)
{
	smart_ptr<player> p = new (swf::SMH_DEFAULT) player(nullptr);
	smart_ptr<as_object> object = new (swf::SMH_DEFAULT) as_object(p.get_ptr());
	const int refs = object->get_ref_count();
	as_environment env(p.get_ptr());
	const std::string long_text(100, 'x');

	// made slots, then their storage is counted as it stays
	for (int i = 0; i < 4; ++i)
		env.push(as_value(i));
	env.drop(4);
	const int64_t empty = storage_in_use();

	// a long text and an object: dropping releases both, whichever way they go
	env.push(as_value(long_text.c_str()));
	env.push(as_value(object.get_ptr()));
	EXPECT_GT(storage_in_use(), empty);
	EXPECT_EQ(object->get_ref_count(), refs + 1);
	env.drop_top();
	env.drop_top();
	EXPECT_EQ(object->get_ref_count(), refs);
	EXPECT_EQ(storage_in_use(), empty);

	// a number whose text form is long is dropped whole too
	env.push(as_value(-1.2345678901234e+300));
	EXPECT_STREQ(env.top(0).to_string(), "-1.2345678901234e+300");
	EXPECT_TRUE(env.top(0).text_on_heap());
	env.pop();
	EXPECT_EQ(storage_in_use(), empty);
	env.push(as_value(object.get_ptr()));
	env.set_stack_size(0);
	EXPECT_EQ(object->get_ref_count(), refs);

	// what a slot held before shows in none of the values made in it again
	struct Case
	{
		const char* name;
		as_value value;
		const char* text;
	} cases[] = {{"number", as_value(5), "5"},
	             {"boolean", as_value(true), "true"},
	             {"undefined", as_value(), "undefined"},
	             {"short text", as_value("ab"), "ab"}};
	for (const Case& c : cases)
	{
		env.push(as_value(long_text.c_str()));
		env.drop_top();
		as_value flagged(1);
		flagged.set_flags(as_value::READ_ONLY);
		env.push(flagged);
		EXPECT_STREQ(env.top(0).to_string(), "1");
		env.drop_top();
		env.push(c.value);
		EXPECT_EQ(env.top(0).get_type(), c.value.get_type()) << c.name;
		EXPECT_EQ(env.top(0).get_flags(), 0) << c.name;
		EXPECT_STREQ(env.top(0).to_string(), c.text) << c.name;
		EXPECT_FALSE(env.top(0).text_on_heap()) << c.name;
		env.drop_top();
	}
	as_value flagged(1);
	flagged.set_flags(as_value::READ_ONLY);
	for (int i = 0; i < 3; ++i)
		env.push(flagged);
	env.drop(3);
	env.push_made(2.5);
	env.push_made(false);
	env.push_made();
	for (int k = 0; k < 3; ++k)
		EXPECT_EQ(env.top(k).get_flags(), 0) << k;
	EXPECT_STREQ(env.top(2).to_string(), "2.5");
	EXPECT_STREQ(env.top(1).to_string(), "false");
	EXPECT_TRUE(env.top(0).is_undefined());
	env.drop(3);

	// a stack filled up to a size over made slots reads undefined there
	env.push(as_value(7));
	env.push(as_value(8));
	env.drop(2);
	env.set_stack_size(3);
	for (int k = 0; k < 3; ++k)
		EXPECT_TRUE(env.top(k).is_undefined()) << k;
	env.set_stack_size(0);
	EXPECT_EQ(storage_in_use(), empty);
}

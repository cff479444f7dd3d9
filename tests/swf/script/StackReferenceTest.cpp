// Conversions that run a script while an action or a native holds an operand:
// an array whose element is a property calls its getter, and a getter defined
// in a placed clip runs on that clip's stack, which the caller is using too.
#include "swf/playback/sprite_instance.h"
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

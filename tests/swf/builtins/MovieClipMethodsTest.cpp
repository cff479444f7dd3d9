// The movie clip methods as scripts call them on the clips of a writer-made
// movie, read and played by the player.

#include "swf/builtins/as_sprite.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "tests/support/SwfFixtures.h"
#include "tests/swf/support/ScriptExpr.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kvtest;
using namespace kvtest::expr;

namespace
{
Code clip(const std::string& method, const std::vector<Code>& args = {})
{
	return expr::method(var("clip"), method, args);
}
Code root(const std::string& method, const std::vector<Code>& args = {})
{
	return expr::method(var("_root"), method, args);
}
Code eq(const Code& a, const Code& b) { return a + b + Code{SwfAsm().op(0x49).bytes(false)}; }
Code instanceOf(const Code& a, const Code& ctor) { return a + ctor + Code{SwfAsm().op(0x54).bytes(false)}; }
Code frame() { return trace(member(var("clip"), "_currentframe")); }

struct FixtureCase
{
	const char* name;
	Code code;
	std::vector<std::string> expected;
	std::vector<std::string> errors;
};

void runFixtureCases(const std::vector<FixtureCase>& cases)
{
	for (const FixtureCase& c : cases)
	{
		ScriptMovie m(program(c.code), swfDisplayFixtureTags());
		EXPECT_EQ(m.traces(), c.expected) << c.name;
		std::vector<std::string> errors;
		for (const SwfLog::Line& line : m.Log.lines())
			// the fixture's sound is only defined with a sound handler
			if (line.error && line.text.find("export error") != 0)
				errors.push_back(line.text);
		EXPECT_EQ(errors, c.errors) << c.name;
	}
}
} // namespace

TEST(MovieClipMethods, FramesMoveByNumberTextAndLabel)
{
	runFixtureCases({
	    {"text", drop(clip("gotoAndStop", {str("5")})) + frame(), {"5"}, {}},
	    {"number", drop(clip("gotoAndStop", {num(5)})) + frame(), {"5"}, {}},
	    {"label", drop(clip("gotoAndPlay", {str("lbl")})) + frame() + trace(member(var("clip"), "_totalframes")),
	     {"3", "6"}, {}},
	    {"ignored values",
	     drop(clip("gotoAndStop", {boolean(true)})) + drop(clip("gotoAndStop", {undef()})) +
	         drop(clip("gotoAndStop", {num(std::nan(""))})) + frame(),
	     {"1"}, {}},
	    {"no argument", drop(clip("gotoAndStop")) + drop(clip("gotoAndPlay")) + frame(), {"1"},
	     {"error: sprite_goto_and_stop needs one arg\n", "error: sprite_goto_and_play needs one arg\n"}},
	    {"next at the end", drop(clip("gotoAndStop", {num(6)})) + drop(clip("nextFrame")) + frame(), {"6"}, {}},
	    {"prev at the start", drop(clip("prevFrame")) + frame() + drop(clip("nextFrame")) + frame() +
	                              drop(clip("nextFrame")) + drop(clip("prevFrame")) + frame(),
	     {"1", "2", "2"}, {}},
	    // a script member hides the method of that name for its clip only
	    {"member hides method",
	     setMember(var("clip"), "play", function({}, trace(str("own")))) + drop(clip("play")) +
	         drop(method(var("green"), "getDepth")) + trace(method(var("green"), "getDepth")),
	     {"own", "-16382"}, {}},
	});
}

TEST(MovieClipMethods, DepthsSeenByScripts)
{
	runFixtureCases({
	    {"timeline depths", trace(clip("getDepth")) + trace(root("getNextHighestDepth")) +
	                            trace(member(root("getInstanceAtDepth", {num(-16383)}), "_name")) +
	                            trace(root("getInstanceAtDepth", {num(3)})),
	     {"-16383", "0", "clip", "null"}, {}},
	    {"created clip", trace(method(root("createEmptyMovieClip", {str("e"), num(7)}), "getDepth")) +
	                         trace(root("getNextHighestDepth")) +
	                         trace(method(var("e"), "getNextHighestDepth")),
	     {"7", "8", "0"}, {}},
	    {"depth range ends", trace(method(root("createEmptyMovieClip", {str("lo"), num(-16384)}), "getDepth")) +
	                             trace(method(root("createEmptyMovieClip", {str("hi"), num(49151)}), "getDepth")) +
	                             trace(root("getNextHighestDepth")),
	     {"-16384", "49151", "49152"}, {}},
	    // 50000 would wrap among the timeline's objects, -20000 high above them
	    {"depths out of range",
	     trace(root("createEmptyMovieClip", {str("x"), num(50000)})) +
	         trace(root("createEmptyMovieClip", {str("y"), num(-20000)})) +
	         trace(root("attachMovie", {str("sym"), str("z"), num(1e10)})) +
	         trace(root("createTextField", {str("t"), num(65536), num(0), num(0), num(10), num(10)})) +
	         trace(root("getInstanceAtDepth", {num(-16383 + 65536)})) +
	         trace(clip("duplicateMovieClip", {str("d"), num(-1e300)})) + drop(clip("swapDepths", {num(50000)})) +
	         trace(clip("getDepth")) + trace(root("getNextHighestDepth")),
	     {"null", "null", "null", "null", "null", "null", "-16383", "0"},
	     {"swapDepths has received invalid arg\n"}},
	});
}

TEST(MovieClipMethods, SwapDepthsMovesAndExchanges)
{
	runFixtureCases({
	    {"free depth", drop(clip("swapDepths", {num(10)})) + trace(clip("getDepth")) +
	                       trace(root("getInstanceAtDepth", {num(-16383)})),
	     {"10", "null"}, {}},
	    {"own depth", drop(clip("swapDepths", {num(-16383)})) + trace(clip("getDepth")), {"-16383"}, {}},
	    {"with a clip", drop(clip("swapDepths", {var("green")})) + trace(clip("getDepth")) +
	                        trace(method(var("green"), "getDepth")),
	     {"-16382", "-16383"}, {}},
	    {"by depth of a clip", drop(clip("swapDepths", {num(-16382)})) + trace(clip("getDepth")) +
	                               trace(member(root("getInstanceAtDepth", {num(-16383)}), "_name")),
	     {"-16382", "green"}, {}},
	    {"refusals",
	     drop(clip("swapDepths")) + drop(clip("swapDepths", {num(std::nan(""))})) +
	         drop(clip("swapDepths", {str("x")})) + drop(root("swapDepths", {num(3)})) +
	         drop(clip("swapDepths", {make("Object")})) +
	         drop(method(method(root("createEmptyMovieClip", {str("e"), num(1)}), "createEmptyMovieClip",
	                            {str("inner"), num(1)}),
	                     "swapDepths", {var("clip")})),
	     {},
	     {"swapDepths needs one arg\n", "swapDepths has received invalid arg\n",
	      "swapDepths has received invalid arg\n", "can't do _root.swapDepths\n",
	      "It is impossible to swap NULL character\n", "MovieClips should have the same parent\n"}},
	});
}

TEST(MovieClipMethods, CreatingAndRemovingClips)
{
	const Code init = set("init", make("Object")) + setMember(var("init"), "tag", str("copied"));
	runFixtureCases({
	    {"attach", init + trace(member(root("attachMovie", {str("sym"), str("a"), num(5), var("init")}), "_totalframes")) +
	                   trace(member(var("a"), "tag")) + drop(method(var("a"), "removeMovieClip")) +
	                   trace(root("getInstanceAtDepth", {num(5)})) + trace(var("a")),
	     {"6", "copied", "null", "undefined"}, {}},
	    {"attach unknown", trace(root("attachMovie", {str("nothing"), str("a"), num(5)})), {"null"}, {}},
	    {"duplicate", init + trace(member(clip("duplicateMovieClip", {str("d"), num(3), var("init")}), "tag")) +
	                      trace(method(var("d"), "getDepth")) +
	                      trace(member(clip("duplicateMovieClip", {str("d2"), num(4), var("init"), num(1)}), "tag")),
	     {"copied", "3", "undefined"}, {}},
	    {"root stays", drop(root("removeMovieClip")) + trace(member(member(var("_root"), "clip"), "_name")) + drop(clip("removeMovieClip")) +
	                       trace(var("clip")),
	     {"clip", "undefined"}, {}},
	    {"argument counts",
	     trace(root("createEmptyMovieClip", {str("e")})) +
	         trace(root("createTextField", {str("t"), num(1), num(0), num(0), num(10)})) +
	         trace(root("attachMovie", {str("sym"), str("a")})) + trace(clip("duplicateMovieClip", {str("d")})),
	     {"undefined", "null", "undefined", "undefined"},
	     {"createEmptyMovieClip needs 2 args\n", "createTextField: the number of arguments must be 6\n",
	      "attachMovie needs 3 or 4 args\n", "duplicateMovieClip needs 2 or 3 args\n"}},
	    {"global MovieClip", set("m", make("MovieClip")) + trace(method(var("m"), "getDepth")) +
	                             trace(root("getInstanceAtDepth", {num(-16384)})) +
	                             trace(eq(member(var("m"), "_parent"), var("_root"))),
	     {"-16384", "null", "true"}, {}},
	    {"clips report the constructor",
	     trace(instanceOf(var("clip"), var("MovieClip"))) + trace(instanceOf(make("Object"), var("MovieClip"))),
	     {"true", "false"}, {}},
	});
}

TEST(MovieClipMethods, FrameRateAndFrameScripts)
{
	ScriptMovie m(program(drop(root("setFPS", {num(200)})) + drop(root("setFPS", {num(0.5)})) +
	                      drop(root("setFPS", {num(60), num(1)})) +
	                      drop(clip("addFrameScript", {num(2), function({}, trace(str("third")))})) +
	                      drop(clip("addFrameScript", {num(6), function({}, trace(str("never")))})) +
	                      drop(clip("addFrameScript", {num(-1), function({}, trace(str("never")))}))),
	              swfDisplayFixtureTags());
	ASSERT_TRUE(m.Root);
	const float header_period = m.Root->get_frame_period();
	EXPECT_FLOAT_EQ(header_period, 1.0f / 30.0f);

	ScriptMovie fast(program(drop(root("setFPS", {num(60)}))), swfDisplayFixtureTags());
	EXPECT_FLOAT_EQ(fast.Root->get_frame_period(), 1.0f / 60.0f);
	// a simulated second now holds 60 frames of the clip (which loops over 6)
	for (int i = 0; i < 60; ++i)
		fast.Root->advance(1.0f / 60.0f, false);
	EXPECT_EQ(fast.var("clip._currentframe").to_number(), 1);

	m.Log.clear();
	for (int i = 0; i < 3; ++i)
		m.Root->advance(header_period, false);
	EXPECT_EQ(m.traces(), std::vector<std::string>{"third"});
}

TEST(MovieClipMethods, HitTestBoundsAndShapes)
{
	// a triangle whose bounds hold (80, 10), which its shape does not
	const Code triangle = set("t", root("createEmptyMovieClip", {str("t"), num(1)})) +
	                      drop(method(var("t"), "beginFill", {num(0xFF)})) +
	                      drop(method(var("t"), "moveTo", {num(0), num(200)})) +
	                      drop(method(var("t"), "lineTo", {num(100), num(200)})) +
	                      drop(method(var("t"), "lineTo", {num(0), num(100)})) + drop(method(var("t"), "endFill"));
	const Code t = var("t");
	runFixtureCases({
	    {"point", trace(clip("hitTest", {num(50), num(50)})) + trace(clip("hitTest", {num(150), num(50)})) +
	                  trace(clip("hitTest", {num(50), num(50), boolean(true)})),
	     {"true", "false", "true"}, {}},
	    {"shape flag", triangle + trace(method(t, "hitTest", {num(80), num(110)})) +
	                       trace(method(t, "hitTest", {num(80), num(110), boolean(true)})) +
	                       trace(method(t, "hitTest", {num(10), num(190), boolean(true)})) +
	                       trace(method(t, "hitTest", {num(80), num(110), boolean(true), num(1)})),
	     {"true", "false", "true", "true"}, {}},
	    // only number values are read: numeric texts test the point (0, 0)
	    {"texts", trace(clip("hitTest", {str("150"), str("150")})) + trace(method(var("green"), "hitTest", {str("150"), str("150")})),
	     {"true", "false"}, {}},
	    {"target", trace(clip("hitTest", {var("green")})) + trace(clip("hitTest", {str("green")})) +
	                   trace(clip("hitTest", {str("nothing")})) + trace(clip("hitTest")),
	     {"true", "true", "false", "false"},
	     {"can't find target nothing\n", "hitTest: can't find target\n", "hitTest() wrong parameters\n"}},
	});
}

TEST(MovieClipMethods, DraggedClipIsLetGoWhenRemoved)
{
	ScriptMovie m(program(set("e", root("createEmptyMovieClip", {str("e"), num(1)})) +
	                      drop(method(var("e"), "startDrag")) + drop(clip("stopDrag"))),
	              swfDisplayFixtureTags());
	ASSERT_TRUE(m.Root);
	vqswf::character* dragged = m.Root->get_drag_character();
	ASSERT_TRUE(dragged);
	EXPECT_EQ(dragged->get_name(), vqswf::vq_string("e"));

	// the only references: the display list and the script variable
	m.env()->set_variable("e", vqswf::as_value(), vqswf::array<vqswf::with_stack_entry>());
	m.movie()->remove_display_object(dragged);
	// once collected, the clip goes: the root must not hold it, nor point at it
	vqswf::player* p = m.Files.Player.get_ptr();
	p->set_as_garbage();
	m.movie()->alive();
	p->clear_garbage();
	EXPECT_EQ(m.Root->get_drag_character(), nullptr);
	m.Root->notify_mouse_state(40, 40, 0);
	m.Root->advance(m.Root->get_frame_period(), false);
}

TEST(MovieClipMethods, ClipRemovingItselfFinishesItsScript)
{
	const Code handler = drop(method(var("this"), "removeMovieClip")) + trace(member(var("this"), "_name")) +
	                     drop(method(var("this"), "unloadMovie")) + drop(method(var("this"), "removeMovieClip"));
	ScriptMovie m(program(drop(root("createEmptyMovieClip", {str("e"), num(1)})) +
	                      setMember(root("getInstanceAtDepth", {num(1)}), "onEnterFrame", function({}, handler))),
	              swfDisplayFixtureTags());
	ASSERT_TRUE(m.Root);
	m.Log.clear();
	m.Root->advance(m.Root->get_frame_period(), false);
	m.Root->advance(m.Root->get_frame_period(), false);
	EXPECT_EQ(m.traces(), std::vector<std::string>{"e"});
	EXPECT_EQ(m.movie()->get_character_at_depth(16385), nullptr);
}

TEST(MovieClipMethods, GlobalMovieClipWithoutARootGivesUndefined)
{
	vqswf::smart_ptr<vqswf::player> p = new vqswf::player(nullptr);
	vqswf::as_environment env(p.get_ptr());
	vqswf::as_value result;
	vqswf::fn_call fn(&result, nullptr, nullptr, &env, 0, env.get_stack_size() - 1);
	vqswf::as_global_movieclip_ctor(fn);
	EXPECT_TRUE(result.is_undefined());
}

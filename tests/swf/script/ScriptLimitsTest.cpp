// Movies that would grow without end: the scripts are stopped within their
// run, the log says why once, and the movie plays on.
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/script_limits.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace vqswf;

namespace
{
// a thousand undefined values in one push record
SwfAsm pushThousand() { return SwfAsm().op(0x96, std::string(1000, '\x03')); }

SwfAsm loopForever(const SwfAsm& body)
{
	SwfAsm a;
	a.label("top").raw(body.bytes(false)).jump("top");
	return a;
}
} // namespace

TEST(ScriptLimits, RunawayScriptsStopAndTheMoviePlaysOn)
{
	// f calls frame 2 twice, and frame 2 leaves a thousand values and calls f
	SwfAsm calls;
	calls.pushInt(2).op(0x9E).pushInt(2).op(0x9E);
	SwfAsm frameCalls;
	frameCalls.defineFunction("f", {}, calls).pushInt(0).pushString("f").callFunction();
	SwfAsm grow = pushThousand();
	grow.pushInt(0).pushString("f").callFunction();

	// s = "x"; for (;;) s = s + s
	SwfAsm twice;
	twice.pushString("s").pushString("s").getVariable().pushString("s").getVariable().add2().setVariable();
	SwfAsm doubling;
	doubling.pushString("s").pushString("x").setVariable().raw(loopForever(twice).bytes(false));

	// a = []; for (;;) a.push(new Object())
	SwfAsm keep;
	keep.pushInt(0).pushString("Object").newObject();
	keep.pushInt(1).pushString("a").getVariable().pushString("push").callMethod().pop();
	SwfAsm objects;
	objects.pushString("a").pushInt(0).pushString("Array").newObject().setVariable().raw(loopForever(keep).bytes(false));

	struct Case
	{
		const char* name;
		std::string first;
		std::string second;
		const char* why;
	} cases[] = {
	    {"frame calls that call themselves", frameCalls.bytes(), grow.bytes(), "action budget"},
	    {"pushes in a loop", loopForever(pushThousand()).bytes(), "", "script memory"},
	    {"a string doubled in a loop", doubling.bytes(), "", "string"},
	    {"objects kept in a loop", objects.bytes(), "", "action budget"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// the second frame runs only when called; the first stops the movie
		SwfAsm define;
		define.defineFunction("g", {}, SwfAsm().pushString("after").pushInt(1).setVariable()).op(0x07);
		const std::string second = c.second.empty() ? SwfAsm().bytes() : c.second;
		SwfLog log;
		MovieFiles files;
		// the default bound holds the largest array; a smaller one is met sooner
		files.Player->set_script_memory_bound(16 << 20);
		movie_def_impl* def = files.load("runaway.swf", scriptMovie({define.bytes(false) + c.first, second}));
		ASSERT_TRUE(def);
		smart_ptr<root> r = def->create_instance();
		files.Player->set_root(r.get_ptr());
		sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
		movie->do_actions();
		as_environment* env = movie->get_environment();
		EXPECT_EQ(log.countContaining(c.why), 1) << "stopped once, saying why";
		EXPECT_LT(env->get_stack_size(), 100) << "what the stopped run left is gone";
		if (std::string(c.why) == "string")
		{
			EXPECT_LE(env->get_variable("s", array<with_stack_entry>()).to_vq_string().size(), kMaxScriptString);
		}

		// the movie goes on: the next run of scripts works
		movie->call_method("g", nullptr, 0);
		EXPECT_EQ(env->get_variable("after", array<with_stack_entry>()).to_number(), 1);
		r->advance(1.0f / 12, false);
	}
}

#include "swf/builtins/as_global.h"
#include "swf/playback/player.h"
#include "swf/script/as_object.h"
#include "tests/swf/support/ScriptExpr.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvtest;
using namespace kvtest::expr;

TEST(GlobalFunctions, ScriptsReachTheGlobalsAndTheirResults)
{
	runCases({
	    {"trace of undefined", call("trace", {undef()}), {"undefined"}},
	    {"trace without argument", call("trace"), {"undefined"}},
	    {"trace of true and a number", call("trace", {boolean(true)}) + call("trace", {num(0.1)}), {"true", "0.1"}},
	    {"Math in any case", trace(member(var("Math"), "PI")) + trace(member(var("math"), "pi")) +
	                             trace(member(var("MATH"), "Pi")),
	     {"3.1415926535898", "3.1415926535898", "3.1415926535898"}},
	    {"getVersion", trace(call("getVersion")), {"LINUX"}},
	    {"global $version", trace(member(var("_global"), "$version")), {"vqSWF"}},
	    {"parseInt", trace(call("parseInt", {str("42")})) + trace(call("parseInt", {str("  -7")})) +
	                     trace(call("parseInt", {str("12px")})) + trace(call("parseInt", {str("")})) +
	                     trace(call("parseInt", {str("0x10")})) + trace(call("parseInt")) +
	                     trace(call("parseInt", {str("99999999999")})),
	     {"42", "-7", "NaN", "NaN", "NaN", "NaN", "2147483647"}},
	    {"parseFloat", trace(call("parseFloat", {str("3.5")})) + trace(call("parseFloat", {str("3.5 ")})) +
	                       trace(call("parseFloat", {str("1e3")})) + trace(call("parseFloat")) +
	                       trace(call("parseFloat", {str("1"), str("2")})),
	     {"3.5", "NaN", "1000", "NaN", "NaN"}},
	    {"isNaN", trace(call("isNaN", {str("abc")})) + trace(call("isNaN", {undef()})) + trace(call("isNaN")) +
	                  trace(call("isNaN", {num(1), num(2)})) + trace(call("isNaN", {num(1)})),
	     {"false", "true", "true", "true", "false"}},
	    {"constructors", trace(call("String")) + trace(call("Number", {str("12abc")})) +
	                         trace(call("Boolean", {str("false")})) + trace(make("Number", {str("5")})),
	     {"", "0", "true", "5"}},
	    {"NetConnection", set("c", make("NetConnection")) + trace(method(var("c"), "connect", {null()})) +
	                          trace(method(var("c"), "connect")) + trace(method(var("c"), "connect", {undef()})) +
	                          trace(method(var("c"), "connect", {str("rtmp://x")})) +
	                          trace(method(var("c"), "connect", {null(), num(1)})) + traceNames(var("c")),
	     {"true", "false", "false", "false", "false", "connect"}},
	});
}

TEST(GlobalFunctions, ParseIntWithRadixLogsAndReadsDecimal)
{
	ScriptMovie m(program(trace(call("parseInt", {str("42"), num(16)}))));
	EXPECT_EQ(m.traces(), std::vector<std::string>{"42"});
	EXPECT_EQ(m.Log.count("parseInt: radix is not yet supported\n"), 1);
}

TEST(GlobalFunctions, NetStreamLogsEachUse)
{
	ScriptMovie m(program(drop(call("NetStream")) + drop(make("NetStream"))));
	EXPECT_EQ(m.Log.count("video requires FFMPEG library\n"), 2);
}

TEST(GlobalFunctions, GlobalsAreNotEnumerable)
{
	ScriptMovie m(program(traceNames(var("_global")) + traceNames(var("Math"))));
	EXPECT_TRUE(m.traces().empty());
}

TEST(GlobalFunctions, SetIntervalListsARecordThatNeverFires)
{
	// o.tick counts calls; the record is made from o and "tick"
	const Code counter = set("o", make("Object")) + set("calls", num(0)) +
	                     setMember(var("o"), "tick",
	                               function({}, set("calls", call("Number", {var("calls")}) +
	                                                             Code{SwfAsm().pushInt(1).add2().bytes(false)})));
	ScriptMovie m(program(counter + set("id", call("setInterval", {var("o"), str("tick"), num(100), num(7)})) +
	                      set("bad", call("setInterval", {function({}, Code{}), num(100)})) +
	                      set("notfn", call("setInterval", {var("o"), str("missing"), num(100)}))));
	ASSERT_TRUE(m.Root);
	vqswf::as_object* record = m.var("id").to_object();
	ASSERT_TRUE(record);
	EXPECT_TRUE(record->is(35));
	EXPECT_TRUE(m.var("bad").is_null());
	EXPECT_TRUE(m.var("notfn").is_null());
	EXPECT_EQ(m.Root->get_listener().size(), 1);
	for (int i = 0; i < 10; ++i)
		m.Root->advance(0.2f, false);
	EXPECT_EQ(m.number("calls"), 0);

	ScriptMovie cleared(program(counter + set("id", call("setInterval", {var("o"), str("tick"), num(100)})) +
	                            drop(call("clearInterval", {num(5)})) + drop(call("clearInterval", {var("id")}))));
	ASSERT_TRUE(cleared.Root);
	EXPECT_EQ(cleared.Root->get_listener().size(), 0);
}

TEST(GlobalFunctions, IntervalsWithoutAMovieEnterNoList)
{
	MovieFiles files;
	vqswf::as_environment env(files.Player.get_ptr());
	vqswf::as_value o(new (swf::SMH_DEFAULT) vqswf::as_object(files.Player.get_ptr()));
	o.to_object()->set_member("m", vqswf::as_value(vqswf::as_global_isnan));
	env.push(vqswf::as_value(100));
	env.push(vqswf::as_value("m"));
	env.push(o);
	vqswf::as_value result;
	vqswf::fn_call two(&result, nullptr, nullptr, &env, 2, 2);
	vqswf::as_global_setinterval(two);
	EXPECT_TRUE(result.is_null());
	vqswf::fn_call three(&result, nullptr, nullptr, &env, 3, 2);
	vqswf::as_global_setinterval(three);
	ASSERT_TRUE(result.to_object());
	EXPECT_TRUE(result.to_object()->is(35));
	env.push(result);
	vqswf::fn_call clear(nullptr, nullptr, nullptr, &env, 1, env.get_stack_size() - 1);
	vqswf::as_global_clearinterval(clear);
	vqswf::fn_call flags(nullptr, nullptr, nullptr, &env, 1, env.get_stack_size() - 1);
	SwfLog log;
	vqswf::as_global_assetpropflags(flags);
	EXPECT_EQ(log.count("error: assetpropflags for NULL object\n"), 0);
}

TEST(GlobalFunctions, AsSetPropFlagsFollowsTheMovieVersion)
{
	// o has a and b; the case's calls run, then the enumerable names are
	// listed and a is assigned 9 and read back
	const Code object = set("o", make("Object")) + setMember(var("o"), "a", num(1)) + setMember(var("o"), "b", num(2));
	const Code hideA = drop(call("ASSetPropFlags", {var("o"), array({str("a")}), num(1), num(0)}));
	struct Case
	{
		const char* name;
		int version;
		Code calls;
		std::vector<std::string> names;
		const char* a;
	} cases[] = {
	    {"null list and zero flags hide all", 6, drop(call("ASSetPropFlags", {var("o"), null(), num(0), num(0)})), {},
	     "9"},
	    {"version 6 keeps the old bits", 6, hideA + drop(call("ASSetPropFlags", {var("o"), array({str("a")}), num(4)})),
	     {"b"}, "1"},
	    {"version 5 clears all bits first", 5,
	     hideA + drop(call("ASSetPropFlags", {var("o"), array({str("a")}), num(4)})), {"a", "b"}, "1"},
	    {"clear flags given, non-texts skipped", 6,
	     drop(call("ASSetPropFlags", {var("o"), null(), num(1), num(0)})) +
	         drop(call("ASSetPropFlags", {var("o"), array({str("b"), num(3)}), num(0), num(1)})),
	     {"b"}, "9"},
	};
	for (const Case& c : cases)
	{
		const Code script =
		    object + c.calls + traceNames(var("o")) + setMember(var("o"), "a", num(9)) + trace(member(var("o"), "a"));
		MovieFiles files;
		vqswf::movie_def_impl* def = files.load(
		    "flags.swf", swfMovie(swfDoAction(program(script)) + swfShowFrame() + swfTag(0, ""), false, c.version));
		ASSERT_TRUE(def) << c.name;
		SwfLog log;
		vqswf::smart_ptr<vqswf::root> r = def->create_instance();
		files.Player->set_root(r.get_ptr());
		static_cast<vqswf::sprite_instance*>(r->get_root_movie())->do_actions();
		std::vector<std::string> traced;
		for (const SwfLog::Line& l : log.lines())
			if (!l.error)
				traced.push_back(l.text.substr(0, l.text.size() - 1));
		ASSERT_FALSE(traced.empty()) << c.name;
		EXPECT_EQ(traced.back(), c.a) << c.name;
		traced.pop_back();
		std::sort(traced.begin(), traced.end());
		EXPECT_EQ(traced, c.names) << c.name;
	}
}

TEST(GlobalFunctions, AsSetPropFlagsWithoutObjectLogs)
{
	ScriptMovie m(program(drop(call("ASSetPropFlags", {num(3)})) + drop(call("ASSetPropFlags"))));
	EXPECT_EQ(m.Log.count("error: assetpropflags for NULL object\n"), 2);
}

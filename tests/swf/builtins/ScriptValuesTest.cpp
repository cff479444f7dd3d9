// Array, String, Number, Boolean, Math and Date as movie scripts use them.

#include "swf/builtins/as_array.h"
#include "swf/builtins/as_builtins.h"
#include "swf/builtins/as_date.h"
#include "swf/builtins/as_string.h"
#include "swf/playback/player.h"
#include "swf/script/as_function.h"
#include "swf/script/script_limits.h"
#include "tests/swf/support/ScriptExpr.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace kvtest;
using namespace kvtest::expr;

namespace
{
Code s(const std::string& text, const std::string& name, const std::vector<Code>& args = {})
{
	return trace(method(str(text), name, args));
}

// "é" as UTF-8
const std::string kE = "\xc3\xa9";
} // namespace

TEST(ScriptArray, LiteralsConstructorAndMethods)
{
	std::vector<Code> eleven;
	for (int i = 0; i <= 10; ++i)
		eleven.push_back(num(i));
	runCases({
	    {"literal", set("a", array({num(1), str("a"), boolean(true)})) + trace(member(var("a"), "length")) +
	                    trace(member(var("a"), "0")) + trace(member(var("a"), "1")) + trace(var("a")),
	     {"3", "1", "a", "1,a,true"}},
	    {"constructor forms", trace(member(make("Array"), "length")) + trace(make("Array", {num(2)})) +
	                              trace(member(make("Array", {num(2.5)}), "length")) +
	                              trace(member(make("Array", {num(-1)}), "length")) +
	                              trace(make("Array", {num(1), num(2)})) + trace(call("Array", {str("x")})),
	     {"0", "undefined,undefined", "2", "0", "1,2", ""}},
	    {"push and pop", set("a", array({num(1), num(2), num(3)})) + trace(method(var("a"), "push", {num(4)})) +
	                         trace(var("a")) + trace(method(var("a"), "push", {num(5), num(6)})) + trace(var("a")) +
	                         trace(method(var("a"), "pop")) + trace(member(var("a"), "length")) +
	                         trace(method(array({}), "pop")),
	     {"4", "1,2,3,4", "5", "1,2,3,4,5", "5", "4", "undefined"}},
	    {"text order of names", trace(array(eleven)), {"0,1,10,2,3,4,5,6,7,8,9"}},
	    {"added members count", set("a", array({num(1)})) + setMember(var("a"), "name", str("n")) +
	                                trace(member(var("a"), "length")) + trace(var("a")),
	     {"2", "1,n"}},
	    {"length is not assignable", set("a", array({num(1), num(2)})) + setMember(var("a"), "length", num(0)) +
	                                     trace(member(var("a"), "length")),
	     {"2"}},
	    {"array holding itself", set("a", array({num(1)})) + drop(method(var("a"), "push", {var("a")})) +
	                                 set("b", array({var("a")})) + drop(method(var("a"), "push", {var("b")})) +
	                                 trace(var("a")),
	     {"1,,"}},
	});
}

TEST(ScriptArray, DeeplyNestedArraysConvertWithoutEnd)
{
	MovieFiles files;
	auto chain = [&](int depth) {
		vqswf::smart_ptr<vqswf::as_array> inner = new vqswf::as_array(files.Player.get_ptr());
		inner->push(vqswf::as_value(1));
		for (int i = 1; i < depth; ++i)
		{
			vqswf::smart_ptr<vqswf::as_array> outer = new vqswf::as_array(files.Player.get_ptr());
			outer->push(vqswf::as_value(inner.get_ptr()));
			inner = outer;
		}
		return std::string(inner->to_string());
	};
	EXPECT_EQ(chain(10), "1");
	// past the nesting bound the innermost arrays read as empty
	EXPECT_EQ(chain(100000), "");
}

TEST(ScriptArray, ArraysHeldManyTimesOverConvertInBoundedWork)
{
	MovieFiles files;
	// each level holds the level below `width` times: width^depth conversions
	// of the innermost array when each occurrence is converted afresh
	auto lattice = [&](int width, int depth) {
		vqswf::smart_ptr<vqswf::as_array> inner = new vqswf::as_array(files.Player.get_ptr());
		inner->push(vqswf::as_value(1));
		for (int i = 1; i < depth; ++i)
		{
			vqswf::smart_ptr<vqswf::as_array> outer = new vqswf::as_array(files.Player.get_ptr());
			for (int k = 0; k < width; ++k)
				outer->push(vqswf::as_value(inner.get_ptr()));
			inner = outer;
		}
		return inner;
	};
	// small ones convert in full
	std::string nine = lattice(3, 3)->to_string();
	EXPECT_EQ(nine, "1,1,1,1,1,1,1,1,1");

	// 8^20 occurrences: outside a run the conversion stops converting after a
	// bound, and the text it made is still a list of the innermost elements
	vqswf::smart_ptr<vqswf::as_array> huge = lattice(8, 20);
	const std::string outside = huge->to_string();
	EXPECT_FALSE(outside.empty());
	EXPECT_EQ(outside.find_first_not_of("1,"), std::string::npos);

	// in a run each nested conversion is paid for, and the budget ends the run
	files.Player->set_action_budget(10000);
	{
		vqswf::script_run run(files.Player.get_ptr());
		huge->to_string();
		EXPECT_TRUE(vqswf::script_run::stopped());
	}
}

TEST(ScriptArray, HugeCountsAreCapped)
{
	ScriptMovie m(program(trace(member(make("Array", {num(1e20)}), "length")) +
	                      trace(member(make("Array", {num(-1e20)}), "length"))));
	EXPECT_EQ(m.traces(), (std::vector<std::string>{"262144", "0"}));
	EXPECT_EQ(m.Log.countContaining("Array: "), 1);
}

TEST(ScriptArray, LiteralCountBeyondTheStackPopsWhatThereIs)
{
	// two items under a count of 1e9, the stack empty below them
	const Code made{SwfAsm().pushInt(1).pushInt(2).pushDouble(1e9).initArray().storeRegister(1).pop().bytes(false)};
	ScriptMovie m(program(made + trace(member(Code{SwfAsm().pushRegister(1).bytes(false)}, "length"))));
	EXPECT_EQ(m.traces(), std::vector<std::string>{"2"});
}

TEST(ScriptString, MethodsCountCharactersOfUtf8Text)
{
	runCases({
	    {"length counts bytes", trace(member(str("abc"), "length")) + trace(member(str(kE + kE), "length")) +
	                                s(kE + kE, "substring", {num(1)}) + s(kE + "x", "charAt", {num(0)}),
	     {"3", "4", kE, kE}},
	    {"charAt and charCodeAt", s("abc", "charAt", {num(1)}) + s("abc", "charAt", {num(3)}) +
	                                  s("abc", "charAt") + s("abc", "charCodeAt", {num(0)}) +
	                                  s("abc", "charCodeAt", {num(-1)}) + s("abc", "charCodeAt", {num(3)}) +
	                                  s("a" + kE, "charCodeAt", {num(1)}),
	     {"b", "undefined", "a", "97", "NaN", "NaN", "233"}},
	    {"fromCharCode", s("", "fromCharCode", {num(72), num(105)}) + s("", "fromCharCode", {num(0)}) +
	                         s("", "fromCharCode", {num(233)}) + s("", "fromCharCode", {num(-5), num(1e300)}),
	     {"Hi", "", kE, ""}},
	    {"indexOf", s("abcb", "indexOf", {str("b")}) + s("abcb", "indexOf", {str("b"), num(2)}) +
	                    s("abcb", "indexOf", {str("z")}) + s("abcb", "indexOf") +
	                    s("abcb", "indexOf", {str("b"), num(-5)}) + s("abcb", "indexOf", {str("b"), num(99)}) +
	                    s("abcb", "indexOf", {str(""), num(4)}) + s(kE + kE + "b", "indexOf", {str("b")}),
	     {"1", "3", "-1", "-1", "1", "-1", "4", "2"}},
	    {"lastIndexOf", s("abcb", "lastIndexOf", {str("b")}) + s("abc", "lastIndexOf", {str("x")}) +
	                        s("abcb", "lastIndexOf", {str("b"), num(2)}) + s("abcb", "lastIndexOf", {str("")}) +
	                        s(kE + "b", "lastIndexOf", {str("")}) + s("abcb", "lastIndexOf", {str("b"), num(1e10)}),
	     {"3", "-1", "3", "4", "2", "-1"}},
	    {"substring", s("abcdef", "substring", {num(4), num(1)}) + s("abcdef", "substring", {num(-3)}) +
	                      s("abcdef", "substring", {num(2)}) + s("abcdef", "substring", {num(1e300), num(-1e300)}) +
	                      s("abcdef", "substring"),
	     {"bcd", "abcdef", "cdef", "abcdef", "abcdef"}},
	    {"slice", s("abcdef", "slice", {num(-2)}) + s("abcdef", "slice", {num(1), num(-1)}) +
	                  s("abcdef", "slice", {num(4), num(2)}) + s("abcdef", "slice", {num(-1e20)}),
	     {"ef", "bcde", "", "abcdef"}},
	    {"substr", s("abcdef", "substr", {num(1), num(3)}) + s("abcdef", "substr", {num(-2)}) +
	                   s("abcdef", "substr", {num(2), num(0)}) + s("abcdef", "substr"),
	     {"bcd", "abcdef", "undefined", "undefined"}},
	    {"case", s("aB" + kE, "toUpperCase") + s("Ab", "toLowerCase") + s("x", "concat", {num(1), boolean(true)}),
	     {"AB" + kE, "ab", "x1true"}},
	    {"split", s("a,b,c", "split", {str(",")}) + trace(member(method(str("a,b,"), "split", {str(",")}), "length")) +
	                  trace(member(method(str(",a"), "split", {str(",")}), "length")) +
	                  s("a" + kE + "c", "split", {str("")}) + s("abc", "split", {str(","), num(0)}) +
	                  s("a,b,c", "split", {str(","), num(2)}) +
	                  trace(member(method(str(""), "split", {str(",")}), "length")) +
	                  s("a::b", "split", {str("::")}),
	     {"a,b,c", "2", "2", "a," + kE + ",c", "", "a,b", "0", "a,b"}},
	    {"cut sequence at the end", s("ab\xc3", "split", {str("")}) + s("ab\xe2\x82", "substring", {num(1)}) +
	                                    trace(member(method(str("a\xc3"), "split", {str("x")}), "length")),
	     {"a,b", "b", "1"}},
	});
}

TEST(ScriptNumber, ToStringWithRadixAndBooleans)
{
	auto n = [](double v, const std::vector<Code>& args) { return trace(method(num(v), "toString", args)); };
	runCases({
	    {"radixes", n(255, {num(16)}) + n(255, {num(2)}) + n(35, {num(36)}) + n(0, {num(8)}) + n(10, {num(1)}) +
	                    n(10, {num(37)}) + n(0.1, {}) + n(NAN, {}),
	     {"FF", "11111111", "Z", "0", "", "", "0.1", "NaN"}},
	    {"negative and non-finite", n(-255, {num(16)}) + n(INFINITY, {num(2)}) + n(NAN, {num(10)}) +
	                                    n(1e20, {num(10)}) + n(-2147483648.0, {num(16)}) + n(255, {num(1e10)}),
	     {"-FF", "inf", "NaN", "2147483647", "-80000000", ""}},
	    {"valueOf and booleans", trace(method(num(3), "valueOf")) + trace(method(boolean(true), "toString")) +
	                                 trace(method(boolean(false), "valueOf")),
	     {"undefined", "true", "undefined"}},
	});
}

TEST(ScriptMath, FunctionsAndConstants)
{
	auto m = [](const std::string& f, const std::vector<Code>& args) { return trace(method(var("Math"), f, args)); };
	runCases({
	    {"round", m("round", {num(0.5)}) + m("round", {num(-0.5)}) + m("round", {num(-1.5)}) + m("round", {num(2.5)}),
	     {"1", "0", "-1", "3"}},
	    {"max and min", m("max", {num(1), num(NAN)}) + m("max", {num(NAN), num(1)}) +
	                        m("max", {num(3), num(7), num(9)}) + m("min", {num(3), num(7)}),
	     {"NaN", "1", "7", "3"}},
	    {"abs", m("abs", {num(-0.0)}) + m("abs", {num(-INFINITY)}), {"0", "inf"}},
	    {"no arguments read undefined", m("max", {}) + m("sqrt", {}) + m("atan2", {num(1)}), {"NaN", "NaN", "NaN"}},
	    {"library functions", m("floor", {num(-1.5)}) + m("pow", {num(2), num(10)}) + m("sqrt", {num(-1)}) +
	                              m("log", {num(0)}) + m("atan2", {num(1), num(1)}),
	     {"-2", "1024", "NaN", "-inf", "0.78539816339745"}},
	    {"constants", trace(member(var("Math"), "SQRT2")) + trace(member(var("Math"), "E")),
	     {"1.4142135623731", "2.718281828459"}},
	});
}

TEST(ScriptMath, RandomStaysInTheUnitInterval)
{
	Code code;
	for (int i = 0; i < 50; ++i)
		code = code + trace(method(var("Math"), "random"));
	ScriptMovie m(program(code));
	ASSERT_EQ(m.traces().size(), 50u);
	for (const std::string& t : m.traces())
	{
		const double v = std::atof(t.c_str());
		EXPECT_GE(v, 0.0);
		EXPECT_LE(v, 1.0);
	}
}

TEST(ScriptDate, GettersMatchLocalTimeInTheFixedZone)
{
	setenv("TZ", "Asia/Kathmandu", 1);
	tzset();
	const std::time_t before = std::time(nullptr);
	ScriptMovie m(program(set("d", make("Date")) + set("x", make("Date", {num(2010), num(1), num(1)}))));
	vqswf::as_object* object = m.var("d").to_object();
	ASSERT_TRUE(object && object->is(29));
	const std::time_t t = static_cast<std::time_t>(static_cast<vqswf::as_date*>(object)->get_time());
	EXPECT_GE(t, before);
	EXPECT_EQ(m.Log.count("Additional parameters are not supported yet\n"), 1);
	std::tm tm;
	localtime_r(&t, &tm);
	const char* getters[] = {"getDate",  "getDay",    "getFullYear", "getHours", "getMilliseconds",
	                         "getMinutes", "getMonth", "getSeconds",  "getTime",  "getYear"};
	const double expected[] = {double(tm.tm_mday), double(tm.tm_wday), double(tm.tm_year + 1900), double(tm.tm_hour), 0,
	                           double(tm.tm_min),  double(tm.tm_mon),  double(tm.tm_sec),         double(t) * 1000.0,
	                           double(tm.tm_year)};
	for (int i = 0; i < 10; ++i)
	{
		vqswf::as_value method;
		ASSERT_TRUE(object->get_member(getters[i], &method)) << getters[i];
		vqswf::as_value result = vqswf::call_method(method, m.env(), vqswf::as_value(object), 0, 0);
		EXPECT_EQ(result.to_number(), expected[i]) << getters[i];
		// taken to another object it gives nothing
		vqswf::as_value other(new (swf::SMH_DEFAULT) vqswf::as_object(m.Files.Player.get_ptr()));
		EXPECT_TRUE(vqswf::call_method(method, m.env(), other, 0, 0).is_undefined()) << getters[i];
	}
}

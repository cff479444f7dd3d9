// Color, ColorTransform, Transform, Point and Matrix as movie scripts use
// them, with hand-computed results.

#include "swf/builtins/as_color.h"
#include "swf/playback/character.h"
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
Code geom(const std::string& cls, const std::vector<Code>& args = {})
{
	return makeMethod(member(var("flash"), "geom"), cls, args);
}
Code call(const char* object, const std::string& name, const std::vector<Code>& args = {})
{
	return expr::method(var(object), name, args);
}
Code traceMembers(const Code& object, const std::vector<std::string>& names)
{
	Code out;
	for (const std::string& n : names)
		out = out + trace(member(object, n));
	return out;
}
const std::vector<std::string> kTransformNames = {"ra", "rb", "ga", "gb", "ba", "bb", "aa", "ab"};
const std::vector<std::string> kCtNames = {"redMultiplier",   "greenMultiplier", "blueMultiplier",
                                           "alphaMultiplier", "redOffset",       "greenOffset",
                                           "blueOffset",      "alphaOffset"};

void runOnFixture(const std::vector<ScriptCase>& cases)
{
	for (const ScriptCase& c : cases)
	{
		ScriptMovie m(program(c.code), swfDisplayFixtureTags());
		EXPECT_EQ(m.traces(), c.expected) << c.name;
	}
}

// the clip's local colour transform, read from outside
vqswf::cxform clipCxform(ScriptMovie& m)
{
	vqswf::as_value v = m.var("clip");
	return static_cast<vqswf::character*>(v.to_object())->get_cxform();
}
} // namespace

TEST(ScriptColor, RgbAndTransformRoundTrips)
{
	runOnFixture({
	    {"setRGB then getRGB",
	     set("c", make("Color", {var("clip")})) + drop(call("c", "setRGB", {num(0xFF8000)})) +
	         trace(call("c", "getRGB")) + drop(call("c", "setRGB", {num(0x12345678)})) + trace(call("c", "getRGB")),
	     {"16744448", "3430008"}},
	    {"untouched transform",
	     set("c", make("Color", {var("clip")})) + traceMembers(call("c", "getTransform"), kTransformNames),
	     {"100", "255", "100", "255", "100", "255", "100", "255"}},
	    {"refusals", trace(make("Color", {str("clip")})) + trace(make("Color")) +
	                     trace(make("Color", {var("clip"), var("clip")})) +
	                     set("c", make("Color", {var("clip")})) + set("o", make("Object")) +
	                     setMember(var("o"), "getRGB", member(var("c"), "getRGB")) + trace(call("o", "getRGB")),
	     {"undefined", "undefined", "undefined", "undefined"}},
	});

	// setTransform starts from the saved transform each time
	ScriptMovie m(program(set("c", make("Color", {var("clip")})) + set("half", make("Object")) +
	                      setMember(var("half"), "ra", num(50)) + drop(call("c", "setTransform", {var("half")})) +
	                      drop(call("c", "setTransform", {var("half")}))),
	              swfDisplayFixtureTags());
	EXPECT_FLOAT_EQ(clipCxform(m).m_[0][0], 0.5f);

	ScriptMovie alpha(program(set("c", make("Color", {var("clip")})) + drop(call("c", "setRGB", {num(0xFF0000)})) +
	                          set("o", make("Object")) + setMember(var("o"), "aa", num(50)) +
	                          setMember(var("o"), "gb", num(128)) + setMember(var("o"), "bb", num(std::nan(""))) +
	                          drop(call("c", "setTransform", {var("o")}))),
	                  swfDisplayFixtureTags());
	const vqswf::cxform c = clipCxform(alpha);
	EXPECT_FLOAT_EQ(c.m_[0][0], 1.0f);
	EXPECT_FLOAT_EQ(c.m_[1][0], 128.0f / 255.0f);
	EXPECT_FLOAT_EQ(c.m_[2][0], 0.0f);
	EXPECT_FLOAT_EQ(c.m_[3][0], 0.5f);
}

TEST(ScriptColor, ColorBytesOfAnyMultiplier)
{
	struct
	{
		float multiplier;
		int byte;
	} cases[] = {{0.0f, 0},    {1.0f, 255}, {128.0f / 255.0f, 128}, {2.0f, 254},
	             {-1.0f, 0},   {1e30f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
	             {INFINITY, 0}};
	for (const auto& c : cases)
		EXPECT_EQ(vqswf::color_byte(c.multiplier), c.byte) << c.multiplier;
	for (int b = 0; b < 256; ++b)
		EXPECT_EQ(vqswf::color_byte(static_cast<float>(b) / 255.0f), b);
}

TEST(ScriptColorTransform, MembersAndConstruction)
{
	runOnFixture({
	    {"two numbers", traceMembers(geom("ColorTransform", {num(0.5), num(2)}), kCtNames),
	     {"0.5", "2", "1", "1", "0", "0", "0", "0"}},
	    {"nine numbers", traceMembers(geom("ColorTransform", {num(2), num(2), num(2), num(2), num(2), num(2), num(2),
	                                                          num(2), num(2)}),
	                                  kCtNames),
	     {"1", "1", "1", "1", "0", "0", "0", "0"}},
	    {"rgb", set("ct", geom("ColorTransform")) + setMember(var("ct"), "rgb", num(0x336699)) +
	                setMember(var("ct"), "redOffset", num(std::nan(""))) +
	                setMember(var("ct"), "blueOffset", num(1000)) + traceMembers(var("ct"), kCtNames) +
	                trace(member(var("ct"), "rgb")) + setMember(var("ct"), "other", num(3)) +
	                trace(member(var("ct"), "OTHER")),
	     {"0", "0", "0", "0", "0", "102", "1000", "255", "undefined", "3"}},
	});
}

TEST(ScriptTransform, ColorTransformIsCopiedWhenAssigned)
{
	ScriptMovie t(program(set("t", geom("Transform", {var("clip")})) + trace(member(var("t"), "colorTransform")) +
	                      set("ct", geom("ColorTransform", {num(0.5)})) +
	                      setMember(var("t"), "colorTransform", var("ct")) +
	                      setMember(var("ct"), "redMultiplier", num(0.25)) +
	                      trace(member(member(var("t"), "colorTransform"), "redMultiplier")) +
	                      trace(member(var("t"), "matrix")) + setMember(var("t"), "matrix", num(1)) +
	                      trace(member(var("t"), "matrix")) + trace(geom("Transform", {num(1)}))),
	              swfDisplayFixtureTags());
	EXPECT_EQ(t.traces(), (std::vector<std::string>{"null", "0.25", "undefined", "undefined", "null"}));
	EXPECT_FLOAT_EQ(clipCxform(t).m_[0][0], 0.5f);

	// a number clears the stored ColorTransform and leaves the clip
	ScriptMovie n(program(set("t", geom("Transform", {var("clip")})) +
	                      setMember(var("t"), "colorTransform", geom("ColorTransform", {num(0.5)})) +
	                      setMember(var("t"), "colorTransform", num(3)) + trace(member(var("t"), "colorTransform"))),
	              swfDisplayFixtureTags());
	EXPECT_EQ(n.traces(), std::vector<std::string>{"null"});
	EXPECT_FLOAT_EQ(clipCxform(n).m_[0][0], 0.5f);
}

TEST(ScriptGeometry, PointsAndMatrices)
{
	const Code p = var("p");
	const Code m = var("m");
	runCases({
	    {"points", trace(member(geom("Point", {num(1)}), "x")) + trace(member(geom("Point", {num(1), num(2), num(3)}), "y")) +
	                   set("p", geom("Point", {str("3"), str("4")})) + trace(member(p, "length")) +
	                   setMember(p, "length", num(1)) + trace(member(p, "x")) + trace(member(p, "LENGTH")) +
	                   drop(expr::method(p, "normalize", {num(0)})) + trace(member(p, "x")) +
	                   drop(expr::method(p, "normalize", {num(10)})) + trace(member(p, "x")) + trace(member(p, "y")),
	     {"0", "0", "5", "3", "5", "3", "6", "8"}},
	    {"add and subtract",
	     set("p", geom("Point", {num(3), num(4)})) + trace(member(expr::method(p, "add", {geom("Point", {num(1), num(2)})}), "y")) +
	         trace(member(expr::method(p, "subtract", {geom("Point", {num(1), num(2)})}), "x")) +
	         trace(expr::method(p, "add", {num(1)})) + trace(member(p, "x")) +
	         set("o", make("Object")) + setMember(var("o"), "add", member(p, "add")) +
	         trace(expr::method(var("o"), "add", {p})),
	     {"6", "2", "undefined", "3", "undefined"}},
	    {"origin normalized", set("p", geom("Point", {num(0), num(0)})) +
	                              drop(expr::method(p, "normalize", {num(1)})) + trace(member(p, "x")),
	     {"NaN"}},
	});

	// transformPoint shows the six numbers, which are no members
	auto mapped = [](const Code& matrix, double x, double y) {
		const Code q = expr::method(matrix, "transformPoint", {geom("Point", {num(x), num(y)})});
		return trace(member(q, "x")) + trace(member(q, "y"));
	};
	runCases({
	    {"constructor", mapped(geom("Matrix", {num(2), num(3)}), 1, 1) +
	                        mapped(geom("Matrix", {num(1), num(2), num(3), num(4), num(5), num(6), num(7)}), 1, 0) +
	                        mapped(geom("Matrix", {num(std::nan("")), num(INFINITY)}), 1, 1) +
	                        trace(member(geom("Matrix"), "a")) + trace(member(geom("Matrix"), "tx")),
	     {"5", "1", "6", "9", "0", "1", "undefined", "undefined"}},
	    {"translate then scale", set("m", geom("Matrix")) + drop(expr::method(m, "translate", {num(10), num(20)})) +
	                                 drop(expr::method(m, "scale", {num(2), num(2)})) + mapped(m, 1, 1),
	     {"22", "42"}},
	    {"scale then translate", set("m", geom("Matrix")) + drop(expr::method(m, "scale", {num(2), num(2)})) +
	                                 drop(expr::method(m, "translate", {num(10), num(20)})) + mapped(m, 0, 0),
	     {"10", "20"}},
	    {"rotate", set("m", geom("Matrix")) + drop(expr::method(m, "rotate", {num(M_PI / 2)})) +
	                   trace(call("Math", "round", {member(expr::method(m, "transformPoint", {geom("Point", {num(1), num(0)})}), "x")})) +
	                   trace(member(expr::method(m, "transformPoint", {geom("Point", {num(1), num(0)})}), "y")),
	     {"0", "1"}},
	    {"invert", set("m", geom("Matrix", {num(2), num(0), num(0), num(4), num(10), num(20)})) +
	                   drop(expr::method(m, "invert")) + mapped(m, 0, 0) + mapped(m, 2, 4) +
	                   set("s", geom("Matrix", {num(0), num(0), num(0), num(0), num(3), num(4)})) +
	                   drop(expr::method(var("s"), "invert")) + mapped(var("s"), 1, 1),
	     {"-5", "-5", "-4", "-4", "-2", "-3"}},
	    {"concat and clone",
	     set("m", geom("Matrix", {num(1), num(0), num(0), num(1), num(5), num(0)})) + set("c", expr::method(m, "clone")) +
	         drop(expr::method(m, "concat", {geom("Matrix", {num(2), num(0), num(0), num(2)})})) + mapped(m, 1, 0) +
	         mapped(var("c"), 1, 0) + drop(expr::method(m, "concat", {m})) + mapped(m, 0, 0) +
	         trace(expr::method(m, "concat", {num(1)})),
	     {"12", "0", "6", "0", "30", "0", "undefined"}},
	    {"other this", set("o", make("Object")) + setMember(var("o"), "clone", member(geom("Matrix"), "clone")) +
	                       trace(expr::method(var("o"), "clone")),
	     {"undefined"}},
	    {"events", trace(member(member(member(var("flash"), "Events"), "MouseEvent"), "CLICK")) +
	                   trace(member(member(var("flash"), "Events"), "MouseEvent")),
	     {"click", "[object Object]"}},
	});
}

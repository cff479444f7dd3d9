// What the drawing methods, Color, Transform and the depth methods do to a
// writer-made movie drawn through the render handler on the GL ES driver
// and read back.

#include "swf/playback/sprite_instance.h"
#include "tests/support/SwfFixtures.h"
#include "tests/swf/support/ScriptExpr.h"
#include "tests/swf/support/SwfGLTest.h"

using namespace kvtest;
using namespace kvtest::expr;

namespace
{
const RGBA kBlack{0, 0, 0, 255};
const RGBA kRed{255, 0, 0, 255};
const RGBA kGreen{0, 255, 0, 255};

Code on(const char* name, const std::string& method, const std::vector<Code>& args = {})
{
	return drop(expr::method(var(name), method, args));
}
Code geom(const std::string& cls, const std::vector<Code>& args)
{
	return makeMethod(member(var("flash"), "geom"), cls, args);
}
} // namespace

class DisplayBuiltinsDrawing : public SwfGLTest
{
protected:
	// the fixture clips, then the script run once and the frame drawn
	vqswf::root* run(const Code& script)
	{
		vqswf::root* r = play(stageMovie(swfDisplayFixtureTags() + swfDoAction(program(script))));
		if (!r)
			return nullptr;
		// scripts reach _root through the player
		Files.Player->set_root(r);
		static_cast<vqswf::sprite_instance*>(r->get_root_movie())->do_actions();
		draw(r);
		return r;
	}
	SwfLog Log;
};

TEST_F(DisplayBuiltinsDrawing, FilledPathCoversItsRectangle)
{
	ASSERT_TRUE(run(on("_root", "beginFill", {num(0xFF0000)}) + on("_root", "moveTo", {num(10), num(150)}) +
	                on("_root", "lineTo", {num(60), num(150)}) + on("_root", "lineTo", {num(60), num(200)}) +
	                on("_root", "lineTo", {num(10), num(200)}) + on("_root", "endFill") +
	                // NaN and infinite points add nothing
	                on("_root", "lineTo", {num(std::nan("")), num(10)}) +
	                on("_root", "curveTo", {num(1), num(1), num(INFINITY), num(1)}) +
	                on("_root", "moveTo", {num(1e300), num(1)})));
	EXPECT_EQ(at(30, 170), kRed);
	EXPECT_EQ(at(12, 152), kRed);
	EXPECT_EQ(at(58, 198), kRed);
	EXPECT_EQ(at(65, 170), kBlack);
	EXPECT_EQ(at(30, 205), kBlack);
}

TEST_F(DisplayBuiltinsDrawing, HalfTransparentLineAndClear)
{
	ASSERT_TRUE(run(on("_root", "lineStyle", {num(2), num(0x00FF00), num(50)}) +
	                on("_root", "moveTo", {num(200), num(150)}) + on("_root", "lineTo", {num(300), num(150)})));
	const RGBA edge = at(250, 150);
	EXPECT_EQ(edge.r, 0);
	EXPECT_NEAR(edge.g, 127, 3);
	EXPECT_EQ(at(250, 160), kBlack);

	// after clear, the old drawing is gone and the next line makes a new canvas
	ASSERT_TRUE(run(on("_root", "lineStyle", {num(4), num(0x00FF00)}) +
	                on("_root", "moveTo", {num(200), num(150)}) + on("_root", "lineTo", {num(300), num(150)}) +
	                on("_root", "clear") + on("_root", "clear") + on("_root", "lineStyle", {num(4), num(0xFF0000)}) +
	                on("_root", "moveTo", {num(200), num(200)}) + on("_root", "lineTo", {num(300), num(200)})));
	EXPECT_EQ(at(250, 150), kBlack);
	EXPECT_EQ(at(250, 200), kRed);
}

TEST_F(DisplayBuiltinsDrawing, ColorAndTransformRecolourClips)
{
	const Code script =
	    set("c", make("Color", {var("clip")})) + on("c", "setRGB", {num(0x800000)}) +
	    set("t", geom("Transform", {var("green")})) +
	    setMember(var("t"), "colorTransform", geom("ColorTransform", {num(1), num(1), num(1), num(1), num(255)})) +
	    trace(expr::method(var("c"), "getRGB")) + trace(member(expr::method(var("c"), "getTransform"), "rb"));
	ASSERT_TRUE(run(script));
	const RGBA dim = at(25, 50);
	EXPECT_NEAR(dim.r, 128, 2);
	EXPECT_EQ(dim.g, 0);
	EXPECT_EQ(at(120, 50), (RGBA{255, 255, 0, 255}));
	std::vector<std::string> traced;
	for (const SwfLog::Line& line : Log.lines())
		if (!line.error)
			traced.push_back(line.text);
	EXPECT_EQ(traced, (std::vector<std::string>{"8388608\n", "128\n"}));

	// a huge multiplier reaches the clip through a Transform: its colour byte is defined
	Log.clear();
	ASSERT_TRUE(run(set("t", geom("Transform", {var("clip")})) +
	                setMember(var("t"), "colorTransform", geom("ColorTransform", {num(1e30), num(1), num(1), num(1)})) +
	                trace(expr::method(make("Color", {var("clip")}), "getRGB"))));
	EXPECT_EQ(at(25, 50), kRed);
}

TEST_F(DisplayBuiltinsDrawing, SwapDepthsAndRemoveChangeWhatIsShown)
{
	ASSERT_TRUE(run(Code{}));
	EXPECT_EQ(at(75, 50), kGreen);
	EXPECT_EQ(at(25, 50), kRed);

	ASSERT_TRUE(run(on("clip", "swapDepths", {var("green")})));
	EXPECT_EQ(at(75, 50), kRed);

	ASSERT_TRUE(run(on("green", "removeMovieClip")));
	EXPECT_EQ(at(75, 50), kRed);
	EXPECT_EQ(at(120, 50), kBlack);
}

#include "swf/playback/button_character_instance.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/as_environment.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/SwfGLTest.h"

using namespace kvtest;
using namespace vqswf;

namespace
{
const RGBA kBlack{0, 0, 0, 255};
const RGBA kRedPixel{255, 0, 0, 255};
const RGBA kGreenPixel{0, 255, 0, 255};


std::string square(int id, SwfColor c, int size)
{
	SwfShape s;
	s.solidFill(c).change(1, -1, -1).rectangle(0, 0, tw(size), tw(size));
	return s.tag(id, 0, tw(size), 0, tw(size));
}

std::string placeShape(int id, int depth, int x, int y)
{
	SwfPlace p;
	p.character_id = id;
	p.depth = depth;
	p.matrix = swfTranslation(tw(x), tw(y));
	return swfPlaceObject2(p);
}

std::string move(int depth, int x, int y)
{
	SwfPlace p;
	p.move = true;
	p.depth = depth;
	p.matrix = swfTranslation(tw(x), tw(y));
	return swfPlaceObject2(p);
}

// frame 0: a red square at x 10; frame 1: moved to x 100; frame 2: removed;
// frame 3 (labelled "back"): placed again at x 200
std::string movingClip()
{
	return square(1, SwfColor{255, 0, 0, 255}, 20) + placeShape(1, 1, 10, 10) + swfShowFrame() + move(1, 100, 10) +
	       swfShowFrame() + swfRemoveObject2(1) + swfShowFrame() + swfFrameLabel("back") + placeShape(1, 1, 200, 10);
}
} // namespace

class TimelineDrawing : public SwfGLTest
{
};

TEST_F(TimelineDrawing, FramesMoveAndRemoveAClip)
{
	root* r = play(stageMovie(movingClip(), 4));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_EQ(at(15, 15), kRedPixel);

	const float period = r->get_frame_period();
	r->advance(period, false);
	EXPECT_EQ(r->get_current_frame(), 1);
	draw(r);
	EXPECT_EQ(at(15, 15), kBlack);
	EXPECT_EQ(at(105, 15), kRedPixel);

	r->advance(period, false);
	draw(r);
	EXPECT_EQ(at(105, 15), kBlack);
	EXPECT_EQ(at(15, 15), kBlack);

	// round to frame 0 again: the clip is back where frame 0 put it, once
	r->advance(period, false);
	draw(r);
	EXPECT_EQ(at(205, 15), kRedPixel);
	r->advance(period, false);
	EXPECT_EQ(r->get_current_frame(), 0);
	draw(r);
	EXPECT_EQ(at(15, 15), kRedPixel);
	EXPECT_EQ(at(205, 15), kBlack);
	EXPECT_EQ(static_cast<sprite_instance*>(r->get_root_movie())->get_display_list().size(), 1);
}

TEST_F(TimelineDrawing, GoingBackRestoresEarlierFrames)
{
	root* r = play(stageMovie(movingClip(), 4));
	ASSERT_TRUE(r);
	r->goto_frame(1);
	draw(r);
	EXPECT_EQ(at(105, 15), kRedPixel);
	r->goto_frame(0);
	draw(r);
	EXPECT_EQ(at(15, 15), kRedPixel);
	EXPECT_EQ(at(105, 15), kBlack);

	// back over the removal: the clip comes back as its placing tag put it
	r->goto_frame(2);
	draw(r);
	EXPECT_EQ(at(15, 15), kBlack);
	EXPECT_EQ(at(105, 15), kBlack);
	r->goto_frame(1);
	draw(r);
	EXPECT_EQ(at(15, 15), kRedPixel);
}

TEST_F(TimelineDrawing, ALabelJumpShowsTheLabelledFrame)
{
	root* r = play(stageMovie(movingClip(), 4));
	ASSERT_TRUE(r);
	sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
	EXPECT_TRUE(movie->goto_labeled_frame("BACK"));
	EXPECT_EQ(movie->get_current_frame(), 3);
	draw(r);
	EXPECT_EQ(at(205, 15), kRedPixel);
	EXPECT_FALSE(movie->goto_labeled_frame("nowhere"));
	EXPECT_EQ(movie->get_current_frame(), 3);
	// a number names a frame counted from 1
	movie->goto_frame("2");
	EXPECT_EQ(movie->get_current_frame(), 1);
}

TEST_F(TimelineDrawing, SpriteClipsPlayTheirOwnFrames)
{
	// a clip whose own second frame moves its square
	const std::string inner = placeShape(1, 1, 0, 0) + swfShowFrame() + move(1, 50, 0) + swfShowFrame() + swfTag(0, "");
	root* r = play(stageMovie(square(1, SwfColor{255, 0, 0, 255}, 20) + swfDefineSprite(2, 2, inner) +
	                          placeShape(2, 1, 10, 100)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_EQ(at(15, 105), kRedPixel);
	r->advance(r->get_frame_period(), false);
	draw(r);
	EXPECT_EQ(at(15, 105), kBlack);
	EXPECT_EQ(at(65, 105), kRedPixel);
}

TEST_F(TimelineDrawing, AButtonShowsItsOverStateUnderTheMouse)
{
	std::vector<SwfButtonRecord> records = {{1 | 8, 1, 1, ""}, {2 | 4, 2, 2, ""}};
	root* r = play(stageMovie(square(1, SwfColor{255, 0, 0, 255}, 40) + square(2, SwfColor{0, 255, 0, 255}, 40) +
	                          swfDefineButton2(3, records) + placeShape(3, 1, 100, 100)));
	ASSERT_TRUE(r);
	draw(r);
	EXPECT_EQ(at(120, 120), kRedPixel);

	r->notify_mouse_state(120, 120, 0);
	r->advance(0, false);
	character* button = r->get_mouse_entity();
	ASSERT_NE(button, nullptr);
	EXPECT_EQ(static_cast<button_character_instance*>(button)->get_mouse_state(), button_character_instance::OVER);
	draw(r);
	EXPECT_EQ(at(120, 120), kGreenPixel);

	r->notify_mouse_state(300, 10, 0);
	r->advance(0, false);
	draw(r);
	EXPECT_EQ(at(120, 120), kRedPixel);
}

TEST_F(TimelineDrawing, AButtonRunsTheActionsOfItsConditionsInItsParent)
{
	// log = log + letter, for roll over (o), press (p), release (r) and roll out (x)
	auto append = [](const char* letter) {
		SwfAsm a;
		a.pushString("log").pushString("log").getVariable().pushString(letter).add2().setVariable();
		return a.bytes();
	};
	SwfAsm start;
	start.pushString("log").pushString("").setVariable();
	std::vector<SwfButtonRecord> records = {{1 | 8, 1, 1, ""}};
	const std::vector<std::pair<int, std::string> > conditions = {
	    {0x01, append("o")}, {0x04 | 0x08, append("*")}, {0x02, append("x")}};
	root* r = play(stageMovie(square(1, SwfColor{255, 0, 0, 255}, 40) + swfDefineButton2(3, records, conditions) +
	                          placeShape(3, 1, 100, 100) + swfDoAction(start.bytes())));
	ASSERT_TRUE(r);
	sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
	auto log = [&] { return std::string(movie->get_environment()->get_variable("log", array<with_stack_entry>()).to_string()); };
	const int steps[4][3] = {{120, 120, 0}, {120, 120, 1}, {120, 120, 0}, {300, 10, 0}};
	for (const auto& s : steps)
	{
		r->notify_mouse_state(s[0], s[1], s[2]);
		r->advance(0, false);
		movie->do_actions();
	}
	EXPECT_EQ(log(), "o**x");
}

TEST_F(TimelineDrawing, TheBoundsLeaveTheDrawingAreaAsTheViewportSetIt)
{
	root* r = play(stageMovie(square(1, SwfColor{255, 0, 0, 255}, 320) + placeShape(1, 1, 0, 0)));
	ASSERT_TRUE(r);
	// the movie drawn into the right half of the surface, the pointer mapped elsewhere
	r->set_display_viewport(160, 0, 160, 240);
	r->set_display_bounds(0, 0, 40, 30);
	draw(r);
	EXPECT_EQ(at(80, 120), kBlack);
	EXPECT_EQ(at(170, 10), kRedPixel);
	EXPECT_EQ(at(310, 230), kRedPixel);
	float x = 0;
	float y = 0;
	ASSERT_TRUE(r->map_display_point(20, 15, &x, &y));
	EXPECT_FLOAT_EQ(x, 160);
	EXPECT_FLOAT_EQ(y, 120);
}

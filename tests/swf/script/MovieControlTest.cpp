#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace vqswf;

namespace
{
// a movie of four frames, frame 2 labelled "two"; frame 0 runs the actions
std::string labelledMovie(const std::string& actions)
{
	std::string tags = swfDoAction(actions) + swfShowFrame() + swfShowFrame() + swfFrameLabel("two") + swfShowFrame() +
	                   swfShowFrame();
	return swfMovie(tags + swfTag(0, ""), false, 8, 4);
}

sprite_instance* play(MovieFiles& files, smart_ptr<root>& r, const std::string& actions)
{
	movie_def_impl* def = files.load("control.swf", labelledMovie(actions));
	r = def->create_instance();
	files.Player->set_root(r.get_ptr());
	sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
	movie->do_actions();
	return movie;
}
} // namespace

TEST(MovieControl, GotoActionsMoveTheTargetAndSetItsPlayState)
{
	struct Case
	{
		const char* name;
		SwfAsm actions;
		int frame;
		int state;
	} cases[] = {
	    {"goto frame", SwfAsm().op(0x07).gotoFrame(3), 3, STOPPED},
	    {"goto label", SwfAsm().gotoLabel("two"), 2, PLAYING},
	    {"goto2 number plays", SwfAsm().op(0x07).pushInt(3).gotoFrame2(1), 3, PLAYING},
	    {"goto2 label stops", SwfAsm().pushString("two").gotoFrame2(0), 2, STOPPED},
	    {"goto2 text number", SwfAsm().op(0x07).pushString("3").gotoFrame2(1), 3, PLAYING},
	    {"goto2 undefined", SwfAsm().op(0x07).pushUndefined().gotoFrame2(1), 0, STOPPED},
	    {"next then previous", SwfAsm().op(0x04).op(0x04).op(0x05), 1, PLAYING},
	};
	for (const Case& c : cases)
	{
		MovieFiles files;
		smart_ptr<root> r;
		sprite_instance* movie = play(files, r, c.actions.bytes());
		EXPECT_EQ(movie->get_current_frame(), c.frame) << c.name;
		EXPECT_EQ(movie->get_play_state(), c.state) << c.name;
	}
}

TEST(MovieControl, PropertiesAndTargetsReachClipsByPath)
{
	MovieFiles files;
	smart_ptr<root> r;
	SwfAsm actions;
	actions.pushString("").pushInt(0).pushInt(25).op(0x23);            // _x = 25
	actions.pushString("x").pushString("").pushInt(0).op(0x22).setVariable(); // x = _x
	actions.pushString("bad").pushString("").pushInt(22).op(0x22).setVariable();
	actions.pushString("").pushInt(40).pushInt(1).op(0x23);            // index out of range: nothing
	actions.setTarget("nowhere").op(0x07).setTarget("");                 // unknown path: target unchanged
	sprite_instance* movie = play(files, r, actions.bytes());
	as_environment* env = movie->get_environment();
	EXPECT_EQ(env->get_variable("x", array<with_stack_entry>()).to_number(), 25);
	EXPECT_TRUE(env->get_variable("bad", array<with_stack_entry>()).is_undefined());
	EXPECT_EQ(movie->get_play_state(), STOPPED);
	EXPECT_EQ(env->get_target(), movie);
}

TEST(MovieControl, AFrameCallingItselfEndsAtTheNestingLimit)
{
	MovieFiles files;
	smart_ptr<root> r;
	SwfLog log;
	// frame 1 pushes a value and calls frame 1 again
	SwfAsm actions;
	actions.pushInt(7).pushInt(1).op(0x9E, "");
	sprite_instance* movie = play(files, r, actions.bytes());
	EXPECT_EQ(log.countContaining("action runs nest deeper than"), 1);
	EXPECT_EQ(movie->get_environment()->get_stack_size(), 264); // one value per run that got to go
}

// Scripts that the player runs for clips: init actions, clip events of the placing tag, and
// the actions that copy, remove and drag clips, in movies played frame by frame.
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace vqswf;

namespace
{
const float kFrame = 1.0f / 30 + 0.001f;

//! name = name + piece
SwfAsm append(const char* name, const char* piece)
{
	SwfAsm a;
	a.pushString(name).pushString(name).getVariable().pushString(piece).add2().setVariable();
	return a;
}

//! _root.name = _root.name + 1
std::string countUp(const char* name)
{
	SwfAsm a;
	a.pushString("_root").getVariable().pushString(name);
	a.pushString("_root").getVariable().pushString(name).getMember().pushInt(1).add2().setMember();
	return a.bytes();
}

//! An empty one-frame sprite, id 2, placed at depth 1 as "clip" with load and enter-frame events.
std::string placedClip()
{
	SwfPlace place;
	place.character_id = 2;
	place.has_name = true;
	place.name = "clip";
	place.has_clip_actions = true;
	SwfClipAction load, enter;
	load.flags = 0x01;
	load.actions = countUp("loads");
	enter.flags = 0x02;
	enter.actions = countUp("entered");
	place.clip_actions = {load, enter};
	return swfDefineSprite(2, 1, swfShowFrame() + swfTag(0, "")) + swfPlaceObject2(place);
}
} // namespace

TEST(ClipScripts, InitActionsRunOnceAheadOfTheirFrameActions)
{
	SwfAsm init;
	init.pushString("order").pushString("i").setVariable();
	const std::string tags = swfDefineSprite(2, 1, swfShowFrame() + swfTag(0, "")) + swfDoInitAction(2, init.bytes());
	ScriptMovie m(std::vector<std::string>{append("order", "f").bytes(), append("order", "g").bytes()}, tags);
	EXPECT_EQ(m.text("order"), "if");
	// round the two frames twice: the first frame's actions again, its init actions never
	for (int i = 0; i < 4; ++i)
		m.Root->advance(kFrame, false);
	EXPECT_EQ(m.text("order"), "ifgfgf");
}

TEST(ClipScripts, ClipEventsOfThePlacingTagRunOnLoadAndEveryFrame)
{
	SwfAsm start;
	start.pushString("loads").pushInt(0).setVariable().pushString("entered").pushInt(0).setVariable();
	ScriptMovie m(start.bytes(), placedClip());
	ASSERT_NE(m.movie()->get_character_at_depth(1), nullptr);
	for (int i = 0; i < 3; ++i)
		m.Root->advance(kFrame, false);
	EXPECT_EQ(m.number("loads"), 1);
	EXPECT_EQ(m.number("entered"), 3);
}

TEST(ClipScripts, ACopiedClipKeepsItsEventsAndRemovingItTakesItAway)
{
	SwfAsm start;
	start.pushString("loads").pushInt(0).setVariable().pushString("entered").pushInt(0).setVariable();
	start.pushString("clip").pushString("copy").pushInt(5).op(0x24);
	SwfAsm remove;
	remove.pushString("copy").op(0x25).op(0x07); // and stop
	ScriptMovie m(std::vector<std::string>{start.bytes(), remove.bytes()}, placedClip());
	character* copy = m.movie()->get_character_at_depth(5);
	ASSERT_NE(copy, nullptr);
	EXPECT_TRUE(m.var("copy").to_object() == copy);

	// the next frame: both clips load and enter, then the copy is removed
	m.Root->advance(kFrame, false);
	EXPECT_EQ(m.number("loads"), 2);
	EXPECT_EQ(m.number("entered"), 2);
	EXPECT_EQ(m.movie()->get_character_at_depth(5), nullptr);
	EXPECT_TRUE(m.var("copy").is_undefined());
	m.Root->advance(kFrame, false);
	EXPECT_EQ(m.number("entered"), 3) << "only the placed clip is left";
}

TEST(ClipScripts, StartDragHoldsTheClipUntilEndDrag)
{
	SwfAsm drag;
	drag.pushBool(false).pushBool(true).pushString("clip").op(0x27);
	SwfAsm end;
	end.op(0x28).op(0x07);
	ScriptMovie m(std::vector<std::string>{drag.bytes(), end.bytes()}, placedClip());
	character* clip = m.movie()->get_character_at_depth(1);
	ASSERT_NE(clip, nullptr);
	EXPECT_EQ(m.Root->get_drag_character(), clip);
	m.Root->advance(kFrame, false);
	EXPECT_EQ(m.Root->get_drag_character(), nullptr);
}

TEST(ClipScripts, AClipDraggedByItsStartDragMethodCentresOnThePointer)
{
	SwfAsm drag;
	drag.pushInt(0).pushString("clip").getVariable().pushString("startDrag").callMethod().pop().op(0x07);
	ScriptMovie m(std::vector<std::string>{drag.bytes()}, placedClip());
	character* clip = m.movie()->get_character_at_depth(1);
	ASSERT_NE(clip, nullptr);
	ASSERT_EQ(m.Root->get_drag_character(), clip);
	drag_state state;
	m.Root->get_drag_state(&state);
	EXPECT_TRUE(state.m_lock_center);
	EXPECT_FALSE(state.m_bound);
	m.Root->notify_mouse_state(30, 40, 0);
	m.Root->advance(kFrame, false);
	EXPECT_EQ(clip->get_matrix().m_[0][2], 600.0f);
	EXPECT_EQ(clip->get_matrix().m_[1][2], 800.0f);
}

TEST(ClipScripts, TheFirstDisplayRunsTheFirstFrameScriptsWithoutMovingOn)
{
	// the clip's first frame starts the text, the root's first frame and its
	// second each append a letter
	SwfAsm child;
	child.pushString("_root").getVariable().pushString("order").pushString("c").setMember();
	SwfPlace place;
	place.character_id = 2;
	place.depth = 1;
	place.has_name = true;
	place.name = "clip";
	const std::string tags = swfDefineSprite(2, 2, swfDoAction(child.bytes()) + swfShowFrame() + swfShowFrame() +
	                                                   swfTag(0, "")) +
	                         swfPlaceObject2(place);
	MovieFiles files;
	movie_def_impl* def = files.load(
	    "first.swf", scriptMovie(std::vector<std::string>{append("order", "r").bytes(), append("order", "s").bytes()}, tags));
	ASSERT_TRUE(def);
	smart_ptr<root> r = def->create_instance();
	files.Player->set_root(r.get_ptr());
	sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
	auto order = [&] {
		return std::string(movie->get_environment()->get_variable("order", array<with_stack_entry>()).to_string());
	};

	r->advance(0.0f, false);
	EXPECT_EQ(order(), "cr") << "the clip's, then the root's";
	EXPECT_EQ(r->get_current_frame(), 0);
	r->advance(0.0f, false);
	EXPECT_EQ(order(), "cr") << "once";
	r->advance(kFrame, false);
	EXPECT_EQ(order(), "crs");
	EXPECT_EQ(r->get_current_frame(), 1);
}

namespace
{
//! A root movie of labelled frames: frame 0 sets order to "0" and stops; frame 1 ("one")
//! adds "1" and stops; frame 2 ("two") adds "2" and plays on; frame 3 adds "3" and stops.
//! first: actions that frame 0 runs after its stop.
struct LabelledMovie
{
	explicit LabelledMovie(const SwfAsm& first = SwfAsm())
	{
		SwfAsm start;
		start.pushString("order").pushString("0").setVariable().op(0x07).raw(first.bytes(false));
		SwfAsm three = append("order", "3");
		three.op(0x07);
		SwfAsm one = append("order", "1");
		one.op(0x07);
		const std::string tags = swfDoAction(start.bytes()) + swfShowFrame() + swfFrameLabel("one") +
		                         swfDoAction(one.bytes()) + swfShowFrame() + swfFrameLabel("two") +
		                         swfDoAction(append("order", "2").bytes()) + swfShowFrame() +
		                         swfDoAction(three.bytes()) + swfShowFrame();
		vqswf::movie_def_impl* def = Files.load("labels.swf", swfMovie(tags + swfTag(0, ""), false, 8, 4));
		if (!def)
			return;
		Root = def->create_instance();
		Files.Player->set_root(Root.get_ptr());
		movie()->do_actions();
	}
	sprite_instance* movie() const { return static_cast<sprite_instance*>(Root->get_root_movie()); }
	std::string order() const
	{
		return movie()->get_environment()->get_variable("order", array<with_stack_entry>()).to_string();
	}

	MovieFiles Files;
	smart_ptr<root> Root;
};
} // namespace

TEST(ClipScripts, TheGamesJumpRunsTheFrameReachedAtOnceInBothDirections)
{
	LabelledMovie m;
	ASSERT_TRUE(m.Root);
	ASSERT_EQ(m.order(), "0");
	// forward onto a one-frame label that stops: played, it stays there
	m.movie()->set_play_state(PLAYING);
	ASSERT_TRUE(m.movie()->goto_labeled_frame("one"));
	EXPECT_EQ(m.order(), "01") << "run at the jump";
	m.Root->advance(kFrame, false);
	m.Root->advance(kFrame, false);
	EXPECT_EQ(m.movie()->get_current_frame(), 1);
	EXPECT_EQ(m.order(), "01");

	// backward: the frame reached runs its actions again
	m.movie()->goto_frame(3);
	ASSERT_EQ(m.order(), "013");
	m.movie()->goto_labeled_frame("one");
	EXPECT_EQ(m.order(), "0131");
	m.movie()->goto_frame(0);
	EXPECT_EQ(m.order(), "0") << "frame 0 starts the text again";
	EXPECT_EQ(m.movie()->get_play_state(), STOPPED);
}

TEST(ClipScripts, AScriptsJumpRunsTheFrameReachedBeforeThePlayheadMovesOn)
{
	// a script function of the movie does gotoAndPlay("one") once the movie runs: frame 1's
	// stop wins over the play
	SwfAsm jump;
	jump.gotoLabel("one").op(0x06);
	SwfAsm define;
	define.pushString("this").getVariable().pushString("jump").defineFunction("", {}, jump).setMember();
	LabelledMovie m(define);
	ASSERT_TRUE(m.Root);
	m.Root->advance(kFrame, false);
	m.movie()->call_method("jump", nullptr, 0);
	for (int i = 0; i < 3; ++i)
		m.Root->advance(kFrame, false);
	EXPECT_EQ(m.movie()->get_current_frame(), 1);
	EXPECT_EQ(m.order(), "01");
}

TEST(ClipScripts, AButtonStatesClipKeepsWhatItsScriptLinkedThroughACollection)
{
	// the clip every state of the button shows, three frames: the first links a new object
	// back to the clip, the third tells the movie whether the link is still there and stops
	SwfAsm make;
	make.pushString("o").pushInt(0).pushString("Object").newObject().setVariable();
	make.pushString("o").getVariable().pushString("owner").pushString("this").getVariable().setMember();
	SwfAsm check;
	check.pushString("_root").getVariable().pushString("kept");
	check.pushString("o").getVariable().pushString("owner").getMember().pushString("this").getVariable().op(0x49);
	check.setMember().op(0x07);
	const std::string clip = swfDefineSprite(2, 3,
	    swfDoAction(make.bytes()) + swfShowFrame() + swfShowFrame() + swfDoAction(check.bytes()) + swfShowFrame() +
	        swfTag(0, ""));
	SwfPlace place;
	place.character_id = 3;
	place.depth = 1;
	place.matrix = swfTranslation(0, 0);
	ScriptMovie m(std::string(), clip + swfDefineButton2(3, {{1 | 2 | 4, 2, 1, ""}}) + swfPlaceObject2(place));
	ASSERT_NE(m.movie()->get_character_at_depth(1), nullptr);
	// the clip's first frame makes the link; the root collects every two seconds, and then
	// the clip reaches its third frame
	m.Root->advance(kFrame, false);
	m.Root->advance(2.0f, false);
	EXPECT_EQ(m.text("kept"), "true");
}

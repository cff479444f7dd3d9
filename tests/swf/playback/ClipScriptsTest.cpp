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

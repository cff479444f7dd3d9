#include "swf/movie/execute_tags.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/render/effect.h"
#include "swf/script/action_buffer.h"
#include "swf/script/as_function.h"
#include "swf/script/do_action.h"
#include "swf/script/swf_event.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
const place_object_2* placeTag(movie_def_impl* m, int frame, int index)
{
	return static_cast<const place_object_2*>(m->get_playlist(frame)[index]);
}

const as_s_function* methodOf(const swf_event* ev) { return dynamic_cast<const as_s_function*>(ev->m_method.to_object()); }
} // namespace

TEST(ExecuteTags, PlaceObject2HandsEveryPartToTheDisplayListByPointer)
{
	MovieFiles files;
	SwfPlace place;
	place.depth = 4;
	place.character_id = 9;
	place.matrix = swfScaleTranslation(0x20000, 0x10000, 100, -40);
	place.cxform = swfAddCxform(true, 10, 20, 30, 40);
	place.ratio = 65535;
	place.has_name = true;
	place.name = "door";
	place.clip_depth = 7;
	place.has_clip_actions = true;
	SwfClipAction both;
	both.flags = 0xC00; // press and release share one block
	both.actions = swfAction(0x07) + swfAction(0);
	SwfClipAction key;
	key.flags = 0x20000;
	key.key_code = 27;
	key.actions = swfAction(0x06) + swfAction(0x07) + swfAction(0);
	place.clip_actions = {both, key};
	smart_ptr<movie_def_impl> m = files.load("place.swf", swfMovie(swfPlaceObject2(place) + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	ASSERT_EQ(m->get_playlist(0).size(), 1);
	const place_object_2* tag = placeTag(m.get_ptr(), 0, 0);
	EXPECT_EQ(tag->get_place_type(), place_object_2::PLACE);
	EXPECT_TRUE(tag->is_place_tag());
	EXPECT_EQ(tag->get_depth(), 4);
	EXPECT_EQ(tag->get_depth_id_of_replace_or_add_tag(), (4u << 16) | 0xFFFFu);

	RecordingTarget target(nullptr, m.get_ptr());
	target.execute_frame_tags(0, false);
	ASSERT_EQ(target.Calls.size(), 1u);
	const DisplayCall& c = target.Calls[0];
	EXPECT_EQ(c.kind, DisplayCall::ADD);
	EXPECT_EQ(c.character_id, 9);
	EXPECT_EQ(c.name, "door");
	EXPECT_EQ(c.depth, 4);
	EXPECT_TRUE(c.replace_if_occupied);
	EXPECT_EQ(c.mat, tag->get_matrix());
	EXPECT_EQ(c.cx, tag->get_cxform());
	EXPECT_EQ(c.eff, nullptr);
	EXPECT_FLOAT_EQ(c.ratio, 1.0f);
	EXPECT_EQ(c.clip_depth, 7);
	EXPECT_FLOAT_EQ(c.mat->m_[0][0], 2.0f);
	EXPECT_FLOAT_EQ(c.mat->m_[1][2], -40.0f);
	EXPECT_FLOAT_EQ(c.cx->m_[3][1], 40.0f);

	ASSERT_EQ(c.events.size(), 3u);
	EXPECT_EQ(c.events[0], (*tag->get_event_handlers())[0]);
	EXPECT_EQ(c.events[0]->m_event.m_id, event_id::PRESS);
	EXPECT_EQ(c.events[1]->m_event.m_id, event_id::RELEASE);
	EXPECT_EQ(c.events[2]->m_event.m_id, event_id::KEY_PRESS);
	EXPECT_EQ(c.events[2]->m_event.m_key_code, 27);
	EXPECT_EQ(c.events[2]->m_event.get_function_name(), "onKeyPress");
	ASSERT_TRUE(methodOf(c.events[0]) && methodOf(c.events[1]) && methodOf(c.events[2]));
	EXPECT_EQ(methodOf(c.events[0])->get_action_buffer().get_bytes(), methodOf(c.events[1])->get_action_buffer().get_bytes());
	EXPECT_EQ(methodOf(c.events[0])->get_length(), 2);
	EXPECT_EQ(methodOf(c.events[2])->get_length(), 3);
	EXPECT_EQ(methodOf(c.events[2])->get_start_pc(), 0);
}

TEST(ExecuteTags, PlaceObject3CarriesItsFiltersAndBlendMode)
{
	MovieFiles files;
	SwfPlace place;
	place.tag_type = 70;
	place.depth = 2;
	place.character_id = 1;
	place.filters = SwfBits().u8(2).u8(1).u32(0x10000).u32(0x28000).ub(5, 2).ub(3, 0).u8(6).bytes() + std::string(80, '\0');
	place.blend_mode = 5;
	smart_ptr<movie_def_impl> m = files.load("place3.swf", swfMovie(swfPlaceObject2(place) + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	const effect* eff = placeTag(m.get_ptr(), 0, 0)->get_effect();
	ASSERT_NE(eff, nullptr);
	EXPECT_EQ(eff->m_blend_mode, 5);
	ASSERT_EQ(eff->m_filters.size(), 2);
	EXPECT_EQ(eff->m_filters[0].m_id, filter::BLUR);
	EXPECT_FLOAT_EQ(eff->m_filters[0].m_blur_y, 2.5f);
	EXPECT_EQ(eff->m_filters[0].m_passes, 2);
	EXPECT_EQ(eff->m_filters[1].m_id, filter::COLOR_MATRIX);
	EXPECT_EQ(eff->m_filters[1].m_matrix.size(), 20);
	RecordingTarget target(nullptr, m.get_ptr());
	target.execute_frame_tags(0, false);
	EXPECT_EQ(target.Calls.at(0).eff, eff);
}

TEST(ExecuteTags, PlaceObjectWithoutColorBytesStillCarriesTheIdentity)
{
	MovieFiles files;
	smart_ptr<movie_def_impl> m = files.load("place1.swf", swfMovie(swfPlaceObject(3, 2, swfTranslation(20, 0)) + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	const place_object_2* tag = placeTag(m.get_ptr(), 0, 0);
	ASSERT_NE(tag->get_cxform(), nullptr);
	EXPECT_FLOAT_EQ(tag->get_cxform()->m_[0][0], 1.0f);
	EXPECT_FLOAT_EQ(tag->get_cxform()->m_[0][1], 0.0f);
	EXPECT_EQ(tag->get_depth_id_of_replace_or_add_tag(), (2u << 16) | 3u);
	RecordingTarget target(nullptr, m.get_ptr());
	target.execute_frame_tags(0, false);
	EXPECT_FALSE(target.Calls.at(0).replace_if_occupied);
	EXPECT_FLOAT_EQ(target.Calls.at(0).ratio, 0.0f);
}

TEST(ExecuteTags, MovesGoBackToThePreviousPlacementOrTheIdentity)
{
	MovieFiles files;
	SwfPlace place;
	place.depth = 3;
	place.character_id = 1;
	place.matrix = swfTranslation(100, 0);
	SwfPlace move;
	move.move = true;
	move.depth = 3;
	move.matrix = swfTranslation(200, 0);
	SwfPlace lone = move;
	lone.depth = 8;
	const std::string tags = swfPlaceObject2(place) + showFrame() + swfPlaceObject2(move) + swfPlaceObject2(lone) + showFrame() + endTag();
	smart_ptr<movie_def_impl> m = files.load("moves.swf", swfMovie(tags, false, 8, 2));
	ASSERT_TRUE(m);
	const place_object_2* first = placeTag(m.get_ptr(), 0, 0);
	const place_object_2* second = placeTag(m.get_ptr(), 1, 0);
	// a move tag holds only its matrix
	EXPECT_EQ(second->get_place_type(), place_object_2::MOVE);
	EXPECT_NE(second->get_matrix(), nullptr);
	EXPECT_EQ(second->get_cxform(), nullptr);
	EXPECT_EQ(second->get_name(), nullptr);
	EXPECT_EQ(second->get_effect(), nullptr);
	EXPECT_EQ(second->get_event_handlers(), nullptr);
	EXPECT_EQ(second->get_prev_matrix(), first->get_matrix());
	EXPECT_EQ(second->get_depth_id_of_replace_or_add_tag(), static_cast<unsigned>(-1));

	RecordingTarget target(nullptr, m.get_ptr());
	target.execute_frame_tags(1, false);
	ASSERT_EQ(target.Calls.size(), 2u);
	EXPECT_EQ(target.Calls[0].kind, DisplayCall::MOVE);
	EXPECT_EQ(target.Calls[0].mat, second->get_matrix());
	EXPECT_EQ(target.Calls[0].cx, nullptr);

	target.Calls.clear();
	target.execute_frame_tags_reverse(1);
	ASSERT_EQ(target.Calls.size(), 2u);
	// last tag first: the lone move has no earlier placement
	EXPECT_EQ(target.Calls[0].depth, 8);
	EXPECT_EQ(target.Calls[0].mat, &matrix::identity);
	EXPECT_EQ(target.Calls[0].cx, &cxform::identity);
	EXPECT_NE(target.Calls[0].eff, nullptr);
	EXPECT_EQ(target.Calls[1].depth, 3);
	EXPECT_EQ(target.Calls[1].mat, first->get_matrix());
	EXPECT_FLOAT_EQ(target.Calls[1].mat->m_[0][2], 100.0f);
}

TEST(ExecuteTags, UndoingRemovesAndReplacesFindsTheLatestEarlierPlacement)
{
	SwfLog log;
	MovieFiles files;
	SwfPlace a;
	a.depth = 5;
	a.character_id = 1;
	SwfPlace b = a;
	b.character_id = 2;
	SwfPlace replace;
	replace.depth = 5;
	replace.character_id = 3;
	replace.move = true;
	SwfPlace orphan = replace;
	orphan.depth = 6;
	const std::string tags = swfPlaceObject2(a) + swfPlaceObject2(b) + swfPlaceObject(4, 5, swfTranslation(0, 0)) + showFrame() +
	                         swfTag(28, SwfBits().u16(5).bytes()) + swfTag(5, SwfBits().u16(4).u16(5).bytes()) +
	                         swfTag(5, SwfBits().u16(7).u16(5).bytes()) + swfPlaceObject2(replace) + swfPlaceObject2(orphan) + showFrame() +
	                         endTag();
	smart_ptr<movie_def_impl> m = files.load("undo.swf", swfMovie(tags, false, 8, 2));
	ASSERT_TRUE(m);
	RecordingTarget target(nullptr, m.get_ptr());
	const array<execute_tag*>& frame1 = m->get_playlist(1);
	ASSERT_EQ(frame1.size(), 5);

	// RemoveObject2 at depth 5: the last PlaceObject2 of frame 0 (character 2)
	frame1[0]->execute_state_reverse(&target, 1);
	ASSERT_EQ(target.Calls.size(), 1u);
	EXPECT_EQ(target.Calls[0].kind, DisplayCall::ADD);
	EXPECT_EQ(target.Calls[0].character_id, 2);
	// RemoveObject of character 4: only the PlaceObject of that character
	frame1[1]->execute_state_reverse(&target, 1);
	EXPECT_EQ(target.Calls.at(1).character_id, 4);
	// RemoveObject of a character never placed there
	frame1[2]->execute_state_reverse(&target, 1);
	EXPECT_EQ(target.Calls.size(), 2u);
	EXPECT_EQ(log.count("reverse REMOVE can't find previous replace or add tag(1, 5)\n"), 1);
	// a replace goes back to the earlier PlaceObject2 at its depth
	frame1[3]->execute_state_reverse(&target, 1);
	EXPECT_EQ(target.Calls.at(2).character_id, 2);
	frame1[4]->execute_state_reverse(&target, 1);
	EXPECT_EQ(log.count("reverse REPLACE can't find previous replace or add tag(1, 6)\n"), 1);

	// forwards: removes name their depth and id; a place is undone by a remove
	target.Calls.clear();
	frame1[1]->execute(&target);
	EXPECT_EQ(target.Calls.at(0).kind, DisplayCall::REMOVE);
	EXPECT_EQ(target.Calls.at(0).character_id, 4);
	m->get_playlist(0)[2]->execute_state_reverse(&target, 0);
	EXPECT_EQ(target.Calls.at(1).kind, DisplayCall::REMOVE);
	EXPECT_EQ(target.Calls.at(1).character_id, 4);
	m->get_playlist(0)[0]->execute_state_reverse(&target, 0);
	EXPECT_EQ(target.Calls.at(2).character_id, -1);
	frame1[3]->execute(&target);
	EXPECT_EQ(target.Calls.at(3).kind, DisplayCall::REPLACE);
	EXPECT_EQ(target.Calls.at(3).character_id, 3);
}

TEST(ExecuteTags, ClipEventsFollowTheMovieVersionAndStopAtDamage)
{
	struct Case
	{
		const char* what;
		int version;
		std::vector<SwfClipAction> actions;
		bool unterminated;
		size_t events;
		const char* message;
	};
	SwfClipAction load;
	load.flags = 0x1;
	load.actions = swfAction(0);
	SwfClipAction wrong_length = load;
	wrong_length.length_adjust = 3;
	SwfClipAction unknown = load;
	unknown.flags = 0x80001;
	const std::vector<Case> cases = {
	    {"version 5 flags are 16 bits", 5, {load, load}, false, 2, nullptr},
	    {"a wrong length ends the list", 8, {load, wrong_length, load}, false, 1, "swf_event::read(), event_length = 4, but read 1\n"},
	    {"unknown flags are reported", 8, {unknown}, false, 1, "swf_event::read() -- unknown event type received, flags = 0x80001\n"},
	    {"a list without its end stops at the tag end", 8, {load, load}, true, 2, nullptr},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SwfLog log;
		MovieFiles files;
		SwfPlace place;
		place.version = c.version;
		place.character_id = 1;
		place.has_clip_actions = true;
		place.clip_actions = c.actions;
		place.unterminated_clip_actions = c.unterminated;
		smart_ptr<movie_def_impl> m =
		    files.load("events.swf", swfMovie(swfPlaceObject2(place) + showFrame() + endTag(), false, c.version));
		ASSERT_TRUE(m);
		const array<swf_event*>* events = placeTag(m.get_ptr(), 0, 0)->get_event_handlers();
		ASSERT_NE(events, nullptr);
		EXPECT_EQ(static_cast<size_t>(events->size()), c.events);
		EXPECT_EQ((*events)[0]->m_event.m_id, event_id::LOAD);
		if (c.message)
		{
			EXPECT_EQ(log.count(c.message), 1);
		}
		EXPECT_EQ(m->get_loading_frame(), 1);
	}
}

TEST(ExecuteTags, BackgroundColorTakesTheTargetsAlpha)
{
	MovieFiles files;
	smart_ptr<movie_def_impl> m = files.load("bg.swf", swfMovie(swfTag(9, SwfBits().u8(10).u8(20).u8(30).bytes()) + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	RecordingTarget target(nullptr, m.get_ptr());
	target.BackgroundAlpha = 0.5f;
	target.execute_frame_tags(0, false);
	target.execute_frame_tags_reverse(0);
	ASSERT_EQ(target.Calls.size(), 2u);
	for (const DisplayCall& c : target.Calls)
	{
		EXPECT_EQ(c.kind, DisplayCall::BACKGROUND);
		EXPECT_EQ(c.color.r, 10);
		EXPECT_EQ(c.color.g, 20);
		EXPECT_EQ(c.color.b, 30);
		EXPECT_EQ(c.color.a, 128);
	}
}

TEST(ExecuteTags, ActionTagsKeepTheirBlockAndItsOffset)
{
	MovieFiles files;
	const std::string pool = swfAction(0x88, std::string("\x01\x00" "a\x00", 4));
	const std::string body = pool + swfAction(0x07) + swfAction(0);
	const std::string movie = swfMovie(swfTag(12, body) + swfTag(12, swfAction(0x07)) + showFrame() + endTag(), false);
	smart_ptr<movie_def_impl> m = files.load("actions.swf", movie);
	ASSERT_TRUE(m);
	ASSERT_EQ(m->get_playlist(0).size(), 2);
	const do_action* tag = static_cast<const do_action*>(m->get_playlist(0)[0]);
	EXPECT_TRUE(tag->is_action_tag());
	EXPECT_EQ(tag->get_action_buffer().get_length(), static_cast<int>(body.size()));
	// the first action after the constant pool: movie header (20 bytes), tag header (2), pool
	EXPECT_EQ(tag->get_action_offset(), 20 + 2 + static_cast<int>(pool.size()));
	// a block without its end action runs on into the next tag (ShowFrame:
	// 0x40, then the zero of its length) up to a zero at a record boundary
	const do_action* cut = static_cast<const do_action*>(m->get_playlist(0)[1]);
	EXPECT_EQ(cut->get_action_buffer().get_length(), 3);
	EXPECT_EQ(m->get_loading_frame(), 1);
}

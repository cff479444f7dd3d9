#include "swf/movie/character_def.h"
#include "swf/movie/generic_character.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/render_handler.h"
#include "swf/script/as_function.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
void countDisplay(character*, void* count) { ++*static_cast<int*>(count); }
} // namespace

TEST(CharacterDef, KnowsItsPlayerOnlyWhileItLives)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<character_def> def = new character_def(p.get_ptr());
	EXPECT_EQ(def->get_player(), p.get_ptr());
	EXPECT_TRUE(def->is(9));
	EXPECT_FALSE(def->is(10));
	EXPECT_EQ(def->get_id(), -1);
	p = nullptr;
	EXPECT_EQ(def->get_player(), nullptr);
	EXPECT_EQ(def->get_player(), nullptr);
}

TEST(CharacterDef, GenericInstancesDrawThroughTheirDefinitionAndCallback)
{
	smart_ptr<character_def> def = new character_def(nullptr);
	smart_ptr<character> parent = new character(nullptr, nullptr, 1);
	smart_ptr<character> instance = def->create_character_instance(parent.get_ptr(), 7);
	ASSERT_TRUE(instance);
	EXPECT_EQ(instance->get_id(), 7);
	EXPECT_EQ(instance->get_parent(), parent.get_ptr());
	EXPECT_EQ(instance->get_character_def(), def.get_ptr());
	EXPECT_EQ(def->get_ref_count(), 2);
	EXPECT_FALSE(instance->hit_test(0, 0)); // the base definition holds no point
	int displays = 0;
	instance->display();
	instance->set_display_callback(countDisplay, &displays);
	instance->display();
	EXPECT_EQ(displays, 1);
	instance = nullptr;
	EXPECT_EQ(def->get_ref_count(), 1);
}

TEST(CharacterDef, RegisteredClassRunsOnANewInstance)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<character_def> def = new character_def(p.get_ptr());
	smart_ptr<character> instance = def->create_character_instance(nullptr, 1);

	// nothing registered and no class of its own: nothing happens
	def->instanciate_registered_class(instance.get_ptr());
	EXPECT_EQ(instance->get_this(), nullptr);
	EXPECT_EQ(instance->get_proto(), nullptr);

	smart_ptr<as_function> ctor = new as_c_function(p.get_ptr(), nullptr);
	smart_ptr<as_object> proto = new as_object(p.get_ptr());
	proto->set_member("method", as_value(5));
	ctor->set_member("prototype", as_value(proto.get_ptr()));
	def->set_registered_class_constructor(as_value(ctor.get_ptr()));
	def->instanciate_registered_class(instance.get_ptr());
	EXPECT_EQ(instance->get_this(), instance.get_ptr());
	// the instance receives copies of the prototype's members
	ASSERT_NE(instance->get_proto(), nullptr);
	as_value method;
	EXPECT_TRUE(instance->get_member("method", &method));
	EXPECT_EQ(method.to_number(), 5);

	// the class is held weakly, and a value that is no function clears it
	smart_ptr<character> other = def->create_character_instance(nullptr, 2);
	def->set_registered_class_constructor(as_value(3));
	def->instanciate_registered_class(other.get_ptr());
	EXPECT_EQ(other->get_this(), nullptr);
}

TEST(MovieInstances, CreateInstanceRunsFrameZeroAndCreateRootNothing)
{
	MovieFiles files;
	const std::string tags = swfTag(9, SwfBits().u8(1).u8(2).u8(3).bytes()) + showFrame() + swfTag(9, SwfBits().u8(4).u8(5).u8(6).bytes()) +
	                         showFrame() + endTag();
	smart_ptr<movie_def_impl> m = files.load("instance.swf", swfMovie(tags, false, 8, 2));
	ASSERT_TRUE(m);

	smart_ptr<root> bare = m->create_root();
	EXPECT_EQ(bare->get_background_color().r, 255);
	ASSERT_NE(bare->get_root_movie(), nullptr);
	EXPECT_EQ(bare->get_root_movie()->get_id(), -1);
	EXPECT_TRUE(bare->get_root_movie()->is(2));
	EXPECT_EQ(bare->get_root_movie()->get_root(), bare.get_ptr());
	as_value version;
	ASSERT_TRUE(bare->get_root_movie()->get_member("$version", &version));
	EXPECT_STREQ(version.get_string().c_str(), get_vqswf_version());

	smart_ptr<root> r = m->create_instance();
	EXPECT_EQ(r->get_background_color().r, 1);
	EXPECT_EQ(r->get_background_color().a, 255);
	EXPECT_NE(r.get_ptr(), bare.get_ptr());
	EXPECT_EQ(r->get_movie_definition(), m.get_ptr());

	// the frame clock: a whole period moves one frame
	r->advance(0.02f, false);
	EXPECT_EQ(r->get_current_frame(), 0);
	r->advance(0.02f, false);
	EXPECT_EQ(r->get_current_frame(), 1);
	EXPECT_EQ(r->get_background_color().r, 4);
}

TEST(MovieInstances, DraggedObjectsFollowTheMouseOnlyWithTheCenterLocked)
{
	MovieFiles files;
	smart_ptr<movie_def_impl> m = files.load("drag.swf", swfMovie(showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	smart_ptr<root> r = m->create_root();
	character* movie = r->get_root_movie();
	matrix parent_m;
	parent_m.m_[0][0] = 2.0f;
	parent_m.m_[0][2] = 100.0f;
	movie->set_matrix(parent_m);
	smart_ptr<character> clip = new character(nullptr, movie, 3);
	matrix own;
	own.m_[1][1] = 3.0f;
	own.m_[0][2] = 7.0f;
	clip->set_matrix(own);
	r->notify_mouse_state(30, 40, 1);

	drag_state drag;
	drag.m_character = clip.get_ptr();
	r->set_drag_state(drag);
	clip->do_mouse_drag();
	EXPECT_FLOAT_EQ(clip->get_matrix().m_[0][2], 7.0f); // not locked: stays

	drag.m_lock_center = true;
	r->set_drag_state(drag);
	clip->do_mouse_drag();
	// 600 twips through the parent's inverse: (600 - 100) / 2
	EXPECT_FLOAT_EQ(clip->get_matrix().m_[0][2], 250.0f);
	EXPECT_FLOAT_EQ(clip->get_matrix().m_[1][2], 800.0f);
	EXPECT_FLOAT_EQ(clip->get_matrix().m_[1][1], 3.0f);
	EXPECT_TRUE(clip->has_custom());
	EXPECT_TRUE(clip->get_matrix_changed());

	// another object's drag leaves this one alone
	drag.m_character = movie;
	r->set_drag_state(drag);
	r->notify_mouse_state(0, 0, 0);
	clip->do_mouse_drag();
	EXPECT_FLOAT_EQ(clip->get_matrix().m_[0][2], 250.0f);
}

namespace
{
struct NullRenderHandler : render_handler
{
	void draw_bitmap(const matrix&, bitmap_info*, const rect&, const rect&, const rgba&) override {}
};
} // namespace

TEST(MovieInstances, PrecomputePlaysTheMovieThroughAndRestoresTheHandlers)
{
	SwfLog log;
	NullRenderHandler handler;
	set_render_handler(&handler);
	MovieFiles files;
	std::string tags;
	for (int f = 0; f < 5; ++f)
		tags += swfTag(9, SwfBits().u8(f).u8(0).u8(0).bytes()) + showFrame();
	smart_ptr<movie_def_impl> m = files.load("pre.swf", swfMovie(tags + endTag(), false, 8, 5));
	ASSERT_TRUE(m);
	precompute_cached_data(m.get_ptr());
	EXPECT_EQ(get_render_handler(), &handler);
	EXPECT_TRUE(log.lines().empty());

	// a movie whose clock never moves ends at once
	smart_ptr<movie_def_impl> still = files.load("still.swf", swfMovie(tags + endTag(), false, 8, 5, 0));
	precompute_cached_data(still.get_ptr());
	EXPECT_EQ(log.countContaining("has no frame rate"), 1);
	EXPECT_EQ(get_render_handler(), &handler);
	set_render_handler(nullptr);
}

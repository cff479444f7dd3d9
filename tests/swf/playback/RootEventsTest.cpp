#include "swf/movie/sprite_definition.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/render_handler.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvtest;
using namespace vqswf;

namespace
{
// A clip that takes the pointer inside 0..100 by 0..100 pixels of its own
// space and writes down the events it is sent.
struct Recorder : sprite_instance
{
	Recorder(player* p, movie_definition_sub* def, root* r, character* parent, std::vector<std::string>* log,
	         const char* tag)
	    : sprite_instance(p, def, r, parent, -1), Log(log), Tag(tag)
	{
	}
	character* get_topmost_mouse_entity(float x, float y) override
	{
		point local;
		get_matrix().transform_by_inverse(&local, point(x, y));
		return local.x >= 0 && local.x < 2000 && local.y >= 0 && local.y < 2000 ? this : nullptr;
	}
	void get_bound(rect* bound) override
	{
		bound->x_min = bound->y_min = 0;
		bound->x_max = bound->y_max = 2000;
	}
	bool on_event(const event_id& id) override
	{
		Log->push_back(Tag + ":" + id.get_function_name().c_str() +
		               (id.m_id == event_id::KEY_PRESS ? std::to_string(id.m_key_code) : std::string()));
		return true;
	}
	void display() override { Log->push_back(Tag + ":display"); }
	std::vector<std::string>* Log;
	std::string Tag;
};

struct Stage
{
	Stage()
	{
		def = files.load("stage.swf", swfMovie(swfShowFrame() + swfTag(0, ""), false, 8, 1));
		r = def->create_instance();
		movie = static_cast<sprite_instance*>(r->get_root_movie());
		empty = new sprite_definition(files.Player.get_ptr(), nullptr);
		a = new Recorder(files.Player.get_ptr(), empty.get_ptr(), r.get_ptr(), movie, &log, "a");
		b = new Recorder(files.Player.get_ptr(), empty.get_ptr(), r.get_ptr(), movie, &log, "b");
		a->set_depth(1);
		b->set_depth(2);
		matrix m;
		m.m_[0][2] = 4000; // b at 200 pixels
		b->set_matrix(m);
		movie->get_display_list().add(a.get_ptr());
		movie->get_display_list().add(b.get_ptr());
	}
	void mouse(int x, int y, int buttons)
	{
		r->notify_mouse_state(x, y, buttons);
		r->advance(0.0f, false);
	}
	MovieFiles files;
	movie_def_impl* def;
	smart_ptr<root> r;
	sprite_instance* movie;
	smart_ptr<sprite_definition> empty;
	smart_ptr<Recorder> a;
	smart_ptr<Recorder> b;
	std::vector<std::string> log;
};
} // namespace

TEST(RootEvents, PointerMovesPressesAndFocusReachTheObjectsUnderIt)
{
	Stage s;
	s.mouse(50, 50, 0);
	s.mouse(50, 50, 1);
	s.mouse(50, 50, 0);
	s.r->set_active_entity(s.a.get_ptr());
	s.mouse(250, 50, 0);
	s.mouse(250, 50, 1);
	s.mouse(400, 50, 1); // dragged off while held
	s.mouse(400, 50, 0);
	// the first display loads the clips before the pointer reaches them
	const std::vector<std::string> expected = {"a:onLoad", "b:onLoad",
	    "a:onRoll_Over", "a:onSetFocus", "a:onPress",   "a:onRelease",     "a:onRoll_Out",
	    "b:onRoll_Over", "a:onKillFocus", "b:onSetFocus", "b:onPress", "b:onDrag_Out", "b:onRelease_Outside"};
	EXPECT_EQ(s.log, expected);
	EXPECT_EQ(s.r->get_active_entity(), nullptr);
}

TEST(RootEvents, TheBoundsMapScreenPointsOntoTheStageAndSetThePixelScale)
{
	Stage s;
	float x = -1;
	float y = -1;
	// the viewport sets both areas: 640 by 480 pixels show the 320 by 240 stage
	s.r->set_display_viewport(0, 0, 640, 480);
	EXPECT_TRUE(s.r->map_display_point(100, 60, &x, &y));
	EXPECT_FLOAT_EQ(x, 50);
	EXPECT_FLOAT_EQ(y, 30);
	EXPECT_FLOAT_EQ(s.r->get_pixel_scale(), 2.0f);
	EXPECT_FLOAT_EQ(s.a->get_pixel_scale(), 2.0f / 20.0f);

	// the bounds change only the pointer's area and the pixel scale
	s.r->set_display_bounds(100, 40, 160, 120);
	int vx = 0, vy = 0, vw = 0, vh = 0;
	s.r->get_display_viewport(&vx, &vy, &vw, &vh);
	EXPECT_EQ(std::vector<int>({vx, vy, vw, vh}), std::vector<int>({0, 0, 640, 480}));
	s.r->get_display_bounds(&vx, &vy, &vw, &vh);
	EXPECT_EQ(std::vector<int>({vx, vy, vw, vh}), std::vector<int>({100, 40, 160, 120}));
	EXPECT_TRUE(s.r->map_display_point(180, 100, &x, &y));
	EXPECT_FLOAT_EQ(x, 160);
	EXPECT_FLOAT_EQ(y, 120);
	EXPECT_FLOAT_EQ(s.a->get_pixel_scale(), 0.5f / 20.0f);

	// a point mapped through the bounds reaches the object there: b from 200 pixels
	EXPECT_TRUE(s.r->map_display_point(100 + 110, 40 + 25, &x, &y));
	s.mouse(static_cast<int>(x), static_cast<int>(y), 1);
	EXPECT_EQ(s.log, (std::vector<std::string>{"a:onLoad", "b:onLoad", "b:onRoll_Over", "b:onSetFocus", "b:onPress"}));

	// a picture turned a quarter shows the stage's sides the other way round
	struct Turned : render_handler
	{
		int get_orientation() const override { return 1; }
		void draw_bitmap(const matrix&, bitmap_info*, const rect&, const rect&, const rgba&) override {}
	} turned;
	set_render_handler(&turned);
	s.r->set_display_bounds(0, 0, 480, 640);
	EXPECT_TRUE(s.r->map_display_point(48, 64, &x, &y));
	set_render_handler(nullptr);
	EXPECT_FLOAT_EQ(x, 24);
	EXPECT_FLOAT_EQ(y, 32);

	// empty bounds map nothing
	s.r->set_display_bounds(0, 0, 0, 240);
	EXPECT_FALSE(s.r->map_display_point(48, 64, &x, &y));
	EXPECT_EQ(x, 0);
	EXPECT_FLOAT_EQ(s.r->get_pixel_scale(), 1.0f);
}

TEST(RootEvents, KeyPressesGoToTheKeyListenersOnly)
{
	SwfLog quiet;
	Stage s;
	s.r->get_key_listener().add(s.b.get_ptr());
	s.r->notify_key_event(s.files.Player.get_ptr(), 37, true);
	s.r->notify_key_event(s.files.Player.get_ptr(), 37, false);
	EXPECT_EQ(s.log, std::vector<std::string>{"b:onKeyPress37"});
	EXPECT_EQ(quiet.countContaining("no Key built-in"), 0);
	// a script that replaced the global Key leaves the player nothing to tell
	s.files.Player->get_global()->set_member("Key", as_value(1));
	s.r->notify_key_event(s.files.Player.get_ptr(), 37, true);
	EXPECT_EQ(quiet.countContaining("no Key built-in"), 1);
}

TEST(RootEvents, ADraggedObjectFollowsThePointerInsideItsBounds)
{
	Stage s;
	s.r->start_drag(s.a.get_ptr(), true);
	drag_state st;
	s.r->get_drag_state(&st);
	st.m_bound = true;
	st.m_bound_rect.x_min = 0;
	st.m_bound_rect.x_max = 2000;
	st.m_bound_rect.y_min = 0;
	st.m_bound_rect.y_max = 6000;
	s.r->set_drag_state(st);
	s.r->notify_mouse_state(30, 40, 0);
	s.a->advance(0.0f);
	EXPECT_EQ(s.a->get_matrix().m_[0][2], 600.0f);
	EXPECT_EQ(s.a->get_matrix().m_[1][2], 800.0f);
	s.r->notify_mouse_state(300, 400, 0);
	s.a->advance(0.0f);
	EXPECT_EQ(s.a->get_matrix().m_[0][2], 2000.0f);
	EXPECT_EQ(s.a->get_matrix().m_[1][2], 6000.0f);
	s.r->stop_drag();
	EXPECT_EQ(s.r->get_drag_character(), nullptr);
	s.r->notify_mouse_state(10, 10, 0);
	s.a->advance(0.0f);
	EXPECT_EQ(s.a->get_matrix().m_[0][2], 2000.0f);
}

TEST(RootEvents, BufferedTextIsDrawnWhenFlushed)
{
	Stage s;
	s.r->set_text_buffering(true);
	EXPECT_TRUE(s.r->buffer_text(s.a.get_ptr()));
	EXPECT_TRUE(s.r->buffer_text(s.b.get_ptr()));
	EXPECT_TRUE(s.log.empty());
	s.r->flush_buffered_text();
	EXPECT_EQ(s.log, (std::vector<std::string>{"a:display", "b:display"}));
	s.r->flush_buffered_text();
	EXPECT_EQ(s.log.size(), 2u);
	s.r->set_text_buffering(false);
	EXPECT_FALSE(s.r->buffer_text(s.a.get_ptr()));
}

TEST(RootEvents, StandardPropertiesReadAndWriteTheDisplayObject)
{
	Stage s;
	as_value v;
	s.a->set_member("_x", as_value(12.5));
	s.a->set_member("_ALPHA", as_value(50));
	s.a->set_member("_xscale", as_value(200));
	s.a->set_member("_name", as_value("panel"));
	ASSERT_TRUE(s.a->get_member("_x", &v));
	EXPECT_DOUBLE_EQ(v.to_number(), 12.5);
	EXPECT_FLOAT_EQ(s.a->get_cxform().m_[3][0], 0.5f);
	ASSERT_TRUE(get_property(s.a.get_ptr(), 2).get_type() == as_value::NUMBER);
	EXPECT_NEAR(get_property(s.a.get_ptr(), 2).to_number(), 200.0, 1e-3);
	EXPECT_NEAR(get_property(s.a.get_ptr(), 8).to_number(), 200.0, 1e-3); // _width: 100 pixels scaled twice
	EXPECT_EQ(get_property(s.a.get_ptr(), 13).get_string(), "panel");
	// the movie finds its child by name, a text-field property is not answered
	ASSERT_TRUE(s.movie->get_member("PANEL", &v));
	EXPECT_EQ(v.to_object(), s.a.get_ptr());
	v = as_value(7);
	EXPECT_FALSE(s.a->get_member("textColor", &v));
	EXPECT_EQ(v.to_number(), 7);
	s.a->set_member("onPress", as_value(1));
	EXPECT_TRUE(s.a->has_mouse_handler());
}

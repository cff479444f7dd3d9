#ifndef VQSWF_PLAYBACK_ROOT_H_INCLUDED
#define VQSWF_PLAYBACK_ROOT_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/script/listener.h"
#include "swf/types/vqswf_types.h"

namespace vqswf
{

class player;
class character;
class as_object;
class movie_def_impl;
class sprite_instance;

enum play_state
{
	PLAYING = 0,
	STOPPED = 1
};

//! What a script's startDrag set: the dragged object and how it follows.
struct drag_state
{
	character* m_character = nullptr;
	bool m_lock_center = false;
	bool m_bound = false;
	rect m_bound_rect;
	drag_state()
	{
		m_bound_rect.x_max = 1.0f;
		m_bound_rect.y_max = 1.0f;
	}
};

//! A playing movie: its definition, its root movie, frame clock, mouse and
//! drag state, focus, background and the drawing area.
class root : public ref_counted
{
public:
	root(player* owner, movie_def_impl* def);
	~root() override;

	void set_root_movie(character* movie);
	character* get_root_movie() const;
	movie_def_impl* get_movie_definition() const;
	player* get_player() const;
	int get_movie_version() const;

	//! Tells the per-frame list, then adds the seconds to the frame clock;
	//! without catch_up the movie moves at most one frame per call.
	void advance(float delta_seconds, bool catch_up);
	//! 1 to 120 frames a second; any other rate is ignored.
	void set_frame_rate(float rate);
	float get_frame_period() const { return m_frame_period; }
	listener& get_listener() { return m_listener; }

	void begin_display();
	//! Draws the movie and the buffered text fields, inside begin and end.
	void display();
	void end_display();
	//! Pixels of the screen; the pointer is mapped through the same area.
	void set_display_viewport(int x0, int y0, int width, int height);
	//! Only the area the pointer is mapped through.
	void set_display_bounds(int x0, int y0, int width, int height);
	void get_display_viewport(int* x0, int* y0, int* width, int* height) const;
	void get_display_bounds(int* x0, int* y0, int* width, int* height) const;
	//! A point of the screen (pixels) in movie pixels, mapped from the bounds
	//! onto the stage (its sides swapped when the picture is turned a quarter);
	//! false, and (0, 0), while the bounds are empty.
	bool map_display_point(float x, float y, float* movie_x, float* movie_y) const;
	//! Screen pixels a movie pixel covers, from the bounds: the larger of the
	//! two axes' scales; 1 while the bounds or the stage are empty.
	float get_pixel_scale() const;

	int get_current_frame() const;
	void goto_frame(int frame);
	play_state get_play_state() const;
	void set_play_state(play_state state);

	//! Movie pixels and button bits; pointer events are sent on the next advance.
	void notify_mouse_state(int x, int y, int buttons);
	void get_mouse_state(int* x, int* y, int* buttons) const;
	//! The dragged object is none once it has gone.
	void get_drag_state(drag_state* state) const;
	void set_drag_state(const drag_state& state);
	void start_drag(character* ch, bool lock_center);
	void stop_drag();
	character* get_drag_character() const;

	//! The object that has the focus (held), sending no events.
	void set_active_entity(character* ch);
	character* get_active_entity() const;
	//! The object under the pointer (what took the last roll-over).
	character* get_mouse_entity() const;
	//! Sends roll-over and roll-out, focus, press and release events from the
	//! pointer's state.
	void generate_mouse_button_events();

	listener& get_key_listener() { return m_key_listener; }
	void notify_key_event(player* p, int key_code, bool down);

	void set_text_buffering(bool on) { m_buffering = on; }
	bool is_text_buffering() const { return m_buffering && !m_flushing; }
	//! Queues a text field while buffering; false when it should draw now.
	bool buffer_text(character* field);
	void flush_buffered_text();

	void set_background_color(const rgba& color) { m_background_color = color; }
	const rgba& get_background_color() const { return m_background_color; }
	float get_background_alpha() const { return m_background_color.a / 255.0f; }

private:
	sprite_instance* get_movie_clip() const;
	//! The stage in pixels as the screen shows it (turned with the picture).
	void get_stage_size(float* width, float* height) const;

	weak_ptr<player> m_player;
	smart_ptr<movie_def_impl> m_def;
	smart_ptr<character> m_movie;
	float m_time_remainder = 0.0f;
	float m_frame_period = 0.0f;
	float m_time_since_collect = 0.0f;
	bool m_started = false;
	listener m_listener;
	listener m_key_listener;
	int m_viewport_x0 = 0;
	int m_viewport_y0 = 0;
	int m_viewport_width = 0;
	int m_viewport_height = 0;
	int m_bounds_x0 = 0;
	int m_bounds_y0 = 0;
	int m_bounds_width = 0;
	int m_bounds_height = 0;
	int m_mouse_x = 0;
	int m_mouse_y = 0;
	int m_mouse_buttons = 0;
	bool m_mouse_was_down = false;
	smart_ptr<character> m_mouse_entity;
	smart_ptr<character> m_pressed_entity;
	smart_ptr<character> m_active_entity;
	drag_state m_drag_state;
	// a removed clip may go while dragged: the state's pointer is only read
	// through this link
	weak_ptr<character> m_drag_character;
	rgba m_background_color;
	bool m_buffering = false;
	bool m_flushing = false;
	array<smart_ptr<character> > m_buffered_text;
};

} // namespace vqswf

#endif

#ifndef VQSWF_PLAYBACK_ROOT_H_INCLUDED
#define VQSWF_PLAYBACK_ROOT_H_INCLUDED

#include "swf/base/ref_counted.h"
#include "swf/types/vqswf_types.h"

namespace vqswf
{

class player;
class character;
class movie_def_impl;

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
};

//! A playing movie: its definition, its root movie, frame clock, mouse and
//! drag state and background.
class root : public ref_counted
{
public:
	root(player* owner, movie_def_impl* def);
	~root() override;

	void set_root_movie(character* movie);
	character* get_root_movie() const;
	movie_def_impl* get_movie_definition() const;
	player* get_player() const;

	//! Adds the seconds to the frame clock; without catch_up the movie moves at
	//! most one frame per call.
	void advance(float delta_seconds, bool catch_up);
	void display();
	int get_current_frame() const;
	void goto_frame(int frame);
	play_state get_play_state() const;
	void set_play_state(play_state state);

	void notify_mouse_state(int x, int y, int buttons);
	//! Pixels.
	void get_mouse_state(int* x, int* y, int* buttons) const;
	void get_drag_state(drag_state* state) const { *state = m_drag_state; }
	void set_drag_state(const drag_state& state) { m_drag_state = state; }

	void set_background_color(const rgba& color) { m_background_color = color; }
	const rgba& get_background_color() const { return m_background_color; }
	float get_background_alpha() const { return m_background_color.a / 255.0f; }

private:
	weak_ptr<player> m_player;
	smart_ptr<movie_def_impl> m_def;
	smart_ptr<character> m_movie;
	float m_time_remainder = 0.0f;
	int m_mouse_x = 0;
	int m_mouse_y = 0;
	int m_mouse_buttons = 0;
	drag_state m_drag_state;
	rgba m_background_color;
};

} // namespace vqswf

#endif

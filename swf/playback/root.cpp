#include "swf/playback/root.h"

#include "swf/base/vq_random.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/render_handler.h"

#include <cmath>

namespace vqswf
{

namespace
{
const float kCollectPeriod = 2.0f;
// frames one catching-up call may run: a huge step must not hang the player
const int kMaxCatchUpFrames = 100;
} // namespace

root::root(player* owner, movie_def_impl* def)
    : m_player(owner), m_def(def)
{
	const float rate = def ? def->get_frame_rate() : 0.0f;
	// a header rate of 0 gives no period: the movie never advances
	m_frame_period = rate > 0.0f && std::isfinite(rate) ? 1.0f / rate : 0.0f;
	if (def)
	{
		m_viewport_width = m_bounds_width = static_cast<int>(def->get_width_pixels());
		m_viewport_height = m_bounds_height = static_cast<int>(def->get_height_pixels());
	}
}

root::~root() {}

void root::set_root_movie(character* movie) { m_movie = movie; }
character* root::get_root_movie() const { return m_movie.get_ptr(); }
movie_def_impl* root::get_movie_definition() const { return m_def.get_ptr(); }
player* root::get_player() const { return m_player.get_ptr(); }
int root::get_movie_version() const { return m_def ? m_def->get_version() : 0; }

sprite_instance* root::get_movie_clip() const
{
	return cast_to<sprite_instance>(m_movie.get_ptr());
}

void root::set_frame_rate(float rate)
{
	if (!(rate >= 1.0f && rate <= 120.0f))
		return;
	m_frame_period = 1.0f / rate;
	if (m_def)
		m_def->set_frame_rate(rate);
}

void root::advance(float delta_seconds, bool catch_up)
{
	smart_ptr<root> keep = this;
	if (!std::isfinite(delta_seconds) || delta_seconds < 0.0f)
		delta_seconds = 0.0f;
	// each step moves the shared sequence on, so runs differ by their timing
	vq_random::next_random();

	m_listener.advance(delta_seconds);

	m_time_since_collect += delta_seconds;
	if (m_time_since_collect >= kCollectPeriod)
	{
		m_time_since_collect = 0.0f;
		player* p = get_player();
		if (p && m_movie)
		{
			p->set_as_garbage();
			m_movie->alive();
			// what the pointer and the text buffer hold may have left the display list,
			// and still gets events and draws
			character* const pointed[] = {m_mouse_entity.get_ptr(), m_pressed_entity.get_ptr(), m_active_entity.get_ptr()};
			for (character* held : pointed)
				if (held)
					held->alive();
			for (int i = 0; i < m_buffered_text.size(); ++i)
				if (m_buffered_text[i])
					m_buffered_text[i]->alive();
			p->clear_garbage();
		}
	}

	// the first display shows what the first frame's scripts made, even when
	// this step is too short for a frame; the pointer then finds loaded clips
	if (!m_started)
	{
		m_started = true;
		if (sprite_instance* movie = get_movie_clip())
			movie->run_first_frame();
	}
	generate_mouse_button_events();
	if (!m_movie || !(m_frame_period > 0.0f))
		return;
	m_time_remainder += delta_seconds;
	int frames = 0;
	while (m_time_remainder >= m_frame_period)
	{
		m_movie->advance(m_frame_period);
		m_time_remainder -= m_frame_period;
		if (!catch_up)
			break;
		if (++frames >= kMaxCatchUpFrames)
		{
			m_time_remainder = 0.0f;
			break;
		}
	}
}

void root::begin_display()
{
	render_handler* rh = s_render_handler;
	if (!rh)
		return;
	rect frame;
	if (m_def)
		frame = m_def->get_frame_size();
	rh->begin_display(m_background_color, m_viewport_x0, m_viewport_y0, m_viewport_width, m_viewport_height,
	                  frame.x_min, frame.x_max, frame.y_min, frame.y_max);
}

void root::display()
{
	if (!s_render_handler || !m_movie)
		return;
	smart_ptr<root> keep = this;
	begin_display();
	m_movie->display();
	flush_buffered_text();
	end_display();
}

void root::end_display()
{
	if (s_render_handler)
		s_render_handler->end_display();
}

void root::set_display_viewport(int x0, int y0, int width, int height)
{
	m_viewport_x0 = x0;
	m_viewport_y0 = y0;
	m_viewport_width = width;
	m_viewport_height = height;
	set_display_bounds(x0, y0, width, height);
}

void root::set_display_bounds(int x0, int y0, int width, int height)
{
	m_bounds_x0 = x0;
	m_bounds_y0 = y0;
	m_bounds_width = width;
	m_bounds_height = height;
}

void root::get_display_viewport(int* x0, int* y0, int* width, int* height) const
{
	*x0 = m_viewport_x0;
	*y0 = m_viewport_y0;
	*width = m_viewport_width;
	*height = m_viewport_height;
}

void root::get_display_bounds(int* x0, int* y0, int* width, int* height) const
{
	*x0 = m_bounds_x0;
	*y0 = m_bounds_y0;
	*width = m_bounds_width;
	*height = m_bounds_height;
}

void root::get_stage_size(float* width, float* height) const
{
	*width = m_def ? m_def->get_width_pixels() : 0.0f;
	*height = m_def ? m_def->get_height_pixels() : 0.0f;
	const int orientation = s_render_handler ? s_render_handler->get_orientation() : 0;
	if (orientation == 1 || orientation == 3)
	{
		const float w = *width;
		*width = *height;
		*height = w;
	}
}

bool root::map_display_point(float x, float y, float* movie_x, float* movie_y) const
{
	*movie_x = 0.0f;
	*movie_y = 0.0f;
	float w = 0.0f;
	float h = 0.0f;
	get_stage_size(&w, &h);
	if (m_bounds_width <= 0 || m_bounds_height <= 0 || !(w > 0.0f) || !(h > 0.0f))
		return false;
	const float mx = (x - static_cast<float>(m_bounds_x0)) * w / static_cast<float>(m_bounds_width);
	const float my = (y - static_cast<float>(m_bounds_y0)) * h / static_cast<float>(m_bounds_height);
	*movie_x = std::isfinite(mx) ? mx : 0.0f;
	*movie_y = std::isfinite(my) ? my : 0.0f;
	return true;
}

float root::get_pixel_scale() const
{
	float w = 0.0f;
	float h = 0.0f;
	get_stage_size(&w, &h);
	if (m_bounds_width <= 0 || m_bounds_height <= 0 || !(w > 0.0f) || !(h > 0.0f))
		return 1.0f;
	const float sx = static_cast<float>(m_bounds_width) / w;
	const float sy = static_cast<float>(m_bounds_height) / h;
	return sx > sy ? sx : sy;
}

int root::get_current_frame() const
{
	sprite_instance* movie = get_movie_clip();
	return movie ? movie->get_current_frame() : 0;
}

void root::goto_frame(int frame)
{
	if (sprite_instance* movie = get_movie_clip())
		movie->goto_frame(frame);
}

play_state root::get_play_state() const
{
	sprite_instance* movie = get_movie_clip();
	return movie ? static_cast<play_state>(movie->get_play_state()) : STOPPED;
}

void root::set_play_state(play_state state)
{
	if (sprite_instance* movie = get_movie_clip())
		movie->set_play_state(state);
}

void root::notify_mouse_state(int x, int y, int buttons)
{
	m_mouse_x = x;
	m_mouse_y = y;
	m_mouse_buttons = buttons;
}

void root::get_mouse_state(int* x, int* y, int* buttons) const
{
	*x = m_mouse_x;
	*y = m_mouse_y;
	*buttons = m_mouse_buttons;
}

void root::start_drag(character* ch, bool lock_center)
{
	m_drag_state = drag_state();
	m_drag_state.m_character = ch;
	m_drag_state.m_lock_center = lock_center;
	m_drag_character = ch;
}

void root::get_drag_state(drag_state* state) const
{
	*state = m_drag_state;
	state->m_character = m_drag_character.get_ptr();
}

character* root::get_drag_character() const { return m_drag_character.get_ptr(); }

void root::set_drag_state(const drag_state& state)
{
	m_drag_state = state;
	m_drag_character = state.m_character;
}

void root::stop_drag()
{
	m_drag_state.m_character = nullptr;
	m_drag_character = nullptr;
}

void root::set_active_entity(character* ch) { m_active_entity = ch; }
character* root::get_active_entity() const { return m_active_entity.get_ptr(); }
character* root::get_mouse_entity() const { return m_mouse_entity.get_ptr(); }

void root::generate_mouse_button_events()
{
	if (!m_movie)
		return;
	smart_ptr<character> topmost =
	    m_movie->get_topmost_mouse_entity(static_cast<float>(m_mouse_x) * 20.0f, static_cast<float>(m_mouse_y) * 20.0f);
	const bool down = (m_mouse_buttons & 1) != 0;
	if (!m_mouse_was_down)
	{
		if (topmost != m_mouse_entity)
		{
			if (m_mouse_entity)
				m_mouse_entity->on_event(event_id(event_id::ROLL_OUT));
			if (topmost)
				topmost->on_event(event_id(event_id::ROLL_OVER));
			m_mouse_entity = topmost;
		}
		if (down && topmost)
		{
			if (topmost != m_active_entity)
			{
				if (m_active_entity)
					m_active_entity->on_event(event_id(event_id::KILLFOCUS));
				m_active_entity = nullptr;
				topmost->on_event(event_id(event_id::SETFOCUS));
			}
			topmost->on_event(event_id(event_id::PRESS));
			m_pressed_entity = topmost;
		}
	}
	else if (!down)
	{
		if (m_pressed_entity)
			m_pressed_entity->on_event(
			    event_id(topmost == m_pressed_entity ? event_id::RELEASE : event_id::RELEASE_OUTSIDE));
		m_pressed_entity = nullptr;
		if (topmost != m_mouse_entity && topmost)
			topmost->on_event(event_id(event_id::ROLL_OVER));
		m_mouse_entity = topmost;
	}
	else if (m_pressed_entity)
	{
		if (topmost == m_pressed_entity && m_mouse_entity != m_pressed_entity)
			m_pressed_entity->on_event(event_id(event_id::DRAG_OVER));
		else if (topmost != m_pressed_entity && m_mouse_entity == m_pressed_entity)
			m_pressed_entity->on_event(event_id(event_id::DRAG_OUT));
		m_mouse_entity = topmost;
	}
	m_mouse_was_down = down;
}

void root::notify_key_event(player* p, int key_code, bool down)
{
	if (p)
		p->notify_key_object(key_code, down);
	if (!down)
		return;
	m_key_listener.notify(event_id(event_id::KEY_PRESS, static_cast<uint8_t>(key_code)));
}

bool root::buffer_text(character* field)
{
	if (!is_text_buffering() || !field)
		return false;
	m_buffered_text.push_back(field);
	return true;
}

void root::flush_buffered_text()
{
	if (m_buffered_text.size() == 0)
		return;
	m_flushing = true;
	array<smart_ptr<character> > fields = m_buffered_text;
	m_buffered_text.resize(0);
	for (int i = 0; i < fields.size(); ++i)
		fields[i]->display();
	m_flushing = false;
}

} // namespace vqswf

#include "swf/playback/root.h"

#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/sprite_instance.h"

namespace vqswf
{

root::root(player* owner, movie_def_impl* def)
    : m_player(owner), m_def(def)
{
}

root::~root() {}

void root::set_root_movie(character* movie) { m_movie = movie; }
character* root::get_root_movie() const { return m_movie.get_ptr(); }
movie_def_impl* root::get_movie_definition() const { return m_def.get_ptr(); }
player* root::get_player() const { return m_player.get_ptr(); }

void root::advance(float delta_seconds, bool catch_up)
{
	if (!m_movie || !m_def)
		return;
	const float rate = m_def->get_frame_rate();
	// a movie without a positive frame rate never moves on its own
	if (!(rate > 0.0f))
		return;
	const float period = 1.0f / rate;
	m_time_remainder += delta_seconds;
	while (m_time_remainder >= period)
	{
		m_movie->advance(period);
		m_time_remainder -= period;
		if (!catch_up)
			break;
	}
}

void root::display()
{
	if (m_movie)
		m_movie->display();
}

int root::get_current_frame() const
{
	sprite_instance* movie = dynamic_cast<sprite_instance*>(m_movie.get_ptr());
	return movie ? movie->get_current_frame() : 0;
}

void root::goto_frame(int frame)
{
	if (sprite_instance* movie = dynamic_cast<sprite_instance*>(m_movie.get_ptr()))
		movie->goto_frame(frame);
}

play_state root::get_play_state() const
{
	sprite_instance* movie = dynamic_cast<sprite_instance*>(m_movie.get_ptr());
	return movie ? movie->get_play_state() : STOPPED;
}

void root::set_play_state(play_state state)
{
	if (sprite_instance* movie = dynamic_cast<sprite_instance*>(m_movie.get_ptr()))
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

} // namespace vqswf

#ifndef VQSWF_PLAYBACK_SPRITE_INSTANCE_H_INCLUDED
#define VQSWF_PLAYBACK_SPRITE_INSTANCE_H_INCLUDED

#include "swf/playback/character.h"
#include "swf/playback/root.h"

namespace vqswf
{

class movie_definition_sub;

//! A playing movie clip, or a movie's root movie: it runs its definition's
//! frames on itself.
class sprite_instance : public character
{
public:
	sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id);
	~sprite_instance() override;

	bool is(int type) const override { return type == 2 || character::is(type); }
	character_def* get_character_def() override;

	//! One frame step: the registered class and the load event on the first,
	//! dragging, then the next frame (the first after the last).
	void advance(float delta_seconds) override;

	//! Runs a frame's execute tags on this object (state_only: their state form).
	void execute_frame_tags(int frame, bool state_only);
	//! Undoes a frame: its tags' reverse form, last to first.
	void execute_frame_tags_reverse(int frame);
	execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int character_id) override;

	int get_current_frame() const { return m_current_frame; }
	void goto_frame(int frame);
	play_state get_play_state() const { return m_play_state; }
	void set_play_state(play_state state) { m_play_state = state; }

private:
	smart_ptr<movie_definition_sub> m_def;
	int m_current_frame = 0;
	play_state m_play_state = PLAYING;
	bool m_on_first_advance = true;
};

} // namespace vqswf

#endif

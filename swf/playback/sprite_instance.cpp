#include "swf/playback/sprite_instance.h"

#include "swf/movie/movie_definition.h"
#include "swf/script/execute_tag.h"

namespace vqswf
{

sprite_instance::sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id)
    : character(owner, parent, id), m_def(def)
{
	m_root = r;
}

sprite_instance::~sprite_instance() {}

character_def* sprite_instance::get_character_def() { return m_def.get_ptr(); }

void sprite_instance::advance(float delta_seconds)
{
	if (m_on_first_advance)
	{
		m_on_first_advance = false;
		if (m_def)
			m_def->instanciate_registered_class(this);
	}
	do_mouse_drag();
	if (m_play_state != PLAYING || !m_def)
		return;
	int next = m_current_frame + 1;
	if (next >= m_def->get_frame_count())
		next = 0;
	m_current_frame = next;
	execute_frame_tags(next, false);
}

void sprite_instance::execute_frame_tags(int frame, bool state_only)
{
	if (!m_def || frame < 0 || frame >= m_def->get_frame_count())
		return;
	const array<execute_tag*>& tags = m_def->get_playlist(frame);
	for (int i = 0; i < tags.size(); ++i)
	{
		if (state_only)
			tags[i]->execute_state(this);
		else
			tags[i]->execute(this);
	}
}

void sprite_instance::execute_frame_tags_reverse(int frame)
{
	if (!m_def || frame < 0 || frame >= m_def->get_frame_count())
		return;
	const array<execute_tag*>& tags = m_def->get_playlist(frame);
	for (int i = tags.size() - 1; i >= 0; --i)
		tags[i]->execute_state_reverse(this, frame);
}

execute_tag* sprite_instance::find_previous_replace_or_add_tag(int frame, int depth, int character_id)
{
	if (!m_def)
		return nullptr;
	const unsigned depth_id = (static_cast<unsigned>(depth) << 16) | (static_cast<unsigned>(character_id) & 0xFFFF);
	if (frame > m_def->get_frame_count())
		frame = m_def->get_frame_count();
	for (int f = frame - 1; f >= 0; --f)
	{
		const array<execute_tag*>& tags = m_def->get_playlist(f);
		for (int i = tags.size() - 1; i >= 0; --i)
			if (tags[i]->get_depth_id_of_replace_or_add_tag() == depth_id)
				return tags[i];
	}
	return nullptr;
}

void sprite_instance::goto_frame(int frame)
{
	if (!m_def || frame < 0 || frame >= m_def->get_frame_count())
		return;
	m_current_frame = frame;
	execute_frame_tags(frame, true);
}

} // namespace vqswf

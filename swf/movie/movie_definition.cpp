#include "swf/movie/movie_definition.h"

#include "swf/base/vqswf_log.h"
#include "swf/movie/sound.h"

namespace vqswf
{

movie_definition_sub::movie_definition_sub(player* owner)
    : movie_definition(owner)
{
}

movie_definition_sub::~movie_definition_sub()
{
	m_break_loading = true;
	if (sound_handler* handler = get_sound_handler())
		handler->delete_sound(m_ss_id);
	// the tables point into execute tags, which their owner deletes
	m_cxform_by_depth.clear();
	m_matrix_by_depth.clear();
}

bool movie_definition_sub::can_add_frame_tag()
{
	if (m_loading_frame < m_frame_count)
		return true;
	if (!m_dropped_tags_logged)
	{
		m_dropped_tags_logged = true;
		log_error("tags after frame %d are dropped: the header announces only %d frames\n", m_loading_frame,
		          m_frame_count);
	}
	return false;
}

matrix* movie_definition_sub::get_depth_matrix(int depth) const
{
	matrix* m = nullptr;
	m_matrix_by_depth.get(depth, &m);
	return m;
}

cxform* movie_definition_sub::get_depth_cxform(int depth) const
{
	cxform* c = nullptr;
	m_cxform_by_depth.get(depth, &c);
	return c;
}

} // namespace vqswf

#include "swf/movie/generic_character.h"

#include "swf/movie/character_def.h"

namespace vqswf
{

generic_character::generic_character(player* owner, character_def* def, character* parent, int id)
    : character(owner, parent, id), m_def(def)
{
	// a plain picture has nothing to run each frame
	m_active = false;
}

generic_character::~generic_character() {}

character* generic_character::get_topmost_mouse_entity(float x, float y)
{
	point local;
	get_matrix().transform_by_inverse(&local, point(x, y));
	return m_def && m_def->point_test_local(local.x, local.y) ? this : nullptr;
}

void generic_character::display()
{
	if (m_def)
		m_def->display(this);
	do_display_callback();
}

} // namespace vqswf

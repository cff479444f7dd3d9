#include "swf/render/shape_character_def.h"

namespace vqswf
{

shape_character_def::shape_character_def(player* owner)
    : character_def(owner)
{
}

void shape_character_def::read(stream* in, int tag_type, bool with_style, movie_definition_sub* m)
{
	// the edges and styles that follow are read by the shape renderer
	m_bound.read(in);
}

morph2_character_def::morph2_character_def(player* owner)
    : character_def(owner)
{
}

void morph2_character_def::read(stream* in, int tag_type, bool with_style, movie_definition_sub* m)
{
	m_bound_start.read(in);
	m_bound_end.read(in);
}

} // namespace vqswf

#ifndef VQSWF_RENDER_SHAPE_CHARACTER_DEF_H_INCLUDED
#define VQSWF_RENDER_SHAPE_CHARACTER_DEF_H_INCLUDED

#include "swf/movie/character_def.h"
#include "swf/types/vqswf_types.h"

namespace vqswf
{

class movie_definition_sub;

//! A shape of DefineShape 1 to 4: so far its bounds.
class shape_character_def : public character_def
{
public:
	explicit shape_character_def(player* owner);

	void get_bound(rect* bound) override { *bound = m_bound; }

	void read(stream* in, int tag_type, bool with_style, movie_definition_sub* m);

private:
	rect m_bound;
};

//! A morph shape of DefineMorphShape 1 and 2: so far its start and end bounds.
class morph2_character_def : public character_def
{
public:
	explicit morph2_character_def(player* owner);

	void get_bound(rect* bound) override { *bound = m_bound_start; }

	void read(stream* in, int tag_type, bool with_style, movie_definition_sub* m);

private:
	rect m_bound_start;
	rect m_bound_end;
};

} // namespace vqswf

#endif

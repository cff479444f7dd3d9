#ifndef VQSWF_MOVIE_GENERIC_CHARACTER_H_INCLUDED
#define VQSWF_MOVIE_GENERIC_CHARACTER_H_INCLUDED

#include "swf/playback/character.h"

namespace vqswf
{

//! The display object of a definition without an instance class of its own:
//! it draws and hit-tests through its definition.
class generic_character : public character
{
public:
	generic_character(player* owner, character_def* def, character* parent, int id);
	~generic_character() override;

	//! The object itself when its definition holds the point, taken into the
	//! object's own space through the inverse of its matrix.
	character* get_topmost_mouse_entity(float x, float y) override;
	void display() override;
	character_def* get_character_def() override { return m_def.get_ptr(); }

private:
	smart_ptr<character_def> m_def;
};

} // namespace vqswf

#endif

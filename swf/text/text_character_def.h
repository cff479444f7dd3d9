#ifndef VQSWF_TEXT_TEXT_CHARACTER_DEF_H_INCLUDED
#define VQSWF_TEXT_TEXT_CHARACTER_DEF_H_INCLUDED

#include "swf/movie/character_def.h"

namespace vqswf
{

class movie_definition_sub;

//! A static text of DefineText 1 and 2, held under its id.
class text_character_def : public character_def
{
public:
	explicit text_character_def(player* owner);
	void csm_textsetting(stream* in, int tag_type) override;
};

//! A text field of DefineEditText, held under its id.
class edit_text_character_def : public character_def
{
public:
	explicit edit_text_character_def(player* owner);
	void csm_textsetting(stream* in, int tag_type) override;
};

void define_text_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_edit_text_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace vqswf

#endif

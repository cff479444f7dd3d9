#include "swf/text/text_character_def.h"

#include "swf/io/stream.h"
#include "swf/movie/movie_definition.h"

namespace vqswf
{

text_character_def::text_character_def(player* owner)
    : character_def(owner)
{
}

void text_character_def::csm_textsetting(stream* in, int tag_type)
{
	// the text layout that the settings tune is not kept yet
}

edit_text_character_def::edit_text_character_def(player* owner)
    : character_def(owner)
{
}

void edit_text_character_def::csm_textsetting(stream* in, int tag_type)
{
	// the text layout that the settings tune is not kept yet
}

void define_text_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	smart_ptr<text_character_def> ch = new (swf::SMH_DEFAULT) text_character_def(m->get_player());
	m->add_character(id, ch.get_ptr());
}

void define_edit_text_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	smart_ptr<edit_text_character_def> ch = new (swf::SMH_DEFAULT) edit_text_character_def(m->get_player());
	m->add_character(id, ch.get_ptr());
}

} // namespace vqswf

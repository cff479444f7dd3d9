#include "swf/playback/button_character_definition.h"

namespace vqswf
{

button_character_definition::button_character_definition(player* owner)
    : character_def(owner)
{
}

void button_character_definition::read(stream* in, int tag_type, movie_definition_sub* m)
{
	// the records and actions are read by the button player
	if (tag_type == 17)
		++m_sound_reads;
	else
		++m_button_reads;
}

} // namespace vqswf

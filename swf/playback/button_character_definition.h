#ifndef VQSWF_PLAYBACK_BUTTON_CHARACTER_DEFINITION_H_INCLUDED
#define VQSWF_PLAYBACK_BUTTON_CHARACTER_DEFINITION_H_INCLUDED

#include "swf/movie/character_def.h"

namespace vqswf
{

class movie_definition_sub;

//! A button of DefineButton 1 and 2, and the sounds DefineButtonSound adds.
class button_character_definition : public character_def
{
public:
	explicit button_character_definition(player* owner);

	//! The body of DefineButton or DefineButton2, or of DefineButtonSound
	//! after its id.
	void read(stream* in, int tag_type, movie_definition_sub* m);

	//! Times read has been called with each kind of tag.
	int get_button_reads() const { return m_button_reads; }
	int get_sound_reads() const { return m_sound_reads; }

private:
	int m_button_reads = 0;
	int m_sound_reads = 0;
};

} // namespace vqswf

#endif

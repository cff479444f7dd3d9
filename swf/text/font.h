#ifndef VQSWF_TEXT_FONT_H_INCLUDED
#define VQSWF_TEXT_FONT_H_INCLUDED

#include "swf/base/vq_string.h"
#include "swf/movie/character_def.h"

#include <cstdint>

namespace vqswf
{

class movie_definition_sub;

//! A font of DefineFont 1 to 3: so far its header (flags and name) and the
//! movie that read it.
class font : public character_def
{
public:
	explicit font(player* owner);
	~font() override;

	bool is(int type) const override { return type == 18 || character_def::is(type); }

	//! Reads DefineFont, DefineFont2 or DefineFont3; m becomes the owning movie.
	void read(stream* in, int tag_type, movie_definition_sub* m);
	//! The rest of DefineFontInfo 1 and 2 after the font id.
	void read_font_info(stream* in, int tag_type);
	//! The rest of DefineFontAlignZones after the font id.
	void read_font_alignzones(stream* in, int tag_type);

	const vq_string& get_name() const { return m_name; }
	void set_name(const vq_string& name) { m_name = name; }
	bool is_italic() const { return m_is_italic != 0; }
	bool is_bold() const { return m_is_bold != 0; }
	void set_italic(bool italic) { m_is_italic = italic; }
	void set_bold(bool bold) { m_is_bold = bold; }
	//! The movie the font was read by; a font taken by an import keeps it.
	movie_definition_sub* get_owning_movie() const { return m_owning_movie; }

private:
	vq_string m_name;
	// not counted: the movie's dictionary holds the font
	movie_definition_sub* m_owning_movie = nullptr;
	uint8_t m_is_italic = 0;
	uint8_t m_is_bold = 0;
	uint8_t m_flags = 0;
	uint8_t m_language = 0;
};

} // namespace vqswf

#endif

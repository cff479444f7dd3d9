#include "swf/text/font.h"

#include "swf/io/stream.h"

namespace vqswf
{

namespace
{
const uint8_t FONT_ITALIC = 0x02;
const uint8_t FONT_BOLD = 0x01;
} // namespace

font::font(player* owner)
    : character_def(owner)
{
}

font::~font() {}

void font::read(stream* in, int tag_type, movie_definition_sub* m)
{
	m_owning_movie = m;
	if (tag_type != 48 && tag_type != 75)
		return;
	// DefineFont2 and 3 open with their flags and name; the glyphs follow
	m_flags = in->read_u8();
	m_is_italic = (m_flags & FONT_ITALIC) != 0;
	m_is_bold = (m_flags & FONT_BOLD) != 0;
	m_language = in->read_u8();
	in->read_string_with_length(&m_name);
}

void font::read_font_info(stream* in, int tag_type)
{
	// the glyph layout that this would fill is not kept yet
}

void font::read_font_alignzones(stream* in, int tag_type)
{
	// the glyph layout that this would fill is not kept yet
}

} // namespace vqswf

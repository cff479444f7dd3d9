#include "swf/text/edit_text_character_def.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/movie/movie_definition.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/font.h"
#include "swf/text/html_reader.h"
#include "swf/text/text_character_def.h"

namespace vqswf
{

namespace
{
bool in_tag(stream* in, int bytes) { return in->get_position() + bytes <= in->get_tag_end_position(); }

// A zero-terminated string that must end inside the tag; without its zero
// it is taken up to the tag's end.
void read_tag_string(stream* in, vq_string* out)
{
	const int end = in->get_tag_end_position();
	vq_string text;
	while (in->get_position() < end)
	{
		const char c = static_cast<char>(in->read_u8());
		if (c == 0)
			break;
		const char one[2] = {c, 0};
		text += one;
	}
	*out = text;
}
} // namespace

edit_text_character_def::edit_text_character_def(player* owner, movie_definition_sub* m)
    : character_def(owner), m_root_def(m)
{
}

edit_text_character_def::edit_text_character_def(player* owner, int width, int height)
    : character_def(owner)
{
	m_rect.x_max = static_cast<float>(width) * 20.0f;
	m_rect.y_max = static_cast<float>(height) * 20.0f;
	// the definition keeps the font it made: its fields only borrow it
	m_own_font = new (swf::SMH_DEFAULT) font(owner);
	m_font = m_own_font.get_ptr();
}

edit_text_character_def::~edit_text_character_def() {}

void edit_text_character_def::csm_textsetting(stream* in, int tag_type)
{
	read_csm_textsetting(in, &m_use_flashtype, &m_grid_fit, &m_thickness, &m_sharpness);
}

void edit_text_character_def::read(stream* in, int tag_type, movie_definition_sub* m)
{
	m_root_def = m;
	m_rect.read(in);
	in->align();
	if (!in_tag(in, 2))
		return;
	const bool has_text = in->read_uint(1) != 0;
	m_word_wrap = in->read_uint(1) != 0;
	m_multiline = in->read_uint(1) != 0;
	m_password = in->read_uint(1) != 0;
	m_readonly = in->read_uint(1) != 0;
	const bool has_color = in->read_uint(1) != 0;
	const bool has_max_length = in->read_uint(1) != 0;
	const bool has_font = in->read_uint(1) != 0;
	in->read_uint(1); // has font class: no class name follows
	m_auto_size = in->read_uint(1) != 0;
	const bool has_layout = in->read_uint(1) != 0;
	m_no_select = in->read_uint(1) != 0;
	m_border = in->read_uint(1) != 0;
	in->read_uint(1); // was static
	m_html = in->read_uint(1) != 0;
	m_use_outlines = in->read_uint(1) != 0;
	if (has_font)
	{
		if (!in_tag(in, 4))
			return;
		m_font_id = in->read_u16();
		m_text_height = in->read_u16();
	}
	if (has_color)
	{
		if (!in_tag(in, 4))
			return;
		m_color.read_rgba(in);
	}
	if (has_max_length)
	{
		if (!in_tag(in, 2))
			return;
		m_max_length = in->read_u16();
	}
	if (has_layout)
	{
		if (!in_tag(in, 9))
			return;
		m_alignment = in->read_u8();
		m_left_margin = in->read_u16();
		m_right_margin = in->read_u16();
		m_indent = in->read_s16();
		m_leading = in->read_s16();
	}
	read_tag_string(in, &m_variable_name);
	if (has_text)
	{
		read_tag_string(in, &m_default_text);
		removeHTML(m_default_text);
	}
}

character* edit_text_character_def::create_character_instance(character* parent, int id)
{
	if (!m_font && m_root_def)
	{
		m_font = m_root_def->get_font(m_font_id);
		if (!m_font)
			log_error("error: text style with undefined font; font_id = %d\n", m_font_id);
	}
	return new (swf::SMH_DEFAULT) edit_text_character(get_player(), parent, this, id);
}

void define_edit_text_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	smart_ptr<edit_text_character_def> ch = new (swf::SMH_DEFAULT) edit_text_character_def(m->get_player(), m);
	ch->read(in, tag_type, m);
	m->add_character(id, ch.get_ptr());
}

} // namespace vqswf

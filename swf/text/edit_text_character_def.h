#ifndef VQSWF_TEXT_EDIT_TEXT_CHARACTER_DEF_H_INCLUDED
#define VQSWF_TEXT_EDIT_TEXT_CHARACTER_DEF_H_INCLUDED

#include "swf/base/vq_string.h"
#include "swf/movie/character_def.h"
#include "swf/types/vqswf_types.h"

namespace vqswf
{

class font;
class movie_definition_sub;

//! A text field of DefineEditText, or one made at run time: its box, flags,
//! format and initial text.
class edit_text_character_def : public character_def
{
public:
	enum alignment
	{
		ALIGN_LEFT = 0,
		ALIGN_RIGHT = 1,
		ALIGN_CENTER = 2,
		ALIGN_JUSTIFY = 3
	};

	//! How an alignment byte lays out: a value outside the enumeration as left.
	static alignment alignment_of(int byte)
	{
		return byte >= ALIGN_LEFT && byte <= ALIGN_JUSTIFY ? static_cast<alignment>(byte) : ALIGN_LEFT;
	}

	edit_text_character_def(player* owner, movie_definition_sub* m);
	//! A run-time field of width by height pixels with a new font of its own.
	edit_text_character_def(player* owner, int width, int height);
	~edit_text_character_def() override;

	void get_bound(rect* bound) override { *bound = m_rect; }
	character* create_character_instance(character* parent, int id) override;
	void csm_textsetting(stream* in, int tag_type) override;

	//! The body after the id; fields past the tag's end stay at their defaults.
	void read(stream* in, int tag_type, movie_definition_sub* m);

	movie_definition_sub* m_root_def = nullptr;
	rect m_rect;
	vq_string m_variable_name;
	bool m_word_wrap = false;
	bool m_multiline = false;
	bool m_password = false;
	bool m_readonly = false;
	bool m_auto_size = false;
	bool m_no_select = false;
	bool m_border = false;
	bool m_html = false;
	bool m_use_outlines = false;
	int m_font_id = -1;
	//! Not held: the movie's fonts or the fields using it keep it alive; a
	//! run-time definition holds its own font in m_own_font.
	font* m_font = nullptr;
	float m_text_height = 240.0f;
	rgba m_color = rgba(0, 0, 0, 255);
	int m_max_length = 0;
	//! The byte as the tag gives it; alignment_of() says how it lays out.
	uint8_t m_alignment = ALIGN_LEFT;
	float m_left_margin = 0;
	float m_right_margin = 0;
	float m_indent = 0;
	float m_leading = 0;
	vq_string m_default_text;
	bool m_use_flashtype = false;
	int m_grid_fit = 0;
	float m_thickness = 0;
	float m_sharpness = 0;

private:
	// the font a run-time definition made, kept while the definition lives
	smart_ptr<font> m_own_font;
};

void define_edit_text_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace vqswf

#endif

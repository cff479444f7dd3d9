#ifndef VQSWF_TEXT_TEXT_CHARACTER_DEF_H_INCLUDED
#define VQSWF_TEXT_TEXT_CHARACTER_DEF_H_INCLUDED

#include "swf/base/array.h"
#include "swf/movie/character_def.h"
#include "swf/text/font.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

namespace vqswf
{

class movie_definition_sub;

//! The style of a run of glyphs.
struct text_style
{
	int font_id = -1;
	smart_ptr<font> m_font;
	rgba color;
	bool underline = false;
	float x_offset = 0;
	float y_offset = 0;
	float text_height = 1.0f;
	bool has_x_offset = false;
	bool has_y_offset = false;
	//! Drawing looks an empty font up by font_id in the movie.
	bool font_by_id = true;
};

//! A run of glyphs in one style; static texts and text fields share it.
struct text_glyph_record
{
	text_style style;
	array<glyph> glyphs;
};

//! A static text of DefineText 1 and 2.
class text_character_def : public character_def
{
public:
	text_character_def(player* owner, movie_definition_sub* m);
	~text_character_def() override;

	void display(character* instance) override;
	void get_bound(rect* bound) override { *bound = m_rect; }
	void csm_textsetting(stream* in, int tag_type) override;

	//! The body after the id; records stop at the tag's end.
	void read(stream* in, int tag_type, movie_definition_sub* m);

	const rect& get_rect() const { return m_rect; }
	const matrix& get_matrix() const { return m_matrix; }
	array<text_glyph_record>& get_records() { return m_text_glyph_records; }
	bool use_flashtype() const { return m_use_flashtype; }
	int grid_fit() const { return m_grid_fit; }
	float thickness() const { return m_thickness; }
	float sharpness() const { return m_sharpness; }

private:
	movie_definition_sub* m_root_def;
	rect m_rect;
	matrix m_matrix;
	array<text_glyph_record> m_text_glyph_records;
	bool m_use_flashtype = false;
	int m_grid_fit = 0;
	float m_thickness = 0;
	float m_sharpness = 0;
};

//! Reads the CSMTextSettings fields after the text id.
void read_csm_textsetting(stream* in, bool* use_flashtype, int* grid_fit, float* thickness, float* sharpness);

//! Draws text records for owner: glyph shapes in their font, device and
//! bitmap glyphs from their textures, underlines and missing-glyph boxes.
//! local and color_override may be null; a glow or blur size draws the
//! filtered copy of device glyphs.
void display_glyph_records(const matrix* local, character* owner, array<text_glyph_record>& records,
                           movie_definition_sub* definition, const rgba* color_override, uint8_t glow_radius,
                           uint8_t blur_x, uint8_t blur_y);

void define_text_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace vqswf

#endif

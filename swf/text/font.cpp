#include "swf/text/font.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/movie/movie_definition.h"
#include "swf/playback/player.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/shape_character_def.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/glyph_provider.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vqswf
{

namespace
{
// Whether n more bytes lie inside the open tag.
bool fits(stream* in, int64_t n)
{
	return static_cast<int64_t>(in->get_position()) + n <= static_cast<int64_t>(in->get_tag_end_position());
}
} // namespace

glyph::glyph() {}

glyph::glyph(const glyph& other)
    : ref_counted()
{
	*this = other;
}

glyph& glyph::operator=(const glyph& other)
{
	glyph_index = other.glyph_index;
	advance = other.advance;
	shape = other.shape;
	image = other.image;
	bounds = other.bounds;
	fontsize = other.fontsize;
	font_entity = other.font_entity;
	code = other.code;
	kind = other.kind;
	return *this;
}

glyph::~glyph() {}

font::font(player* owner)
    : character_def(owner), m_name("Times New Roman")
{
}

font::~font()
{
	m_glyphs.resize(0);
	delete m_code_table;
	delete m_kerning_pairs;
}

void font::read(stream* in, int tag_type, movie_definition_sub* m)
{
	m_owner = m;
	const bool load_shapes = m && m->get_create_font_shapes() == 0;
	player* owner = m ? m->get_player() : nullptr;
	if (tag_type == 10)
	{
		const int base = in->get_position();
		if (!fits(in, 2))
			return;
		const int first = in->read_u16();
		int count = first / 2;
		// every offset needs two bytes of the tag
		if (!fits(in, static_cast<int64_t>(count > 0 ? count - 1 : 0) * 2))
			count = in->bytes_left() / 2 + 1;
		array<int> offsets;
		if (count > 0)
		{
			offsets.resize(count);
			offsets[0] = first;
			for (int i = 1; i < count; ++i)
				offsets[i] = in->read_u16();
		}
		m_glyphs.resize(count);
		if (!load_shapes)
			return;
		for (int i = 0; i < count; ++i)
		{
			// a glyph whose offset lies outside the tag stays empty
			if (base + offsets[i] >= in->get_tag_end_position())
				continue;
			in->set_position(base + offsets[i]);
			smart_ptr<shape_character_def> s = new (swf::SMH_DEFAULT) shape_character_def(owner);
			s->read(in, 2, false, m);
			m_glyphs[i] = s;
		}
		return;
	}
	if (tag_type != 48 && tag_type != 75)
		return;

	if (!fits(in, 3))
		return;
	const bool has_layout = in->read_uint(1) != 0;
	m_shift_jis = static_cast<uint8_t>(in->read_uint(1));
	m_small_text = static_cast<uint8_t>(in->read_uint(1));
	m_ansi = static_cast<uint8_t>(in->read_uint(1));
	const bool wide_offsets = in->read_uint(1) != 0;
	m_wide_codes = static_cast<uint8_t>(in->read_uint(1));
	m_italic = static_cast<uint8_t>(in->read_uint(1));
	m_bold = static_cast<uint8_t>(in->read_uint(1));
	in->read_u8(); // language
	const int name_length = in->read_u8();
	if (!fits(in, name_length))
		return;
	in->read_string_with_length(name_length, &m_name);
	if (!fits(in, 2))
		return;
	int count = in->read_u16();
	const int base = in->get_position();
	const int offset_size = wide_offsets ? 4 : 2;
	if (!fits(in, static_cast<int64_t>(count + 1) * offset_size))
	{
		log_error("font::read: %d glyph offsets run past the tag\n", count);
		return;
	}
	array<uint32_t> offsets;
	offsets.resize(count);
	for (int i = 0; i < count; ++i)
		offsets[i] = wide_offsets ? in->read_u32() : in->read_u16();
	const uint32_t code_table_offset = wide_offsets ? in->read_u32() : in->read_u16();
	m_glyphs.resize(count);
	const int64_t tag_end = in->get_tag_end_position();
	const int64_t code_table = static_cast<int64_t>(base) + code_table_offset;

	if (load_shapes)
	{
		for (int i = 0; i < count; ++i)
		{
			const int64_t at = static_cast<int64_t>(base) + offsets[i];
			if (at >= tag_end)
				continue;
			in->set_position(static_cast<int>(at));
			smart_ptr<shape_character_def> s = new (swf::SMH_DEFAULT) shape_character_def(owner);
			s->read(in, 22, false, m);
			m_glyphs[i] = s;
		}
		if (in->get_position() != code_table)
			return;
	}
	else
	{
		if (code_table >= tag_end)
			return;
		in->set_position(static_cast<int>(code_table));
	}

	read_code_table(in);
	if (!has_layout)
		return;
	if (!fits(in, 6))
		return;
	m_ascent = in->read_s16();
	m_descent = in->read_s16();
	m_leading = in->read_s16();
	if (!fits(in, static_cast<int64_t>(count) * 2))
		return;
	m_advance_table.resize(count);
	for (int i = 0; i < count; ++i)
		m_advance_table[i] = in->read_s16();
	for (int i = 0; i < count && fits(in, 1); ++i)
	{
		rect dropped;
		dropped.read(in);
	}
	if (!fits(in, 2))
		return;
	const int kerning_count = in->read_u16();
	const int record_size = m_wide_codes ? 6 : 4;
	for (int i = 0; i < kerning_count && fits(in, record_size); ++i)
	{
		kerning_pair k;
		k.left_code = m_wide_codes ? in->read_u16() : in->read_u8();
		k.right_code = m_wide_codes ? in->read_u16() : in->read_u8();
		const float adjustment = in->read_s16();
		if (!m_kerning_pairs)
			m_kerning_pairs = new hash<kerning_pair, float, fixed_size_hash<kerning_pair> >();
		m_kerning_pairs->set(k, adjustment);
	}
}

void font::read_code_table(stream* in)
{
	const int size = m_wide_codes ? 2 : 1;
	for (int i = 0; i < m_glyphs.size() && fits(in, size); ++i)
	{
		const uint16_t code = m_wide_codes ? in->read_u16() : in->read_u8();
		if (!m_code_table)
			m_code_table = new hash<uint16_t, int, simple_code_hash>();
		m_code_table->set(code, i);
	}
}

void font::read_font_info(stream* in, int tag_type)
{
	if (!fits(in, 1))
		return;
	const int name_length = in->read_u8();
	if (!fits(in, name_length + 1))
		return;
	in->read_string_with_length(name_length, &m_name);
	const uint8_t flags = in->read_u8();
	m_small_text = (flags >> 5) & 1;
	m_shift_jis = (flags >> 4) & 1;
	m_ansi = (flags >> 3) & 1;
	m_italic = (flags >> 2) & 1;
	m_bold = (flags >> 1) & 1;
	m_wide_codes = flags & 1;
	if (tag_type == 62)
		in->read_u8(); // language
	read_code_table(in);
}

void font::read_font_alignzones(stream* in, int tag_type)
{
	if (!fits(in, 1))
		return;
	m_csm_table_hint = static_cast<uint8_t>(in->read_uint(2));
	in->read_uint(6);
	m_zone_records.resize(m_glyphs.size());
	for (int i = 0; i < m_zone_records.size(); ++i)
	{
		if (!fits(in, 1))
			break;
		zone_record& z = m_zone_records[i];
		const int n = in->read_u8();
		if (!fits(in, static_cast<int64_t>(n) * 4 + 1))
			break;
		z.zones.resize(n);
		for (int k = 0; k < n; ++k)
		{
			z.zones[k].alignment_coordinate = in->read_float16();
			z.zones[k].range = in->read_float16();
		}
		in->read_uint(6);
		z.zone_mask_y = static_cast<uint8_t>(in->read_uint(1));
		z.zone_mask_x = static_cast<uint8_t>(in->read_uint(1));
	}
}

glyph_provider* font::device_provider() const
{
	player* p = get_player();
	player_context* c = p ? p->get_context() : nullptr;
	return c ? c->m_glyph_provider : nullptr;
}

bitmap_glyph_provider* font::bitmap_provider() const
{
	player* p = get_player();
	player_context* c = p ? p->get_context() : nullptr;
	return c ? c->m_bitmap_glyph_provider : nullptr;
}

bool font::get_glyph(glyph* g, uint16_t code, int fontsize) const
{
	g->advance = 512.0f;
	g->glyph_index = -1;
	bool found = false;
	if (bitmap_glyph_provider* bp = bitmap_provider())
	{
		g->kind = 0;
		bitmap_font_entity* entity = bp->get_font_entity(m_name, m_bold != 0, m_italic != 0);
		g->font_entity = entity;
		if (entity)
		{
			rect bounds = g->bounds;
			float advance = g->advance;
			bitmap_info* image = entity->get_char_image(code, fontsize, &bounds, &advance);
			// a glyph's own image (no shared texture) stands in only for a
			// font without a shape of its own for the code: a movie's font
			// keeps drawing its shapes at the text's size
			if (image && !bp->get_texture_cache() && get_code_index(code) >= 0)
				image = nullptr;
			if (image)
			{
				g->bounds = bounds;
				g->advance = advance;
			}
			g->image = image;
			found = image != nullptr;
		}
	}
	if (!found)
	{
		if (glyph_provider* fp = device_provider())
		{
			g->kind = 0;
			g->image = fp->get_char_image(code, m_name, m_bold != 0, m_italic != 0, fontsize, &g->bounds, &g->advance);
			g->font_entity = fp->get_face_entity(m_name, m_bold != 0, m_italic != 0);
			found = g->image != nullptr;
		}
	}
	if (!found)
	{
		const int index = get_code_index(code);
		if (index < 0)
			return false;
		g->glyph_index = index;
		g->shape = m_glyphs[index];
		if (index < m_advance_table.size())
		{
			g->advance = m_advance_table[index];
			return true;
		}
	}
	if (m_zone_records.size() > 0)
		g->advance *= 20.0f;
	return true;
}

int font::get_code_index(uint16_t code) const
{
	int index = -1;
	if (!m_code_table || !m_code_table->get(code, &index))
		return -1;
	return index >= 0 && index < m_glyphs.size() ? index : -1;
}

shape_character_def* font::get_glyph_by_index(int index) const
{
	if (index < 0 || index >= m_glyphs.size())
		return nullptr;
	return m_glyphs[index].get_ptr();
}

float font::get_kerning_adjustment(int left_code, int right_code) const
{
	if (!m_kerning_pairs)
		return 0.0f;
	kerning_pair k;
	k.left_code = static_cast<uint16_t>(left_code);
	k.right_code = static_cast<uint16_t>(right_code);
	float adjustment = 0.0f;
	m_kerning_pairs->get(k, &adjustment);
	return adjustment;
}

float font::get_units_per_em() const
{
	if (bitmap_glyph_provider* bp = bitmap_provider())
		if (bp->get_font_entity(m_name, m_bold != 0, m_italic != 0))
			return 1024.0f;
	if (glyph_provider* fp = device_provider())
		if (face_entity* face = fp->get_face_entity(m_name, m_bold != 0, m_italic != 0))
			return static_cast<float>(face->face->units_per_EM);
	return 1.0f;
}

float font::get_height() const
{
	if (bitmap_glyph_provider* bp = bitmap_provider())
		if (bitmap_font_entity* entity = bp->get_font_entity(m_name, m_bold != 0, m_italic != 0))
			return entity->get_height_scale() * 20.0f;
	if (glyph_provider* fp = device_provider())
		if (face_entity* face = fp->get_face_entity(m_name, m_bold != 0, m_italic != 0))
			return static_cast<float>(face->face->ascender - face->face->descender);
	return 0.0f;
}

void font::copy_from(const font* src)
{
	if (!src)
		return;
	if (src != this)
		m_name = src->m_name;
	m_csm_table_hint = src->m_csm_table_hint;
	m_ascent = src->m_ascent;
	m_descent = src->m_descent;
	m_leading = src->m_leading;
	m_small_text = src->m_small_text;
	m_shift_jis = src->m_shift_jis;
	m_ansi = src->m_ansi;
	m_italic = src->m_italic;
	m_bold = src->m_bold;
	m_wide_codes = src->m_wide_codes;
}

} // namespace vqswf

#include "swf/text/text_character_def.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/movie/movie_definition.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"
#include "swf/render/shape_character_def.h"
#include "swf/render/styles.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/glyph_provider.h"

#include <cmath>

namespace vqswf
{

namespace
{
const float s_empty_char_box[5 * 2] = {32, 32, 480, 32, 480, -656, 32, -656, 32, 32};

bool in_tag(stream* in, int64_t bytes)
{
	return static_cast<int64_t>(in->get_position()) + bytes <= in->get_tag_end_position();
}
} // namespace

text_character_def::text_character_def(player* owner, movie_definition_sub* m)
    : character_def(owner), m_root_def(m)
{
}

text_character_def::~text_character_def() { m_text_glyph_records.resize(0); }

void read_csm_textsetting(stream* in, bool* use_flashtype, int* grid_fit, float* thickness, float* sharpness)
{
	*use_flashtype = in->read_uint(2) != 0;
	*grid_fit = static_cast<int>(in->read_uint(3));
	in->read_uint(3);
	*thickness = in->read_fixed();
	*sharpness = in->read_fixed();
	in->read_u8();
}

void text_character_def::csm_textsetting(stream* in, int tag_type)
{
	read_csm_textsetting(in, &m_use_flashtype, &m_grid_fit, &m_thickness, &m_sharpness);
}

void text_character_def::read(stream* in, int tag_type, movie_definition_sub* m)
{
	m_root_def = m;
	m_rect.read(in);
	m_matrix.read(in);
	const int glyph_bits = in->read_u8();
	const int advance_bits = in->read_u8();
	// wider fields would be read into 32 bits: such a text ends here
	if (glyph_bits > 32 || advance_bits > 32)
	{
		log_error("text_character_def::read: glyph bits %d, advance bits %d are wider than 32\n", glyph_bits,
		          advance_bits);
		return;
	}
	text_style style;
	const bool rgba_color = tag_type != 11;
	for (;;)
	{
		in->align();
		if (!in_tag(in, 1))
			break;
		const int first = in->read_u8();
		if (first == 0)
			break;
		const int needs = ((first & 0x08) ? 4 : 0) + ((first & 0x04) ? (rgba_color ? 4 : 3) : 0) +
		                  ((first & 0x01) ? 2 : 0) + ((first & 0x02) ? 2 : 0) + 1;
		if (!in_tag(in, needs))
			break;
		if (first & 0x08)
			style.font_id = in->read_u16();
		if (first & 0x04)
		{
			if (rgba_color)
				style.color.read_rgba(in);
			else
				style.color.read_rgb(in);
		}
		style.has_x_offset = (first & 0x01) != 0;
		style.x_offset = style.has_x_offset ? in->read_s16() : 0.0f;
		style.has_y_offset = (first & 0x02) != 0;
		style.y_offset = style.has_y_offset ? in->read_s16() : 0.0f;
		if (first & 0x08)
			style.text_height = in->read_u16();
		const int count = in->read_u8();
		if (count == 0)
			break;
		const int64_t bits = static_cast<int64_t>(count) * (glyph_bits + advance_bits);
		// the glyph entries of a record must lie inside the tag
		if (!in_tag(in, (bits + 7) / 8))
		{
			log_error("text_character_def::read: %d glyphs run past the tag\n", count);
			break;
		}
		m_text_glyph_records.resize(m_text_glyph_records.size() + 1);
		text_glyph_record& record = m_text_glyph_records.back();
		record.style = style;
		record.style.m_font = nullptr;
		record.glyphs.resize(count);
		for (int i = 0; i < count; ++i)
		{
			record.glyphs[i].glyph_index = static_cast<int>(in->read_uint(glyph_bits));
			record.glyphs[i].advance = static_cast<float>(in->read_sint(advance_bits));
		}
	}
}

void text_character_def::display(character* instance)
{
	display_glyph_records(&m_matrix, instance, m_text_glyph_records, m_root_def, nullptr, 0, 0, 0);
}

void display_glyph_records(const matrix* local, character* owner, array<text_glyph_record>& records,
                           movie_definition_sub* definition, const rgba* color_override, uint8_t glow_radius,
                           uint8_t blur_x, uint8_t blur_y)
{
	render_handler* rh = s_render_handler;
	if (!rh || !owner)
		return;
	// the glyph textures belong to the player's context: without it nothing draws
	player* p = owner->get_player();
	if (!p)
		return;
	player_context* context = p->get_context();
	glyph_texture_cache* device_cache =
	    context && context->m_glyph_provider ? context->m_glyph_provider->get_texture_cache() : nullptr;
	bitmap_glyph_texture_cache* bitmap_cache =
	    context && context->m_bitmap_glyph_provider ? context->m_bitmap_glyph_provider->get_texture_cache() : nullptr;

	array<fill_style> fills;
	fills.resize(1);
	array<line_style> lines;

	matrix base = owner->get_world_matrix();
	if (local)
		base = concatenate(base, *local);
	const cxform cx = owner->get_world_cxform();
	const float pixel_scale = owner->get_pixel_scale();
	const bool translation_only =
	    base.m_[0][0] == 1.0f && base.m_[0][1] == 0.0f && base.m_[1][0] == 0.0f && base.m_[1][1] == 1.0f;

	float x = 0;
	float y = 0;
	for (int r = 0; r < records.size(); ++r)
	{
		text_glyph_record& rec = records[r];
		if (!rec.style.m_font && rec.style.font_by_id && definition)
			rec.style.m_font = definition->get_font(rec.style.font_id);
		font* fnt = rec.style.m_font.get_ptr();
		if (!fnt && rec.style.font_by_id)
		{
			log_error("error: text style with undefined font; font_id = %d\n", rec.style.font_id);
			continue;
		}
		const bool zones = fnt && fnt->has_zone_records();
		float s = rec.style.text_height / 1024.0f;
		if (zones)
			s /= 20.0f;
		if (rec.style.has_x_offset)
			x = rec.style.x_offset;
		if (rec.style.has_y_offset)
			y = rec.style.y_offset;
		fills[0].set_color(rec.style.color);
		rgba c = cx.transform(rec.style.color);
		if (color_override)
		{
			c.r = color_override->r;
			c.g = color_override->g;
			c.b = color_override->b;
			c.a = static_cast<uint8_t>(c.a * color_override->a / 255);
		}
		for (int i = 0; i < rec.glyphs.size(); x += rec.glyphs[i].advance, ++i)
		{
			const glyph& g = rec.glyphs[i];
			matrix gm;
			if (translation_only)
			{
				gm = base;
				gm.m_[0][2] = finite_or_zero(base.m_[0][2] + x);
				gm.m_[1][2] = finite_or_zero(base.m_[1][2] + y);
				gm.m_[0][0] = finite_or_zero(s * base.m_[0][0]);
				gm.m_[1][1] = finite_or_zero(s * base.m_[1][1]);
			}
			else
			{
				matrix place;
				place.m_[0][0] = s;
				place.m_[1][1] = s;
				place.m_[0][2] = x;
				place.m_[1][2] = y;
				gm = concatenate(base, place);
			}
			if (g.glyph_index == -1 && !g.image)
			{
				rh->set_matrix(gm);
				rh->line_style_color(c);
				rh->draw_line_strip(s_empty_char_box, 5);
				continue;
			}
			// at height 0 the underline's length would divide by 0
			if (rec.style.underline && s != 0.0f)
			{
				const float underline[4] = {0.0f, 60.0f, g.advance / s, 60.0f};
				rh->set_matrix(gm);
				rh->line_style_color(c);
				rh->draw_line_strip(underline, 2);
			}
			if (!g.image)
			{
				shape_character_def* shape = g.shape.get_ptr();
				if (!shape && g.glyph_index >= 0 && fnt)
					shape = fnt->get_glyph_by_index(g.glyph_index);
				if (shape)
					shape->display(gm, cx, pixel_scale, fills, lines);
				continue;
			}
			bitmap_info* image = g.image.get_ptr();
			if (g.kind == 2)
			{
				rect coords;
				coords.x_max = g.bounds.x_max;
				coords.y_min = -g.bounds.y_max;
				rect uv;
				uv.x_max = 1.0f;
				uv.y_max = 1.0f;
				rh->draw_bitmap(gm, image, coords, uv, c);
				continue;
			}
			const float x0 = g.bounds.x_min;
			const float x1 = g.bounds.x_max;
			const float y0 = g.bounds.y_min;
			const float y1 = g.bounds.y_max;
			if (x1 <= 0.0f || y1 <= 0.0f || g.fontsize <= 0)
				continue;
			float k = 1024.0f / static_cast<float>(g.fontsize);
			if (zones)
				k *= 20.0f;
			const float iw = static_cast<float>(image->get_width());
			const float ih = static_cast<float>(image->get_height());
			const bool device = device_cache && image == device_cache->get_bitmap_info();
			const bool bitmap = !device && bitmap_cache && image == bitmap_cache->get_bitmap_info();
			rect uv;
			float rw = iw;
			float rhgt = ih;
			float extra_x = 0;
			float extra_y = 0;
			if (device || bitmap)
			{
				rect region;
				bool got = false;
				if (device)
					got = device_cache->get_glyph_region(g.code, static_cast<face_entity*>(g.font_entity), g.fontsize,
					                                     glyph_texture_cache::filter_info(), &region);
				else
					got = bitmap_cache->get_glyph_region(g.code, static_cast<bitmap_font_entity*>(g.font_entity),
					                                     g.fontsize, &region);
				// a glyph that no region holds, even after a reset, is not drawn
				if (!got)
					continue;
				rw = region.x_max - region.x_min;
				rhgt = region.y_max - region.y_min;
				float tx0 = region.x_min;
				float ty0 = region.y_min;
				float span_x = x1 * rw;
				float span_y = y1 * rhgt;
				if (device && (blur_x || blur_y || glow_radius))
				{
					glyph_texture_cache::filter_info f;
					if (blur_x || blur_y)
					{
						f.blur_x = blur_x;
						f.blur_y = blur_y;
						extra_x = 2.0f * blur_x;
						extra_y = 2.0f * blur_y;
					}
					else
					{
						f.glow_radius = glow_radius;
						extra_x = extra_y = 2.0f * glow_radius;
					}
					rect filtered;
					if (!device_cache->get_glyph_region(g.code, static_cast<face_entity*>(g.font_entity), g.fontsize,
					                                    f, &filtered))
						continue;
					tx0 = filtered.x_min;
					ty0 = filtered.y_min;
					span_x += extra_x;
					span_y += extra_y;
				}
				uv.x_min = tx0 / iw;
				uv.y_min = ty0 / ih;
				uv.x_max = (tx0 + span_x) / iw;
				uv.y_max = (ty0 + span_y) / ih;
				// what was placed reaches the texture before it is drawn
				texture_cache::unlock_all(context);
			}
			else
			{
				uv.x_max = x1;
				uv.y_max = y1;
			}
			rect coords;
			coords.x_min = -x0 * rw * k;
			coords.x_max = (x1 - x0) * rw * k + extra_x * k;
			coords.y_min = -y0 * rhgt * k;
			coords.y_max = (y1 - y0) * rhgt * k + extra_y * k;
			rh->draw_bitmap(gm, image, coords, uv, c);
		}
	}
}

void define_text_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	smart_ptr<text_character_def> ch = new (swf::SMH_DEFAULT) text_character_def(m->get_player(), m);
	ch->read(in, tag_type, m);
	m->add_character(id, ch.get_ptr());
}

} // namespace vqswf

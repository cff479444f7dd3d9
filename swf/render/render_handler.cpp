#include "swf/render/render_handler.h"

#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/texture_cache.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/glyph_provider.h"

#include <cstring>

namespace vqswf
{

render_handler* s_render_handler = nullptr;

void set_render_handler(render_handler* handler) { s_render_handler = handler; }
render_handler* get_render_handler() { return s_render_handler; }

namespace
{
enum op
{
	SET_MATRIX,
	SET_CXFORM,
	FILL_DISABLE,
	FILL_COLOR,
	FILL_BITMAP,
	LINE_DISABLE,
	LINE_COLOR,
	LINE_WIDTH,
	MESH_STRIP,
	TRIANGLE_LIST,
	LINE_STRIP,
	BITMAP
};

// The world matrix and colour transform of an object, as numbers.
void world_state(character* object, float* out)
{
	const matrix m = object->get_world_matrix();
	const cxform cx = object->get_world_cxform();
	std::memcpy(out, m.m_, sizeof(m.m_));
	std::memcpy(out + 6, cx.m_, sizeof(cx.m_));
}

// Eviction counts of the glyph caches that the object's text draws from: a
// replayed call may name a region that now holds another glyph.
void glyph_stamps(character* object, uint32_t* out)
{
	out[0] = out[1] = 0;
	player* p = object->get_player();
	player_context* context = p ? p->get_context() : nullptr;
	if (!context)
		return;
	if (context->m_glyph_provider && context->m_glyph_provider->get_texture_cache())
		out[0] = context->m_glyph_provider->get_texture_cache()->get_generation();
	if (context->m_bitmap_glyph_provider && context->m_bitmap_glyph_provider->get_texture_cache())
		out[1] = context->m_bitmap_glyph_provider->get_texture_cache()->get_generation();
}

matrix matrix_at(const float* v)
{
	matrix m;
	std::memcpy(m.m_, v, sizeof(m.m_));
	return m;
}
} // namespace

render_cache::render_cache()
{
	invalidate();
}

render_cache::~render_cache() {}

void render_cache::invalidate()
{
	m_complete = false;
	m_handler_form = nullptr;
	std::memset(m_world, 0xFF, sizeof(m_world));
	m_glyph_stamps[0] = m_glyph_stamps[1] = ~0u;
}

bool render_cache::is_valid(character* object)
{
	if (!object)
		return false;
	float world[6 + 8];
	uint32_t stamps[2];
	world_state(object, world);
	glyph_stamps(object, stamps);
	if (m_complete && std::memcmp(world, m_world, sizeof(world)) == 0 &&
	    std::memcmp(stamps, m_glyph_stamps, sizeof(stamps)) == 0)
		return true;
	m_complete = false;
	std::memcpy(m_world, world, sizeof(world));
	std::memcpy(m_glyph_stamps, stamps, sizeof(stamps));
	return false;
}

void render_cache::begin_recording()
{
	m_complete = false;
	m_handler_form = nullptr;
	m_entries.resize(0);
	m_floats.resize(0);
	m_bitmaps.resize(0);
}

void render_cache::end_recording() { m_complete = true; }

render_cache::entry& render_cache::add(int kind, const float* values, int count)
{
	entry e;
	e.op = kind;
	e.first = m_floats.size();
	e.count = count;
	for (int i = 0; i < count; ++i)
		m_floats.push_back(values[i]);
	m_entries.push_back(e);
	return m_entries.back();
}

void render_cache::record_matrix(const matrix& m) { add(SET_MATRIX, &m.m_[0][0], 6); }
void render_cache::record_cxform(const cxform& cx) { add(SET_CXFORM, &cx.m_[0][0], 8); }
void render_cache::record_fill_disable(int side) { add(FILL_DISABLE, nullptr, 0).arg = side; }
void render_cache::record_fill_color(int side, const rgba& color)
{
	entry& e = add(FILL_COLOR, nullptr, 0);
	e.arg = side;
	e.color = color;
}
void render_cache::record_fill_bitmap(int side, bitmap_info* bi, const matrix& tex, int wrap_mode)
{
	entry& e = add(FILL_BITMAP, &tex.m_[0][0], 6);
	e.arg = side | (wrap_mode << 8);
	e.bitmap = m_bitmaps.size();
	m_bitmaps.push_back(bi);
}
void render_cache::record_line_disable() { add(LINE_DISABLE, nullptr, 0); }
void render_cache::record_line_color(const rgba& color) { add(LINE_COLOR, nullptr, 0).color = color; }
void render_cache::record_line_width(float width) { add(LINE_WIDTH, &width, 1); }
void render_cache::record_mesh_strip(const float* coords, int vertex_count)
{
	add(MESH_STRIP, coords, coords && vertex_count > 0 ? vertex_count * 2 : 0);
}
void render_cache::record_triangle_list(const float* coords, int vertex_count)
{
	add(TRIANGLE_LIST, coords, coords && vertex_count > 0 ? vertex_count * 2 : 0);
}
void render_cache::record_line_strip(const float* coords, int vertex_count)
{
	add(LINE_STRIP, coords, coords && vertex_count > 0 ? vertex_count * 2 : 0);
}
void render_cache::record_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv,
                                 const rgba& color)
{
	const float values[14] = {m.m_[0][0],   m.m_[0][1],   m.m_[0][2],   m.m_[1][0],   m.m_[1][1],
	                          m.m_[1][2],   coords.x_min, coords.x_max, coords.y_min, coords.y_max,
	                          uv.x_min,     uv.x_max,     uv.y_min,     uv.y_max};
	entry& e = add(BITMAP, values, 14);
	e.color = color;
	e.bitmap = m_bitmaps.size();
	m_bitmaps.push_back(bi);
}

void render_cache::replay(render_handler* rh) const
{
	if (!rh)
		return;
	for (int i = 0; i < m_entries.size(); ++i)
	{
		const entry& e = m_entries[i];
		const float* v = m_floats.data() + e.first;
		bitmap_info* bi = e.bitmap >= 0 ? m_bitmaps[e.bitmap].get_ptr() : nullptr;
		switch (e.op)
		{
		case SET_MATRIX:
			rh->set_matrix(matrix_at(v));
			break;
		case SET_CXFORM:
		{
			cxform cx;
			std::memcpy(cx.m_, v, sizeof(cx.m_));
			rh->set_cxform(cx);
			break;
		}
		case FILL_DISABLE:
			rh->fill_style_disable(e.arg);
			break;
		case FILL_COLOR:
			rh->fill_style_color(e.arg, e.color);
			break;
		case FILL_BITMAP:
			rh->fill_style_bitmap(e.arg & 0xFF, bi, matrix_at(v),
			                      static_cast<render_handler::bitmap_wrap_mode>(e.arg >> 8));
			break;
		case LINE_DISABLE:
			rh->line_style_disable();
			break;
		case LINE_COLOR:
			rh->line_style_color(e.color);
			break;
		case LINE_WIDTH:
			rh->line_style_width(v[0]);
			break;
		case MESH_STRIP:
			rh->draw_mesh_strip(e.count > 0 ? v : nullptr, e.count / 2);
			break;
		case TRIANGLE_LIST:
			rh->draw_triangle_list(e.count > 0 ? v : nullptr, e.count / 2);
			break;
		case LINE_STRIP:
			rh->draw_line_strip(e.count > 0 ? v : nullptr, e.count / 2);
			break;
		case BITMAP:
		{
			rect coords;
			coords.x_min = v[6];
			coords.x_max = v[7];
			coords.y_min = v[8];
			coords.y_max = v[9];
			rect uv;
			uv.x_min = v[10];
			uv.x_max = v[11];
			uv.y_min = v[12];
			uv.y_max = v[13];
			rh->draw_bitmap(matrix_at(v), bi, coords, uv, e.color);
			break;
		}
		}
	}
}

} // namespace vqswf

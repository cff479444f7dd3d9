#include "swf/render/render_handler_vezirari.h"

#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "swf/base/SwfMemory.h"
#include "swf/render/bitmap_info.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace vqswf
{

namespace
{
// below the driver's 16-bit index range, a multiple of both 3 and 4
const size_t kMaxBatchVertices = 60000;

uint32_t pack(const rgba& c) { return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }

float determinant_scale(const matrix& m)
{
	return std::sqrt(std::fabs(m.m_[0][0] * m.m_[1][1] - m.m_[0][1] * m.m_[1][0]));
}

// tiles of repeated bitmaps one frame may be cut into before the rest repeats the padded texture
const int64_t kMaxRepeatTiles = 65536;
// bitmap units beyond which a triangle is not cut into tiles
const float kMaxRepeatSpan = 1.0e6f;

//! A corner in shape twips and in bitmap units (0 to 1 over the bitmap).
struct tex_point
{
	float x, y, s, t;
};

// corners a triangle cut by four lines can have, with room for rounding
const int kMaxTileCorners = 16;

//! Keeps the part of a convex polygon on one side of s (or t) = bound; out
//! holds kMaxTileCorners.
int clip_polygon(const tex_point* in, int n, tex_point* out, bool along_t, float bound, bool keep_above)
{
	int m = 0;
	for (int i = 0; i < n && m + 2 <= kMaxTileCorners; ++i)
	{
		const tex_point& a = in[i];
		const tex_point& b = in[(i + 1) % n];
		const float da = (along_t ? a.t : a.s) - bound;
		const float db = (along_t ? b.t : b.s) - bound;
		const bool a_in = keep_above ? da >= 0.0f : da <= 0.0f;
		const bool b_in = keep_above ? db >= 0.0f : db <= 0.0f;
		if (a_in)
			out[m++] = a;
		if (a_in != b_in)
		{
			const float f = da / (da - db);
			out[m++] = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.s + (b.s - a.s) * f, a.t + (b.t - a.t) * f};
		}
	}
	return m;
}
} // namespace

// every vertex goes through here: defined before its callers so that it is inlined
inline void render_handler_vezirari::add_vertex(float x, float y, uint32_t color, float u, float v)
{
	m_vertices.push_back(vertex{{x, y, 0.0f}, {u, v}, ruv::video::SColor::fromARGB(color).color});
}

// point at of a fill's shape, placed on the screen, with its bitmap coordinates
inline void render_handler_vezirari::add_fill_vertex(const float* coords, int at, ruv::video::ITexture* texture,
                                                     uint32_t color, float u_scale, float v_scale)
{
	const point local(coords[at * 2], coords[at * 2 + 1]);
	point p;
	m_matrix.transform(&p, local);
	float sx = 0;
	float sy = 0;
	stage_to_screen(p.x, p.y, &sx, &sy);
	float u = 0;
	float v = 0;
	if (texture)
	{
		point t;
		m_fill.m_texture_matrix.transform(&t, local);
		u = t.x * u_scale;
		v = t.y * v_scale;
	}
	add_vertex(sx, sy, color, u, v);
}

//! The screen vertices a recording made, in runs of one batch each: drawn again as they stand (draw
//! says while they may be), where replaying the calls would place every vertex again (eight
//! outline copies of a word cost eight words).
struct render_handler_vezirari::capture : public ref_counted
{
	struct run
	{
		ruv::video::ITexture* texture = nullptr; // one reference held
		bool repeat = false;
		size_t first_vertex = 0;
		size_t vertex_count = 0;
		size_t first_index = 0;
		size_t index_count = 0;
	};
	~capture() override
	{
		for (const run& r : runs)
			if (r.texture)
				r.texture->drop();
	}
	const render_handler_vezirari* owner = nullptr;
	// the stage mapping the vertices were placed with
	float mapping[MappingFloats] = {};
	int turn = 0;
	// a recording that drew nothing the batch holds, or indexed outside its own vertices
	bool broken = false;
	std::vector<run> runs;
	std::vector<vertex> vertices;
	std::vector<uint16_t> indices;
};

render_handler* create_render_handler_vezirari(ruv::video::IVideoDriver* driver)
{
	if (!driver)
		return nullptr;
	return new (swf::SMH_DEFAULT) render_handler_vezirari(driver);
}

render_handler_vezirari::render_handler_vezirari(ruv::video::IVideoDriver* driver)
    : m_driver(driver)
{
	m_driver->grab();
}

render_handler_vezirari::~render_handler_vezirari()
{
	if (s_render_handler == this)
		s_render_handler = nullptr;
	hold_batch_texture(nullptr);
	m_driver->drop();
}

void render_handler_vezirari::set_orientation(int mode)
{
	if (mode >= 0 && mode <= 3)
		m_orientation = mode;
}

void render_handler_vezirari::begin_display(const rgba& background, int viewport_x0, int viewport_y0,
                                            int viewport_width, int viewport_height, float x0, float x1, float y0,
                                            float y1)
{
	const float w = x1 - x0;
	const float h = y1 - y0;
	// The driver may turn its 2D space already (its ortho orientation): the
	// viewport is given on the screen, the drawing goes to the driver's space,
	// and only the rest of the turn is the handler's own.
	const ruv::core::dimension2d<ruv::s32>& target = m_driver->getCurrentRenderTargetSize();
	const float sw = static_cast<float>(target.width);
	const float sh = static_cast<float>(target.height);
	float vx = static_cast<float>(viewport_x0), vy = static_cast<float>(viewport_y0);
	float vw = static_cast<float>(viewport_width), vh = static_cast<float>(viewport_height);
	int driver_turn = 0;
	switch (m_driver->getOrthoOrientation())
	{
	case ruv::video::EOO_270:
		driver_turn = 1;
		vx = static_cast<float>(viewport_y0);
		vy = sw - static_cast<float>(viewport_x0 + viewport_width);
		std::swap(vw, vh);
		break;
	case ruv::video::EOO_180:
		driver_turn = 2;
		vx = sw - static_cast<float>(viewport_x0 + viewport_width);
		vy = sh - static_cast<float>(viewport_y0 + viewport_height);
		break;
	case ruv::video::EOO_90:
		driver_turn = 3;
		vx = sh - static_cast<float>(viewport_y0 + viewport_height);
		vy = static_cast<float>(viewport_x0);
		std::swap(vw, vh);
		break;
	default:
		break;
	}
	m_turn = (m_orientation - driver_turn + 4) % 4;
	m_space_width = driver_turn % 2 ? sh : sw;
	m_space_height = driver_turn % 2 ? sw : sh;
	// turned a quarter, the stage's width runs along the viewport's height
	const bool turned = m_turn == 1 || m_turn == 3;
	// an empty stage draws nothing rather than dividing by zero
	m_scale_x = std::fabs(w) > 0.0f ? (turned ? vh : vw) / w : 0.0f;
	m_scale_y = std::fabs(h) > 0.0f ? (turned ? vw : vh) / h : 0.0f;
	m_offset_x = (turned ? vy : vx) - x0 * m_scale_x;
	m_offset_y = (turned ? vx : vy) - y0 * m_scale_y;
	m_driver->beginScene2D();
	m_in_display = true;
	m_repeat_tiles = 0;
	m_matrix.set_identity();
	m_cxform.set_identity();
	if (background.a > 0)
	{
		const float quad[12] = {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1};
		fill saved = m_fill;
		m_fill = fill();
		m_fill.m_enabled = true;
		m_fill.m_color = background;
		// the frame's background belongs to no object's recording
		render_cache* recording = m_recording;
		m_recording = nullptr;
		draw_triangle_list(quad, 6);
		m_recording = recording;
		m_fill = saved;
	}
}

void render_handler_vezirari::end_display()
{
	flush();
	hold_batch_texture(nullptr);
	if (m_in_display)
		m_driver->endScene2D();
	m_in_display = false;
}

float render_handler_vezirari::get_pixel_scale() const
{
	return determinant_scale(m_matrix) * std::sqrt(std::fabs(m_scale_x * m_scale_y));
}

void render_handler_vezirari::set_matrix(const matrix& m)
{
	if (m_recording)
		m_recording->record_matrix(m);
	m_matrix = m;
}

void render_handler_vezirari::set_cxform(const cxform& cx)
{
	if (m_recording)
		m_recording->record_cxform(cx);
	m_cxform = cx;
}

void render_handler_vezirari::set_render_cache(render_cache* cache)
{
	if (m_recording)
	{
		cut_capture();
		if (m_capture && !m_capture->broken)
			m_recording->set_handler_form(m_capture.get_ptr());
		m_capture = nullptr;
		m_recording->end_recording();
	}
	m_recording = cache;
	if (m_recording)
	{
		m_recording->begin_recording();
		// drawn in wire frame the vertices are no fill's
		if (!m_wire_frame)
		{
			m_capture = new (swf::SMH_DEFAULT) capture();
			m_capture->owner = this;
			stage_mapping(m_capture->mapping);
			m_capture->turn = m_turn;
			m_capture_vertex = m_vertices.size();
			m_capture_index = m_indices.size();
		}
	}
}

void render_handler_vezirari::cut_capture()
{
	if (!m_capture)
		return;
	capture& c = *m_capture;
	if (m_vertices.size() > m_capture_vertex)
	{
		capture::run r;
		r.texture = m_batch_texture;
		if (r.texture)
			r.texture->grab();
		r.repeat = m_batch_repeat;
		r.first_vertex = c.vertices.size();
		r.vertex_count = m_vertices.size() - m_capture_vertex;
		r.first_index = c.indices.size();
		c.vertices.insert(c.vertices.end(), m_vertices.begin() + static_cast<std::ptrdiff_t>(m_capture_vertex),
		                  m_vertices.end());
		for (size_t i = m_capture_index; i < m_indices.size(); ++i)
		{
			if (m_indices[i] < m_capture_vertex)
				c.broken = true;
			c.indices.push_back(static_cast<uint16_t>(m_indices[i] - m_capture_vertex));
		}
		r.index_count = c.indices.size() - r.first_index;
		c.runs.push_back(r);
	}
	else if (m_indices.size() > m_capture_index)
		c.broken = true;
	m_capture_vertex = m_vertices.size();
	m_capture_index = m_indices.size();
}

void render_handler_vezirari::stage_mapping(float* mapping) const
{
	const float now[MappingFloats] = {m_scale_x, m_scale_y, m_offset_x, m_offset_y, m_space_width, m_space_height,
	                                  m_wire_frame ? 1.0f : 0.0f};
	std::memcpy(mapping, now, sizeof(now));
}

bool render_handler_vezirari::may_draw(const capture& c) const
{
	float mapping[MappingFloats];
	stage_mapping(mapping);
	return c.owner == this && !c.broken && c.turn == m_turn && std::memcmp(c.mapping, mapping, sizeof(mapping)) == 0;
}

void render_handler_vezirari::draw(render_cache* cache)
{
	if (!cache)
		return;
	// The captured vertices stand for the object's calls only while three things hold: the object
	// is as it was recorded (render_cache::is_valid, asked by its owner before drawing here: world
	// matrix, colour transform, glyph texture evictions), the stage maps as it did (may_draw: this
	// handler, its scales, offsets, turn and wire frame), and the object's layout is the recorded
	// one (a text laid out anew invalidates its cache). Otherwise the calls are replayed and placed.
	const capture* c = dynamic_cast<const capture*>(cache->get_handler_form());
	if (c && may_draw(*c))
	{
		for (const capture::run& r : c->runs)
		{
			use_batch(r.texture, r.repeat, r.vertex_count);
			const size_t base = m_vertices.size();
			m_vertices.insert(m_vertices.end(), c->vertices.begin() + static_cast<std::ptrdiff_t>(r.first_vertex),
			                  c->vertices.begin() + static_cast<std::ptrdiff_t>(r.first_vertex + r.vertex_count));
			const size_t at = m_indices.size();
			m_indices.insert(m_indices.end(), c->indices.begin() + static_cast<std::ptrdiff_t>(r.first_index),
			                 c->indices.begin() + static_cast<std::ptrdiff_t>(r.first_index + r.index_count));
			// moved past what the batch held, in one pass the compiler can widen
			const uint16_t shift = static_cast<uint16_t>(base);
			uint16_t* moved = m_indices.data() + at;
			for (size_t i = 0; i < r.index_count; ++i)
				moved[i] = static_cast<uint16_t>(moved[i] + shift);
		}
		return;
	}
	// a replay is not recorded again
	render_cache* recording = m_recording;
	m_recording = nullptr;
	cache->replay(this);
	m_recording = recording;
}

void render_handler_vezirari::fill_style_disable(int side)
{
	if (m_recording)
		m_recording->record_fill_disable(side);
	if (side == LEFT_STYLE)
		m_fill = fill();
}

void render_handler_vezirari::fill_style_color(int side, const rgba& color)
{
	if (m_recording)
		m_recording->record_fill_color(side, color);
	if (side != LEFT_STYLE)
		return;
	m_fill = fill();
	m_fill.m_enabled = true;
	m_fill.m_color = color;
}

void render_handler_vezirari::fill_style_bitmap(int side, bitmap_info* bi, const matrix& tex, bitmap_wrap_mode mode)
{
	if (m_recording)
		m_recording->record_fill_bitmap(side, bi, tex, mode);
	if (side != LEFT_STYLE)
		return;
	m_fill = fill();
	m_fill.m_enabled = bi != nullptr;
	m_fill.m_bitmap = bi;
	m_fill.m_texture_matrix = tex;
	m_fill.m_wrap = mode;
}

void render_handler_vezirari::line_style_disable()
{
	if (m_recording)
		m_recording->record_line_disable();
	m_line_enabled = false;
}

void render_handler_vezirari::line_style_width(float width)
{
	if (m_recording)
		m_recording->record_line_width(width);
	m_line_width = width;
}

void render_handler_vezirari::line_style_color(const rgba& color)
{
	if (m_recording)
		m_recording->record_line_color(color);
	m_line_enabled = true;
	m_line_color = color;
}

void render_handler_vezirari::use_batch(ruv::video::ITexture* texture, bool repeat, size_t vertices_to_come)
{
	// without a texture the wrap means nothing
	repeat = repeat && texture;
	if (texture != m_batch_texture || repeat != m_batch_repeat ||
	    m_vertices.size() + vertices_to_come > kMaxBatchVertices)
		submit();
	if (texture != m_batch_texture)
		hold_batch_texture(texture);
	m_batch_repeat = repeat;
}

void render_handler_vezirari::hold_batch_texture(ruv::video::ITexture* texture)
{
	// held while gathered vertices may name it: a texture freed meanwhile would
	// be drawn, or another made at its address taken for it
	if (texture)
		texture->grab();
	if (m_batch_texture)
		m_batch_texture->drop();
	m_batch_texture = texture;
}

void render_handler_vezirari::submit()
{
	cut_capture();
	if (m_vertices.empty())
		return;
	ruv::video::ITexture* const texture = m_batch_texture;
	const bool repeat = m_batch_repeat;
	m_driver->set2DTexture(texture, texture != nullptr);
	if (texture)
		m_driver->set2DTextureWrap(repeat ? ruv::video::ETW_REPEAT : ruv::video::ETW_CLAMP_TO_EDGE);
	m_driver->set2DUseVertexAlpha(true);
	ruv::video::S3DVertexComponentArrays arrays;
	std::memset(&arrays, 0, sizeof(arrays));
	const ruv::u32 stride = sizeof(vertex);
	arrays.Position.Type = ruv::video::ECT_FLOAT;
	arrays.Position.Data = m_vertices[0].m_pos;
	arrays.Position.Stride = stride;
	arrays.TexCoord[0].Type = ruv::video::ECT_FLOAT;
	arrays.TexCoord[0].Data = m_vertices[0].m_uv;
	arrays.TexCoord[0].Stride = stride;
	arrays.Color0.Type = ruv::video::ECT_UNSIGNED_BYTE;
	arrays.Color0.Data = &m_vertices[0].m_color;
	arrays.Color0.Stride = stride;
	m_driver->drawVertexPrimitiveList(&arrays, m_indices.data(), 0, static_cast<ruv::u32>(m_vertices.size()),
	                                  static_cast<ruv::u32>(m_indices.size() / 3), ruv::video::EVT_COMPONENT_ARRAYS,
	                                  ruv::scene::EPT_TRIANGLES, ruv::video::EIT_16BIT, nullptr);
	m_vertices.clear();
	m_indices.clear();
	m_capture_vertex = m_capture_index = 0;
}

void render_handler_vezirari::fill_triangles(const float* coords, const uint16_t* order, int index_count,
                                             int vertex_count)
{
	if (!m_fill.m_enabled || !coords || vertex_count < 3 || index_count < 3)
		return;
	ruv::video::ITexture* texture = nullptr;
	uint32_t color = pack(m_cxform.transform(m_fill.m_color));
	float u_scale = 1.0f;
	float v_scale = 1.0f;
	if (m_fill.m_bitmap)
	{
		m_fill.m_bitmap->layout(m_driver);
		texture = m_fill.m_bitmap->get_texture();
		if (!texture)
			return;
		color = pack(m_cxform.transform(rgba(255, 255, 255, 255)));
		u_scale = m_fill.m_bitmap->get_u_scale();
		v_scale = m_fill.m_bitmap->get_v_scale();
	}

	// a fill made fully transparent (a faded clip, an overlay cleared) draws nothing: sent anyway,
	// each of its triangles would still be blended over the screen
	if ((color >> 24) == 0 && !m_wire_frame)
		return;

	// the texture repeats its padding too: the bitmap alone is repeated by cutting the triangles
	if (texture && m_fill.m_wrap == WRAP_REPEAT && (u_scale < 1.0f || v_scale < 1.0f) && !m_wire_frame)
	{
		fill_tiles(coords, order, index_count, texture, color, u_scale, v_scale);
		return;
	}

	if (m_wire_frame)
	{
		for (int i = 0; i + 2 < index_count; i += 3)
		{
			float pts[8];
			for (int k = 0; k < 4; ++k)
			{
				// a triangle list has no order: its points come three by three
				const int at = order ? order[i + (k % 3)] : i + (k % 3);
				point p;
				m_matrix.transform(&p, point(coords[at * 2], coords[at * 2 + 1]));
				stage_to_screen(p.x, p.y, &pts[k * 2], &pts[k * 2 + 1]);
			}
			stroke(pts, 4, 1.0f, color);
		}
		return;
	}

	// the triangles of a shape share its points: each point is transformed once
	// and the triangles index the batch
	if (order && vertex_count <= static_cast<int>(kMaxBatchVertices) &&
	    std::all_of(order, order + index_count, [vertex_count](uint16_t i) { return i < vertex_count; }))
	{
		use_batch(texture, m_fill.m_wrap == WRAP_REPEAT, static_cast<size_t>(vertex_count));
		const size_t base = m_vertices.size();
		for (int at = 0; at < vertex_count; ++at)
			add_fill_vertex(coords, at, texture, color, u_scale, v_scale);
		const int count = index_count - index_count % 3;
		for (int i = 0; i < count; ++i)
			m_indices.push_back(static_cast<uint16_t>(base + order[i]));
		return;
	}

	for (int start = 0; start + 2 < index_count; start += static_cast<int>(kMaxBatchVertices))
	{
		const int end = start + static_cast<int>(kMaxBatchVertices) < index_count
		                    ? start + static_cast<int>(kMaxBatchVertices)
		                    : index_count - index_count % 3;
		use_batch(texture, m_fill.m_wrap == WRAP_REPEAT, static_cast<size_t>(end - start));
		for (int i = start; i < end; ++i)
		{
			m_indices.push_back(static_cast<uint16_t>(m_vertices.size()));
			add_fill_vertex(coords, order ? order[i] : i, texture, color, u_scale, v_scale);
		}
	}
}

void render_handler_vezirari::fill_tiles(const float* coords, const uint16_t* order, int index_count,
                                         ruv::video::ITexture* texture, uint32_t color, float u_scale, float v_scale)
{
	for (int i = 0; i + 2 < index_count; i += 3)
	{
		tex_point corner[3];
		float s0 = 0, s1 = 0, t0 = 0, t1 = 0;
		// not a number fails the test too
		bool bounded = true;
		for (int k = 0; k < 3; ++k)
		{
			const int at = order ? order[i + k] : i + k;
			point t;
			m_fill.m_texture_matrix.transform(&t, point(coords[at * 2], coords[at * 2 + 1]));
			corner[k] = {coords[at * 2], coords[at * 2 + 1], t.x, t.y};
			bounded = bounded && std::fabs(t.x) < kMaxRepeatSpan && std::fabs(t.y) < kMaxRepeatSpan;
			s0 = k ? std::min(s0, t.x) : t.x;
			s1 = k ? std::max(s1, t.x) : t.x;
			t0 = k ? std::min(t0, t.y) : t.y;
			t1 = k ? std::max(t1, t.y) : t.y;
		}
		const int i0 = bounded ? static_cast<int>(std::floor(s0)) : 0;
		const int i1 = bounded ? static_cast<int>(std::ceil(s1)) : 0;
		const int j0 = bounded ? static_cast<int>(std::floor(t0)) : 0;
		const int j1 = bounded ? static_cast<int>(std::ceil(t1)) : 0;
		m_repeat_tiles += static_cast<int64_t>(std::max(1, i1 - i0)) * std::max(1, j1 - j0);
		const bool cut = bounded && m_repeat_tiles <= kMaxRepeatTiles;
		// beyond the budget a triangle repeats the padded texture whole, padding and all
		const int ci_end = cut ? std::max(i1, i0 + 1) : 1;
		const int cj_end = cut ? std::max(j1, j0 + 1) : 1;
		for (int ci = cut ? i0 : 0; ci < ci_end; ++ci)
			for (int cj = cut ? j0 : 0; cj < cj_end; ++cj)
			{
				tex_point a[kMaxTileCorners];
				tex_point b[kMaxTileCorners];
				int n = 3;
				std::copy(corner, corner + 3, a);
				if (cut)
				{
					n = clip_polygon(a, n, b, false, static_cast<float>(ci), true);
					n = clip_polygon(b, n, a, false, static_cast<float>(ci + 1), false);
					n = clip_polygon(a, n, b, true, static_cast<float>(cj), true);
					n = clip_polygon(b, n, a, true, static_cast<float>(cj + 1), false);
				}
				if (n < 3)
					continue;
				use_batch(texture, !cut, static_cast<size_t>(3 * (n - 2)));
				for (int k = 1; k + 1 < n; ++k)
				{
					const tex_point* fan[3] = {&a[0], &a[k], &a[k + 1]};
					for (const tex_point* p : fan)
					{
						point w;
						m_matrix.transform(&w, point(p->x, p->y));
						float sx = 0;
						float sy = 0;
						stage_to_screen(w.x, w.y, &sx, &sy);
						m_indices.push_back(static_cast<uint16_t>(m_vertices.size()));
						add_vertex(sx, sy, color, (p->s - static_cast<float>(ci)) * u_scale,
						           (p->t - static_cast<float>(cj)) * v_scale);
					}
				}
			}
	}
}

void render_handler_vezirari::draw_triangle_list(const float* coords, int vertex_count)
{
	if (m_recording)
		m_recording->record_triangle_list(coords, vertex_count);
	fill_triangles(coords, nullptr, vertex_count - vertex_count % 3, vertex_count);
}

void render_handler_vezirari::draw_mesh_strip(const float* coords, int vertex_count)
{
	if (m_recording)
		m_recording->record_mesh_strip(coords, vertex_count);
	if (vertex_count < 3)
		return;
	// a strip becomes triangles, each turned the same way
	std::vector<uint16_t> order;
	for (int i = 0; i + 2 < vertex_count && i + 2 < 0x10000; ++i)
	{
		order.push_back(static_cast<uint16_t>(i));
		order.push_back(static_cast<uint16_t>(i & 1 ? i + 2 : i + 1));
		order.push_back(static_cast<uint16_t>(i & 1 ? i + 1 : i + 2));
	}
	fill_triangles(coords, order.data(), static_cast<int>(order.size()), vertex_count);
}

void render_handler_vezirari::stroke(const float* points, int count, float width_pixels, uint32_t color)
{
	if ((color >> 24) == 0)
		return;
	const float half = (width_pixels < 1.0f ? 1.0f : width_pixels) * 0.5f;
	for (int i = 0; i + 1 < count; ++i)
	{
		const float ax = points[i * 2];
		const float ay = points[i * 2 + 1];
		const float bx = points[i * 2 + 2];
		const float by = points[i * 2 + 3];
		float dx = bx - ax;
		float dy = by - ay;
		const float len = std::sqrt(dx * dx + dy * dy);
		if (!(len > 0.0f))
			continue;
		dx = dx / len * half;
		dy = dy / len * half;
		// square ends close the gaps where segments meet
		const float nx = -dy;
		const float ny = dx;
		use_batch(nullptr, false, 4);
		const uint16_t base = static_cast<uint16_t>(m_vertices.size());
		add_vertex(ax - dx + nx, ay - dy + ny, color, 0, 0);
		add_vertex(bx + dx + nx, by + dy + ny, color, 0, 0);
		add_vertex(bx + dx - nx, by + dy - ny, color, 0, 0);
		add_vertex(ax - dx - nx, ay - dy - ny, color, 0, 0);
		const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
		for (int k = 0; k < 6; ++k)
			m_indices.push_back(static_cast<uint16_t>(base + quad[k]));
	}
}

void render_handler_vezirari::draw_line_strip(const float* coords, int vertex_count)
{
	if (m_recording)
		m_recording->record_line_strip(coords, vertex_count);
	if (!m_line_enabled || !coords || vertex_count < 2)
		return;
	m_points.resize(static_cast<size_t>(vertex_count) * 2);
	for (int i = 0; i < vertex_count; ++i)
	{
		point p;
		m_matrix.transform(&p, point(coords[i * 2], coords[i * 2 + 1]));
		stage_to_screen(p.x, p.y, &m_points[i * 2], &m_points[i * 2 + 1]);
	}
	stroke(m_points.data(), vertex_count, m_line_width * get_pixel_scale(), pack(m_cxform.transform(m_line_color)));
}

void render_handler_vezirari::draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv,
                                          const rgba& color)
{
	if (m_recording)
		m_recording->record_bitmap(m, bi, coords, uv, color);
	if (!bi)
		return;
	bi->layout(m_driver);
	ruv::video::ITexture* texture = bi->get_texture();
	if (!texture)
		return;
	const float corners[4][4] = {{coords.x_min, coords.y_min, uv.x_min, uv.y_min},
	                             {coords.x_max, coords.y_min, uv.x_max, uv.y_min},
	                             {coords.x_max, coords.y_max, uv.x_max, uv.y_max},
	                             {coords.x_min, coords.y_max, uv.x_min, uv.y_max}};
	const uint32_t c = pack(color);
	if ((c >> 24) == 0)
		return;
	use_batch(texture, false, 4);
	const uint16_t base = static_cast<uint16_t>(m_vertices.size());
	for (int i = 0; i < 4; ++i)
	{
		point p;
		m.transform(&p, point(corners[i][0], corners[i][1]));
		float sx = 0;
		float sy = 0;
		stage_to_screen(p.x, p.y, &sx, &sy);
		add_vertex(sx, sy, c, corners[i][2] * bi->get_u_scale(), corners[i][3] * bi->get_v_scale());
	}
	const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
	for (int k = 0; k < 6; ++k)
		m_indices.push_back(static_cast<uint16_t>(base + quad[k]));
}

void render_handler_vezirari::flush() { submit(); }

bitmap_info* render_handler_vezirari::create_bitmap_info_texture(ruv::video::ITexture* texture)
{
	return render::create_bitmap_info_texture(texture);
}

} // namespace vqswf

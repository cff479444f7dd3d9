#include "swf/render/shape_character_def.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/playback/character.h"
#include "swf/render/render_handler.h"

#include <cmath>

namespace vqswf
{

namespace
{
const float kHitTolerance = 20.0f;

int read_style_count(stream* in, int tag_type)
{
	int count = in->read_u8();
	if (count == 0xFF && tag_type != 2)
		count = in->read_u16();
	return count;
}

bool read_fill_styles(stream* in, int tag_type, movie_definition_sub* m, array<fill_style>* fills)
{
	const int count = read_style_count(in, tag_type);
	// each style takes at least a byte of the tag
	if (count > in->bytes_left())
	{
		log_error("shape: %d fill styles do not fit in the tag\n", count);
		return false;
	}
	for (int i = 0; i < count; ++i)
	{
		fill_style f;
		if (!f.read(in, tag_type, m))
			return false;
		fills->push_back(f);
	}
	return true;
}

bool read_line_styles(stream* in, int tag_type, movie_definition_sub* m, array<line_style>* lines)
{
	const int count = read_style_count(in, tag_type);
	if (count * 3 > in->bytes_left())
	{
		log_error("shape: %d line styles do not fit in the tag\n", count);
		return false;
	}
	for (int i = 0; i < count; ++i)
	{
		line_style l;
		if (!l.read(in, tag_type, m))
			return false;
		lines->push_back(l);
	}
	return true;
}

float shape_tolerance(float pixel_scale)
{
	// half a pixel at the drawing scale
	return pixel_scale > 0.0f && std::isfinite(pixel_scale) ? 0.5f / pixel_scale : 10.0f;
}

bool point_in_paths(const std::vector<path>& paths, int fill_count, float x, float y)
{
	int crossings = 0;
	std::vector<float> pts;
	for (const path& p : paths)
	{
		const bool filled = p.m_fill0 != p.m_fill1 && ((p.m_fill0 >= 1 && p.m_fill0 <= fill_count) ||
		                                               (p.m_fill1 >= 1 && p.m_fill1 <= fill_count));
		if (!filled)
			continue;
		pts.clear();
		pts.push_back(p.m_ax);
		pts.push_back(p.m_ay);
		for (const edge& e : p.m_edges)
			flatten_curve(&pts, pts[pts.size() - 2], pts.back(), e, kHitTolerance);
		for (size_t i = 0; i + 3 < pts.size(); i += 2)
		{
			const float x0 = pts[i], y0 = pts[i + 1], x1 = pts[i + 2], y1 = pts[i + 3];
			if ((y0 <= y) == (y1 <= y))
				continue;
			const float cx = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
			if (cx > x)
				++crossings;
		}
	}
	return (crossings & 1) != 0;
}
} // namespace

bool read_shape_records(stream* in, int tag_type, bool with_style, movie_definition_sub* m,
                        array<fill_style>* fills, array<line_style>* lines, std::vector<path>* paths)
{
	in->align();
	int fill_bits = static_cast<int>(in->read_uint(4));
	int line_bits = static_cast<int>(in->read_uint(4));
	int fill_base = 0;
	int line_base = 0;
	float x = 0;
	float y = 0;
	path current;
	const auto finish = [&]() {
		if (!current.m_edges.empty())
			paths->push_back(current);
		current.m_edges.clear();
		current.m_new_shape = false;
		current.m_ax = x;
		current.m_ay = y;
	};
	for (;;)
	{
		if (in->past_tag())
		{
			log_error("shape: the records run past their tag\n");
			finish();
			return false;
		}
		if (!in->read_bool())
		{
			const int flags = static_cast<int>(in->read_uint(5));
			if (flags == 0)
				break;
			finish();
			if (flags & 1)
			{
				const int bits = static_cast<int>(in->read_uint(5));
				x = static_cast<float>(in->read_sint(bits));
				y = static_cast<float>(in->read_sint(bits));
				current.m_ax = x;
				current.m_ay = y;
			}
			if (flags & 2)
			{
				const int f = static_cast<int>(in->read_uint(fill_bits));
				current.m_fill0 = f > 0 ? f + fill_base : 0;
			}
			if (flags & 4)
			{
				const int f = static_cast<int>(in->read_uint(fill_bits));
				current.m_fill1 = f > 0 ? f + fill_base : 0;
			}
			if (flags & 8)
			{
				const int l = static_cast<int>(in->read_uint(line_bits));
				current.m_line = l > 0 ? l + line_base : 0;
			}
			if ((flags & 16) && with_style)
			{
				fill_base = fills->size();
				line_base = lines->size();
				if (!read_fill_styles(in, tag_type, m, fills) || !read_line_styles(in, tag_type, m, lines))
					return false;
				fill_bits = static_cast<int>(in->read_uint(4));
				line_bits = static_cast<int>(in->read_uint(4));
				current.m_fill0 = current.m_fill1 = current.m_line = 0;
				current.m_new_shape = true;
			}
			else if (flags & 16)
			{
				log_error("shape: a style change brings styles where none may be\n");
				return false;
			}
			continue;
		}
		const bool straight = in->read_bool();
		const int bits = static_cast<int>(in->read_uint(4)) + 2;
		edge e;
		if (straight)
		{
			float dx = 0;
			float dy = 0;
			if (in->read_bool())
			{
				dx = static_cast<float>(in->read_sint(bits));
				dy = static_cast<float>(in->read_sint(bits));
			}
			else if (in->read_bool())
				dy = static_cast<float>(in->read_sint(bits));
			else
				dx = static_cast<float>(in->read_sint(bits));
			x += dx;
			y += dy;
			e = edge(x, y, x, y);
		}
		else
		{
			const float cx = x + static_cast<float>(in->read_sint(bits));
			const float cy = y + static_cast<float>(in->read_sint(bits));
			x = cx + static_cast<float>(in->read_sint(bits));
			y = cy + static_cast<float>(in->read_sint(bits));
			e = edge(cx, cy, x, y);
		}
		current.m_edges.push_back(e);
	}
	finish();
	return true;
}

shape_character_def::shape_character_def(player* owner)
    : character_def(owner)
{
}

shape_character_def::~shape_character_def() {}

void shape_character_def::read(stream* in, int tag_type, bool with_style, movie_definition_sub* m)
{
	if (with_style)
	{
		m_bound.read(in);
		if (tag_type == 83)
		{
			m_edge_bound.read(in);
			in->read_u8(); // stroke scaling and winding flags
		}
		if (!read_fill_styles(in, tag_type, m, &m_fill_styles) ||
		    !read_line_styles(in, tag_type, m, &m_line_styles))
			return;
	}
	read_shape_records(in, tag_type, with_style, m, &m_fill_styles, &m_line_styles, &m_paths);
	if (!with_style)
	{
		// glyphs carry no bounds: take the points'
		bool first = true;
		for (const path& p : m_paths)
			for (const edge& e : p.m_edges)
			{
				const float px[2] = {e.m_cx, e.m_ax};
				const float py[2] = {e.m_cy, e.m_ay};
				for (int k = 0; k < 2; ++k)
				{
					if (first || px[k] < m_bound.x_min)
						m_bound.x_min = px[k];
					if (first || px[k] > m_bound.x_max)
						m_bound.x_max = px[k];
					if (first || py[k] < m_bound.y_min)
						m_bound.y_min = py[k];
					if (first || py[k] > m_bound.y_max)
						m_bound.y_max = py[k];
					first = false;
				}
			}
	}
}

const mesh_set* shape_character_def::get_mesh_set(float tolerance, int fill_count, int line_count)
{
	for (const std::unique_ptr<mesh_set>& ms : m_cached_meshes)
		if (ms->get_tolerance() <= tolerance && ms->get_tolerance() >= tolerance * 0.5f &&
		    ms->made_for(fill_count, line_count))
			return ms.get();
	// a shape keeps a few precisions; the oldest goes first
	m_cached_meshes.push_back(std::unique_ptr<mesh_set>(new mesh_set(m_paths, fill_count, line_count, tolerance)));
	++m_triangulation_count;
	return m_cached_meshes.back().get();
}

void shape_character_def::display(const matrix& mat, const cxform& cx, float pixel_scale, array<fill_style>& fills,
                                  const array<line_style>& lines)
{
	render_handler* rh = s_render_handler;
	if (!rh)
		return;
	rh->set_matrix(mat);
	const mesh_set* ms = get_mesh_set(shape_tolerance(pixel_scale), fills.size(), lines.size());
	ms->display(rh, cx, fills, lines);
}

void shape_character_def::display(character* instance)
{
	render_handler* rh = s_render_handler;
	if (!rh || !instance)
		return;
	const matrix world = instance->get_world_matrix();
	rh->set_matrix(world);
	display(world, instance->get_world_cxform(), rh->get_pixel_scale(), m_fill_styles, m_line_styles);
}

bool shape_character_def::point_test_local(float x, float y)
{
	if (x < m_bound.x_min || x > m_bound.x_max || y < m_bound.y_min || y > m_bound.y_max)
		return false;
	return point_in_paths(m_paths, m_fill_styles.size(), x, y);
}

void shape_character_def::output_cached_data(vq_file* out, const cache_options& options)
{
	out->write_u32(static_cast<uint32_t>(m_cached_meshes.size()));
	for (const std::unique_ptr<mesh_set>& ms : m_cached_meshes)
		ms->output_cached_data(out);
}

void shape_character_def::input_cached_data(vq_file* in)
{
	const int start = in->get_position();
	in->go_to_end();
	const int end = in->get_position();
	in->set_position(start);
	unsigned char b[4] = {};
	if (in->read_bytes(b, 4) != 4)
		return;
	const uint32_t n = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
	// Each mesh set takes at least 12 bytes. A record that cannot be whole, or
	// that proves cut, leaves the file at its end, so that the movie's reader
	// stops there rather than taking the rest of the record for ids.
	if (static_cast<int64_t>(n) * 12 > static_cast<int64_t>(end) - start - 4)
	{
		log_error("shape cache: %u mesh sets do not fit the file\n", n);
		in->go_to_end();
		return;
	}
	m_cached_meshes.clear();
	for (uint32_t i = 0; i < n; ++i)
	{
		std::unique_ptr<mesh_set> ms(new mesh_set());
		const int at = in->get_position();
		if (!ms->input_cached_data(in, end > at ? static_cast<int64_t>(end - at) : 0))
		{
			log_error("shape cache: mesh set %u is cut\n", i);
			in->go_to_end();
			return;
		}
		m_cached_meshes.push_back(std::move(ms));
	}
}

morph2_character_def::morph2_character_def(player* owner)
    : shape_character_def(owner)
{
}

morph2_character_def::~morph2_character_def() {}

void morph2_character_def::read(stream* in, int tag_type, bool with_style, movie_definition_sub* m)
{
	m_bound_start.read(in);
	m_bound_end.read(in);
	if (tag_type == 84)
	{
		rect edges;
		edges.read(in);
		edges.read(in);
		in->read_u8();
	}
	in->read_u32(); // offset of the end edges
	int count = read_style_count(in, 32);
	if (count * 2 > in->bytes_left())
	{
		log_error("morph: %d fill styles do not fit in the tag\n", count);
		return;
	}
	for (int i = 0; i < count; ++i)
	{
		fill_style a;
		fill_style b;
		if (!fill_style::read_morph(in, m, &a, &b))
			return;
		m_fills_start.push_back(a);
		m_fills_end.push_back(b);
	}
	count = read_style_count(in, 32);
	if (count * 4 > in->bytes_left())
	{
		log_error("morph: %d line styles do not fit in the tag\n", count);
		return;
	}
	for (int i = 0; i < count; ++i)
	{
		line_style a;
		line_style b;
		if (!line_style::read_morph(in, tag_type, m, &a, &b))
			return;
		m_lines_start.push_back(a);
		m_lines_end.push_back(b);
	}
	if (!read_shape_records(in, tag_type, false, m, &m_fills_start, &m_lines_start, &m_paths_start))
		return;
	read_shape_records(in, tag_type, false, m, &m_fills_start, &m_lines_start, &m_paths_end);
	set_ratio(0.0f);
}

void morph2_character_def::set_ratio(float ratio)
{
	if (!(ratio >= 0.0f))
		ratio = 0.0f;
	if (ratio > 1.0f)
		ratio = 1.0f;
	if (ratio == m_last_ratio)
		return;
	m_last_ratio = ratio;
	m_bound.set_lerp(m_bound_start, m_bound_end, ratio);
	m_fill_styles.resize(m_fills_start.size());
	for (int i = 0; i < m_fills_start.size(); ++i)
		m_fill_styles[i].set_lerp(m_fills_start[i], m_fills_end[i], ratio);
	m_line_styles.resize(m_lines_start.size());
	for (int i = 0; i < m_lines_start.size(); ++i)
		m_line_styles[i].set_lerp(m_lines_start[i], m_lines_end[i], ratio);

	// the end shape's edges pair with the start shape's in order, whatever
	// their paths; an edge without a partner stays where it starts
	std::vector<std::pair<float, float> > end_from;
	std::vector<const edge*> end_edges;
	for (const path& p : m_paths_end)
	{
		float px = p.m_ax;
		float py = p.m_ay;
		for (const edge& e : p.m_edges)
		{
			end_from.push_back(std::make_pair(px, py));
			end_edges.push_back(&e);
			px = e.m_ax;
			py = e.m_ay;
		}
	}
	const auto lerp = [ratio](float a, float b) { return a + (b - a) * ratio; };
	m_paths = m_paths_start;
	size_t k = 0;
	for (path& p : m_paths)
	{
		if (k < end_edges.size())
		{
			p.m_ax = lerp(p.m_ax, end_from[k].first);
			p.m_ay = lerp(p.m_ay, end_from[k].second);
		}
		for (edge& e : p.m_edges)
		{
			if (k < end_edges.size())
			{
				const edge& b = *end_edges[k];
				e = edge(lerp(e.m_cx, b.m_cx), lerp(e.m_cy, b.m_cy), lerp(e.m_ax, b.m_ax), lerp(e.m_ay, b.m_ay));
			}
			++k;
		}
	}
	clear_meshes();
}

void morph2_character_def::display(character* instance)
{
	if (!instance)
		return;
	set_ratio(instance->get_ratio());
	shape_character_def::display(instance);
}

} // namespace vqswf

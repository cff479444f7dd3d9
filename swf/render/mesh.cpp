#include "swf/render/mesh.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/render/render_handler.h"
#include "swf/render/styles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vqswf
{

namespace
{
// curves never split finer than this, whatever the scale asked for
const float kMinTolerance = 0.25f;
const int kMaxCurveSegments = 64;
// slab-edge pairs one fill may cost: a hostile shape ends instead of hanging
const int64_t kTriangulationBudget = 4 * 1024 * 1024;

struct segment
{
	float x0, y0, x1, y1;
	float x_at(float y) const { return x0 + (x1 - x0) * ((y - y0) / (y1 - y0)); }
};

void write_floats(vq_file* out, const float* v, uint32_t n)
{
	out->write_u32(n);
	std::vector<unsigned char> bytes(static_cast<size_t>(n) * 4);
	for (size_t i = 0; i < n; ++i)
	{
		uint32_t bits = 0;
		std::memcpy(&bits, &v[i], 4);
		bytes[i * 4] = static_cast<unsigned char>(bits);
		bytes[i * 4 + 1] = static_cast<unsigned char>(bits >> 8);
		bytes[i * 4 + 2] = static_cast<unsigned char>(bits >> 16);
		bytes[i * 4 + 3] = static_cast<unsigned char>(bits >> 24);
	}
	if (!bytes.empty())
		out->write_bytes(bytes.data(), static_cast<int>(bytes.size()));
}

uint32_t cache_u32(const unsigned char* b)
{
	return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// The bytes of one cached mesh set, taken from the file in a few large reads
// rather than field by field: a window from the set's start that grows as the
// reader asks for more, never past the bytes the file holds. Every field of a
// set is 4 bytes long, so the window is kept as floats: the coordinates can be
// copied out as they lie, and the integers are read from their bytes.
class cache_window
{
public:
	cache_window(vq_file* in, int64_t left)
	    : m_in(in), m_left(left > 0 ? left : 0)
	{
	}

	//! Makes the first upto bytes readable; false when the file does not hold them.
	bool need(int64_t upto)
	{
		if (upto <= m_have)
			return true;
		if (upto > m_left)
			return false;
		// at least twice what is there, so that a long set takes few reads
		int64_t want = std::max<int64_t>(upto, std::max<int64_t>(m_have * 2, kFirstRead));
		want = std::min(want, m_left);
		if (want > static_cast<int64_t>(sizeof(m_stack)))
		{
			if (m_data == m_stack)
				m_heap.assign(m_stack, m_stack + (m_have + 3) / 4);
			m_heap.resize(static_cast<size_t>((want + 3) / 4));
			m_data = m_heap.data();
		}
		const int n = static_cast<int>(want - m_have);
		if (m_in->read_bytes(reinterpret_cast<unsigned char*>(m_data) + m_have, n) != n)
			return false;
		m_have = want;
		return true;
	}
	uint32_t u32(int64_t pos) const { return cache_u32(reinterpret_cast<const unsigned char*>(m_data) + pos); }
	//! The floats from a position that is a multiple of 4.
	const float* floats(int64_t pos) const { return m_data + pos / 4; }
	int64_t left() const { return m_left; }

private:
	static const int kFirstRead = 1024;
	vq_file* m_in;
	int64_t m_left;
	int64_t m_have = 0;
	float m_stack[512];
	float* m_data = m_stack;
	std::vector<float> m_heap;
};
} // namespace

void flatten_curve(std::vector<float>* out, float x0, float y0, const edge& e, float tolerance)
{
	if (e.is_straight())
	{
		out->push_back(e.m_ax);
		out->push_back(e.m_ay);
		return;
	}
	if (!(tolerance >= kMinTolerance))
		tolerance = kMinTolerance;
	const float ddx = x0 - 2.0f * e.m_cx + e.m_ax;
	const float ddy = y0 - 2.0f * e.m_cy + e.m_ay;
	// a chord of parameter step h strays at most |p0 - 2c + p1| h^2 / 4
	const float steps = std::ceil(std::sqrt(std::sqrt(ddx * ddx + ddy * ddy) / (4.0f * tolerance)));
	// bounded as a float: a far control point asks for more than an int holds
	const int n = steps < static_cast<float>(kMaxCurveSegments) ? std::max(1, static_cast<int>(steps))
	                                                              : kMaxCurveSegments;
	for (int i = 1; i <= n; ++i)
	{
		const float t = static_cast<float>(i) / static_cast<float>(n);
		const float u = 1.0f - t;
		out->push_back(u * u * x0 + 2.0f * u * t * e.m_cx + t * t * e.m_ax);
		out->push_back(u * u * y0 + 2.0f * u * t * e.m_cy + t * t * e.m_ay);
	}
}

bool triangulate_even_odd(const std::vector<float>& coords, std::vector<float>* triangles)
{
	std::vector<segment> segs;
	std::vector<float> ys;
	for (size_t i = 0; i + 3 < coords.size(); i += 4)
	{
		segment s = {coords[i], coords[i + 1], coords[i + 2], coords[i + 3]};
		if (!std::isfinite(s.x0) || !std::isfinite(s.y0) || !std::isfinite(s.x1) || !std::isfinite(s.y1) ||
		    s.y0 == s.y1)
			continue;
		if (s.y0 > s.y1)
		{
			std::swap(s.x0, s.x1);
			std::swap(s.y0, s.y1);
		}
		segs.push_back(s);
		ys.push_back(s.y0);
		ys.push_back(s.y1);
	}
	if (segs.size() < 2)
		return true;
	std::sort(ys.begin(), ys.end());
	ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
	std::sort(segs.begin(), segs.end(), [](const segment& a, const segment& b) { return a.y0 < b.y0; });

	struct crossing
	{
		float xa, xb;
	};
	std::vector<const segment*> active;
	std::vector<crossing> xs;
	size_t next = 0;
	int64_t work = 0;
	for (size_t k = 0; k + 1 < ys.size(); ++k)
	{
		const float ya = ys[k];
		const float yb = ys[k + 1];
		while (next < segs.size() && segs[next].y0 <= ya)
			active.push_back(&segs[next++]);
		active.erase(std::remove_if(active.begin(), active.end(), [ya](const segment* s) { return s->y1 <= ya; }),
		             active.end());
		work += static_cast<int64_t>(active.size()) + 1;
		if (work > kTriangulationBudget)
		{
			log_error("triangulate: the shape is too complex; the rest is not filled\n");
			return false;
		}
		xs.clear();
		for (const segment* s : active)
			xs.push_back({s->x_at(ya), s->x_at(yb)});
		std::sort(xs.begin(), xs.end(),
		          [](const crossing& a, const crossing& b) { return a.xa + a.xb < b.xa + b.xb; });
		// even-odd: the spans between the first and second crossing, the third and fourth...
		for (size_t i = 0; i + 1 < xs.size(); i += 2)
		{
			const crossing& l = xs[i];
			const crossing& r = xs[i + 1];
			const float quad[12] = {l.xa, ya, r.xa, ya, r.xb, yb, l.xa, ya, r.xb, yb, l.xb, yb};
			triangles->insert(triangles->end(), quad, quad + 12);
		}
	}
	return true;
}

mesh_set::mesh_set(const std::vector<path>& paths, int fill_count, int line_count, float tolerance)
    : m_tolerance(tolerance), m_fill_count(fill_count), m_line_count(line_count)
{
	std::vector<std::vector<float> > fill_segments(fill_count > 0 ? static_cast<size_t>(fill_count) : 0);
	std::vector<float> points;
	// the strips' parts come after the meshes' (their coordinates need not)
	std::vector<part> strips;
	for (const path& p : paths)
	{
		points.clear();
		points.push_back(p.m_ax);
		points.push_back(p.m_ay);
		for (const edge& e : p.m_edges)
			flatten_curve(&points, points[points.size() - 2], points.back(), e, tolerance);
		if (points.size() < 4)
			continue;
		// an edge with one style on both sides lies inside the fill
		const bool inside = p.m_fill0 == p.m_fill1;
		const int sides[2] = {inside ? 0 : p.m_fill0, inside ? 0 : p.m_fill1};
		for (int side : sides)
		{
			if (side < 1 || side > fill_count)
				continue;
			std::vector<float>& out = fill_segments[side - 1];
			for (size_t i = 0; i + 3 < points.size(); i += 2)
			{
				const float seg[4] = {points[i], points[i + 1], points[i + 2], points[i + 3]};
				out.insert(out.end(), seg, seg + 4);
			}
		}
		if (p.m_line >= 1 && p.m_line <= line_count)
		{
			part strip;
			strip.m_style = p.m_line;
			strip.m_first = static_cast<uint32_t>(m_coords.size());
			strip.m_count = static_cast<uint32_t>(points.size());
			strips.push_back(strip);
			m_coords.insert(m_coords.end(), points.begin(), points.end());
		}
	}
	for (int i = 0; i < fill_count; ++i)
	{
		if (fill_segments[i].empty())
			continue;
		part m;
		m.m_style = i + 1;
		m.m_first = static_cast<uint32_t>(m_coords.size());
		// triangles are appended to the coordinates (a fill too complex keeps those made)
		triangulate_even_odd(fill_segments[i], &m_coords);
		m.m_count = static_cast<uint32_t>(m_coords.size() - m.m_first);
		if (m.m_count)
			add_part(m);
	}
	m_mesh_count = m_part_count;
	for (const part& strip : strips)
		add_part(strip);
}

void mesh_set::clear_parts()
{
	m_more_parts.clear();
	m_part_count = 0;
	m_mesh_count = 0;
}

void mesh_set::add_part(const part& p)
{
	if (m_part_count < kInlineParts)
		m_inline_parts[m_part_count] = p;
	else
	{
		if (m_part_count == kInlineParts)
			m_more_parts.assign(m_inline_parts, m_inline_parts + kInlineParts);
		m_more_parts.push_back(p);
	}
	++m_part_count;
}

void mesh_set::display(render_handler* rh, const cxform& cx, array<fill_style>& fills,
                       const array<line_style>& lines) const
{
	if (!rh)
		return;
	rh->set_cxform(cx);
	for (const part& m : get_meshes())
	{
		if (m.m_style < 1 || m.m_style > fills.size())
			continue;
		fill_style& style = fills[m.m_style - 1];
		// a gradient's texels carry the whole transform; a bitmap is only tinted by it
		const bool gradient = style.is_gradient();
		bitmap_info* bi = style.is_solid() ? nullptr : style.get_bitmap_info(cx);
		if (bi)
			rh->fill_style_bitmap(render_handler::LEFT_STYLE, bi, style.get_texture_matrix(),
			                      style.is_clipped() || gradient ? render_handler::WRAP_CLAMP
			                                                     : render_handler::WRAP_REPEAT);
		else
			rh->fill_style_color(render_handler::LEFT_STYLE, style.get_color());
		if (bi && gradient)
			rh->set_cxform(cxform::identity);
		rh->draw_triangle_list(m.m_count ? get_coords(m) : nullptr, static_cast<int>(m.m_count / 2));
		if (bi && gradient)
			rh->set_cxform(cx);
	}
	rh->fill_style_disable(render_handler::LEFT_STYLE);
	for (const part& l : get_line_strips())
	{
		if (l.m_style < 1 || l.m_style > lines.size())
			continue;
		const line_style& style = lines[l.m_style - 1];
		rh->line_style_color(style.get_color());
		rh->line_style_width(style.get_width());
		rh->draw_line_strip(get_coords(l), static_cast<int>(l.m_count / 2));
	}
	rh->line_style_disable();
}

void mesh_set::output_cached_data(vq_file* out) const
{
	uint32_t bits = 0;
	std::memcpy(&bits, &m_tolerance, 4);
	out->write_u32(bits);
	out->write_u32(static_cast<uint32_t>(get_meshes().size()));
	for (const part& m : get_meshes())
	{
		out->write_u32(static_cast<uint32_t>(m.m_style));
		write_floats(out, get_coords(m), m.m_count);
	}
	out->write_u32(static_cast<uint32_t>(get_line_strips().size()));
	for (const part& l : get_line_strips())
	{
		out->write_u32(static_cast<uint32_t>(l.m_style));
		write_floats(out, get_coords(l), l.m_count);
	}
}

bool mesh_set::input_cached_data(vq_file* in)
{
	const int pos = in->get_position();
	in->go_to_end();
	const int end = in->get_position();
	in->set_position(pos);
	return input_cached_data(in, end > pos ? static_cast<int64_t>(end - pos) : 0);
}

bool mesh_set::input_cached_data(vq_file* in, int64_t left)
{
	const int start = in->get_position();
	cache_window w(in, left);
	clear_parts();
	m_coords.clear();
	// The headers first: every count is checked against the bytes after it
	// before it counts for anything; then the parts and the coordinates are
	// taken from the bytes read, each into one block of the right size.
	int64_t pos = 0;
	uint64_t total = 0;
	uint32_t counts[2] = {0, 0};
	for (int kind = 0; kind < 2; ++kind)
	{
		// the tolerance before the meshes' count
		const int64_t head = kind == 0 ? 8 : 4;
		if (!w.need(pos + head))
			return false;
		pos += head;
		const uint32_t n = w.u32(pos - 4);
		// each part takes at least its style and its count
		if (static_cast<int64_t>(n) * 8 > w.left() - pos)
			return false;
		counts[kind] = n;
		for (uint32_t i = 0; i < n; ++i)
		{
			if (!w.need(pos + 8))
				return false;
			const uint32_t count = w.u32(pos + 4);
			pos += 8;
			if (static_cast<int64_t>(count) * 4 > w.left() - pos)
				return false;
			total += count;
			pos += static_cast<int64_t>(count) * 4;
		}
	}
	if (!w.need(pos))
		return false;

	const uint32_t bits = w.u32(0);
	std::memcpy(&m_tolerance, &bits, 4);
	if (static_cast<size_t>(counts[0]) + counts[1] > kInlineParts)
		m_more_parts.reserve(static_cast<size_t>(counts[0]) + counts[1]);
	m_coords.resize(static_cast<size_t>(total));
	int64_t at = 8;
	uint32_t first = 0;
	for (uint32_t i = 0; i < counts[0] + counts[1]; ++i)
	{
		// the strips' count stands between the last mesh and the first strip
		if (i == counts[0])
			at += 4;
		part p;
		p.m_style = static_cast<int>(w.u32(at));
		p.m_count = w.u32(at + 4);
		p.m_first = first;
		at += 8;
		if (p.m_count)
			std::memcpy(&m_coords[first], w.floats(at), static_cast<size_t>(p.m_count) * 4);
		at += static_cast<int64_t>(p.m_count) * 4;
		first += p.m_count;
		add_part(p);
	}
	m_mesh_count = counts[0];
	// on a big-endian host each value comes from its little-endian bytes
	if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
		for (float& f : m_coords)
		{
			const uint32_t v = cache_u32(reinterpret_cast<const unsigned char*>(&f));
			std::memcpy(&f, &v, 4);
		}
	// the window may have read past the set: the file goes on right after it
	in->set_position(start + static_cast<int>(pos));
	return true;
}

} // namespace vqswf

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

void write_floats(vq_file* out, const std::vector<float>& v)
{
	out->write_u32(static_cast<uint32_t>(v.size()));
	std::vector<unsigned char> bytes(v.size() * 4);
	for (size_t i = 0; i < v.size(); ++i)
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

// A reader over a file that knows how many bytes are left.
struct cache_reader
{
	explicit cache_reader(vq_file* in)
	    : m_in(in)
	{
		const int pos = in->get_position();
		in->go_to_end();
		const int end = in->get_position();
		in->set_position(pos);
		m_left = end > pos ? static_cast<int64_t>(end - pos) : 0;
	}
	bool u32(uint32_t* v)
	{
		unsigned char b[4] = {};
		if (m_left < 4 || m_in->read_bytes(b, 4) != 4)
			return m_ok = false;
		m_left -= 4;
		*v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
		return true;
	}
	bool f32(float* f)
	{
		uint32_t bits = 0;
		if (!u32(&bits))
			return false;
		std::memcpy(f, &bits, 4);
		return true;
	}
	//! A count of items of at least item_bytes each that the file can still hold.
	bool count(uint32_t* n, int item_bytes)
	{
		if (!u32(n))
			return false;
		if (static_cast<int64_t>(*n) * item_bytes > m_left)
			return m_ok = false;
		return true;
	}
	bool floats(std::vector<float>* v)
	{
		uint32_t n = 0;
		if (!count(&n, 4))
			return false;
		v->resize(n);
		if (n == 0)
			return true;
		// one read for the whole array, then each value from its little-endian bytes
		unsigned char* bytes = reinterpret_cast<unsigned char*>(v->data());
		const int size = static_cast<int>(n) * 4;
		if (m_in->read_bytes(bytes, size) != size)
			return m_ok = false;
		m_left -= size;
		// on a little-endian host the bytes already are the values
		if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
			return true;
		for (uint32_t i = 0; i < n; ++i)
		{
			const unsigned char* b = bytes + i * 4;
			const uint32_t bits = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
			std::memcpy(&(*v)[i], &bits, 4);
		}
		return true;
	}

	vq_file* m_in;
	int64_t m_left = 0;
	bool m_ok = true;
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
			line_strip strip;
			strip.m_style = p.m_line;
			strip.m_coords = points;
			m_line_strips.push_back(strip);
		}
	}
	for (int i = 0; i < fill_count; ++i)
	{
		if (fill_segments[i].empty())
			continue;
		mesh m;
		m.m_style = i + 1;
		triangulate_even_odd(fill_segments[i], &m.m_triangles);
		if (!m.m_triangles.empty())
			m_meshes.push_back(m);
	}
}

void mesh_set::display(render_handler* rh, const cxform& cx, array<fill_style>& fills,
                       const array<line_style>& lines) const
{
	if (!rh)
		return;
	rh->set_cxform(cx);
	for (const mesh& m : m_meshes)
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
		rh->draw_triangle_list(m.m_triangles.data(), static_cast<int>(m.m_triangles.size() / 2));
		if (bi && gradient)
			rh->set_cxform(cx);
	}
	rh->fill_style_disable(render_handler::LEFT_STYLE);
	for (const line_strip& l : m_line_strips)
	{
		if (l.m_style < 1 || l.m_style > lines.size())
			continue;
		const line_style& style = lines[l.m_style - 1];
		rh->line_style_color(style.get_color());
		rh->line_style_width(style.get_width());
		rh->draw_line_strip(l.m_coords.data(), static_cast<int>(l.m_coords.size() / 2));
	}
	rh->line_style_disable();
}

void mesh_set::output_cached_data(vq_file* out) const
{
	uint32_t bits = 0;
	std::memcpy(&bits, &m_tolerance, 4);
	out->write_u32(bits);
	out->write_u32(static_cast<uint32_t>(m_meshes.size()));
	for (const mesh& m : m_meshes)
	{
		out->write_u32(static_cast<uint32_t>(m.m_style));
		write_floats(out, m.m_triangles);
	}
	out->write_u32(static_cast<uint32_t>(m_line_strips.size()));
	for (const line_strip& l : m_line_strips)
	{
		out->write_u32(static_cast<uint32_t>(l.m_style));
		write_floats(out, l.m_coords);
	}
}

bool mesh_set::input_cached_data(vq_file* in)
{
	cache_reader r(in);
	uint32_t n = 0;
	m_meshes.clear();
	m_line_strips.clear();
	if (!r.f32(&m_tolerance) || !r.count(&n, 8))
		return false;
	m_meshes.resize(n);
	for (mesh& m : m_meshes)
	{
		uint32_t style = 0;
		if (!r.u32(&style) || !r.floats(&m.m_triangles))
			return false;
		m.m_style = static_cast<int>(style);
	}
	if (!r.count(&n, 8))
		return false;
	m_line_strips.resize(n);
	for (line_strip& l : m_line_strips)
	{
		uint32_t style = 0;
		if (!r.u32(&style) || !r.floats(&l.m_coords))
			return false;
		l.m_style = static_cast<int>(style);
	}
	return true;
}

} // namespace vqswf

#include "swf/render/styles.h"

#include "swf/base/vqswf_log.h"
#include "swf/image/image.h"
#include "swf/io/stream.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/movie_definition.h"
#include "swf/render/bitmap_info.h"

#include <cmath>
#include <cstring>

namespace vqswf
{

namespace
{
bitmap_info* find_bitmap(movie_definition_sub* m, int id)
{
	if (!m || id == 0xFFFF)
		return nullptr;
	bitmap_character_def* ch = m->get_bitmap_character(id);
	return ch ? ch->get_bitmap_info() : nullptr;
}

bool is_identity(const cxform& cx)
{
	for (int k = 0; k < 4; ++k)
		if (cx.m_[k][0] != 1.0f || cx.m_[k][1] != 0.0f)
			return false;
	return true;
}

// a gradient's texture: a row for linear ones, a square for radial ones
const int kLinearSize = 256;
const int kRadialSize = 64;
} // namespace

fill_style::fill_style() {}
fill_style::~fill_style() {}
fill_style::fill_style(const fill_style& other) { *this = other; }

fill_style& fill_style::operator=(const fill_style& other)
{
	if (this == &other)
		return *this;
	m_type = other.m_type;
	m_color = other.m_color;
	m_matrix = other.m_matrix;
	m_gradients = other.m_gradients;
	m_focal_point = other.m_focal_point;
	m_bitmap_id = other.m_bitmap_id;
	// a gradient's texture belongs to its colours: a copy makes its own
	m_bitmap = is_bitmap() ? other.m_bitmap : nullptr;
	m_transformed = nullptr;
	return *this;
}

bool fill_style::read(stream* in, int tag_type, movie_definition_sub* m)
{
	m_type = in->read_u8();
	if (m_type == SOLID)
		m_color.read(in, tag_type);
	else if (is_gradient())
	{
		if (m_type != LINEAR_GRADIENT && m_type != RADIAL_GRADIENT && m_type != FOCAL_GRADIENT)
		{
			log_error("fill_style::read: unknown gradient 0x%X\n", m_type);
			return false;
		}
		m_matrix.read(in);
		in->align();
		const int count = in->read_u8() & 15;
		// a ratio and a colour a record
		if (count * 4 > in->bytes_left())
			return false;
		m_gradients.resize(count);
		for (int i = 0; i < count; ++i)
		{
			m_gradients[i].m_ratio = in->read_u8();
			m_gradients[i].m_color.read(in, tag_type);
		}
		if (m_type == FOCAL_GRADIENT)
			m_focal_point = static_cast<float>(in->read_s16()) / 256.0f;
		if (count > 0)
			m_color = m_gradients[0].m_color;
	}
	else if (is_bitmap())
	{
		if (m_type > CLIPPED_BITMAP_HARD)
		{
			log_error("fill_style::read: unknown bitmap fill 0x%X\n", m_type);
			return false;
		}
		m_bitmap_id = in->read_u16();
		m_matrix.read(in);
		m_bitmap = find_bitmap(m, m_bitmap_id);
	}
	else
	{
		log_error("fill_style::read: unknown fill style 0x%X\n", m_type);
		return false;
	}
	return !in->past_tag();
}

bool fill_style::read_morph(stream* in, movie_definition_sub* m, fill_style* start, fill_style* end)
{
	const int type = in->read_u8();
	start->m_type = end->m_type = type;
	if (type == SOLID)
	{
		start->m_color.read_rgba(in);
		end->m_color.read_rgba(in);
	}
	else if (start->is_gradient())
	{
		start->m_matrix.read(in);
		end->m_matrix.read(in);
		in->align();
		const int count = in->read_u8() & 15;
		if (count * 10 > in->bytes_left())
			return false;
		start->m_gradients.resize(count);
		end->m_gradients.resize(count);
		for (int i = 0; i < count; ++i)
		{
			start->m_gradients[i].m_ratio = in->read_u8();
			start->m_gradients[i].m_color.read_rgba(in);
			end->m_gradients[i].m_ratio = in->read_u8();
			end->m_gradients[i].m_color.read_rgba(in);
		}
		if (count > 0)
		{
			start->m_color = start->m_gradients[0].m_color;
			end->m_color = end->m_gradients[0].m_color;
		}
	}
	else if (start->is_bitmap() && type <= CLIPPED_BITMAP_HARD)
	{
		start->m_bitmap_id = end->m_bitmap_id = in->read_u16();
		start->m_matrix.read(in);
		end->m_matrix.read(in);
		start->m_bitmap = end->m_bitmap = find_bitmap(m, start->m_bitmap_id);
	}
	else
	{
		log_error("fill_style::read_morph: unknown fill style 0x%X\n", type);
		return false;
	}
	return !in->past_tag();
}

void fill_style::set_lerp(const fill_style& a, const fill_style& b, float t)
{
	m_type = a.m_type;
	m_color.set_lerp(a.m_color, b.m_color, t);
	m_matrix.set_lerp(a.m_matrix, b.m_matrix, t);
	const int count = a.m_gradients.size() < b.m_gradients.size() ? a.m_gradients.size() : b.m_gradients.size();
	bool changed = m_gradients.size() != count;
	m_gradients.resize(count);
	for (int i = 0; i < count; ++i)
	{
		gradient_record g;
		g.m_ratio = static_cast<uint8_t>(std::lround(a.m_gradients[i].m_ratio +
		                                             (b.m_gradients[i].m_ratio - a.m_gradients[i].m_ratio) * t));
		g.m_color.set_lerp(a.m_gradients[i].m_color, b.m_gradients[i].m_color, t);
		const gradient_record& old = m_gradients[i];
		changed = changed || old.m_ratio != g.m_ratio || old.m_color.r != g.m_color.r ||
		          old.m_color.g != g.m_color.g || old.m_color.b != g.m_color.b || old.m_color.a != g.m_color.a;
		m_gradients[i] = g;
	}
	m_bitmap_id = a.m_bitmap_id;
	if (is_bitmap())
		m_bitmap = a.m_bitmap;
	else if (changed)
		m_bitmap = nullptr;
	if (changed || is_bitmap())
		m_transformed = nullptr;
}

rgba fill_style::sample_gradient(int ratio) const
{
	const int n = m_gradients.size();
	if (n == 0)
		return m_color;
	if (ratio <= m_gradients[0].m_ratio)
		return m_gradients[0].m_color;
	for (int i = 1; i < n; ++i)
	{
		const gradient_record& g1 = m_gradients[i];
		if (ratio > g1.m_ratio)
			continue;
		const gradient_record& g0 = m_gradients[i - 1];
		const int span = g1.m_ratio - g0.m_ratio;
		if (span <= 0)
			return g1.m_color;
		rgba c;
		c.set_lerp(g0.m_color, g1.m_color, static_cast<float>(ratio - g0.m_ratio) / static_cast<float>(span));
		return c;
	}
	return m_gradients[n - 1].m_color;
}

bitmap_info* fill_style::get_bitmap_info()
{
	if (is_bitmap())
		return m_bitmap.get_ptr();
	if (!is_gradient())
		return nullptr;
	if (!m_bitmap)
		m_bitmap = make_gradient_bitmap(nullptr);
	return m_bitmap.get_ptr();
}

bitmap_info* fill_style::get_bitmap_info(const cxform& cx)
{
	if (!is_gradient() || is_identity(cx))
		return get_bitmap_info();
	if (!m_transformed || std::memcmp(m_transformed_cx.m_, cx.m_, sizeof(cx.m_)) != 0)
	{
		m_transformed = make_gradient_bitmap(&cx);
		m_transformed_cx = cx;
	}
	return m_transformed.get_ptr();
}

float fill_style::focal_ratio(float x, float y) const
{
	// the focal point lies on the x axis of the unit circle; a point's ratio
	// is how far it lies from there along the ray to the circle
	float f = std::isfinite(m_focal_point) ? m_focal_point : 0.0f;
	f = f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f);
	const float dx = x - f;
	const float dy = y;
	const float dd = dx * dx + dy * dy;
	if (!(dd > 0.0f))
		return 0.0f;
	// s > 0 with |focal + s (d)| = 1; the point lies at 1 / s of the way
	const float fd = f * dx;
	const float disc = fd * fd - dd * (f * f - 1.0f);
	const float s = (-fd + std::sqrt(disc > 0.0f ? disc : 0.0f)) / dd;
	if (!(s > 0.0f))
		return 1.0f;
	const float t = 1.0f / s;
	return t < 1.0f ? t : 1.0f;
}

bitmap_info* fill_style::make_gradient_bitmap(const cxform* cx) const
{
	const auto put = [cx](image_rgba* image, int x, int y, rgba c) {
		if (cx)
			c = cx->transform(c);
		image->set_pixel(x, y, c.r, c.g, c.b, c.a);
	};
	image_rgba* image = nullptr;
	if (m_type == LINEAR_GRADIENT)
	{
		image = create_rgba(kLinearSize, 1);
		if (!image)
			return nullptr;
		for (int x = 0; x < kLinearSize; ++x)
			put(image, x, 0, sample_gradient(x));
	}
	else
	{
		image = create_rgba(kRadialSize, kRadialSize);
		if (!image)
			return nullptr;
		for (int y = 0; y < kRadialSize; ++y)
			for (int x = 0; x < kRadialSize; ++x)
			{
				const float dx = (x + 0.5f) / (kRadialSize / 2.0f) - 1.0f;
				const float dy = (y + 0.5f) / (kRadialSize / 2.0f) - 1.0f;
				const float t = m_type == FOCAL_GRADIENT ? focal_ratio(dx, dy) : std::sqrt(dx * dx + dy * dy);
				int ratio = static_cast<int>(t * 255.0f + 0.5f);
				ratio = ratio > 255 ? 255 : ratio;
				put(image, x, y, sample_gradient(ratio));
			}
	}
	bitmap_info* bi = render::create_bitmap_info_rgba(image);
	delete image;
	return bi;
}

matrix fill_style::get_texture_matrix() const
{
	matrix inv;
	inv.set_inverse(m_matrix);
	matrix scale;
	if (is_gradient())
	{
		scale.m_[0][0] = 1.0f / 32768.0f;
		scale.m_[1][1] = 1.0f / 32768.0f;
		scale.m_[0][2] = 0.5f;
		scale.m_[1][2] = 0.5f;
	}
	else if (m_bitmap && m_bitmap->get_width() > 0 && m_bitmap->get_height() > 0)
	{
		scale.m_[0][0] = 1.0f / static_cast<float>(m_bitmap->get_width());
		scale.m_[1][1] = 1.0f / static_cast<float>(m_bitmap->get_height());
	}
	matrix r;
	for (int row = 0; row < 2; ++row)
		for (int col = 0; col < 3; ++col)
			r.m_[row][col] = scale.m_[row][0] * inv.m_[0][col] + scale.m_[row][1] * inv.m_[1][col] +
			                 (col == 2 ? scale.m_[row][2] : 0.0f);
	return r;
}

bool line_style::read(stream* in, int tag_type, movie_definition_sub* m)
{
	m_width = in->read_u16();
	if (tag_type == 83)
	{
		in->read_uint(2); // start cap
		const int join = static_cast<int>(in->read_uint(2));
		const bool has_fill = in->read_bool();
		in->read_uint(3); // scaling and hinting flags
		in->read_uint(5);
		in->read_bool(); // no close
		in->read_uint(2); // end cap
		if (join == 2)
			in->read_u16(); // miter limit
		if (has_fill)
		{
			fill_style f;
			if (!f.read(in, tag_type, m))
				return false;
			m_color = f.get_color();
		}
		else
			m_color.read_rgba(in);
	}
	else
		m_color.read(in, tag_type);
	return !in->past_tag();
}

bool line_style::read_morph(stream* in, int tag_type, movie_definition_sub* m, line_style* start, line_style* end)
{
	start->m_width = in->read_u16();
	end->m_width = in->read_u16();
	if (tag_type == 84)
	{
		in->read_uint(2);
		const int join = static_cast<int>(in->read_uint(2));
		const bool has_fill = in->read_bool();
		in->read_uint(3);
		in->read_uint(5);
		in->read_bool();
		in->read_uint(2);
		if (join == 2)
			in->read_u16();
		if (has_fill)
		{
			fill_style fs;
			fill_style fe;
			if (!fill_style::read_morph(in, m, &fs, &fe))
				return false;
			start->m_color = fs.get_color();
			end->m_color = fe.get_color();
			return true;
		}
	}
	start->m_color.read_rgba(in);
	end->m_color.read_rgba(in);
	return !in->past_tag();
}

void line_style::set_lerp(const line_style& a, const line_style& b, float t)
{
	m_width = static_cast<uint16_t>(std::lround(a.m_width + (b.m_width - a.m_width) * t));
	m_color.set_lerp(a.m_color, b.m_color, t);
}

} // namespace vqswf

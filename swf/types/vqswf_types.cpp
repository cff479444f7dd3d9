#include "swf/types/vqswf_types.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace vqswf
{

namespace
{
inline float lerp(float a, float b, float t) { return a + t * (b - a); }

inline void widen(rect* r, const point& p)
{
	if (p.x < r->x_min)
		r->x_min = p.x;
	if (p.x > r->x_max)
		r->x_max = p.x;
	if (p.y < r->y_min)
		r->y_min = p.y;
	if (p.y > r->y_max)
		r->y_max = p.y;
}

// Bounding box of r's four corners under m.
rect transformed_bounds(const matrix& m, const rect& r)
{
	const point corners[4] = {point(r.x_min, r.y_min), point(r.x_max, r.y_min), point(r.x_max, r.y_max),
	                          point(r.x_min, r.y_max)};
	point p;
	m.transform(&p, corners[0]);
	rect result;
	result.x_min = result.x_max = p.x;
	result.y_min = result.y_max = p.y;
	for (int k = 1; k < 4; ++k)
	{
		m.transform(&p, corners[k]);
		widen(&result, p);
	}
	return result;
}
} // namespace

matrix matrix::identity;
cxform cxform::identity;

// point ------------------------------------------------------------------

void point::twips_to_pixels()
{
	x /= 20.0f;
	y /= 20.0f;
}

void point::pixels_to_twips()
{
	x *= 20.0f;
	y *= 20.0f;
}

float point::get_length() const { return std::sqrt(x * x + y * y); }

bool point::bitwise_equal(const point& p) const { return std::memcmp(this, &p, sizeof(point)) == 0; }

// rect -------------------------------------------------------------------

void rect::read(stream* in)
{
	in->align();
	const int nbits = static_cast<int>(in->read_uint(5));
	x_min = static_cast<float>(in->read_sint(nbits));
	x_max = static_cast<float>(in->read_sint(nbits));
	y_min = static_cast<float>(in->read_sint(nbits));
	y_max = static_cast<float>(in->read_sint(nbits));
}

void rect::print() const
{
	log_msg("xmin = %g, ymin = %g, xmax = %g, ymax = %g\n", x_min / 20.0, y_min / 20.0, x_max / 20.0,
	        y_max / 20.0);
}

void rect::twips_to_pixels()
{
	x_min /= 20.0f;
	x_max /= 20.0f;
	y_min /= 20.0f;
	y_max /= 20.0f;
}

void rect::pixels_to_twips()
{
	x_min *= 20.0f;
	x_max *= 20.0f;
	y_min *= 20.0f;
	y_max *= 20.0f;
}

void rect::set_lerp(const rect& a, const rect& b, float t)
{
	x_min = lerp(a.x_min, b.x_min, t);
	x_max = lerp(a.x_max, b.x_max, t);
	y_min = lerp(a.y_min, b.y_min, t);
	y_max = lerp(a.y_max, b.y_max, t);
}

void rect::enclose_transformed_rect(const matrix& m, const rect& r) { *this = transformed_bounds(m, r); }

// rgba -------------------------------------------------------------------

void rgba::read(stream* in, int tag_type)
{
	if (tag_type <= 22)
		read_rgb(in);
	else
		read_rgba(in);
}

void rgba::read_rgb(stream* in)
{
	r = in->read_u8();
	g = in->read_u8();
	b = in->read_u8();
	a = 255;
}

void rgba::read_rgba(stream* in)
{
	read_rgb(in);
	a = in->read_u8();
}

void rgba::print() const { log_msg("rgba: %d %d %d %d\n", r, g, b, a); }

void rgba::set_lerp(const rgba& x, const rgba& y, float t)
{
	// the low 8 bits of the rounded integer part
	const auto channel = [t](uint8_t p, uint8_t q) {
		return static_cast<uint8_t>(static_cast<int>(lerp(p, q, t) + 0.5f));
	};
	r = channel(x.r, y.r);
	g = channel(x.g, y.g);
	b = channel(x.b, y.b);
	a = channel(x.a, y.a);
}

// matrix -----------------------------------------------------------------

matrix::matrix() { set_identity(); }

void matrix::set_identity()
{
	std::memset(m_, 0, sizeof(m_));
	m_[0][0] = 1.0f;
	m_[1][1] = 1.0f;
}

void matrix::read(stream* in)
{
	in->align();
	set_identity();
	if (in->read_uint(1))
	{
		const int nbits = static_cast<int>(in->read_uint(5));
		m_[0][0] = static_cast<float>(in->read_sint(nbits)) / 65536.0f;
		m_[1][1] = static_cast<float>(in->read_sint(nbits)) / 65536.0f;
	}
	if (in->read_uint(1))
	{
		const int nbits = static_cast<int>(in->read_uint(5));
		m_[1][0] = static_cast<float>(in->read_sint(nbits)) / 65536.0f;
		m_[0][1] = static_cast<float>(in->read_sint(nbits)) / 65536.0f;
	}
	const int nbits = static_cast<int>(in->read_uint(5));
	if (nbits > 0)
	{
		m_[0][2] = static_cast<float>(in->read_sint(nbits));
		m_[1][2] = static_cast<float>(in->read_sint(nbits));
	}
}

void matrix::print() const
{
	log_msg("| %4.4f %4.4f %4.4f |\n", m_[0][0], m_[0][1], m_[0][2] / 20.0);
	log_msg("| %4.4f %4.4f %4.4f |\n", m_[1][0], m_[1][1], m_[1][2] / 20.0);
}

void matrix::transform(rect* r) const { *r = transformed_bounds(*this, *r); }

void matrix::transform_by_inverse(point* result, const point& p) const
{
	matrix inverse;
	inverse.set_inverse(*this);
	inverse.transform(result, p);
}

void matrix::set_lerp(const matrix& a, const matrix& b, float t)
{
	for (int row = 0; row < 2; ++row)
		for (int col = 0; col < 3; ++col)
			m_[row][col] = finite_or_zero(lerp(a.m_[row][col], b.m_[row][col], t));
}

bool matrix::does_flip() const { return m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0] < 0.0f; }

void matrix::set_inverse(const matrix& source)
{
	// the source may be this matrix
	const matrix m = source;
	const float det = m.m_[0][0] * m.m_[1][1] - m.m_[0][1] * m.m_[1][0];
	if (det == 0.0f)
	{
		set_identity();
		m_[0][2] = -m.m_[0][2];
		m_[1][2] = -m.m_[1][2];
		return;
	}
	const float inv = 1.0f / det;
	m_[0][0] = finite_or_zero(m.m_[1][1] * inv);
	m_[1][1] = finite_or_zero(m.m_[0][0] * inv);
	m_[0][1] = finite_or_zero(-(m.m_[0][1] * inv));
	m_[1][0] = finite_or_zero(-(m.m_[1][0] * inv));
	m_[0][2] = finite_or_zero(-(m_[0][0] * m.m_[0][2] + m_[0][1] * m.m_[1][2]));
	m_[1][2] = finite_or_zero(-(m_[1][0] * m.m_[0][2] + m_[1][1] * m.m_[1][2]));
}

float matrix::get_rotation() const
{
	if (does_flip())
		return std::atan2(m_[1][0], -m_[0][0]);
	return std::atan2(m_[1][0], m_[0][0]);
}

void matrix::set_scale_rotation(float x_scale, float y_scale, float angle)
{
	const float c = std::cos(angle);
	const float s = std::sin(angle);
	m_[0][0] = finite_or_zero(x_scale * c);
	m_[0][1] = finite_or_zero(-y_scale * s);
	m_[1][0] = finite_or_zero(x_scale * s);
	m_[1][1] = finite_or_zero(y_scale * c);
}

float matrix::get_x_scale() const
{
	const float scale = std::sqrt(m_[0][0] * m_[0][0] + m_[0][1] * m_[0][1]);
	return does_flip() ? -scale : scale;
}

void matrix::concatenate_translation(float tx, float ty)
{
	m_[0][2] = finite_or_zero(m_[0][0] * tx + m_[0][1] * ty + m_[0][2]);
	m_[1][2] = finite_or_zero(m_[1][0] * tx + m_[1][1] * ty + m_[1][2]);
}

float finite_or_zero(double v) { return std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f; }

matrix concatenate(const matrix& outer, const matrix& inner)
{
	matrix r;
	for (int row = 0; row < 2; ++row)
	{
		r.m_[row][0] = finite_or_zero(outer.m_[row][0] * inner.m_[0][0] + outer.m_[row][1] * inner.m_[1][0]);
		r.m_[row][1] = finite_or_zero(outer.m_[row][0] * inner.m_[0][1] + outer.m_[row][1] * inner.m_[1][1]);
		r.m_[row][2] = finite_or_zero(outer.m_[row][0] * inner.m_[0][2] + outer.m_[row][1] * inner.m_[1][2] +
		                              outer.m_[row][2]);
	}
	return r;
}

// cxform -----------------------------------------------------------------

cxform::cxform() { set_identity(); }

void cxform::set_identity()
{
	for (int c = 0; c < 4; ++c)
	{
		m_[c][0] = 1.0f;
		m_[c][1] = 0.0f;
	}
}

void cxform::read_rgb(stream* in)
{
	in->align();
	const bool has_add = in->read_uint(1) != 0;
	const bool has_mult = in->read_uint(1) != 0;
	const int nbits = static_cast<int>(in->read_uint(4));
	set_identity();
	if (has_mult)
		for (int c = 0; c < 3; ++c)
			m_[c][0] = static_cast<float>(in->read_sint(nbits)) / 256.0f;
	if (has_add)
		for (int c = 0; c < 3; ++c)
			m_[c][1] = static_cast<float>(in->read_sint(nbits));
}

void cxform::read_rgba(stream* in)
{
	in->align();
	const bool has_add = in->read_uint(1) != 0;
	const bool has_mult = in->read_uint(1) != 0;
	const int nbits = static_cast<int>(in->read_uint(4));
	set_identity();
	if (has_mult)
		for (int c = 0; c < 4; ++c)
			m_[c][0] = static_cast<float>(in->read_sint(nbits)) / 256.0f;
	if (has_add)
		for (int c = 0; c < 4; ++c)
			m_[c][1] = static_cast<float>(in->read_sint(nbits));
}

void cxform::print() const
{
	log_msg("    *         +\n");
	for (int c = 0; c < 4; ++c)
		log_msg("| %4.4f %4.4f|\n", m_[c][0], m_[c][1]);
}

void cxform::concatenate(const cxform& c)
{
	for (int k = 0; k < 4; ++k)
	{
		m_[k][1] = finite_or_zero(m_[k][1] + m_[k][0] * c.m_[k][1]);
		m_[k][0] = finite_or_zero(m_[k][0] * c.m_[k][0]);
	}
}

rgba cxform::transform(const rgba& in) const
{
	const uint8_t channels[4] = {in.r, in.g, in.b, in.a};
	uint8_t out[4];
	for (int k = 0; k < 4; ++k)
	{
		float v = static_cast<float>(channels[k]) * m_[k][0] + m_[k][1];
		if (!(v > 0.0f))
			v = 0.0f;
		if (v > 255.0f)
			v = 255.0f;
		out[k] = static_cast<uint8_t>(v);
	}
	return rgba(out[0], out[1], out[2], out[3]);
}

void cxform::clamp()
{
	for (int k = 0; k < 4; ++k)
	{
		m_[k][0] = m_[k][0] < 0.0f ? 0.0f : (m_[k][0] > 1.0f ? 1.0f : m_[k][0]);
		m_[k][1] = m_[k][1] < -255.0f ? -255.0f : (m_[k][1] > 255.0f ? 255.0f : m_[k][1]);
	}
}

} // namespace vqswf

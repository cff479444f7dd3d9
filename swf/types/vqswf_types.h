#ifndef VQSWF_TYPES_VQSWF_TYPES_H_INCLUDED
#define VQSWF_TYPES_VQSWF_TYPES_H_INCLUDED

#include <cstdint>

namespace vqswf
{

class stream;
struct matrix;

//! Coordinates are twips (1/20 pixel) unless converted.
struct point
{
	point() {}
	point(float x_, float y_)
	    : x(x_), y(y_)
	{
	}
	void twips_to_pixels();
	void pixels_to_twips();
	float get_length() const;
	bool bitwise_equal(const point& p) const;

	float x = 0;
	float y = 0;
};

struct rect
{
	void read(stream* in);
	void print() const;
	void twips_to_pixels();
	void pixels_to_twips();
	void set_lerp(const rect& a, const rect& b, float t);
	//! This rect becomes the bounding box of r's corners transformed by m.
	void enclose_transformed_rect(const matrix& m, const rect& r);

	float x_min = 0;
	float x_max = 0;
	float y_min = 0;
	float y_max = 0;
};

struct rgba
{
	rgba() {}
	rgba(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
	    : r(r_), g(g_), b(b_), a(a_)
	{
	}
	void read(stream* in, int tag_type);
	void read_rgb(stream* in);
	void read_rgba(stream* in);
	void print() const;
	void set_lerp(const rgba& x, const rgba& y, float t);

	uint8_t r = 255;
	uint8_t g = 255;
	uint8_t b = 255;
	uint8_t a = 255;
};

//! A 2 by 3 affine transform; (x, y) maps to
//! (m00 x + m01 y + m02, m10 x + m11 y + m12).
struct matrix
{
	matrix();
	static matrix identity;

	void set_identity();
	void read(stream* in);
	void print() const;
	// inline: the render handler runs it for every vertex it draws
	void transform(point* result, const point& p) const
	{
		const point in = p;
		result->x = m_[0][0] * in.x + m_[0][1] * in.y + m_[0][2];
		result->y = m_[1][0] * in.x + m_[1][1] * in.y + m_[1][2];
	}
	//! r becomes the bounding box of its corners transformed by this matrix.
	void transform(rect* r) const;
	void transform_by_inverse(point* result, const point& p) const;
	void set_lerp(const matrix& a, const matrix& b, float t);
	bool does_flip() const;
	void set_inverse(const matrix& m);
	float get_rotation() const;
	void set_scale_rotation(float x_scale, float y_scale, float angle);
	float get_x_scale() const;
	//! A translation applied before this matrix.
	void concatenate_translation(float tx, float ty);

	float m_[2][3];
};

//! v as a float; 0 when it is not finite or lies beyond a float's range, so
//! that no transform carries an infinity or NaN on.
float finite_or_zero(double v);

//! outer applied after inner; a component that comes out not finite is 0.
matrix concatenate(const matrix& outer, const matrix& inner);

//! A color transform: each channel v maps to v * multiply + add, clamped.
struct cxform
{
	cxform();
	static cxform identity;

	void set_identity();
	void read_rgb(stream* in);
	void read_rgba(stream* in);
	void print() const;
	//! The result applies c first, then the old transform.
	void concatenate(const cxform& c);
	rgba transform(const rgba& in) const;
	void clamp();

	//! [channel r g b a][0 multiply, 1 add]
	float m_[4][2];
};

} // namespace vqswf

#endif

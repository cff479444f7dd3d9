#ifndef VQSWF_RENDER_STYLES_H_INCLUDED
#define VQSWF_RENDER_STYLES_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

namespace vqswf
{

class stream;
class bitmap_info;
class movie_definition_sub;

struct gradient_record
{
	uint8_t m_ratio = 0;
	rgba m_color;
};

//! How a region of a shape is filled: a colour, a gradient or a bitmap.
class fill_style
{
public:
	enum kind
	{
		SOLID = 0x00,
		LINEAR_GRADIENT = 0x10,
		RADIAL_GRADIENT = 0x12,
		FOCAL_GRADIENT = 0x13,
		REPEATING_BITMAP = 0x40,
		CLIPPED_BITMAP = 0x41,
		REPEATING_BITMAP_HARD = 0x42,
		CLIPPED_BITMAP_HARD = 0x43
	};

	fill_style();
	~fill_style();
	fill_style(const fill_style& other);
	fill_style& operator=(const fill_style& other);

	//! A FILLSTYLE record; false when the kind is unknown or the record runs
	//! past its tag.
	bool read(stream* in, int tag_type, movie_definition_sub* m);
	//! The start and end styles of a MORPHFILLSTYLE.
	static bool read_morph(stream* in, movie_definition_sub* m, fill_style* start, fill_style* end);
	void set_lerp(const fill_style& a, const fill_style& b, float t);

	int get_type() const { return m_type; }
	const rgba& get_color() const { return m_color; }
	void set_color(const rgba& c) { m_color = c; }
	bool is_solid() const { return m_type == SOLID; }
	bool is_clipped() const { return m_type == CLIPPED_BITMAP || m_type == CLIPPED_BITMAP_HARD; }
	bool is_gradient() const { return (m_type & 0xF0) == 0x10; }
	bool is_bitmap() const { return (m_type & 0xF0) == 0x40; }
	//! The gradient's colour at a ratio 0 to 255.
	rgba sample_gradient(int ratio) const;
	//! The bitmap a gradient or bitmap fill draws with; a gradient makes it on
	//! first use. Null for solid fills and missing bitmaps.
	bitmap_info* get_bitmap_info();
	//! A gradient's bitmap with every colour put through the transform, so that
	//! its add terms show as they do on solid fills; other fills as above.
	bitmap_info* get_bitmap_info(const cxform& cx);
	//! Maps shape twips to the fill's texture space (0 to 1 over the bitmap or
	//! the gradient square).
	matrix get_texture_matrix() const;

	int m_type = SOLID;
	rgba m_color;
	//! The gradient square (-16384 to 16384 twips) or bitmap pixels to shape twips.
	matrix m_matrix;
	array<gradient_record> m_gradients;
	float m_focal_point = 0;
	smart_ptr<bitmap_info> m_bitmap;
	int m_bitmap_id = -1;

private:
	//! A focal gradient's ratio (0 to 1) at a point of the unit circle.
	float focal_ratio(float x, float y) const;
	//! The gradient's texture, its colours put through cx when given.
	bitmap_info* make_gradient_bitmap(const cxform* cx) const;

	// the gradient under the last transform other than the identity it was drawn with
	smart_ptr<bitmap_info> m_transformed;
	cxform m_transformed_cx;
};

//! How an edge is stroked: a width in twips and a colour.
class line_style
{
public:
	//! A LINESTYLE or LINESTYLE2 record.
	bool read(stream* in, int tag_type, movie_definition_sub* m);
	static bool read_morph(stream* in, int tag_type, movie_definition_sub* m, line_style* start, line_style* end);
	void set_lerp(const line_style& a, const line_style& b, float t);

	uint16_t get_width() const { return m_width; }
	const rgba& get_color() const { return m_color; }

	uint16_t m_width = 0;
	rgba m_color;
};

} // namespace vqswf

#endif

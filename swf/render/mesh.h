#ifndef VQSWF_RENDER_MESH_H_INCLUDED
#define VQSWF_RENDER_MESH_H_INCLUDED

#include "swf/base/array.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>
#include <vector>

namespace vqswf
{

class vq_file;
class fill_style;
class line_style;
class render_handler;

//! One edge of a path: a quadratic curve through a control point, or a
//! straight edge when the control point is the anchor.
struct edge
{
	edge() {}
	edge(float cx, float cy, float ax, float ay)
	    : m_cx(cx), m_cy(cy), m_ax(ax), m_ay(ay)
	{
	}
	bool is_straight() const { return m_cx == m_ax && m_cy == m_ay; }

	float m_cx = 0;
	float m_cy = 0;
	float m_ax = 0;
	float m_ay = 0;
};

//! Connected edges from a start point, with the fill styles on their left
//! (fill0) and right (fill1) and their line style; 0 is none, others are
//! 1-based indexes into the shape's style arrays.
struct path
{
	int m_fill0 = 0;
	int m_fill1 = 0;
	int m_line = 0;
	float m_ax = 0;
	float m_ay = 0;
	std::vector<edge> m_edges;
	//! Starts a new set of styles (a style-change record that brought styles).
	bool m_new_shape = false;
};

//! A shape flattened for drawing at one precision: triangles for each fill
//! style and strips for each line style.
class mesh_set
{
public:
	//! A run of the set's coordinates (x y pairs): a fill's triangles, three
	//! pairs to a triangle, or a line style's strip.
	struct part
	{
		int m_style = 0;
		uint32_t m_first = 0;
		uint32_t m_count = 0;
	};
	//! The parts of one kind, in order.
	struct part_range
	{
		const part* m_begin;
		const part* m_end;
		const part* begin() const { return m_begin; }
		const part* end() const { return m_end; }
		const part* data() const { return m_begin; }
		size_t size() const { return static_cast<size_t>(m_end - m_begin); }
	};

	mesh_set() {}
	//! Flattens curves to within tolerance (twips) and fills with the
	//! even-odd rule. Styles outside 1..fill_count or 1..line_count draw nothing.
	mesh_set(const std::vector<path>& paths, int fill_count, int line_count, float tolerance);

	float get_tolerance() const { return m_tolerance; }
	//! The style counts it was made for (-1: read from a cache, any).
	bool made_for(int fill_count, int line_count) const
	{
		return m_fill_count < 0 || (m_fill_count == fill_count && m_line_count == line_count);
	}
	//! The fills' triangles, by style.
	part_range get_meshes() const { return {parts(), parts() + m_mesh_count}; }
	//! The line styles' strips.
	part_range get_line_strips() const { return {parts() + m_mesh_count, parts() + m_part_count}; }
	//! The coordinates of one of this set's parts.
	const float* get_coords(const part& p) const { return m_coords.data() + p.m_first; }

	//! Draws with the given styles under the render handler's current matrix.
	void display(render_handler* rh, const cxform& cx, array<fill_style>& fills, const array<line_style>& lines) const;
	void output_cached_data(vq_file* out) const;
	//! False when the data is cut or its counts exceed the bytes left.
	bool input_cached_data(vq_file* in);
	//! The same, where the caller knows that the file holds left bytes from its
	//! position on; the position is then just past the set's data.
	bool input_cached_data(vq_file* in, int64_t left);

private:
	float m_tolerance = 0;
	int m_fill_count = -1;
	int m_line_count = -1;
	//! The parts: the meshes, then the line strips. A shape has few, held in
	//! place; past kInlineParts they all move to m_more_parts.
	static const size_t kInlineParts = 4;
	const part* parts() const { return m_part_count <= kInlineParts ? m_inline_parts : m_more_parts.data(); }
	void clear_parts();
	void add_part(const part& p);

	part m_inline_parts[kInlineParts];
	std::vector<part> m_more_parts;
	size_t m_part_count = 0;
	size_t m_mesh_count = 0;
	//! every part's coordinates, in the parts' order
	std::vector<float> m_coords;
};

//! Appends the points of a quadratic curve after (x0, y0), ending at the anchor.
void flatten_curve(std::vector<float>* out, float x0, float y0, const edge& e, float tolerance);

//! Appends triangles covering the even-odd interior of the segments (x0 y0 x1 y1
//! quadruples); false when the work would exceed the budget.
bool triangulate_even_odd(const std::vector<float>& segments, std::vector<float>* triangles);

} // namespace vqswf

#endif

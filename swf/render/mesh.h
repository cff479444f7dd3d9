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
	struct mesh
	{
		int m_style = 0;
		std::vector<float> m_triangles;
	};
	struct line_strip
	{
		int m_style = 0;
		std::vector<float> m_coords;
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
	const std::vector<mesh>& get_meshes() const { return m_meshes; }
	const std::vector<line_strip>& get_line_strips() const { return m_line_strips; }

	//! Draws with the given styles under the render handler's current matrix.
	void display(render_handler* rh, const cxform& cx, array<fill_style>& fills, const array<line_style>& lines) const;
	void output_cached_data(vq_file* out) const;
	//! False when the data is cut or its counts exceed the bytes left.
	bool input_cached_data(vq_file* in);

private:
	float m_tolerance = 0;
	int m_fill_count = -1;
	int m_line_count = -1;
	std::vector<mesh> m_meshes;
	std::vector<line_strip> m_line_strips;
};

//! Appends the points of a quadratic curve after (x0, y0), ending at the anchor.
void flatten_curve(std::vector<float>* out, float x0, float y0, const edge& e, float tolerance);

//! Triangles covering the even-odd interior of the segments (x0 y0 x1 y1
//! quadruples); false when the work would exceed the budget.
bool triangulate_even_odd(const std::vector<float>& segments, std::vector<float>* triangles);

} // namespace vqswf

#endif

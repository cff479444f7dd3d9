#ifndef KV_TESTS_SWF_PLACING_HANDLER_H_INCLUDED
#define KV_TESTS_SWF_PLACING_HANDLER_H_INCLUDED

// The engine's render handler, counting the calls that place a shape, a line or a bitmap on the
// screen: each builds its vertices again from its coordinates, the work that drawing a recording
// from the vertices it kept saves. A recording replayed as calls comes through here too.

#include "swf/render/render_handler_vezirari.h"

namespace kvtest
{

class PlacingHandler : public vqswf::render_handler_vezirari
{
public:
	using render_handler_vezirari::render_handler_vezirari;

	void draw_mesh_strip(const float* coords, int vertex_count) override
	{
		++Placed;
		render_handler_vezirari::draw_mesh_strip(coords, vertex_count);
	}
	void draw_triangle_list(const float* coords, int vertex_count) override
	{
		++Placed;
		render_handler_vezirari::draw_triangle_list(coords, vertex_count);
	}
	void draw_line_strip(const float* coords, int vertex_count) override
	{
		++Placed;
		render_handler_vezirari::draw_line_strip(coords, vertex_count);
	}
	void draw_bitmap(const vqswf::matrix& m, vqswf::bitmap_info* bi, const vqswf::rect& coords,
	                 const vqswf::rect& uv, const vqswf::rgba& color) override
	{
		++Placed;
		render_handler_vezirari::draw_bitmap(m, bi, coords, uv, color);
	}

	int Placed = 0;
};

} // namespace kvtest

#endif

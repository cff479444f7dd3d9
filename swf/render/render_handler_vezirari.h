#ifndef VQSWF_RENDER_RENDER_HANDLER_VEZIRARI_H_INCLUDED
#define VQSWF_RENDER_RENDER_HANDLER_VEZIRARI_H_INCLUDED

#include "swf/render/render_handler.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>
#include <vector>

namespace vqswf
{

//! Draws through the engine's video driver in its 2D mode: every shape
//! becomes indexed triangles in screen pixels, strokes become quads.
class render_handler_vezirari : public render_handler
{
public:
	explicit render_handler_vezirari(ruv::video::IVideoDriver* driver);
	~render_handler_vezirari() override;

	void set_antialiased(bool enable) override { m_antialiased = enable; }
	bool get_antialiased() const { return m_antialiased; }
	void set_orientation(int mode) override;
	int get_orientation() const override { return m_orientation; }
	void set_wire_frame(bool enable) override { m_wire_frame = enable; }

	void begin_display(const rgba& background, int viewport_x0, int viewport_y0, int viewport_width,
	                   int viewport_height, float x0, float x1, float y0, float y1) override;
	void end_display() override;

	void set_matrix(const matrix& m) override;
	void set_cxform(const cxform& cx) override;
	float get_pixel_scale() const override;

	void fill_style_disable(int side) override;
	void fill_style_color(int side, const rgba& color) override;
	void fill_style_bitmap(int side, bitmap_info* bi, const matrix& tex, bitmap_wrap_mode mode) override;
	void line_style_disable() override;
	void line_style_color(const rgba& color) override;
	void line_style_width(float width) override;

	void draw_mesh_strip(const float* coords, int vertex_count) override;
	void draw_triangle_list(const float* coords, int vertex_count) override;
	void draw_line_strip(const float* coords, int vertex_count) override;
	void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv,
	                 const rgba& color) override;

	void set_render_cache(render_cache* cache) override;
	void draw(render_cache* cache) override;

	void flush() override;
	bitmap_info* create_bitmap_info_texture(ruv::video::ITexture* texture) override;
	ruv::video::IVideoDriver* get_driver() const override { return m_driver; }

	//! Twips of the stage to screen pixels (orientation applied).
	void stage_to_screen(float x, float y, float* sx, float* sy) const
	{
		const float px = x * m_scale_x + m_offset_x;
		const float py = y * m_scale_y + m_offset_y;
		switch (m_turn)
		{
		case 0:
			*sx = px;
			*sy = py;
			break;
		case 1:
			*sx = m_space_width - py;
			*sy = px;
			break;
		case 2:
			*sx = m_space_width - px;
			*sy = m_space_height - py;
			break;
		default:
			*sx = py;
			*sy = m_space_height - px;
			break;
		}
	}

private:
	struct capture;
	struct fill
	{
		bool m_enabled = false;
		rgba m_color;
		bitmap_info* m_bitmap = nullptr;
		matrix m_texture_matrix;
		bitmap_wrap_mode m_wrap = WRAP_CLAMP;
	};

	//! Sends the gathered vertices as triangles with the batch's texture (or
	//! none), repeated outside 0..1 or clamped to its edge.
	void submit();
	//! Makes the batch draw with this texture and wrap before more vertices are
	//! gathered, sending what it holds when they differ; and sends it when the
	//! vertices to come do not fit beside what it holds.
	void use_batch(ruv::video::ITexture* texture, bool repeat, size_t vertices_to_come);
	//! The batch's texture becomes this one, with a reference held (null drops it).
	void hold_batch_texture(ruv::video::ITexture* texture);
	inline void add_vertex(float x, float y, uint32_t color, float u, float v);
	inline void add_fill_vertex(const float* coords, int at, ruv::video::ITexture* texture, uint32_t color,
	                            float u_scale, float v_scale);
	void fill_triangles(const float* coords, const uint16_t* order, int index_count, int vertex_count);
	//! A repeated bitmap of a padded texture: each triangle cut at the bitmap's
	//! edges into tiles of one bitmap each.
	void fill_tiles(const float* coords, const uint16_t* order, int index_count, ruv::video::ITexture* texture,
	                uint32_t color, float u_scale, float v_scale);
	void stroke(const float* points, int count, float width_pixels, uint32_t color);
	//! Moves the vertices gathered since the last cut (all of one batch) into the capture.
	void cut_capture();
	//! The stage mapping vertices are placed with now (scales, offsets, space, wire frame).
	static constexpr int MappingFloats = 7;
	void stage_mapping(float* mapping) const;
	//! Whether a capture was made by this handler under the stage mapping it draws with now.
	bool may_draw(const capture& c) const;

	ruv::video::IVideoDriver* m_driver;
	//! The cache the calls are recorded into, or null.
	render_cache* m_recording = nullptr;
	matrix m_matrix;
	cxform m_cxform;
	fill m_fill;
	bool m_line_enabled = false;
	rgba m_line_color;
	float m_line_width = 0;
	bool m_antialiased = false;
	bool m_wire_frame = false;
	bool m_in_display = false;
	// tiles cut for repeated bitmaps this frame
	int64_t m_repeat_tiles = 0;
	int m_orientation = 0;
	// quarter turns of this display in the driver's 2D space, and that space's size
	int m_turn = 0;
	float m_space_width = 0;
	float m_space_height = 0;
	// stage twips to viewport pixels
	float m_scale_x = 1.0f / 20.0f;
	float m_scale_y = 1.0f / 20.0f;
	float m_offset_x = 0;
	float m_offset_y = 0;
	// positions, texture coordinates and colours, as the driver's quads lay them out
	struct vertex
	{
		float m_pos[3];
		float m_uv[2];
		uint32_t m_color;
	};
	std::vector<vertex> m_vertices;
	// what the gathered vertices are drawn with: consecutive shapes of one texture
	// and wrap share a draw call
	ruv::video::ITexture* m_batch_texture = nullptr; // one reference held
	bool m_batch_repeat = false;
	std::vector<uint16_t> m_indices;
	std::vector<float> m_points;
	// the screen vertices of the recording under way, and where its uncut part starts in the batch
	smart_ptr<capture> m_capture;
	size_t m_capture_vertex = 0;
	size_t m_capture_index = 0;
};

} // namespace vqswf

#endif

#ifndef VQSWF_RENDER_RENDER_HANDLER_H_INCLUDED
#define VQSWF_RENDER_RENDER_HANDLER_H_INCLUDED

namespace ruv
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace ruv

namespace vqswf
{

class bitmap_info;
class character;
struct matrix;
struct cxform;
struct rect;
struct rgba;

//! Recorded draw calls of a display object. Recording is not done here: a
//! cache is never valid and every object draws itself.
class render_cache
{
public:
	void invalidate() { m_stamp[0] = m_stamp[1] = m_stamp[2] = m_stamp[3] = ~0u; }
	bool is_valid(character* object) const { return false; }

private:
	unsigned m_stamp[4] = {~0u, ~0u, ~0u, ~0u};
};

//! What the player draws through. Coordinates are twips under the current
//! matrix unless said otherwise.
class render_handler
{
public:
	enum fill_side
	{
		LEFT_STYLE = 0,
		RIGHT_STYLE = 1
	};
	enum bitmap_wrap_mode
	{
		WRAP_REPEAT,
		WRAP_CLAMP
	};

	virtual ~render_handler() {}

	virtual void open() {}
	//! Forgets the drawing state between frames.
	virtual void reset() {}
	virtual void set_antialiased(bool enable) {}
	//! 0 to 3: 1 and 3 turn the picture by a quarter turn, 2 by half a turn.
	virtual void set_orientation(int mode) {}
	virtual int get_orientation() const { return 0; }
	//! Draws the edges of filled triangles instead of filling them.
	virtual void set_wire_frame(bool enable) {}

	//! Starts a frame: the stage rectangle x0..x1, y0..y1 (twips) is drawn into
	//! the viewport (pixels), cleared to the background when it is not clear;
	//! turned a quarter (orientation 1 or 3) it fills the viewport turned.
	virtual void begin_display(const rgba& background, int viewport_x0, int viewport_y0, int viewport_width,
	                           int viewport_height, float x0, float x1, float y0, float y1) {}
	virtual void end_display() {}

	virtual void set_matrix(const matrix& m) {}
	virtual void set_cxform(const cxform& cx) {}
	//! Pixels a twip covers at the current matrix and viewport.
	virtual float get_pixel_scale() const { return 1.0f / 20.0f; }

	virtual void fill_style_disable(int side) {}
	virtual void fill_style_color(int side, const rgba& color) {}
	//! tex maps the coordinates to texture space, 0 to 1 over the bitmap.
	virtual void fill_style_bitmap(int side, bitmap_info* bi, const matrix& tex, bitmap_wrap_mode mode) {}
	virtual void line_style_disable() {}
	virtual void line_style_color(const rgba& color) {}
	//! Twips.
	virtual void line_style_width(float width) {}

	//! A triangle strip of float pairs, filled with the left fill style.
	virtual void draw_mesh_strip(const float* coords, int vertex_count) {}
	//! Triangles of float pairs, filled with the left fill style.
	virtual void draw_triangle_list(const float* coords, int vertex_count) {}
	//! Connected edges of float pairs, in the line style.
	virtual void draw_line_strip(const float* coords, int vertex_count) {}
	//! coords in twips, uv in texture space, color multiplies the texels.
	virtual void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv,
	                         const rgba& color) = 0;

	//! Starts recording into a cache; null stops. Nothing is recorded here.
	virtual void set_render_cache(render_cache* cache) {}
	virtual void draw(render_cache* cache) {}

	//! Draws what is queued.
	virtual void flush() {}
	//! A bitmap drawing an engine texture.
	virtual bitmap_info* create_bitmap_info_texture(ruv::video::ITexture* texture) { return nullptr; }
	//! The driver bitmaps are laid out on, or null.
	virtual ruv::video::IVideoDriver* get_driver() const { return nullptr; }
};

//! The registered handler, or null; the player draws nothing without one.
extern render_handler* s_render_handler;
void set_render_handler(render_handler* handler);
render_handler* get_render_handler();

//! A handler drawing through the engine's video driver (held while it lives).
render_handler* create_render_handler_vezirari(ruv::video::IVideoDriver* driver);

} // namespace vqswf

#endif

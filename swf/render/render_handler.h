#ifndef VQSWF_RENDER_RENDER_HANDLER_H_INCLUDED
#define VQSWF_RENDER_RENDER_HANDLER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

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
class render_handler;

//! The draw calls of a display object, recorded while the object drew itself
//! so that later frames can replay them instead.
class render_cache
{
public:
	render_cache();
	~render_cache();
	render_cache(const render_cache&) = delete;
	render_cache& operator=(const render_cache&) = delete;

	//! The next is_valid answers false.
	void invalidate();
	//! Whether the recorded calls may be replayed for the object as it now
	//! stands: a whole recording made under the same world matrix and colour
	//! transform, with the glyph textures unchanged since. When not, the
	//! object's present state is taken as the one the next recording is for.
	bool is_valid(character* object);
	int get_entry_count() const { return m_entries.size(); }

	// What a recording render handler calls; replay calls them back on a handler.
	void begin_recording();
	void end_recording();
	void record_matrix(const matrix& m);
	void record_cxform(const cxform& cx);
	void record_fill_disable(int side);
	void record_fill_color(int side, const rgba& color);
	void record_fill_bitmap(int side, bitmap_info* bi, const matrix& tex, int wrap_mode);
	void record_line_disable();
	void record_line_color(const rgba& color);
	void record_line_width(float width);
	void record_mesh_strip(const float* coords, int vertex_count);
	void record_triangle_list(const float* coords, int vertex_count);
	void record_line_strip(const float* coords, int vertex_count);
	void record_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv, const rgba& color);
	void replay(render_handler* rh) const;
	//! What the handler kept of the recording in its own form (the screen vertices the calls made),
	//! which it may draw in place of replaying the calls; dropped with the recording.
	void set_handler_form(ref_counted* form) { m_handler_form = form; }
	ref_counted* get_handler_form() const { return m_handler_form.get_ptr(); }

private:
	struct entry
	{
		int op = 0;
		//! A fill side, a wrap mode, or with a bitmap its index in m_bitmaps.
		int arg = 0;
		int bitmap = -1;
		//! The call's numbers in m_floats.
		int first = 0;
		int count = 0;
		rgba color;
	};
	entry& add(int op, const float* values, int count);

	array<entry> m_entries;
	array<float> m_floats;
	array<smart_ptr<bitmap_info> > m_bitmaps;
	//! What the recording was made under.
	float m_world[6 + 8];
	//! Eviction counts of the two glyph caches.
	uint32_t m_glyph_stamps[2];
	bool m_complete = false;
	smart_ptr<ref_counted> m_handler_form;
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

	//! Starts recording the calls that follow into a cache; null stops. A
	//! handler that records nothing leaves every cache invalid.
	virtual void set_render_cache(render_cache* cache) {}
	//! Replays what a cache recorded.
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

#ifndef VQSWF_RENDER_RENDER_HANDLER_H_INCLUDED
#define VQSWF_RENDER_RENDER_HANDLER_H_INCLUDED

namespace vqswf
{

class bitmap_info;
struct matrix;
struct rect;
struct rgba;

//! What the player draws through.
class render_handler
{
public:
	virtual ~render_handler() {}
	//! coords in twips, uv in texture space, color multiplies the texels.
	virtual void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv, const rgba& color) = 0;
};

//! The registered handler, or null; the player draws nothing without one.
extern render_handler* s_render_handler;
void set_render_handler(render_handler* handler);
render_handler* get_render_handler();

} // namespace vqswf

#endif

#include "swf/render/render_handler.h"

namespace vqswf
{

render_handler* s_render_handler = nullptr;

void set_render_handler(render_handler* handler) { s_render_handler = handler; }
render_handler* get_render_handler() { return s_render_handler; }

} // namespace vqswf

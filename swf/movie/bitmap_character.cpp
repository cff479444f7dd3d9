#include "swf/movie/bitmap_character.h"

#include "swf/playback/character.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"
#include "swf/types/vqswf_types.h"

namespace vqswf
{

bitmap_character::bitmap_character(player* owner, bitmap_info* bi)
    : bitmap_character_def(owner), m_bitmap_info(bi)
{
}

bitmap_character::~bitmap_character() {}

bitmap_info* bitmap_character::get_bitmap_info() { return m_bitmap_info.get_ptr(); }

void bitmap_character::get_bound(rect* bound)
{
	bound->x_min = 0;
	bound->y_min = 0;
	bound->x_max = m_bitmap_info ? m_bitmap_info->get_width() * 20.0f : 0.0f;
	bound->y_max = m_bitmap_info ? m_bitmap_info->get_height() * 20.0f : 0.0f;
}

bool bitmap_character::point_test_local(float x, float y)
{
	rect bound;
	get_bound(&bound);
	return x >= 0 && x <= bound.x_max && y >= 0 && y <= bound.y_max;
}

void bitmap_character::display(character* instance)
{
	if (!s_render_handler)
		return;
	rect coords;
	get_bound(&coords);
	rect uv;
	uv.x_max = 1.0f;
	uv.y_max = 1.0f;
	const rgba color = instance->get_world_cxform().transform(rgba(255, 255, 255, 255));
	s_render_handler->draw_bitmap(instance->get_world_matrix(), m_bitmap_info.get_ptr(), coords, uv, color);
}

} // namespace vqswf

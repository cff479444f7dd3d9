#include "game/menu/default_bitmap_glyph_provider.h"

#include "swf/base/SwfMemory.h"

vqswf::bitmap_font_entity* default_bitmap_glyph_provider::get_font_entity_impl(const vqswf::vq_string& path)
{
	return new (swf::SMH_DEFAULT) vqswf::default_bitmap_font_entity(this, path);
}

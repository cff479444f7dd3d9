#ifndef KELVARA_MENU_DEFAULT_BITMAP_GLYPH_PROVIDER_H_INCLUDED
#define KELVARA_MENU_DEFAULT_BITMAP_GLYPH_PROVIDER_H_INCLUDED

// The menu layer's bitmap glyph provider: its fonts are the ".fnt" files that
// the game's font-file hook names, read through the game's file functions.

#include "swf/text/bitmap_glyph_provider.h"

class default_bitmap_glyph_provider : public vqswf::bitmap_glyph_provider
{
public:
	default_bitmap_glyph_provider(bool preload_images, int texture_width, int texture_height)
	    : bitmap_glyph_provider(preload_images, texture_width, texture_height)
	{
	}

	//! A font read from the path; never null (a file that does not open
	//! gives a font without glyphs).
	vqswf::bitmap_font_entity* get_font_entity_impl(const vqswf::vq_string& path) override;
};

#endif

#include "game/menu/SwfFileFunctions.h"
#include "game/menu/default_bitmap_glyph_provider.h"
#include "swf/render/bitmap_info.h"
#include "swf/text/glyph_provider.h"
#include "tools/writers/BitmapFontWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
std::string s_path;

bool fontFile(const char* name, bool, bool, char* buffer, int size)
{
	if (std::strcmp(name, "Menu") != 0)
		return false;
	std::snprintf(buffer, static_cast<size_t>(size), "%s", s_path.c_str());
	return true;
}
} // namespace

TEST(DefaultBitmapGlyphProvider, ReadsFontsNamedByTheHookThroughTheGamesFiles)
{
	kvtest::BitmapFont font;
	font.width = 4;
	font.height = 4;
	font.ascent = 3;
	kvtest::BitmapFontGlyph g;
	g.left = 0;
	g.right = 3;
	g.pixels.assign(16, 0xFFFFFFFFu);
	font.glyphs = {g};
	char dir[] = "/tmp/kv_game_fntXXXXXX";
	ASSERT_NE(mkdtemp(dir), nullptr);
	s_path = std::string(dir) + "/menu.fnt";
	const std::string bytes = kvtest::bitmapFontFile(font);
	FILE* f = std::fopen(s_path.c_str(), "wb");
	std::fwrite(bytes.data(), 1, bytes.size(), f);
	std::fclose(f);

	RegisterSwfFileFunctions();
	vqswf::register_fontfile_callback(fontFile);
	for (bool preload : {false, true})
	{
		default_bitmap_glyph_provider provider(preload, 64, 64);
		vqswf::bitmap_font_entity* e = provider.get_font_entity("Menu", false, false);
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(provider.get_font_entity("Other", false, false), nullptr);
		vqswf::rect uv;
		float advance = 0;
		EXPECT_EQ(e->get_char_image('A', 16, &uv, &advance), provider.get_texture_cache()->get_bitmap_info());
		EXPECT_EQ(advance, 20.0f * static_cast<int>(5 * (1024.0f / 320.0f)));
	}
	vqswf::register_fontfile_callback(nullptr);
	std::remove(s_path.c_str());
	rmdir(dir);
}

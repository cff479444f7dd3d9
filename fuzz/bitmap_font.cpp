// Reads the input as a ".fnt" bitmap font through the player's by-path files
// (served from memory), preloaded and on demand: every code of its range is
// decoded, measured and added to a 256 x 256 glyph texture.
#include "fuzz/TextFuzzCommon.h"
#include "swf/base/vqswf_log.h"
#include "swf/text/bitmap_glyph_provider.h"

#include <cstdint>

using namespace vqswf;

namespace
{
void quiet(bool, const char*) {}

struct Provider : bitmap_glyph_provider
{
	explicit Provider(bool preload)
	    : bitmap_glyph_provider(preload, 256, 256)
	{
	}
	bitmap_font_entity* get_font_entity_impl(const vq_string& path) override
	{
		return new default_bitmap_font_entity(this, path);
	}
};

bool fntFile(const char*, bool, bool, char* buffer, int size)
{
	std::snprintf(buffer, static_cast<size_t>(size), "%s", "memory.fnt");
	return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 1 << 20)
		return 0;
	register_log_callback(quiet);
	kvfuzz::MemoryFile::bytes().assign(reinterpret_cast<const char*>(data), size);
	kvfuzz::MemoryFile::install();
	register_fontfile_callback(fntFile);
	const uint32_t first = size >= 40 ? (static_cast<uint32_t>(data[38]) << 8 | data[39]) : 0;
	for (bool preload : {false, true})
	{
		Provider provider(preload);
		bitmap_font_entity* e = provider.get_font_entity("Font", false, false);
		if (!e)
			continue;
		for (uint32_t code = first; code < first + 96 && code < 0x10000; ++code)
		{
			bitmap_glyph_data pixels;
			bitmap_glyph_metrics metrics;
			if (e->get_char_image(&pixels, static_cast<uint16_t>(code), 16, &metrics))
			{
				uint32_t sum = 0;
				for (int i = 0; i < pixels.width * pixels.height; ++i)
					sum += pixels.pixels[i];
				(void)sum;
			}
			rect uv;
			float advance = 0;
			e->get_char_image(static_cast<uint16_t>(code), 12 + static_cast<int>(code % 3), &uv, &advance);
			rect region;
			provider.get_texture_cache()->get_glyph_region(static_cast<uint16_t>(code), e, 12, &region);
		}
	}
	register_fontfile_callback(nullptr);
	return 0;
}

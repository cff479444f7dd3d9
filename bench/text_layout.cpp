// Laying out a 2 KB paragraph in a 400-pixel text field of DejaVu Sans at
// 20 pixels: the SWF player's format_text (glyph metrics through FreeType,
// already measured), beside HarfBuzz shaping the same text on the same face
// and breaking its lines greedily by advances at the same width.
// Jobs are "<job>/<side>"; the program ends with swf/harfbuzz ratios.
//
// Two figures are measured under callgrind instead, each instrumenting only
// its own loop:
//   valgrind --tool=callgrind --instr-atstart=no bench_text_layout --callgrind-display
// draws the laid-out paragraph once more through display_glyph_records (its
// glyph regions already made, a render handler that draws nothing): total
// Ir / the glyph count it prints is the instructions per glyph;
//   valgrind --tool=callgrind --instr-atstart=no bench_text_layout --callgrind-fnt
// decodes every glyph of a preloaded ".fnt" font of 32 x 32 cells: total Ir /
// the pixel count it prints is the instructions per decoded pixel.

#include "bench/support/RatioReporter.h"
#include "swf/io/vq_file.h"
#include "swf/playback/player.h"
#include "swf/render/render_handler.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/font.h"
#include "swf/text/glyph_provider.h"
#include "swf/text/text_character_def.h"
#include "tools/writers/BitmapFontWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace
{
using namespace vqswf;

const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const int kPixels = 20;
const int kWidth = 400;

bool fontFile(const char*, bool, bool, char* buffer, int size)
{
	std::snprintf(buffer, static_cast<size_t>(size), "%s", kFace);
	return true;
}

const std::string& paragraph()
{
	static const std::string t = [] {
		const char* const words[] = {"mission", "score", "the", "enemy", "squad", "reached", "checkpoint", "of",
		                             "level", "bonus", "ammo", "a", "ready", "weapons", "armour", "time"};
		std::mt19937 rng(11);
		std::string s;
		while (s.size() < 2048)
		{
			s += words[rng() % 16];
			s += ' ';
		}
		s.resize(2048);
		return s;
	}();
	return t;
}

// The paragraph in a multiline field of DejaVu Sans, on a player of its own
// whose context holds the given glyph provider.
struct ParagraphField
{
	explicit ParagraphField(glyph_provider* provider)
	{
		register_fontfile_callback(fontFile);
		Context.m_glyph_provider = provider;
		Player = new player(&Context);
		Def = new edit_text_character_def(Player.get_ptr(), kWidth + 4, 2000);
		Def->m_font->set_name("DejaVu");
		Def->m_text_height = kPixels * 20.0f;
		Def->m_multiline = true;
		Field = new edit_text_character(Player.get_ptr(), nullptr, Def.get_ptr(), 1);
		Field->set_text_value(paragraph().c_str(), false);
	}
	player_context Context;
	smart_ptr<player> Player;
	smart_ptr<edit_text_character_def> Def;
	smart_ptr<edit_text_character> Field;
};

void Layout_swf(benchmark::State& state)
{
	ParagraphField text(new glyph_provider(0, 0, false));
	int lines = 0;
	for (auto _ : state)
	{
		text.Field->format_text(false);
		lines = text.Field->get_records().size();
		benchmark::DoNotOptimize(lines);
	}
	state.counters["records"] = lines;
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paragraph().size()));
}

void Layout_harfbuzz(benchmark::State& state)
{
	FT_Library lib;
	FT_Init_FreeType(&lib);
	FT_Face face;
	FT_New_Face(lib, kFace, 0, &face);
	FT_Set_Pixel_Sizes(face, 0, kPixels);
	hb_font_t* font = hb_ft_font_create_referenced(face);
	hb_buffer_t* buf = hb_buffer_create();
	const int limit = kWidth * 64;
	int lines = 0;
	for (auto _ : state)
	{
		hb_buffer_clear_contents(buf);
		hb_buffer_add_utf8(buf, paragraph().c_str(), static_cast<int>(paragraph().size()), 0, -1);
		hb_buffer_guess_segment_properties(buf);
		hb_shape(font, buf, nullptr, 0);
		unsigned count = 0;
		const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
		const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
		// greedy: a line ends at the last space before the glyph that passes the width
		int x = 0;
		int since_space = 0;
		lines = 1;
		for (unsigned i = 0; i < count; ++i)
		{
			const bool space = paragraph()[info[i].cluster] == ' ';
			x += pos[i].x_advance;
			since_space += pos[i].x_advance;
			if (space)
				since_space = 0;
			if (x >= limit)
			{
				++lines;
				x = since_space;
			}
		}
		benchmark::DoNotOptimize(lines);
	}
	state.counters["lines"] = lines;
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paragraph().size()));
	hb_buffer_destroy(buf);
	hb_font_destroy(font);
	FT_Done_FreeType(lib);
}
// Takes every drawing call and draws nothing: the figure is the text code's
// own, not a driver's.
class NullRenderHandler : public render_handler
{
public:
	void draw_bitmap(const matrix&, bitmap_info*, const rect&, const rect&, const rgba&) override { ++Bitmaps; }
	int Bitmaps = 0;
};

int displayUnderCallgrind()
{
	NullRenderHandler handler;
	set_render_handler(&handler);
	ParagraphField text(new glyph_provider(512, 512, false));
	edit_text_character* field = text.Field.get_ptr();
	field->format_text(false);
	array<text_glyph_record>& records = field->get_records();
	int glyphs = 0;
	for (int r = 0; r < records.size(); ++r)
		glyphs += records[r].glyphs.size();
	// the first drawing renders the glyphs into the texture
	display_glyph_records(nullptr, field, records, nullptr, nullptr, 0, 0, 0);
	handler.Bitmaps = 0;
	CALLGRIND_START_INSTRUMENTATION;
	display_glyph_records(nullptr, field, records, nullptr, nullptr, 0, 0, 0);
	CALLGRIND_STOP_INSTRUMENTATION;
	set_render_handler(nullptr);
	std::printf("drew %d glyphs in %d records (%d bitmaps)\n", glyphs, records.size(), handler.Bitmaps);
	return 0;
}

// The player's by-path files over C stdio, as the game registers its own.
void* fsOpen(const char* path, const char* mode) { return std::fopen(path, mode); }
int fsRead(void* dst, int bytes, void* h)
{
	return static_cast<int>(std::fread(dst, 1, static_cast<size_t>(bytes), static_cast<FILE*>(h)));
}
int fsWrite(const void*, int, void*) { return -1; }
int fsSeek(int position, void* h) { return std::fseek(static_cast<FILE*>(h), position, SEEK_SET) == 0 ? 0 : -1; }
int fsSeekToEnd(void* h) { return std::fseek(static_cast<FILE*>(h), 0, SEEK_END) == 0 ? 0 : -1; }
int fsTell(const void* h) { return static_cast<int>(std::ftell(static_cast<FILE*>(const_cast<void*>(h)))); }
bool fsEof(void* h) { return std::feof(static_cast<FILE*>(h)) != 0; }
int fsClose(void* h) { return std::fclose(static_cast<FILE*>(h)) == 0 ? 0 : -1; }

class FntProvider : public bitmap_glyph_provider
{
public:
	FntProvider() : bitmap_glyph_provider(true, 0, 0) {}
	bitmap_font_entity* get_font_entity_impl(const vq_string& path) override
	{
		return new default_bitmap_font_entity(this, path);
	}
};

int fntUnderCallgrind()
{
	const file_functions functions = {fsOpen, fsRead, fsWrite, fsSeek, fsSeekToEnd, fsTell, fsEof, fsClose};
	register_file_functions(&functions);
	// 95 glyphs of 32 x 32: an antialiased disc of varying size, so that the
	// packets mix runs (inside, outside) with literals (the edge)
	kvtest::BitmapFont font;
	font.width = font.height = 32;
	font.first_code = 32;
	for (int code = 32; code < 127; ++code)
	{
		kvtest::BitmapFontGlyph g;
		g.right = 30;
		const float radius = 6.0f + static_cast<float>(code % 10);
		for (int y = 0; y < 32; ++y)
			for (int x = 0; x < 32; ++x)
			{
				const float d = std::sqrt(static_cast<float>((x - 16) * (x - 16) + (y - 16) * (y - 16))) - radius;
				const float a = d <= 0.0f ? 1.0f : (d >= 1.5f ? 0.0f : 1.0f - d / 1.5f);
				g.pixels.push_back(static_cast<uint32_t>(a * 255.0f) << 24 | 0xFFFFFFu);
			}
		font.glyphs.push_back(g);
	}
	const std::string path = "/tmp/kv_bench_text_layout.fnt";
	const std::string bytes = kvtest::bitmapFontFile(font);
	FILE* out = std::fopen(path.c_str(), "wb");
	if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
	{
		std::fprintf(stderr, "cannot write %s\n", path.c_str());
		if (out)
			std::fclose(out);
		return 1;
	}
	std::fclose(out);
	FntProvider provider;
	smart_ptr<bitmap_font_entity> entity = provider.get_font_entity_impl(path.c_str());
	std::remove(path.c_str());
	bitmap_glyph_data data;
	int64_t pixels = 0;
	uint32_t sum = 0;
	CALLGRIND_START_INSTRUMENTATION;
	for (int code = 32; code < 127; ++code)
		if (entity->get_char_image(&data, static_cast<uint16_t>(code), 20, nullptr))
		{
			pixels += static_cast<int64_t>(data.width) * data.height;
			sum += data.pixels[data.width * data.height / 2];
		}
	CALLGRIND_STOP_INSTRUMENTATION;
	std::printf("decoded %lld pixels (%u)\n", static_cast<long long>(pixels), sum);
	return 0;
}
} // namespace

BENCHMARK(Layout_swf)->Name("Layout/swf");
BENCHMARK(Layout_harfbuzz)->Name("Layout/harfbuzz");

int main(int argc, char** argv)
{
	if (argc > 1 && std::strcmp(argv[1], "--callgrind-display") == 0)
		return displayUnderCallgrind();
	if (argc > 1 && std::strcmp(argv[1], "--callgrind-fnt") == 0)
		return fntUnderCallgrind();
	return kvbench::runWithRatios(argc, argv, "swf");
}

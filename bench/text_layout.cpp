// Laying out a 2 KB paragraph in a 400-pixel text field of DejaVu Sans at
// 20 pixels: the SWF player's format_text (glyph metrics through FreeType,
// already measured), beside HarfBuzz shaping the same text on the same face
// and breaking its lines greedily by advances at the same width.
// Jobs are "<job>/<side>"; the program ends with swf/harfbuzz ratios.

#include "bench/support/RatioReporter.h"
#include "swf/playback/player.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/font.h"
#include "swf/text/glyph_provider.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdio>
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

void Layout_swf(benchmark::State& state)
{
	register_fontfile_callback(fontFile);
	player_context context;
	context.m_glyph_provider = new glyph_provider(0, 0, false);
	smart_ptr<player> p = new player(&context);
	smart_ptr<edit_text_character_def> def = new edit_text_character_def(p.get_ptr(), kWidth + 4, 2000);
	def->m_font->set_name("DejaVu");
	def->m_text_height = kPixels * 20.0f;
	def->m_multiline = true;
	smart_ptr<edit_text_character> field = new edit_text_character(p.get_ptr(), nullptr, def.get_ptr(), 1);
	field->set_text_value(paragraph().c_str(), false);
	int lines = 0;
	for (auto _ : state)
	{
		field->format_text(false);
		lines = field->get_records().size();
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
} // namespace

BENCHMARK(Layout_swf)->Name("Layout/swf");
BENCHMARK(Layout_harfbuzz)->Name("Layout/harfbuzz");

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "swf"); }

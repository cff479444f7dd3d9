// Device-font glyphs of DejaVu Sans: 95 ASCII codes at 3 pixel sizes through
// the SWF player's glyph_provider (metrics, then a region of its glyph
// texture), beside FreeType's cache manager (FTC_CMapCache and FTC_SBitCache)
// on the same face. "FirstUse" starts from nothing (FreeType started, the face
// opened, every glyph rendered), "Cached" asks again for glyphs already held.
// Jobs are "<job>/<side>"; the program ends with swf/ftc ratios.

#include "bench/support/RatioReporter.h"
#include "swf/text/glyph_provider.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_MODULE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
using namespace vqswf;

const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const int kSizes[3] = {12, 20, 32};

bool fontFile(const char*, bool, bool, char* buffer, int size)
{
	std::snprintf(buffer, static_cast<size_t>(size), "%s", kFace);
	return true;
}

// Every code at every size: metrics, then its texture region.
int64_t useAll(glyph_provider& p)
{
	int64_t sum = 0;
	// the name as a font object holds it (FreeType's side holds its face id)
	static const vq_string name("DejaVu");
	face_entity* face = p.get_face_entity(name, false, false);
	for (int size : kSizes)
		for (int code = 32; code < 127; ++code)
		{
			rect bounds;
			float advance = 0;
			p.get_char_image(static_cast<uint16_t>(code), name, false, false, size, &bounds, &advance);
			rect region;
			p.get_texture_cache()->get_glyph_region(static_cast<uint16_t>(code), face, size,
			                                        glyph_texture_cache::filter_info(), &region);
			sum += static_cast<int64_t>(region.x_min + region.y_min + advance);
		}
	return sum;
}

void FirstUse_swf(benchmark::State& state)
{
	register_fontfile_callback(fontFile);
	for (auto _ : state)
	{
		glyph_provider p(512, 512, false);
		benchmark::DoNotOptimize(useAll(p));
	}
}

void Cached_swf(benchmark::State& state)
{
	register_fontfile_callback(fontFile);
	glyph_provider p(512, 512, false);
	useAll(p);
	for (auto _ : state)
		benchmark::DoNotOptimize(useAll(p));
}

FT_Error requester(FTC_FaceID, FT_Library lib, FT_Pointer, FT_Face* face) { return FT_New_Face(lib, kFace, 0, face); }

// The cache manager of this FreeType leaves its running weight unset when it
// is made; whatever an earlier block left there (often more than the budget,
// once enough managers have come and gone) makes it flush its glyphs on
// every lookup, so that the "cached" pass renders everything again. Zeroed
// blocks start it at 0, as it intends.
void* zeroedAlloc(FT_Memory, long size) { return std::calloc(1, static_cast<size_t>(size)); }
void zeroedFree(FT_Memory, void* block) { std::free(block); }
void* zeroedRealloc(FT_Memory, long, long size, void* block) { return std::realloc(block, static_cast<size_t>(size)); }
FT_MemoryRec_ s_zeroed = {nullptr, zeroedAlloc, zeroedFree, zeroedRealloc};

struct Ftc
{
	Ftc()
	{
		FT_New_Library(&s_zeroed, &Lib);
		FT_Add_Default_Modules(Lib);
		FT_Set_Default_Properties(Lib);
		FTC_Manager_New(Lib, 1, 3, 0, requester, nullptr, &Manager);
		FTC_CMapCache_New(Manager, &CMap);
		FTC_SBitCache_New(Manager, &SBits);
	}
	~Ftc()
	{
		FTC_Manager_Done(Manager);
		FT_Done_Library(Lib);
	}
	int64_t useAll()
	{
		int64_t sum = 0;
		static int s_face_id = 1;
		for (int size : kSizes)
		{
			FTC_ImageTypeRec type;
			type.face_id = &s_face_id;
			type.width = 0;
			type.height = static_cast<FT_UInt>(size);
			type.flags = FT_LOAD_RENDER;
			for (int code = 32; code < 127; ++code)
			{
				const FT_UInt index = FTC_CMapCache_Lookup(CMap, &s_face_id, -1, static_cast<FT_UInt32>(code));
				FTC_SBit sbit = nullptr;
				FTC_SBitCache_Lookup(SBits, &type, index, &sbit, nullptr);
				if (sbit)
					sum += sbit->xadvance + sbit->width + (sbit->buffer ? sbit->buffer[0] : 0);
			}
		}
		return sum;
	}
	FT_Library Lib = nullptr;
	FTC_Manager Manager = nullptr;
	FTC_CMapCache CMap = nullptr;
	FTC_SBitCache SBits = nullptr;
};

void FirstUse_ftc(benchmark::State& state)
{
	for (auto _ : state)
	{
		Ftc ftc;
		benchmark::DoNotOptimize(ftc.useAll());
	}
}

void Cached_ftc(benchmark::State& state)
{
	Ftc ftc;
	ftc.useAll();
	for (auto _ : state)
		benchmark::DoNotOptimize(ftc.useAll());
}
} // namespace

BENCHMARK(FirstUse_swf)->Name("FirstUse/swf");
BENCHMARK(FirstUse_ftc)->Name("FirstUse/ftc");
BENCHMARK(Cached_swf)->Name("Cached/swf");
BENCHMARK(Cached_ftc)->Name("Cached/ftc");

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "swf"); }

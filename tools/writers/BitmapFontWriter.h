#ifndef KV_TESTS_BITMAPFONTWRITER_H_INCLUDED
#define KV_TESTS_BITMAPFONTWRITER_H_INCLUDED

// A writer of the player's ".fnt" bitmap fonts: the big-endian header, the
// offset table and each glyph's record with its image packed in run and
// literal packets of ARGB pixels. Shared by tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct BitmapFontGlyph
{
	//! An empty slot: no record.
	bool empty = false;
	int left = 0;
	int right = 0;
	//! width x height ARGB words (0xAARRGGBB), row-major.
	std::vector<uint32_t> pixels;
	//! Extra bytes appended to the record (or, negative, cut from its end).
	int record_adjust = 0;
};

struct BitmapFont
{
	uint32_t width = 8;
	uint32_t height = 8;
	uint32_t ascent = 6;
	uint32_t scale_base = 12;
	uint32_t spacing = 1;
	uint32_t first_code = 'A';
	std::vector<BitmapFontGlyph> glyphs;
	//! Written as the glyph count when >= 0 (a damaged header).
	int64_t count_override = -1;
};

//! Packs pixels: runs of 2 or more equal pixels become run packets, the rest
//! literal packets (at most 128 pixels each).
std::string bitmapFontPackets(const std::vector<uint32_t>& pixels);
//! The whole file.
std::string bitmapFontFile(const BitmapFont& font);

} // namespace kvtest

#endif

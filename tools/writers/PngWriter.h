#ifndef KV_TESTS_PNGWRITER_H_INCLUDED
#define KV_TESTS_PNGWRITER_H_INCLUDED

// PNG pictures written with libpng, for tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct PngOptions
{
	int bitDepth = 8;
	bool interlace = false;
	//! RGB triples for PNG_COLOR_TYPE_PALETTE.
	std::vector<uint8_t> palette;
	//! tRNS: the alpha of the first palette entries.
	std::vector<uint8_t> paletteAlpha;
	//! tRNS for grey and RGB pictures: colour 0 is transparent.
	bool transparentBlack = false;
};

//! colorType is libpng's (PNG_COLOR_TYPE_GRAY 0, RGB 2, PALETTE 3, GRAY_ALPHA 4,
//! RGB_ALPHA 6); rows holds the rows top to bottom as PNG packs them (samples of
//! bitDepth bits, most significant first, 16-bit samples big-endian, each row
//! rounded up to whole bytes). Interlaced pictures take the same full rows.
std::string writePng(int width, int height, int colorType, const std::vector<uint8_t>& rows,
	const PngOptions& options);

//! An 8-bit picture; palette: RGB triples for PNG_COLOR_TYPE_PALETTE.
std::string writePng(int width, int height, int colorType, const std::vector<uint8_t>& pixels,
	const std::vector<uint8_t>& palette = std::vector<uint8_t>());

} // namespace kvtest

#endif

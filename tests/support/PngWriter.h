#ifndef KV_TESTS_PNGWRITER_H_INCLUDED
#define KV_TESTS_PNGWRITER_H_INCLUDED

// PNG pictures written with libpng, for tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

//! colorType is libpng's (PNG_COLOR_TYPE_RGB 2, RGB_ALPHA 6, GRAY 0, PALETTE 3);
//! pixels hold the rows top to bottom, packed (1, 3 or 4 bytes per pixel; 8-bit
//! depth). palette: RGB triples for PNG_COLOR_TYPE_PALETTE.
std::string writePng(int width, int height, int colorType, const std::vector<uint8_t>& pixels,
	const std::vector<uint8_t>& palette = std::vector<uint8_t>());

} // namespace kvtest

#endif

#ifndef KV_TESTS_HEIGHTMAPWRITER_H_INCLUDED
#define KV_TESTS_HEIGHTMAPWRITER_H_INCLUDED

// Terrain height maps: RGB pictures as PNG (through libpng) or 24-bit BMP, and
// headerless files of little-endian samples (8 and 16-bit unsigned, 32-bit float).

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

//! An RGB picture, rows top to bottom, three bytes a pixel.
struct HeightMapImage
{
	int width = 0;
	int height = 0;
	std::vector<uint8_t> rgb;

	void set(int x, int y, uint8_t r, uint8_t g, uint8_t b);
};

//! A square grey picture whose pixel (x, y) has the value f(x, y) in all three channels.
template <class F>
HeightMapImage greyHeightMap(int side, F f)
{
	HeightMapImage m;
	m.width = m.height = side;
	m.rgb.resize((size_t)side * side * 3);
	for (int y = 0; y < side; ++y)
		for (int x = 0; x < side; ++x)
		{
			const uint8_t v = (uint8_t)f(x, y);
			m.set(x, y, v, v, v);
		}
	return m;
}

std::string heightMapPng(const HeightMapImage& image);
//! Uncompressed 24-bit BMP, rows stored bottom first and padded to four bytes.
std::string heightMapBmp(const HeightMapImage& image);

std::string rawHeights8(const std::vector<uint8_t>& samples);
std::string rawHeights16(const std::vector<uint16_t>& samples);
std::string rawHeights32(const std::vector<float>& samples);

} // namespace kvtest

#endif

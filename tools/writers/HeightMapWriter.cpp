#include "tools/writers/HeightMapWriter.h"

#include "tools/writers/PngWriter.h"

#include <cstring>

namespace kvtest
{

namespace
{

void put16(std::string& s, uint32_t v)
{
	s += (char)(v & 0xff);
	s += (char)((v >> 8) & 0xff);
}

void put32(std::string& s, uint32_t v)
{
	put16(s, v & 0xffff);
	put16(s, v >> 16);
}

} // namespace

void HeightMapImage::set(int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
	const size_t i = ((size_t)y * width + x) * 3;
	rgb[i] = r;
	rgb[i + 1] = g;
	rgb[i + 2] = b;
}

std::string heightMapPng(const HeightMapImage& image)
{
	return writePng(image.width, image.height, 2, image.rgb);
}

std::string heightMapBmp(const HeightMapImage& image)
{
	const uint32_t rowBytes = ((uint32_t)image.width * 3 + 3) & ~3u;
	const uint32_t dataBytes = rowBytes * (uint32_t)image.height;
	std::string s = "BM";
	put32(s, 54 + dataBytes);
	put32(s, 0);
	put32(s, 54);
	put32(s, 40);
	put32(s, (uint32_t)image.width);
	put32(s, (uint32_t)image.height);
	put16(s, 1);
	put16(s, 24);
	put32(s, 0);
	put32(s, dataBytes);
	put32(s, 2835);
	put32(s, 2835);
	put32(s, 0);
	put32(s, 0);
	for (int y = image.height - 1; y >= 0; --y)
	{
		for (int x = 0; x < image.width; ++x)
		{
			const size_t i = ((size_t)y * image.width + x) * 3;
			s += (char)image.rgb[i + 2];
			s += (char)image.rgb[i + 1];
			s += (char)image.rgb[i];
		}
		for (uint32_t p = (uint32_t)image.width * 3; p < rowBytes; ++p)
			s += '\0';
	}
	return s;
}

std::string rawHeights8(const std::vector<uint8_t>& samples)
{
	return std::string(samples.begin(), samples.end());
}

std::string rawHeights16(const std::vector<uint16_t>& samples)
{
	std::string s;
	for (uint16_t v : samples)
		put16(s, v);
	return s;
}

std::string rawHeights32(const std::vector<float>& samples)
{
	std::string s;
	for (float f : samples)
	{
		uint32_t v;
		std::memcpy(&v, &f, 4);
		put32(s, v);
	}
	return s;
}

} // namespace kvtest

#include "tools/writers/TgaWriter.h"

namespace kvtest
{

std::string tgaFile(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
	const uint8_t c[3] = {r, g, b};
	return tgaFileSplit(width, height, width, c, c);
}

std::string tgaFileSplit(int width, int height, int splitColumn, const uint8_t left[3], const uint8_t right[3])
{
	std::vector<uint8_t> rgb;
	rgb.reserve((size_t)width * height * 3);
	for (int i = 0; i < width * height; ++i)
	{
		const uint8_t* c = i % width < splitColumn ? left : right;
		rgb.insert(rgb.end(), c, c + 3);
	}
	return tgaFilePixels(width, height, rgb);
}

std::string tgaFilePixels(int width, int height, const std::vector<uint8_t>& rgb)
{
	std::string s(18, '\0');
	s[2] = 2;
	s[12] = (char)(width & 0xFF);
	s[13] = (char)(width >> 8);
	s[14] = (char)(height & 0xFF);
	s[15] = (char)(height >> 8);
	s[16] = 24;
	// top row first
	s[17] = 0x20;
	for (size_t i = 0; i + 2 < rgb.size() && i < (size_t)width * height * 3; i += 3)
	{
		s += (char)rgb[i + 2];
		s += (char)rgb[i + 1];
		s += (char)rgb[i];
	}
	return s;
}

std::string tgaFileRgba(int width, int height, const std::vector<uint8_t>& rgba)
{
	std::string s(18, '\0');
	s[2] = 2;
	s[12] = (char)(width & 0xFF);
	s[13] = (char)(width >> 8);
	s[14] = (char)(height & 0xFF);
	s[15] = (char)(height >> 8);
	s[16] = 32;
	// top row first, eight bits of alpha
	s[17] = 0x28;
	for (size_t i = 0; i + 3 < rgba.size() && i < (size_t)width * height * 4; i += 4)
	{
		s += (char)rgba[i + 2];
		s += (char)rgba[i + 1];
		s += (char)rgba[i];
		s += (char)rgba[i + 3];
	}
	return s;
}

} // namespace kvtest

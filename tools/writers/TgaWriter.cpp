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

namespace
{
//! An uncompressed true-colour TGA, top row first, of channels (3 or 4) a pixel given in RGB(A)
//! order and stored as BGR(A).
std::string tgaTrueColour(int width, int height, const std::vector<uint8_t>& pixels, int channels)
{
	std::string s(18, '\0');
	s[2] = 2;
	s[12] = (char)(width & 0xFF);
	s[13] = (char)(width >> 8);
	s[14] = (char)(height & 0xFF);
	s[15] = (char)(height >> 8);
	s[16] = (char)(8 * channels);
	// top row first, with the alpha channel's eight bits when there is one
	s[17] = (char)(channels == 4 ? 0x28 : 0x20);
	const size_t n = (size_t)channels;
	for (size_t i = 0; i + n - 1 < pixels.size() && i < (size_t)width * height * n; i += n)
	{
		s += (char)pixels[i + 2];
		s += (char)pixels[i + 1];
		s += (char)pixels[i];
		if (channels == 4)
			s += (char)pixels[i + 3];
	}
	return s;
}
} // namespace

std::string tgaFilePixels(int width, int height, const std::vector<uint8_t>& rgb)
{
	return tgaTrueColour(width, height, rgb, 3);
}

std::string tgaFileRgba(int width, int height, const std::vector<uint8_t>& rgba)
{
	return tgaTrueColour(width, height, rgba, 4);
}

} // namespace kvtest

#include "tests/support/TgaWriter.h"

namespace kvtest
{

std::string tgaFile(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
	std::string s(18, '\0');
	s[2] = 2;
	s[12] = (char)(width & 0xFF);
	s[13] = (char)(width >> 8);
	s[14] = (char)(height & 0xFF);
	s[15] = (char)(height >> 8);
	s[16] = 24;
	s[17] = 0x20;
	for (int i = 0; i < width * height; ++i)
	{
		s += (char)b;
		s += (char)g;
		s += (char)r;
	}
	return s;
}

} // namespace kvtest

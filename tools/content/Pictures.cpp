#include "tools/content/Pictures.h"

#include <cstddef>

namespace kvcontent
{

Rgb logoPixel(int x, int y)
{
	const int cx = PictureWidth / 2, cy = PictureHeight / 2;
	if (x >= cx - 40 && x < cx + 40 && y >= cy - 40 && y < cy + 40)
		return Rgb{255, 255, 255};
	const bool right = x >= cx, bottom = y >= cy;
	if (!bottom)
		return right ? Rgb{0, 200, 0} : Rgb{220, 0, 0};
	return right ? Rgb{230, 200, 0} : Rgb{0, 0, 220};
}

Rgb menuBackgroundPixel(int, int y)
{
	const int last = PictureHeight - 1;
	return Rgb{(uint8_t)(30 - 25 * y / last), (uint8_t)(40 - 32 * y / last), (uint8_t)(110 - 90 * y / last)};
}

std::vector<uint8_t> pictureRgb(Rgb (*pixel)(int, int))
{
	std::vector<uint8_t> rgb;
	rgb.reserve((size_t)PictureWidth * PictureHeight * 3);
	for (int y = 0; y < PictureHeight; ++y)
		for (int x = 0; x < PictureWidth; ++x)
		{
			const Rgb c = pixel(x, y);
			rgb.insert(rgb.end(), {c.r, c.g, c.b});
		}
	return rgb;
}

} // namespace kvcontent

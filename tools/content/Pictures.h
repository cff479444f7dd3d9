#ifndef KV_TOOLS_CONTENT_PICTURES_H_INCLUDED
#define KV_TOOLS_CONTENT_PICTURES_H_INCLUDED

// The pack's pictures, a full landscape screen each: the studio logo (the
// preloading state's "corvane.tga" and the menu movie's logo page) and the
// menus' background. Computed pixel by pixel, so that a test knows what each
// point must show.

#include <cstdint>
#include <vector>

namespace kvcontent
{

constexpr int PictureWidth = 480;
constexpr int PictureHeight = 320;

struct Rgb
{
	uint8_t r, g, b;
	bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
	bool operator!=(const Rgb& o) const { return !(*this == o); }
};

//! The logo: four quarters of different colours, so that a picture shows where
//! each corner went, and a white square in the middle.
Rgb logoPixel(int x, int y);
//! The menus' background: from dark blue at the top to near black at the bottom.
Rgb menuBackgroundPixel(int x, int y);
//! A picture's RGB bytes, top row first.
std::vector<uint8_t> pictureRgb(Rgb (*pixel)(int, int));

} // namespace kvcontent

#endif

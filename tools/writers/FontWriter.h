#ifndef KV_TESTS_FONTWRITER_H_INCLUDED
#define KV_TESTS_FONTWRITER_H_INCLUDED

// Writers of the GUI's bitmap font formats: marker images (each glyph framed
// by an upper-left and a lower-right marker pixel, the three marker colours in
// the first pixels of the top row), the 4-bit BMP of the built-in font, and
// XML font descriptions. Shared by tests, fuzz seeds, the built-in font's
// generator and benchmarks; links nothing of the engine.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

//! Colours as 0xAARRGGBB words.
struct MarkerColors
{
	uint32_t upperLeft = 0xFFFFFF00;
	uint32_t lowerRight = 0xFFFF0000;
	uint32_t background = 0xFF18FF00;
	uint32_t ink = 0xFFFFFFFF;
	uint32_t shadow = 0xFF000000;
};

//! One glyph cell: its width and its pixel rows ('#' ink, '+' shadow, anything
//! else background); rows may be shorter or fewer than the cell.
struct FontGlyph
{
	int width = 0;
	std::vector<std::string> rows;
};

struct MarkerImage
{
	int width = 0;
	int height = 0;
	//! 0xAARRGGBB, top row first
	std::vector<uint32_t> pixels;

	uint32_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
	void set(int x, int y, uint32_t c) { pixels[(size_t)y * width + x] = c; }
};

struct GlyphRect
{
	int left, top, right, bottom;
};

struct MarkerFont
{
	MarkerImage image;
	//! the rectangle a loader makes of each glyph: upper-left marker to lower-right marker
	std::vector<GlyphRect> rects;
};

//! Lays the glyphs out in rows, all glyphHeight high: glyph i has its
//! upper-left marker at its cell's corner and its lower-right marker at
//! (x + width, y + glyphHeight), the next row starting below the markers. The
//! first glyph must be at least 3 wide: the top row's second and third pixels
//! carry the lower-right and background colours. Glyphs that do not fit are left out.
MarkerFont layoutMarkerFont(int width, int height, int glyphHeight, const std::vector<FontGlyph>& glyphs,
	const MarkerColors& colors = MarkerColors());

//! An uncompressed 4-bit BMP of the image (rows stored bottom first); every
//! pixel must be one of the palette's colours (0xAARRGGBB; alpha not stored).
std::string writeBMP4(const MarkerImage& image, const std::vector<uint32_t>& palette, uint32_t pixelsPerMetre = 2915);

struct FontXMLTexture
{
	std::string filename;
	std::string index;
	//! written only when not empty
	std::string hasAlpha;
};

struct FontXMLChar
{
	//! the "c" attribute as UTF-8; omitted when absent
	std::string c;
	bool hasC = true;
	std::string r;
	int u = 0, o = 0, i = 0;
};

//! A font description: a "font" element of the type holding the textures, then the characters.
std::string writeFontXML(const std::vector<FontXMLTexture>& textures, const std::vector<FontXMLChar>& chars,
	const std::string& type = "bitmap");

} // namespace kvtest

#endif

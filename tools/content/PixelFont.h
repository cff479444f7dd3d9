#ifndef KV_TOOLS_CONTENT_PIXELFONT_H_INCLUDED
#define KV_TOOLS_CONTENT_PIXELFONT_H_INCLUDED

// The pack's one typeface: every printable ASCII character (letters, digits and
// signs, all a name typed for a player may hold) drawn on a 5 x 7 grid. The menu movie embeds it as outlines (each pixel a square), and the
// bitmap font files of the resource table hold it as glyph images, so that
// both of the player's ways to draw text show the same letters.

#include "tools/writers/BitmapFontWriter.h"
#include "tools/writers/SwfWriter.h"

#include <string>

namespace kvcontent
{

//! The grid of one glyph, or null for a character the typeface lacks.
//! Seven rows of five characters, '#' inked.
const char* const* pixelGlyph(int code);
//! Whether every character of text is in the typeface.
bool inPixelFont(const std::string& text);
//! The width in pixels of a line of text drawn fontHeight pixels high.
int pixelTextWidth(const std::string& text, int fontHeight);

//! The typeface as a font definition of the menu movie, named name: layout,
//! advances, and one outline per glyph, the code table in code order.
kvtest::SwfFont swfPixelFont(const std::string& name);
//! The typeface of swfPixelFont with each glyph grown by one pixel on every side when drawn
//! fontHeight pixels high, its advances and metrics unchanged: drawn under a text at the same
//! place, it outlines it as copies a pixel around it would.
kvtest::SwfFont swfPixelOutlineFont(const std::string& name, int fontHeight);
//! The typeface as a ".fnt" bitmap font: 6 x 8 cells of white ink.
kvtest::BitmapFont bitmapPixelFont();

} // namespace kvcontent

#endif

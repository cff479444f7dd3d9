#ifndef RUV_GUI_BUILTINFONT_H_INCLUDED
#define RUV_GUI_BUILTINFONT_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace gui
{

//! The built-in font: a 128 x 128 4-bit BMP whose glyphs (characters 32 to
//! 278, the last 22 the skin's icons) are framed by marker pixels.
extern const u8 BuiltInFontData[8266];
extern const u32 BuiltInFontDataSize;

} // namespace gui
} // namespace ruv

#endif

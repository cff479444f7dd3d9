#ifndef RUV_GUI_IGUIFONTBITMAP_H_INCLUDED
#define RUV_GUI_IGUIFONTBITMAP_H_INCLUDED

#include "engine/gui/IGUIFont.h"

namespace ruv
{
namespace gui
{

class IGUISpriteBank;

//! A font whose glyphs are sprites of a bank.
class IGUIFontBitmap : public IGUIFont
{
public:
	EGUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }
	virtual IGUISpriteBank* getSpriteBank() const = 0;
	//! The sprite of the character's glyph (the default glyph's for an unknown character).
	virtual u32 getSpriteNoFromChar(const wchar_t* c) const = 0;
};

} // namespace gui
} // namespace ruv

#endif

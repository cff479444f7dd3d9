#ifndef RUV_GUI_IGUISTATICTEXT_H_INCLUDED
#define RUV_GUI_IGUISTATICTEXT_H_INCLUDED

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace gui
{

class IGUIFont;

//! A text that the user cannot edit.
class IGUIStaticText : public IGUIElement
{
public:
	IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_STATIC_TEXT, environment, parent, id, rectangle)
	{
	}

	//! Null returns to the skin's font.
	virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
	virtual IGUIFont* getOverrideFont() const = 0;
	virtual void setOverrideColor(video::SColor color) = 0;
	virtual video::SColor getOverrideColor() const = 0;
	virtual void enableOverrideColor(bool enable) = 0;
	virtual bool isOverrideColorEnabled() const = 0;
	//! Also turns the background on.
	virtual void setBackgroundColor(video::SColor color) = 0;
	virtual void setDrawBackground(bool draw) = 0;
	virtual void setDrawBorder(bool draw) = 0;
	virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
	virtual void setWordWrap(bool enable) = 0;
	virtual bool isWordWrapEnabled() const = 0;
	//! The height of the text in pixels, all lines when wrapped.
	virtual s32 getTextHeight() const = 0;
	//! The width of the text, or of its widest line when wrapped.
	virtual s32 getTextWidth() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_GUI_IGUIEDITBOX_H_INCLUDED
#define RUV_GUI_IGUIEDITBOX_H_INCLUDED

#include "engine/core/dimension2d.h"
#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace gui
{

class IGUIFont;

//! A text entry field of one or several lines.
class IGUIEditBox : public IGUIElement
{
public:
	IGUIEditBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_EDIT_BOX, environment, parent, id, rectangle)
	{
	}

	//! Null returns to the skin's font.
	virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
	virtual void setOverrideColor(video::SColor color) = 0;
	virtual void enableOverrideColor(bool enable) = 0;
	virtual void setDrawBorder(bool border) = 0;
	virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
	virtual void setWordWrap(bool enable) = 0;
	virtual bool isWordWrapEnabled() const = 0;
	virtual void setMultiLine(bool enable) = 0;
	virtual bool isMultiLineEnabled() const = 0;
	virtual void setAutoScroll(bool enable) = 0;
	virtual bool isAutoScrollEnabled() const = 0;
	//! Shows every character as mask while on; getText still answers the real text.
	virtual void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') = 0;
	virtual bool isPasswordBox() const = 0;
	virtual core::dimension2d<s32> getTextDimension() = 0;
	//! The most characters typing and pasting may produce; 0 means no limit. A shorter limit cuts the text.
	virtual void setMax(u32 max) = 0;
	virtual u32 getMax() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

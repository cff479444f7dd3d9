#ifndef RUV_GUI_IGUIEDITBOX_H_INCLUDED
#define RUV_GUI_IGUIEDITBOX_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A single-line text entry field.
class IGUIEditBox : public IGUIElement
{
public:
	IGUIEditBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_EDIT_BOX, environment, parent, id, rectangle)
	{
	}

	//! The most characters it holds; 0 means no limit. A shorter limit cuts the text.
	virtual void setMax(u32 max) = 0;
	virtual u32 getMax() const = 0;
	//! Shows every character as mask while on; getText still answers the real text.
	virtual void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') = 0;
	virtual bool isPasswordBox() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

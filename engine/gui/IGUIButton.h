#ifndef RUV_GUI_IGUIBUTTON_H_INCLUDED
#define RUV_GUI_IGUIBUTTON_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A push button.
class IGUIButton : public IGUIElement
{
public:
	IGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_BUTTON, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_GUI_IGUIWINDOW_H_INCLUDED
#define RUV_GUI_IGUIWINDOW_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A window with a title bar; a message box is one too.
class IGUIWindow : public IGUIElement
{
public:
	IGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		EGUI_ELEMENT_TYPE type = EGUIET_WINDOW)
		: IGUIElement(type, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_GUI_IGUICONTEXTMENU_H_INCLUDED
#define RUV_GUI_IGUICONTEXTMENU_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A menu of commands; a menu bar is one too.
class IGUIContextMenu : public IGUIElement
{
public:
	IGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		EGUI_ELEMENT_TYPE type = EGUIET_CONTEXT_MENU)
		: IGUIElement(type, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

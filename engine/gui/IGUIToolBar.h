#ifndef RUV_GUI_IGUITOOLBAR_H_INCLUDED
#define RUV_GUI_IGUITOOLBAR_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A bar of tool buttons.
class IGUIToolBar : public IGUIElement
{
public:
	IGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TOOL_BAR, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

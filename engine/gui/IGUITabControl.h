#ifndef RUV_GUI_IGUITABCONTROL_H_INCLUDED
#define RUV_GUI_IGUITABCONTROL_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A row of tabs over their pages.
class IGUITabControl : public IGUIElement
{
public:
	IGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TAB_CONTROL, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_GUI_IGUISCROLLBAR_H_INCLUDED
#define RUV_GUI_IGUISCROLLBAR_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A horizontal or vertical scroll bar.
class IGUIScrollBar : public IGUIElement
{
public:
	IGUIScrollBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_SCROLL_BAR, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

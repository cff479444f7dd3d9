#ifndef RUV_GUI_IGUITAB_H_INCLUDED
#define RUV_GUI_IGUITAB_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! One page of a tab control.
class IGUITab : public IGUIElement
{
public:
	IGUITab(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TAB, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_GUI_IGUISPINBOX_H_INCLUDED
#define RUV_GUI_IGUISPINBOX_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A number field with up and down buttons.
class IGUISpinBox : public IGUIElement
{
public:
	IGUISpinBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_SPIN_BOX, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_GUI_IGUICOMBOBOX_H_INCLUDED
#define RUV_GUI_IGUICOMBOBOX_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A drop-down selection.
class IGUIComboBox : public IGUIElement
{
public:
	IGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_COMBO_BOX, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_CGUICOMBOBOX_H_INCLUDED
#define RUV_WIDGETS_CGUICOMBOBOX_H_INCLUDED

#include "engine/gui/IGUIComboBox.h"

namespace ruv
{
namespace gui
{

//! A combo box.
class CGUIComboBox : public IGUIComboBox
{
public:
	CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_CGUISPINBOX_H_INCLUDED
#define RUV_WIDGETS_CGUISPINBOX_H_INCLUDED

#include "engine/gui/IGUISpinBox.h"

namespace ruv
{
namespace gui
{

//! A spin box; it shows its text.
class CGUISpinBox : public IGUISpinBox
{
public:
	CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
};

} // namespace gui
} // namespace ruv

#endif

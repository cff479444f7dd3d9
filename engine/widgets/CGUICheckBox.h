#ifndef RUV_WIDGETS_CGUICHECKBOX_H_INCLUDED
#define RUV_WIDGETS_CGUICHECKBOX_H_INCLUDED

#include "engine/gui/IGUICheckBox.h"

namespace ruv
{
namespace gui
{

//! A check box; it keeps whether it is checked.
class CGUICheckBox : public IGUICheckBox
{
public:
	CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

private:
	bool Checked;
};

} // namespace gui
} // namespace ruv

#endif

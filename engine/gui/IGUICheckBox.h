#ifndef RUV_GUI_IGUICHECKBOX_H_INCLUDED
#define RUV_GUI_IGUICHECKBOX_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A box that is checked or not.
class IGUICheckBox : public IGUIElement
{
public:
	IGUICheckBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_CHECK_BOX, environment, parent, id, rectangle)
	{
	}

	virtual void setChecked(bool checked) = 0;
	virtual bool isChecked() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

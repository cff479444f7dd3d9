#ifndef RUV_GUI_IGUISPINBOX_H_INCLUDED
#define RUV_GUI_IGUISPINBOX_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

class IGUIEditBox;

//! A number field with up and down buttons; the value lives as the edit box's text.
class IGUISpinBox : public IGUIElement
{
public:
	IGUISpinBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_SPIN_BOX, environment, parent, id, rectangle)
	{
	}

	virtual IGUIEditBox* getEditBox() const = 0;
	//! Writes the value in the current format, then brings it into the range.
	virtual void setValue(f32 value) = 0;
	//! The number at the start of the text; 0 when there is none.
	virtual f32 getValue() const = 0;
	virtual void setRange(f32 min, f32 max) = 0;
	virtual f32 getMin() const = 0;
	virtual f32 getMax() const = 0;
	virtual void setStepSize(f32 step = 1.f) = 0;
	//! -1 writes the plain six-decimal format.
	virtual void setDecimalPlaces(s32 places) = 0;
	virtual f32 getStepSize() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

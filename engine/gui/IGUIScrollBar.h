#ifndef RUV_GUI_IGUISCROLLBAR_H_INCLUDED
#define RUV_GUI_IGUISCROLLBAR_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A horizontal or vertical scroll bar holding a position from 0 to a maximum.
class IGUIScrollBar : public IGUIElement
{
public:
	IGUIScrollBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_SCROLL_BAR, environment, parent, id, rectangle)
	{
	}

	virtual s32 getMax() const = 0;
	//! Below 1 makes the maximum 0 and disables the arrow buttons.
	virtual void setMax(s32 max) = 0;
	virtual s32 getSmallStep() const = 0;
	//! Below 1 gives 10.
	virtual void setSmallStep(s32 step) = 0;
	virtual s32 getLargeStep() const = 0;
	//! Below 1 gives 50.
	virtual void setLargeStep(s32 step) = 0;
	virtual s32 getPos() const = 0;
	//! Limited to 0 and the maximum; posts no event.
	virtual void setPos(s32 pos) = 0;
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_GUI_IGUITAB_H_INCLUDED
#define RUV_GUI_IGUITAB_H_INCLUDED

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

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

	//! The page's index in its tab control, -1 before it is placed in one.
	virtual s32 getNumber() const = 0;
	virtual void setDrawBackground(bool draw = true) = 0;
	virtual void setBackgroundColor(video::SColor c) = 0;
	virtual bool isDrawingBackground() const = 0;
	virtual video::SColor getBackgroundColor() const = 0;
	virtual void setTextColor(video::SColor c) = 0;
	virtual video::SColor getTextColor() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

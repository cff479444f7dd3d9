#ifndef RUV_GUI_IGUIINOUTFADER_H_INCLUDED
#define RUV_GUI_IGUIINOUTFADER_H_INCLUDED

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace gui
{

//! Fades the screen in or out.
class IGUIInOutFader : public IGUIElement
{
public:
	IGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_IN_OUT_FADER, environment, parent, id, rectangle)
	{
	}

	//! The transparent colour of the pair.
	virtual video::SColor getColor() const = 0;
	//! The colour made opaque and made transparent.
	virtual void setColor(video::SColor color) = 0;
	virtual void setColor(video::SColor opaque, video::SColor transparent) = 0;
	virtual void fadeIn(u32 time) = 0;
	virtual void fadeOut(u32 time) = 0;
	//! True once the engine time is past the end of the fade.
	virtual bool isReady() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

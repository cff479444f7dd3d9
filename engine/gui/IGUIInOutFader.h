#ifndef RUV_GUI_IGUIINOUTFADER_H_INCLUDED
#define RUV_GUI_IGUIINOUTFADER_H_INCLUDED

#include "engine/gui/IGUIElement.h"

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
};

} // namespace gui
} // namespace ruv

#endif

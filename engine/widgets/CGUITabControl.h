#ifndef RUV_WIDGETS_CGUITABCONTROL_H_INCLUDED
#define RUV_WIDGETS_CGUITABCONTROL_H_INCLUDED

#include "engine/gui/IGUITabControl.h"

namespace ruv
{
namespace gui
{

//! A tab control; it keeps its background and border flags.
class CGUITabControl : public IGUITabControl
{
public:
	CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle, bool fillBackground = true, bool border = true, s32 id = -1);

private:
	bool FillBackground;
	bool Border;
};

} // namespace gui
} // namespace ruv

#endif

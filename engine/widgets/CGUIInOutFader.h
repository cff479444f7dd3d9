#ifndef RUV_WIDGETS_CGUIINOUTFADER_H_INCLUDED
#define RUV_WIDGETS_CGUIINOUTFADER_H_INCLUDED

#include "engine/gui/IGUIInOutFader.h"

namespace ruv
{
namespace gui
{

//! A fader over its rectangle.
class CGUIInOutFader : public IGUIInOutFader
{
public:
	CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
};

} // namespace gui
} // namespace ruv

#endif

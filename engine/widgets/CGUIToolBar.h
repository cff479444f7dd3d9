#ifndef RUV_WIDGETS_CGUITOOLBAR_H_INCLUDED
#define RUV_WIDGETS_CGUITOOLBAR_H_INCLUDED

#include "engine/gui/IGUIToolBar.h"

namespace ruv
{
namespace gui
{

//! A tool bar.
class CGUIToolBar : public IGUIToolBar
{
public:
	CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_GUIPARENTAREA_H_INCLUDED
#define RUV_WIDGETS_GUIPARENTAREA_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! The whole area of parent in its own coordinates; empty without a parent.
//! Elements made without a rectangle (modal screens, dialogs) cover it.
inline core::rect<s32> parentArea(IGUIElement* parent)
{
	if (!parent)
		return core::rect<s32>(0, 0, 0, 0);
	const core::rect<s32>& r = parent->getAbsolutePosition();
	return core::rect<s32>(0, 0, r.getWidth(), r.getHeight());
}

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_WIDGETFONT_H_INCLUDED
#define RUV_WIDGETS_WIDGETFONT_H_INCLUDED

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"

namespace ruv
{
namespace gui
{

//! The font a text widget draws with: its override font, else the skin's
//! default font, else none (no environment or no skin).
inline IGUIFont* activeFont(IGUIFont* overrideFont, IGUIEnvironment* environment)
{
	if (overrideFont)
		return overrideFont;
	IGUISkin* skin = environment ? environment->getSkin() : nullptr;
	return skin ? skin->getFont() : nullptr;
}

} // namespace gui
} // namespace ruv

#endif

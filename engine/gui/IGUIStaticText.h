#ifndef RUV_GUI_IGUISTATICTEXT_H_INCLUDED
#define RUV_GUI_IGUISTATICTEXT_H_INCLUDED

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace gui
{

class IGUIFont;

//! A text that the user cannot edit.
class IGUIStaticText : public IGUIElement
{
public:
	IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_STATIC_TEXT, environment, parent, id, rectangle)
	{
	}

	virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
	virtual void setOverrideColor(video::SColor color) = 0;
	virtual void setBackgroundColor(video::SColor color) = 0;
	virtual void setWordWrap(bool enable) = 0;
	//! The height of the text in pixels.
	virtual s32 getTextHeight() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

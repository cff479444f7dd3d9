#ifndef RUV_GUI_IGUITOOLBAR_H_INCLUDED
#define RUV_GUI_IGUITOOLBAR_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace video
{
class ITexture;
}
namespace gui
{

class IGUIButton;

//! A bar of tool buttons.
class IGUIToolBar : public IGUIElement
{
public:
	IGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TOOL_BAR, environment, parent, id, rectangle)
	{
	}

	//! The new button, held by the bar's children alone.
	virtual IGUIButton* addButton(s32 id = -1, const wchar_t* text = nullptr, const wchar_t* tooltiptext = nullptr,
		video::ITexture* img = nullptr, video::ITexture* pressedimg = nullptr, bool isPushButton = false,
		bool useAlphaChannel = false) = 0;
};

} // namespace gui
} // namespace ruv

#endif

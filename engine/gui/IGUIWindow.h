#ifndef RUV_GUI_IGUIWINDOW_H_INCLUDED
#define RUV_GUI_IGUIWINDOW_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

class IGUIButton;

//! A window with a title bar; a message box is one too.
class IGUIWindow : public IGUIElement
{
public:
	IGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		EGUI_ELEMENT_TYPE type = EGUIET_WINDOW)
		: IGUIElement(type, environment, parent, id, rectangle)
	{
	}

	virtual IGUIButton* getCloseButton() const = 0;
	virtual IGUIButton* getMinimizeButton() const = 0;
	//! The restore button.
	virtual IGUIButton* getMaximizeButton() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

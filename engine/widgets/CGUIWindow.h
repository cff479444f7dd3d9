#ifndef RUV_WIDGETS_CGUIWINDOW_H_INCLUDED
#define RUV_WIDGETS_CGUIWINDOW_H_INCLUDED

#include "engine/gui/IGUIWindow.h"

namespace ruv
{
namespace gui
{

//! A window: the skin's window background with its caption in the title bar.
class CGUIWindow : public IGUIWindow
{
public:
	CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	void draw() override;

protected:
	//! For windows of another type (the message box).
	CGUIWindow(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);
};

} // namespace gui
} // namespace ruv

#endif

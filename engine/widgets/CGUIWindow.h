#ifndef RUV_WIDGETS_CGUIWINDOW_H_INCLUDED
#define RUV_WIDGETS_CGUIWINDOW_H_INCLUDED

#include "engine/gui/IGUIWindow.h"

namespace ruv
{
namespace gui
{

//! A movable window with a caption in its title bar and a close button that
//! removes it unless its parent absorbs the closed event.
class CGUIWindow : public IGUIWindow
{
public:
	CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIWindow() override;

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	void draw() override;

	IGUIButton* getCloseButton() const override;
	IGUIButton* getMinimizeButton() const override;
	IGUIButton* getMaximizeButton() const override;

protected:
	//! For windows of another type (the message box).
	CGUIWindow(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);

	core::position2d<s32> DragStart;
	bool Dragging;
	IGUIButton* CloseButton;
	IGUIButton* MinButton;
	IGUIButton* RestoreButton;

private:
	void buildButtons();
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_CGUICOLORSELECTDIALOG_H_INCLUDED
#define RUV_WIDGETS_CGUICOLORSELECTDIALOG_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/gui/IGUIColorSelectDialog.h"

namespace ruv
{
namespace video
{
class ITexture;
}
namespace gui
{

class IGUIButton;
class IGUIEditBox;
class IGUIImage;
class IGUIScrollBar;

//! A movable dialog with a colour ring and value rows for alpha, red, green,
//! blue, hue, saturation and lightness; OK and Cancel report to the parent and
//! remove the dialog.
class CGUIColorSelectDialog : public IGUIColorSelectDialog
{
public:
	CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
	~CGUIColorSelectDialog() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;

	IGUIButton* getOKButton() const { return OKButton; }
	IGUIButton* getCancelButton() const { return CancelButton; }
	IGUIButton* getCloseButton() const { return CloseButton; }
	IGUIEditBox* getRowEditBox(u32 row) const { return row < Battery.size() ? Battery[row].Edit : nullptr; }
	IGUIScrollBar* getRowScrollBar(u32 row) const { return row < Battery.size() ? Battery[row].Scrollbar : nullptr; }
	video::ITexture* getColorRingTexture() const { return ColorRingTexture; }

private:
	struct SBatteryItem
	{
		IGUIEditBox* Edit;
		IGUIScrollBar* Scrollbar;
	};

	void buildColorRing(const core::dimension2d<s32>& dim, s32 supersample);
	void sendSelectedEvent();
	void sendCancelEvent();

	core::position2d<s32> DragStart;
	bool Dragging;
	IGUIButton* CloseButton;
	IGUIButton* OKButton;
	IGUIButton* CancelButton;
	core::array<SBatteryItem> Battery;
	IGUIImage* ColorRing;
	video::ITexture* ColorRingTexture;
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_CGUITABCONTROL_H_INCLUDED
#define RUV_WIDGETS_CGUITABCONTROL_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/gui/IGUITabControl.h"

namespace ruv
{
namespace gui
{

class CGUITab;
class IGUIButton;

//! Tab buttons on the top or bottom edge over one page per tab; arrow buttons
//! scroll the row when it overflows.
class CGUITabControl : public IGUITabControl
{
public:
	CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
		bool fillBackground = true, bool border = true, s32 id = -1);
	~CGUITabControl() override;

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	void removeChild(IGUIElement* child) override;
	void draw() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	IGUITab* addTab(const wchar_t* caption, s32 id = -1) override;
	s32 getTabCount() const override;
	IGUITab* getTab(s32 idx) const override;
	bool setActiveTab(s32 idx) override;
	bool setActiveTab(IGUIElement* tab) override;
	s32 getActiveTab() const override;
	void setTabHeight(s32 height) override;
	s32 getTabHeight() const override;
	void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) override;
	EGUI_ALIGNMENT getTabVerticalAlignment() const override;
	void setTabExtraWidth(s32 extraWidth) override;
	s32 getTabExtraWidth() const override;
	//! Places a page at its number (appended for -1).
	virtual void addTab(CGUITab* tab);

	IGUIButton* getLeftArrow() const { return UpButton; }
	IGUIButton* getRightArrow() const { return DownButton; }
	s32 getFirstShownTab() const { return CurrentScrollTabIndex; }

private:
	bool needScrollControl(s32 startIndex = 0, bool withScrollControl = false);
	bool selectTab(core::position2d<s32> p);
	void recalculateScrollBar();
	void scrollLeft();
	void scrollRight();
	//! The width of a tab's button; 0 for an empty slot or without a font.
	s64 tabWidth(u32 index) const;

	core::array<CGUITab*> Tabs;
	s32 ActiveTab;
	bool Border;
	bool FillBackground;
	bool ScrollControl;
	s32 TabHeight;
	EGUI_ALIGNMENT VerticalAlignment;
	IGUIButton* UpButton;
	IGUIButton* DownButton;
	s32 TabMaxWidth;
	s32 CurrentScrollTabIndex;
	s32 TabExtraWidth;
};

} // namespace gui
} // namespace ruv

#endif

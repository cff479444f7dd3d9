#ifndef RUV_WIDGETS_CGUILISTBOX_H_INCLUDED
#define RUV_WIDGETS_CGUILISTBOX_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/gui/IGUIListBox.h"

namespace ruv
{
namespace gui
{

class IGUIFont;
class IGUIScrollBar;

//! A list of lines with optional icons and colours, a scroll bar shown when the
//! lines do not fit, selection by pointer, keys and typed letters.
class CGUIListBox : public IGUIListBox
{
public:
	CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool clip = true, bool drawBackground = false, bool moveOverSelect = false);
	~CGUIListBox() override;

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	void draw() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	u32 getItemCount() const override;
	const wchar_t* getListItem(u32 id) const override;
	u32 addItem(const wchar_t* text) override;
	u32 addItem(const wchar_t* text, s32 icon) override;
	void removeItem(u32 index) override;
	s32 getIcon(u32 index) const override;
	void setSpriteBank(IGUISpriteBank* bank) override;
	void clear() override;
	s32 getSelected() const override;
	void setSelected(s32 index) override;
	void setAutoScrollEnabled(bool scroll) override;
	bool isAutoScrollEnabled() const override;
	void setItemOverrideColor(u32 index, const video::SColor& color) override;
	void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, const video::SColor& color) override;
	void clearItemOverrideColor(u32 index) override;
	void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) override;
	bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
	video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const override;
	video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const override;
	void setItem(u32 index, const wchar_t* text, s32 icon) override;
	s32 insertItem(u32 index, const wchar_t* text, s32 icon) override;
	void swapItems(u32 index1, u32 index2) override;

	IGUISpriteBank* getSpriteBank() const { return IconBank; }
	IGUIScrollBar* getScrollBar() const { return ScrollBar; }
	s32 getItemHeight() const { return ItemHeight; }

private:
	struct ListItem
	{
		struct Override
		{
			bool Use = false;
			video::SColor Color;
		};

		core::stringw text;
		s32 icon = -1;
		Override OverrideColors[EGUI_LBC_COUNT];
	};

	void recalculateItemHeight();
	void recalculateItemWidth(s32 icon);
	void selectNew(s32 ypos, bool onlyHover);
	void recalculateScrollPos();
	bool getSerializationLabels(EGUI_LISTBOX_COLOR colorType, core::stringc& useColorLabel,
		core::stringc& colorLabel) const;
	//! Keys that move the selection; true when it handled the key.
	bool moveSelectionByKey(s32 key);
	void searchByLetter(wchar_t c);
	//! The colour of the kind an item is drawn in.
	video::SColor itemColor(u32 index, EGUI_LISTBOX_COLOR colorType) const;

	core::array<ListItem> Items;
	s32 Selected;
	s32 ItemHeight;
	s32 TotalItemHeight;
	s32 ItemsIconWidth;
	IGUIFont* Font;
	IGUISpriteBank* IconBank;
	IGUIScrollBar* ScrollBar;
	bool Selecting;
	bool DrawBack;
	bool MoveOverSelect;
	u32 SelectTime;
	bool AutoScroll;
	core::stringw KeyBuffer;
	u32 LastKeyTime;
};

} // namespace gui
} // namespace ruv

#endif

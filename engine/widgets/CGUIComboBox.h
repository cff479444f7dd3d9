#ifndef RUV_WIDGETS_CGUICOMBOBOX_H_INCLUDED
#define RUV_WIDGETS_CGUICOMBOBOX_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/gui/IGUIComboBox.h"

namespace ruv
{
namespace gui
{

class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

//! One text chosen out of a list: keys and the wheel step through it, a button
//! opens a drop-down list box below it.
class CGUIComboBox : public IGUIComboBox
{
public:
	CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	const wchar_t* getText() const override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	u32 getItemCount() const override;
	const wchar_t* getItem(u32 idx) const override;
	u32 addItem(const wchar_t* text) override;
	void removeItem(u32 idx) override;
	void clear() override;
	s32 getSelected() const override;
	void setSelected(s32 idx) override;
	void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;

	//! The open drop-down list; null while it is closed.
	IGUIListBox* getListBox() const { return ListBox; }
	IGUIButton* getListButton() const { return ListButton; }

private:
	void openCloseMenu();
	void sendSelectionChangedEvent();
	//! Keeps the selection within the items and reports a change from old.
	void clampAndReport(s32 old);
	bool isInList(const IGUIElement* e) const;

	IGUIButton* ListButton;
	IGUIStaticText* SelectedText;
	IGUIListBox* ListBox;
	core::array<core::stringw> Items;
	s32 Selected;
	bool HasFocus;
	IGUIElement* LastFocus;
	EGUI_ALIGNMENT HAlign;
	EGUI_ALIGNMENT VAlign;
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_CGUICONTEXTMENU_H_INCLUDED
#define RUV_WIDGETS_CGUICONTEXTMENU_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/gui/IGUIContextMenu.h"

namespace ruv
{
namespace gui
{

class IGUIFont;

//! A pop-up list of commands with separators, check marks and sub menus, which
//! are context menus themselves driven by the top menu. A menu that allows the
//! focus removes itself once the focus leaves it.
class CGUIContextMenu : public IGUIContextMenu
{
public:
	CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool getFocus = true, bool allowFocus = true);
	~CGUIContextMenu() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void setVisible(bool visible) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	u32 getItemCount() const override;
	u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
		bool checked = false) override;
	void addSeparator() override;
	const wchar_t* getItemText(u32 idx) const override;
	void setItemText(u32 idx, const wchar_t* text) override;
	bool isItemEnabled(u32 idx) const override;
	void setItemEnabled(u32 idx, bool enabled) override;
	void setItemChecked(u32 idx, bool enabled) override;
	bool isItemChecked(u32 idx) const override;
	void removeItem(u32 idx) override;
	void removeAllItems() override;
	s32 getSelectedItem() const override;
	s32 getItemCommandId(u32 idx) const override;
	void setItemCommandId(u32 idx, s32 id) override;
	IGUIContextMenu* getSubMenu(u32 idx) const override;

	//! The item's sub menu becomes menu (none for null); the menu is not made a child.
	virtual void setSubMenu(u32 index, CGUIContextMenu* menu);
	virtual void recalculateSize();
	//! Highlights the item under the point; true when one was hit.
	virtual bool highlight(const core::position2d<s32>& p, bool canOpenSubMenu);
	//! 0 nothing, 1 an item was selected, 2 the item cannot be selected.
	virtual u32 sendClick(const core::position2d<s32>& p);
	virtual core::rect<s32> getHRect(u32 item, const core::rect<s32>& absolute) const;
	virtual core::rect<s32> getRect(u32 item, const core::rect<s32>& absolute) const;

	bool hasOpenSubMenu() const;
	void closeAllSubMenus();
	//! Receives the selection of a menu without a parent, here and in every sub menu.
	void setEventParent(IGUIElement* parent);

protected:
	struct SItem
	{
		core::stringw Text;
		bool IsSeparator = false;
		bool Enabled = true;
		bool Checked = false;
		core::dimension2d<s32> Dim;
		s32 PosY = 0;
		CGUIContextMenu* SubMenu = nullptr;
		s32 CommandID = -1;
	};

	//! For menus of another type (the menu bar).
	CGUIContextMenu(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle, bool getFocus, bool allowFocus);

	//! The skin's menu font; a change takes it with a reference and lays the menu out again.
	void refreshFont();

	s32 HighLighted;
	core::array<SItem> Items;
	core::position2d<s32> Pos;
	u32 ChangeTime;
	IGUIElement* EventParent;
	bool AllowFocus;
	IGUIFont* LastFont;

private:
	void construct(bool getFocus);
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_GUI_IGUICONTEXTMENU_H_INCLUDED
#define RUV_GUI_IGUICONTEXTMENU_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A menu of commands; a menu bar is one too.
class IGUIContextMenu : public IGUIElement
{
public:
	IGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		EGUI_ELEMENT_TYPE type = EGUIET_CONTEXT_MENU)
		: IGUIElement(type, environment, parent, id, rectangle)
	{
	}

	virtual u32 getItemCount() const = 0;
	//! A null text adds a separator; the new item's index.
	virtual u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
		bool checked = false) = 0;
	virtual void addSeparator() = 0;
	//! Null past the last item.
	virtual const wchar_t* getItemText(u32 idx) const = 0;
	virtual void setItemText(u32 idx, const wchar_t* text) = 0;
	virtual bool isItemEnabled(u32 idx) const = 0;
	virtual void setItemEnabled(u32 idx, bool enabled) = 0;
	virtual void setItemChecked(u32 idx, bool enabled) = 0;
	virtual bool isItemChecked(u32 idx) const = 0;
	virtual void removeItem(u32 idx) = 0;
	virtual void removeAllItems() = 0;
	//! The highlighted item, -1 for none.
	virtual s32 getSelectedItem() const = 0;
	//! -1 past the last item.
	virtual s32 getItemCommandId(u32 idx) const = 0;
	virtual void setItemCommandId(u32 idx, s32 id) = 0;
	virtual IGUIContextMenu* getSubMenu(u32 idx) const = 0;
};

} // namespace gui
} // namespace ruv

#endif

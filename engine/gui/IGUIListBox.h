#ifndef RUV_GUI_IGUILISTBOX_H_INCLUDED
#define RUV_GUI_IGUILISTBOX_H_INCLUDED

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace gui
{

class IGUISpriteBank;

//! The colours an item of a list box may override.
enum EGUI_LISTBOX_COLOR
{
	EGUI_LBC_TEXT = 0,
	EGUI_LBC_TEXT_HIGHLIGHT,
	EGUI_LBC_ICON,
	EGUI_LBC_ICON_HIGHLIGHT,
	EGUI_LBC_COUNT
};

//! A list of selectable lines.
class IGUIListBox : public IGUIElement
{
public:
	IGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_LIST_BOX, environment, parent, id, rectangle)
	{
	}

	virtual u32 getItemCount() const = 0;
	//! Null past the last item.
	virtual const wchar_t* getListItem(u32 id) const = 0;
	virtual u32 addItem(const wchar_t* text) = 0;
	virtual u32 addItem(const wchar_t* text, s32 icon) = 0;
	virtual void removeItem(u32 index) = 0;
	//! -1 past the last item.
	virtual s32 getIcon(u32 index) const = 0;
	//! The bank of the lines' icons; null for none.
	virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
	virtual void clear() = 0;
	virtual s32 getSelected() const = 0;
	virtual void setSelected(s32 index) = 0;
	virtual void setAutoScrollEnabled(bool scroll) = 0;
	virtual bool isAutoScrollEnabled() const = 0;
	virtual void setItemOverrideColor(u32 index, const video::SColor& color) = 0;
	virtual void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, const video::SColor& color) = 0;
	virtual void clearItemOverrideColor(u32 index) = 0;
	virtual void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) = 0;
	virtual bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const = 0;
	virtual video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const = 0;
	virtual video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const = 0;
	virtual void setItem(u32 index, const wchar_t* text, s32 icon) = 0;
	//! Past the last item it appends; the new item's index.
	virtual s32 insertItem(u32 index, const wchar_t* text, s32 icon) = 0;
	virtual void swapItems(u32 index1, u32 index2) = 0;
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_GUI_IGUICOMBOBOX_H_INCLUDED
#define RUV_GUI_IGUICOMBOBOX_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A drop-down selection.
class IGUIComboBox : public IGUIElement
{
public:
	IGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_COMBO_BOX, environment, parent, id, rectangle)
	{
	}

	virtual u32 getItemCount() const = 0;
	//! Null past the last item.
	virtual const wchar_t* getItem(u32 idx) const = 0;
	virtual u32 addItem(const wchar_t* text) = 0;
	virtual void removeItem(u32 idx) = 0;
	virtual void clear() = 0;
	virtual s32 getSelected() const = 0;
	virtual void setSelected(s32 idx) = 0;
	virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
};

} // namespace gui
} // namespace ruv

#endif

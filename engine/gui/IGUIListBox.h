#ifndef RUV_GUI_IGUILISTBOX_H_INCLUDED
#define RUV_GUI_IGUILISTBOX_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

class IGUISpriteBank;

//! A list of selectable lines.
class IGUIListBox : public IGUIElement
{
public:
	IGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_LIST_BOX, environment, parent, id, rectangle)
	{
	}

	//! The bank of the lines' icons; null for none.
	virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
};

} // namespace gui
} // namespace ruv

#endif

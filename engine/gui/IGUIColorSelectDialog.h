#ifndef RUV_GUI_IGUICOLORSELECTDIALOG_H_INCLUDED
#define RUV_GUI_IGUICOLORSELECTDIALOG_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A dialog for picking a colour.
class IGUIColorSelectDialog : public IGUIElement
{
public:
	IGUIColorSelectDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_COLOR_SELECT_DIALOG, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

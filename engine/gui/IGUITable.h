#ifndef RUV_GUI_IGUITABLE_H_INCLUDED
#define RUV_GUI_IGUITABLE_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! Rows and columns of cells.
class IGUITable : public IGUIElement
{
public:
	IGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TABLE, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

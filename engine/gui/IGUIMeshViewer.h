#ifndef RUV_GUI_IGUIMESHVIEWER_H_INCLUDED
#define RUV_GUI_IGUIMESHVIEWER_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! Shows a mesh.
class IGUIMeshViewer : public IGUIElement
{
public:
	IGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_MESH_VIEWER, environment, parent, id, rectangle)
	{
	}
};

} // namespace gui
} // namespace ruv

#endif

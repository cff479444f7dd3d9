#ifndef RUV_GUI_IGUIMESHVIEWER_H_INCLUDED
#define RUV_GUI_IGUIMESHVIEWER_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace scene
{
class IAnimatedMesh;
}
namespace video
{
class SMaterial;
}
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

	virtual void setMesh(scene::IAnimatedMesh* mesh) = 0;
	virtual scene::IAnimatedMesh* getMesh() const = 0;
	virtual void setMaterial(const video::SMaterial& material) = 0;
	virtual const video::SMaterial& getMaterial() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

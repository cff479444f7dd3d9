#ifndef RUV_NODES_ISHADOWVOLUMESCENENODE_H_INCLUDED
#define RUV_NODES_ISHADOWVOLUMESCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

class IMesh;

//! Stencil shadow volumes of its parent's mesh, one per shadow-casting light.
class IShadowVolumeSceneNode : public ISceneNode
{
public:
	IShadowVolumeSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id)
		: ISceneNode(parent, mgr, id, core::vector3df(0, 0, 0))
	{
	}

	virtual void setShadowMesh(const IMesh* mesh) = 0;
	virtual void updateShadowVolumes() = 0;
};

} // namespace scene
} // namespace ruv

#endif

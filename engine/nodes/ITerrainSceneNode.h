#ifndef RUV_NODES_ITERRAINSCENENODE_H_INCLUDED
#define RUV_NODES_ITERRAINSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A height-map terrain with level of detail.
class ITerrainSceneNode : public ISceneNode
{
public:
	ITerrainSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
		const core::vector3df& scale)
		: ISceneNode(id, position, rotation, scale)
	{
	}
};

} // namespace scene
} // namespace ruv

#endif

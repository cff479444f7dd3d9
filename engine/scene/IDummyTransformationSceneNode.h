#ifndef RUV_SCENE_IDUMMYTRANSFORMATIONSCENENODE_H_INCLUDED
#define RUV_SCENE_IDUMMYTRANSFORMATIONSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A grouping node that also stores a whole relative matrix given by its user.
class IDummyTransformationSceneNode : public ISceneNode
{
public:
	IDummyTransformationSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
		const core::vector3df& scale)
		: ISceneNode(id, position, rotation, scale)
	{
	}

	//! Writing through it changes only the stored matrix, not the node's components.
	virtual core::matrix4& getRelativeTransformationMatrix() = 0;
	//! Stores m and takes the node's position, rotation and scale from it.
	virtual void setRelativeTransformationMatrix(const core::matrix4& m) = 0;
};

} // namespace scene
} // namespace ruv

#endif

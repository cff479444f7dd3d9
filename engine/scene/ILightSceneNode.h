#ifndef RUV_SCENE_ILIGHTSCENENODE_H_INCLUDED
#define RUV_SCENE_ILIGHTSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"
#include "engine/video/SLight.h"

namespace ruv
{
namespace scene
{

//! A dynamic light placed in the scene.
class ILightSceneNode : public ISceneNode
{
public:
	ILightSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
		const core::vector3df& scale)
		: ISceneNode(id, position, rotation, scale)
	{
	}

	//! Copies every field; nothing else changes until the next update.
	virtual void setLightData(const video::SLight& light) = 0;
	virtual const video::SLight& getLightData() const = 0;
	virtual video::SLight& getLightData() = 0;
};

} // namespace scene
} // namespace ruv

#endif

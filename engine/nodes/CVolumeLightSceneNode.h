#ifndef RUV_NODES_CVOLUMELIGHTSCENENODE_H_INCLUDED
#define RUV_NODES_CVOLUMELIGHTSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace scene
{

//! A volume of light drawn as blended quads (type "cube"); detached at construction.
class CVolumeLightSceneNode : public ISceneNode
{
public:
	CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot, video::SColor tail,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
		: ISceneNode(id, position, core::quaternion(rotation), scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif

#ifndef RUV_NODES_CBILLBOARDSCENENODE_H_INCLUDED
#define RUV_NODES_CBILLBOARDSCENENODE_H_INCLUDED

#include "engine/core/dimension2d.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace scene
{

//! A camera-facing rectangle (type "bill"); detached at construction.
class CBillboardSceneNode : public ISceneNode
{
public:
	CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2d<f32>& size,
		video::SColor colorTop, video::SColor colorBottom)
		: ISceneNode(id, position, core::quaternion(), core::vector3df(1.f, 1.f, 1.f)), Box(-1.f, -1.f, -1.f, 1.f,
			1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif

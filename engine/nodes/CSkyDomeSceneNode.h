#ifndef RUV_NODES_CSKYDOMESCENENODE_H_INCLUDED
#define RUV_NODES_CSKYDOMESCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A textured dome around the camera (type "sky_"); detached at construction.
class CSkyDomeSceneNode : public ISceneNode
{
public:
	CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
		f64 spherePercentage, s32 id)
		: ISceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
		  Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SKY_BOX; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif

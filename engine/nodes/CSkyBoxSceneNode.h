#ifndef RUV_NODES_CSKYBOXSCENENODE_H_INCLUDED
#define RUV_NODES_CSKYBOXSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! Six textured faces around the camera (type "sky_"); detached at construction.
class CSkyBoxSceneNode : public ISceneNode
{
public:
	CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right,
		video::ITexture* front, video::ITexture* back, s32 id)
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

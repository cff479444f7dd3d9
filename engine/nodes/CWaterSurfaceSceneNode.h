#ifndef RUV_NODES_CWATERSURFACESCENENODE_H_INCLUDED
#define RUV_NODES_CWATERSURFACESCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

class IMesh;

//! A waving water surface over a mesh (type "watr"); it attaches itself to the parent.
class CWaterSurfaceSceneNode : public ISceneNode
{
public:
	CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode* parent,
		ISceneManager* mgr, s32 id, const core::vector3df& position, const core::vector3df& rotation,
			const core::vector3df& scale)
		: ISceneNode(parent, mgr, id, position, core::quaternion(rotation), scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_WATER_SURFACE; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif

#ifndef RUV_NODES_CSPHERESCENENODE_H_INCLUDED
#define RUV_NODES_CSPHERESCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A sphere (type "sphr"); it attaches itself to the parent.
class CSphereSceneNode : public ISceneNode
{
public:
	CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
		: ISceneNode(parent, mgr, id, position, core::quaternion(rotation), scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SPHERE; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif

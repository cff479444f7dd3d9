#ifndef RUV_NODES_CCUBESCENENODE_H_INCLUDED
#define RUV_NODES_CCUBESCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A cube of the given size (type "cube"); detached at construction.
class CCubeSceneNode : public ISceneNode
{
public:
	CCubeSceneNode(f32 size, s32 id, const core::vector3df& position, const core::vector3df& rotation,
		const core::vector3df& scale)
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

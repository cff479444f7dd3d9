#ifndef RUV_SKINNED_CANIMATEDMESHSCENENODE_H_INCLUDED
#define RUV_SKINNED_CANIMATEDMESHSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

class IAnimatedMesh;

//! A node playing a frame-animated or skinned mesh (type "amsh"); detached at construction.
class CAnimatedMeshSceneNode : public ISceneNode
{
public:
	CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
		const core::quaternion& rotation, const core::vector3df& scale)
		: ISceneNode(id, position, rotation, scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_MESH; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif

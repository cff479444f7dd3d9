#ifndef RUV_SKINNED_CSKINNEDMESHSCENENODE_H_INCLUDED
#define RUV_SKINNED_CSKINNEDMESHSCENENODE_H_INCLUDED

#include "engine/skinned/CAnimatedMeshSceneNode.h"

namespace ruv
{
namespace scene
{

//! An animated mesh node with a plainer drawing for a skeleton-driven skinned mesh: the
//! relative transformation as world, no joint modes and no debug views but the box.
class CSkinnedMeshSceneNode : public CAnimatedMeshSceneNode
{
public:
	using CAnimatedMeshSceneNode::CAnimatedMeshSceneNode;

	void render(void* renderData) override;
	//! The local box, untransformed.
	const core::aabbox3df& getTransformedBoundingBox() const override { return getBoundingBox(); }
};

} // namespace scene
} // namespace ruv

#endif

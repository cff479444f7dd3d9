#ifndef RUV_SKINNED_IANIMATEDMESHSCENENODE_H_INCLUDED
#define RUV_SKINNED_IANIMATEDMESHSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

class IAnimatedMesh;

//! A scene node that plays an animated mesh.
class IAnimatedMeshSceneNode : public ISceneNode
{
public:
	using ISceneNode::ISceneNode;

	//! The mesh played; no reference is added.
	virtual IAnimatedMesh* getMesh() const = 0;
	virtual f32 getFrameNr() const = 0;
	//! The first and last frame of the current loop.
	virtual s32 getStartFrame() const = 0;
	virtual s32 getEndFrame() const = 0;
};

} // namespace scene
} // namespace ruv

#endif

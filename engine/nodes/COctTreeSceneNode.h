#ifndef RUV_NODES_COCTTREESCENENODE_H_INCLUDED
#define RUV_NODES_COCTTREESCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

class IMesh;

//! A mesh node drawing through an octree (type "octt"); detached at construction.
class COctTreeSceneNode : public ISceneNode
{
public:
	COctTreeSceneNode(s32 id, s32 minimalPolysPerNode)
		: ISceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
		  Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_OCT_TREE; }

	//! Builds the octree from the mesh; false when nothing was built.
	bool createTree(IMesh* mesh) { return false; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif

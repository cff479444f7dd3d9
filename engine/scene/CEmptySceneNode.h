#ifndef RUV_SCENE_CEMPTYSCENENODE_H_INCLUDED
#define RUV_SCENE_CEMPTYSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A grouping node that draws nothing (type "emty"); the base of the asset scene nodes.
class CEmptySceneNode : public ISceneNode
{
public:
	//! Under parent, culling off.
	CEmptySceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id);
	//! Detached, with the base node's culling.
	explicit CEmptySceneNode(s32 id);

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_EMPTY; }

	using ISceneNode::clone;
	//! A copy under newParent (or this node's parent) carrying that tree's manager
	//! (newManager, or this node's, when there is no parent); detached copies hold one
	//! reference for the caller.
	virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif

#include "engine/animators/CCameraTargetTrackerSceneNode.h"

namespace ruv
{
namespace scene
{

CCameraTargetTrackerSceneNode::CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position,
	ISceneNode* target)
	: CCameraSceneNode(id, position, core::vector3df(0, 0, 100)), TargetNode(target)
{
	if (TargetNode)
		TargetNode->grab();
}

CCameraTargetTrackerSceneNode::~CCameraTargetTrackerSceneNode()
{
	if (TargetNode)
		TargetNode->drop();
}

void CCameraTargetTrackerSceneNode::OnRegisterSceneNode()
{
	if (TargetNode)
		setTarget(TargetNode->getAbsolutePosition());
	CCameraSceneNode::OnRegisterSceneNode();
}

} // namespace scene
} // namespace ruv

#include "engine/scene/CEmptySceneNode.h"

namespace ruv
{
namespace scene
{

CEmptySceneNode::CEmptySceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id)
	: ISceneNode(parent, mgr, id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
	  Box(core::vector3df(-1.f, -1.f, -1.f), core::vector3df(1.f, 1.f, 1.f))
{
	setAutomaticCulling(EAC_OFF);
}

CEmptySceneNode::CEmptySceneNode(s32 id)
	: ISceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
	  Box(core::vector3df(-1.f, -1.f, -1.f), core::vector3df(1.f, 1.f, 1.f))
{
}

ISceneNode* CEmptySceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	ISceneNode* parent = newParent ? newParent : Parent;
	ISceneManager* manager = newManager ? newManager : SceneManager;
	CEmptySceneNode* copy = new (EMH_DEFAULT) CEmptySceneNode(parent, manager, ID);
	copy->cloneMembers(this);
	copy->Box = Box;
	// cloneMembers left the copy without a manager: every node of it takes the tree's
	copy->setSceneManager(parent ? parent->getSceneManager() : manager);
	if (parent)
		copy->drop();
	return copy;
}

} // namespace scene
} // namespace ruv

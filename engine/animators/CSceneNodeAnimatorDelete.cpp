#include "engine/animators/CSceneNodeAnimatorDelete.h"

#include "engine/scene/ISceneManager.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace scene
{

void CSceneNodeAnimatorDelete::animateNode(ISceneNode* node, u32 timeMs)
{
	// a signed difference, so that a clock that wrapped never makes the time look passed
	if (!node || !SceneManager || (s32)(timeMs - DeleteTime) <= 0)
		return;
	if (!SceneManager->getParameters()->getAttributeAsBool("RUV_Editor"))
		SceneManager->addToDeletionQueue(node);
}

ISceneNodeAnimator* CSceneNodeAnimatorDelete::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorDelete(SceneManager, DeleteTime);
}

} // namespace scene
} // namespace ruv

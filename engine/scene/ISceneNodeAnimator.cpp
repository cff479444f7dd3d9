#include "engine/scene/ISceneNodeAnimator.h"

#include "engine/scene/ITimelineController.h"

namespace ruv
{
namespace scene
{

const c8* const SceneNodeAnimatorTypeNames[] = {"flyCircle", "flyStraight", "followSpline", "rotation", "texture",
	"deletion", "collisionResponse", "cameraFPS", "cameraMaya", nullptr};

ISceneNodeAnimator::~ISceneNodeAnimator()
{
	if (TimelineCtrl)
		TimelineCtrl->drop();
}

// A null controller is guarded: the clip calls would otherwise dereference it.
void ISceneNodeAnimator::setAnimationClip(s32 index)
{
	if (TimelineCtrl)
		TimelineCtrl->setClip(index);
}

s32 ISceneNodeAnimator::setAnimationClip(const c8* name)
{
	return TimelineCtrl ? TimelineCtrl->setClip(name) : -1;
}

s32 ISceneNodeAnimator::getAnimationClipIndex(const c8* name)
{
	return TimelineCtrl ? TimelineCtrl->getClipIndex(name) : -1;
}

void ISceneNodeAnimator::setTimelineCtrl(ITimelineController* ctrl)
{
	// grab first: the controller may be the one already held
	if (ctrl)
		ctrl->grab();
	if (TimelineCtrl)
		TimelineCtrl->drop();
	TimelineCtrl = ctrl;
}

} // namespace scene
} // namespace ruv

// The scene manager's animators, camera controls and default factories: they are
// made from the animator classes of this area.
#include "engine/scene/CSceneManager.h"

#include "engine/animators/CCameraTargetTrackerSceneNode.h"
#include "engine/animators/CDefaultSceneNodeAnimatorFactory.h"
#include "engine/animators/CSceneNodeAnimatorCameraFPS.h"
#include "engine/animators/CSceneNodeAnimatorCameraMaya.h"
#include "engine/animators/CSceneNodeAnimatorCollisionResponse.h"
#include "engine/animators/CSceneNodeAnimatorDelete.h"
#include "engine/animators/CSceneNodeAnimatorFlyCircle.h"
#include "engine/animators/CSceneNodeAnimatorFlyStraight.h"
#include "engine/animators/CSceneNodeAnimatorFollowSpline.h"
#include "engine/animators/CSceneNodeAnimatorRotation.h"
#include "engine/animators/CSceneNodeAnimatorTexture.h"
#include "engine/os/os.h"
#include "engine/scene/CDefaultSceneNodeFactory.h"

namespace ruv
{
namespace scene
{

void CSceneManager::registerStockFactories()
{
	ISceneNodeFactory* nodeFactory = new (EMH_DEFAULT) CDefaultSceneNodeFactory(this);
	registerSceneNodeFactory(nodeFactory);
	nodeFactory->drop();

	ISceneNodeAnimatorFactory* animatorFactory = new (EMH_DEFAULT) CDefaultSceneNodeAnimatorFactory(this,
		CursorControl);
	registerSceneNodeAnimatorFactory(animatorFactory);
	animatorFactory->drop();
}

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3df& rotationPerSecond)
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorRotation(os::Timer::getTime(), core::quaternion(rotationPerSecond));
}

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
	const core::vector3df& direction)
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorFlyCircle(os::Timer::getTime(), center, radius, speed, direction);
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3df& startPoint,
	const core::vector3df& endPoint, u32 timeForWay, bool loop)
{
	return new (EMH_DEFAULT)
		CSceneNodeAnimatorFlyStraight(startPoint, endPoint, timeForWay, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>& textures,
	s32 timePerFrame, bool loop)
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorTexture(textures, timePerFrame, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createDeleteAnimator(u32 timeMs)
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorDelete(this, os::Timer::getTime() + timeMs);
}

ISceneNodeAnimator* CSceneManager::createCollisionResponseAnimator(ITriangleSelector* world, ISceneNode* sceneNode,
	const core::vector3df& ellipsoidRadius, const core::vector3df& gravityPerSecond,
	const core::vector3df& ellipsoidTranslation, f32 slidingValue)
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorCollisionResponse(this, world, sceneNode, ellipsoidRadius,
		gravityPerSecond, ellipsoidTranslation, slidingValue);
}

ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32 startTime,
	const core::array<core::vector3df>& points, f32 speed, f32 tightness)
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorFollowSpline(startTime, points, speed, tightness);
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeTargetTraker(ISceneNode* parent, const core::vector3df& position,
	ISceneNode* target, s32 id)
{
	if (!parent)
		parent = this;
	CCameraTargetTrackerSceneNode* camera = new (EMH_DEFAULT) CCameraTargetTrackerSceneNode(id, position, target);
	parent->addChild(camera);
	setActiveCamera(camera);
	camera->drop();
	return camera;
}

namespace
{

// A plain camera under parent with a control animator, which it keeps.
ICameraSceneNode* addControlledCamera(CSceneManager* mgr, ISceneNode* parent, s32 id, ISceneNodeAnimator* control)
{
	CCameraSceneNode* camera = new (EMH_DEFAULT) CCameraSceneNode(id, core::vector3df(0, 0, 0), core::vector3df(0,
		0, 100));
	parent->addChild(camera);
	camera->addAnimator(control);
	control->drop();
	mgr->setActiveCamera(camera);
	camera->drop();
	return camera;
}

} // namespace

ICameraSceneNode* CSceneManager::addCameraSceneNodeMaya(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
	f32 translationSpeed, s32 id)
{
	return addControlledCamera(this, parent ? parent : this, id,
		new (EMH_DEFAULT) CSceneNodeAnimatorCameraMaya(CursorControl, rotateSpeed, zoomSpeed, translationSpeed));
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
	SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement, f32 jumpSpeed)
{
	return addControlledCamera(this, parent ? parent : this, id,
		new (EMH_DEFAULT) CSceneNodeAnimatorCameraFPS(CursorControl, rotateSpeed, moveSpeed, jumpSpeed, keyMapArray,
			keyMapSize, noVerticalMovement));
}

} // namespace scene
} // namespace ruv

#include "engine/animators/CDefaultSceneNodeAnimatorFactory.h"

#include "engine/animators/CSceneNodeAnimatorCameraFPS.h"
#include "engine/animators/CSceneNodeAnimatorCameraMaya.h"
#include "engine/os/ICursorControl.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"

#include <cstring>

namespace ruv
{
namespace scene
{

CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(ISceneManager* mgr,
	gui::ICursorControl* cursorControl)
	: Manager(mgr), CursorControl(cursorControl)
{
	if (CursorControl)
		CursorControl->grab();
}

CDefaultSceneNodeAnimatorFactory::~CDefaultSceneNodeAnimatorFactory()
{
	if (CursorControl)
		CursorControl->drop();
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type,
	ISceneNode* target)
{
	ISceneNodeAnimator* animator = nullptr;
	switch (type)
	{
	case ESNAT_FLY_CIRCLE:
		animator = Manager->createFlyCircleAnimator(core::vector3df(0, 0, 0), 10.f, 0.001f, core::vector3df(0, 1, 0));
		break;
	case ESNAT_FLY_STRAIGHT:
		animator = Manager->createFlyStraightAnimator(core::vector3df(0, 0, 0), core::vector3df(100, 100, 100), 10000,
			true);
		break;
	case ESNAT_FOLLOW_SPLINE:
	{
		core::array<core::vector3df> points;
		points.push_back(core::vector3df(0, 0, 0));
		points.push_back(core::vector3df(10, 5, 10));
		animator = Manager->createFollowSplineAnimator(0, points, 1.f, 0.5f);
		break;
	}
	case ESNAT_ROTATION:
		animator = Manager->createRotationAnimator(core::vector3df(0.3f, 0, 0));
		break;
	case ESNAT_TEXTURE:
	{
		core::array<video::ITexture*> textures;
		animator = Manager->createTextureAnimator(textures, 250, true);
		break;
	}
	case ESNAT_DELETION:
		animator = Manager->createDeleteAnimator(5000);
		break;
	case ESNAT_COLLISION_RESPONSE:
		animator = Manager->createCollisionResponseAnimator(nullptr, target, core::vector3df(30, 60, 30),
			core::vector3df(0, -100, 0), core::vector3df(0, 0, 0), 0.0005f);
		break;
	case ESNAT_CAMERA_FPS:
		animator = new (EMH_DEFAULT) CSceneNodeAnimatorCameraFPS(CursorControl, 100.f, 500.f, 0.f, nullptr, 0, false);
		break;
	case ESNAT_CAMERA_MAYA:
		animator = new (EMH_DEFAULT) CSceneNodeAnimatorCameraMaya(CursorControl, -1500.f, 200.f, 1500.f);
		break;
	default:
		return nullptr;
	}
	if (animator && target)
		target->addAnimator(animator);
	return animator;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName,
	ISceneNode* target)
{
	if (!typeName)
		return nullptr;
	return createSceneNodeAnimator(getTypeFromName(typeName), target);
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(u32 index) const
{
	return index < (u32)ESNAT_COUNT ? (ESCENE_NODE_ANIMATOR_TYPE)index : ESNAT_UNKNOWN;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(u32 index) const
{
	return index < (u32)ESNAT_COUNT ? SceneNodeAnimatorTypeNames[index] : nullptr;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(
	ESCENE_NODE_ANIMATOR_TYPE type) const
{
	return (type >= 0 && type < ESNAT_COUNT) ? SceneNodeAnimatorTypeNames[type] : nullptr;
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getTypeFromName(const c8* name) const
{
	if (name)
		for (s32 i = 0; i < ESNAT_COUNT; ++i)
			if (!std::strcmp(name, SceneNodeAnimatorTypeNames[i]))
				return (ESCENE_NODE_ANIMATOR_TYPE)i;
	return ESNAT_UNKNOWN;
}

} // namespace scene
} // namespace ruv

#include "engine/animators/CSceneNodeAnimatorCollisionResponse.h"

#include "engine/animators/AnimatorTime.h"
#include "engine/collision/CollisionMath.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace scene
{

CSceneNodeAnimatorCollisionResponse::CSceneNodeAnimatorCollisionResponse(ISceneManager* scenemanager,
	ITriangleSelector* world, ISceneNode* object, const core::vector3df& ellipsoidRadius,
	const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingSpeed)
	: Radius(ellipsoidRadius), Gravity(gravityPerSecond * 0.001f), Translation(ellipsoidTranslation), World(world),
	  Object(nullptr), SceneManager(scenemanager), LastTime(0), FallStartTime(0), SlidingSpeed(slidingSpeed),
	  Falling(false), IsCamera(false), AnimateCameraTarget(true)
{
	const core::vector3df zero(0.f, 0.f, 0.f);
	RefTriangle.set(zero, zero, zero);
	if (World)
		World->grab();
	setNode(object);
}

CSceneNodeAnimatorCollisionResponse::~CSceneNodeAnimatorCollisionResponse()
{
	if (World)
		World->drop();
}

void CSceneNodeAnimatorCollisionResponse::setWorld(ITriangleSelector* newWorld)
{
	Falling = false;
	LastTime = FallStartTime = os::Timer::getTime();
	// the new world is held before the old one is released: they may be the same selector,
	// on which this animator holds the last reference
	if (newWorld)
		newWorld->grab();
	if (World)
		World->drop();
	World = newWorld;
}

void CSceneNodeAnimatorCollisionResponse::setNode(ISceneNode* node)
{
	Object = node;
	if (Object)
	{
		LastPosition = Object->getPosition();
		IsCamera = Object->getType() == ESNT_CAMERA;
	}
	LastTime = FallStartTime = os::Timer::getTime();
}

void CSceneNodeAnimatorCollisionResponse::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	if (node != Object)
	{
		setNode(node);
		return;
	}
	if (!World)
		return;

	const u32 diff = elapsedSince(timeMs, LastTime);
	LastTime = timeMs;

	const core::vector3df pos = Object->getPosition();
	const core::vector3df vel = pos - LastPosition;

	// the product of two millisecond spans outgrows 32 bits within a minute of falling
	const f32 factor = Falling ? (f32)((u64)diff * (u64)elapsedSince(timeMs, FallStartTime)) : 1.f;
	// a gravity or a translation that is not finite (from a file, or grown so) would leave the
	// node at NaN for good: it counts as none, as an unusable radius does
	const core::vector3df zero(0.f, 0.f, 0.f);
	const core::vector3df scaled = Gravity * factor;
	const core::vector3df g = isFinite(scaled) ? scaled : zero;
	const core::vector3df translation = isFinite(Translation) ? Translation : zero;

	if (!isNearlyZero(vel + g))
	{
		ISceneCollisionManager* collision = SceneManager ? SceneManager->getSceneCollisionManager() : nullptr;
		if (collision)
		{
			core::triangle3df triangle = RefTriangle;
			bool f = false;
			core::vector3df newPos = collision->getCollisionResultPosition(World, LastPosition - translation, Radius,
				vel, triangle, f, SlidingSpeed, g);
			newPos += translation;

			if (f)
			{
				if (!Falling)
					FallStartTime = timeMs;
				Falling = true;
			}
			else
				Falling = false;
			if (isFinite(newPos))
				Object->setPosition(newPos);
		}
	}

	if (AnimateCameraTarget && IsCamera)
	{
		// the camera keeps looking the same way: its target moves by what the collision changed
		ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(Object);
		const core::vector3df correction = Object->getPosition() - LastPosition - vel;
		camera->setTarget(camera->getTarget() + correction);
	}

	LastPosition = Object->getPosition();
}

void CSceneNodeAnimatorCollisionResponse::serializeAttributes(io::IAttributes* out,
	io::SAttributeReadWriteOptions* options) const
{
	out->addVector3d("Radius", Radius, false);
	out->addVector3d("Gravity", Gravity, false);
	out->addVector3d("Translation", Translation, false);
	out->addBool("AnimateCameraTarget", AnimateCameraTarget, false);
}

void CSceneNodeAnimatorCollisionResponse::deserializeAttributes(io::IAttributes* in,
	io::SAttributeReadWriteOptions* options)
{
	Radius = in->getAttributeAsVector3d("Radius");
	Gravity = in->getAttributeAsVector3d("Gravity");
	Translation = in->getAttributeAsVector3d("Translation");
	AnimateCameraTarget = in->getAttributeAsBool("AnimateCameraTarget");
}

ISceneNodeAnimator* CSceneNodeAnimatorCollisionResponse::createClone()
{
	CSceneNodeAnimatorCollisionResponse* clone = new (EMH_DEFAULT) CSceneNodeAnimatorCollisionResponse(SceneManager,
		World, Object, Radius, Gravity * 1000.0f, Translation, SlidingSpeed);
	return clone;
}

} // namespace scene
} // namespace ruv

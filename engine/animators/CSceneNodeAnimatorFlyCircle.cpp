#include "engine/animators/CSceneNodeAnimatorFlyCircle.h"

#include "engine/animators/AnimatorTime.h"
#include "engine/animators/CameraControl.h"
#include "engine/scene/ISceneNode.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace scene
{

CSceneNodeAnimatorFlyCircle::CSceneNodeAnimatorFlyCircle(u32 startTime, const core::vector3df& center, f32 radius,
	f32 speed, const core::vector3df& direction)
	: Center(center), Direction(direction), BasisU(0, 0, 0), BasisV(0, 0, 0), Radius(radius), Speed(speed),
	  StartTime(startTime)
{
	init();
}

void CSceneNodeAnimatorFlyCircle::init()
{
	Direction = unitOrZero(Direction);
	BasisV = unitOrZero(Direction.crossProduct(Direction.Y != 0 ? core::vector3df(50, 0, 0) :
		core::vector3df(0, 50, 0)));
	BasisU = unitOrZero(Direction.crossProduct(BasisV));
}

void CSceneNodeAnimatorFlyCircle::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const f32 t = (f32)elapsedSince(timeMs, StartTime) * Speed;
	const f32 s = std::sin(t);
	const f32 c = std::cos(t);
	node->setPosition(Center + (BasisV * s + BasisU * c) * Radius);
}

void CSceneNodeAnimatorFlyCircle::serializeAttributes(io::IAttributes* out,
	io::SAttributeReadWriteOptions* options) const
{
	out->addVector3d("Center", Center, false);
	out->addFloat("Radius", Radius, false);
	out->addFloat("Speed", Speed, false);
	out->addVector3d("Direction", Direction, false);
}

void CSceneNodeAnimatorFlyCircle::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	Center = in->getAttributeAsVector3d("Center");
	Radius = in->getAttributeAsFloat("Radius");
	Speed = in->getAttributeAsFloat("Speed");
	Direction = in->getAttributeAsVector3d("Direction");
	StartTime = 0;
	if (Direction.equals(core::vector3df(0, 0, 0), 0.000001f))
		Direction.set(0, 1, 0);
	init();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyCircle::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction);
}

} // namespace scene
} // namespace ruv

#include "engine/animators/CSceneNodeAnimatorRotation.h"

#include "engine/animators/AnimatorTime.h"
#include "engine/scene/ISceneNode.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace scene
{

CSceneNodeAnimatorRotation::CSceneNodeAnimatorRotation(u32 startTime, const core::quaternion& rotation)
	: Rotation(rotation), LastTime(startTime)
{
	prepareStep();
}

void CSceneNodeAnimatorRotation::prepareStep()
{
	// the rotation is taken as a turn whatever its length: axis from X, Y, Z, angle from W
	const core::vector3df v(Rotation.X, Rotation.Y, Rotation.Z);
	const f32 len = std::sqrt(v.dotProduct(v));
	if (!(len > 0.f) || !std::isfinite(len) || !std::isfinite(Rotation.W))
	{
		Axis.set(0, 0, 0);
		HalfAngle = 0.f;
		return;
	}
	Axis = v * (1.f / len);
	HalfAngle = std::atan2(len, Rotation.W);
}

core::quaternion CSceneNodeAnimatorRotation::power(const core::vector3df& axis, f32 halfAngle, f32 f)
{
	const f32 a = halfAngle * f;
	const f32 s = std::sin(a);
	return core::quaternion(axis.X * s, axis.Y * s, axis.Z * s, std::cos(a));
}

void CSceneNodeAnimatorRotation::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || timeMs == LastTime)
		return;
	const f32 f = (f32)elapsedSince(timeMs, LastTime) / 10.f;
	LastTime = timeMs;
	if (f == 0.f)
		return;
	// turning, not adding: a sum of quaternions would scale and shear the node
	core::quaternion q = node->getRotation() * power(Axis, HalfAngle, f);
	const f32 sq = q.dotProduct(q);
	if (sq > 0.f && std::isfinite(sq))
		q *= 1.f / std::sqrt(sq);
	node->setRotation(q);
}

void CSceneNodeAnimatorRotation::serializeAttributes(io::IAttributes* out,
	io::SAttributeReadWriteOptions* options) const
{
	out->addQuaternion("Rotation", Rotation, false);
}

void CSceneNodeAnimatorRotation::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	Rotation = in->getAttributeAsQuaternion("Rotation");
	prepareStep();
}

ISceneNodeAnimator* CSceneNodeAnimatorRotation::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorRotation(LastTime, Rotation);
}

} // namespace scene
} // namespace ruv

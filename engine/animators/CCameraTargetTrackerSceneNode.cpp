#include "engine/animators/CCameraTargetTrackerSceneNode.h"

#include <cmath>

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
	TargetNode = nullptr;
}

void CCameraTargetTrackerSceneNode::render(void* renderData)
{
	if (TargetNode)
	{
		Target = TargetNode->getAbsolutePosition();
		updateAbsolutePosition(false);
		const core::vector3df d = Target - getAbsolutePosition();
		const f64 sr = std::sin(d.X * 0.5), cr = std::cos(d.X * 0.5);
		const f64 sp = std::sin(d.Y * 0.5), cp = std::cos(d.Y * 0.5);
		const f64 sy = std::sin(d.Z * 0.5), cy = std::cos(d.Z * 0.5);
		core::quaternion q((f32)(sr * cp * cy - cr * sp * sy), (f32)(cr * sp * cy + sr * cp * sy),
			(f32)(cr * cp * sy - sr * sp * cy), (f32)(cr * cp * cy + sr * sp * sy));
		const f32 n = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
		if (n != 1.f)
			q *= 1.f / std::sqrt(n);
		// written straight in: the rotation is not marked changed
		Rotation = q;
	}
	CCameraSceneNode::render(nullptr);
}

} // namespace scene
} // namespace ruv

#include "game/world/CustomCameraSceneNode.h"

using namespace ruv;

CustomCameraSceneNode::CustomCameraSceneNode(s32 id, const core::vector3df& position, const core::vector3df& lookat)
	: scene::CCameraSceneNode(id, position, lookat)
{
	// the engine camera built its projection before this part existed: it is corrected from
	// the next recalculation on
	fov = CCameraSceneNode::getFOV();
}

CustomCameraSceneNode::~CustomCameraSceneNode() {}

f32 CustomCameraSceneNode::getFOV() const
{
	return fov;
}

void CustomCameraSceneNode::setFOV(f32 value)
{
	OnSetFOV(value);
	CCameraSceneNode::setFOV(value);
}

void CustomCameraSceneNode::recalculateProjectionMatrix()
{
	CCameraSceneNode::recalculateProjectionMatrix();
	OnRecalculateProjectionMatrix(this);
}

void CustomCameraSceneNode::EnableProjectionCorrection()
{
	active = true;
	fov = CCameraSceneNode::getFOV();
	recalculateProjectionMatrix();
}

#include "game/world/CustomCameraSceneNode.h"

using namespace ruv;

CustomCameraSceneNode::CustomCameraSceneNode(s32 id, const core::vector3df& position, const core::vector3df& lookat)
	: scene::CCameraSceneNode(id, position, lookat), Correcting(false), Fov(CCameraSceneNode::getFOV())
{
}

CustomCameraSceneNode::~CustomCameraSceneNode() {}

f32 CustomCameraSceneNode::getFOV() const
{
	return Fov;
}

void CustomCameraSceneNode::setFOV(f32 fov)
{
	Fov = fov;
	CCameraSceneNode::setFOV(fov);
}

void CustomCameraSceneNode::recalculateProjectionMatrix()
{
	CCameraSceneNode::recalculateProjectionMatrix();
}

void CustomCameraSceneNode::EnableProjectionCorrection()
{
	Correcting = true;
	Fov = CCameraSceneNode::getFOV();
}

#include "game/graphics/CustomColladaCameraSceneNode.h"

CustomColladaCameraSceneNode::CustomColladaCameraSceneNode(
	const ruv::collada::CColladaDatabase& db, ruv::collada::SCamera& camera)
	: ruv::collada::CCameraSceneNode(db, camera)
{
}

CustomColladaCameraSceneNode::~CustomColladaCameraSceneNode() {}

ruv::f32 CustomColladaCameraSceneNode::getFOV() const { return fov; }

void CustomColladaCameraSceneNode::setFOV(ruv::f32 value)
{
	OnSetFOV(value);
	ruv::collada::CCameraSceneNode::setFOV(value);
}

void CustomColladaCameraSceneNode::recalculateProjectionMatrix()
{
	ruv::collada::CCameraSceneNode::recalculateProjectionMatrix();
	OnRecalculateProjectionMatrix(this);
}

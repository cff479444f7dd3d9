#include "engine/scene/CDummyTransformationSceneNode.h"

namespace ruv
{
namespace scene
{

CDummyTransformationSceneNode::CDummyTransformationSceneNode(s32 id)
	: IDummyTransformationSceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
	  Box(core::vector3df(-1.f, -1.f, -1.f), core::vector3df(1.f, 1.f, 1.f))
{
	setAutomaticCulling(EAC_OFF);
}

void CDummyTransformationSceneNode::setRelativeTransformationMatrix(const core::matrix4& m)
{
	RelativeTransformationMatrix = m;
	setPosition(m.getTranslation());
	setRotation(getRotationFromMatrix(m));
	setScale(getScaleFromMatrix(m));
}

ISceneNode* CDummyTransformationSceneNode::clone()
{
	CDummyTransformationSceneNode* copy = new (EMH_DEFAULT) CDummyTransformationSceneNode(ID);
	copy->cloneMembers(this);
	copy->RelativeTransformationMatrix = RelativeTransformationMatrix;
	copy->Box = Box;
	return copy;
}

} // namespace scene
} // namespace ruv

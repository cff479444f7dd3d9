#ifndef RUV_ANIMATORS_CSCENENODEANIMATORROTATION_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORROTATION_H_INCLUDED

#include "engine/core/quaternion.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Turns its node at a rotation per second.
class CSceneNodeAnimatorRotation : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorRotation(u32 startTime, const core::quaternion& rotationPerSecond)
	{
	}

	void animateNode(ISceneNode* node, u32 timeMs) override {}
	//! Not copied yet.
	ISceneNodeAnimator* createClone() override { return nullptr; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_ROTATION; }
};

} // namespace scene
} // namespace ruv

#endif

#ifndef RUV_ANIMATORS_CSCENENODEANIMATORFLYSTRAIGHT_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORFLYSTRAIGHT_H_INCLUDED

#include "engine/core/vector3d.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Moves its node from a start to an end point.
class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint, const core::vector3df& endPoint,
		u32 timeForWay, bool loop, u32 startTime)
	{
	}

	void animateNode(ISceneNode* node, u32 timeMs) override {}
	//! Not copied yet.
	ISceneNodeAnimator* createClone() override { return nullptr; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }
};

} // namespace scene
} // namespace ruv

#endif

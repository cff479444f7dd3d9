#ifndef RUV_ANIMATORS_CSCENENODEANIMATORFOLLOWSPLINE_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORFOLLOWSPLINE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/vector3d.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Moves its node along a spline through points.
class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFollowSpline(s32 startTime, const core::array<core::vector3df>& points, f32 speed, f32 tightness)
	{
	}

	void animateNode(ISceneNode* node, u32 timeMs) override {}
	//! Not copied yet.
	ISceneNodeAnimator* createClone() override { return nullptr; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FOLLOW_SPLINE; }
};

} // namespace scene
} // namespace ruv

#endif

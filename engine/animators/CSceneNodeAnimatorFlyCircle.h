#ifndef RUV_ANIMATORS_CSCENENODEANIMATORFLYCIRCLE_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORFLYCIRCLE_H_INCLUDED

#include "engine/core/vector3d.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Moves its node on a circle.
class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFlyCircle(u32 startTime, const core::vector3df& center, f32 radius, f32 speed,
		const core::vector3df& direction)
	{
	}

	void animateNode(ISceneNode* node, u32 timeMs) override {}
	//! Not copied yet.
	ISceneNodeAnimator* createClone() override { return nullptr; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_CIRCLE; }
};

} // namespace scene
} // namespace ruv

#endif

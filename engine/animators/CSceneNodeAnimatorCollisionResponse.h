#ifndef RUV_ANIMATORS_CSCENENODEANIMATORCOLLISIONRESPONSE_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORCOLLISIONRESPONSE_H_INCLUDED

#include "engine/core/vector3d.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Moves its node as an ellipsoid that slides along the world's triangles.
class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorCollisionResponse(ISceneManager* mgr, ITriangleSelector* world, ISceneNode* node,
		const core::vector3df& ellipsoidRadius, const core::vector3df& gravityPerSecond,
			const core::vector3df& ellipsoidTranslation, f32 slidingValue)
	{
	}

	void animateNode(ISceneNode* node, u32 timeMs) override {}
	//! Not copied yet.
	ISceneNodeAnimator* createClone() override { return nullptr; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_COLLISION_RESPONSE; }
};

} // namespace scene
} // namespace ruv

#endif

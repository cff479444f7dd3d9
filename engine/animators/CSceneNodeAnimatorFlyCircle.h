#ifndef RUV_ANIMATORS_CSCENENODEANIMATORFLYCIRCLE_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORFLYCIRCLE_H_INCLUDED

#include "engine/core/vector3d.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Moves its node on a circle about Center, perpendicular to Direction.
class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator
{
public:
	//! The direction is kept as given, the zero vector included.
	CSceneNodeAnimatorFlyCircle(u32 startTime, const core::vector3df& center, f32 radius, f32 speed,
		const core::vector3df& direction);

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! A loaded circle counts its angle from time 0; a zero direction becomes +Y.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_CIRCLE; }

	const core::vector3df& getBasisU() const { return BasisU; }
	const core::vector3df& getBasisV() const { return BasisV; }

private:
	//! Unit direction and the two unit vectors of the circle's plane.
	void init();

	core::vector3df Center;
	core::vector3df Direction;
	core::vector3df BasisU;
	core::vector3df BasisV;
	f32 Radius;
	f32 Speed;
	u32 StartTime;
};

} // namespace scene
} // namespace ruv

#endif

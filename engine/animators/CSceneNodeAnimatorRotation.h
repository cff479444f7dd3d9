#ifndef RUV_ANIMATORS_CSCENENODEANIMATORROTATION_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORROTATION_H_INCLUDED

#include "engine/core/quaternion.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Turns its node by Rotation every 10 milliseconds.
class CSceneNodeAnimatorRotation : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorRotation(u32 startTime, const core::quaternion& rotation);

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_ROTATION; }

	//! Rotation turned f times as far about its own axis.
	static core::quaternion power(const core::vector3df& axis, f32 halfAngle, f32 f);

private:
	//! Axis and half angle of Rotation, which every step scales.
	void prepareStep();

	core::quaternion Rotation;
	u32 LastTime;
	core::vector3df Axis;
	f32 HalfAngle;
};

} // namespace scene
} // namespace ruv

#endif

#ifndef RUV_ANIMATORS_CSCENENODEANIMATORFOLLOWSPLINE_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORFOLLOWSPLINE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/vector3d.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Moves its node along a closed cardinal spline through Points, Speed segments a second.
class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFollowSpline(u32 startTime, const core::array<core::vector3df>& points, f32 speed = 1.f,
		f32 tightness = 0.5f);

	//! Flag 2 of the options writes a spare zero point after the list.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Flag 2 of the options drops up to two zero points from the end of a list of more than two.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FOLLOW_SPLINE; }

	//! The point of the curve at a number of segments travelled; false (and p untouched)
	//! when there are no points or the number is not finite.
	bool getPointAt(f32 segments, core::vector3df& p) const;
	const core::array<core::vector3df>& getPoints() const { return Points; }

private:
	core::array<core::vector3df> Points;
	f32 Speed;
	f32 Tightness;
	u32 StartTime;
};

} // namespace scene
} // namespace ruv

#endif

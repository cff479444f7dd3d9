#ifndef RUV_ANIMATORS_CSCENENODEANIMATORFLYSTRAIGHT_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORFLYSTRAIGHT_H_INCLUDED

#include "engine/core/vector3d.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Moves its node from Start to End in TimeForWay milliseconds, once or over and over.
class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint, const core::vector3df& endPoint,
		u32 timeForWay, bool loop, u32 startTime);

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }

private:
	void recalculateImidiateValues();

	core::vector3df Start;
	core::vector3df End;
	core::vector3df UnitDirection;
	f32 PathLength;
	f32 UnitsPerMs;
	u32 StartTime;
	u32 TimeForWay;
	bool Loop;
};

} // namespace scene
} // namespace ruv

#endif

#include "engine/animators/CSceneNodeAnimatorFlyStraight.h"

#include "engine/animators/AnimatorTime.h"
#include "engine/scene/ISceneNode.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace scene
{

CSceneNodeAnimatorFlyStraight::CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint,
	const core::vector3df& endPoint, u32 timeForWay, bool loop, u32 startTime)
	: Start(startPoint), End(endPoint), StartTime(startTime), TimeForWay(timeForWay), Loop(loop)
{
	recalculateImidiateValues();
}

void CSceneNodeAnimatorFlyStraight::recalculateImidiateValues()
{
	const core::vector3df d = End - Start;
	const f32 sq = d.dotProduct(d);
	PathLength = std::sqrt(sq);
	// a way of no time has no speed (it would be a division by zero)
	UnitsPerMs = TimeForWay ? PathLength / (f32)TimeForWay : 0.f;
	UnitDirection = sq != 0.f ? d * (1.f / PathLength) : d;
}

void CSceneNodeAnimatorFlyStraight::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const u32 t = elapsedSince(timeMs, StartTime);
	if (!Loop && t >= TimeForWay)
	{
		node->setPosition(End);
		return;
	}
	// a looping way of no time keeps the node on its start
	const f32 r = TimeForWay ? (f32)std::fmod((f64)(f32)t, (f64)(f32)TimeForWay) : 0.f;
	node->setPosition(Start + UnitDirection * (r * UnitsPerMs));
}

void CSceneNodeAnimatorFlyStraight::serializeAttributes(io::IAttributes* out,
	io::SAttributeReadWriteOptions* options) const
{
	out->addVector3d("Start", Start, false);
	out->addVector3d("End", End, false);
	out->addInt("TimeForWay", (s32)TimeForWay, false);
	out->addBool("Loop", Loop, false);
}

void CSceneNodeAnimatorFlyStraight::deserializeAttributes(io::IAttributes* in,
	io::SAttributeReadWriteOptions* options)
{
	Start = in->getAttributeAsVector3d("Start");
	End = in->getAttributeAsVector3d("End");
	TimeForWay = (u32)in->getAttributeAsInt("TimeForWay");
	Loop = in->getAttributeAsBool("Loop");
	recalculateImidiateValues();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyStraight::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime);
}

} // namespace scene
} // namespace ruv

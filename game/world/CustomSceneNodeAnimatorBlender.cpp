#include "game/world/CustomSceneNodeAnimatorBlender.h"

using namespace ruv;

CustomSceneNodeAnimatorBlender::CustomSceneNodeAnimatorBlender() {}

CustomSceneNodeAnimatorBlender::~CustomSceneNodeAnimatorBlender() {}

void CustomSceneNodeAnimatorBlender::SetWeights(float first, float second)
{
	if (Weights.size() < 2)
		return;
	Weights[0] = first;
	Weights[1] = second;
}

void CustomSceneNodeAnimatorBlender::computeAnimationValues(u32 timeMs)
{
	if (!enabled)
		collada::CSceneNodeAnimatorBlender::computeAnimationValues(timeMs);
	else
		blendFiltered(timeMs, false);
}

void CustomSceneNodeAnimatorBlender::applyAnimationValues(u32 timeMs)
{
	if (!enabled)
		collada::CSceneNodeAnimatorBlender::applyAnimationValues(timeMs);
	else
		blendFiltered(timeMs, true);
}

void CustomSceneNodeAnimatorBlender::blendFiltered(u32 timeMs, bool apply) { blend(timeMs, apply, indices, count); }

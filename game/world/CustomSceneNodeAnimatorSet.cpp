#include "game/world/CustomSceneNodeAnimatorSet.h"

using namespace ruv;

CustomSceneNodeAnimatorSet::CustomSceneNodeAnimatorSet(collada::CAnimationSet* set)
	: collada::CSceneNodeAnimatorSet(set)
{
}

CustomSceneNodeAnimatorSet::~CustomSceneNodeAnimatorSet() {}

void CustomSceneNodeAnimatorSet::computeAnimationValues(u32 timeMs)
{
	if (!enabled)
		collada::CSceneNodeAnimatorSet::computeAnimationValues(timeMs);
	else
		sampleFiltered(timeMs, false);
}

void CustomSceneNodeAnimatorSet::applyAnimationValues(u32 timeMs)
{
	if (!enabled)
		collada::CSceneNodeAnimatorSet::applyAnimationValues(timeMs);
	else
		sampleFiltered(timeMs, true);
}

void CustomSceneNodeAnimatorSet::sampleFiltered(u32 timeMs, bool apply) { sample(timeMs, apply, indices, count); }

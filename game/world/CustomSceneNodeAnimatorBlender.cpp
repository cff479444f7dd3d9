#include "game/world/CustomSceneNodeAnimatorBlender.h"

#include "engine/collada/CAnimationTrack.h"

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

void CustomSceneNodeAnimatorBlender::blendFiltered(u32 timeMs, bool apply)
{
	const u32 n = CompiledChildren;
	if (!n || Children.size() < n || Weights.size() < n)
		return;
	for (u32 c = 0; c < n; ++c)
		if (Weights[c] != 0.f)
			Children[c]->computeAnimationValues(timeMs);
	f32 sum = 0.f;
	for (u32 c = 0; c < n; ++c)
		sum += Weights[c];
	if (sum == 0.f)
		Weights[0] = 1.f;
	else
		for (u32 c = 0; c < n; ++c)
			Weights[c] /= sum;
	collada::ISceneNodeAnimator* first = Children[0];
	const u32 targets = CompiledTargets < Targets.size() ? CompiledTargets : Targets.size();
	for (int k = 0; k < count; ++k)
	{
		const u32 t = static_cast<u32>(indices[k]);
		if (t >= targets || !Targets[t] || (!apply && isObjectTarget(static_cast<s32>(t))))
			continue;
		const animation_track::CAnimationTrackEx* h = first->getAnimationTrackEx(static_cast<s32>(t));
		if (!h)
			continue;
		if (apply)
			h->applyBlendedValue(Blocks[t], Weights.pointer(), static_cast<s32>(n), Targets[t]);
		else
			h->getBlendedValue(Blocks[t], Weights.pointer(), static_cast<s32>(n), Targets[t]);
	}
}

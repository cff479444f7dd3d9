#include "game/world/CustomSceneNodeAnimatorSnapShot.h"

#include "engine/collada/CAnimationTrack.h"

#include <cstring>
#include <utility>

using namespace ruv;

CustomSceneNodeAnimatorSnapShot::CustomSceneNodeAnimatorSnapShot(collada::CAnimationSet* set)
	: CustomSceneNodeAnimatorSet(set)
{
}

CustomSceneNodeAnimatorSnapShot::~CustomSceneNodeAnimatorSnapShot()
{
	delete[] captureBuffer;
	delete[] capturedTargets;
}

void CustomSceneNodeAnimatorSnapShot::PrepareForCapture(scene::ISceneNode* root)
{
	onBind(root);
	delete[] captureBuffer;
	delete[] capturedTargets;
	const s32 size = getTargetsSize();
	captureSize = size > 0 ? static_cast<u32>(size) : 0;
	captureBuffer = captureSize ? new u8[captureSize]() : nullptr;
	capturedCount = getTargetCount();
	capturedTargets = capturedCount > 0 ? new void*[capturedCount] : nullptr;
	for (s32 i = 0; i < capturedCount; ++i)
		capturedTargets[i] = getTarget(i);
	// a real unbind: the snapshot must not stay among the nodes' bound animators
	forceUnbindAll();
}

void CustomSceneNodeAnimatorSnapShot::CaptureFrame()
{
	u32 at = 0;
	for (s32 i = 0; i < capturedCount; ++i)
	{
		const animation_track::CAnimationTrackEx* track = getAnimationTrackEx(i);
		const s32 size = getTargetSize(i);
		if (!capturedTargets[i] || !track || size <= 0 || at + static_cast<u32>(size) > captureSize)
			continue;
		track->retrieveValue(capturedTargets[i], captureBuffer + at);
		at += static_cast<u32>(size);
	}
}

void CustomSceneNodeAnimatorSnapShot::GetBufferFrom(CustomSceneNodeAnimatorSnapShot* other)
{
	if (!other || other == this)
		return;
	std::swap(captureBuffer, other->captureBuffer);
	std::swap(captureSize, other->captureSize);
}

void CustomSceneNodeAnimatorSnapShot::computeAnimationValues(u32)
{
	u32 at = 0;
	const s32 targets = getTargetCount();
	for (s32 i = 0; i < capturedCount; ++i)
	{
		const s32 size = getTargetSize(i);
		if (!capturedTargets[i] || size <= 0 || at + static_cast<u32>(size) > captureSize)
			continue;
		if (i < targets && Targets[i])
			std::memcpy(Targets[i], captureBuffer + at, static_cast<size_t>(size));
		at += static_cast<u32>(size);
	}
}

void CustomSceneNodeAnimatorSnapShot::applyAnimationValues(u32) {}

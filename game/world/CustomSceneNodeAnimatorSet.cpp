#include "game/world/CustomSceneNodeAnimatorSet.h"

#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CAnimationTrack.h"
#include "engine/scene/ITimelineController.h"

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

void CustomSceneNodeAnimatorSet::sampleFiltered(u32 timeMs, bool apply)
{
	collada::ISceneNodeAnimator::updateTime(timeMs);
	const scene::ITimelineController* ctrl = getTimelineCtrl();
	const s32 t = ctrl ? ctrl->CurrentTime : (Length > 0 ? static_cast<s32>(timeMs % static_cast<u32>(Length)) : 0);
	const bool interpolate = InterpolationMode != 1;
	collada::CColladaDatabase* db = Set->getDatabase(CurrentAnimation);
	if (!db)
		return;
	const collada::SCollada* root = db->getRoot();
	const bool shared = root && root->Word12 != 0;
	const collada::CResImage& img = db->image();
	const s32 targets = getTargetCount();
	for (int k = 0; k < count; ++k)
	{
		const s32 c = indices[k];
		void* target = c < targets ? Targets[c] : nullptr;
		if (!target || (!apply && isObjectTarget(c)))
			continue;
		const collada::CAnimationSet::SBinding* b = Set->getBinding(ChannelOffset + c);
		const animation_track::CAnimationTrackEx* handler = Set->getAnimationTrackEx(c);
		if (!b || !handler)
			continue;
		if (b->DefaultValue)
		{
			if (apply)
				handler->applyRestValue(b->DefaultValue, target);
			else
				handler->getRestValue(b->DefaultValue, target);
		}
		const animation_track::CAnimationTrackEx* own = b->Track;
		if (b->Kind != 2 || !b->Animation || !own)
			continue;
		s32& key = shared ? KeySlots[0] : KeySlots[c];
		if (b->Keys.Count > 0)
		{
			if (apply)
				own->applyValueOfKeys(b->Keys, b->KeyDefault, t, target, key, interpolate);
			else
				own->getValueOfKeys(b->Keys, b->KeyDefault, t, target, key, interpolate);
		}
		else if (apply)
			own->applyValue(img, *b->Animation, t, target, key, interpolate);
		else
			own->getValue(img, *b->Animation, t, target, key, interpolate);
	}
}

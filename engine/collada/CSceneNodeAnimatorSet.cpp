#include "engine/collada/CSceneNodeAnimatorSet.h"

#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CTimelineController.h"

namespace ruv
{
namespace collada
{

CSceneNodeAnimatorSet::CSceneNodeAnimatorSet(CAnimationSet* set)
	: Set(set), ChannelOffset(0), CurrentAnimation(0)
{
	Set->grab();
	const u32 n = Set->getAnimatedTrackCount();
	Targets.set_used(n);
	KeySlots.set_used(n);
	for (u32 i = 0; i < n; ++i)
	{
		Targets[i] = nullptr;
		KeySlots[i] = 0;
	}
	CTimelineController* ctrl = new (EMH_DEFAULT) CTimelineController();
	setTimelineCtrl(ctrl);
	ctrl->drop();
	setCurrentAnimation(0);
}

CSceneNodeAnimatorSet::~CSceneNodeAnimatorSet() { Set->drop(); }

void CSceneNodeAnimatorSet::animateNode(scene::ISceneNode*, u32 timeMs) { applyAnimationValues(timeMs); }

void CSceneNodeAnimatorSet::setCurrentAnimation(s32 index)
{
	CColladaDatabase* db = Set->getDatabase(index);
	// a set without that animation (or without any) keeps what it plays
	if (!db)
		return;
	Length = Set->getAnimationLength(index);
	CurrentAnimation = index;
	ChannelOffset = index * static_cast<s32>(Set->getAnimatedTrackCount());
	CTimelineController* ctrl = dynamic_cast<CTimelineController*>(getTimelineCtrl());
	if (!ctrl)
		return;
	SLibraryAnimationClips* clips = db->getAnimationClipLibrary();
	if (clips && clips->Count > 0)
	{
		ctrl->setClipLibrary(db->image(), clips);
		ctrl->setClip(0);
	}
	else
	{
		ctrl->setClipLibrary(CResImage(), nullptr);
		ctrl->Start = 0;
		ctrl->End = 1;
		ctrl->setRange(Set->getAnimationStart(index), Set->getAnimationEnd(index));
	}
	makeEventsManager(*db);
}

s32 CSceneNodeAnimatorSet::getTargetCount()
{
	u32 n = Targets.size();
	if (Set->getAnimatedTrackCount() < n)
		n = Set->getAnimatedTrackCount();
	if (Set->getChannelCount() < n)
		n = Set->getChannelCount();
	return static_cast<s32>(n);
}

void CSceneNodeAnimatorSet::computeAnimationValues(u32 timeMs) { sample(timeMs, false); }

void CSceneNodeAnimatorSet::applyAnimationValues(u32 timeMs) { sample(timeMs, true); }

void CSceneNodeAnimatorSet::sample(u32 timeMs, bool apply, const s32* only, s32 onlyCount)
{
	if (!Set->getChannelCount() && !EventsManager)
		return;
	ISceneNodeAnimator::updateTime(timeMs);
	CColladaDatabase* db = Set->getDatabase(CurrentAnimation);
	if (!db)
		return;
	const scene::ITimelineController* ctrl = getTimelineCtrl();
	const s32 t = ctrl ? ctrl->CurrentTime : (Length > 0 ? static_cast<s32>(timeMs % static_cast<u32>(Length)) : 0);
	const SCollada* root = db->getRoot();
	const bool shared = root && root->Word12 != 0;
	const bool interpolate = InterpolationMode != 1;
	const CResImage& img = db->image();
	const s32 count = getTargetCount();
	const bool listed = onlyCount >= 0;
	const s32 walked = listed ? (only ? onlyCount : 0) : count;
	for (s32 k = 0; k < walked; ++k)
	{
		const s32 c = listed ? only[k] : k;
		if (c < 0 || c >= count)
			continue;
		void* target = Targets[c];
		if (!target || (!apply && isObjectTarget(c)))
			continue;
		const CAnimationSet::SBinding* b = Set->getBinding(ChannelOffset + c);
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
		// the animation's own handler, and its keys when they could be kept, come with the binding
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

const SChannel* CSceneNodeAnimatorSet::getAnimationTrack(s32 i) { return Set->getAnimationTrack(i); }

const animation_track::CAnimationTrackEx* CSceneNodeAnimatorSet::getAnimationTrackEx(s32 i)
{
	return Set->getAnimationTrackEx(i);
}

void CSceneNodeAnimatorSet::setTarget(s32 i, void* target)
{
	if (i >= 0 && static_cast<u32>(i) < Targets.size())
		Targets[i] = target;
}

const c8* CSceneNodeAnimatorSet::getBindURI(s32 i) { return Set->getChannelURI(static_cast<u32>(i)); }

s32 CSceneNodeAnimatorSet::getTargetSize(s32 i)
{
	const animation_track::CAnimationTrackEx* h = Set->getAnimationTrackEx(i);
	return h ? h->getValueSize() : 0;
}

s32 CSceneNodeAnimatorSet::getTargetsSize()
{
	s32 sum = 0;
	for (s32 i = 0; i < getTargetCount(); ++i)
		sum += getTargetSize(i);
	return sum;
}

s32 CSceneNodeAnimatorSet::getAnimationCount() const { return Set->getAnimationCount(); }

s32 CSceneNodeAnimatorSet::getAnimationStart(s32 i) const { return Set->getAnimationStart(i); }

s32 CSceneNodeAnimatorSet::getAnimationEnd(s32 i) const { return Set->getAnimationEnd(i); }

s32 CSceneNodeAnimatorSet::getAnimationLength(s32 i) const { return Set->getAnimationLength(i); }

const c8* CSceneNodeAnimatorSet::getAnimationVisualSceneID(s32 i) const
{
	CColladaDatabase* db = Set->getDatabase(i);
	const SVisualScene* vs = db ? db->getVisualScene(0) : nullptr;
	return vs ? db->image().text(vs->ID) : nullptr;
}

} // namespace collada
} // namespace ruv

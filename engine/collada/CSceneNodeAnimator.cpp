#include "engine/collada/CSceneNodeAnimator.h"

#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CTimelineController.h"
#include "engine/os/os.h"

namespace ruv
{
namespace collada
{

CSceneNodeAnimator::CSceneNodeAnimator(const CColladaDatabase& db, SLibraryAnimationClips* clips)
	: IObject(db), Weight(1.f), SharedKeyIndex(false), Start(0), End(0), ClipLibrary(clips)
{
	const SCollada* root = db.getRoot();
	SharedKeyIndex = root && root->Word12 != 0;
	CTimelineController* ctrl = new (EMH_DEFAULT) CTimelineController();
	if (clips && clips->Count > 0)
	{
		ctrl->setClipLibrary(db.image(), clips);
		ctrl->setClip(0);
	}
	else
		ctrl->setRange(Start, End);
	setTimelineCtrl(ctrl);
	ctrl->drop();
}

CSceneNodeAnimator::~CSceneNodeAnimator() { removeAnimationTracks(); }

void CSceneNodeAnimator::animateNode(scene::ISceneNode*, u32 timeMs) { applyAnimationValues(timeMs); }

void CSceneNodeAnimator::updateTime(u32 timeMs)
{
	if (Bindings.size())
		ISceneNodeAnimator::updateTime(timeMs);
}

void CSceneNodeAnimator::computeAnimationValues(u32 timeMs) { sample(timeMs, false); }

void CSceneNodeAnimator::applyAnimationValues(u32 timeMs) { sample(timeMs, true); }

void CSceneNodeAnimator::sample(u32 timeMs, bool apply)
{
	if (!Bindings.size())
		return;
	ISceneNodeAnimator::updateTime(timeMs);
	const scene::ITimelineController* ctrl = getTimelineCtrl();
	// without a controller the time wraps on the length; a length of 0 holds one value
	const s32 t = ctrl ? ctrl->CurrentTime : (Length > 0 ? static_cast<s32>(timeMs % static_cast<u32>(Length)) : 0);
	const bool interpolate = InterpolationMode != 1;
	for (u32 i = 0; i < Bindings.size(); ++i)
	{
		SBinding& b = Bindings[i];
		if (!b.Target || (!apply && isObjectTarget(static_cast<s32>(i))))
			continue;
		s32& key = SharedKeyIndex ? Bindings[0].Key : b.Key;
		if (Weight == 1.f)
		{
			if (apply)
				b.Track->applyValue(t, b.Target, key, interpolate);
			else
				b.Track->getValue(t, b.Target, key, interpolate);
		}
		else if (!apply)
			b.Track->getValue(t, b.Target, key, Weight, interpolate);
		// weighted applying changes nothing
	}
}

const SChannel* CSceneNodeAnimator::getAnimationTrack(s32 i)
{
	const animation_track::CAnimationTrack* t = Bindings[i].Track;
	return animation_track::channelOf(t->getImage(), *t->getAnimation());
}

const animation_track::CAnimationTrackEx* CSceneNodeAnimator::getAnimationTrackEx(s32 i)
{
	return Bindings[i].Track->getAnimationTrackEx();
}

void CSceneNodeAnimator::setTarget(s32 i, void* target) { Bindings[i].Target = target; }

const c8* CSceneNodeAnimator::getBindURI(s32 i)
{
	const SChannel* c = getAnimationTrack(i);
	return c ? Bindings[i].Track->getImage().text(c->Target) : nullptr;
}

s32 CSceneNodeAnimator::getTargetSize(s32 i) { return Bindings[i].Track->getValueSize(); }

s32 CSceneNodeAnimator::getTargetsSize()
{
	s32 sum = 0;
	for (u32 i = 0; i < Bindings.size(); ++i)
		sum += Bindings[i].Track->getValueSize();
	return sum;
}

bool CSceneNodeAnimator::canBind(s32 index) { return Bindings[index].Track->isValid(); }

void CSceneNodeAnimator::addAnimationTrack(animation_track::CAnimationTrack* track)
{
	if (!track)
		return;
	// a track without keys (or keys outside the file) has no span and stays unbound
	if (!track->isValid())
	{
		const c8* id = track->getImage().text(track->getAnimation()->ID);
		os::Printer::log("Animation keys do not fit the asset file; track left out", id ? id : "", ELL_WARNING);
		return;
	}
	track->grab();
	Bindings.push_back(SBinding{track, nullptr, 0});
	const s32 first = track->getFirstTime(), last = track->getLastTime();
	const s64 span = static_cast<s64>(last) - first;
	const s32 length = span > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<s32>(span);
	if (Bindings.size() == 1)
	{
		Start = first;
		End = last;
		Length = length;
	}
	else
	{
		Start = first < Start ? first : Start;
		End = last > End ? last : End;
		Length = length > Length ? length : Length;
	}
	if (scene::ITimelineController* ctrl = getTimelineCtrl())
		ctrl->setRange(Start, End);
}

void CSceneNodeAnimator::removeAnimationTrack(animation_track::CAnimationTrack* track)
{
	for (u32 i = 0; i < Bindings.size(); ++i)
		if (Bindings[i].Track == track)
		{
			track->drop();
			Bindings.erase(i);
			return;
		}
}

void CSceneNodeAnimator::removeAnimationTracks()
{
	for (u32 i = 0; i < Bindings.size(); ++i)
		Bindings[i].Track->drop();
	Bindings.clear();
}

} // namespace collada
} // namespace ruv

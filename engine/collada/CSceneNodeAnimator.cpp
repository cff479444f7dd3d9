#include "engine/collada/CSceneNodeAnimator.h"

#include "engine/collada/CAnimationTrack.h"
#include "engine/os/os.h"

namespace ruv
{
namespace collada
{

void FxEchoNotHandledEvents(const STriggeredEvent*, const c8* name, void*)
{
	os::Printer::log("Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback",
		name ? name : "", ELL_INFORMATION);
}

CEventsManager::CEventsManager(const CColladaDatabase& db, STimedEvents* events, EventsCallback callback, void* data)
	: Database(db), Events(events), Callback(FxEchoNotHandledEvents), Data(data)
{
	if (callback)
		Callback = callback;
}

void CEventsManager::fire(u32 from, u32 to)
{
	const CResImage& img = Database.image();
	for (u32 i = 0; Events && Callback && i < Events->Events.Count; ++i)
	{
		const STriggeredEvent* e = img.at<STriggeredEvent>(Events->Events, i);
		if (e && e->Time > from && e->Time <= to)
			Callback(e, img.text(e->Name), Data);
	}
}

CSceneNodeAnimator::CSceneNodeAnimator(const CColladaDatabase& db, SLibraryAnimationClips* clips)
	: IObject(db), Clips(clips), EventsManager(nullptr), Callback(FxEchoNotHandledEvents), CallbackData(nullptr),
	  LastTime(0)
{
}

CSceneNodeAnimator::~CSceneNodeAnimator()
{
	setEventsManager(nullptr);
	for (u32 i = 0; i < Tracks.size(); ++i)
		Tracks[i]->drop();
}

void CSceneNodeAnimator::animateNode(scene::ISceneNode*, u32 timeMs) { updateTime(timeMs); }

void CSceneNodeAnimator::updateTime(u32 timeMs)
{
	if (EventsManager && timeMs > LastTime)
		EventsManager->fire(LastTime, timeMs);
	LastTime = timeMs;
}

void CSceneNodeAnimator::addAnimationTrack(animation_track::CAnimationTrack* track)
{
	if (!track)
		return;
	track->grab();
	Tracks.push_back(track);
}

void CSceneNodeAnimator::setEventsCallback(EventsCallback callback, void* data)
{
	Callback = callback;
	CallbackData = data;
	if (EventsManager)
	{
		EventsManager->Callback = callback;
		EventsManager->Data = data;
	}
}

void CSceneNodeAnimator::setEventsManager(CEventsManager* manager)
{
	if (manager)
		manager->grab();
	if (EventsManager)
		EventsManager->drop();
	EventsManager = manager;
}

} // namespace collada
} // namespace ruv

#ifndef RUV_COLLADA_CSCENENODEANIMATOR_H_INCLUDED
#define RUV_COLLADA_CSCENENODEANIMATOR_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace collada
{

//! Called for every timed event the timeline passes.
typedef void (*EventsCallback)(const STriggeredEvent* event, const c8* name, void* data);

//! The timed events of a file with the callback that hears them.
class CEventsManager : public IReferenceCounted
{
public:
	CEventsManager(const CColladaDatabase& db, STimedEvents* events, EventsCallback callback, void* data);

	//! Fires the events whose time lies in (from, to].
	void fire(u32 from, u32 to);

	CColladaDatabase Database;
	STimedEvents* Events;
	EventsCallback Callback;
	void* Data;
};

//! The callback a file's events start with: it logs that no one handles them.
void FxEchoNotHandledEvents(const STriggeredEvent* event, const c8* name, void* data);

//! The animator of an asset file, built from its clip library; it keeps the
//! file's animation tracks and its events manager.
class CSceneNodeAnimator : public scene::ISceneNodeAnimator, public IObject
{
public:
	CSceneNodeAnimator(const CColladaDatabase& db, SLibraryAnimationClips* clips);
	~CSceneNodeAnimator() override;

	void animateNode(scene::ISceneNode* node, u32 timeMs) override;
	void updateTime(u32 timeMs) override;
	scene::ISceneNodeAnimator* createClone() override { return nullptr; }

	//! Appends the track, taking a reference.
	void addAnimationTrack(animation_track::CAnimationTrack* track);
	u32 getTrackCount() const { return Tracks.size(); }
	animation_track::CAnimationTrack* getTrack(u32 i) const { return i < Tracks.size() ? Tracks[i] : nullptr; }

	void setEventsCallback(EventsCallback callback, void* data);
	//! Holds one reference on the manager (null for none).
	void setEventsManager(CEventsManager* manager);
	CEventsManager* getEventsManager() const { return EventsManager; }
	EventsCallback getEventsCallback() const { return Callback; }
	void* getEventsCallbackData() const { return CallbackData; }

	SLibraryAnimationClips* Clips;

private:
	core::array<animation_track::CAnimationTrack*> Tracks;
	CEventsManager* EventsManager;
	EventsCallback Callback;
	void* CallbackData;
	u32 LastTime;
};

} // namespace collada
} // namespace ruv

#endif

#ifndef RUV_COLLADA_ISCENENODEANIMATOR_H_INCLUDED
#define RUV_COLLADA_ISCENENODEANIMATOR_H_INCLUDED

#include "engine/collada/CColladaDatabase.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace animation_track
{
class CAnimationTrackEx;
}

namespace collada
{

//! A timed event as its callback hears it.
struct STriggeredEvent
{
	//! Milliseconds by which the time has passed the event's time.
	s32 Elapsed;
	const c8* Name;
};

typedef void (*EventsCallback)(const STriggeredEvent& event, void* userData);

//! The default events callback: logs that no one handles the event.
void FxEchoNotHandledEvents(const STriggeredEvent& event, void* userData);

//! The timed events of one asset file with the callback that hears them.
class ISceneNodeAnimator;

class CEventsManager : public IReferenceCounted
{
public:
	CEventsManager(const CColladaDatabase& db, const STimedEvents* table, EventsCallback callback, void* userData);

	//! Delivers the events whose times lie in [from, to], ascending, each with
	//! Elapsed = base - time. Stops, answering false, once a callback left
	//! owner (when given) without this manager.
	bool deliver(s32 from, s32 to, s32 base, const ISceneNodeAnimator* owner = nullptr) const;

	CColladaDatabase Database;
	const STimedEvents* Table;
	EventsCallback Callback;
	void* UserData;
};

//! Base of the animators that play asset channels: binds each channel by its
//! type and bind URI to where its value goes, redirects targets to compatible
//! channels, and fires the timed events the timeline passes.
class ISceneNodeAnimator : public scene::ISceneNodeAnimator
{
public:
	ISceneNodeAnimator();
	~ISceneNodeAnimator() override;

	void updateTime(u32 timeMs) override;
	scene::ISceneNodeAnimator* createClone() override { return nullptr; }
	void onBind(scene::ISceneNode* node) override;
	void onUnbind(scene::ISceneNode* node) override;
	s32 getLength() const override { return Length; }

	//! The channel record of target index.
	virtual const SChannel* getAnimationTrack(s32 index) = 0;
	//! The value handler of target index (null when it has none).
	virtual const animation_track::CAnimationTrackEx* getAnimationTrackEx(s32 index) = 0;
	//! Channels of other files carry their bind URI apart: records hold offsets.
	virtual bool hasCompatibleTarget(const SChannel& channel, const c8* uri);
	virtual bool setCompatibleTarget(const SChannel& channel, const c8* uri, void* target);
	virtual void setTarget(const c8* uri, void* target);
	virtual void setTarget(s32 index, void* target) = 0;
	virtual const c8* getBindURI(s32 index) = 0;
	virtual s32 getTargetCount() = 0;
	virtual s32 getTargetSize(s32 index) = 0;
	virtual s32 getTargetsSize() = 0;
	virtual void onUnbindAll() { forceUnbindAll(); }

	//! Points target index at a value slot (a blender's buffer) rather than a bound object.
	void setSlotTarget(s32 index, void* target);
	//! Whether target index is an object (a node, a material) that only the
	//! apply operations may write; computing values skips it.
	bool isObjectTarget(s32 index) const
	{
		return index >= 0 && static_cast<u32>(index) < ObjectTargets.size() && ObjectTargets[index];
	}

	void forceBind();
	void forceUnbind(const c8* uri);
	void forceUnbindAll();
	scene::ISceneNode* getBoundNode() const { return BoundNode; }

	//! Holds one reference on the manager (null for none).
	void setEventsManager(CEventsManager* manager);
	CEventsManager* getEventsManager() const { return EventsManager; }
	//! Takes effect for events managers made afterwards and for the current one.
	void setEventsCallback(EventsCallback callback, void* userData);
	EventsCallback getEventsCallback() const { return Callback; }
	void* getEventsCallbackData() const { return CallbackUserData; }
	//! Replaces the events manager with one over the file's event table, or none.
	void makeEventsManager(const CColladaDatabase& db);

	//! 1 samples the key at or before the time, without interpolation.
	s32 InterpolationMode;

protected:
	//! Whether target index's animation can be sampled; unsampleable ones stay unbound.
	virtual bool canBind(s32 index) { return true; }

	scene::ISceneNode* BoundNode;
	s32 Length;
	CEventsManager* EventsManager;
	EventsCallback Callback;
	void* CallbackUserData;

private:
	void markObject(s32 index, bool object);
	//! Keeps one reference on what target index writes into (null for none),
	//! releasing the one kept before.
	void holdTarget(s32 index, IReferenceCounted* object);

	core::array<bool> ObjectTargets;
	//! Per target: the object holding the value it writes (a light, a morphing
	//! mesh, a particle node, a material, an image), so that it cannot go while
	//! bound. Nodes written as nodes unbind through their bound-animator list.
	core::array<IReferenceCounted*> TargetHolds;
	//! holder receives the object to keep for the target, or null.
	void* bindTarget(const c8* uri, u32 type, const SChannel& channel, IReferenceCounted*& holder);
	s32 findCompatibleTarget(const SChannel& channel, const c8* uri);
};

} // namespace collada
} // namespace ruv

#endif

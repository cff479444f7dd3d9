#ifndef RUV_SCENE_ITIMELINECONTROLLER_H_INCLUDED
#define RUV_SCENE_ITIMELINECONTROLLER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace scene
{

//! The clock an animator samples its channels at.
class ITimeController : public virtual IReferenceCounted
{
public:
	ITimeController() : CurrentTime(0) {}
	//! Advances the clock to the absolute time in milliseconds.
	virtual void update(s32 timeMs) {}
	~ITimeController() override {}

	//! The time animators sample at, in milliseconds.
	s32 CurrentTime;
};

//! A clock that plays a range or one clip of an animation clip library.
class ITimelineController : public ITimeController
{
public:
	typedef void (*EndCallbackFunc)(ITimelineController* controller, void* userData);

	ITimelineController() : EndCallback(nullptr), EndCallbackUserData(nullptr), Start(0), End(0) {}
	~ITimelineController() override {}

	virtual void jumpTo(s32 ms) { CurrentTime = ms; }
	//! Makes the clip current and rewinds to its start; returns its length in milliseconds.
	virtual s32 setClip(s32 index) = 0;
	//! Selects the clip of that name (letter case ignored); its index, or -1 when none has it.
	virtual s32 setClip(const c8* name) = 0;
	//! The index of the first clip of that name (letter case ignored), or -1.
	virtual s32 getClipIndex(const c8* name) const = 0;
	virtual s32 getClipCount() const = 0;
	virtual s32 getClipStart(s32 index) const = 0;
	virtual s32 getClipEnd(s32 index) const = 0;
	virtual s32 getClipLength(s32 index) const = 0;
	virtual s32 getCurrentClipStart() const = 0;
	virtual s32 getCurrentClipEnd() const = 0;
	virtual s32 getCurrentClipLength() const = 0;
	virtual s32 getCurrentClipIndex() const = 0;
	//! The clip's name, or null.
	virtual const c8* getClipName(s32 index) const = 0;
	virtual void setLoop(bool loop) = 0;
	virtual bool getLoop() const { return false; }
	virtual void setScale(f32) {}
	virtual f32 getScale() const { return 1.f; }
	//! Plays start..end (milliseconds) from its start.
	virtual void setRange(s32 start, s32 end) = 0;

	EndCallbackFunc EndCallback;
	void* EndCallbackUserData;
	s32 Start;
	s32 End;
};

} // namespace scene
} // namespace ruv

#endif

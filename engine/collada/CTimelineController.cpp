#include "engine/collada/CTimelineController.h"

#include <cmath>
#include <strings.h>

namespace ruv
{
namespace collada
{

CTimelineController::CTimelineController()
	: Loop(false), RangeStart(0.f), RangeLength(0.f), LastTime(0.f), Time(0.f), Scale(1.f), ClipLibrary(nullptr),
	  CurrentClip(0), EndReached(false), Started(false)
{
}

void CTimelineController::update(s32 timeMs)
{
	const f32 now = static_cast<f32>(timeMs) / 1000.f;
	f32 step = 0.f;
	if (!Started)
		Started = true;
	else
		step = (now - LastTime) * Scale;
	LastTime = now;
	Time += step;
	const f32 end = static_cast<f32>(End) / 1000.f;
	if (Time > end)
	{
		if (Loop)
		{
			Time = RangeStart + (RangeLength != 0.f ? std::fmod(Time - end, RangeLength) : 0.f);
			if (EndCallback)
				EndCallback(this, EndCallbackUserData);
		}
		else
		{
			Time = end;
			if (!EndReached)
			{
				EndReached = true;
				if (EndCallback)
					EndCallback(this, EndCallbackUserData);
			}
		}
	}
	// a float time far outside the 32-bit range must not overflow the conversion
	const f64 ms = static_cast<f64>(Time) * 1000.0;
	CurrentTime = !(ms == ms) ? 0 : ms >= 2147483647.0 ? 0x7FFFFFFF : (ms <= -2147483648.0 ? -0x7FFFFFFF - 1 : static_cast<s32>(ms));
}

void CTimelineController::jumpTo(s32 ms)
{
	CurrentTime = ms;
	Time = static_cast<f32>(ms) / 1000.f;
	Started = false;
	EndReached = false;
}

const SAnimationClip* CTimelineController::clip(s32 index) const
{
	return ClipLibrary ? Img.at<SAnimationClip>(*ClipLibrary, index) : nullptr;
}

s32 CTimelineController::setClip(s32 index)
{
	// a clip outside the library keeps the current one
	if (!clip(index))
		return 0;
	CurrentClip = index;
	EndReached = false;
	Start = getCurrentClipStart();
	End = getCurrentClipEnd();
	CurrentTime = Start;
	RangeLength = static_cast<f32>(static_cast<s64>(End) - Start) / 1000.f;
	Time = RangeStart = static_cast<f32>(Start) / 1000.f;
	return static_cast<s32>(static_cast<s64>(End) - Start);
}

s32 CTimelineController::setClip(const c8* name)
{
	const s32 index = getClipIndex(name);
	if (index >= 0)
		setClip(index);
	return index;
}

s32 CTimelineController::getClipIndex(const c8* name) const
{
	if (!name)
		return -1;
	for (s32 i = 0; i < getClipCount(); ++i)
	{
		const c8* n = getClipName(i);
		if (n && strcasecmp(n, name) == 0)
			return i;
	}
	return -1;
}

s32 CTimelineController::getClipCount() const
{
	// only clips whose records lie in the image count
	if (!ClipLibrary || !Img.array<SAnimationClip>(ClipLibrary->Data, ClipLibrary->Count))
		return 0;
	return ClipLibrary->Count > 0x7FFFFFFFu ? 0 : static_cast<s32>(ClipLibrary->Count);
}

s32 CTimelineController::getClipStart(s32 index) const
{
	const SAnimationClip* c = clip(index);
	return c ? static_cast<s32>(c->Start) : 0;
}

s32 CTimelineController::getClipEnd(s32 index) const
{
	const SAnimationClip* c = clip(index);
	return c ? static_cast<s32>(c->End) : 0;
}

s32 CTimelineController::getClipLength(s32 index) const {
	return static_cast<s32>(static_cast<s64>(getClipEnd(index)) - getClipStart(index));
}

s32 CTimelineController::getCurrentClipStart() const { return ClipLibrary ? getClipStart(CurrentClip) : Start; }

s32 CTimelineController::getCurrentClipEnd() const { return ClipLibrary ? getClipEnd(CurrentClip) : End; }

s32 CTimelineController::getCurrentClipLength() const {
	return static_cast<s32>(static_cast<s64>(getCurrentClipEnd()) - getCurrentClipStart());
}

const c8* CTimelineController::getClipName(s32 index) const
{
	const SAnimationClip* c = clip(index);
	return c ? Img.text(c->Name) : nullptr;
}

void CTimelineController::setRange(s32 start, s32 end)
{
	if (ClipLibrary)
	{
		jumpTo(Start);
		return;
	}
	Start = start;
	End = end;
	RangeLength = static_cast<f32>(static_cast<s64>(end) - start) / 1000.f;
	RangeStart = static_cast<f32>(start) / 1000.f;
	jumpTo(start);
}

} // namespace collada
} // namespace ruv

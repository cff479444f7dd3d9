#ifndef RUV_COLLADA_CTIMELINECONTROLLER_H_INCLUDED
#define RUV_COLLADA_CTIMELINECONTROLLER_H_INCLUDED

#include "engine/collada/CResImage.h"
#include "engine/scene/ITimelineController.h"

namespace ruv
{
namespace collada
{

//! Advances its time by the elapsed absolute time times a speed scale, inside a
//! clip of an asset file's clip library or an explicit range, looping or
//! stopping at the end and then calling the end callback.
class CTimelineController : public scene::ITimelineController
{
public:
	CTimelineController();

	void update(s32 timeMs) override;
	void jumpTo(s32 ms) override;
	s32 setClip(s32 index) override;
	s32 setClip(const c8* name) override;
	s32 getClipIndex(const c8* name) const override;
	s32 getClipCount() const override;
	// Outside the library, or without one, these answer 0 (the name null).
	s32 getClipStart(s32 index) const override;
	s32 getClipEnd(s32 index) const override;
	s32 getClipLength(s32 index) const override;
	//! Without a library: Start, End and their difference.
	s32 getCurrentClipStart() const override;
	s32 getCurrentClipEnd() const override;
	s32 getCurrentClipLength() const override;
	s32 getCurrentClipIndex() const override { return CurrentClip; }
	const c8* getClipName(s32 index) const override;
	void setLoop(bool loop) override { Loop = loop; }
	bool getLoop() const override { return Loop; }
	void setScale(f32 scale) override { Scale = scale; }
	f32 getScale() const override { return Scale; }
	void setRange(s32 start, s32 end) override;

	//! Stores the range ends only.
	void init(s32 start, s32 end)
	{
		Start = start;
		End = end;
	}
	//! The clips and the image they are read from (null: no clips).
	void setClipLibrary(const CResImage& img, const SLibraryAnimationClips* clips)
	{
		Img = img;
		ClipLibrary = clips;
	}

	bool Loop;
	f32 RangeStart;
	f32 RangeLength;
	f32 LastTime;
	f32 Time;
	f32 Scale;
	const SLibraryAnimationClips* ClipLibrary;
	s32 CurrentClip;
	bool EndReached;
	bool Started;

private:
	const SAnimationClip* clip(s32 index) const;

	CResImage Img;
};

} // namespace collada
} // namespace ruv

#endif

#ifndef RUV_COLLADA_CSCENENODEANIMATOR_H_INCLUDED
#define RUV_COLLADA_CSCENENODEANIMATOR_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/collada/ISceneNodeAnimator.h"
#include "engine/core/ruvArray.h"

namespace ruv
{
namespace animation_track
{
class CAnimationTrack;
}

namespace collada
{

//! The animator of one asset file: one track per animation, played on a
//! timeline over the file's clip library.
class CSceneNodeAnimator : public ISceneNodeAnimator, public IObject
{
public:
	struct SBinding
	{
		animation_track::CAnimationTrack* Track;
		void* Target;
		s32 Key;
	};

	CSceneNodeAnimator(const CColladaDatabase& db, SLibraryAnimationClips* clips);
	~CSceneNodeAnimator() override;

	void animateNode(scene::ISceneNode* node, u32 timeMs) override;
	void updateTime(u32 timeMs) override;
	void computeAnimationValues(u32 timeMs) override;
	void applyAnimationValues(u32 timeMs) override;
	const SChannel* getAnimationTrack(s32 i) override;
	const animation_track::CAnimationTrackEx* getAnimationTrackEx(s32 i) override;
	void setTarget(s32 i, void* target) override;
	using ISceneNodeAnimator::setTarget;
	const c8* getBindURI(s32 i) override;
	s32 getTargetCount() override { return static_cast<s32>(Bindings.size()); }
	s32 getTargetSize(s32 i) override;
	s32 getTargetsSize() override;

	//! Appends the track (taking a reference) and widens the span; a track whose
	//! keys do not fit the file is skipped.
	void addAnimationTrack(animation_track::CAnimationTrack* track);
	void removeAnimationTrack(animation_track::CAnimationTrack* track);
	void removeAnimationTracks();

	u32 getTrackCount() const { return Bindings.size(); }
	animation_track::CAnimationTrack* getTrack(u32 i) const { return i < Bindings.size() ? Bindings[i].Track : nullptr; }
	void* getTarget(u32 i) const { return i < Bindings.size() ? Bindings[i].Target : nullptr; }
	s32 getStart() const { return Start; }
	s32 getEnd() const { return End; }

	f32 Weight;
	bool SharedKeyIndex;
	s32 Start;
	s32 End;
	SLibraryAnimationClips* ClipLibrary;

protected:
	bool canBind(s32 index) override;

private:
	void sample(u32 timeMs, bool apply);

	core::array<SBinding> Bindings;
};

} // namespace collada
} // namespace ruv

#endif

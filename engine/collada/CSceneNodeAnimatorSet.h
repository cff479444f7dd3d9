#ifndef RUV_COLLADA_CSCENENODEANIMATORSET_H_INCLUDED
#define RUV_COLLADA_CSCENENODEANIMATORSET_H_INCLUDED

#include "engine/collada/ISceneNodeAnimator.h"
#include "engine/core/ruvArray.h"

namespace ruv
{
namespace collada
{

class CAnimationSet;

//! Plays one animation of a compiled set on one bound target set: switching
//! animations changes only which row of bindings is read.
class CSceneNodeAnimatorSet : public ISceneNodeAnimator
{
public:
	explicit CSceneNodeAnimatorSet(CAnimationSet* set);
	~CSceneNodeAnimatorSet() override;

	void animateNode(scene::ISceneNode* node, u32 timeMs) override;
	void computeAnimationValues(u32 timeMs) override;
	void applyAnimationValues(u32 timeMs) override;
	const SChannel* getAnimationTrack(s32 i) override;
	const animation_track::CAnimationTrackEx* getAnimationTrackEx(s32 i) override;
	void setTarget(s32 i, void* target) override;
	using ISceneNodeAnimator::setTarget;
	const c8* getBindURI(s32 i) override;
	//! The channels both the set and this animator's arrays hold.
	s32 getTargetCount() override;
	s32 getTargetSize(s32 i) override;
	s32 getTargetsSize() override;

	//! Switches to animation index of the set; an index outside it changes nothing.
	void setCurrentAnimation(s32 index);
	s32 getCurrentAnimation() const { return CurrentAnimation; }
	s32 getAnimationCount() const;
	s32 getAnimationStart(s32 i) const;
	s32 getAnimationEnd(s32 i) const;
	s32 getAnimationLength(s32 i) const;
	const c8* getAnimationVisualSceneID(s32 i) const;
	void* getTarget(s32 i) const { return i >= 0 && static_cast<u32>(i) < Targets.size() ? Targets[i] : nullptr; }
	s32 getChannelOffset() const { return ChannelOffset; }

protected:
	//! Every target, or, with onlyCount 0 or more, only the targets listed in only.
	void sample(u32 timeMs, bool apply, const s32* only = nullptr, s32 onlyCount = -1);

	CAnimationSet* Set;
	core::array<void*> Targets;
	core::array<s32> KeySlots;
	s32 ChannelOffset;
	s32 CurrentAnimation;
};

} // namespace collada
} // namespace ruv

#endif

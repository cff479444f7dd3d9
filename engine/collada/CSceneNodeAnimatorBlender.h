#ifndef RUV_COLLADA_CSCENENODEANIMATORBLENDER_H_INCLUDED
#define RUV_COLLADA_CSCENENODEANIMATORBLENDER_H_INCLUDED

#include "engine/collada/ISceneNodeAnimator.h"
#include "engine/core/ruvArray.h"

namespace ruv
{
namespace collada
{

//! Mixes asset animators by weight: the children write into one blend buffer,
//! child 0's layout, and each target is mixed by its channel's handler.
class CSceneNodeAnimatorBlender : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorBlender() {}
	~CSceneNodeAnimatorBlender() override;

	void animateNode(scene::ISceneNode* node, u32 timeMs) override;
	s32 getLength() const override;
	void computeAnimationValues(u32 timeMs) override;
	void applyAnimationValues(u32 timeMs) override;
	// Child 0's layout; nothing without children.
	const SChannel* getAnimationTrack(s32 i) override;
	const animation_track::CAnimationTrackEx* getAnimationTrackEx(s32 i) override;
	const c8* getBindURI(s32 i) override;
	s32 getTargetCount() override;
	s32 getTargetSize(s32 i) override;
	s32 getTargetsSize() override;
	void setTarget(s32 i, void* target) override;
	using ISceneNodeAnimator::setTarget;
	//! Lays out the buffer (the caller's when it holds every value, else the blender's own)
	//! and binds the children to it.
	virtual void compile(core::array<u8>* buffer = nullptr);

	//! Takes a reference; the child joins at the next compile.
	void addAnimator(ISceneNodeAnimator* animator);
	u32 getChildCount() const { return Children.size(); }
	ISceneNodeAnimator* getChild(u32 i) const { return i < Children.size() ? Children[i] : nullptr; }
	u8* getValueBlock(u32 i) const { return i < Blocks.size() ? Blocks[i] : nullptr; }

	core::array<f32> Weights;

protected:
	//! Every target, or, with onlyCount 0 or more, only the targets listed in only.
	void blend(u32 timeMs, bool apply, const s32* only = nullptr, s32 onlyCount = -1);

	core::array<ISceneNodeAnimator*> Children;
	core::array<u8> Buffer;
	core::array<u8*> Blocks;
	core::array<void*> Targets;
	//! Children and targets as the last compile laid them out.
	u32 CompiledChildren = 0;
	u32 CompiledTargets = 0;
};

} // namespace collada
} // namespace ruv

#endif

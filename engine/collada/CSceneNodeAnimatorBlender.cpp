#include "engine/collada/CSceneNodeAnimatorBlender.h"

#include "engine/collada/CAnimationTrack.h"

#include <cstring>

namespace ruv
{
namespace collada
{

CSceneNodeAnimatorBlender::~CSceneNodeAnimatorBlender()
{
	for (u32 i = 0; i < Children.size(); ++i)
		Children[i]->drop();
}

void CSceneNodeAnimatorBlender::addAnimator(ISceneNodeAnimator* animator)
{
	if (!animator)
		return;
	animator->grab();
	Children.push_back(animator);
}

void CSceneNodeAnimatorBlender::animateNode(scene::ISceneNode*, u32 timeMs) { applyAnimationValues(timeMs); }

s32 CSceneNodeAnimatorBlender::getLength() const { return Children.size() ? Children[0]->getLength() : 0; }

const SChannel* CSceneNodeAnimatorBlender::getAnimationTrack(s32 i)
{
	return Children.size() ? Children[0]->getAnimationTrack(i) : nullptr;
}

const animation_track::CAnimationTrackEx* CSceneNodeAnimatorBlender::getAnimationTrackEx(s32 i)
{
	return Children.size() ? Children[0]->getAnimationTrackEx(i) : nullptr;
}

const c8* CSceneNodeAnimatorBlender::getBindURI(s32 i) { return Children.size() ? Children[0]->getBindURI(i) : nullptr; }

s32 CSceneNodeAnimatorBlender::getTargetCount() { return Children.size() ? Children[0]->getTargetCount() : 0; }

s32 CSceneNodeAnimatorBlender::getTargetSize(s32 i) { return Children.size() ? Children[0]->getTargetSize(i) : 0; }

s32 CSceneNodeAnimatorBlender::getTargetsSize() { return Children.size() ? Children[0]->getTargetsSize() : 0; }

void CSceneNodeAnimatorBlender::setTarget(s32 i, void* target)
{
	if (i >= 0 && static_cast<u32>(i) < Targets.size())
		Targets[i] = target;
}

void CSceneNodeAnimatorBlender::compile(core::array<u8>* buffer)
{
	if (!Children.size())
		return;
	const u32 size = static_cast<u32>(getTargetsSize());
	const u32 n = Children.size();
	const u32 count = static_cast<u32>(getTargetCount());
	// a caller's buffer may be shared by blenders compiled into it before: growing
	// it would move their slots away, so a blender it cannot hold uses its own
	const bool shared = buffer && buffer->size() >= size * n;
	core::array<u8>& buf = shared ? *buffer : Buffer;
	if (!shared)
		buf.set_used(size * n);
	Weights.set_used(n);
	for (u32 c = 0; c < n; ++c)
		Weights[c] = 0.f;
	Blocks.set_used(count);
	if (buf.size())
		std::memset(buf.pointer(), 0, buf.size());
	u32 offset = 0;
	ISceneNodeAnimator* first = Children[0];
	for (u32 i = 0; i < count; ++i)
	{
		const u32 sz = static_cast<u32>(first->getTargetSize(static_cast<s32>(i)));
		u8* block = buf.pointer() + offset;
		Blocks[i] = block;
		first->setSlotTarget(static_cast<s32>(i), block);
		const SChannel* channel = first->getAnimationTrack(static_cast<s32>(i));
		const c8* uri = first->getBindURI(static_cast<s32>(i));
		for (u32 c = 1; channel && c < n; ++c)
			Children[c]->setCompatibleTarget(*channel, uri, block + c * sz);
		offset += n * sz;
	}
	const u32 old = Targets.size();
	Targets.set_used(count);
	for (u32 i = old; i < count; ++i)
		Targets[i] = nullptr;
	CompiledChildren = n;
	CompiledTargets = count;
	forceBind();
}

void CSceneNodeAnimatorBlender::computeAnimationValues(u32 timeMs) { blend(timeMs, false); }

void CSceneNodeAnimatorBlender::applyAnimationValues(u32 timeMs) { blend(timeMs, true); }

void CSceneNodeAnimatorBlender::blend(u32 timeMs, bool apply, const s32* only, s32 onlyCount)
{
	// nothing is laid out before compile; children added since wait for the next
	const u32 n = CompiledChildren;
	if (!n || Children.size() < n)
		return;
	for (u32 c = 0; c < n; ++c)
		if (Weights[c] != 0.f)
			Children[c]->computeAnimationValues(timeMs);
	f32 sum = 0.f;
	for (u32 c = 0; c < n; ++c)
		sum += Weights[c];
	if (sum == 0.f)
		Weights[0] = 1.f;
	else
		for (u32 c = 0; c < n; ++c)
			Weights[c] /= sum;
	ISceneNodeAnimator* first = Children[0];
	const u32 count = CompiledTargets < Targets.size() ? CompiledTargets : Targets.size();
	const bool listed = onlyCount >= 0;
	const u32 walked = listed ? (only ? static_cast<u32>(onlyCount) : 0u) : count;
	for (u32 k = 0; k < walked; ++k)
	{
		const u32 i = listed ? static_cast<u32>(only[k]) : k;
		if (i >= count || !Targets[i] || (!apply && isObjectTarget(static_cast<s32>(i))))
			continue;
		// a target without handler (an image list) cannot be mixed
		const animation_track::CAnimationTrackEx* h = first->getAnimationTrackEx(static_cast<s32>(i));
		if (!h)
			continue;
		if (apply)
			h->applyBlendedValue(Blocks[i], Weights.pointer(), static_cast<s32>(n), Targets[i]);
		else
			h->getBlendedValue(Blocks[i], Weights.pointer(), static_cast<s32>(n), Targets[i]);
	}
}

} // namespace collada
} // namespace ruv

// Animation playback of a model: current and background animations, switches
// with transitions, mixing, loops and root motion.
#include "game/world/SceneObject.h"

#include "engine/collada/ISceneNodeAnimator.h"
#include "engine/scene/ISceneNode.h"
#include "game/io/FileManager.h"
#include "game/world/SceneAnimationSet.h"

#include <climits>

using namespace ruv;

void SceneObject::InitAnimators(bool mixed, bool transition)
{
	if (animationSet)
		treeSelector.CreateTrees(this, mixed, transition);
}

void SceneObject::InitBackgroundAnimators(bool mixed, bool transition)
{
	if (!animationSet || backgroundTreeSelector)
		return;
	backgroundTreeSelector = new AnimatorTreeSelector();
	backgroundTreeSelector->CreateTrees(this, mixed, transition);
}

void SceneObject::ForceInterpolation(bool on)
{
	forceInterpolation = on;
	if (treeSelector.HasTree(0))
		treeSelector.EnableInterpolation(on);
}

void SceneObject::SetMotionFilterEnabled(bool on)
{
	motionFilterEnabled = on;
	if (treeSelector.HasTree(0))
		treeSelector.EnableFilter(on);
}

void SceneObject::CompileFilter(const char** names, int count) { treeSelector.CompileFilter(names, count); }

int SceneObject::FindAnim(const char* name)
{
	if (!animationSet)
		animationSet = SceneAnimationSet::GetAnimationSetFromAnimName(name);
	return animationSet ? animationSet->FindAnim(name) : -1;
}

int SceneObject::FindAndLoadAnim(const char* name)
{
	const int index = FindAnim(name);
	if (index != -1)
		animationSet->LoadAnim(index);
	return index;
}

int SceneObject::FindMixedAnim(int a, int b) { return animationSet ? animationSet->FindMixedAnim(a, b) : -1; }

int SceneObject::GetNumAnims() const { return animationSet ? animationSet->GetNumAnims() : 0; }

const char* SceneObject::GetAnimName(int i) const
{
	if (i == 0 || i == -1)
		return FileManager::s_mgr ? FileManager::s_mgr->_GetName(resourceId) : nullptr;
	return animationSet ? animationSet->GetAnimName(i) : nullptr;
}

int SceneObject::GetAnimLength(int i) const { return animationSet ? animationSet->GetAnimLength(i) : 0; }

bool SceneObject::blendsAtThisDistance() const
{
	if (transitionBlendingMaxDistanceSQ <= 0)
		return true;
	const float d = GetFrontDistanceSQFromCamera();
	return !(d < 0 || d > transitionBlendingMaxDistanceSQ);
}

void SceneObject::selectEntry(AnimatorTreeSelector& selector, int anim, bool transition)
{
	const SceneAnimationSet::Anim* e = animationSet->GetAnim(anim);
	selector.SelectTree(e->kind > 1, transition, false);
	if (selector.primarySet)
		selector.primarySet->setCurrentAnimation(e->firstAnimation);
	if (e->kind == 2 && selector.secondarySet)
		selector.secondarySet->setCurrentAnimation(e->secondAnimation);
	if (transition && selector.snapshot)
	{
		if (motionNode)
		{
			motionNode->setPosition(lastMotionPosition);
			motionNode->setRotation(lastMotionRotation);
		}
		selector.snapshot->CaptureFrame();
	}
}

namespace
{

//! Whether a selector has the tree an entry of this kind needs.
bool playable(const AnimatorTreeSelector* selector, const SceneAnimationSet* set, int anim, bool transition)
{
	const SceneAnimationSet::Anim* e = set ? set->GetAnim(anim) : nullptr;
	if (!selector || !e)
		return false;
	return selector->HasTree((e->kind > 1 ? 1 : 0) + (transition ? 2 : 0));
}

} // namespace

void SceneObject::SwitchAnim(int anim, int blendTime, bool restart)
{
	// an animation the model cannot play (outside its set, without its tree) is ignored
	if (anim > 0 && !playable(&treeSelector, animationSet, anim, false))
		return;
	transitionTimeLeft = transitionTime = 0;
	if (currentAnimation > 0 && treeSelector.HasTree(2))
	{
		transitionTimeLeft = transitionTime = blendTime;
		if (!blendsAtThisDistance())
			transitionTimeLeft = transitionTime = 0;
	}
	if (anim > 0 && transitionTimeLeft > 0 && !playable(&treeSelector, animationSet, anim, true))
		transitionTimeLeft = transitionTime = 0;
	currentAnimation = anim;
	if (anim > 0)
		selectEntry(treeSelector, anim, transitionTimeLeft > 0);
	motionNeedsResync = true;
	if (restart)
	{
		animationTime = 0;
		loop = true;
	}
}

void SceneObject::SwitchBackgroundAnim(int anim, int blendTime)
{
	// without the background selector (or the tree the animation needs) there is nothing to switch
	if ((anim >= 1 || blendTime > 0) && !backgroundTreeSelector)
		return;
	if (anim >= 1 && !playable(backgroundTreeSelector, animationSet, anim, false))
		return;
	backgroundTransitionTimeLeft = backgroundTransitionTime = blendTime;
	if (blendTime > 0 && backgroundTreeSelector->HasTree(2) && !blendsAtThisDistance())
		backgroundTransitionTimeLeft = backgroundTransitionTime = 0;
	if (anim >= 1 && backgroundTransitionTimeLeft > 0 && !playable(backgroundTreeSelector, animationSet, anim, true))
		backgroundTransitionTimeLeft = backgroundTransitionTime = 0;
	backgroundAnimation = anim;
	if (anim >= 1)
		selectEntry(*backgroundTreeSelector, anim, backgroundTransitionTimeLeft > 0);
}

void SceneObject::SetAnimStateFrom(const SceneObject& other)
{
	if (!animationSet || animationSet != other.animationSet)
		return;
	SwitchAnim(other.currentAnimation, 0, true);
	animationTime = other.animationTime;
}

void SceneObject::SetMixedAnimWeight(int, float w0, float w1)
{
	if (!treeSelector.mixBlender)
		return;
	treeSelector.mixBlender->SetWeights(w0, w1);
	motionNeedsResync = true;
}

void SceneObject::SetBackgroundMixedAnimWeight(int, float w0, float w1)
{
	if (backgroundTreeSelector && backgroundTreeSelector->mixBlender)
		backgroundTreeSelector->mixBlender->SetWeights(w0, w1);
}

namespace
{

//! Steps a running transition of a selector; true when it moved.
bool stepTransition(AnimatorTreeSelector& selector, int& left, int& total, int dt)
{
	if (!selector.transitionBlender || left <= 0)
		return false;
	left -= dt;
	if (left <= 0)
	{
		left = total = 0;
		selector.SelectTree(selector.mixBlender != nullptr, false, true);
	}
	else
	{
		const float x = (float)left / (float)total;
		selector.transitionBlender->SetWeights(1 - x, x);
	}
	return true;
}

bool wrapped(int length, long long before, long long after)
{
	return length > 0 && before < after && (before % length) >= (after % length);
}

} // namespace

bool SceneObject::Update(int dt)
{
	if (treeSelector.HasTree(0))
	{
		const bool interpolate = forceInterpolation || treeSelector.mixBlender || (dt > 0 && dt < 33.333332f);
		treeSelector.EnableInterpolation(interpolate);
		if (stepTransition(treeSelector, transitionTimeLeft, transitionTime, dt))
			motionNeedsResync = true;
	}
	if (motionNode && motionNeedsResync)
	{
		ResetMotion();
		motionNeedsResync = false;
	}
	const int length = GetAnimLength();
	const int before = animationTime;
	// the step may come at any speed of the state data: the time is formed wide
	long long after = (long long)before + dt;
	// with loop off the time stops at the last millisecond, never below 0
	if (!loop && after >= length)
		after = length > 0 ? length - 1 : 0;
	const bool looped = wrapped(length, before, after);
	// a looping time keeps its place in the loop but not its laps, so that it never runs past an int
	if (loop && length > 0 && after > INT_MAX / 2)
		after %= length;
	animationTime = after > INT_MAX ? INT_MAX : after < INT_MIN ? INT_MIN : (int)after;
	Animate();
	if (motionNode)
		UpdateMotion(!looped);
	return looped;
}

bool SceneObject::UpdateBackgroundAnim(int dt)
{
	if (backgroundTreeSelector)
		stepTransition(*backgroundTreeSelector, backgroundTransitionTimeLeft, backgroundTransitionTime, dt);
	const int before = backgroundAnimationTime;
	long long after = (long long)before + dt;
	collada::ISceneNodeAnimator* top =
		backgroundAnimation != -1 && backgroundTreeSelector ? backgroundTreeSelector->GetAnimator() : nullptr;
	const int length = top ? top->getLength() : 0;
	const bool looped = wrapped(length, before, after);
	// formed wide, and kept to its place in the loop once long, as the main animation's time
	if (length > 0 && after > INT_MAX / 2)
		after %= length;
	backgroundAnimationTime = after > INT_MAX ? INT_MAX : after < INT_MIN ? INT_MIN : (int)after;
	if (backgroundAnimation == -1 || !backgroundTreeSelector)
		return false;
	return looped;
}

namespace
{

//! Animation times reach the animators unsigned: a negative one is taken as 0.
u32 animatorTime(int ms) { return ms > 0 ? (u32)ms : 0u; }

} // namespace

void SceneObject::Animate()
{
	if (backgroundAnimation != -1 && backgroundTreeSelector)
		if (collada::ISceneNodeAnimator* b = backgroundTreeSelector->GetAnimator())
			b->animateNode(root, animatorTime(backgroundAnimationTime));
	if (currentAnimation == -1)
		return;
	collada::ISceneNodeAnimator* a = currentAnimation == 0 ? fileAnimator : treeSelector.GetAnimator();
	if (!a)
		return;
	a->animateNode(root, animatorTime(animationTime));
	if (motionNode && motionNode->getBindedAnimators().empty())
	{
		motionNode->setPosition(motionRestPosition);
		motionNode->setRotation(motionRestRotation);
	}
}

collada::ISceneNodeAnimator* SceneObject::GetCurrentAnimator() const
{
	if (currentAnimation == -1)
		return nullptr;
	if (currentAnimation == 0)
		return fileAnimator;
	return treeSelector.GetAnimator();
}

int SceneObject::GetAnimLength() const
{
	collada::ISceneNodeAnimator* a = GetCurrentAnimator();
	return a ? a->getLength() : 0;
}

int SceneObject::GetCurrentBackgroundMasterAnim() const
{
	if (backgroundAnimation == -1)
		return -1;
	const SceneAnimationSet::Anim* e = animationSet ? animationSet->GetAnim(backgroundAnimation) : nullptr;
	if (!e || e->kind == 1)
		return backgroundAnimation;
	return e->master;
}

int SceneObject::GetCurrentBackgroundAnimFrame() const
{
	if (backgroundAnimation == -1 || !backgroundTreeSelector)
		return -1;
	collada::ISceneNodeAnimator* top = backgroundTreeSelector->GetAnimator();
	const int length = top ? top->getLength() : 0;
	const int t = (int)(backgroundAnimationTime % ((long long)length + 1));
	return (int)((float)t / k_animExportDT);
}

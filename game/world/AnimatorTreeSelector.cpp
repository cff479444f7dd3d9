#include "game/world/AnimatorTreeSelector.h"

#include "game/world/SceneObject.h"

AnimatorTreeSelector::AnimatorTreeSelector()
	: trees{nullptr, nullptr, nullptr, nullptr}, current(-1), primarySet(nullptr), secondarySet(nullptr),
	  mixBlender(nullptr), transitionBlender(nullptr), snapshot(nullptr)
{
}

AnimatorTreeSelector::~AnimatorTreeSelector()
{
	for (AnimatorTreeNode*& tree : trees)
	{
		delete tree;
		tree = nullptr;
	}
}

void AnimatorTreeSelector::CreateTrees(SceneObject* model, bool mixed, bool transition)
{
	SceneAnimationSet* set = model ? model->animationSet : nullptr;
	ruv::scene::ISceneNode* root = model ? model->root : nullptr;
	if (!set || !root)
		return;
	if (!trees[0])
		trees[0] = new AnimatorTreeNodeSet(root, set);
	if (mixed && !trees[1])
		trees[1] = new AnimatorTreeNodeMix(root, set, 0);
	if (transition && !trees[2])
		trees[2] = new AnimatorTreeNodeTransition(
			new AnimatorTreeNodeSet(root, set), new AnimatorTreeNodeSnapShot(root, set), root, set, 0);
	if (transition && mixed && !trees[3])
		trees[3] = new AnimatorTreeNodeMixTransition(
			new AnimatorTreeNodeMix(root, set, 1), new AnimatorTreeNodeSnapShot(root, set), root, set, 0);
}

void AnimatorTreeSelector::SelectTree(bool mixed, bool transition, bool keepState)
{
	const int index = (mixed ? 1 : 0) + (transition ? 2 : 0);
	if (index == current)
		return;
	current = index;
	CustomSceneNodeAnimatorSet* oldPrimary = primarySet;
	CustomSceneNodeAnimatorSet* oldSecondary = secondarySet;
	CustomSceneNodeAnimatorBlender* oldMix = mixBlender;
	CustomSceneNodeAnimatorBlender* oldTransition = transitionBlender;
	CustomSceneNodeAnimatorSnapShot* oldSnapshot = snapshot;
	primarySet = secondarySet = nullptr;
	mixBlender = transitionBlender = nullptr;
	snapshot = nullptr;
	switch (index)
	{
	case 0:
		if (trees[0])
			primarySet = tree0()->Get();
		break;
	case 1:
		if (AnimatorTreeNodeMix* t = static_cast<AnimatorTreeNodeMix*>(trees[1]))
		{
			primarySet = t->first->Get();
			secondarySet = t->second->Get();
			mixBlender = t->Get();
		}
		break;
	case 2:
		if (AnimatorTreeNodeTransition* t = static_cast<AnimatorTreeNodeTransition*>(trees[2]))
		{
			primarySet = t->first->Get();
			transitionBlender = t->Get();
			snapshot = t->second->Get();
		}
		break;
	default:
		if (AnimatorTreeNodeMixTransition* t = static_cast<AnimatorTreeNodeMixTransition*>(trees[3]))
		{
			primarySet = t->first->first->Get();
			secondarySet = t->first->second->Get();
			mixBlender = t->first->Get();
			transitionBlender = t->Get();
			snapshot = t->second->Get();
		}
		break;
	}
	if (!keepState)
		return;
	if (oldPrimary && primarySet)
		primarySet->setCurrentAnimation(oldPrimary->getCurrentAnimation());
	if (oldSecondary && secondarySet)
		secondarySet->setCurrentAnimation(oldSecondary->getCurrentAnimation());
	if (oldMix && mixBlender && oldMix->Weights.size() >= 2)
		mixBlender->SetWeights(oldMix->Weights[0], oldMix->Weights[1]);
	if (oldTransition && transitionBlender && oldTransition->Weights.size() >= 2)
		transitionBlender->SetWeights(oldTransition->Weights[0], oldTransition->Weights[1]);
	if (oldSnapshot && snapshot)
		snapshot->GetBufferFrom(oldSnapshot);
}

void AnimatorTreeSelector::EnableFilter(bool on)
{
	if (trees[0] && tree0()->Get()->enabled == on)
		return;
	for (AnimatorTreeNode* tree : trees)
		if (tree)
			tree->EnableFilter(on);
}

void AnimatorTreeSelector::EnableInterpolation(bool on)
{
	const int mode = on ? 0 : 1;
	if (trees[0] && tree0()->Get()->InterpolationMode == mode)
		return;
	for (AnimatorTreeNode* tree : trees)
		if (tree)
			tree->EnableInterpolation(on);
}

void AnimatorTreeSelector::CompileFilter(const char** names, int count)
{
	for (AnimatorTreeNode* tree : trees)
		if (tree)
			tree->CompileFilter(names, count);
}

void AnimatorTreeSelector::CompileFilter(const char* name) { CompileFilter(&name, 1); }

ruv::collada::ISceneNodeAnimator* AnimatorTreeSelector::GetAnimator() const
{
	AnimatorTreeNode* tree = GetTree(current);
	return tree ? tree->GetAnimator() : nullptr;
}

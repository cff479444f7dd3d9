#ifndef GAME_WORLD_ANIMATORTREESELECTOR_H_INCLUDED
#define GAME_WORLD_ANIMATORTREESELECTOR_H_INCLUDED

#include "game/world/AnimatorTreeNode.h"

class SceneObject;

//! The four blend trees of a model (index = mixed + 2 x transition), built on
//! demand, and the animators of the selected one.
class AnimatorTreeSelector
{
public:
	AnimatorTreeSelector();
	virtual ~AnimatorTreeSelector();

	//! The model must have an animation set.
	void CreateTrees(SceneObject* model, bool mixed, bool transition);
	void SelectTree(bool mixed, bool transition, bool keepState);
	void EnableFilter(bool on);
	void EnableInterpolation(bool on);
	void CompileFilter(const char** names, int count);
	void CompileFilter(const char* name);

	AnimatorTreeNode* GetTree(int index) const { return index >= 0 && index < 4 ? trees[index] : nullptr; }
	//! The selected tree's top animator, or null.
	ruv::collada::ISceneNodeAnimator* GetAnimator() const;
	bool HasTree(int index) const { return GetTree(index) != nullptr; }

	AnimatorTreeNode* trees[4];
	int current;
	CustomSceneNodeAnimatorSet* primarySet;
	CustomSceneNodeAnimatorSet* secondarySet;
	CustomSceneNodeAnimatorBlender* mixBlender;
	CustomSceneNodeAnimatorBlender* transitionBlender;
	CustomSceneNodeAnimatorSnapShot* snapshot;

private:
	AnimatorTreeNodeSet* tree0() const { return static_cast<AnimatorTreeNodeSet*>(trees[0]); }
};

#endif

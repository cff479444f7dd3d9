#ifndef GAME_WORLD_ANIMATORTREENODE_H_INCLUDED
#define GAME_WORLD_ANIMATORTREENODE_H_INCLUDED

#include "game/world/CustomSceneNodeAnimatorBlender.h"
#include "game/world/CustomSceneNodeAnimatorSnapShot.h"
#include "game/world/SceneAnimationSet.h"

namespace ruv
{
namespace scene
{
class ISceneNode;
}
} // namespace ruv

//! A node of a model's blend tree; it holds its animators by reference.
class AnimatorTreeNode
{
public:
	virtual ~AnimatorTreeNode() {}
	virtual ruv::collada::ISceneNodeAnimator* GetAnimator() const = 0;
	//! Compiles the filters of every animator of the subtree against its own targets.
	virtual void CompileFilter(const char** names, int count) = 0;
	virtual void EnableFilter(bool on) = 0;
	//! The no-interpolation flag of every animator of the subtree.
	virtual void EnableInterpolation(bool on) = 0;
};

template <class T>
class TypedAnimatorTreeNode : public AnimatorTreeNode
{
public:
	explicit TypedAnimatorTreeNode(T* a = nullptr) : animator(a) {}
	~TypedAnimatorTreeNode() override
	{
		if (animator)
			animator->drop();
	}
	ruv::collada::ISceneNodeAnimator* GetAnimator() const override { return animator; }
	T* Get() const { return animator; }
	void CompileFilter(const char** names, int count) override { animator->CompileFilter(names, count, animator); }
	void EnableFilter(bool on) override { animator->enabled = on; }
	void EnableInterpolation(bool on) override { animator->InterpolationMode = on ? 0 : 1; }

protected:
	T* animator;
};

//! A set animator of the model's animation set, bound to the model.
class AnimatorTreeNodeSet : public TypedAnimatorTreeNode<CustomSceneNodeAnimatorSet>
{
public:
	AnimatorTreeNodeSet(ruv::scene::ISceneNode* root, SceneAnimationSet* set, int = 0)
		: TypedAnimatorTreeNode(set->CreateSceneNodeAnimatorSet())
	{
		animator->setTimelineCtrl(nullptr);
		animator->onBind(root);
	}
};

//! The pose captured when a transition starts.
class AnimatorTreeNodeSnapShot : public TypedAnimatorTreeNode<CustomSceneNodeAnimatorSnapShot>
{
public:
	AnimatorTreeNodeSnapShot(ruv::scene::ISceneNode* root, SceneAnimationSet* set, int = 0)
		: TypedAnimatorTreeNode(set->CreateSceneNodeAnimatorSnapShot())
	{
		animator->setTimelineCtrl(nullptr);
		animator->PrepareForCapture(root);
	}
};

//! A blender of two child nodes, first and second, its inputs in that order.
template <class A, class B>
class AnimatorTreeNodeBlender : public TypedAnimatorTreeNode<CustomSceneNodeAnimatorBlender>
{
public:
	//! Takes the children; the blender blends in the set's scratch memory bufferIndex.
	AnimatorTreeNodeBlender(A* a, B* b, ruv::scene::ISceneNode* root, SceneAnimationSet* set, int bufferIndex)
		: TypedAnimatorTreeNode(new (ruv::EMH_DEFAULT) CustomSceneNodeAnimatorBlender()), first(a), second(b)
	{
		build(root, set, bufferIndex);
	}
	//! Two fresh set nodes.
	AnimatorTreeNodeBlender(ruv::scene::ISceneNode* root, SceneAnimationSet* set, int bufferIndex)
		: TypedAnimatorTreeNode(new (ruv::EMH_DEFAULT) CustomSceneNodeAnimatorBlender()), first(new A(root, set)),
		  second(new B(root, set))
	{
		build(root, set, bufferIndex);
	}
	~AnimatorTreeNodeBlender() override
	{
		delete first;
		delete second;
	}

	void CompileFilter(const char** names, int count) override
	{
		first->CompileFilter(names, count);
		second->CompileFilter(names, count);
		animator->CompileFilter(names, count, animator);
	}
	void EnableFilter(bool on) override
	{
		first->EnableFilter(on);
		second->EnableFilter(on);
		animator->enabled = on;
	}
	void EnableInterpolation(bool on) override
	{
		first->EnableInterpolation(on);
		second->EnableInterpolation(on);
		animator->InterpolationMode = on ? 0 : 1;
	}

	A* first;
	B* second;

private:
	void build(ruv::scene::ISceneNode* root, SceneAnimationSet* set, int bufferIndex)
	{
		animator->setTimelineCtrl(nullptr);
		animator->addAnimator(first->Get());
		animator->addAnimator(second->Get());
		animator->compile(set->GetBlendingBuffer(bufferIndex, animator));
		animator->SetWeights(1.f, 0.f);
		animator->onBind(root);
	}
};

typedef AnimatorTreeNodeBlender<AnimatorTreeNodeSet, AnimatorTreeNodeSet> AnimatorTreeNodeMix;
typedef AnimatorTreeNodeBlender<AnimatorTreeNodeSet, AnimatorTreeNodeSnapShot> AnimatorTreeNodeTransition;
typedef AnimatorTreeNodeBlender<AnimatorTreeNodeMix, AnimatorTreeNodeSnapShot> AnimatorTreeNodeMixTransition;

#endif

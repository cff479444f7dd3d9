#ifndef RUV_SKINNED_IBONESCENENODE_H_INCLUDED
#define RUV_SKINNED_IBONESCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! How a bone node takes part in the animation.
enum E_BONE_ANIMATION_MODE
{
	EBAM_AUTOMATIC = 0,
	EBAM_ANIMATED,
	EBAM_UNANIMATED,
	EBAM_COUNT
};

//! Whether a bone's transformation is taken relative to its parent joint or as global.
enum E_BONE_SKINNING_SPACE
{
	EBSS_LOCAL = 0,
	EBSS_GLOBAL
};

//! The names of E_BONE_ANIMATION_MODE for the attribute form, then a null entry.
extern const c8* const BoneAnimationModeNames[];

//! A scene node standing for one joint of a skinned mesh, so that other nodes can be
//! attached to the joint and the joint can be driven from the scene.
class IBoneSceneNode : public ISceneNode
{
public:
	IBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1)
		: ISceneNode(parent, mgr, id), PositionHint(-1), ScaleHint(-1), RotationHint(-1)
	{
	}

	virtual const c8* getBoneName() const { return getName(); }
	virtual u32 getBoneIndex() const = 0;
	virtual bool setAnimationMode(E_BONE_ANIMATION_MODE mode) = 0;
	virtual E_BONE_ANIMATION_MODE getAnimationMode() const = 0;
	virtual void setSkinningSpace(E_BONE_SKINNING_SPACE space) = 0;
	virtual E_BONE_SKINNING_SPACE getSkinningSpace() const = 0;
	//! Updates the absolute transformation of the node and of its whole subtree.
	virtual void updateAbsolutePositionOfAllChildren() = 0;

	//! Bones draw nothing.
	void render(void* renderData) override {}

	//! The unit rotation of a matrix in the scene nodes' layout, any scale on its rows
	//! divided out first.
	static core::quaternion rotationOfMatrix(const core::matrix4& m);

	//! The joint's key-lookup hints, handed between the node and its joint.
	s32 PositionHint;
	s32 ScaleHint;
	s32 RotationHint;
};

} // namespace scene
} // namespace ruv

#endif

#ifndef RUV_SKINNED_CBONESCENENODE_H_INCLUDED
#define RUV_SKINNED_CBONESCENENODE_H_INCLUDED

#include "engine/skinned/IBoneSceneNode.h"

namespace ruv
{
namespace scene
{

//! The bone node that a skinned mesh creates for each of its joints.
class CBoneSceneNode : public IBoneSceneNode
{
public:
	CBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = 0, u32 boneIndex = 0,
		const c8* boneName = nullptr);

	u32 getBoneIndex() const override { return BoneIndex; }
	bool setAnimationMode(E_BONE_ANIMATION_MODE mode) override;
	E_BONE_ANIMATION_MODE getAnimationMode() const override { return AnimationMode; }
	void setSkinningSpace(E_BONE_SKINNING_SPACE space) override { SkinningSpace = space; }
	E_BONE_SKINNING_SPACE getSkinningSpace() const override { return SkinningSpace; }
	void updateAbsolutePositionOfAllChildren() override;

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	//! Runs the animators and the children; the absolute transformation is left alone.
	void OnAnimate(u32 timeMs) override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	u32 BoneIndex;
	core::aabbox3df BoundingBox;
	E_BONE_ANIMATION_MODE AnimationMode;
	E_BONE_SKINNING_SPACE SkinningSpace;
};

} // namespace scene
} // namespace ruv

#endif

#include "engine/skinned/CBoneSceneNode.h"

#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace scene
{

const c8* const BoneAnimationModeNames[] = {"automatic", "animated", "unanimated", nullptr};

namespace
{
//! Parents before children, so that each child sees its parent's new matrix.
void updateSubtree(ISceneNode* node)
{
	node->updateAbsolutePosition(false);
	for (core::list<ISceneNode*>::ConstIterator it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
		updateSubtree(*it);
}
} // namespace

core::quaternion IBoneSceneNode::rotationOfMatrix(const core::matrix4& m)
{
	core::matrix4 r(m);
	f32* e = r.pointer();
	for (u32 row = 0; row < 3; ++row)
	{
		f32* v = e + 4 * row;
		const f32 len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
		// a row of length 0 carries no direction; leave it for the formula's fallback
		if (len > 0.f && len != 1.f)
		{
			v[0] /= len;
			v[1] /= len;
			v[2] /= len;
		}
	}
	return getRotationFromMatrix(r);
}

CBoneSceneNode::CBoneSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, u32 boneIndex, const c8* boneName)
	: IBoneSceneNode(parent, mgr, id), BoneIndex(boneIndex), BoundingBox(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f),
	  AnimationMode(EBAM_AUTOMATIC), SkinningSpace(EBSS_LOCAL)
{
	setName(boneName);
}

bool CBoneSceneNode::setAnimationMode(E_BONE_ANIMATION_MODE mode)
{
	AnimationMode = mode;
	return true;
}

void CBoneSceneNode::OnAnimate(u32 timeMs)
{
	if (!isVisible())
		return;
	// an animator or a child may remove the bone while it animates
	grab();
	animateAnimators(timeMs);
	animateChildren(timeMs);
	drop();
}

void CBoneSceneNode::updateAbsolutePositionOfAllChildren()
{
	updateSubtree(this);
}

void CBoneSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addInt("BoneIndex", (s32)BoneIndex, false);
	// a mode outside the names table is written as the first name, never read past the table
	const s32 mode = AnimationMode >= 0 && AnimationMode < EBAM_COUNT ? (s32)AnimationMode : 0;
	out->addEnum("AnimationMode", mode, BoneAnimationModeNames, false);
}

void CBoneSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	BoneIndex = (u32)in->getAttributeAsInt("BoneIndex");
	// an unknown name keeps the current mode rather than storing -1
	const s32 mode = in->getAttributeAsEnumeration("AnimationMode", BoneAnimationModeNames);
	if (mode >= 0 && mode < EBAM_COUNT)
		AnimationMode = (E_BONE_ANIMATION_MODE)mode;
	setName(in->getAttributeAsString("BoneName"));
	ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace ruv

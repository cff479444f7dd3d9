#ifndef RUV_ANIMATORS_CSCENENODEANIMATORTEXTURE_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORTEXTURE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace video
{
class ITexture;
} // namespace video
namespace scene
{

//! Cycles the textures of its node's materials.
class CSceneNodeAnimatorTexture : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame, bool loop, u32 startTime)
	{
	}

	void animateNode(ISceneNode* node, u32 timeMs) override {}
	//! Not copied yet.
	ISceneNodeAnimator* createClone() override { return nullptr; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_TEXTURE; }
};

} // namespace scene
} // namespace ruv

#endif

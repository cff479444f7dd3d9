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

//! Shows its textures one after another in layer 0 of every material of its node,
//! once (stopping on the last) or over and over. Holds a reference on each texture.
class CSceneNodeAnimatorTexture : public ISceneNodeAnimator
{
public:
	//! Null entries stay in the list and clear the layer when their turn comes.
	CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame, bool loop,
		u32 startTime);
	~CSceneNodeAnimatorTexture() override;

	//! Flag 2 of the options writes a spare empty texture after the list.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Replaces the list; textures the set cannot provide are left out.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void animateNode(ISceneNode* node, u32 timeMs) override;
	void updateTime(u32 timeMs) override {}
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_TEXTURE; }

	void clearTextures();
	//! The entry shown at that time, or -1 for an empty list.
	s32 getIndexAt(u32 timeMs) const;
	const core::array<video::ITexture*>& getTextures() const { return Textures; }

private:
	core::array<video::ITexture*> Textures;
	s32 TimePerFrame;
	u32 StartTime;
	u32 EndTime;
	bool Loop;
};

} // namespace scene
} // namespace ruv

#endif

#include "engine/animators/CSceneNodeAnimatorTexture.h"

#include "engine/animators/AnimatorTime.h"
#include "engine/animators/NumberedAttributes.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/ITexture.h"
#include "engine/xml/IAttributeExchangingObject.h"
#include "engine/xml/IAttributes.h"

#include <cstdio>

namespace ruv
{
namespace scene
{

CSceneNodeAnimatorTexture::CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures,
	s32 timePerFrame, bool loop, u32 startTime)
	: TimePerFrame(timePerFrame), StartTime(startTime), Loop(loop)
{
	Textures.reallocate(textures.size());
	for (u32 i = 0; i < textures.size(); ++i)
	{
		if (textures[i])
			textures[i]->grab();
		Textures.push_back(textures[i]);
	}
	EndTime = StartTime + (u32)TimePerFrame * Textures.size();
}

CSceneNodeAnimatorTexture::~CSceneNodeAnimatorTexture() { clearTextures(); }

void CSceneNodeAnimatorTexture::clearTextures()
{
	for (u32 i = 0; i < Textures.size(); ++i)
		if (Textures[i])
			Textures[i]->drop();
	Textures.clear();
}

s32 CSceneNodeAnimatorTexture::getIndexAt(u32 timeMs) const
{
	const u32 n = Textures.size();
	if (n == 0)
		return -1;
	// no time per texture would be a division by zero: the first stays
	if (TimePerFrame == 0)
		return 0;
	if (!Loop && (s32)(timeMs - EndTime) >= 0)
		return (s32)(n - 1);
	return (s32)((elapsedSince(timeMs, StartTime) / (u32)TimePerFrame) % n);
}

void CSceneNodeAnimatorTexture::animateNode(ISceneNode* node, u32 timeMs)
{
	const s32 i = getIndexAt(timeMs);
	if (node && i >= 0)
		node->setMaterialTexture(0, Textures[(u32)i]);
}

void CSceneNodeAnimatorTexture::serializeAttributes(io::IAttributes* out,
	io::SAttributeReadWriteOptions* options) const
{
	out->addInt("TimePerFrame", TimePerFrame, false);
	out->addBool("Loop", Loop, false);
	u32 count = Textures.size();
	if (options && (options->Flags & 2))
		++count;
	c8 name[32];
	for (u32 k = 1; k <= count; ++k)
	{
		std::snprintf(name, sizeof(name), "Texture%u", k);
		out->addTexture(name, k <= Textures.size() ? Textures[k - 1] : nullptr, false);
	}
}

void CSceneNodeAnimatorTexture::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	TimePerFrame = in->getAttributeAsInt("TimePerFrame");
	Loop = in->getAttributeAsBool("Loop");
	clearTextures();
	core::array<s32> indices;
	findNumberedAttributes(in, "Texture", indices);
	for (u32 k = 0; k < indices.size(); ++k)
	{
		video::ITexture* t = in->getAttributeAsTexture(indices[k]);
		if (!t)
			continue;
		t->grab();
		Textures.push_back(t);
	}
	// the end follows the loaded list, as a freshly built animator's would
	EndTime = StartTime + (u32)TimePerFrame * Textures.size();
}

ISceneNodeAnimator* CSceneNodeAnimatorTexture::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorTexture(Textures, TimePerFrame, Loop, StartTime);
}

} // namespace scene
} // namespace ruv

#include "engine/gui/CGUISpriteBank.h"

#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace gui
{

CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* environment) : Environment(environment), Driver(nullptr)
{
	if (Environment)
	{
		Driver = Environment->getVideoDriver();
		if (Driver)
			Driver->grab();
	}
}

CGUISpriteBank::~CGUISpriteBank()
{
	for (u32 i = 0; i < Textures.size(); ++i)
		if (Textures[i])
			Textures[i]->drop();
	if (Driver)
		Driver->drop();
}

core::array<core::rect<s32>>& CGUISpriteBank::getPositions() { return Rectangles; }

core::array<SGUISprite>& CGUISpriteBank::getSprites() { return Sprites; }

u32 CGUISpriteBank::getTextureCount() const { return Textures.size(); }

video::ITexture* CGUISpriteBank::getTexture(u32 index) const
{
	return index < Textures.size() ? Textures[index] : nullptr;
}

void CGUISpriteBank::addTexture(video::ITexture* texture)
{
	if (texture)
		texture->grab();
	Textures.push_back(texture);
}

void CGUISpriteBank::setTexture(u32 index, video::ITexture* texture)
{
	while (index >= Textures.size())
		Textures.push_back(nullptr);
	// grabbed before the old one goes, so that storing the same texture keeps it
	if (texture)
		texture->grab();
	if (Textures[index])
		Textures[index]->drop();
	Textures[index] = texture;
}

void CGUISpriteBank::draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
	const video::SColor& color, u32 startTime, u32 currentTime, bool loop, bool center)
{
	if (index >= Sprites.size() || Sprites[index].Frames.empty())
		return;
	const SGUISprite& sprite = Sprites[index];
	const u32 count = sprite.Frames.size();

	u32 frame = 0;
	if (sprite.frameTime)
	{
		const u32 f = (currentTime - startTime) / sprite.frameTime;
		if (loop)
			frame = f % count;
		else
			frame = f >= count ? count - 1 : f;
	}

	const SGUISpriteFrame& chosen = sprite.Frames[frame];
	if (chosen.textureNumber >= Textures.size() || chosen.rectNumber >= Rectangles.size())
		return;
	video::ITexture* texture = Textures[chosen.textureNumber];
	if (!texture || !Driver)
		return;

	const core::rect<s32>& r = Rectangles[chosen.rectNumber];
	core::position2d<s32> p(pos);
	if (center)
	{
		p.X = clampToS32(s64(pos.X) - (s64(r.bottomRight.X) - r.topLeft.X) / 2);
		p.Y = clampToS32(s64(pos.Y) - (s64(r.bottomRight.Y) - r.topLeft.Y) / 2);
	}
	Driver->draw2DImage(texture, p, r, clip, color, true);
}

} // namespace gui
} // namespace ruv

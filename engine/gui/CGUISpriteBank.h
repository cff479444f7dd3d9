#ifndef RUV_GUI_CGUISPRITEBANK_H_INCLUDED
#define RUV_GUI_CGUISPRITEBANK_H_INCLUDED

#include "engine/gui/IGUISpriteBank.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace gui
{

class IGUIEnvironment;

class CGUISpriteBank : public IGUISpriteBank
{
public:
	//! Takes the environment's video driver; without an environment the bank draws nothing.
	explicit CGUISpriteBank(IGUIEnvironment* environment);
	~CGUISpriteBank() override;

	core::array<core::rect<s32>>& getPositions() override;
	core::array<SGUISprite>& getSprites() override;
	u32 getTextureCount() const override;
	video::ITexture* getTexture(u32 index) const override;
	void addTexture(video::ITexture* texture) override;
	void setTexture(u32 index, video::ITexture* texture) override;
	void draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
		const video::SColor& color, u32 startTime = 0, u32 currentTime = 0, bool loop = true,
		bool center = false) override;

private:
	core::array<SGUISprite> Sprites;
	core::array<core::rect<s32>> Rectangles;
	core::array<video::ITexture*> Textures;
	IGUIEnvironment* Environment;
	video::IVideoDriver* Driver;
};

} // namespace gui
} // namespace ruv

#endif

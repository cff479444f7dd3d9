#ifndef RUV_WIDGETS_CGUIIMAGE_H_INCLUDED
#define RUV_WIDGETS_CGUIIMAGE_H_INCLUDED

#include "engine/gui/IGUIImage.h"

namespace ruv
{
namespace gui
{

//! Shows its texture at its own size from the upper-left corner or stretched,
//! tinted; a dark rectangle without one.
class CGUIImage : public IGUIImage
{
public:
	CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIImage() override;

	void draw() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	void setImage(video::ITexture* image) override;
	void setColor(video::SColor color) override;
	void setScaleImage(bool scale) override;
	void setUseAlphaChannel(bool use) override;
	bool isImageScaled() const override;
	bool isAlphaChannelUsed() const override;

private:
	video::SColor Color;
	video::ITexture* Texture;
	bool UseAlphaChannel;
	bool ScaleImage;
};

} // namespace gui
} // namespace ruv

#endif

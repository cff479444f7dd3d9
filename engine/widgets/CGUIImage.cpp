#include "engine/widgets/CGUIImage.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

CGUIImage::CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIImage(environment, parent, id, rectangle), Color(0xFFFFFFFFu), Texture(nullptr), UseAlphaChannel(false),
	  ScaleImage(false)
{
}

CGUIImage::~CGUIImage()
{
	if (Texture)
		Texture->drop();
}

void CGUIImage::setImage(video::ITexture* image)
{
	if (image == Texture)
		return;
	if (Texture)
		Texture->drop();
	Texture = image;
	if (Texture)
		Texture->grab();
}

void CGUIImage::setColor(video::SColor color) { Color = color; }

void CGUIImage::setScaleImage(bool scale) { ScaleImage = scale; }

void CGUIImage::setUseAlphaChannel(bool use) { UseAlphaChannel = use; }

bool CGUIImage::isImageScaled() const { return ScaleImage; }

bool CGUIImage::isAlphaChannelUsed() const { return UseAlphaChannel; }

void CGUIImage::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
	if (Texture)
	{
		if (driver)
		{
			const core::dimension2d<s32>& size = Texture->getOriginalSize();
			const core::rect<s32> source(0, 0, size.width, size.height);
			if (ScaleImage)
			{
				const video::SColor colors[4] = {Color, Color, Color, Color};
				driver->draw2DImage(Texture, AbsoluteRect, source, &AbsoluteClipRect, colors, UseAlphaChannel);
			}
			else
				driver->draw2DImage(Texture, AbsoluteRect.topLeft, source, &AbsoluteClipRect, Color, UseAlphaChannel);
		}
	}
	else if (skin)
		skin->draw2DRectangle(this, skin->getColor(EGDC_3D_DARK_SHADOW), AbsoluteRect, &AbsoluteClipRect);
	IGUIElement::draw();
}

void CGUIImage::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIImage::serializeAttributes(out, options);
	out->addTexture("Texture", Texture);
	out->addBool("UseAlphaChannel", UseAlphaChannel);
	out->addColor("Color", Color);
	out->addBool("ScaleImage", ScaleImage);
}

void CGUIImage::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIImage::deserializeAttributes(in, options);
	setImage(in->getAttributeAsTexture("Texture"));
	setUseAlphaChannel(in->getAttributeAsBool("UseAlphaChannel"));
	setColor(in->getAttributeAsColor("Color"));
	setScaleImage(in->getAttributeAsBool("ScaleImage"));
}

} // namespace gui
} // namespace ruv

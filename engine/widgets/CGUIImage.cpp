#include "engine/widgets/CGUIImage.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace gui
{

CGUIImage::CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIImage(environment, parent, id, rectangle), Texture(nullptr), UseAlphaChannel(false)
{
}

CGUIImage::~CGUIImage()
{
	if (Texture)
		Texture->drop();
}

void CGUIImage::setImage(video::ITexture* image)
{
	if (image)
		image->grab();
	if (Texture)
		Texture->drop();
	Texture = image;
}

void CGUIImage::setUseAlphaChannel(bool use) { UseAlphaChannel = use; }

void CGUIImage::draw()
{
	if (!isVisible())
		return;
	video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
	if (driver && Texture)
	{
		const core::dimension2d<s32>& size = Texture->getOriginalSize();
		driver->draw2DImage(Texture, AbsoluteRect.topLeft, core::rect<s32>(0, 0, size.width, size.height),
			&AbsoluteClipRect, video::SColor(0xFFFFFFFFu), UseAlphaChannel);
	}
	IGUIElement::draw();
}

} // namespace gui
} // namespace ruv

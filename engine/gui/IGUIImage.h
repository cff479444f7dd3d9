#ifndef RUV_GUI_IGUIIMAGE_H_INCLUDED
#define RUV_GUI_IGUIIMAGE_H_INCLUDED

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace video
{
class ITexture;
} // namespace video

namespace gui
{

//! Shows a texture.
class IGUIImage : public IGUIElement
{
public:
	IGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_IMAGE, environment, parent, id, rectangle)
	{
	}

	//! Without a texture the rectangle is filled with the skin's darkest shadow.
	virtual void setImage(video::ITexture* image) = 0;
	//! The tint of the texture.
	virtual void setColor(video::SColor color) = 0;
	//! Stretches the texture over the whole rectangle.
	virtual void setScaleImage(bool scale) = 0;
	virtual void setUseAlphaChannel(bool use) = 0;
	virtual bool isImageScaled() const = 0;
	virtual bool isAlphaChannelUsed() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

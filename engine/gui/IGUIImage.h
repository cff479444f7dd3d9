#ifndef RUV_GUI_IGUIIMAGE_H_INCLUDED
#define RUV_GUI_IGUIIMAGE_H_INCLUDED

#include "engine/gui/IGUIElement.h"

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

	//! Null shows nothing.
	virtual void setImage(video::ITexture* image) = 0;
	virtual void setUseAlphaChannel(bool use) = 0;
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_CGUIIMAGE_H_INCLUDED
#define RUV_WIDGETS_CGUIIMAGE_H_INCLUDED

#include "engine/gui/IGUIImage.h"

namespace ruv
{
namespace gui
{

//! Draws its texture at its upper-left corner, clipped to the element.
class CGUIImage : public IGUIImage
{
public:
	CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIImage() override;

	void setImage(video::ITexture* image) override;
	void setUseAlphaChannel(bool use) override;
	void draw() override;

private:
	video::ITexture* Texture;
	bool UseAlphaChannel;
};

} // namespace gui
} // namespace ruv

#endif

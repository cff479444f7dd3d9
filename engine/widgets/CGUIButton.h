#ifndef RUV_WIDGETS_CGUIBUTTON_H_INCLUDED
#define RUV_WIDGETS_CGUIBUTTON_H_INCLUDED

#include "engine/gui/IGUIButton.h"

namespace ruv
{
namespace gui
{

//! A button: the skin's raised or sunken pane, an image and a sprite per
//! state and a centred caption; a release reports a click to the parent.
class CGUIButton : public IGUIButton
{
public:
	CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool noclip = false);
	~CGUIButton() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	void setOverrideFont(IGUIFont* font = nullptr) override;
	void setImage(video::ITexture* image = nullptr) override;
	void setImage(video::ITexture* image, const core::rect<s32>& pos) override;
	void setPressedImage(video::ITexture* image = nullptr) override;
	void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) override;
	void setSpriteBank(IGUISpriteBank* bank = nullptr) override;
	void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
		bool loop = false) override;
	void setIsPushButton(bool isPushButton = true) override;
	void setPressed(bool pressed = true) override;
	bool isPressed() const override;
	void setUseAlphaChannel(bool useAlphaChannel = true) override;
	bool isAlphaChannelUsed() const override;
	bool isPushButton() const override;
	void setDrawBorder(bool border = true) override;
	bool isDrawingBorder() const override;

private:
	struct ButtonSprite
	{
		s32 Index;
		video::SColor Color;
		bool Loop;
	};

	void reportClick();
	void replaceTexture(video::ITexture*& held, video::ITexture* image);

	bool Pressed;
	bool IsPushButton;
	bool UseAlphaChannel;
	bool DrawBorder;
	u32 ClickTime;
	IGUISpriteBank* SpriteBank;
	IGUIFont* OverrideFont;
	ButtonSprite ButtonSprites[EGBS_COUNT];
	video::ITexture* Image;
	video::ITexture* PressedImage;
	core::rect<s32> ImageRect;
	core::rect<s32> PressedImageRect;
};

} // namespace gui
} // namespace ruv

#endif

#include "engine/widgets/CGUIButton.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/os/SEvent.h"
#include "engine/os/os.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

using namespace input;

CGUIButton::CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	bool noclip)
	: IGUIButton(environment, parent, id, rectangle), Pressed(false), IsPushButton(false), UseAlphaChannel(false),
	  DrawBorder(true), ClickTime(0), SpriteBank(nullptr), OverrideFont(nullptr), Image(nullptr),
	  PressedImage(nullptr)
{
	setNotClipped(noclip);
	setTabStop(true);
	setTabOrder(-1);
	for (ButtonSprite& s : ButtonSprites)
		s = ButtonSprite{-1, video::SColor(0), false};
}

CGUIButton::~CGUIButton()
{
	if (OverrideFont)
		OverrideFont->drop();
	if (Image)
		Image->drop();
	if (PressedImage)
		PressedImage->drop();
	if (SpriteBank)
		SpriteBank->drop();
}

void CGUIButton::replaceTexture(video::ITexture*& held, video::ITexture* image)
{
	if (image)
		image->grab();
	if (held)
		held->drop();
	held = image;
}

void CGUIButton::setOverrideFont(IGUIFont* font)
{
	if (font)
		font->grab();
	if (OverrideFont)
		OverrideFont->drop();
	OverrideFont = font;
}

void CGUIButton::setImage(video::ITexture* image)
{
	replaceTexture(Image, image);
	if (image)
		ImageRect = core::rect<s32>(core::position2d<s32>(0, 0), image->getOriginalSize());
	if (!PressedImage)
		setPressedImage(Image);
}

void CGUIButton::setImage(video::ITexture* image, const core::rect<s32>& pos)
{
	replaceTexture(Image, image);
	ImageRect = pos;
	if (!PressedImage)
		setPressedImage(Image, pos);
}

void CGUIButton::setPressedImage(video::ITexture* image)
{
	replaceTexture(PressedImage, image);
	if (image)
		PressedImageRect = core::rect<s32>(core::position2d<s32>(0, 0), image->getOriginalSize());
}

void CGUIButton::setPressedImage(video::ITexture* image, const core::rect<s32>& pos)
{
	replaceTexture(PressedImage, image);
	PressedImageRect = pos;
}

void CGUIButton::setSpriteBank(IGUISpriteBank* bank)
{
	if (bank)
		bank->grab();
	if (SpriteBank)
		SpriteBank->drop();
	SpriteBank = bank;
}

void CGUIButton::setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color, bool loop)
{
	// six records only: any other state is ignored
	if (static_cast<u32>(state) >= EGBS_COUNT)
		return;
	if (SpriteBank)
		ButtonSprites[state] = ButtonSprite{index, color, loop};
	else
		ButtonSprites[state].Index = -1;
}

void CGUIButton::setIsPushButton(bool isPushButton) { IsPushButton = isPushButton; }

void CGUIButton::setPressed(bool pressed)
{
	if (Pressed != pressed)
	{
		ClickTime = os::Timer::getTime();
		Pressed = pressed;
	}
}

bool CGUIButton::isPressed() const { return Pressed; }

void CGUIButton::setUseAlphaChannel(bool useAlphaChannel) { UseAlphaChannel = useAlphaChannel; }

bool CGUIButton::isAlphaChannelUsed() const { return UseAlphaChannel; }

bool CGUIButton::isPushButton() const { return IsPushButton; }

void CGUIButton::setDrawBorder(bool border) { DrawBorder = border; }

bool CGUIButton::isDrawingBorder() const { return DrawBorder; }

void CGUIButton::reportClick() { reportGUIEvent(Parent, this, EGET_BUTTON_CLICKED); }

bool CGUIButton::OnEvent(const SEvent& event)
{
	GUISelfHold hold(this);
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.EventType)
	{
	case EET_GUI_EVENT:
		if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && event.GUIEvent.Caller == this && !IsPushButton)
			setPressed(false);
		break;
	case EET_MOUSE_INPUT_EVENT:
	{
		const bool inside =
			AbsoluteClipRect.isPointInside(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y));
		if (event.MouseInput.Event == MousePressed)
		{
			if (Environment->hasFocus(this) && !inside)
			{
				Environment->removeFocus(this);
				return false;
			}
			if (!IsPushButton)
				setPressed(true);
			Environment->setFocus(this);
			return true;
		}
		if (event.MouseInput.Event == MouseReleased)
		{
			const bool wasPressed = Pressed;
			if (!inside)
			{
				if (!IsPushButton)
					setPressed(false);
				return true;
			}
			if (!IsPushButton)
				setPressed(false);
			else
				setPressed(!wasPressed);
			if ((!IsPushButton && wasPressed) || (IsPushButton && wasPressed != Pressed))
				reportClick();
			return true;
		}
		break;
	}
	case EET_KEY_INPUT_EVENT:
	{
		const s32 key = event.KeyInput.Key;
		const bool confirm = key == KeyReturn || key == KeySpace;
		if (event.KeyInput.PressedDown && confirm)
		{
			setPressed(IsPushButton ? !Pressed : true);
			return true;
		}
		if (event.KeyInput.PressedDown && key == KeyEscape && Pressed && !IsPushButton)
		{
			setPressed(false);
			return true;
		}
		if (!event.KeyInput.PressedDown && confirm && Pressed)
		{
			if (!IsPushButton)
				setPressed(false);
			reportClick();
			return true;
		}
		break;
	}
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIButton::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment->getSkin();
	video::IVideoDriver* driver = Environment->getVideoDriver();
	IGUIFont* font = OverrideFont ? OverrideFont : skin ? skin->getFont(EGDF_BUTTON) : nullptr;

	const core::rect<s32>& frame = AbsoluteRect;
	const core::position2d<s32> centre(
		static_cast<s32>((s64(frame.topLeft.X) + frame.bottomRight.X) / 2),
		static_cast<s32>((s64(frame.topLeft.Y) + frame.bottomRight.Y) / 2));

	video::ITexture* image = Pressed ? PressedImage : Image;
	const core::rect<s32>& source = Pressed ? PressedImageRect : ImageRect;
	if (skin && DrawBorder)
	{
		if (Pressed)
			skin->draw3DButtonPanePressed(this, frame, &AbsoluteClipRect);
		else
			skin->draw3DButtonPaneStandard(this, frame, &AbsoluteClipRect);
	}
	if (image && driver)
	{
		// a GUI file's image rectangle may span any 32-bit values: the placement is formed wide
		// the same picture pressed moves one pixel down and right
		const s64 shift = Pressed && Image == PressedImage && ImageRect == PressedImageRect ? 1 : 0;
		const core::position2d<s32> pos(
			clampToS32(centre.X - (s64(source.bottomRight.X) - source.topLeft.X) / 2 + shift),
			clampToS32(centre.Y - (s64(source.bottomRight.Y) - source.topLeft.Y) / 2 + shift));
		driver->draw2DImage(image, pos, source, &AbsoluteClipRect, video::SColor(0xFFFFFFFFu), UseAlphaChannel);
	}
	const ButtonSprite& sprite = ButtonSprites[Pressed ? EGBS_BUTTON_DOWN : EGBS_BUTTON_UP];
	if (SpriteBank && sprite.Index != -1)
		SpriteBank->draw2DSprite(static_cast<u32>(sprite.Index), centre, &AbsoluteClipRect, sprite.Color, ClickTime,
			os::Timer::getTime(), sprite.Loop, true);

	if (Text.size() && font && skin)
	{
		core::rect<s32> r = AbsoluteRect;
		if (Pressed)
			r.topLeft.Y += 2;
		font->draw(Text.c_str(), r, skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), true, true,
			&AbsoluteClipRect);
	}
	IGUIElement::draw();
}

void CGUIButton::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIButton::serializeAttributes(out, options);
	out->addBool("PushButton", IsPushButton);
	if (IsPushButton)
		out->addBool("Pressed", Pressed);
	out->addTexture("Image", Image);
	out->addRect("ImageRect", ImageRect);
	out->addTexture("PressedImage", PressedImage);
	out->addRect("PressedImageRect", PressedImageRect);
	out->addBool("Border", DrawBorder);
	out->addBool("UseAlphaChannel", UseAlphaChannel);
}

void CGUIButton::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIButton::deserializeAttributes(in, options);
	IsPushButton = in->getAttributeAsBool("PushButton");
	Pressed = IsPushButton ? in->getAttributeAsBool("Pressed") : false;

	const core::rect<s32> rect = in->getAttributeAsRect("ImageRect");
	if (rect.bottomRight.X >= rect.topLeft.X && rect.bottomRight.Y >= rect.topLeft.Y)
		setImage(in->getAttributeAsTexture("Image"), rect);
	else
		setImage(in->getAttributeAsTexture("Image"));

	const core::rect<s32> pressedRect = in->getAttributeAsRect("PressedImageRect");
	if (pressedRect.bottomRight.X >= pressedRect.topLeft.X && pressedRect.bottomRight.Y >= pressedRect.topLeft.Y)
		setPressedImage(in->getAttributeAsTexture("PressedImage"), pressedRect);
	else
		setPressedImage(in->getAttributeAsTexture("PressedImage"));

	setDrawBorder(in->getAttributeAsBool("Border"));
	UseAlphaChannel = in->getAttributeAsBool("UseAlphaChannel");
	updateAbsolutePosition();
}

} // namespace gui
} // namespace ruv

#include "engine/widgets/CGUIEditBox.h"

#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"

namespace ruv
{
namespace gui
{

namespace
{
const s32 KeyBackspace = 8;
} // namespace

CGUIEditBox::CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIEditBox(environment, parent, id, rectangle), Border(border), Max(0), PasswordBox(false), PasswordChar(L'*')
{
	IGUIElement::setText(text);
}

bool CGUIEditBox::OnEvent(const SEvent& event)
{
	if (isEnabled() && event.EventType == EET_KEY_INPUT_EVENT && event.KeyInput.PressedDown)
	{
		if (event.KeyInput.Key == KeyBackspace)
		{
			if (Text.size())
				Text = Text.subString(0, static_cast<s32>(Text.size() - 1));
			return true;
		}
		const wchar_t c = event.KeyInput.Char;
		if (c >= 32 && c != 127)
		{
			if (!Max || Text.size() < Max)
				Text.append(c);
			return true;
		}
	}
	return IGUIElement::OnEvent(event);
}

void CGUIEditBox::draw()
{
	if (!isVisible())
		return;
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
	{
		if (Border)
			skin->draw3DSunkenPane(this, skin->getColor(EGDC_WINDOW), false, true, AbsoluteRect, &AbsoluteClipRect);
		if (IGUIFont* font = skin->getFont())
		{
			core::stringw shown;
			if (PasswordBox)
				for (u32 i = 0; i < Text.size(); ++i)
					shown.append(PasswordChar);
			core::rect<s32> area = AbsoluteRect;
			area.topLeft.X = clampToS32(s64(area.topLeft.X) + skin->getSize(EGDS_TEXT_DISTANCE_X));
			font->draw(PasswordBox ? shown.c_str() : Text.c_str(), area, skin->getColor(EGDC_BUTTON_TEXT), false, true,
				&AbsoluteClipRect);
		}
	}
	IGUIElement::draw();
}

void CGUIEditBox::setText(const wchar_t* text)
{
	IGUIElement::setText(text);
	applyMax();
}

void CGUIEditBox::setMax(u32 max)
{
	Max = max;
	applyMax();
}

u32 CGUIEditBox::getMax() const { return Max; }

void CGUIEditBox::setPasswordBox(bool passwordBox, wchar_t passwordChar)
{
	PasswordBox = passwordBox;
	PasswordChar = passwordChar;
}

bool CGUIEditBox::isPasswordBox() const { return PasswordBox; }

void CGUIEditBox::applyMax()
{
	if (Max && Text.size() > Max)
		Text = Text.subString(0, static_cast<s32>(Max));
}

} // namespace gui
} // namespace ruv

#include "engine/widgets/CGUIStaticText.h"

#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"

namespace ruv
{
namespace gui
{

CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
	s32 id, const core::rect<s32>& rectangle, bool background)
	: IGUIStaticText(environment, parent, id, rectangle), Border(border), Background(background), WordWrap(false),
	  OverrideColorEnabled(false), OverrideColor(0xFFFFFFFFu), BGColor(0), OverrideFont(nullptr)
{
	setText(text);
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
		BGColor = skin->getColor(EGDC_3D_FACE);
}

CGUIStaticText::~CGUIStaticText()
{
	if (OverrideFont)
		OverrideFont->drop();
}

IGUIFont* CGUIStaticText::activeFont() const
{
	if (OverrideFont)
		return OverrideFont;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	return skin ? skin->getFont() : nullptr;
}

void CGUIStaticText::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (skin)
	{
		if (Background)
			skin->draw2DRectangle(this, BGColor, AbsoluteRect, &AbsoluteClipRect);
		if (Border)
			skin->draw3DSunkenPane(this, video::SColor(0), true, false, AbsoluteRect, &AbsoluteClipRect);
		if (IGUIFont* font = activeFont())
		{
			core::rect<s32> area = AbsoluteRect;
			area.topLeft.X = clampToS32(s64(area.topLeft.X) + skin->getSize(EGDS_TEXT_DISTANCE_X));
			area.topLeft.Y = clampToS32(s64(area.topLeft.Y) + skin->getSize(EGDS_TEXT_DISTANCE_Y));
			font->draw(Text.c_str(), area, OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_BUTTON_TEXT),
				false, false, &AbsoluteClipRect);
		}
	}
	IGUIElement::draw();
}

void CGUIStaticText::setOverrideFont(IGUIFont* font)
{
	if (font)
		font->grab();
	if (OverrideFont)
		OverrideFont->drop();
	OverrideFont = font;
}

void CGUIStaticText::setOverrideColor(video::SColor color)
{
	OverrideColor = color;
	OverrideColorEnabled = true;
}

void CGUIStaticText::setBackgroundColor(video::SColor color)
{
	BGColor = color;
	Background = true;
}

void CGUIStaticText::setWordWrap(bool enable) { WordWrap = enable; }

s32 CGUIStaticText::getTextHeight() const
{
	IGUIFont* font = activeFont();
	return font ? font->getDimension(Text.c_str()).height : 0;
}

} // namespace gui
} // namespace ruv

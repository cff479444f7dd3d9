#include "engine/widgets/CGUIStaticText.h"

#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/video/IVideoDriver.h"
#include "engine/widgets/WidgetFont.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
	s32 id, const core::rect<s32>& rectangle, bool background)
	: IGUIStaticText(environment, parent, id, rectangle), OverrideFont(nullptr), Border(border),
	  HAlign(EGUIA_UPPERLEFT), VAlign(EGUIA_UPPERLEFT), OverrideColorEnabled(false), WordWrap(false),
	  Background(background), TrimBegin(-1), TrimEnd(-1), OverrideColor(video::SColor(101, 255, 255, 255)),
	  BGColor(video::SColor(101, 210, 210, 210)), LastBreakFont(nullptr)
{
	Text = text;
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
		BGColor = skin->getColor(EGDC_3D_FACE);
}

CGUIStaticText::~CGUIStaticText()
{
	if (OverrideFont)
		OverrideFont->drop();
}

void CGUIStaticText::setText(const wchar_t* text)
{
	IGUIElement::setText(text);
	breakText();
}

void CGUIStaticText::updateAbsolutePosition()
{
	IGUIElement::updateAbsolutePosition();
	breakText();
}

void CGUIStaticText::breakText()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!WordWrap || !skin)
		return;
	BrokenText.clear();
	IGUIFont* font = activeFont(OverrideFont, Environment);
	if (!font)
		return;
	LastBreakFont = font;

	core::stringw line, word, whitespace;
	s32 size = static_cast<s32>(Text.size());
	s64 lineWidth = 0;
	const s32 available = RelativeRect.getWidth() - 6;

	for (s32 i = 0; i < size; ++i)
	{
		bool lineBreak = false;
		wchar_t c = Text.c_str()[i];
		if (c == L'\r')
		{
			lineBreak = true;
			c = L' ';
			if (i + 1 < size && Text.c_str()[i + 1] == L'\n')
			{
				Text = Text.subString(0, i + 1) + Text.subString(static_cast<u32>(i + 2), size - i - 2);
				--size;
			}
		}
		else if (c == L'\n')
		{
			lineBreak = true;
			c = L' ';
		}

		if (c != L' ' && c != L'-' && c != 0 && i != size - 1)
		{
			word += c;
			continue;
		}

		if (word.size() || i == size - 1)
		{
			const s32 whiteWidth = font->getDimension(whitespace.c_str()).width;
			s32 wordWidth = font->getDimension(word.c_str()).width;
			if (i == size - 1)
			{
				const wchar_t last[2] = {c, 0};
				wordWidth += font->getDimension(last).width;
			}
			lineWidth += s64(whiteWidth) + wordWidth;
			if (lineWidth < available)
			{
				line += whitespace;
				line += word;
			}
			else
			{
				// a break at a hyphen keeps it; a break at a space drops the space
				if (whitespace == L"-")
					line += whitespace;
				BrokenText.push_back(line);
				line = word;
				lineWidth = wordWidth;
			}
			word = L"";
			whitespace = L"";
		}
		whitespace += c;
		if (lineBreak)
		{
			line += whitespace;
			line += word;
			BrokenText.push_back(line);
			line = L"";
			word = L"";
			whitespace = L"";
			lineWidth = 0;
		}
	}
	line += whitespace;
	line += word;
	BrokenText.push_back(line);
}

void CGUIStaticText::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;

	core::rect<s32> frame = AbsoluteRect;
	if (Background)
		if (video::IVideoDriver* driver = Environment->getVideoDriver())
			driver->draw2DRectangle(BGColor, frame, &AbsoluteClipRect);
	if (Border)
	{
		skin->draw3DSunkenPane(this, video::SColor(0), true, false, frame, &AbsoluteClipRect);
		frame.topLeft.X = clampCoordinate(s64(frame.topLeft.X) + skin->getSize(EGDS_TEXT_DISTANCE_X));
	}

	IGUIFont* font = activeFont(OverrideFont, Environment);
	if (Text.size() && font)
	{
		const video::SColor color = OverrideColorEnabled ? OverrideColor
			: isEnabled()                                 ? skin->getColor(EGDC_BUTTON_TEXT)
														  : skin->getColor(EGDC_GRAY_TEXT);
		if (WordWrap)
		{
			if (font != LastBreakFont)
				breakText();
			const s32 lineHeight = font->getDimension(L"A").height + font->getKerningHeight();
			const s32 tracking = font->getTracking();
			const s32 lines = static_cast<s32>(BrokenText.size());
			const s64 total = s64(lines) * lineHeight + s64(tracking) * (lines - 1);

			core::rect<s32> r = frame;
			if (VAlign == EGUIA_CENTER)
				r.topLeft.Y = clampToS32((s64(frame.topLeft.Y) + frame.bottomRight.Y) / 2 - total / 2);
			else if (VAlign == EGUIA_LOWERRIGHT)
				r.topLeft.Y = clampToS32(frame.bottomRight.Y - total);

			s64 before = 0;
			for (s32 i = 0; i < lines; ++i)
			{
				const core::stringw& line = BrokenText[i];
				r.topLeft.X = HAlign == EGUIA_LOWERRIGHT
					? frame.bottomRight.X - font->getDimension(line.c_str()).width
					: frame.topLeft.X;
				r.bottomRight.X = frame.bottomRight.X;
				if (TrimEnd < 0 || before < TrimEnd)
					font->draw(line.c_str(), r, color, HAlign == EGUIA_CENTER, false, &AbsoluteClipRect);
				before += line.size();
				r.topLeft.Y = clampToS32(s64(r.topLeft.Y) + lineHeight + tracking);
			}
		}
		else
		{
			core::rect<s32> r = frame;
			if (VAlign == EGUIA_LOWERRIGHT)
				r.topLeft.Y = frame.bottomRight.Y - (font->getDimension(L"A").height + font->getKerningHeight());
			if (HAlign == EGUIA_LOWERRIGHT)
				r.topLeft.X = frame.bottomRight.X - font->getDimension(Text.c_str()).width;
			font->draw(Text.c_str(), r, color, HAlign == EGUIA_CENTER, VAlign == EGUIA_CENTER, &AbsoluteClipRect);
		}
	}
	TrimBegin = TrimEnd = -1;
	IGUIElement::draw();
}

void CGUIStaticText::setTrimmingPositions(s32 begin, s32 end)
{
	if (begin == 0 && end == 0)
	{
		TrimBegin = 0;
		TrimEnd = 1;
	}
	else if (begin < end)
	{
		TrimBegin = begin;
		TrimEnd = end;
	}
}

void CGUIStaticText::setOverrideFont(IGUIFont* font)
{
	if (font == OverrideFont)
		return;
	if (font)
		font->grab();
	if (OverrideFont)
		OverrideFont->drop();
	OverrideFont = font;
	breakText();
}

IGUIFont* CGUIStaticText::getOverrideFont() const { return OverrideFont; }

void CGUIStaticText::setOverrideColor(video::SColor color)
{
	OverrideColor = color;
	OverrideColorEnabled = true;
}

video::SColor CGUIStaticText::getOverrideColor() const { return OverrideColor; }

void CGUIStaticText::enableOverrideColor(bool enable) { OverrideColorEnabled = enable; }

bool CGUIStaticText::isOverrideColorEnabled() const { return OverrideColorEnabled; }

void CGUIStaticText::setBackgroundColor(video::SColor color)
{
	BGColor = color;
	Background = true;
}

void CGUIStaticText::setDrawBackground(bool draw) { Background = draw; }

void CGUIStaticText::setDrawBorder(bool draw) { Border = draw; }

void CGUIStaticText::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
	HAlign = horizontal;
	VAlign = vertical;
}

void CGUIStaticText::setWordWrap(bool enable)
{
	WordWrap = enable;
	breakText();
}

bool CGUIStaticText::isWordWrapEnabled() const { return WordWrap; }

s32 CGUIStaticText::getTextHeight() const
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = activeFont(OverrideFont, Environment);
	if (!skin || !font)
		return 0;
	const s32 height = font->getDimension(L"A").height + font->getKerningHeight();
	return WordWrap ? clampToS32(s64(height) * BrokenText.size()) : height;
}

s32 CGUIStaticText::getTextWidth() const
{
	IGUIFont* font = activeFont(OverrideFont, Environment);
	if (!font)
		return 0;
	if (!WordWrap)
		return font->getDimension(Text.c_str()).width;
	s32 widest = 0;
	for (u32 i = 0; i < BrokenText.size(); ++i)
	{
		const s32 w = font->getDimension(BrokenText[i].c_str()).width;
		if (w > widest)
			widest = w;
	}
	return widest;
}

void CGUIStaticText::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIStaticText::serializeAttributes(out, options);
	out->addBool("Border", Border);
	out->addBool("OverrideColorEnabled", OverrideColorEnabled);
	out->addBool("WordWrap", WordWrap);
	out->addBool("Background", Background);
	out->addColor("OverrideColor", OverrideColor);
	out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
	out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
}

void CGUIStaticText::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIStaticText::deserializeAttributes(in, options);
	Border = in->getAttributeAsBool("Border");
	OverrideColor = in->getAttributeAsColor("OverrideColor");
	enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
	setWordWrap(in->getAttributeAsBool("WordWrap"));
	Background = in->getAttributeAsBool("Background");
	HAlign = in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames);
	VAlign = in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames);
}

} // namespace gui
} // namespace ruv

#include "engine/gui/CGUISkin.h"

#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

const c8* const GUISkinTypeNames[EGST_COUNT + 1] = {"windowsClassic", "windowsMetallic", "ember", "unknown", nullptr};

const c8* const GUISkinColorNames[EGDC_COUNT + 1] = {"3DDarkShadow", "3DShadow", "3DFace", "3DHighlight", "3DLight",
	"ActiveBorder", "ActiveCaption", "AppWorkspace", "ButtonText", "GrayText", "Highlight", "HighlightText",
	"InactiveBorder", "InactiveCaption", "ToolTip", "ToolTipBackground", "ScrollBar", "Window", "WindowSymbol", "Icon",
	"IconHighlight", nullptr};

const c8* const GUISkinSizeNames[EGDS_COUNT + 1] = {"ScrollBarSize", "MenuHeight", "WindowButtonWidth",
	"CheckBoxWidth", "MessageBoxWidth", "MessageBoxHeight", "ButtonWidth", "ButtonHeight", "TextDistanceX",
	"TextDistanceY", nullptr};

const c8* const GUISkinTextNames[EGDT_COUNT + 1] = {"MessageBoxOkay", "MessageBoxCancel", "MessageBoxYes",
	"MessageBoxNo", "WindowButtonClose", "WindowButtonMaximize", "WindowButtonMinimize", "WindowButtonRestore",
	nullptr};

const c8* const GUISkinIconNames[EGDI_COUNT + 1] = {"windowMaximize", "windowRestore", "windowClose",
	"windowMinimize", "windowResize", "cursorUp", "cursorDown", "cursorLeft", "cursorRight", "menuMore",
	"checkBoxChecked", "dropDown", "smallCursorUp", "smallCursorDown", "radioButtonChecked", "moreLeft", "moreRight",
	"moreUp", "moreDown", "expand", "collapse", "file", "directory", nullptr};

namespace
{

// 0xAARRGGBB
const u32 ColorsA[EGDC_COUNT] = {0x65323232, 0x65828282, 0x65D2D2D2, 0x65FFFFFF, 0x65D2D2D2, 0x65730E10, 0xC8FFFFFF,
	0x65646464, 0xF00A0A0A, 0xF0828282, 0x656B2408, 0xF0FFFFFF, 0x65A5A5A5, 0x65D2D2D2, 0xC8000000, 0xC8E1FFFF,
	0x65E6E6E6, 0x65FFFFFF, 0xC80A0A0A, 0xC8FFFFFF, 0xC86B2408};
const u32 ColorsB[EGDC_COUNT] = {0x60827976, 0x50F1E8E4, 0xC0D9D2CB, 0x40DCCCC7, 0x803A312E, 0x80404040, 0xF0D0D0D0,
	0xC0646464, 0xD0161616, 0x3C141414, 0x6C606060, 0xD0E0E0E0, 0xF0A5A5A5, 0xF0D2D2D2, 0xF033200F, 0xC0D9D2CB,
	0xF0E0E0E0, 0xF0F0F0F0, 0xD0161616, 0xD0161616, 0xD0606060};
const s32 SizesA[EGDS_COUNT] = {14, 30, 15, 18, 500, 200, 80, 30, 2, 0};
const s32 SizesB[EGDS_COUNT] = {14, 48, 15, 18, 500, 200, 80, 30, 3, 2};
const u32 DefaultIcons[EGDI_COUNT] = {225, 226, 227, 228, 242, 229, 230, 231, 232, 232, 233, 234, 235, 236, 237, 238,
	239, 240, 241, 243, 244, 245, 246};
const wchar_t* const DefaultTexts[EGDT_COUNT] = {L"OK", L"Cancel", L"Yes", L"No", L"Close", L"Maximize", L"Minimize",
	L"Restore"};

const video::SColor White(0xFFFFFFFFu);
const video::SColor Black(255, 0, 0, 0);

} // namespace

CGUISkin::CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver)
	: SpriteBank(nullptr), Driver(driver), UseGradient(type == EGST_WINDOWS_METALLIC || type == EGST_EMBER),
	  // a type outside the table would be saved by no name
	  Type(static_cast<u32>(type) < EGST_COUNT ? type : EGST_UNKNOWN)
{
	const bool setA = type == EGST_WINDOWS_CLASSIC || type == EGST_WINDOWS_METALLIC;
	for (u32 i = 0; i < EGDC_COUNT; ++i)
		Colors[i] = video::fromARGB(setA ? ColorsA[i] : ColorsB[i]);
	for (u32 i = 0; i < EGDS_COUNT; ++i)
		Sizes[i] = setA ? SizesA[i] : SizesB[i];
	for (u32 i = 0; i < EGDI_COUNT; ++i)
		Icons[i] = DefaultIcons[i];
	for (u32 i = 0; i < EGDT_COUNT; ++i)
		Texts[i] = DefaultTexts[i];
	for (u32 i = 0; i < EGDF_COUNT; ++i)
		Fonts[i] = nullptr;
}

CGUISkin::~CGUISkin()
{
	for (u32 i = 0; i < EGDF_COUNT; ++i)
		if (Fonts[i])
			Fonts[i]->drop();
	if (SpriteBank)
		SpriteBank->drop();
}

// Indices beyond the tables answer 0: there is no colour to read there.
video::SColor CGUISkin::getColor(EGUI_DEFAULT_COLOR color) const
{
	return static_cast<u32>(color) < EGDC_COUNT ? Colors[color] : video::SColor(0);
}

void CGUISkin::setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor)
{
	if (static_cast<u32>(which) < EGDC_COUNT)
		Colors[which] = newColor;
}

s32 CGUISkin::getSize(EGUI_DEFAULT_SIZE size) const { return static_cast<u32>(size) < EGDS_COUNT ? Sizes[size] : 0; }

void CGUISkin::setSize(EGUI_DEFAULT_SIZE which, s32 size)
{
	if (static_cast<u32>(which) < EGDS_COUNT)
		Sizes[which] = size;
}

const wchar_t* CGUISkin::getDefaultText(EGUI_DEFAULT_TEXT text) const
{
	return static_cast<u32>(text) < EGDT_COUNT ? Texts[text].c_str() : Texts[0].c_str();
}

void CGUISkin::setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* newText)
{
	if (static_cast<u32>(which) < EGDT_COUNT)
		Texts[which] = newText ? newText : L"";
}

IGUIFont* CGUISkin::getFont(EGUI_DEFAULT_FONT which) const
{
	if (static_cast<u32>(which) < EGDF_COUNT && Fonts[which])
		return Fonts[which];
	return Fonts[EGDF_DEFAULT];
}

void CGUISkin::setFont(IGUIFont* font, EGUI_DEFAULT_FONT which)
{
	if (static_cast<u32>(which) >= EGDF_COUNT)
		return;
	if (font)
		font->grab();
	if (Fonts[which])
		Fonts[which]->drop();
	Fonts[which] = font;
}

IGUISpriteBank* CGUISkin::getSpriteBank() const { return SpriteBank; }

void CGUISkin::setSpriteBank(IGUISpriteBank* bank)
{
	if (bank)
		bank->grab();
	if (SpriteBank)
		SpriteBank->drop();
	SpriteBank = bank;
}

u32 CGUISkin::getIcon(EGUI_DEFAULT_ICON icon) const
{
	return static_cast<u32>(icon) < EGDI_COUNT ? Icons[icon] : 0;
}

void CGUISkin::setIcon(EGUI_DEFAULT_ICON icon, u32 index)
{
	if (static_cast<u32>(icon) < EGDI_COUNT)
		Icons[icon] = index;
}

EGUI_SKIN_TYPE CGUISkin::getType() const { return Type; }

void CGUISkin::fill(video::SColor c, s32 l, s32 t, s32 r, s32 b, const core::rect<s32>* clip)
{
	Driver->draw2DRectangle(c, core::rect<s32>(l, t, r, b), clip);
}

void CGUISkin::shade(const core::rect<s32>& area, video::SColor ul, video::SColor ur, video::SColor ll,
	video::SColor lr, const core::rect<s32>* clip)
{
	Driver->draw2DRectangle(area, ul, ll, ur, lr, clip);
}

void CGUISkin::draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.topLeft.X, T = rect.topLeft.Y, R = rect.bottomRight.X, B = rect.bottomRight.Y;
	if (Type == EGST_EMBER)
	{
		draw3DSunkenPane(element, getColor(EGDC_WINDOW).getInterpolated(White, 0.9f), false, true,
			core::rect<s32>(L - 1, T - 1, R + 1, B + 1), clip);
		return;
	}
	const video::SColor face = getColor(EGDC_3D_FACE);
	fill(getColor(EGDC_3D_DARK_SHADOW), L, T, R, B, clip);
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_SHADOW), L + 1, T + 1, R - 1, B - 1, clip);
	const core::rect<s32> inner(L + 1, T + 1, R - 2, B - 2);
	if (!UseGradient)
		fill(face, L + 1, T + 1, R - 2, B - 2, clip);
	else
	{
		const video::SColor bottom = face.getInterpolated(getColor(EGDC_3D_DARK_SHADOW), 0.4f);
		shade(inner, face, face, bottom, bottom, clip);
	}
}

void CGUISkin::draw3DButtonPanePressed(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.topLeft.X, T = rect.topLeft.Y, R = rect.bottomRight.X, B = rect.bottomRight.Y;
	const video::SColor face = getColor(EGDC_3D_FACE);
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, B, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), L, T, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_SHADOW), L + 1, T + 1, R - 1, B - 1, clip);
	const core::rect<s32> inner(L + 2, T + 2, R - 1, B - 1);
	if (!UseGradient)
		fill(face, L + 2, T + 2, R - 1, B - 1, clip);
	else
	{
		const video::SColor bottom = face.getInterpolated(getColor(EGDC_3D_DARK_SHADOW), 0.4f);
		shade(inner, face, face, bottom, bottom, clip);
	}
}

void CGUISkin::draw3DSunkenPane(IGUIElement* element, video::SColor bgcolor, bool flat, bool fillBackGround,
	const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.topLeft.X, T = rect.topLeft.Y, R = rect.bottomRight.X, B = rect.bottomRight.Y;
	if (flat)
	{
		if (fillBackGround)
			fill(bgcolor, L, T, R, B, clip);
		fill(getColor(EGDC_3D_SHADOW), L, T, R, T + 1, clip);
		fill(getColor(EGDC_3D_SHADOW), L, T, L + 1, B, clip);
		fill(getColor(EGDC_3D_HIGH_LIGHT), R - 1, T, R, B, clip);
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, B - 1, R, B, clip);
		return;
	}
	if (fillBackGround)
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, B, clip);
	fill(getColor(EGDC_3D_SHADOW), L, T, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_LIGHT), L + 1, T + 1, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), L + 1, T + 1, R - 2, B - 2, clip);
	fill(bgcolor, L + 2, T + 2, R - 2, B - 2, clip);
}

core::rect<s32> CGUISkin::draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
	const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return rect;
	const s32 L = rect.topLeft.X, T = rect.topLeft.Y, R = rect.bottomRight.X, B = rect.bottomRight.Y;
	const video::SColor face = getColor(EGDC_3D_FACE);
	const video::SColor shadow = getColor(EGDC_3D_SHADOW);
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, T + 1, clip);
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T, R, B, clip);
	fill(shadow, R - 2, T + 1, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), L, B - 1, R, B, clip);
	fill(shadow, L + 1, B - 2, R - 1, B - 1, clip);

	const core::rect<s32> inner(L + 1, T + 1, R - 2, B - 2);
	if (!UseGradient)
		fill(face, L + 1, T + 1, R - 2, B - 2, clip);
	else if (Type == EGST_EMBER)
	{
		const video::SColor w1 = getColor(EGDC_WINDOW).getInterpolated(White, 0.9f);
		const video::SColor w2 = getColor(EGDC_WINDOW).getInterpolated(White, 0.8f);
		shade(inner, w1, w1, w2, w2, clip);
	}
	else
		shade(inner, face, face, face, shadow, clip);

	const core::rect<s32> title(L + 2, T + 2, R - 2, clampToS32(s64(T) + 4 + getSize(EGDS_WINDOW_BUTTON_WIDTH)));
	if (drawTitleBar)
	{
		const video::SColor c = titleBarColor;
		if (Type == EGST_EMBER)
		{
			const video::SColor c8 = c.getInterpolated(White, 0.8f);
			shade(title, c, c, c8, c8, clip);
		}
		else
		{
			const video::SColor cd = c.getInterpolated(Black, 0.2f);
			shade(title, c, cd, c, cd, clip);
		}
	}
	return title;
}

void CGUISkin::draw3DMenuPane(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.topLeft.X, T = rect.topLeft.Y, R = rect.bottomRight.X, B = rect.bottomRight.Y;
	if (Type == EGST_EMBER)
	{
		draw3DButtonPaneStandard(element, core::rect<s32>(L, T - 3, R, B), clip);
		return;
	}
	const video::SColor face = getColor(EGDC_3D_FACE);
	const video::SColor shadow = getColor(EGDC_3D_SHADOW);
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, T + 1, clip);
	fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T, R, B, clip);
	fill(shadow, R - 2, T + 1, R - 1, B - 1, clip);
	fill(getColor(EGDC_3D_DARK_SHADOW), L, B - 1, R, B, clip);
	fill(shadow, L + 1, B - 2, R - 1, B - 1, clip);
	if (!UseGradient)
		fill(face, L + 1, T + 1, R - 2, B - 2, clip);
	else
		shade(core::rect<s32>(L + 1, T + 1, R - 2, B - 2), face, face, shadow, shadow, clip);
}

void CGUISkin::draw3DToolBar(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip)
{
	if (!Driver)
		return;
	const s32 L = rect.topLeft.X, T = rect.topLeft.Y, R = rect.bottomRight.X, B = rect.bottomRight.Y;
	const video::SColor face = getColor(EGDC_3D_FACE);
	const video::SColor shadow = getColor(EGDC_3D_SHADOW);
	fill(shadow, L, B - 1, R, B, clip);
	if (!UseGradient)
		fill(face, L, T, R, B - 1, clip);
	else if (Type == EGST_EMBER)
	{
		video::SColor f = face;
		video::SColor s = shadow;
		f.setAlpha(f.getAlpha() | 0xF0);
		s.setAlpha(s.getAlpha() | 0xF0);
		shade(rect, f, s, f, s, clip);
	}
	else
		shade(core::rect<s32>(L, T, R, B - 1), face, face, shadow, shadow, clip);
}

void CGUISkin::draw3DTabButton(IGUIElement* element, bool active, const core::rect<s32>& rect,
	const core::rect<s32>* clip, EGUI_ALIGNMENT alignment)
{
	if (!Driver)
		return;
	const s32 L = rect.topLeft.X, T = rect.topLeft.Y, R = rect.bottomRight.X, B = rect.bottomRight.Y;
	if (alignment == EGUIA_UPPERLEFT)
	{
		fill(getColor(EGDC_3D_HIGH_LIGHT), L + 1, T, R - 2, T + 1, clip);
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, T + 1, L + 1, B, clip);
		fill(getColor(EGDC_3D_FACE), L + 1, T + 1, R - 2, B, clip);
		fill(getColor(EGDC_3D_SHADOW), R - 2, T + 1, R - 1, B, clip);
		fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T + 2, R, B, clip);
	}
	else
	{
		fill(getColor(EGDC_3D_HIGH_LIGHT), L + 1, B - 1, R - 2, B, clip);
		fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B - 1, clip);
		fill(getColor(EGDC_3D_FACE), L + 1, T - 1, R - 2, B - 1, clip);
		fill(getColor(EGDC_3D_SHADOW), R - 2, T - 1, R - 1, B - 1, clip);
		fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T - 1, R, B - 2, clip);
	}
}

void CGUISkin::draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<s32>& rect,
	const core::rect<s32>* clip, s32 tabHeight, EGUI_ALIGNMENT alignment)
{
	if (!Driver)
		return;
	const s32 L = rect.topLeft.X, T = rect.topLeft.Y, R = rect.bottomRight.X, B = rect.bottomRight.Y;
	if (tabHeight == -1)
		tabHeight = getSize(EGDS_BUTTON_HEIGHT);
	const s64 h = s64(tabHeight) + 2;
	const s32 top = clampToS32(T + h);
	const s32 bottom = clampToS32(B - h);
	if (border)
	{
		if (alignment == EGUIA_UPPERLEFT)
		{
			fill(getColor(EGDC_3D_HIGH_LIGHT), L, top, L + 1, B, clip);
			fill(getColor(EGDC_3D_SHADOW), R - 1, top, R, B, clip);
			fill(getColor(EGDC_3D_SHADOW), L, B - 1, R, B, clip);
		}
		else
		{
			fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, bottom, clip);
			fill(getColor(EGDC_3D_SHADOW), R - 1, T, R, bottom, clip);
			fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, T + 1, clip);
		}
	}
	if (background)
	{
		const core::rect<s32> area = alignment == EGUIA_UPPERLEFT ? core::rect<s32>(L + 1, top, R - 1, B - 1)
																 : core::rect<s32>(L + 1, T - 1, R - 1, bottom);
		const video::SColor face = getColor(EGDC_3D_FACE);
		if (!UseGradient)
			Driver->draw2DRectangle(face, area, clip);
		else
			shade(area, face, face, getColor(EGDC_3D_SHADOW), getColor(EGDC_3D_SHADOW), clip);
	}
}

void CGUISkin::drawIcon(IGUIElement* element, EGUI_DEFAULT_ICON icon, const core::position2d<s32> position,
	u32 starttime, u32 currenttime, bool loop, const core::rect<s32>* clip)
{
	// an icon outside the table has no sprite to draw
	if (!SpriteBank || static_cast<u32>(icon) >= EGDI_COUNT)
		return;
	SpriteBank->draw2DSprite(Icons[icon], position, clip, video::SColor(255, 0, 0, 0), starttime, currenttime, loop,
		true);
}

void CGUISkin::draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<s32>& pos,
	const core::rect<s32>* clip)
{
	if (Driver)
		Driver->draw2DRectangle(color, pos, clip);
}

void CGUISkin::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	for (u32 i = 0; i < EGDC_COUNT; ++i)
		out->addColor(GUISkinColorNames[i], Colors[i], false);
	for (u32 i = 0; i < EGDS_COUNT; ++i)
		out->addInt(GUISkinSizeNames[i], Sizes[i], false);
	for (u32 i = 0; i < EGDT_COUNT; ++i)
		out->addString(GUISkinTextNames[i], Texts[i].c_str(), false);
	for (u32 i = 0; i < EGDI_COUNT; ++i)
		out->addInt(GUISkinIconNames[i], static_cast<s32>(Icons[i]), false);
}

void CGUISkin::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	for (u32 i = 0; i < EGDC_COUNT; ++i)
		Colors[i] = in->getAttributeAsColor(GUISkinColorNames[i]);
	for (u32 i = 0; i < EGDS_COUNT; ++i)
		Sizes[i] = in->getAttributeAsInt(GUISkinSizeNames[i]);
	for (u32 i = 0; i < EGDT_COUNT; ++i)
		Texts[i] = in->getAttributeAsStringW(GUISkinTextNames[i]);
	for (u32 i = 0; i < EGDI_COUNT; ++i)
		Icons[i] = static_cast<u32>(in->getAttributeAsInt(GUISkinIconNames[i]));
}

} // namespace gui
} // namespace ruv

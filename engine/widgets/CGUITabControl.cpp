#include "engine/widgets/CGUITabControl.h"

#include "engine/core/ruvMath.h"
#include "engine/core/ruvMemory.h"
#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/os/SEvent.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"
#include "engine/widgets/CGUITab.h"
#include "engine/widgets/GUIAncestry.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIFileCounts.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"

namespace ruv
{
namespace gui
{

using namespace input;

CGUITabControl::CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
	bool fillBackground, bool border, s32 id)
	: IGUITabControl(environment, parent, id, rectangle), ActiveTab(-1), Border(border),
	  FillBackground(fillBackground), ScrollControl(false), TabHeight(16), VerticalAlignment(EGUIA_UPPERLEFT),
	  UpButton(nullptr), DownButton(nullptr), TabMaxWidth(0), CurrentScrollTabIndex(0), TabExtraWidth(20)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (skin)
		TabHeight = clampCoordinate(s64(skin->getSize(EGDS_BUTTON_HEIGHT)) + 2);
	const video::SColor arrowColor = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::SColor(0xFFFFFFFFu);

	if (Environment)
	{
		IGUIButton** buttons[2] = {&UpButton, &DownButton};
		const EGUI_DEFAULT_ICON icons[2] = {EGDI_CURSOR_LEFT, EGDI_CURSOR_RIGHT};
		for (int i = 0; i < 2; ++i)
		{
			IGUIButton* b = Environment->addButton(core::rect<s32>(0, 0, 10, 10), this, -1, L"");
			if (!b)
				continue;
			if (skin)
			{
				b->setSpriteBank(skin->getSpriteBank());
				b->setSprite(EGBS_BUTTON_UP, static_cast<s32>(skin->getIcon(icons[i])), arrowColor);
				b->setSprite(EGBS_BUTTON_DOWN, static_cast<s32>(skin->getIcon(icons[i])), arrowColor);
			}
			b->setVisible(false);
			b->setSubElement(true);
			b->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
			b->setOverrideFont(Environment->getBuiltInFont());
			b->grab();
			*buttons[i] = b;
		}
	}
	setTabVerticalAlignment(EGUIA_UPPERLEFT);
}

CGUITabControl::~CGUITabControl()
{
	for (u32 i = 0; i < Tabs.size(); ++i)
		if (Tabs[i])
			Tabs[i]->drop();
	if (UpButton)
		UpButton->drop();
	if (DownButton)
		DownButton->drop();
}

IGUITab* CGUITabControl::addTab(const wchar_t* caption, s32 id)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return nullptr;
	const s32 w = AbsoluteRect.getWidth(), h = AbsoluteRect.getHeight();
	const core::rect<s32> r = VerticalAlignment == EGUIA_UPPERLEFT
		? core::rect<s32>(1, TabHeight, w - 1, h - 1)
		: core::rect<s32>(1, 1, w - 1, clampCoordinate(s64(h) - TabHeight));
	CGUITab* tab = new (EMH_DEFAULT) CGUITab(static_cast<s32>(Tabs.size()), Environment, this, r, id);
	tab->setText(caption);
	tab->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	tab->setVisible(false);
	Tabs.push_back(tab);
	if (ActiveTab == -1)
	{
		ActiveTab = 0;
		tab->setVisible(true);
	}
	recalculateScrollBar();
	return tab;
}

void CGUITabControl::addTab(CGUITab* tab)
{
	if (!tab)
		return;
	for (u32 i = 0; i < Tabs.size(); ++i)
		if (Tabs[i] == tab)
			return;
	tab->grab();
	s32 n = tab->getNumber();
	// a number from a GUI file below -1 would index before the array, a huge one
	// would append that many empty slots: both go at the end
	if (n < 0 || n > MaxTabNumber)
		n = static_cast<s32>(Tabs.size());
	tab->setNumber(n);
	while (static_cast<u32>(n) >= Tabs.size())
		Tabs.push_back(nullptr);
	if (Tabs[n])
	{
		Tabs.push_back(Tabs[n]);
		Tabs[n]->setNumber(static_cast<s32>(Tabs.size()) - 1);
	}
	Tabs[n] = tab;
	if (ActiveTab == -1)
		ActiveTab = n;
	if (n == ActiveTab)
		setActiveTab(n);
}

s32 CGUITabControl::getTabCount() const { return static_cast<s32>(Tabs.size()); }

IGUITab* CGUITabControl::getTab(s32 idx) const
{
	return idx >= 0 && static_cast<u32>(idx) < Tabs.size() ? Tabs[idx] : nullptr;
}

bool CGUITabControl::setActiveTab(s32 idx)
{
	if (idx < 0 || static_cast<u32>(idx) >= Tabs.size())
		return false;
	const bool changed = idx != ActiveTab;
	ActiveTab = idx;
	for (u32 i = 0; i < Tabs.size(); ++i)
		if (Tabs[i])
			Tabs[i]->setVisible(static_cast<s32>(i) == idx);
	if (changed && Parent)
	{
		GUISelfHold hold(this);
		reportGUIEvent(Parent, this, EGET_TAB_CHANGED);
	}
	return true;
}

bool CGUITabControl::setActiveTab(IGUIElement* tab)
{
	for (u32 i = 0; i < Tabs.size(); ++i)
		if (Tabs[i] && Tabs[i] == tab)
			return setActiveTab(static_cast<s32>(i));
	return false;
}

s32 CGUITabControl::getActiveTab() const { return ActiveTab; }

void CGUITabControl::setTabHeight(s32 height)
{
	TabHeight = height < 0 ? 0 : clampCoordinate(height);
	TabMaxWidth = clampCoordinate(2 * s64(TabHeight));
	recalculateScrollBar();
}

s32 CGUITabControl::getTabHeight() const { return TabHeight; }

void CGUITabControl::setTabExtraWidth(s32 extraWidth)
{
	TabExtraWidth = extraWidth < 0 ? 0 : clampCoordinate(extraWidth);
	recalculateScrollBar();
}

s32 CGUITabControl::getTabExtraWidth() const { return TabExtraWidth; }

EGUI_ALIGNMENT CGUITabControl::getTabVerticalAlignment() const { return VerticalAlignment; }

void CGUITabControl::setTabVerticalAlignment(EGUI_ALIGNMENT alignment)
{
	VerticalAlignment = alignment;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	s64 s = 16;
	TabMaxWidth = 40;
	if (skin)
	{
		s = core::min_<s64>(skin->getSize(EGDS_WINDOW_BUTTON_WIDTH), TabHeight);
		TabMaxWidth = clampCoordinate(static_cast<s64>(static_cast<f32>(s) * 2.5f));
	}
	const s64 x = s64(RelativeRect.getWidth()) - 1 - TabMaxWidth;
	const s64 y = VerticalAlignment == EGUIA_UPPERLEFT ? TabHeight / 2 - s / 2
													   : s64(RelativeRect.getHeight()) - TabHeight / 2 - s / 2;
	if (UpButton)
	{
		UpButton->setRelativePosition(core::rect<s32>(clampCoordinate(x), clampCoordinate(y), clampCoordinate(x + s),
			clampCoordinate(y + s)));
		if (VerticalAlignment == EGUIA_UPPERLEFT)
			UpButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		else
			UpButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
		UpButton->updateAbsolutePosition();
	}
	if (DownButton)
	{
		DownButton->setRelativePosition(core::rect<s32>(clampCoordinate(x + s + 1), clampCoordinate(y),
			clampCoordinate(x + 2 * s + 1), clampCoordinate(y + s)));
		if (VerticalAlignment == EGUIA_UPPERLEFT)
			DownButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		else
			DownButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
		DownButton->updateAbsolutePosition();
	}
	recalculateScrollBar();
}

s64 CGUITabControl::tabWidth(u32 index) const
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont() : nullptr;
	// an empty slot of the array has no button
	if (!font || !Tabs[index])
		return 0;
	return s64(font->getDimension(Tabs[index]->getText()).width) + TabExtraWidth;
}

bool CGUITabControl::needScrollControl(s32 startIndex, bool withScrollControl)
{
	const s32 count = static_cast<s32>(Tabs.size());
	if (startIndex >= count)
		--startIndex;
	if (startIndex < 0)
		startIndex = 0;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin || !skin->getFont() || count == 0 || startIndex >= count)
		return false;
	s64 pos = s64(AbsoluteRect.topLeft.X) + 2;
	const s64 limit = withScrollControl ? s64(AbsoluteRect.bottomRight.X) - TabMaxWidth : AbsoluteRect.bottomRight.X;
	for (s32 i = startIndex; i < count; ++i)
	{
		pos += tabWidth(static_cast<u32>(i));
		if (pos > limit)
			return true;
	}
	return false;
}

void CGUITabControl::recalculateScrollBar()
{
	if (!UpButton || !DownButton)
		return;
	ScrollControl = needScrollControl(0, false) || CurrentScrollTabIndex > 0;
	UpButton->setVisible(ScrollControl);
	DownButton->setVisible(ScrollControl);
	bringToFront(UpButton);
	bringToFront(DownButton);
}

void CGUITabControl::scrollLeft()
{
	if (CurrentScrollTabIndex > 0)
		--CurrentScrollTabIndex;
	recalculateScrollBar();
}

void CGUITabControl::scrollRight()
{
	if (CurrentScrollTabIndex < static_cast<s32>(Tabs.size()) - 1 && needScrollControl(CurrentScrollTabIndex, true))
		++CurrentScrollTabIndex;
	recalculateScrollBar();
}

void CGUITabControl::updateAbsolutePosition()
{
	IGUIElement::updateAbsolutePosition();
	recalculateScrollBar();
}

void CGUITabControl::removeChild(IGUIElement* child)
{
	bool removed = false;
	for (u32 i = 0; i < Tabs.size();)
		if (Tabs[i] && Tabs[i] == child)
		{
			Tabs[i]->drop();
			Tabs.erase(i);
			removed = true;
		}
		else
			++i;
	if (removed)
		for (u32 i = 0; i < Tabs.size(); ++i)
			if (Tabs[i])
				Tabs[i]->setNumber(static_cast<s32>(i));
	IGUIElement::removeChild(child);
	recalculateScrollBar();
}

bool CGUITabControl::selectTab(core::position2d<s32> p)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	// without a font no tab has a width to be hit in
	if (!skin || !skin->getFont())
		return false;
	s64 top, bottom;
	if (VerticalAlignment == EGUIA_UPPERLEFT)
	{
		top = s64(AbsoluteRect.topLeft.Y) + 2;
		bottom = top + TabHeight;
	}
	else
	{
		bottom = AbsoluteRect.bottomRight.Y;
		top = bottom - TabHeight;
	}
	if (p.X < AbsoluteRect.topLeft.X || p.X > AbsoluteRect.bottomRight.X || p.Y < top || p.Y > bottom ||
		CurrentScrollTabIndex >= static_cast<s32>(Tabs.size()))
		return false;
	s64 pos = s64(AbsoluteRect.topLeft.X) + 2;
	for (u32 i = static_cast<u32>(CurrentScrollTabIndex); i < Tabs.size(); ++i)
	{
		if (!Tabs[i])
			continue;
		const s64 w = tabWidth(i);
		if (ScrollControl && pos > AbsoluteRect.bottomRight.X)
			return false;
		if (p.X >= pos && p.X <= pos + w)
		{
			setActiveTab(static_cast<s32>(i));
			return true;
		}
		pos += w;
	}
	return false;
}

bool CGUITabControl::OnEvent(const SEvent& event)
{
	if (isEnabled())
	{
		if (event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == EGET_BUTTON_CLICKED)
		{
			if (UpButton && event.GUIEvent.Caller == UpButton)
			{
				scrollLeft();
				return true;
			}
			if (DownButton && event.GUIEvent.Caller == DownButton)
			{
				scrollRight();
				return true;
			}
		}
		else if (event.EventType == EET_MOUSE_INPUT_EVENT)
		{
			if (event.MouseInput.Event == MousePressed)
				return true;
			if (event.MouseInput.Event == MouseReleased)
			{
				GUISelfHold hold(this);
				if (selectTab(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
					return true;
			}
		}
	}
	return IGUIElement::OnEvent(event);
}

void CGUITabControl::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	IGUIFont* font = skin->getFont();
	video::IVideoDriver* driver = Environment->getVideoDriver();
	if (Tabs.empty() && driver)
		driver->draw2DRectangle(skin->getColor(EGDC_3D_HIGH_LIGHT), AbsoluteRect, &AbsoluteClipRect);
	if (!font)
		return;

	const bool topRow = VerticalAlignment == EGUIA_UPPERLEFT;
	const s64 rowTop = topRow ? s64(AbsoluteRect.topLeft.Y) + 2 : s64(AbsoluteRect.bottomRight.Y) - 1 - TabHeight;
	const s64 rowBottom = topRow ? rowTop + TabHeight : s64(AbsoluteRect.bottomRight.Y) - 2;
	const s32 top = clampCoordinate(rowTop), bottom = clampCoordinate(rowBottom);

	s64 pos = s64(AbsoluteRect.topLeft.X) + 2;
	s64 activeLeft = 0, activeRight = 0;
	for (u32 i = static_cast<u32>(core::max_(CurrentScrollTabIndex, 0)); i < Tabs.size(); ++i)
	{
		if (!Tabs[i])
			continue;
		if (ScrollControl && pos > AbsoluteRect.bottomRight.X)
			break;
		const s64 w = tabWidth(i);
		const core::rect<s32> r(clampCoordinate(pos), top, clampCoordinate(pos + w), bottom);
		if (static_cast<s32>(i) == ActiveTab)
		{
			activeLeft = pos;
			activeRight = pos + w;
		}
		else
		{
			skin->draw3DTabButton(this, false, r, &AbsoluteClipRect, VerticalAlignment);
			font->draw(Tabs[i]->getText(), r, Tabs[i]->getTextColor(), true, true, &AbsoluteClipRect);
		}
		pos += w;
	}

	const s32 left = AbsoluteRect.topLeft.X, right = AbsoluteRect.bottomRight.X;
	const video::SColor lineColor = skin->getColor(topRow ? EGDC_3D_HIGH_LIGHT : EGDC_3D_DARK_SHADOW);
	const s32 lineTop = topRow ? bottom - 1 : top - 1;
	if (activeLeft != 0 && activeRight != 0 && ActiveTab >= 0 && Tabs[ActiveTab])
	{
		core::rect<s32> r(clampCoordinate(activeLeft - 2), top, clampCoordinate(activeRight + 2), bottom);
		if (topRow)
			r.topLeft.Y = clampCoordinate(s64(r.topLeft.Y) - 2);
		else
			r.bottomRight.Y = clampCoordinate(s64(r.bottomRight.Y) + 2);
		skin->draw3DTabButton(this, true, r, &AbsoluteClipRect, VerticalAlignment);
		font->draw(Tabs[ActiveTab]->getText(), r, Tabs[ActiveTab]->getTextColor(), true, true, &AbsoluteClipRect);
		if (driver)
		{
			driver->draw2DRectangle(lineColor,
				core::rect<s32>(left, lineTop, clampCoordinate(activeLeft - 1), lineTop + 1), &AbsoluteClipRect);
			driver->draw2DRectangle(lineColor,
				core::rect<s32>(clampCoordinate(activeRight), lineTop, right, lineTop + 1), &AbsoluteClipRect);
		}
	}
	else if (driver)
		driver->draw2DRectangle(lineColor, core::rect<s32>(left, lineTop, topRow ? right : 1000, lineTop + 1),
			&AbsoluteClipRect);

	skin->draw3DTabBody(this, Border, FillBackground, AbsoluteRect, &AbsoluteClipRect, TabHeight, VerticalAlignment);
	IGUIElement::draw();
}

void CGUITabControl::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITabControl::serializeAttributes(out, options);
	out->addInt("ActiveTab", ActiveTab);
	out->addBool("Border", Border);
	out->addBool("FillBackground", FillBackground);
	out->addInt("TabHeight", TabHeight);
	out->addEnum("TabVerticalAlignment", VerticalAlignment, GUIAlignmentNames);
}

void CGUITabControl::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	Border = in->getAttributeAsBool("Border");
	FillBackground = in->getAttributeAsBool("FillBackground");
	ActiveTab = -1;
	setTabHeight(in->getAttributeAsInt("TabHeight"));
	IGUITabControl::deserializeAttributes(in, options);
	setActiveTab(in->getAttributeAsInt("ActiveTab"));
	setTabVerticalAlignment(fileAlignment(in->getAttributeAsEnumeration("TabVerticalAlignment", GUIAlignmentNames)));
}

} // namespace gui
} // namespace ruv

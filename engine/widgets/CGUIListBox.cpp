#include "engine/widgets/CGUIListBox.h"

#include "engine/core/ruvMath.h"
#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/os/SEvent.h"
#include "engine/os/os.h"
#include "engine/xml/IAttributes.h"
#include "engine/widgets/GUIAttributeIndex.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIFileCounts.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"

namespace ruv
{
namespace gui
{

using namespace input;

namespace
{

const EGUI_DEFAULT_COLOR DefaultColors[EGUI_LBC_COUNT] = {EGDC_BUTTON_TEXT, EGDC_HIGH_LIGHT_TEXT, EGDC_ICON,
	EGDC_ICON_HIGH_LIGHT};
const c8* const UseColorLabels[EGUI_LBC_COUNT] = {"UseColText", "UseColTextHl", "UseColIcon", "UseColIconHl"};
const c8* const ColorLabels[EGUI_LBC_COUNT] = {"ColText", "ColTextHl", "ColIcon", "ColIconHl"};

wchar_t foldLetter(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

//! text begins with prefix, the letters A to Z matching either case.
bool beginsWith(const core::stringw& text, const core::stringw& prefix)
{
	if (text.size() < prefix.size())
		return false;
	for (u32 i = 0; i < prefix.size(); ++i)
		if (foldLetter(text[i]) != foldLetter(prefix[i]))
			return false;
	return true;
}

bool validColorType(EGUI_LISTBOX_COLOR t) { return t >= 0 && t < EGUI_LBC_COUNT; }

} // namespace

CGUIListBox::CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	bool clip, bool drawBackground, bool moveOverSelect)
	: IGUIListBox(environment, parent, id, rectangle), Selected(-1), ItemHeight(0), TotalItemHeight(0),
	  ItemsIconWidth(0), Font(nullptr), IconBank(nullptr), ScrollBar(nullptr), Selecting(false),
	  DrawBack(drawBackground), MoveOverSelect(moveOverSelect), SelectTime(0), AutoScroll(true), LastKeyTime(0)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s64 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
	const s64 w = RelativeRect.getWidth();
	if (Environment)
		ScrollBar = Environment->addScrollBar(false,
			core::rect<s32>(clampCoordinate(w - s), 0, static_cast<s32>(w), RelativeRect.getHeight()), this, 0);
	if (ScrollBar)
	{
		ScrollBar->grab();
		ScrollBar->setNotClipped(!clip);
		ScrollBar->setSubElement(true);
		ScrollBar->setTabStop(false);
		ScrollBar->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
		ScrollBar->setVisible(false);
		ScrollBar->setPos(0);
	}
	setNotClipped(!clip);
	setTabStop(true);
	setTabOrder(-1);
	IGUIElement::updateAbsolutePosition();
	recalculateItemHeight();
}

CGUIListBox::~CGUIListBox()
{
	if (ScrollBar)
		ScrollBar->drop();
	if (Font)
		Font->drop();
	if (IconBank)
		IconBank->drop();
}

u32 CGUIListBox::getItemCount() const { return Items.size(); }

const wchar_t* CGUIListBox::getListItem(u32 id) const { return id < Items.size() ? Items[id].text.c_str() : nullptr; }

u32 CGUIListBox::addItem(const wchar_t* text) { return addItem(text, -1); }

u32 CGUIListBox::addItem(const wchar_t* text, s32 icon)
{
	ListItem item;
	item.text = text ? text : L"";
	item.icon = icon;
	Items.push_back(item);
	recalculateItemHeight();
	recalculateItemWidth(icon);
	return Items.size() - 1;
}

s32 CGUIListBox::insertItem(u32 index, const wchar_t* text, s32 icon)
{
	// past the end would write out of range: the item is appended
	if (index > Items.size())
		index = Items.size();
	ListItem item;
	item.text = text ? text : L"";
	item.icon = icon;
	Items.insert(item, index);
	recalculateItemHeight();
	recalculateItemWidth(icon);
	return static_cast<s32>(index);
}

void CGUIListBox::setItem(u32 index, const wchar_t* text, s32 icon)
{
	if (index >= Items.size())
		return;
	Items[index].text = text ? text : L"";
	Items[index].icon = icon;
	recalculateItemHeight();
	recalculateItemWidth(icon);
}

void CGUIListBox::removeItem(u32 index)
{
	if (index >= Items.size())
		return;
	if (static_cast<s32>(index) == Selected)
		Selected = -1;
	else if (Selected != -1 && static_cast<s32>(index) < Selected)
	{
		--Selected;
		SelectTime = os::Timer::getTime();
	}
	Items.erase(index);
	recalculateItemHeight();
}

void CGUIListBox::swapItems(u32 index1, u32 index2)
{
	if (index1 >= Items.size() || index2 >= Items.size())
		return;
	ListItem t = Items[index1];
	Items[index1] = Items[index2];
	Items[index2] = t;
}

void CGUIListBox::clear()
{
	Items.clear();
	Selected = -1;
	ItemsIconWidth = 0;
	if (ScrollBar)
		ScrollBar->setPos(0);
	recalculateItemHeight();
}

s32 CGUIListBox::getIcon(u32 index) const { return index < Items.size() ? Items[index].icon : -1; }

void CGUIListBox::setSpriteBank(IGUISpriteBank* bank)
{
	if (bank)
		bank->grab();
	if (IconBank)
		IconBank->drop();
	IconBank = bank;
}

s32 CGUIListBox::getSelected() const { return Selected; }

void CGUIListBox::setSelected(s32 index)
{
	Selected = index >= 0 && static_cast<u32>(index) < Items.size() ? index : -1;
	SelectTime = os::Timer::getTime();
	recalculateScrollPos();
}

void CGUIListBox::setAutoScrollEnabled(bool scroll) { AutoScroll = scroll; }

bool CGUIListBox::isAutoScrollEnabled() const { return AutoScroll; }

void CGUIListBox::setItemOverrideColor(u32 index, const video::SColor& color)
{
	if (index >= Items.size())
		return;
	for (ListItem::Override& o : Items[index].OverrideColors)
	{
		o.Use = true;
		o.Color = color;
	}
}

void CGUIListBox::setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, const video::SColor& color)
{
	if (index >= Items.size() || !validColorType(colorType))
		return;
	Items[index].OverrideColors[colorType].Use = true;
	Items[index].OverrideColors[colorType].Color = color;
}

void CGUIListBox::clearItemOverrideColor(u32 index)
{
	if (index >= Items.size())
		return;
	for (ListItem::Override& o : Items[index].OverrideColors)
		o.Use = false;
}

void CGUIListBox::clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType)
{
	if (index < Items.size() && validColorType(colorType))
		Items[index].OverrideColors[colorType].Use = false;
}

bool CGUIListBox::hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
	return index < Items.size() && validColorType(colorType) && Items[index].OverrideColors[colorType].Use;
}

video::SColor CGUIListBox::getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
	// out of range: colour 0
	if (index >= Items.size() || !validColorType(colorType))
		return video::SColor(0);
	return Items[index].OverrideColors[colorType].Color;
}

video::SColor CGUIListBox::getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin || !validColorType(colorType))
		return video::SColor(0);
	return skin->getColor(DefaultColors[colorType]);
}

video::SColor CGUIListBox::itemColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
	return hasItemOverrideColor(index, colorType) ? getItemOverrideColor(index, colorType)
												   : getItemDefaultColor(colorType);
}

void CGUIListBox::recalculateItemHeight()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont() : nullptr;
	if (font != Font)
	{
		if (Font)
			Font->drop();
		Font = font;
		ItemHeight = 0;
		if (Font)
		{
			Font->grab();
			ItemHeight = clampCoordinate(s64(Font->getDimension(L"A").height) + 4);
		}
	}
	TotalItemHeight = clampToS32(s64(ItemHeight) * Items.size());
	if (ScrollBar)
	{
		const s32 h = AbsoluteRect.getHeight();
		ScrollBar->setMax(clampToS32(s64(TotalItemHeight) - h));
		ScrollBar->setVisible(TotalItemHeight > h);
	}
}

void CGUIListBox::recalculateItemWidth(s32 icon)
{
	if (!IconBank || icon < 0 || static_cast<u32>(icon) >= IconBank->getSprites().size())
		return;
	const SGUISprite& sprite = IconBank->getSprites()[icon];
	if (sprite.Frames.empty() || sprite.Frames[0].rectNumber >= IconBank->getPositions().size())
		return;
	const s32 w = IconBank->getPositions()[sprite.Frames[0].rectNumber].getWidth();
	if (w > ItemsIconWidth)
		ItemsIconWidth = w;
}

void CGUIListBox::recalculateScrollPos()
{
	if (!AutoScroll || !ScrollBar)
		return;
	const s64 pos = ScrollBar->getPos();
	const s64 offset = (Selected == -1 ? s64(TotalItemHeight) : s64(Selected) * ItemHeight) - pos;
	const s64 h = AbsoluteRect.getHeight();
	if (offset < 0)
		ScrollBar->setPos(clampToS32(pos + offset));
	else if (offset > h - ItemHeight)
		ScrollBar->setPos(clampToS32(pos + offset - h + ItemHeight));
}

void CGUIListBox::selectNew(s32 ypos, bool onlyHover)
{
	const u32 now = os::Timer::getTime();
	const s32 old = Selected;
	// without a font the item height is 0: no index comes from the position
	if (ItemHeight != 0)
		Selected = clampToS32((s64(ypos) - AbsoluteRect.topLeft.Y - 1 + (ScrollBar ? ScrollBar->getPos() : 0)) /
							  ItemHeight);
	if (Selected >= 0 && static_cast<u32>(Selected) >= Items.size())
		Selected = static_cast<s32>(Items.size()) - 1;
	else if (Selected < 0)
		Selected = Items.empty() ? -1 : 0;
	recalculateScrollPos();

	const bool again = Selected == old && now < SelectTime + 500;
	SelectTime = now;
	if (Parent && !onlyHover)
	{
		// the parent may remove this list box (a combo box closing its drop-down)
		GUISelfHold hold(this);
		reportGUIEvent(Parent, this, again ? EGET_LISTBOX_SELECTED_AGAIN : EGET_LISTBOX_CHANGED);
	}
}

bool CGUIListBox::moveSelectionByKey(s32 key)
{
	const s64 count = Items.size();
	// without a font a page is one row
	const s64 page = ItemHeight ? AbsoluteRect.getHeight() / ItemHeight : 1;
	s64 next;
	switch (key)
	{
	case KeyDown:
		next = s64(Selected) + 1;
		break;
	case KeyUp:
		next = s64(Selected) - 1;
		break;
	case KeyHome:
		next = 0;
		break;
	case KeyEnd:
		next = count - 1;
		break;
	case KeyPageDown:
		next = s64(Selected) + page;
		break;
	case KeyPageUp:
		next = s64(Selected) - page;
		break;
	default:
		return false;
	}
	const s32 old = Selected;
	// an empty list keeps no selection, whatever the key
	if (count == 0)
		next = -1;
	else if (next >= count)
		next = count - 1;
	else if (next < 0)
		next = 0;
	Selected = static_cast<s32>(next);
	recalculateScrollPos();
	if (Selected != old && Parent && !Selecting && !MoveOverSelect)
	{
		GUISelfHold hold(this);
		reportGUIEvent(Parent, this, EGET_LISTBOX_CHANGED);
	}
	return true;
}

void CGUIListBox::searchByLetter(wchar_t c)
{
	const u32 now = os::Timer::getTime();
	if (now - LastKeyTime >= 500)
		KeyBuffer = core::stringw().append(c);
	else if (!(KeyBuffer.size() == 1 && KeyBuffer[0] == c))
		KeyBuffer.append(c);
	LastKeyTime = now;

	const u32 count = Items.size();
	if (Selected >= 0 && static_cast<u32>(Selected) < count && KeyBuffer.size() >= 2 &&
		beginsWith(Items[Selected].text, KeyBuffer))
		return;

	// the items after the selection, then from the top up to the selection
	const s32 selected = Selected;
	const u32 first = selected >= 0 ? static_cast<u32>(selected) + 1 : 0;
	const u32 wrapEnd = selected >= 0 ? core::min_(static_cast<u32>(selected) + 1, count) : 0;
	for (u32 n = 0; n < count - first + wrapEnd && first <= count; ++n)
	{
		const u32 i = first + n < count ? first + n : first + n - count;
		if (!beginsWith(Items[i].text, KeyBuffer))
			continue;
		const bool post = Parent && static_cast<s32>(i) != selected && !Selecting && !MoveOverSelect;
		setSelected(static_cast<s32>(i));
		if (post)
		{
			GUISelfHold hold(this);
			reportGUIEvent(Parent, this, EGET_LISTBOX_CHANGED);
		}
		return;
	}
}

bool CGUIListBox::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	// a drop-down's combo box removes this list box while it handles our reports
	GUISelfHold hold(this);

	switch (event.EventType)
	{
	case EET_KEY_INPUT_EVENT:
		if (event.KeyInput.PressedDown)
		{
			if (moveSelectionByKey(event.KeyInput.Key))
				return true;
			if (event.KeyInput.Char == 0)
				break;
			searchByLetter(event.KeyInput.Char);
			return true;
		}
		if (event.KeyInput.Key == KeyReturn || event.KeyInput.Key == KeySpace)
		{
			if (Parent)
			{
				GUISelfHold hold(this);
				reportGUIEvent(Parent, this, EGET_LISTBOX_SELECTED_AGAIN);
			}
			return true;
		}
		break;
	case EET_GUI_EVENT:
		if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && event.GUIEvent.Caller == this)
			Selecting = false;
		else if (event.GUIEvent.EventType == EGET_SCROLL_BAR_CHANGED && event.GUIEvent.Caller == ScrollBar && ScrollBar)
			return true;
		break;
	case EET_MOUSE_INPUT_EVENT:
	{
		const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
		switch (event.MouseInput.Event)
		{
		case MousePressed:
			Selecting = true;
			return true;
		case MouseReleased:
		{
			Selecting = false;
			if (isPointInside(p))
				selectNew(p.Y, false);
			return true;
		}
		case MouseMoved:
			if ((Selecting || MoveOverSelect) && isPointInside(p))
			{
				selectNew(p.Y, true);
				return true;
			}
			break;
		case MouseWheel:
			if (ScrollBar)
				ScrollBar->setPos(clampToS32(s64(ScrollBar->getPos()) - 10 * s64(saturateToS32(event.MouseInput.Wheel))));
			return true;
		default:
			break;
		}
		break;
	}
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIListBox::updateAbsolutePosition()
{
	IGUIElement::updateAbsolutePosition();
	recalculateItemHeight();
}

void CGUIListBox::draw()
{
	if (!isVisible())
		return;
	recalculateItemHeight();
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
	{
		IGUIElement::draw();
		return;
	}
	const bool barShown = ScrollBar && ScrollBar->isVisible();
	const s32 barSize = skin->getSize(EGDS_SCROLLBAR_SIZE);
	const s32 right = barShown ? clampCoordinate(s64(AbsoluteRect.bottomRight.X) - barSize) : AbsoluteRect.bottomRight.X;

	core::rect<s32> clientClip(AbsoluteRect.topLeft.X + 1, AbsoluteRect.topLeft.Y + 1, right,
		AbsoluteRect.bottomRight.Y - 1);
	clientClip.clipAgainst(AbsoluteClipRect);

	skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect, &clientClip);

	const u32 now = os::Timer::getTime();
	s64 top = s64(AbsoluteRect.topLeft.Y) - (ScrollBar ? ScrollBar->getPos() : 0);
	for (u32 i = 0; i < Items.size(); ++i, top += ItemHeight)
	{
		const s64 bottom = top + ItemHeight;
		if (bottom < AbsoluteRect.topLeft.Y || top > AbsoluteRect.bottomRight.Y)
			continue;
		const core::rect<s32> row(AbsoluteRect.topLeft.X + 1, clampCoordinate(top), right, clampCoordinate(bottom));
		const bool selected = static_cast<s32>(i) == Selected;
		if (selected)
			skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), row, &clientClip);
		if (!Font)
			continue;
		const s32 textLeft = row.topLeft.X + 3;
		if (IconBank && Items[i].icon >= 0)
			IconBank->draw2DSprite(static_cast<u32>(Items[i].icon),
				core::position2d<s32>(textLeft + ItemsIconWidth / 2, row.topLeft.Y + ItemHeight / 2), &clientClip,
				itemColor(i, selected ? EGUI_LBC_ICON_HIGHLIGHT : EGUI_LBC_ICON), selected ? SelectTime : 0,
				selected ? now : 0, false, true);
		const core::rect<s32> textRect(clampCoordinate(s64(textLeft) + ItemsIconWidth + 3), row.topLeft.Y,
			row.bottomRight.X, row.bottomRight.Y);
		Font->draw(Items[i].text.c_str(), textRect, itemColor(i, selected ? EGUI_LBC_TEXT_HIGHLIGHT : EGUI_LBC_TEXT),
			false, true, &clientClip);
	}
	IGUIElement::draw();
}

bool CGUIListBox::getSerializationLabels(EGUI_LISTBOX_COLOR colorType, core::stringc& useColorLabel,
	core::stringc& colorLabel) const
{
	if (!validColorType(colorType))
		return false;
	useColorLabel = UseColorLabels[colorType];
	colorLabel = ColorLabels[colorType];
	return true;
}

void CGUIListBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIListBox::serializeAttributes(out, options);
	out->addBool("DrawBack", DrawBack);
	out->addBool("MoveOverSelect", MoveOverSelect);
	out->addBool("AutoScroll", AutoScroll);
	out->addInt("ItemCount", static_cast<s32>(Items.size()));
	for (u32 i = 0; i < Items.size(); ++i)
	{
		core::stringc label("text");
		label += core::stringc(i);
		out->addString(label.c_str(), Items[i].text.c_str());
		for (s32 c = 0; c < EGUI_LBC_COUNT; ++c)
		{
			core::stringc useLabel, colorLabel;
			getSerializationLabels(static_cast<EGUI_LISTBOX_COLOR>(c), useLabel, colorLabel);
			useLabel += core::stringc(i);
			colorLabel += core::stringc(i);
			out->addBool(useLabel.c_str(), Items[i].OverrideColors[c].Use);
			if (Items[i].OverrideColors[c].Use)
				out->addColor(colorLabel.c_str(), Items[i].OverrideColors[c].Color);
		}
	}
}

void CGUIListBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	clear();
	DrawBack = in->getAttributeAsBool("DrawBack");
	MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
	AutoScroll = in->getAttributeAsBool("AutoScroll");
	IGUIListBox::deserializeAttributes(in, options);

	const GUIAttributeIndex index(in);
	const u32 count = fileCount(index.getInt("ItemCount"), MaxFileItems, index.held());
	for (u32 i = 0; i < count; ++i)
	{
		core::stringc label("text");
		label += core::stringc(i);
		addItem(index.getStringW(label.c_str()).c_str(), -1);
		for (s32 c = 0; c < EGUI_LBC_COUNT; ++c)
		{
			core::stringc useLabel, colorLabel;
			getSerializationLabels(static_cast<EGUI_LISTBOX_COLOR>(c), useLabel, colorLabel);
			useLabel += core::stringc(i);
			colorLabel += core::stringc(i);
			Items[i].OverrideColors[c].Use = index.getBool(useLabel.c_str());
			if (Items[i].OverrideColors[c].Use)
				Items[i].OverrideColors[c].Color = index.getColor(colorLabel.c_str());
		}
	}
}

} // namespace gui
} // namespace ruv

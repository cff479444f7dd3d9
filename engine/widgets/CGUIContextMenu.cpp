#include "engine/widgets/CGUIContextMenu.h"

#include "engine/core/ruvMemory.h"
#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/os/SEvent.h"
#include "engine/os/os.h"
#include "engine/xml/IAttributes.h"
#include "engine/widgets/GUIAncestry.h"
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

core::stringc indexedName(const c8* stem, u32 i)
{
	core::stringc name(stem);
	name += i;
	return name;
}

} // namespace

CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle, bool getFocus, bool allowFocus)
	: IGUIContextMenu(environment, parent, id, rectangle), HighLighted(-1), Pos(rectangle.topLeft), ChangeTime(0),
	  EventParent(nullptr), AllowFocus(allowFocus), LastFont(nullptr)
{
	construct(getFocus);
}

CGUIContextMenu::CGUIContextMenu(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle, bool getFocus, bool allowFocus)
	: IGUIContextMenu(environment, parent, id, rectangle, type), HighLighted(-1), Pos(rectangle.topLeft),
	  ChangeTime(0), EventParent(nullptr), AllowFocus(allowFocus), LastFont(nullptr)
{
	construct(getFocus);
}

void CGUIContextMenu::construct(bool getFocus)
{
	CGUIContextMenu::recalculateSize();
	if (getFocus && Environment)
		Environment->setFocus(this);
	setNotClipped(true);
}

CGUIContextMenu::~CGUIContextMenu()
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->drop();
	if (LastFont)
		LastFont->drop();
}

u32 CGUIContextMenu::getItemCount() const { return Items.size(); }

u32 CGUIContextMenu::addItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked)
{
	SItem item;
	item.Enabled = enabled;
	item.Checked = checked;
	item.Text = text ? text : L"";
	item.IsSeparator = text == nullptr;
	item.CommandID = commandId;
	if (hasSubMenu)
	{
		item.SubMenu = new (EMH_DEFAULT)
			CGUIContextMenu(Environment, this, commandId, core::rect<s32>(0, 0, 100, 100), false, false);
		item.SubMenu->setVisible(false);
	}
	Items.push_back(item);
	recalculateSize();
	return Items.size() - 1;
}

void CGUIContextMenu::addSeparator() { addItem(nullptr, -1, true, false, false); }

const wchar_t* CGUIContextMenu::getItemText(u32 idx) const
{
	return idx < Items.size() ? Items[idx].Text.c_str() : nullptr;
}

void CGUIContextMenu::setItemText(u32 idx, const wchar_t* text)
{
	if (idx >= Items.size())
		return;
	Items[idx].Text = text ? text : L"";
	recalculateSize();
}

bool CGUIContextMenu::isItemEnabled(u32 idx) const { return idx < Items.size() && Items[idx].Enabled; }

void CGUIContextMenu::setItemEnabled(u32 idx, bool enabled)
{
	if (idx < Items.size())
		Items[idx].Enabled = enabled;
}

void CGUIContextMenu::setItemChecked(u32 idx, bool enabled)
{
	if (idx < Items.size())
		Items[idx].Checked = enabled;
}

bool CGUIContextMenu::isItemChecked(u32 idx) const { return idx < Items.size() && Items[idx].Checked; }

void CGUIContextMenu::removeItem(u32 idx)
{
	if (idx >= Items.size())
		return;
	// a sub menu made by addItem stays a hidden child
	if (Items[idx].SubMenu)
		Items[idx].SubMenu->drop();
	Items.erase(idx);
	recalculateSize();
}

void CGUIContextMenu::removeAllItems()
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->drop();
	Items.clear();
	recalculateSize();
}

s32 CGUIContextMenu::getSelectedItem() const { return HighLighted; }

s32 CGUIContextMenu::getItemCommandId(u32 idx) const { return idx < Items.size() ? Items[idx].CommandID : -1; }

void CGUIContextMenu::setItemCommandId(u32 idx, s32 id)
{
	if (idx < Items.size())
		Items[idx].CommandID = id;
}

IGUIContextMenu* CGUIContextMenu::getSubMenu(u32 idx) const
{
	return idx < Items.size() ? Items[idx].SubMenu : nullptr;
}

void CGUIContextMenu::setSubMenu(u32 index, CGUIContextMenu* menu)
{
	if (index >= Items.size())
		return;
	// taken before the old one is released: it may be the same menu
	if (menu)
		menu->grab();
	if (Items[index].SubMenu)
		Items[index].SubMenu->drop();
	Items[index].SubMenu = menu;
	if (menu)
	{
		menu->setVisible(false);
		menu->AllowFocus = false;
		if (Environment && Environment->getFocus() == menu)
			Environment->setFocus(this);
	}
	recalculateSize();
}

void CGUIContextMenu::setVisible(bool visible)
{
	HighLighted = -1;
	ChangeTime = os::Timer::getTime();
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->setVisible(false);
	IGUIElement::setVisible(visible);
}

bool CGUIContextMenu::hasOpenSubMenu() const
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
			return true;
	return false;
}

void CGUIContextMenu::closeAllSubMenus()
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->setVisible(false);
}

void CGUIContextMenu::setEventParent(IGUIElement* parent)
{
	EventParent = parent;
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu)
			Items[i].SubMenu->setEventParent(parent);
}

core::rect<s32> CGUIContextMenu::getHRect(u32 item, const core::rect<s32>& absolute) const
{
	const s64 top = s64(absolute.topLeft.Y) + Items[item].PosY;
	return core::rect<s32>(absolute.topLeft.X, clampCoordinate(top), absolute.bottomRight.X,
		clampCoordinate(top + Items[item].Dim.height));
}

core::rect<s32> CGUIContextMenu::getRect(u32 item, const core::rect<s32>& absolute) const
{
	core::rect<s32> r = getHRect(item, absolute);
	r.topLeft.X = clampCoordinate(s64(r.topLeft.X) + 20);
	return r;
}

void CGUIContextMenu::recalculateSize()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
	if (!font)
		return;

	s64 width = 100, height = 3;
	for (u32 i = 0; i < Items.size(); ++i)
	{
		SItem& item = Items[i];
		if (item.IsSeparator)
			item.Dim = core::dimension2d<s32>(100, 10);
		else
		{
			item.Dim = font->getDimension(item.Text.c_str());
			item.Dim.width = clampCoordinate(s64(item.Dim.width) + 40);
			if (item.Dim.width > width)
				width = item.Dim.width;
		}
		item.PosY = clampCoordinate(height);
		height += item.Dim.height;
	}
	height += 5;
	if (height < 10)
		height = 10;

	const core::position2d<s32> corner = RelativeRect.topLeft;
	setRelativePosition(core::rect<s32>(corner.X, corner.Y, clampCoordinate(s64(corner.X) + width),
		clampCoordinate(s64(corner.Y) + height)));

	for (u32 i = 0; i < Items.size(); ++i)
		if (CGUIContextMenu* sub = Items[i].SubMenu)
		{
			const core::rect<s32>& r = sub->getAbsolutePosition();
			const s64 left = width - 5;
			sub->setRelativePosition(core::rect<s32>(clampCoordinate(left), Items[i].PosY,
				clampCoordinate(left + r.getWidth()), clampCoordinate(s64(Items[i].PosY) + r.getHeight())));
		}
}

bool CGUIContextMenu::highlight(const core::position2d<s32>& p, bool canOpenSubMenu)
{
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
		{
			if (Items[i].SubMenu->highlight(p, canOpenSubMenu))
			{
				HighLighted = static_cast<s32>(i);
				ChangeTime = os::Timer::getTime();
				return true;
			}
			break;
		}

	for (u32 i = 0; i < Items.size(); ++i)
		if (getHRect(i, AbsoluteRect).isPointInside(p))
		{
			HighLighted = static_cast<s32>(i);
			ChangeTime = os::Timer::getTime();
			for (u32 j = 0; j < Items.size(); ++j)
				if (Items[j].SubMenu)
				{
					if (canOpenSubMenu)
						Items[j].SubMenu->setVisible(j == i);
					else if (j != i)
						Items[j].SubMenu->setVisible(false);
				}
			return true;
		}
	HighLighted = -1;
	return false;
}

u32 CGUIContextMenu::sendClick(const core::position2d<s32>& p)
{
	bool openSub = false;
	for (u32 i = 0; i < Items.size(); ++i)
		if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
		{
			openSub = true;
			const u32 t = Items[i].SubMenu->sendClick(p);
			if (t != 0)
				return t;
			if (!isPointInside(p))
				return 0;
			break;
		}
	if (!openSub && !isPointInside(p))
		return 0;
	if (HighLighted < 0 || static_cast<u32>(HighLighted) >= Items.size())
		return 0;
	const SItem& item = Items[HighLighted];
	if (!item.Enabled || item.IsSeparator || item.SubMenu)
		return 2;
	// the receiver may remove this menu
	GUISelfHold hold(this);
	reportGUIEvent(Parent ? Parent : EventParent, this, EGET_MENU_ITEM_SELECTED);
	return 1;
}

bool CGUIContextMenu::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	// selecting may make the parent remove this menu, and losing the focus removes it
	GUISelfHold hold(this);

	switch (event.EventType)
	{
	case EET_GUI_EVENT:
		if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && event.GUIEvent.Caller == this)
		{
			if (isSelfOrDescendant(event.GUIEvent.Element, this) || !AllowFocus)
				break;
			setEventParent(Parent);
			remove();
			return false;
		}
		if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUSED && event.GUIEvent.Caller == this && !AllowFocus)
			return true;
		break;
	case EET_MOUSE_INPUT_EVENT:
	{
		const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
		switch (event.MouseInput.Event)
		{
		case MouseReleased:
		{
			const u32 t = sendClick(p);
			if ((t == 0 || t == 1) && Environment && Environment->hasFocus(this))
				Environment->removeFocus(this);
			return true;
		}
		case MouseMoved:
			if (Environment && Environment->hasFocus(this))
				highlight(p, true);
			return true;
		case MousePressed:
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

void CGUIContextMenu::refreshFont()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
	if (font == LastFont)
		return;
	if (LastFont)
		LastFont->drop();
	LastFont = font;
	if (LastFont)
		LastFont->grab();
	recalculateSize();
}

void CGUIContextMenu::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	refreshFont();
	IGUIFont* font = LastFont;
	IGUISpriteBank* sprites = skin->getSpriteBank();

	skin->draw3DMenuPane(this, AbsoluteRect, nullptr);

	const u32 now = os::Timer::getTime();
	const s32 left = clampCoordinate(s64(AbsoluteRect.topLeft.X) + 5);
	const s32 right = clampCoordinate(s64(AbsoluteRect.bottomRight.X) - 5);
	for (u32 i = 0; i < Items.size(); ++i)
	{
		const SItem& item = Items[i];
		if (item.IsSeparator)
		{
			const s32 y = clampCoordinate(s64(AbsoluteRect.topLeft.Y) + item.PosY + 3);
			skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), core::rect<s32>(left, y, right, y + 1));
			skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT),
				core::rect<s32>(left, y + 1, right, y + 2));
			continue;
		}
		const core::rect<s32> r = getRect(i, AbsoluteRect);
		const bool highlighted = static_cast<s32>(i) == HighLighted;
		EGUI_DEFAULT_COLOR c = EGDC_BUTTON_TEXT;
		if (highlighted && item.Enabled)
		{
			skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT),
				core::rect<s32>(left, r.topLeft.Y, right, r.bottomRight.Y));
			c = EGDC_HIGH_LIGHT_TEXT;
		}
		else if (!item.Enabled)
			c = EGDC_GRAY_TEXT;
		const video::SColor color = skin->getColor(c);
		if (font)
			font->draw(item.Text.c_str(), r, color, false, true, nullptr);
		if (!sprites)
			continue;
		const s32 y = static_cast<s32>((s64(r.topLeft.Y) + r.bottomRight.Y) / 2);
		const u32 start = highlighted ? ChangeTime : 0;
		const u32 current = highlighted ? now : 0;
		if (item.SubMenu)
			sprites->draw2DSprite(skin->getIcon(EGDI_CURSOR_RIGHT),
				core::position2d<s32>(static_cast<s32>((2 * s64(r.bottomRight.X) - 15) / 2), y), nullptr, color,
				start, current, highlighted, true);
		if (item.Checked)
			sprites->draw2DSprite(skin->getIcon(EGDI_CHECK_BOX_CHECKED),
				core::position2d<s32>(static_cast<s32>((2 * s64(r.topLeft.X) - 15) / 2), y), nullptr, color, start,
				current, highlighted, true);
	}
	IGUIElement::draw();
}

void CGUIContextMenu::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIContextMenu::serializeAttributes(out, options);
	out->addPosition2d("Position", Pos);
	if (Parent && (Parent->getType() == EGUIET_CONTEXT_MENU || Parent->getType() == EGUIET_MENU))
	{
		const IGUIContextMenu* parent = static_cast<const IGUIContextMenu*>(Parent);
		u32 i = 0;
		while (i < parent->getItemCount() && parent->getSubMenu(i) != this)
			++i;
		out->addInt("ParentItem", static_cast<s32>(i));
	}
	out->addInt("ItemCount", static_cast<s32>(Items.size()));
	for (u32 i = 0; i < Items.size(); ++i)
	{
		out->addBool(indexedName("IsSeparator", i).c_str(), Items[i].IsSeparator);
		if (Items[i].IsSeparator)
			continue;
		out->addString(indexedName("Text", i).c_str(), Items[i].Text.c_str());
		out->addInt(indexedName("CommandID", i).c_str(), Items[i].CommandID);
		out->addBool(indexedName("Enabled", i).c_str(), Items[i].Enabled);
	}
}

void CGUIContextMenu::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIContextMenu::deserializeAttributes(in, options);
	Pos = in->getAttributeAsPosition2d("Position");
	// only this class makes elements of the two menu types; an item out of range is ignored
	if (Parent && (Parent->getType() == EGUIET_CONTEXT_MENU || Parent->getType() == EGUIET_MENU))
		static_cast<CGUIContextMenu*>(Parent)->setSubMenu(static_cast<u32>(in->getAttributeAsInt("ParentItem")), this);

	removeAllItems();
	const GUIAttributeIndex index(in);
	const u32 count = fileCount(index.getInt("ItemCount"), MaxFileItems, index.held());
	// laid out once at the end: a layout per item is quadratic in the count
	for (u32 i = 0; i < count; ++i)
	{
		SItem item;
		item.IsSeparator = index.getBool(indexedName("IsSeparator", i).c_str());
		if (!item.IsSeparator)
		{
			item.Text = index.getStringW(indexedName("Text", i).c_str());
			item.CommandID = index.getInt(indexedName("CommandID", i).c_str());
			item.Enabled = index.getBool(indexedName("Enabled", i).c_str());
			item.Checked = index.getBool(indexedName("Checked", i).c_str());
		}
		Items.push_back(item);
	}
	recalculateSize();
}

} // namespace gui
} // namespace ruv

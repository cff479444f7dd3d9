#include "engine/widgets/CGUIMenu.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/os/SEvent.h"
#include "engine/widgets/GUIAncestry.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"

namespace ruv
{
namespace gui
{

using namespace input;

CGUIMenu::CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: CGUIContextMenu(EGUIET_MENU, environment, parent, id, rectangle, false, true)
{
	setNotClipped(false);
	recalculateSize();
}

core::rect<s32> CGUIMenu::getHRect(u32 item, const core::rect<s32>& absolute) const
{
	const s64 left = s64(absolute.topLeft.X) + Items[item].PosY;
	return core::rect<s32>(clampCoordinate(left), absolute.topLeft.Y, clampCoordinate(left + Items[item].Dim.width),
		absolute.bottomRight.Y);
}

core::rect<s32> CGUIMenu::getRect(u32 item, const core::rect<s32>& absolute) const
{
	return getHRect(item, absolute);
}

void CGUIMenu::updateAbsolutePosition()
{
	if (Parent)
		RequestedRect.bottomRight.X = Parent->getAbsolutePosition().getWidth();
	IGUIElement::updateAbsolutePosition();
}

void CGUIMenu::recalculateSize()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	// without a skin the bar keeps the size it has
	if (!skin)
		return;
	IGUIFont* font = skin->getFont(EGDF_MENU);
	if (!font)
	{
		if (Parent)
			setRelativePosition(core::rect<s32>(0, 0, Parent->getAbsolutePosition().bottomRight.X,
				skin->getSize(EGDS_MENU_HEIGHT)));
		return;
	}

	const s64 height = s64(font->getDimension(L"A").height) + 5;
	s64 width = 0;
	for (u32 i = 0; i < Items.size(); ++i)
	{
		SItem& item = Items[i];
		if (item.IsSeparator)
			item.Dim = core::dimension2d<s32>(0, clampCoordinate(height));
		else
		{
			item.Dim = font->getDimension(item.Text.c_str());
			item.Dim.width = clampCoordinate(s64(item.Dim.width) + 20);
		}
		item.PosY = clampCoordinate(width);
		width += item.Dim.width;
	}
	if (Parent)
		width = Parent->getAbsolutePosition().getWidth();
	setRelativePosition(core::rect<s32>(0, 0, clampCoordinate(width), clampCoordinate(height)));

	for (u32 i = 0; i < Items.size(); ++i)
		if (CGUIContextMenu* sub = Items[i].SubMenu)
		{
			const core::rect<s32>& r = sub->getAbsolutePosition();
			const s64 left = Items[i].PosY;
			sub->setRelativePosition(core::rect<s32>(Items[i].PosY, clampCoordinate(height),
				clampCoordinate(left + r.getWidth() - 5), clampCoordinate(height + r.getHeight())));
		}
}

bool CGUIMenu::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	GUISelfHold hold(this);

	switch (event.EventType)
	{
	case EET_GUI_EVENT:
		if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && event.GUIEvent.Caller == this)
		{
			if (!isSelfOrDescendant(event.GUIEvent.Element, this))
			{
				closeAllSubMenus();
				HighLighted = -1;
			}
		}
		else if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUSED && event.GUIEvent.Caller == this)
		{
			if (!Parent)
				return false;
			Parent->bringToFront(this);
		}
		break;
	case EET_MOUSE_INPUT_EVENT:
	{
		const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
		switch (event.MouseInput.Event)
		{
		case MousePressed:
		{
			if (Environment && !Environment->hasFocus(this))
			{
				Environment->setFocus(this);
				if (Parent)
					Parent->bringToFront(this);
			}
			bool shouldClose = hasOpenSubMenu();
			if (!AbsoluteClipRect.isPointInside(p))
			{
				const u32 t = sendClick(p);
				if ((t == 0 || t == 1) && Environment && Environment->hasFocus(this))
					Environment->removeFocus(this);
				shouldClose = false;
			}
			highlight(p, true);
			if (shouldClose)
				closeAllSubMenus();
			return true;
		}
		case MouseMoved:
			if (Environment && Environment->hasFocus(this))
				highlight(p, hasOpenSubMenu());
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

void CGUIMenu::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	// without a skin only the children draw
	if (!skin)
	{
		IGUIElement::draw();
		return;
	}
	refreshFont();
	IGUIFont* font = LastFont;

	skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClipRect);
	for (u32 i = 0; i < Items.size(); ++i)
	{
		const SItem& item = Items[i];
		if (item.IsSeparator)
			continue;
		const core::rect<s32> r = getRect(i, AbsoluteRect);
		EGUI_DEFAULT_COLOR c = EGDC_BUTTON_TEXT;
		if (static_cast<s32>(i) == HighLighted && item.Enabled)
		{
			skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_DARK_SHADOW), true, true, r, &AbsoluteClipRect);
			c = EGDC_HIGH_LIGHT_TEXT;
		}
		else if (!item.Enabled)
			c = EGDC_GRAY_TEXT;
		if (font)
			font->draw(item.Text.c_str(), r, skin->getColor(c), true, true, &AbsoluteClipRect);
	}
	IGUIElement::draw();
}

} // namespace gui
} // namespace ruv

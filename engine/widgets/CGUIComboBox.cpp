#include "engine/widgets/CGUIComboBox.h"

#include "engine/core/ruvMath.h"
#include "engine/core/ruvMemory.h"
#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/os/SEvent.h"
#include "engine/xml/IAttributes.h"
#include "engine/widgets/CGUIListBox.h"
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

CGUIComboBox::CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIComboBox(environment, parent, id, rectangle), ListButton(nullptr), SelectedText(nullptr), ListBox(nullptr),
	  Selected(-1), HasFocus(false), LastFocus(nullptr), HAlign(EGUIA_UPPERLEFT), VAlign(EGUIA_CENTER)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s64 buttonWidth = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
	const s64 w = RelativeRect.getWidth();
	const s64 h = RelativeRect.getHeight();
	if (Environment)
	{
		ListButton = Environment->addButton(
			core::rect<s32>(clampCoordinate(w - 2 - buttonWidth), 2, clampCoordinate(w - 2), clampCoordinate(h - 2)),
			this, -1, L"");
		if (ListButton)
		{
			if (skin && skin->getSpriteBank())
			{
				ListButton->setSpriteBank(skin->getSpriteBank());
				const s32 icon = static_cast<s32>(skin->getIcon(EGDI_CURSOR_DOWN));
				ListButton->setSprite(EGBS_BUTTON_UP, icon, skin->getColor(EGDC_WINDOW_SYMBOL));
				ListButton->setSprite(EGBS_BUTTON_DOWN, icon, skin->getColor(EGDC_WINDOW_SYMBOL));
			}
			ListButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
			ListButton->setSubElement(true);
			ListButton->setTabStop(false);
		}
		const s64 buttonShown = ListButton ? ListButton->getAbsolutePosition().getWidth() : 0;
		SelectedText = Environment->addStaticText(L"",
			core::rect<s32>(2, 2, clampCoordinate(w - 2 - buttonShown), clampCoordinate(h - 2)), false, false, this,
			-1, false);
		if (SelectedText)
		{
			SelectedText->setSubElement(true);
			SelectedText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
			SelectedText->setTextAlignment(EGUIA_UPPERLEFT, EGUIA_CENTER);
			SelectedText->enableOverrideColor(true);
		}
	}
	setTabStop(true);
	setNotClipped(true);
	setTabOrder(-1);
}

u32 CGUIComboBox::getItemCount() const { return Items.size(); }

const wchar_t* CGUIComboBox::getItem(u32 idx) const { return idx < Items.size() ? Items[idx].c_str() : nullptr; }

const wchar_t* CGUIComboBox::getText() const { return getItem(static_cast<u32>(Selected)); }

u32 CGUIComboBox::addItem(const wchar_t* text)
{
	Items.push_back(core::stringw(text ? text : L""));
	if (Selected == -1)
		setSelected(0);
	return Items.size() - 1;
}

void CGUIComboBox::removeItem(u32 idx)
{
	if (idx >= Items.size())
		return;
	if (static_cast<s32>(idx) == Selected)
		setSelected(-1);
	Items.erase(idx);
}

void CGUIComboBox::clear()
{
	Items.clear();
	setSelected(-1);
}

s32 CGUIComboBox::getSelected() const { return Selected; }

void CGUIComboBox::setSelected(s32 idx)
{
	if (idx < -1 || (idx >= 0 && static_cast<u32>(idx) >= Items.size()))
		return;
	Selected = idx;
	if (SelectedText)
		SelectedText->setText(idx == -1 ? L"" : Items[idx].c_str());
}

void CGUIComboBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
	HAlign = horizontal;
	VAlign = vertical;
	if (SelectedText)
		SelectedText->setTextAlignment(horizontal, vertical);
}

void CGUIComboBox::sendSelectionChangedEvent() { reportGUIEvent(Parent, this, EGET_COMBO_BOX_CHANGED); }

void CGUIComboBox::clampAndReport(s32 old)
{
	if (Selected < 0)
		setSelected(0);
	if (Selected >= static_cast<s32>(Items.size()))
		setSelected(static_cast<s32>(Items.size()) - 1);
	if (Selected != old)
		sendSelectionChangedEvent();
}

bool CGUIComboBox::isInList(const IGUIElement* e) const { return ListBox && isSelfOrDescendant(e, ListBox); }

void CGUIComboBox::openCloseMenu()
{
	if (ListBox)
	{
		Environment->setFocus(this);
		// forgotten first: removing it may bring events back here
		IGUIListBox* list = ListBox;
		ListBox = nullptr;
		list->remove();
		return;
	}
	// the list box needs a skin: without one the list does not open
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	if (Parent)
		Parent->bringToFront(this);
	const s64 rows = Items.empty() ? 1 : core::min_<u32>(Items.size(), 5);
	IGUIFont* font = skin->getFont(EGDF_DEFAULT);
	const s64 height = font ? rows * (s64(font->getDimension(L"A").height) + 4) : rows;
	const s64 top = AbsoluteRect.getHeight();
	CGUIListBox* list = new (EMH_DEFAULT) CGUIListBox(Environment, this, -1,
		core::rect<s32>(0, static_cast<s32>(top), AbsoluteRect.getWidth(), clampCoordinate(top + height)), false,
		true, true);
	list->setSubElement(true);
	list->drop();
	ListBox = list;
	for (u32 i = 0; i < Items.size(); ++i)
		ListBox->addItem(Items[i].c_str());
	ListBox->setSelected(Selected);
	Environment->setFocus(ListBox);
}

bool CGUIComboBox::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	// reports to the parent may remove this combo box
	GUISelfHold hold(this);

	switch (event.EventType)
	{
	case EET_KEY_INPUT_EVENT:
	{
		const s32 key = event.KeyInput.Key;
		if (ListBox && event.KeyInput.PressedDown && key == KeyEscape)
		{
			openCloseMenu();
			return true;
		}
		if (key == KeyReturn || key == KeySpace)
		{
			if (!(ListBox && event.KeyInput.PressedDown))
				openCloseMenu();
			if (ListButton)
				ListButton->setPressed(ListBox == nullptr);
			return true;
		}
		if (!event.KeyInput.PressedDown)
			break;
		const s32 old = Selected;
		const s32 last = static_cast<s32>(Items.size()) - 1;
		bool handled = true;
		switch (key)
		{
		case KeyUp:
			setSelected(Selected - 1);
			break;
		case KeyDown:
			setSelected(Selected + 1);
			break;
		case KeyHome:
		case KeyPageUp:
			setSelected(0);
			break;
		case KeyEnd:
		case KeyPageDown:
			setSelected(last);
			break;
		default:
			handled = false;
			break;
		}
		clampAndReport(old);
		if (handled)
			return true;
		break;
	}
	case EET_MOUSE_INPUT_EVENT:
	{
		const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
		switch (event.MouseInput.Event)
		{
		case MousePressed:
			if (ListBox && ListBox->isPointInside(p))
				ListBox->OnEvent(event);
			return true;
		case MouseReleased:
			if (ListBox)
			{
				if (ListBox->getAbsolutePosition().isPointInside(p) && ListBox->OnEvent(event))
					return true;
			}
			openCloseMenu();
			return true;
		case MouseWheel:
		{
			const s32 old = Selected;
			setSelected(event.MouseInput.Wheel < 0 ? Selected + 1 : Selected - 1);
			clampAndReport(old);
			break;
		}
		default:
			break;
		}
		break;
	}
	case EET_GUI_EVENT:
		switch (event.GUIEvent.EventType)
		{
		case EGET_ELEMENT_FOCUS_LOST:
		{
			const IGUIElement* next = event.GUIEvent.Element;
			if (ListBox && (Environment->hasFocus(ListBox) || isInList(event.GUIEvent.Caller)) && next != this &&
				next != ListButton && !isInList(next))
				openCloseMenu();
			break;
		}
		case EGET_BUTTON_CLICKED:
			if (ListButton && event.GUIEvent.Caller == ListButton)
			{
				openCloseMenu();
				return true;
			}
			break;
		case EGET_LISTBOX_CHANGED:
		case EGET_LISTBOX_SELECTED_AGAIN:
			if (ListBox && event.GUIEvent.Caller == ListBox)
			{
				setSelected(ListBox->getSelected());
				if (Selected < 0 || Selected >= static_cast<s32>(Items.size()))
					setSelected(-1);
				openCloseMenu();
				sendSelectionChangedEvent();
			}
			return true;
		default:
			break;
		}
		break;
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIComboBox::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	IGUIElement* focus = Environment ? Environment->getFocus() : nullptr;
	if (focus != LastFocus)
	{
		HasFocus = isSelfOrDescendant(focus, this);
		LastFocus = focus;
		if (skin && SelectedText)
		{
			SelectedText->setBackgroundColor(skin->getColor(EGDC_HIGH_LIGHT));
			SelectedText->setDrawBackground(HasFocus);
			SelectedText->setOverrideColor(skin->getColor(HasFocus ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT));
		}
	}
	// without a skin only the children draw
	if (skin)
		skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, AbsoluteRect, &AbsoluteClipRect);
	IGUIElement::draw();
}

void CGUIComboBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIComboBox::serializeAttributes(out, options);
	out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
	out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
	out->addInt("Selected", Selected);
	out->addInt("ItemCount", static_cast<s32>(Items.size()));
	for (u32 i = 0; i < Items.size(); ++i)
	{
		core::stringc name("Item");
		name += i;
		name += "Text";
		out->addString(name.c_str(), Items[i].c_str());
	}
}

void CGUIComboBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIComboBox::deserializeAttributes(in, options);
	setTextAlignment(fileAlignment(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
		fileAlignment(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
	clear();
	const GUIAttributeIndex index(in);
	const u32 count = fileCount(index.getInt("ItemCount"), MaxFileItems, index.held());
	for (u32 i = 0; i < count; ++i)
	{
		core::stringc name("Item");
		name += i;
		name += "Text";
		addItem(index.getStringW(name.c_str()).c_str());
	}
	setSelected(in->getAttributeAsInt("Selected"));
}

} // namespace gui
} // namespace ruv

#include "engine/widgets/CGUIWindow.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/os/SEvent.h"
#include "engine/widgets/GUIDialogParts.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"

namespace ruv
{
namespace gui
{

using namespace input;

CGUIWindow::CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIWindow(environment, parent, id, rectangle), DragStart(0, 0), Dragging(false), CloseButton(nullptr),
	  MinButton(nullptr), RestoreButton(nullptr)
{
	buildButtons();
}

CGUIWindow::CGUIWindow(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIWindow(environment, parent, id, rectangle, type), DragStart(0, 0), Dragging(false), CloseButton(nullptr),
	  MinButton(nullptr), RestoreButton(nullptr)
{
	buildButtons();
}

CGUIWindow::~CGUIWindow()
{
	if (MinButton)
		MinButton->drop();
	if (RestoreButton)
		RestoreButton->drop();
	if (CloseButton)
		CloseButton->drop();
}

void CGUIWindow::buildButtons()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	// a skin from a GUI file may give any size: the buttons' edges are computed in 64 bits
	const s64 s = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
	IGUISpriteBank* sprites = skin ? skin->getSpriteBank() : nullptr;
	const video::SColor color = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::SColor(0xFFFFFFFFu);
	const s64 w = RelativeRect.getWidth();

	if (Environment)
	{
		struct Layout
		{
			IGUIButton** Button;
			s64 Left;
			EGUI_DEFAULT_TEXT Tip;
			const wchar_t* FixedTip;
			EGUI_DEFAULT_ICON Icon;
		};
		const Layout layouts[3] = {
			{&CloseButton, w - 4 - s, EGDT_WINDOW_CLOSE, L"Close", EGDI_WINDOW_CLOSE},
			{&RestoreButton, w - 6 - 2 * s, EGDT_WINDOW_RESTORE, L"Restore", EGDI_WINDOW_RESTORE},
			{&MinButton, w - 8 - 3 * s, EGDT_WINDOW_MINIMIZE, L"Minimize", EGDI_WINDOW_MINIMIZE},
		};
		for (const Layout& l : layouts)
		{
			IGUIButton* b = Environment->addButton(core::rect<s32>(clampCoordinate(l.Left), 3,
													   clampCoordinate(l.Left + s), clampCoordinate(s + 3)),
				this, -1, L"",
				skin ? skin->getDefaultText(l.Tip) : l.FixedTip);
			if (!b)
				continue;
			if (l.Button != &CloseButton)
				b->setVisible(false);
			b->setSubElement(true);
			b->setTabStop(false);
			b->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
			if (sprites)
			{
				b->setSpriteBank(sprites);
				b->setSprite(EGBS_BUTTON_UP, static_cast<s32>(skin->getIcon(l.Icon)), color);
				b->setSprite(EGBS_BUTTON_DOWN, static_cast<s32>(skin->getIcon(l.Icon)), color);
			}
			b->grab();
			*l.Button = b;
		}
	}
	setTabStop(true);
	setTabGroup(true);
	setTabOrder(-1);
}

IGUIButton* CGUIWindow::getCloseButton() const { return CloseButton; }

IGUIButton* CGUIWindow::getMinimizeButton() const { return MinButton; }

IGUIButton* CGUIWindow::getMaximizeButton() const { return RestoreButton; }

bool CGUIWindow::OnEvent(const SEvent& event)
{
	GUISelfHold hold(this);
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.EventType)
	{
	case EET_GUI_EVENT:
		switch (event.GUIEvent.EventType)
		{
		case EGET_ELEMENT_FOCUS_LOST:
			Dragging = false;
			break;
		case EGET_ELEMENT_FOCUSED:
		{
			if (!Parent)
				return false;
			for (const IGUIElement* e = event.GUIEvent.Caller; e; e = e->getParent())
				if (e == this)
				{
					Parent->bringToFront(this);
					break;
				}
			break;
		}
		case EGET_BUTTON_CLICKED:
			if (event.GUIEvent.Caller && event.GUIEvent.Caller == CloseButton)
			{
				// without a parent remove does nothing
				if (!reportGUIEvent(Parent, this, EGET_ELEMENT_CLOSED))
					remove();
				return true;
			}
			break;
		default:
			break;
		}
		break;
	case EET_MOUSE_INPUT_EVENT:
		if (dragDialog(this, event, DragStart, Dragging, EDDF_BRING_TO_FRONT))
			return true;
		break;
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIWindow::updateAbsolutePosition() { IGUIElement::updateAbsolutePosition(); }

void CGUIWindow::draw()
{
	if (!isVisible())
		return;
	// without a skin only the children are drawn
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
	{
		core::rect<s32> title = skin->draw3DWindowBackground(this, true, skin->getColor(EGDC_ACTIVE_BORDER),
			AbsoluteRect, &AbsoluteClipRect);
		if (Text.size())
		{
			title.topLeft.X = clampCoordinate(s64(title.topLeft.X) + skin->getSize(EGDS_TEXT_DISTANCE_X));
			title.topLeft.Y = clampCoordinate(s64(title.topLeft.Y) + skin->getSize(EGDS_TEXT_DISTANCE_Y));
			title.bottomRight.X =
				clampCoordinate(s64(title.bottomRight.X) - skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) - 5);
			if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
				font->draw(Text.c_str(), title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &AbsoluteClipRect);
		}
	}
	IGUIElement::draw();
}

} // namespace gui
} // namespace ruv

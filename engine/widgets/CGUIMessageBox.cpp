#include "engine/widgets/CGUIMessageBox.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/os/SEvent.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

using namespace input;

CGUIMessageBox::CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
	IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: CGUIWindow(EGUIET_MESSAGE_BOX, environment, parent, id, rectangle), OkButton(nullptr), CancelButton(nullptr),
	  YesButton(nullptr), NoButton(nullptr), StaticText(nullptr), Flags(flags), MessageText(text), Pressed(false)
{
	if (!Environment)
		return;
	Environment->setFocus(nullptr);
	if (RestoreButton)
		RestoreButton->remove();
	if (MinButton)
		MinButton->remove();
	if (caption)
		setText(caption);
	Environment->setFocus(this);
	refreshControls();
}

CGUIMessageBox::~CGUIMessageBox()
{
	if (StaticText)
		StaticText->drop();
	if (OkButton)
		OkButton->drop();
	if (CancelButton)
		CancelButton->drop();
	if (YesButton)
		YesButton->drop();
	if (NoButton)
		NoButton->drop();
}

IGUIButton* CGUIMessageBox::getButton(s32 flag) const
{
	switch (flag)
	{
	case EMBF_OK:
		return OkButton;
	case EMBF_CANCEL:
		return CancelButton;
	case EMBF_YES:
		return YesButton;
	case EMBF_NO:
		return NoButton;
	default:
		return nullptr;
	}
}

void CGUIMessageBox::refreshControls()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	// without a skin or a parent there is nothing to lay out by: the layout stays
	if (!skin || !Parent)
		return;

	// skin sizes come from GUI files: the layout is computed in 64 bits and clamped
	const s64 bh = skin->getSize(EGDS_BUTTON_HEIGHT);
	const s64 bw = skin->getSize(EGDS_BUTTON_WIDTH);
	const s64 th = s64(skin->getSize(EGDS_WINDOW_BUTTON_WIDTH)) + 2;
	const s64 bd = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
	const s64 cw = AbsoluteClipRect.getWidth();
	const s64 ch = AbsoluteClipRect.getHeight();

	const core::rect<s32> textRect(clampCoordinate(bw / 2), clampCoordinate(bh / 2 + th),
		clampCoordinate(bw / 2 + cw - bw), clampCoordinate(bh / 2 + th + ch - 3 * bh));
	if (!StaticText)
	{
		StaticText = Environment->addStaticText(MessageText.c_str(), textRect, false, false, this, -1, false);
		if (!StaticText)
			return;
		StaticText->setWordWrap(true);
		StaticText->setSubElement(true);
		StaticText->grab();
	}
	else
	{
		StaticText->setRelativePosition(textRect);
		StaticText->setText(MessageText.c_str());
	}

	const s64 textHeight = StaticText->getTextHeight();
	core::rect<s32> r = StaticText->getRelativePosition();
	r.bottomRight.Y = clampCoordinate(r.topLeft.Y + textHeight);
	StaticText->setRelativePosition(r);

	const s64 height = textHeight + (5 * bh) / 2 + th;
	r = RelativeRect;
	r.topLeft.Y = clampCoordinate((Parent->getAbsolutePosition().getHeight() - height) / 2);
	r.bottomRight.Y = clampCoordinate(r.topLeft.Y + height);
	setRelativePosition(r);

	s32 count = 0;
	for (s32 flag = EMBF_OK; flag <= EMBF_NO; flag <<= 1)
		count += (Flags & flag) != 0;

	const s64 w = AbsoluteClipRect.getWidth();
	const s64 top = bh / 2 + th + textHeight + bh / 2;
	s64 left = (w - (bw + bd) * count) / 2;

	struct Answer
	{
		s32 Flag;
		IGUIButton** Button;
		EGUI_DEFAULT_TEXT Text;
	};
	const Answer answers[4] = {{EMBF_OK, &OkButton, EGDT_MSG_BOX_OK}, {EMBF_CANCEL, &CancelButton, EGDT_MSG_BOX_CANCEL},
		{EMBF_YES, &YesButton, EGDT_MSG_BOX_YES}, {EMBF_NO, &NoButton, EGDT_MSG_BOX_NO}};
	IGUIButton* focusMe = nullptr;
	for (const Answer& a : answers)
	{
		IGUIButton*& b = *a.Button;
		if (Flags & a.Flag)
		{
			const core::rect<s32> buttonRect(
				clampCoordinate(left), clampCoordinate(top), clampCoordinate(left + bw), clampCoordinate(top + bh));
			if (!b)
			{
				b = Environment->addButton(buttonRect, this);
				if (!b)
					continue;
				b->setSubElement(true);
				b->grab();
			}
			else
				b->setRelativePosition(buttonRect);
			b->setText(skin->getDefaultText(a.Text));
			left += bw + bd;
			if (!focusMe)
				focusMe = b;
		}
		else if (b)
		{
			b->remove();
			b->drop();
			b = nullptr;
		}
	}
	if (Environment->hasFocus(this) && focusMe)
		Environment->setFocus(focusMe);
}

bool CGUIMessageBox::answer(s32 kind)
{
	reportGUIEvent(Parent, this, kind);
	remove();
	return true;
}

bool CGUIMessageBox::OnEvent(const SEvent& event)
{
	GUISelfHold hold(this);
	if (!isEnabled())
		return CGUIWindow::OnEvent(event);

	if (event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == EGET_BUTTON_CLICKED)
	{
		const IGUIElement* caller = event.GUIEvent.Caller;
		if (caller)
		{
			if (caller == OkButton)
				return answer(EGET_MESSAGEBOX_OK);
			if (caller == CancelButton || caller == CloseButton)
				return answer(EGET_MESSAGEBOX_CANCEL);
			if (caller == YesButton)
				return answer(EGET_MESSAGEBOX_YES);
			if (caller == NoButton)
				return answer(EGET_MESSAGEBOX_NO);
		}
	}
	else if (event.EventType == EET_KEY_INPUT_EVENT)
	{
		const s32 key = event.KeyInput.Key;
		if (event.KeyInput.PressedDown)
		{
			IGUIButton* press = nullptr;
			if (key == KeyReturn && OkButton)
				press = OkButton;
			else if (key == KeyY && YesButton)
				press = YesButton;
			else if (key == KeyN && NoButton)
				press = NoButton;
			else if (key == KeyEscape)
			{
				if (Pressed)
				{
					IGUIButton* buttons[3] = {OkButton, YesButton, NoButton};
					for (IGUIButton* b : buttons)
						if (b)
							b->setPressed(false);
					Pressed = false;
				}
				else if (CancelButton)
					press = CancelButton;
				else if (CloseButton && CloseButton->isVisible())
					press = CloseButton;
			}
			if (press)
			{
				press->setPressed(true);
				Pressed = true;
			}
		}
		else if (Pressed)
		{
			if (key == KeyReturn && OkButton)
				return answer(EGET_MESSAGEBOX_OK);
			if (key == KeyEscape && (CancelButton || CloseButton))
				return answer(EGET_MESSAGEBOX_CANCEL);
			if (key == KeyY && YesButton)
				return answer(EGET_MESSAGEBOX_YES);
			if (key == KeyN && NoButton)
				return answer(EGET_MESSAGEBOX_NO);
		}
	}
	return CGUIWindow::OnEvent(event);
}

void CGUIMessageBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	CGUIWindow::serializeAttributes(out, options);
	out->addBool("OkayButton", (Flags & EMBF_OK) != 0);
	out->addBool("CancelButton", (Flags & EMBF_CANCEL) != 0);
	out->addBool("YesButton", (Flags & EMBF_YES) != 0);
	out->addBool("NoButton", (Flags & EMBF_NO) != 0);
	out->addString("MessageText", MessageText.c_str());
}

void CGUIMessageBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	Flags = 0;
	Flags |= in->getAttributeAsBool("OkayButton") ? EMBF_OK : 0;
	Flags |= in->getAttributeAsBool("CancelButton") ? EMBF_CANCEL : 0;
	Flags |= in->getAttributeAsBool("YesButton") ? EMBF_YES : 0;
	Flags |= in->getAttributeAsBool("NoButton") ? EMBF_NO : 0;
	MessageText = in->getAttributeAsStringW("MessageText");
	CGUIWindow::deserializeAttributes(in, options);
	refreshControls();
}

} // namespace gui
} // namespace ruv

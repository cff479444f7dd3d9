#include "engine/widgets/GUIDialogParts.h"

#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/os/SEvent.h"
#include "engine/widgets/GUIInputCodes.h"

namespace ruv
{
namespace gui
{

using namespace input;

core::rect<s32> centredInParent(IGUIElement* parent, s32 width, s32 height)
{
	if (!parent)
		return core::rect<s32>(0, 0, width, height);
	const core::rect<s32>& p = parent->getAbsolutePosition();
	const s32 left = static_cast<s32>((s64(p.getWidth()) - width) / 2);
	const s32 top = static_cast<s32>((s64(p.getHeight()) - height) / 2);
	return core::rect<s32>(left, top, left + width, top + height);
}

void addDialogButtons(IGUIElement* dialog, IGUIButton*& close, IGUIButton*& ok, IGUIButton*& cancel)
{
	IGUIEnvironment* env = dialog->getEnvironment();
	close = ok = cancel = nullptr;
	if (!env)
		return;
	IGUISkin* skin = env->getSkin();
	const s64 b = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
	const s64 w = dialog->getRelativePosition().getWidth();

	close = env->addButton(
		core::rect<s32>(clampCoordinate(w - 4 - b), 3, clampCoordinate(w - 4), clampCoordinate(3 + b)), dialog, -1,
		L"", skin ? skin->getDefaultText(EGDT_WINDOW_CLOSE) : L"Close");
	if (close)
	{
		close->setSubElement(true);
		close->setTabStop(false);
		if (skin && skin->getSpriteBank())
		{
			close->setSpriteBank(skin->getSpriteBank());
			const s32 icon = static_cast<s32>(skin->getIcon(EGDI_WINDOW_CLOSE));
			close->setSprite(EGBS_BUTTON_UP, icon, skin->getColor(EGDC_WINDOW_SYMBOL));
			close->setSprite(EGBS_BUTTON_DOWN, icon, skin->getColor(EGDC_WINDOW_SYMBOL));
		}
		close->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		close->grab();
	}
	ok = env->addButton(core::rect<s32>(clampCoordinate(w - 80), 30, clampCoordinate(w - 10), 50), dialog, -1,
		skin ? skin->getDefaultText(EGDT_MSG_BOX_OK) : L"OK");
	if (ok)
	{
		ok->setSubElement(true);
		ok->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		ok->grab();
	}
	cancel = env->addButton(core::rect<s32>(clampCoordinate(w - 80), 55, clampCoordinate(w - 10), 75), dialog, -1,
		skin ? skin->getDefaultText(EGDT_MSG_BOX_CANCEL) : L"Cancel");
	if (cancel)
	{
		cancel->setSubElement(true);
		cancel->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		cancel->grab();
	}
}

bool dragDialog(IGUIElement* dialog, const SEvent& event, core::position2d<s32>& dragStart, bool& dragging,
	EDialogDragFocus focus)
{
	if (event.EventType != EET_MOUSE_INPUT_EVENT)
		return false;
	IGUIEnvironment* env = dialog->getEnvironment();
	const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
	switch (event.MouseInput.Event)
	{
	case MousePressed:
		dragStart = p;
		dragging = true;
		if (focus == EDDF_BRING_TO_FRONT)
		{
			if (IGUIElement* parent = dialog->getParent())
				parent->bringToFront(dialog);
		}
		else if (env)
			env->setFocus(dialog);
		return true;
	case MouseReleased:
		dragging = false;
		if (focus == EDDF_TAKE_AND_RELEASE_FOCUS && env)
			env->removeFocus(dialog);
		return true;
	case MouseMoved:
		if (!dragging)
			return false;
		if (IGUIElement* parent = dialog->getParent())
		{
			const core::rect<s32>& r = parent->getAbsolutePosition();
			if (p.X <= r.topLeft.X || p.Y <= r.topLeft.Y || p.X >= r.bottomRight.X || p.Y >= r.bottomRight.Y)
				return true;
		}
		// a press and a move far apart give an offset beyond s32: formed wide, clamped
		dialog->move(core::position2d<s32>(clampToS32(s64(p.X) - dragStart.X), clampToS32(s64(p.Y) - dragStart.Y)));
		dragStart = p;
		return true;
	default:
		return false;
	}
}

void drawDialogFrame(IGUIElement* dialog)
{
	IGUIEnvironment* env = dialog->getEnvironment();
	if (IGUISkin* skin = env ? env->getSkin() : nullptr)
	{
		core::rect<s32> title = skin->draw3DWindowBackground(dialog, true, skin->getColor(EGDC_ACTIVE_BORDER),
			dialog->getAbsolutePosition(), &dialog->getAbsoluteClippingRect());
		const wchar_t* text = dialog->getText();
		if (text && *text)
		{
			title.topLeft.X = clampCoordinate(s64(title.topLeft.X) + 2);
			title.bottomRight.X =
				clampCoordinate(s64(title.bottomRight.X) - skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) - 5);
			if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
				font->draw(text, title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true,
					&dialog->getAbsoluteClippingRect());
		}
	}
	dialog->IGUIElement::draw();
}

} // namespace gui
} // namespace ruv

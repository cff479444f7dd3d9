#include "engine/widgets/CGUICheckBox.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/os/SEvent.h"
#include "engine/os/os.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

using namespace input;

CGUICheckBox::CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUICheckBox(environment, parent, id, rectangle), Pressed(false), Checked(checked), CheckTime(0)
{
	setTabStop(true);
	setTabOrder(-1);
}

void CGUICheckBox::setChecked(bool checked) { Checked = checked; }

bool CGUICheckBox::isChecked() const { return Checked; }

void CGUICheckBox::toggle()
{
	Checked = !Checked;
	reportGUIEvent(Parent, this, EGET_CHECKBOX_CHANGED);
}

bool CGUICheckBox::OnEvent(const SEvent& event)
{
	GUISelfHold hold(this);
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.EventType)
	{
	case EET_GUI_EVENT:
		if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && event.GUIEvent.Caller == this)
			Pressed = false;
		break;
	case EET_MOUSE_INPUT_EVENT:
		if (event.MouseInput.Event == MousePressed)
		{
			Pressed = true;
			CheckTime = os::Timer::getTime();
			Environment->setFocus(this);
			return true;
		}
		if (event.MouseInput.Event == MouseReleased)
		{
			const bool wasPressed = Pressed;
			Environment->removeFocus(this);
			Pressed = false;
			if (wasPressed && Parent &&
				AbsoluteClipRect.isPointInside(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
				toggle();
			return true;
		}
		break;
	case EET_KEY_INPUT_EVENT:
	{
		const s32 key = event.KeyInput.Key;
		const bool confirm = key == KeyReturn || key == KeySpace;
		if (event.KeyInput.PressedDown && confirm)
		{
			Pressed = true;
			return true;
		}
		if (Pressed && !event.KeyInput.PressedDown && confirm)
		{
			Pressed = false;
			if (Parent)
				toggle();
			return true;
		}
		if (Pressed && event.KeyInput.PressedDown && key == KeyEscape)
		{
			Pressed = false;
			return true;
		}
		break;
	}
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

void CGUICheckBox::draw()
{
	if (!isVisible())
		return;
	if (IGUISkin* skin = Environment->getSkin())
	{
		const s32 side = skin->getSize(EGDS_CHECK_BOX_WIDTH);
		core::rect<s32> box;
		box.topLeft.X = AbsoluteRect.topLeft.X;
		box.topLeft.Y = clampCoordinate(AbsoluteRect.topLeft.Y + (s64(AbsoluteRect.getHeight()) - side) / 2);
		box.bottomRight.X = clampCoordinate(s64(box.topLeft.X) + side);
		box.bottomRight.Y = clampCoordinate(s64(box.topLeft.Y) + side);
		skin->draw3DSunkenPane(this, skin->getColor(isEnabled() && !Pressed ? EGDC_ACTIVE_CAPTION : EGDC_3D_FACE),
			false, true, box, &AbsoluteClipRect);
		if (Checked)
			skin->drawIcon(this, EGDI_CHECK_BOX_CHECKED,
				core::position2d<s32>((box.topLeft.X + box.bottomRight.X) / 2, (box.topLeft.Y + box.bottomRight.Y) / 2),
				CheckTime, os::Timer::getTime(), false, &AbsoluteClipRect);
		if (Text.size())
			if (IGUIFont* font = skin->getFont())
			{
				core::rect<s32> r = AbsoluteRect;
				r.topLeft.X = clampCoordinate(s64(r.topLeft.X) + side + 5);
				font->draw(Text.c_str(), r, skin->getColor(EGDC_BUTTON_TEXT), false, true, &AbsoluteClipRect);
			}
	}
	IGUIElement::draw();
}

void CGUICheckBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUICheckBox::serializeAttributes(out, options);
	out->addBool("Checked", Checked);
}

void CGUICheckBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	Checked = in->getAttributeAsBool("Checked");
	IGUICheckBox::deserializeAttributes(in, options);
}

} // namespace gui
} // namespace ruv

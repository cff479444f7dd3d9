#include "engine/widgets/CGUISpinBox.h"

#include "engine/core/fast_atof.h"
#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/os/SEvent.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUISelfHold.h"
#include "engine/xml/IAttributes.h"

#include <cfloat>
#include <cstdio>

namespace ruv
{
namespace gui
{

namespace
{
// Room of the formatted text, terminator included.
const u32 ValueTextSize = 100;
// A float's exact decimal expansion ends within this many fraction digits; more only adds zeros.
const s32 MaxFractionDigits = 149;
} // namespace

CGUISpinBox::CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUISpinBox(environment, parent, id, rectangle), EditBox(nullptr), ButtonSpinUp(nullptr),
	  ButtonSpinDown(nullptr), StepSize(1.f), RangeMin(-FLT_MAX), RangeMax(FLT_MAX), DecimalPlaces(-1)
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s64 buttonWidth = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
	IGUISpriteBank* sprites = skin ? skin->getSpriteBank() : nullptr;
	const s64 w = rectangle.getWidth();
	const s64 h = rectangle.getHeight();
	if (!Environment)
		return;

	const s32 left = clampCoordinate(w - buttonWidth);
	ButtonSpinDown = Environment->addButton(
		core::rect<s32>(left, clampCoordinate(h / 2 + 1), clampCoordinate(w), clampCoordinate(h)), this);
	ButtonSpinUp = Environment->addButton(core::rect<s32>(left, 0, clampCoordinate(w), clampCoordinate(h / 2)), this);
	IGUIButton* buttons[2] = {ButtonSpinDown, ButtonSpinUp};
	for (IGUIButton* b : buttons)
	{
		if (!b)
			continue;
		b->grab();
		b->setSubElement(true);
		b->setTabStop(false);
	}
	if (ButtonSpinDown)
		ButtonSpinDown->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_LOWERRIGHT);
	if (ButtonSpinUp)
		ButtonSpinUp->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_CENTER);

	if (sprites)
	{
		const video::SColor color = skin->getColor(EGDC_WINDOW_SYMBOL);
		const EGUI_DEFAULT_ICON icons[2] = {EGDI_SMALL_CURSOR_DOWN, EGDI_SMALL_CURSOR_UP};
		for (int i = 0; i < 2; ++i)
			if (buttons[i])
			{
				buttons[i]->setSpriteBank(sprites);
				buttons[i]->setSprite(EGBS_BUTTON_UP, static_cast<s32>(skin->getIcon(icons[i])), color);
				buttons[i]->setSprite(EGBS_BUTTON_DOWN, static_cast<s32>(skin->getIcon(icons[i])), color);
			}
	}
	else
	{
		if (ButtonSpinDown)
			ButtonSpinDown->setText(L"-");
		if (ButtonSpinUp)
			ButtonSpinUp->setText(L"+");
	}

	EditBox = Environment->addEditBox(
		text, core::rect<s32>(0, 0, clampCoordinate(w - buttonWidth - 1), clampCoordinate(h)), true, this);
	if (EditBox)
	{
		EditBox->grab();
		EditBox->setSubElement(true);
		EditBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	}
}

CGUISpinBox::~CGUISpinBox()
{
	if (ButtonSpinUp)
		ButtonSpinUp->drop();
	if (ButtonSpinDown)
		ButtonSpinDown->drop();
	if (EditBox)
		EditBox->drop();
}

IGUIEditBox* CGUISpinBox::getEditBox() const { return EditBox; }

void CGUISpinBox::writeValue(f32 value)
{
	if (!EditBox)
		return;
	// bounded and always terminated, whatever the precision
	char text[ValueTextSize];
	const s32 places = DecimalPlaces > MaxFractionDigits ? MaxFractionDigits : DecimalPlaces;
	const int n = places < 0 ? std::snprintf(text, sizeof(text), "%f", static_cast<double>(value))
							 : std::snprintf(text, sizeof(text), "%.*f", places, static_cast<double>(value));
	if (n < 0)
		text[0] = 0;
	const core::stringw wide(text);
	EditBox->setText(wide.c_str());
}

void CGUISpinBox::setValue(f32 value)
{
	writeValue(value);
	verifyValueRange();
}

f32 CGUISpinBox::getValue() const
{
	const wchar_t* text = EditBox ? EditBox->getText() : nullptr;
	if (!text || !*text)
		return 0.f;
	const core::stringc narrow(text);
	return core::fast_atof(narrow.c_str());
}

void CGUISpinBox::verifyValueRange()
{
	const f32 value = getValue();
	if (RangeMin > RangeMax)
	{
		if (value != RangeMin)
			writeValue(RangeMin);
	}
	else if (value < RangeMin)
		writeValue(RangeMin);
	else if (value > RangeMax)
		writeValue(RangeMax);
}

void CGUISpinBox::setRange(f32 min, f32 max)
{
	RangeMin = min;
	RangeMax = max;
	verifyValueRange();
}

f32 CGUISpinBox::getMin() const { return RangeMin; }

f32 CGUISpinBox::getMax() const { return RangeMax; }

void CGUISpinBox::setStepSize(f32 step) { StepSize = step; }

f32 CGUISpinBox::getStepSize() const { return StepSize; }

void CGUISpinBox::setDecimalPlaces(s32 places)
{
	// below -1 would be a negative precision: the plain format
	DecimalPlaces = places < -1 ? -1 : places;
	setValue(getValue());
}

void CGUISpinBox::setText(const wchar_t* text)
{
	if (EditBox)
		EditBox->setText(text);
	setValue(getValue());
	verifyValueRange();
}

const wchar_t* CGUISpinBox::getText() const { return EditBox ? EditBox->getText() : IGUIElement::getText(); }

bool CGUISpinBox::OnEvent(const SEvent& event)
{
	GUISelfHold hold(this);
	if (isEnabled() && event.EventType == EET_GUI_EVENT)
	{
		bool changed = false;
		const s32 kind = event.GUIEvent.EventType;
		if (kind == EGET_BUTTON_CLICKED && event.GUIEvent.Caller && event.GUIEvent.Caller == ButtonSpinUp)
		{
			setValue(getValue() + StepSize);
			changed = true;
		}
		else if (kind == EGET_BUTTON_CLICKED && event.GUIEvent.Caller && event.GUIEvent.Caller == ButtonSpinDown)
		{
			setValue(getValue() - StepSize);
			changed = true;
		}
		else if (kind == EGET_EDITBOX_ENTER && event.GUIEvent.Caller && event.GUIEvent.Caller == EditBox)
		{
			verifyValueRange();
			changed = true;
		}
		if (changed)
		{
			reportGUIEvent(Parent, this, EGET_SPINBOX_CHANGED);
			return true;
		}
	}
	return IGUIElement::OnEvent(event);
}

void CGUISpinBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUISpinBox::serializeAttributes(out, options);
	out->addFloat("Min", getMin());
	out->addFloat("Max", getMax());
	out->addFloat("Step", getStepSize());
	out->addInt("DecimalPlaces", DecimalPlaces);
}

void CGUISpinBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUISpinBox::deserializeAttributes(in, options);
	const f32 min = in->getAttributeAsFloat("Min");
	const f32 max = in->getAttributeAsFloat("Max");
	setRange(min, max);
	setStepSize(in->getAttributeAsFloat("Step"));
	setDecimalPlaces(in->getAttributeAsInt("DecimalPlaces"));
}

} // namespace gui
} // namespace ruv

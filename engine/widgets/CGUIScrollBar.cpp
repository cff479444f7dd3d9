#include "engine/widgets/CGUIScrollBar.h"

#include "engine/core/ruvMemory.h"
#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/os/SEvent.h"
#include "engine/os/os.h"
#include "engine/widgets/CGUIButton.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUISelfHold.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

using namespace input;

namespace
{
const u32 TrackStepInterval = 200;
} // namespace

CGUIScrollBar::CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle, bool noclip)
	: IGUIScrollBar(environment, parent, id, rectangle), UpButton(nullptr), DownButton(nullptr), Dragging(false),
	  Horizontal(horizontal), DraggedBySlider(false), TrayClick(false), Pos(0), DrawPos(0), DrawHeight(0), Max(100),
	  SmallStep(10), LargeStep(50), DesiredPos(0), LastChange(0)
{
	refreshControls();
	setNotClipped(noclip);
	setTabStop(true);
	setTabOrder(-1);
	setPos(0);
}

CGUIScrollBar::~CGUIScrollBar()
{
	if (UpButton)
		UpButton->drop();
	if (DownButton)
		DownButton->drop();
}

s32 CGUIScrollBar::thickness() const { return Horizontal ? RelativeRect.getHeight() : RelativeRect.getWidth(); }

s32 CGUIScrollBar::length() const { return Horizontal ? RelativeRect.getWidth() : RelativeRect.getHeight(); }

void CGUIScrollBar::refreshControls()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const video::SColor color = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::SColor(0xFFFFFFFFu);
	IGUISpriteBank* sprites = skin ? skin->getSpriteBank() : nullptr;
	const s32 w = RelativeRect.getWidth();
	const s32 h = RelativeRect.getHeight();

	struct Layout
	{
		core::rect<s32> Rect;
		EGUI_DEFAULT_ICON Icon;
		EGUI_ALIGNMENT Left, Right, Top, Bottom;
	};
	const Layout up = Horizontal
		? Layout{core::rect<s32>(0, 0, h, h), EGDI_CURSOR_LEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT,
			  EGUIA_LOWERRIGHT}
		: Layout{core::rect<s32>(0, 0, w, w), EGDI_CURSOR_UP, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT,
			  EGUIA_UPPERLEFT};
	const Layout down = Horizontal
		? Layout{core::rect<s32>(w - h, 0, w, h), EGDI_CURSOR_RIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT,
			  EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT}
		: Layout{core::rect<s32>(0, h - w, w, h), EGDI_CURSOR_DOWN, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT,
			  EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT};

	IGUIButton** buttons[2] = {&UpButton, &DownButton};
	const Layout* layouts[2] = {&up, &down};
	for (int i = 0; i < 2; ++i)
	{
		IGUIButton*& b = *buttons[i];
		const Layout& l = *layouts[i];
		if (!b)
		{
			b = new (EMH_DEFAULT) CGUIButton(Environment, this, -1, l.Rect, isNotClipped());
			b->setSubElement(true);
			b->setTabStop(false);
		}
		if (sprites)
		{
			b->setSpriteBank(sprites);
			b->setSprite(EGBS_BUTTON_UP, static_cast<s32>(skin->getIcon(l.Icon)), color);
			b->setSprite(EGBS_BUTTON_DOWN, static_cast<s32>(skin->getIcon(l.Icon)), color);
		}
		b->setRelativePosition(l.Rect);
		b->setAlignment(l.Left, l.Right, l.Top, l.Bottom);
	}
}

void CGUIScrollBar::updateThumb()
{
	const s32 t = thickness();
	DrawHeight = t;
	const f32 track = static_cast<f32>(s64(length()) - 3 * s64(t));
	const f32 offset = Max ? static_cast<f32>(Pos) * track / static_cast<f32>(Max) : 0.f;
	DrawPos = saturateToS32(static_cast<f32>(t) * 0.5f + offset);
}

void CGUIScrollBar::setPos(s32 pos)
{
	Pos = pos < 0 ? 0 : pos > Max ? Max : pos;
	updateThumb();
}

void CGUIScrollBar::movePos(s64 delta)
{
	const s64 target = s64(Pos) + delta;
	setPos(target < 0 ? 0 : target > Max ? Max : static_cast<s32>(target));
}

s32 CGUIScrollBar::getPos() const { return Pos; }

s32 CGUIScrollBar::getMax() const { return Max; }

void CGUIScrollBar::setMax(s32 max)
{
	Max = max >= 1 ? max : 0;
	const bool enable = Max != 0;
	if (UpButton)
		UpButton->setEnabled(enable);
	if (DownButton)
		DownButton->setEnabled(enable);
	setPos(Pos);
}

s32 CGUIScrollBar::getSmallStep() const { return SmallStep; }

void CGUIScrollBar::setSmallStep(s32 step) { SmallStep = step >= 1 ? step : 10; }

s32 CGUIScrollBar::getLargeStep() const { return LargeStep; }

void CGUIScrollBar::setLargeStep(s32 step) { LargeStep = step >= 1 ? step : 50; }

s32 CGUIScrollBar::getPosFromMousePos(s32 x, s32 y) const
{
	const s64 t = thickness();
	const s64 track = s64(length()) - 3 * t;
	if (track <= 0)
		return 0;
	const s64 offset = Horizontal ? s64(x) - AbsoluteRect.topLeft.X : s64(y) - AbsoluteRect.topLeft.Y;
	const f32 v = (static_cast<f32>(offset) - 1.5f * static_cast<f32>(t)) / static_cast<f32>(track) *
		static_cast<f32>(Max);
	return saturateToS32(v);
}

void CGUIScrollBar::updateAbsolutePosition()
{
	IGUIElement::updateAbsolutePosition();
	refreshControls();
	updateThumb();
}

void CGUIScrollBar::reportChange() { reportGUIEvent(Parent, this, EGET_SCROLL_BAR_CHANGED); }

bool CGUIScrollBar::OnEvent(const SEvent& event)
{
	GUISelfHold hold(this);
	if (!isEnabled())
		return IGUIElement::OnEvent(event);

	switch (event.EventType)
	{
	case EET_GUI_EVENT:
		if (event.GUIEvent.EventType == EGET_BUTTON_CLICKED)
		{
			if (event.GUIEvent.Caller && event.GUIEvent.Caller == UpButton)
				movePos(-s64(SmallStep));
			else if (event.GUIEvent.Caller && event.GUIEvent.Caller == DownButton)
				movePos(SmallStep);
			reportChange();
			return true;
		}
		if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && event.GUIEvent.Caller == this)
			Dragging = false;
		break;
	case EET_KEY_INPUT_EVENT:
	{
		const s32 key = event.KeyInput.Key;
		if (!event.KeyInput.PressedDown || key < KeyPageUp || key > KeyDown)
			break;
		const s32 old = Pos;
		switch (key)
		{
		case KeyPageUp:
			movePos(-s64(LargeStep));
			break;
		case KeyPageDown:
			movePos(LargeStep);
			break;
		case KeyEnd:
			setPos(Max);
			break;
		case KeyHome:
			setPos(0);
			break;
		case KeyLeft:
		case KeyUp:
			movePos(-s64(SmallStep));
			break;
		default:
			movePos(SmallStep);
			break;
		}
		if (Pos != old)
			reportChange();
		return true;
	}
	case EET_MOUSE_INPUT_EVENT:
	{
		const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
		const bool inside = AbsoluteClipRect.isPointInside(p);
		switch (event.MouseInput.Event)
		{
		case MousePressed:
			if (!inside)
				break;
			Dragging = true;
			DraggedBySlider = SliderRect.isPointInside(p);
			TrayClick = !DraggedBySlider;
			DesiredPos = getPosFromMousePos(p.X, p.Y);
			return true;
		case MouseReleased:
		case MouseMoved:
		{
			if (!Dragging)
				break;
			const bool release = event.MouseInput.Event == MouseReleased;
			if (release)
				Dragging = false;
			const s32 old = Pos;
			const s32 newPos = getPosFromMousePos(p.X, p.Y);
			if (DraggedBySlider)
				setPos(newPos);
			else if (inside)
			{
				DraggedBySlider = SliderRect.isPointInside(p);
				TrayClick = !DraggedBySlider;
				if (DraggedBySlider)
					setPos(newPos);
				else
					DesiredPos = newPos;
			}
			else
			{
				TrayClick = false;
				if (!release)
					return true;
				DesiredPos = newPos;
			}
			if (Pos != old)
				reportChange();
			return true;
		}
		case MouseWheel:
			if (!Environment->hasFocus(this))
				break;
			movePos(-s64(saturateToS32(event.MouseInput.Wheel)) * SmallStep);
			reportChange();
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

void CGUIScrollBar::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment->getSkin();
	if (!skin)
		return;
	// the report of a track step may make the parent drop the bar
	GUISelfHold hold(this);

	const u32 now = os::Timer::getRealTime();
	if (Dragging && !DraggedBySlider && TrayClick && now - LastChange > TrackStepInterval)
	{
		LastChange = now;
		const s32 old = Pos;
		const s64 low = s64(Pos) - LargeStep;
		const s64 high = s64(Pos) + LargeStep;
		const s64 target = DesiredPos < low ? low : DesiredPos > high ? high : DesiredPos;
		setPos(target < 0 ? 0 : target > Max ? Max : static_cast<s32>(target));
		if (Pos != old)
			reportChange();
	}

	SliderRect = AbsoluteRect;
	skin->draw2DRectangle(this, skin->getColor(EGDC_SCROLLBAR), SliderRect, &AbsoluteClipRect);
	if (Max)
	{
		const s32 t = thickness();
		if (Horizontal)
		{
			SliderRect.topLeft.X = clampCoordinate(s64(AbsoluteRect.topLeft.X) + t + DrawPos - DrawHeight / 2);
			SliderRect.bottomRight.X = clampCoordinate(s64(SliderRect.topLeft.X) + DrawHeight);
		}
		else
		{
			SliderRect.topLeft.Y = clampCoordinate(s64(AbsoluteRect.topLeft.Y) + t + DrawPos - DrawHeight / 2);
			SliderRect.bottomRight.Y = clampCoordinate(s64(SliderRect.topLeft.Y) + DrawHeight);
		}
		skin->draw3DButtonPaneStandard(this, SliderRect, &AbsoluteClipRect);
	}
	IGUIElement::draw();
}

void CGUIScrollBar::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIScrollBar::serializeAttributes(out, options);
	out->addBool("Horizontal", Horizontal);
	out->addInt("Value", Pos);
	out->addInt("Max", Max);
	out->addInt("SmallStep", SmallStep);
	out->addInt("LargeStep", LargeStep);
}

void CGUIScrollBar::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIScrollBar::deserializeAttributes(in, options);
	Horizontal = in->getAttributeAsBool("Horizontal");
	setMax(in->getAttributeAsInt("Max"));
	setPos(in->getAttributeAsInt("Value"));
	setSmallStep(in->getAttributeAsInt("SmallStep"));
	setLargeStep(in->getAttributeAsInt("LargeStep"));
	refreshControls();
}

} // namespace gui
} // namespace ruv

#include "engine/widgets/CGUIModalScreen.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/os/SEvent.h"
#include "engine/os/os.h"
#include "engine/widgets/GUIInputCodes.h"
#include "engine/widgets/GUIParentArea.h"
#include "engine/widgets/GUISelfHold.h"

namespace ruv
{
namespace gui
{

namespace
{
const u32 FlashTime = 300;
const u32 FlashPhase = 70;
} // namespace

CGUIModalScreen::CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id)
	: IGUIElement(EGUIET_MODAL_SCREEN, environment, parent, id, parentArea(parent)), MouseDownTime(0)
{
	setTabGroup(true);
	setTabStop(false);
	setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
}

bool CGUIModalScreen::isInside(const IGUIElement* element) const
{
	for (; element; element = element->getParent())
		if (element == this)
			return true;
	return false;
}

bool CGUIModalScreen::OnEvent(const SEvent& event)
{
	GUISelfHold hold(this);
	if (event.EventType == EET_GUI_EVENT)
	{
		switch (event.GUIEvent.EventType)
		{
		case EGET_ELEMENT_FOCUSED:
			if (!isInside(event.GUIEvent.Caller))
				Environment->setFocus(this);
			return false;
		case EGET_ELEMENT_CLOSED:
			return IGUIElement::OnEvent(event);
		case EGET_ELEMENT_FOCUS_LOST:
			if (event.GUIEvent.Element && isInside(event.GUIEvent.Element))
				return IGUIElement::OnEvent(event);
			MouseDownTime = os::Timer::getTime();
			return true;
		default:
			break;
		}
	}
	else if (event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == input::MousePressed)
		MouseDownTime = os::Timer::getTime();

	IGUIElement::OnEvent(event);
	return true;
}

void CGUIModalScreen::updateAbsolutePosition() { IGUIElement::updateAbsolutePosition(); }

void CGUIModalScreen::addChild(IGUIElement* child)
{
	IGUIElement::addChild(child);
	// a refused child (the screen itself or an ancestor) takes no focus
	if (child && child->getParent() == this)
		Environment->setFocus(child);
}

void CGUIModalScreen::removeChild(IGUIElement* child)
{
	GUISelfHold hold(this);
	IGUIElement::removeChild(child);
	if (Children.size() == 0)
		remove();
}

void CGUIModalScreen::draw()
{
	IGUISkin* skin = Environment->getSkin();
	if (!skin)
		return;
	const u32 now = os::Timer::getTime();
	if (now - MouseDownTime < FlashTime && (now / FlashPhase) % 2 == 1)
	{
		for (core::list<IGUIElement*>::ConstIterator it = Children.begin(); it != Children.end(); ++it)
		{
			if (!(*it)->isVisible())
				continue;
			core::rect<s32> r = (*it)->getAbsolutePosition();
			r.topLeft.X -= 1;
			r.topLeft.Y -= 1;
			r.bottomRight.X += 1;
			r.bottomRight.Y += 1;
			skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), r, &AbsoluteClipRect);
		}
	}
	IGUIElement::draw();
}

void CGUIModalScreen::serializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions*) const {}

void CGUIModalScreen::deserializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions*) {}

} // namespace gui
} // namespace ruv

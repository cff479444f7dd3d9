#include "game/input/TouchScreenRiruPre.h"

#include "engine/os/SEvent.h"

TouchScreenRiruPre::TouchScreenRiruPre(float left, float top, float right, float bottom)
	: Left((short)left), Right((short)right), Top((short)top), Bottom((short)bottom), Pressed(false)
{
}

TouchScreenRiruPre::~TouchScreenRiruPre() {}

bool TouchScreenRiruPre::OnEvent(const ruv::SEvent& event)
{
	if (event.EventType != ruv::EET_MOUSE_INPUT_EVENT)
		return false;
	const Point p((short)event.MouseInput.X, (short)event.MouseInput.Y);
	switch (event.MouseInput.Event)
	{
	case 0:
		Pressed = true;
		queue(TOUCH_BEGAN, p, event.Finger);
		return true;
	case 3:
		Pressed = false;
		queue(TOUCH_ENDED, p, event.Finger);
		return true;
	case 6:
		if (Pressed)
			queue(TOUCH_MOVED, p, event.Finger);
		return true;
	default:
		return false;
	}
}

void TouchScreenRiruPre::touchBegan(float x, float y, double, int, float, float, long id)
{
	queue(TOUCH_BEGAN, Point((short)x, (short)y), id);
}

void TouchScreenRiruPre::touchMoved(float x, float y, double, int, float, float, long id)
{
	queue(TOUCH_MOVED, Point((short)x, (short)y), id);
}

void TouchScreenRiruPre::touchEnded(float x, float y, double, int, float, float, long id)
{
	queue(TOUCH_ENDED, Point((short)x, (short)y), id);
}

void TouchScreenRiruPre::touchCancelled(float x, float y, double, int, float, float, long id)
{
	queue(TOUCH_CANCELLED, Point((short)x, (short)y), id);
}

TouchScreenBase::Point TouchScreenRiruPre::regionPoint(const _TouchPointInfo& touch) const
{
	return Point((short)(touch.x + 80), (short)(touch.y - 80));
}

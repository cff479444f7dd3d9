#ifndef VIDO_GRAPHICS_VIDO_TOUCH_EVENT_H_INCLUDED
#define VIDO_GRAPHICS_VIDO_TOUCH_EVENT_H_INCLUDED

// The touch event that the touch pad fills once per frame for the top screen.

namespace vido
{

struct _event
{
	enum Kind
	{
		NONE = 0,
		PRESS = 1,
		RELEASE = 2,
		HOLD = 3
	};
	//! 1 when the finger went down in this frame (the pad writes the low byte).
	int pressed;
	int kind;
	//! In the UI's landscape space, 480 x 320.
	int x;
	int y;
};

} // namespace vido

#endif

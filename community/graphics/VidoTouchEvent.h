#ifndef VIDO_GRAPHICS_VIDO_TOUCH_EVENT_H_INCLUDED
#define VIDO_GRAPHICS_VIDO_TOUCH_EVENT_H_INCLUDED

// The touch types of the community UI: the event that the touch pad fills once
// per frame for the top screen, a point and a rectangle of the 480 x 320 page.

namespace vido
{

struct _TouchPoint
{
	int x;
	int y;
};

struct _TouchRect
{
	short x;
	short y;
	short width;
	short height;
	//! Carried along by copies; nothing reads it.
	int extra = 0;

	void Set(short nx, short ny, short nw, short nh)
	{
		x = nx;
		y = ny;
		width = nw;
		height = nh;
	}
	//! Right and bottom edges excluded.
	bool Contain(_TouchPoint p) const { return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height; }
};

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

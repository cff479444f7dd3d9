#ifndef VIDO_GRAPHICS_CVIDO_TOUCHPAD_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_TOUCHPAD_H_INCLUDED

// Turns the one touch sample per frame (a position on the portrait panel and
// whether a finger is down) into the press, hold and release events of the UI.

#include "community/graphics/VidoTouchEvent.h"

namespace vido
{

class CVidoTouchpad
{
public:
	struct Point
	{
		int x, y;
	};

	CVidoTouchpad();
	virtual ~CVidoTouchpad() {}

	//! One sample: panel x 0 to 320, y 0 to 480, pressed for a finger down or moving.
	void Update(float x, float y, bool pressed);
	void SetTouchEvent(_event& event);
	//! The previous sample turned into landscape: (y, 320 - x).
	Point GetPosition() const;

private:
	int m_x, m_y;
	int m_prevX, m_prevY;
	bool m_pressed, m_wasPressed;
};

} // namespace vido

#endif

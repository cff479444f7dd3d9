#include "community/graphics/CVidoTouchpad.h"

namespace vido
{

CVidoTouchpad::CVidoTouchpad() : m_x(0), m_y(0), m_prevX(0), m_prevY(0), m_pressed(false), m_wasPressed(false) {}

void CVidoTouchpad::Update(float x, float y, bool pressed)
{
	m_wasPressed = m_pressed;
	m_prevX = m_x;
	m_prevY = m_y;
	m_pressed = pressed;
	m_x = static_cast<int>(x);
	m_y = static_cast<int>(y);
	if (m_pressed && !m_wasPressed)
	{
		m_prevX = m_x;
		m_prevY = m_y;
	}
}

CVidoTouchpad::Point CVidoTouchpad::GetPosition() const
{
	return Point{m_prevY, 320 - m_prevX};
}

void CVidoTouchpad::SetTouchEvent(_event& event)
{
	const bool down = m_pressed && !m_wasPressed;
	event.pressed = (event.pressed & ~0xFF) | (down ? 1 : 0);
	const Point p = GetPosition();
	event.x = p.x;
	event.y = p.y;
	if (m_wasPressed && m_pressed)
		event.kind = _event::HOLD;
	else if (m_wasPressed)
		event.kind = _event::RELEASE;
	else if (m_pressed)
		event.kind = _event::PRESS;
	else
		event.kind = _event::NONE;
}

} // namespace vido

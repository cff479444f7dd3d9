// The touch control's fingers: zones, hit tests, the finger state and the
// interaction rows that keep controls near, inside or outside each other.
#include "game/touch_controls/MenuControl.h"

#include "game/hud/MenuEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

bool MenuControl::IsRelativePointInZone(int dx, int dy) const
{
	const int halfW = zoneWidth >> 1, halfH = zoneHeight >> 1;
	switch (zoneShape)
	{
	case 0:
		return std::llabs((long long)dx) <= halfW && std::llabs((long long)dy) <= halfH;
	case 1:
	case 3:
	{
		// offsets come from data: squared in 64 bits
		const int64_t d2 = (int64_t)dx * dx + (int64_t)dy * dy;
		if ((int64_t)std::sqrt((double)d2) > halfW)
			return false;
		if (zoneShape == 1)
			return true;
		const double angle = ruv::core::vector2d<float>((float)dx, (float)dy).getAngle();
		return angle >= 90.0 && angle <= 180.0;
	}
	default:
		return false;
	}
}

bool MenuControl::IsPointInZone(int x, int y) const
{
	const ruv::core::vector2d<float> a = GetAnchorAbsolutePosition();
	return IsRelativePointInZone((int)((float)x - a.X), (int)((float)y - a.Y));
}

bool MenuControl::IsTouchInZone() const
{
	if (touchX == -1 || touchY == -1)
		return false;
	return IsPointInZone(touchX, touchY);
}

MenuControl* MenuControl::CollideTouchPoint(int x, int y, const Context& ctx, bool steal)
{
	if (!active)
		return nullptr;
	const int lx = (int)((float)x - position.X), ly = (int)((float)y - position.Y);
	MenuControl* hit = nullptr;
	const Context c = CreateContext(ctx);
	for (int i = 0; i < childCount; ++i)
		if (MenuControl* h = children[i]->CollideTouchPoint(lx, ly, c, steal))
			hit = h;
	if (!hit && acceptsTouch && touchEnabled && (!steal || touchSteal) && IsRelativePointInZone(lx, ly))
		hit = this;
	return hit;
}

const MenuControl::TouchInfo* MenuControl::UpdateTouchInfo()
{
	const TouchInfo* info = engine->GetTouchPointInfo(touchSource ? touchSource : this);
	touchDX = touchDY = 0;
	if (!info)
		touched = false;
	else if (info->pressed)
	{
		touchX = info->x;
		touchY = info->y;
		touchDX = info->x - info->prevX;
		touchDY = info->y - info->prevY;
		touched = true;
	}
	else
		touched = false;
	if (followTouch)
	{
		if (info && info->pressed && touchX >= 0 && touchY >= 0)
			SetAbsolutePosition((float)touchX, (float)touchY);
		else if (snapBack)
			position = initialPosition;
	}
	return info;
}

void MenuControl::StoreTouchStartPosition()
{
	touchStartX = touchX;
	touchStartY = touchY;
	touchDX = touchDY = 0;
}

void MenuControl::ResetTouchInfo() { clearFinger(); }

void MenuControl::DisplaceRelativeToAnchor(MenuControl* other, int distance, float speed, bool pull)
{
	if (!other)
		return;
	const ruv::core::vector2d<float> a = GetAnchorAbsolutePosition();
	ruv::core::vector2d<float> d = other->GetAnchorAbsolutePosition() - a;
	const float len = std::sqrt(d.X * d.X + d.Y * d.Y);
	const float sign = pull ? -1.0f : 1.0f;
	float step;
	if (speed <= 0)
		step = pull ? std::max(0.0f, len - (float)distance) : std::max(0.0f, (float)distance - len);
	else
		step = std::min(speed * 0.01f, pull ? len : (float)distance);
	if (len != 0)
		d = ruv::core::vector2d<float>(d.X / len, d.Y / len);
	const float reach = len + sign * step;
	other->SetAbsolutePosition(a.X + reach * d.X, a.Y + reach * d.Y);
}

void MenuControl::DisplaceRelativeToZone(MenuControl* other, float speed, bool keepIn)
{
	if (!other)
		return;
	if (zoneShape == 1)
	{
		DisplaceRelativeToAnchor(other, width / 2, speed, keepIn);
		return;
	}
	if (zoneShape != 0)
		return;
	const ruv::core::vector2d<float> a = GetAnchorAbsolutePosition();
	const ruv::core::vector2d<float> b = other->GetAnchorAbsolutePosition();
	const float d[2] = {b.X - a.X, b.Y - a.Y};
	const int half[2] = {width / 2, height / 2};
	float m[2];
	for (int k = 0; k < 2; ++k)
	{
		int depth = keepIn ? (int)(std::fabs(d[k]) - (float)half[k]) : (int)((float)half[k] - std::fabs(d[k]));
		if (depth < 0)
			depth = 0;
		float s = keepIn ? 1.0f : -1.0f;
		if (d[k] <= 0)
			s = -s;
		m[k] = (float)depth * s;
	}
	if (speed > 0)
	{
		const float len = std::sqrt(m[0] * m[0] + m[1] * m[1]);
		if (len != 0)
		{
			m[0] = m[0] / len * speed;
			m[1] = m[1] / len * speed;
		}
	}
	other->SetAbsolutePosition(b.X - m[0], b.Y - m[1]);
}

void MenuControl::UpdateChildInteractions(int, bool afterChildren)
{
	if (childCount == 0 || interactionCount == 0)
		return;
	for (int i = 0; i < interactionCount; ++i)
	{
		MenuControl* first = interactionFirst[i];
		MenuControl* second = interactionSecond[i];
		if (!first || !second || second->interactionHold)
			continue;
		const int kind = interactionKinds[i];
		if (!afterChildren)
		{
			if (kind == 1)
				second->DisplaceRelativeToAnchor(first, interactionDistances[i],
					(float)interactionSpeeds[i] * second->frameFactor, true);
			continue;
		}
		if (kind == 0)
			first->DisplaceRelativeToAnchor(second, interactionDistances[i],
				(float)interactionSpeeds[i] * first->frameFactor, true);
		else if (kind == 2 || kind == 3)
			first->DisplaceRelativeToZone(second, -first->frameFactor, kind == 2);
	}
}

#include "game/touch_controls/Thumbstick.h"

#include "game/hud/MenuEngine.h"
#include "game/objects/Weapon.h"
#include "game/touch_controls/MenuControlRecords.h"

#include <cmath>
#include <cstring>

namespace
{
char* copyName(const Structs::OwnedText& s)
{
	if (!s)
		return nullptr;
	const size_t n = std::strlen(s.get());
	char* copy = (char*)CustomAlloc((unsigned)n + 1);
	if (copy)
		std::memcpy(copy, s.get(), n + 1);
	return copy;
}

// The scale of a sensitivity between its bounds; 0 when the bounds are equal.
float scaleOf(float current, float lo, float hi) { return hi != lo ? (current - lo) / (hi - lo) : 0.0f; }

float respond(float v, int mode, float frameFactor)
{
	if (mode == 64)
		return v * frameFactor;
	if (mode == 65)
		return v * std::fabs(v) * frameFactor;
	return v;
}
} // namespace

// ---------------------------------------------------------------- Sensitivities

void Sensitivities::ScaleCurrentSensitivity(float sx, float sy)
{
	currentSensitivityX = minSensitivityX + sx * (maxSensitivityX - minSensitivityX);
	currentSensitivityY = minSensitivityY + sy * (maxSensitivityY - minSensitivityY);
}

float Sensitivities::GetCurrentSensitivityScaleX() const
{
	return scaleOf(currentSensitivityX, minSensitivityX, maxSensitivityX);
}

float Sensitivities::GetCurrentSensitivityScaleY() const
{
	return scaleOf(currentSensitivityY, minSensitivityY, maxSensitivityY);
}

void Sensitivities::SetCurrentSensitivity(float x, float y)
{
	currentSensitivityX = x;
	currentSensitivityY = y;
}

void Sensitivities::ResetSensitivity()
{
	currentSensitivityX = defaultSensitivityX;
	currentSensitivityY = defaultSensitivityY;
}

void Sensitivities::LoadPercents(int defaultX, int maxX, int minX, int defaultY, int maxY, int minY)
{
	defaultSensitivityX = (float)defaultX / 100.0f;
	maxSensitivityX = (float)maxX / 100.0f;
	minSensitivityX = (float)minX / 100.0f;
	defaultSensitivityY = (float)defaultY / 100.0f;
	maxSensitivityY = (float)maxY / 100.0f;
	minSensitivityY = (float)minY / 100.0f;
}

// ---------------------------------------------------------------- Thumbstick

void Thumbstick::Load(const Structs::ThumbstickPure& record) { MenuControl::Load(record); }

ruv::core::vector2d<float> Thumbstick::Get_Thumbstick_AxisValues()
{
	ruv::core::vector2d<float> v(0, 0);
	if (!active)
		return v;
	for (int i = 0; i < childCount; ++i)
	{
		MenuControl* c = children[i];
		if (c->GetType() == 6)
			v += static_cast<ThumbstickBase*>(c)->Get_Thumbstick_AxisValues();
		else if (c->GetType() == 5)
			v += static_cast<TouchPad*>(c)->Get_Thumbstick_AxisValues();
	}
	return v;
}

void Thumbstick::ScaleCurrentSensitivity(float sx, float sy)
{
	sensitivityScaleX = sx;
	sensitivityScaleY = sy;
	for (int i = 0; i < childCount; ++i)
	{
		MenuControl* c = children[i];
		if (c->GetType() == 6)
			static_cast<ThumbstickBase*>(c)->ScaleCurrentSensitivity(sx, sy);
		else if (c->GetType() == 5)
			static_cast<TouchPad*>(c)->ScaleCurrentSensitivity(sx, sy);
	}
}

// ---------------------------------------------------------------- ThumbstickBase

ThumbstickBase::~ThumbstickBase() { CustomFree(tipName); }

void ThumbstickBase::Load(const Structs::ThumbstickBasePure& r)
{
	MenuControl::Load(r);
	CustomFree(tipName);
	tipName = copyName(r.tipName);
	responseX = r.responseX;
	responseY = r.responseY;
	deadZone = ClampCoordinate(r.deadZone);
	radius = ClampCoordinate(r.radius);
	LoadPercents(r.defaultSensitivityX, r.maxSensitivityX, r.minSensitivityX, r.defaultSensitivityY,
		r.maxSensitivityY, r.minSensitivityY);
	ResetSensitivity();
}

void ThumbstickBase::Init()
{
	MenuControl::Init();
	tip = engine->FindControlByName(tipName);
	if (deadZone == -1)
		deadZone = 0;
	if (radius == -1)
		radius = zoneWidth / 2;
}

ruv::core::vector2d<float> ThumbstickBase::Get_Thumbstick_AxisValues()
{
	ruv::core::vector2d<float> v = Thumbstick::Get_Thumbstick_AxisValues();
	if (!active || !tip || !tip->IsActive() || (tip->followTouch && !tip->touched))
		return v;
	// a radius not above the dead zone leaves no range to scale over
	const float range = (float)radius - (float)deadZone;
	if (range <= 0)
		return v;
	ruv::core::vector2d<float> d = tip->GetAnchorAbsolutePosition() - GetAnchorAbsolutePosition();
	const float len2 = d.X * d.X + d.Y * d.Y;
	const float len = std::sqrt(len2);
	float m = len - (float)deadZone;
	if (m <= 0)
		m = 0;
	else if (m > (float)radius)
		m = (float)radius;
	if (len2 != 0)
		d = ruv::core::vector2d<float>(d.X / len, d.Y / len);
	const float ax = respond(m * d.X / range, responseX, frameFactor);
	const float ay = respond(m * d.Y / range, responseY, frameFactor);
	v.X += currentSensitivityX * ax;
	v.Y += ay * currentSensitivityY;
	return v;
}

// ---------------------------------------------------------------- ThumbstickTip

ThumbstickTip::~ThumbstickTip() { CustomFree(baseName); }

void ThumbstickTip::Load(const Structs::ThumbstickTipPure& r)
{
	MenuControl::Load(r);
	CustomFree(baseName);
	baseName = copyName(r.baseName);
}

// ---------------------------------------------------------------- TouchPad

TouchPad::~TouchPad()
{
	delete[] historyX;
	delete[] historyY;
	CustomFree(zoneName);
}

void TouchPad::Load(const Structs::TouchPadPure& r)
{
	MenuControl::Load(r);
	// the history is sized from data: negative keeps none, and at most MaxHistory samples
	historyLength = r.historyLength < 0 ? -1 : (r.historyLength > MaxHistory - 1 ? MaxHistory - 1 : r.historyLength);
	CustomFree(zoneName);
	zoneName = copyName(r.zoneName);
	// the current sensitivities stay 1.0 until the HUD scales them
	LoadPercents(r.defaultSensitivityX, r.maxSensitivityX, r.minSensitivityX, r.defaultSensitivityY,
		r.maxSensitivityY, r.minSensitivityY);
}

void TouchPad::Init()
{
	MenuControl::Init();
	delete[] historyX;
	delete[] historyY;
	historyX = historyY = nullptr;
	historyIndex = 0;
	if (historyLength >= 0)
	{
		historyX = new int[(size_t)historyLength + 1]();
		historyY = new int[(size_t)historyLength + 1]();
	}
	zone = engine->FindControlByName(zoneName);
}

const MenuControl::TouchInfo* TouchPad::UpdateTouchInfo()
{
	beganInZone = false;
	const bool wasTouched = touched;
	const TouchInfo* info = MenuControl::UpdateTouchInfo();
	freshTouch = false;
	if (info && !wasTouched)
		freshTouch = info->first;
	if (zone && touched)
	{
		if (!wasTouched)
			beganInZone = zone->IsPointInZone(touchX, touchY);
		zone->SetAbsolutePosition((float)touchX, (float)touchY);
	}
	return info;
}

void TouchPad::UpdateSelf(int dt)
{
	MenuControl::UpdateSelf(dt);
	if (!historyX)
		return;
	// a frame of no time keeps the sample as measured
	if (frameFactor != 0)
	{
		historyX[historyIndex] = (int)((float)historyX[historyIndex] * (1.0f / frameFactor));
		historyY[historyIndex] = (int)((float)historyY[historyIndex] * (1.0f / frameFactor));
	}
	historyIndex = historyIndex >= historyLength ? 0 : historyIndex + 1;
	historyX[historyIndex] = touchDX;
	historyY[historyIndex] = touchDY;
	if (freshTouch)
	{
		historyX[historyIndex] = (int)((float)historyX[historyIndex] * 0.25f);
		historyY[historyIndex] = (int)((float)historyY[historyIndex] * 0.25f);
		freshTouch = false;
	}
}

int TouchPad::SA_CheckCondition(const StateAutomat::State& state, int code)
{
	if (code == 248)
		return beganInZone;
	return MenuControl::SA_CheckCondition(state, code);
}

void TouchPad::ProcessScriptInstruction(int op, int arg, const char* text)
{
	if (op < 38 || op > 41)
	{
		MenuControl::ProcessScriptInstruction(op, arg, text);
		return;
	}
	if (!zone)
		return;
	if (op == 38)
		zone->Activate();
	else if (op == 39)
		zone->DeActivate();
	else
		zone->SetVisible(op == 41);
}

ruv::core::vector2d<float> TouchPad::Get_Thumbstick_AxisValues()
{
	ruv::core::vector2d<float> v(0, 0);
	if (!active || historyLength < 0 || !historyX)
		return v;
	for (int k = 0; k <= historyLength; ++k)
	{
		int slot = historyIndex - k;
		if (slot < 0)
			slot += historyLength + 1;
		v.X += currentSensitivityX * 0.01f * (float)historyX[slot];
		v.Y += currentSensitivityY * 0.01f * (float)historyY[slot];
	}
	return v;
}

// ---------------------------------------------------------------- ReticleTargetter

void ReticleTargetter::Load(const Structs::ReticleTargetterPure& r)
{
	MenuControl::Load(r);
	scale = (float)r.scale / 100.0f;
}

void ReticleTargetter::Init()
{
	for (int i = 0; i < childCount; ++i)
	{
		const char* n = children[i]->GetName();
		if (!n)
			continue;
		if (std::strcmp(n, "reticle_up") == 0)
			up = children[i];
		else if (std::strcmp(n, "reticle_down") == 0)
			down = children[i];
		else if (std::strcmp(n, "reticle_left") == 0)
			left = children[i];
		else if (std::strcmp(n, "reticle_right") == 0)
			right = children[i];
	}
	MenuControl::Init();
}

void ReticleTargetter::SetAnim(int anim_, int loop)
{
	MenuControl::SetAnim(anim_, loop);
	// missing arrows are skipped
	for (MenuControl* arrow : {up, down, left, right})
		if (arrow)
			arrow->SetAnim(anim_, loop);
}

void ReticleTargetter::RenderChildren(const Context& ctx)
{
	if (childCount == 0 || !weapon)
		return;
	const float r = weapon->GetConeRadius();
	const Context c = CreateContext(ctx);
	struct Arrow
	{
		MenuControl* control;
		float dx, dy;
	};
	for (const Arrow& a : {Arrow{up, 0, -r}, Arrow{down, 0, r}, Arrow{left, -r, 0}, Arrow{right, r, 0}})
	{
		if (!a.control)
			continue;
		Context at = c;
		at.x = (int)((float)c.x + a.dx);
		at.y = (int)((float)c.y + a.dy);
		a.control->Render(at);
	}
}

ruv::core::rect<float> ReticleTargetter::GetReticleTargetterRect() const
{
	if (!weapon)
		return ruv::core::rect<float>(-1, -1, -1, -1);
	const ruv::core::vector2d<float> c = GetAnchorAbsolutePosition();
	const float r = weapon->GetConeRadius();
	return ruv::core::rect<float>(c.X - r, c.Y - r, c.X + r, c.Y + r);
}

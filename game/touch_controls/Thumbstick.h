#ifndef GAME_TOUCH_CONTROLS_THUMBSTICK_H_INCLUDED
#define GAME_TOUCH_CONTROLS_THUMBSTICK_H_INCLUDED

#include "game/touch_controls/MenuControl.h"

class Weapon;

namespace Structs
{
struct ThumbstickPure;
struct ThumbstickBasePure;
struct ThumbstickTipPure;
struct TouchPadPure;
struct ReticleTargetterPure;
} // namespace Structs

//! A stick: the sum of the axes of its stick bases and pads.
class Thumbstick : public MenuControl
{
public:
	Thumbstick(int type, MenuEngine& engine, MenuControl* parent) : MenuControl(type, engine, parent) {}

	void Load(const Structs::ThumbstickPure& record);
	ruv::core::vector2d<float> Get_Thumbstick_AxisValues();
	void ScaleCurrentSensitivity(float sx, float sy);
	float GetCurrentSensitivityScaleX() const { return sensitivityScaleX; }
	float GetCurrentSensitivityScaleY() const { return sensitivityScaleY; }

	float sensitivityScaleX = 0;
	float sensitivityScaleY = 0;
};

//! The current sensitivities of a stick base or pad, their bounds and defaults.
class Sensitivities
{
public:
	explicit Sensitivities(float defaults) : defaultSensitivityX(defaults), defaultSensitivityY(defaults) {}

	//! current = min + s × (max − min), per axis.
	void ScaleCurrentSensitivity(float sx, float sy);
	//! (current − min) ÷ (max − min); 0 when the bounds are equal.
	float GetCurrentSensitivityScaleX() const;
	float GetCurrentSensitivityScaleY() const;
	void SetCurrentSensitivity(float x, float y);
	void ResetSensitivity();
	//! The six percentages of a record, in its order.
	void LoadPercents(int defaultX, int maxX, int minX, int defaultY, int maxY, int minY);

	float currentSensitivityX = 1.0f, currentSensitivityY = 1.0f;
	float minSensitivityX = 0, minSensitivityY = 0;
	float defaultSensitivityX, defaultSensitivityY;
	float maxSensitivityX = 0, maxSensitivityY = 0;
};

//! A stick base: its tip's offset from the base, past the dead zone, as axes.
class ThumbstickBase : public Thumbstick, public Sensitivities
{
public:
	ThumbstickBase(int type, MenuEngine& engine, MenuControl* parent)
	    : Thumbstick(type, engine, parent), Sensitivities(0)
	{
	}
	~ThumbstickBase() override;

	void Load(const Structs::ThumbstickBasePure& record);
	void Init() override;
	ruv::core::vector2d<float> Get_Thumbstick_AxisValues();
	using Sensitivities::GetCurrentSensitivityScaleX;
	using Sensitivities::GetCurrentSensitivityScaleY;
	using Sensitivities::ScaleCurrentSensitivity;

	MenuControl* tip = nullptr;
	char* tipName = nullptr;
	int responseX = 0;
	int responseY = 0;
	int deadZone = 0;
	int radius = 100;
};

class ThumbstickTip : public MenuControl
{
public:
	ThumbstickTip(int type, MenuEngine& engine, MenuControl* parent) : MenuControl(type, engine, parent) {}
	~ThumbstickTip() override;

	void Load(const Structs::ThumbstickTipPure& record);

	char* baseName = nullptr;
};

//! A pad: the finger's movement over the last frames, as axes.
class TouchPad : public Thumbstick, public Sensitivities
{
public:
	//! The history keeps at most this many samples.
	static constexpr int MaxHistory = 64;

	TouchPad(int type, MenuEngine& engine, MenuControl* parent) : Thumbstick(type, engine, parent), Sensitivities(1.0f)
	{
	}
	~TouchPad() override;

	void Load(const Structs::TouchPadPure& record);
	void Init() override;
	const TouchInfo* UpdateTouchInfo() override;
	void UpdateSelf(int dt) override;
	int SA_CheckCondition(const StateAutomat::State& state, int code) override;
	void ProcessScriptInstruction(int op, int arg, const char* text) override;
	ruv::core::vector2d<float> Get_Thumbstick_AxisValues();
	using Sensitivities::GetCurrentSensitivityScaleX;
	using Sensitivities::GetCurrentSensitivityScaleY;
	using Sensitivities::ScaleCurrentSensitivity;

	int historyLength = 0;
	int historyIndex = 0;
	int* historyX = nullptr;
	int* historyY = nullptr;
	char* zoneName = nullptr;
	MenuControl* zone = nullptr;
	bool beganInZone = false;
	bool freshTouch = false;
};

//! Four arrows drawn at the current weapon's aiming-cone radius.
class ReticleTargetter : public Thumbstick
{
public:
	ReticleTargetter(int type, MenuEngine& engine, MenuControl* parent) : Thumbstick(type, engine, parent) {}

	void Load(const Structs::ReticleTargetterPure& record);
	void AttachWeapon(Weapon* w) { weapon = w; }
	void Init() override;
	void SetAnim(int anim, int loop) override;
	void RenderChildren(const Context& ctx) override;
	ruv::core::rect<float> GetReticleTargetterRect() const;

	float scale = 0;
	Weapon* weapon = nullptr;
	MenuControl* up = nullptr;
	MenuControl* down = nullptr;
	MenuControl* left = nullptr;
	MenuControl* right = nullptr;
};

#endif

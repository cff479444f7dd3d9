// The control step: the camera sticks turn the view, the HUD's own events
// act, the cutscene controls and fades run, and the reduced step while the
// player is dead in a match.
#include "game/hud/Hud.h"

#include "game/app/Application.h"
#include "game/hud/MenuEngine.h"
#include "game/hud/MenuManager.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/menu/MenuBase.h"
#include "game/objects/Character.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/touch_controls/Thumbstick.h"
#include "game/world/World.h"

#include <cmath>

namespace
{
constexpr float RestPitch = -0.105f;
constexpr float RecenterStep = 0.075f;
constexpr float MinPitch = -0.87266463f, MaxPitch = 0.69813174f;
constexpr float IronSightRotation = 0.03f;
} // namespace

ruv::core::vector2df Hud::stickAxes(MenuControl* stick)
{
	if (!stick || stick->GetType() != Hud::ThumbstickType)
		return ruv::core::vector2df(0, 0);
	const ruv::core::vector2df a = static_cast<Thumbstick*>(stick)->Get_Thumbstick_AxisValues();
	return std::isfinite(a.X) && std::isfinite(a.Y) ? a : ruv::core::vector2df(0, 0);
}

void Hud::showDeadLayout(bool on)
{
	MenuControl* const controls[] = {GrenadeSelector, ActiveGrenade,
		MoveThumbstickContainer ? MoveThumbstickContainer : ThumbstickMove,
		CameraThumbstickContainer ? CameraThumbstickContainer : ThumbstickCamera, FireButton, ActiveAmmo,
		ActiveGunAmmo, WeaponAmmoEmpty, WeaponAmmoFull, NumGrenades, WeaponSelector, ReticleTargetter, FlashOverlay,
		DamageDirection, GrenadeDirection, FlashGrenadeDirection, Crouch, GrenadeThrowback, MeleeBack,
		ActiveWeaponSlot, WeaponSlot1, WeaponSlot2, IronSight, ShowMpStats, DamageOverlay};
	for (MenuControl* c : controls)
		ShowControl(c, on);
}

void Hud::UpdateControls(int dt, bool inCutscene)
{
	++ControlUpdates;
	IgnoringTouch = inCutscene;
	LastFrameTime = dt;
	FrameFactor = (float)dt / 33.333332f;
	if (DeadLayout)
	{
		DeadLayout = false;
		ShowControl(TimerPanel, TimerMs >= 0 && TimerVisible);
		showDeadLayout(true);
		DamageOverlayLevel = 0;
	}
	if (DetectEvent(24, true))
	{
		Pause(true);
		return;
	}
	if (Paused || !Engine)
		return;
	if (Multiplayer)
		UpdateMPStatsButton();
	if (Reticle)
		Reticle->DeActivate();

	if (inCutscene)
	{
		Application* app = Application::s_instance;
		if (app && app->GetTouchScreen())
			app->GetTouchScreen()->clear();
		if (CutsceneFade > 0 && CutsceneFade < 255)
		{
			CutsceneFade += 25;
			if (CutsceneFade >= 255)
			{
				CutsceneFade = 255;
				if (SoundManager::s_instance)
					SoundManager::s_instance->StopAllSounds(256, false);
			}
		}
		else if (SkipCutscene && DetectEvent(25, true))
		{
			SkipCutscene->SetVisible(false);
			SkipCutscene->DeActivate();
			CutsceneFade = 5;
		}
		if (CutsceneBars)
			CutsceneBars->Update(dt);
	}
	else
		Engine->Update(dt);

	if (ActionMeterDuration > 0)
	{
		ActionMeterElapsed += dt;
		if (ActionMeter)
			ActionMeter->SetClip(2, GetActionMeterPct());
	}
	if (inCutscene)
	{
		RefreshDamage(dt);
		return;
	}
	if (GrenadeThrow && GrenadeThrow->IsActive() && GrenadeThrow->HasValidTouchPoint() && CurrentWorld)
		CurrentWorld->UpdateGrenadeDestPos(GrenadeThrow->touchX, GrenadeThrow->touchY);
	if (PlayerCharacter)
		Yaw = PlayerCharacter->GetRotation().Y;

	RefreshDamageDirection(dt);
	UpdateGrenadesInProximity(dt);
	UpdateCameraControls(dt);
	if (RecenterTimer == 0)
	{
		float step = RestPitch - Pitch;
		step = step < -RecenterStep ? -RecenterStep : (step > RecenterStep ? RecenterStep : step);
		PitchInput -= step;
	}
	UpdateActions(dt);

	if (YawInput * YawInput + PitchInput * PitchInput > 0)
	{
		const float k = InIronSight ? IronSightRotation : k_camera_rotation_muliplier;
		if (std::fabs(PitchInput) > 0)
		{
			Pitch -= PitchInput * k;
			Pitch = Pitch < MinPitch ? MinPitch : (Pitch > MaxPitch ? MaxPitch : Pitch);
		}
		if (std::fabs(YawInput) > 0)
			// remainder keeps the yaw in [-pi, pi] in one step, whatever it was
			Yaw = (float)std::remainder((double)Yaw + k * YawInput, 2 * M_PI);
		if (PlayerCharacter && std::isfinite(Yaw))
		{
			ruv::core::vector3df r = PlayerCharacter->GetRotation();
			r.Y = Yaw;
			PlayerCharacter->SetRotation(r);
		}
	}
}

void Hud::UpdateCameraControls(int dt)
{
	GameSettings* settings = GameSettings::GetInstance();
	const float invert = settings && settings->InvertedYAxis ? -1.0f : 1.0f;
	if (InIronSight)
		RecenterTimer = 3000;
	if (IronSightWindow > 0)
		IronSightWindow = IronSightWindow - dt > 0 ? IronSightWindow - dt : 0;
	if (!ThumbstickCamera)
		return;
	const ruv::core::vector2df a = stickAxes(ThumbstickCamera);
	float yawIn = a.X, pitchIn = invert * a.Y;
	if (ThumbstickCamera2)
	{
		const ruv::core::vector2df b = stickAxes(ThumbstickCamera2);
		yawIn += b.X;
		pitchIn += b.Y;
	}
	if (yawIn * yawIn + pitchIn * pitchIn > 0)
	{
		if (TargetUnderReticle)
		{
			yawIn *= 0.5f;
			pitchIn *= 0.5f;
		}
		AutoAimDelay = 200;
		RecenterTimer = 3000;
		YawInput += yawIn;
		PitchInput += pitchIn;
	}
	else
	{
		AutoAimDelay = AutoAimDelay - dt > 0 ? AutoAimDelay - dt : 0;
		RecenterTimer = RecenterTimer - dt > 0 ? RecenterTimer - dt : 0;
	}
}

void Hud::UpdateActions(int dt)
{
	FiredThisFrame = false;
	if (CoverRedTimer > 0)
		CoverRedTimer -= dt;
	if (DetectEvent(26, true))
		StatisticsRequested = !StatisticsRequested;
	// the character's own actions (fire, crouch, grenades, weapons, melee) land with the character
	if (DetectEvent(15, true) && Application::s_instance)
		Application::s_instance->DrawGUI = !Application::s_instance->DrawGUI;
}

void Hud::UpdateMPControlsFromDeadState(int dt)
{
	++DeadControlUpdates;
	LastFrameTime = dt;
	FrameFactor = (float)dt / 33.333332f;
	StatisticsRequested = false;
	if (Paused)
		DeadLayout = false;
	if (!Paused && !DeadLayout)
	{
		DeadLayout = true;
		ShowControl(TimerPanel, false);
		showDeadLayout(false);
	}
	if (DetectEvent(24, true))
	{
		Pause(true);
		return;
	}
	if (Paused || !Engine)
		return;
	if (PauseButton)
		Engine->AddInTouchFilter(PauseButton);
	Engine->Update(dt);
	Engine->ClearTouchFilter();
	UpdateMPStatsButton();
}

void Hud::UpdateMPStatsButton()
{
	if (!Menus || !StatsPage)
		return;
	if (!StatisticsRequested && StatsPage->IsVisible())
		Menus->PopMenu(StatsPage);
	else if (StatisticsRequested && !StatsPage->IsVisible())
	{
		Menus->PushMenu(StatsPage);
		if (Menus->GetMenuFX() && StatsPage->GetClip())
			Menus->GetMenuFX()->PlayAnim(StatsPage->GetClip(), "Display", 0);
	}
}

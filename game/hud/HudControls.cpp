// The control step: the camera sticks turn the view, the move stick walks the
// player and decides over cover, the HUD events become the player's actions
// (one main action a frame), the cutscene controls and fades run, and the
// reduced step while the player is dead in a match.
#include "game/hud/Hud.h"

#include "game/app/Application.h"
#include "game/hud/MenuEngine.h"
#include "game/hud/MenuManager.h"
#include "game/input/AccelerometerBase.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/menu/MenuBase.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/FPArms.h"
#include "game/objects/Turret.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/touch_controls/Thumbstick.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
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

bool Hud::inIronSight() const { return PlayerCharacter && PlayerCharacter->IsInIronSight(); }

bool Hud::shaken()
{
	Application* app = Application::s_instance;
	const AccelerometerBase* a = app ? app->GetAccelerometer() : nullptr;
	if (!a)
		return false;
	const float change = std::fabs(a->x - a->prevX) + std::fabs(a->y - a->prevY) + std::fabs(a->z - a->prevZ);
	return change * 1000 > 300;
}

void Hud::startMelee()
{
	Character& c = *PlayerCharacter;
	if (reloadMustFinish(c))
		return;
	c.EndAction_Reload();
	c.StartAction_Melee();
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
	{
		Engine->Update(dt);
		rebindIfTreesChanged();
	}

	if (ActionMeterDuration > 0)
	{
		ActionMeterElapsed += dt;
		if (ActionMeter)
			ActionMeter->SetClip(2, GetActionMeterPct());
	}
	if (inCutscene)
	{
		// the action step that releases the trigger every frame does not run here
		if (PlayerCharacter)
			PlayerCharacter->ReleaseTrigger();
		RefreshDamage(dt);
		return;
	}
	if (GrenadeThrow && GrenadeThrow->IsActive() && GrenadeThrow->HasValidTouchPoint() && CurrentWorld)
		CurrentWorld->UpdateGrenadeDestPos(GrenadeThrow->touchX, GrenadeThrow->touchY);
	// a platform pause while loading comes before the world gives the HUD its character
	Character* player = PlayerCharacter;
	FPArms* arms = player ? player->GetFPArms() : nullptr;
	ruv::core::vector3df rotation;
	if (player)
	{
		if (Weapon* weapon = player->GetCurrentWeapon())
		{
			weapon->UpdateConeRadius(dt);
			if (::ReticleTargetter* targetter = targetterControl())
				targetter->AttachWeapon(weapon);
		}
		if (arms)
			Pitch = arms->Pitch;
		rotation = player->GetRotation();
		Yaw = rotation.Y;
		MeleeCandidate = player->CheckMelee(false, false);
		if (MeleeBack)
		{
			if (MeleeCandidate && !MeleeBack->IsActive())
				MeleeBack->Activate();
			else if (!MeleeCandidate)
				MeleeBack->DeActivate();
			MeleeBack->SetVisible(MeleeCandidate != nullptr);
		}
	}

	RefreshDamageDirection(dt);
	UpdateGrenadesInProximity(dt);
	UpdateCameraControls(dt);
	if (RecenterTimer == 0)
		UpdateCameraRecenter(dt);
	UpdateMovementControls(dt);
	UpdateActions(dt);
	if (!player)
		return;
	Character& c = *player;
	// the actions may have changed the weapon in hand
	Weapon* weapon = c.GetCurrentWeapon();

	GameSettings* settings = GameSettings::GetInstance();
	if ((c.BehaviourFlags & Character::RecoilFlag) && settings && settings->Recoil > 0)
	{
		PitchInput += c.Recoil[1];
		YawInput += c.Recoil[0];
		c.Recoil[0] = c.Recoil[1] = 0;
	}

	if (!(YawInput * YawInput + PitchInput * PitchInput > 0))
		return;
	if (c.IsOnTurret())
	{
		if (weapon && weapon->GetType() == GameObject::TYPE_TURRET)
			static_cast<Turret*>(weapon)->RotateTurret(
				ruv::core::vector3df(PitchInput * -60.0f / 1000.0f, YawInput * 60.0f / 1000.0f, 0), dt);
	}
	else
	{
		float k = k_camera_rotation_muliplier;
		if (inIronSight())
			k = weapon && weapon->GetMetatype() == NoTargetterMetatype ? IronSightRotation
			                                                           : k_camera_rotation_muliplier * IronSightRotationFactor;
		// without arms the character's own eye is the view
		if (!arms || arms->HasCameraFocus())
		{
			if (std::fabs(PitchInput) > 0)
			{
				Pitch -= PitchInput * k;
				Pitch = Pitch < MinPitch ? MinPitch : (Pitch > MaxPitch ? MaxPitch : Pitch);
			}
			if (std::fabs(YawInput) > 0)
				// remainder keeps the yaw in [-pi, pi] in one step, whatever it was
				Yaw = (float)std::remainder((double)Yaw + k * YawInput, 2 * M_PI);
		}
	}
	if (arms && std::isfinite(Pitch))
		arms->Pitch = Pitch;
	if (std::isfinite(Yaw))
	{
		rotation.Y = Yaw;
		c.SetRotation(rotation);
	}
}

void Hud::UpdateCameraRecenter(int)
{
	if (inIronSight())
		return;
	float step = RestPitch - Pitch;
	step = step < -RecenterStep ? -RecenterStep : (step > RecenterStep ? RecenterStep : step);
	PitchInput -= step;
}

void Hud::UpdateCameraControls(int dt)
{
	GameSettings* settings = GameSettings::GetInstance();
	const float invert = settings && settings->InvertedYAxis ? -1.0f : 1.0f;
	const bool sight = inIronSight();
	if (sight)
		RecenterTimer = 3000;
	if (IronSightTransition)
	{
		RecenterTimer = 3000;
		CustomSceneManager* scene = CurrentWorld ? CurrentWorld->GetSceneManager() : nullptr;
		if (!scene || scene->IsInterpolationComplete())
			IronSightTransition = false;
		else
		{
			// the view drifts with the zoom: up and left going out, down and right going in
			const float drift = 0.0095f * FrameFactor * (sight ? -1.0f : 1.0f);
			Pitch += drift;
			Yaw -= drift;
			if (PlayerCharacter)
			{
				if (FPArms* arms = PlayerCharacter->GetFPArms())
					arms->Pitch = Pitch;
				ruv::core::vector3df r = PlayerCharacter->GetRotation();
				r.Y = Yaw;
				PlayerCharacter->SetRotation(r);
			}
			return;
		}
	}
	else if (IronSightWindow > 0)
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

void Hud::UpdateMovementControls(int dt)
{
	if (!PlayerCharacter)
		return;
	Character& c = *PlayerCharacter;
	ruv::core::vector2df stick = stickAxes(ThumbstickMove);
	if (inIronSight())
		stick *= 0.4f;
	const float x = stick.X, y = stick.Y;
	if (c.IsOnTurret())
		return;
	if (CoverRedTimer <= 0)
		ShowControl(CoverRed, false);
	const bool facing = c.IsFacingCoverZone(), near = c.IsNearFrontCoverZone();
	float f = 1;
	CoverZone* zone = c.CurrentCoverZone;
	if (c.IsInCoverSpot() && zone)
	{
		if (facing && near)
		{
			ShowControl(CoverHud, true);
			switchOn(CoverProgressBar);
		}
		else
		{
			ShowControl(CoverHud, false);
			ShowControl(CoverProgressBar, false);
		}
		// the stick in the cover zone's frame
		const float armsYaw = c.GetFPArms() ? c.GetFPArms()->GetRotation().Y : c.GetRotation().Y;
		const float d = GetAngleDeltaRad(armsYaw, zone->GetRotation().Y);
		const float a = -y * std::cos(d) + x * std::sin(d), b = x * std::cos(d) + y * std::sin(d);
		const bool frontal = std::fabs(a) > std::fabs(b);
		const int state = c.CoverState;
		if (frontal && state == 3)
		{
			ShowControl(CoverRed, true);
			CoverExitPush = 0;
		}
		else if (frontal && state == 1 && facing && near)
		{
			CoverRedTimer = 0;
			if (c.CanExitCoverFront())
			{
				CoverExitPush += dt;
				f = (250.0f - (float)CoverExitPush) / 250.0f;
			}
			else
			{
				ShowControl(CoverRed, true);
				CoverExitPush = 0;
			}
		}
		else if (frontal)
		{
			CoverRedTimer = 0;
			CoverExitPush = 0;
		}
		else
		{
			CoverExitPush = 0;
			if (state == 2)
				CoverRedTimer = 0;
			else if (state == 3)
				c.CoverState = 0;
		}
		if (frontal && a <= 0 && state == 1)
		{
			c.CoverState = 0;
			CoverExitPush = 0;
			f = 1;
		}
	}
	else if (zone)
		ShowControl(CoverHud, false);
	if (facing && near && c.IsInCoverSpot() && f != 0 && CoverProgressBar)
	{
		CoverProgressBar->SetVisible(true);
		CoverProgressBar->SetClip(20, f);
	}

	if ((x != 0 || y != 0 || c.GetActiveCommand() == Character::COMMAND_EXIT_COVER_SIDE_BACK) && CoverExitPush == 0)
	{
		Weapon* weapon = c.GetCurrentWeapon();
		const float keep = weapon ? 1.0f - weapon->MovementPenalty : 1.0f;
		c.Move(ruv::core::vector3df(x, 0, -y) * keep);
	}
	else
		c.StopMove();
}

void Hud::showGrenadeAim(bool aiming)
{
	// while a grenade is aimed the throw control takes the move stick's and the fire button's touches
	if (aiming)
		switchOn(GrenadeThrow);
	else
		switchOff(GrenadeThrow);
	if (ThumbstickMove)
	{
		if (aiming)
			ThumbstickMove->DeActivate();
		else
			ThumbstickMove->Activate();
		ThumbstickMove->touchEnabled = !aiming;
	}
	if (FireButton)
		FireButton->ActivateTouchSteal(!aiming);
}

void Hud::GrabGrenade()
{
	if (CurrentWorld)
		CurrentWorld->ActivateGrenadeDest(true);
	showGrenadeAim(true);
	if (PlayerCharacter)
		PlayerCharacter->StartAction_GrabGrenade();
}

void Hud::ReleaseGrenade()
{
	if (PlayerCharacter)
		PlayerCharacter->StartAction_ReleaseGrenade();
	showGrenadeAim(false);
	if (CurrentWorld)
		CurrentWorld->ActivateGrenadeDest(false);
}

void Hud::UpdateActions(int dt)
{
	FiredThisFrame = false;
	Character* player = PlayerCharacter;
	bool leaveCover = false;
	if (DetectEvent(11, true))
	{
		leaveCover = true;
		if (!player || !player->CanExitCoverFront())
		{
			CoverRedTimer = 500;
			ShowControl(CoverRed, true);
			RecenterTimer = 3000;
		}
	}
	if (CoverRedTimer > 0)
		CoverRedTimer -= dt;
	if (player)
		player->ReleaseTrigger();
	if (DetectEvent(26, true))
		StatisticsRequested = !StatisticsRequested;
	if (player)
		characterActions(*player, leaveCover);
	if (DetectEvent(15, true) && Application::s_instance)
		Application::s_instance->DrawGUI = !Application::s_instance->DrawGUI;
}

bool Hud::reloadMustFinish(const Character& c)
{
	const Weapon* w = c.GetCurrentWeapon();
	return c.IsPerformingAction_Reload() && w && w->GetWeaponId() == UninterruptedReloadWeapon;
}

int Hud::firstGenericEvent()
{
	for (int e = 4; e <= 7; ++e)
		if (DetectEvent(e, false))
			return e;
	return -1;
}

void Hud::throwGrabbedGrenade()
{
	Character& c = *PlayerCharacter;
	if (!c.GrenadeInHand)
		return;
	c.StartAction_ThrowGrenadeFromScreenPos();
	showGrenadeAim(false);
}

void Hud::characterActions(Character& c, bool leaveCover)
{
	const auto rt = [this] { RecenterTimer = 3000; };
	Weapon* weapon = c.GetCurrentWeapon();
	GameSettings* settings = GameSettings::GetInstance();
	const bool autoAimGrenade = settings && settings->AutoAimGrenade;

	// crouch stands outside the chain: it acts beside any other event
	if (DetectEvent(3, true))
	{
		if (!reloadMustFinish(c))
		{
			if (c.IsCrouched())
			{
				DesactivateButton();
				c.Stand();
				ShowControl(CoverHud, false);
			}
			else
				c.Crouch();
			rt();
		}
	}
	else if ((leaveCover && c.CanExitCoverFront()) || CoverExitPush > 250)
	{
		c.StartExitCoverFront();
		CoverExitPush = 0;
		switchOff(CoverProgressBar);
		switchOff(CoverHud);
		rt();
	}

	const auto fragGrenade = [&] {
		if (c.IsPerformingAction())
		{
			if (c.IsPerformingAction_GrabGrenade())
				ReleaseGrenade();
		}
		else if (c.Grenades > 0)
		{
			if (autoAimGrenade)
				c.StartAction_ThrowGrenade(nullptr);
			else
				GrabGrenade();
		}
	};
	const auto flashGrenade = [&] {
		if (c.IsPerformingAction())
		{
			if (c.IsPerformingAction_GrabGrenade())
				ReleaseGrenade();
		}
		else if (c.FlashGrenades > 0)
		{
			if (autoAimGrenade)
				c.StartAction_ThrowFlashGrenade();
			else
			{
				if (CurrentWorld)
					CurrentWorld->ActivateGrenadeDest(true);
				switchOn(GrenadeThrow);
				DesactivateButton(ThumbstickMove, ThumbstickMove && ThumbstickMove->IsVisible());
				if (FireButton)
					FireButton->ActivateTouchSteal(false);
				c.StartAction_GrabFlashGrenade();
			}
		}
	};

	if (DetectEvent(0, true))
	{
		if (DetectEvent(20, true))
			c.FireTankGrenade();
		c.PressTrigger();
		FiredThisFrame = true;
		rt();
		if (c.IsPerformingAction_Reload() && weapon && weapon->GetAmmo() > 0)
			c.EndAction_Reload();
	}
	else if (DetectEvent(17, true))
	{
		rt();
		fragGrenade();
	}
	else if (DetectEvent(18, true))
	{
		rt();
		flashGrenade();
	}
	else if (DetectEvent(16, true))
	{
		rt();
		if (!reloadMustFinish(c))
			c.EndAction_Reload();
		if (c.GetCurrentGrenadeId() == 0)
			fragGrenade();
		else
			flashGrenade();
	}
	else if (DetectEvent(20, true))
		c.FireTankGrenade();
	else if (DetectEvent(19, true))
	{
		rt();
		if (!c.IsPerformingAction() && GrenadeCount > 0)
		{
			GameObject* g = nullptr;
			for (int i = GrenadeSlotCount - 1; i >= 0 && !g; --i)
				g = GrenadeSlots[i];
			if (g)
			{
				c.StartAction_ThrowGrenade(g);
				RemoveGrenadeInProximity(g);
			}
		}
	}
	else if (DetectEvent(21, true))
	{
		rt();
		c.SwitchGrenade();
	}
	else if (DetectEvent(14, true))
	{
		if (c.IsPerformingAction_GrabGrenade())
			ReleaseGrenade();
		else if (!c.IsOnTurret())
		{
			rt();
			if (!c.IsPerformingAction_SwitchWeapon() && !reloadMustFinish(c))
			{
				c.EndAction_Reload();
				c.StartAction_SwitchWeapon();
			}
		}
	}
	else if (DetectEvent(12, true))
	{
		if (c.IsPerformingAction_GrabGrenade())
			ReleaseGrenade();
		else
		{
			rt();
			if (weapon && !weapon->IsReloadComplete())
				c.StartAction_Reload();
		}
	}
	else if (firstGenericEvent() >= 0)
	{
		const int e = firstGenericEvent();
		DetectEvent(e, true);
		c.StartAction_Generic(e - 4);
		rt();
	}
	else if (DetectEvent(22, true))
	{
		if (c.IsOnTurret() || c.IsPerformingAction_Reload())
		{
			if (DetectEvent(23, true))
				throwGrabbedGrenade();
		}
		else if (!c.IsPerformingAction_SwitchWeapon() && !c.IsPerformingAction_SwapWeapon() &&
		         !c.IsPerformingAction_SwapCurrentWeapon())
		{
			rt();
			if (c.IsInIronSight())
			{
				IronSightWindow = 0;
				c.ExitIronSight(250);
			}
			else
			{
				IronSightWindow = 750;
				c.EnterIronSight(250);
			}
			IronSightTransition = true;
		}
	}
	else if (DetectEvent(23, true))
		throwGrabbedGrenade();
	else if (c.HasEnemyInMelee())
	{
		rt();
		if (DetectEvent(8, true) || DetectEvent(9, true) || shaken())
			startMelee();
	}
	else if (MeleeCandidate && (DetectEvent(9, true) || shaken()))
	{
		rt();
		if (!c.IsPerformingAction())
		{
			SetMeleeTarget(MeleeCandidate);
			c.StartAction_Melee();
		}
	}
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
	rebindIfTreesChanged();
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
		RefreshMultiplayerInGameStats();
	}
}

float Hud::GetThumbstickCameraSensitivityScale() const
{
	return ThumbstickCamera && ThumbstickCamera->GetType() == ThumbstickType
	           ? static_cast<Thumbstick*>(ThumbstickCamera)->GetCurrentSensitivityScaleX()
	           : 0.0f;
}

void Hud::SetThumbstickCameraSensitivityScale(float s)
{
	for (MenuControl* stick : {ThumbstickCamera, ThumbstickCamera2})
		if (stick && stick->GetType() == ThumbstickType)
			static_cast<Thumbstick*>(stick)->ScaleCurrentSensitivity(s, s);
}

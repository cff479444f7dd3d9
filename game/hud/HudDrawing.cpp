// The HUD's touch-control layer drawn over the frame: the objective target's
// health, the countdown, the frame rate, the overlays, and the damage and
// grenade arrows; and the state behind them.
#include "game/hud/Hud.h"

#include "engine/core/ruvMath.h"
#include "engine/device/VezirariDevice.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/Application.h"
#include "game/hud/HudCharacterQueries.h"
#include "game/hud/MenuDialog.h"
#include "game/hud/MenuDisplayName.h"
#include "game/hud/MenuEngine.h"
#include "game/hud/MenuHUD.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Objective.h"
#include "game/objects/ObjectiveEngine.h"
#include "game/objects/Turret.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/sprites/AnimObject.h"
#include "game/touch_controls/Digits.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"

#include <cmath>

namespace
{
constexpr int FlashRingingSound = 2730;
constexpr int DigitsType = 3;
constexpr int FlashGrenadeType = 12;
constexpr int TurretWeaponType = 10;
constexpr int FlashGrenadeMetatype = 67;
constexpr int FragGrenadeMetatype = 69;
constexpr int ScreenWidth = 480, ScreenHeight = 320;

void setNumber(MenuControl* c, int n)
{
	if (c && c->GetType() == DigitsType)
		static_cast<Digits*>(c)->SetNumber(n);
}


//! 0..1 of a health; no maximum is empty.
float healthFraction(const Character& c)
{
	const HudCharacterQueries& ask = HudCharacterQueries::Get();
	const int maximum = ask.GetMaxHealth(c);
	const float f = maximum > 0 ? ask.GetHealth(c) / (float)maximum : 0.0f;
	return std::isfinite(f) ? f : 0.0f;
}

bool godMode()
{
	GameSettings* settings = GameSettings::GetInstance();
	return settings && settings->GetGodState();
}
} // namespace

int Hud::SectorOf(float degrees)
{
	// a direction that is no number is straight ahead
	if (!std::isfinite(degrees))
		return 2;
	const double s = (double)degrees / 360.0 * 8.0;
	double n = std::trunc(s);
	if (s - n >= 0.5)
		n += 1;
	double sector = std::fmod(n + 2, 8.0);
	if (sector < 0)
		sector += 8;
	return (int)sector & 7;
}

float Hud::GetHorizontalDirectionRelativeToCharacterOrientation(const ruv::core::vector3df& p) const
{
	CustomSceneManager* scene = CurrentWorld ? CurrentWorld->GetSceneManager() : nullptr;
	ruv::scene::ICameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr;
	if (!camera || !PlayerCharacter)
		return 0;
	const ruv::core::vector3df from = camera->getAbsolutePosition();
	const ruv::core::vector3df to = camera->getTarget();
	const ruv::core::vector3df& player = PlayerCharacter->GetPosition();
	const double h = std::atan2((double)to.Z - from.Z, (double)to.X - from.X);
	const double t = std::atan2((double)p.Z - player.Z, (double)p.X - player.X);
	const float quarter = 1.5707964f;
	// the shortest signed difference of the two headings
	const double delta = std::remainder((t - quarter) - (h - quarter), 2 * M_PI);
	double degrees = delta * 57.295776;
	if (degrees < 0)
		degrees += 360;
	if (degrees > 360)
		degrees -= 360;
	return (float)degrees;
}

void Hud::Render()
{
	++Renders;
	if (!Engine)
		return;

	// the objective's target's health
	Gameplay* play = Gameplay::s_instance;
	Objective* objective = play && play->m_objectives && play->m_objectives->GetRoot()
	                           ? play->m_objectives->GetCurrentObjective()
	                           : nullptr;
	GameObject* target = objective ? objective->GetTarget() : nullptr;
	if (target && target->GetType() == GameObject::TYPE_CHARACTER)
	{
		const Character& c = *static_cast<Character*>(target);
		ShowControl(HealthBarTarget, true);
		ShowControl(HealthBarTargetBackground, true);
		const int health = (int)HudCharacterQueries::Get().GetHealth(c);
		if (HealthBarTarget)
		{
			HealthBarTarget->Activate();
			const int maximum = HudCharacterQueries::Get().GetMaxHealth(c);
			HealthBarTarget->SetClip(2, maximum > 0 ? (float)health / (float)maximum : 0.0f);
		}
		if (health != LastTargetHealth)
		{
			LastTargetHealth = health;
			if (HealthBarTargetIcon && objective->GetHudSprite() >= 0)
			{
				HealthBarTargetIcon->SetVisible(true);
				HealthBarTargetIcon->SetSprite(objective->GetHudSprite());
				HealthBarTargetIcon->SetAnim(0, 0);
				if (HealthBarTargetIcon->GetAnimObject())
					HealthBarTargetIcon->GetAnimObject()->Restart();
			}
		}
	}
	else
	{
		ShowControl(HealthBarTarget, false);
		ShowControl(HealthBarTargetBackground, false);
		if (HealthBarTarget)
			HealthBarTarget->DeActivate();
		ShowControl(HealthBarTargetIcon, false);
	}
	if (PlayerCharacter && PlayerCharacter->GetHealth() > 0)
		showWeaponSlots(*PlayerCharacter);
	else if (PlayerCharacter)
		ShowControl(Reticle, false);

	YawInput = PitchInput = 0;
	MenuControl::Context ctx;
	ctx.width = ScreenWidth;
	ctx.height = ScreenHeight;
	ctx.value = 1.0f;

	if (CutsceneFade > 0)
	{
		if (NamePage)
			NamePage->SetVisible(false);
		if (ObjectivePage)
			ObjectivePage->SetVisible(false);
		if (DialogPage)
			DialogPage->SetVisible(false);
		if (FlashOverlay)
		{
			FlashOverlay->SetAlpha((int)CutsceneFade);
			FlashOverlay->Render(ctx);
		}
		return;
	}
	if (InCutscene)
	{
		for (MenuControl* c : {DamageOverlay, CutsceneBars})
			if (c)
				c->Render(ctx);
		if (ActionMeter && ActionMeter->IsActive())
		{
			ActionMeter->Render(ctx);
			if (ActionMeterBG)
				ActionMeterBG->Render(ctx);
		}
		if (SkipCutscene)
			SkipCutscene->Render(ctx);
		return;
	}

	if (Reticle)
	{
		Reticle->Activate();
		UpdateAutoAim();
		Application* app = Application::s_instance;
		Reticle->Update(app ? (int)app->GetLastFrameTime() : 0);
	}

	// the frame rate, in god mode only
	if (Fps)
	{
		const bool god = godMode();
		MenuControl* panel = Fps->GetParent();
		ShowControl(panel, god);
		Application* app = Application::s_instance;
		ruv::VezirariDevice* device = app ? app->GetDevice() : nullptr;
		if (god && device && device->getVideoDriver())
			setNumber(Fps, device->getVideoDriver()->getFPS());
		if (panel && god && !panel->IsActive())
			panel->Activate();
		else if (panel && !god && panel->IsActive())
			panel->DeActivate();
	}

	if (!DeadLayout && TimerMin)
	{
		MenuControl* panel = TimerMin->GetParent();
		if (TimerMs >= 0 && TimerVisible)
		{
			ShowControl(panel, true);
			const int minutes = TimerMs / 60000;
			setNumber(TimerMin, minutes);
			setNumber(TimerSec, TimerMs / 1000 - 60 * minutes);
		}
		else
			ShowControl(panel, false);
	}

	// the weapon's pictures and digits
	int reserve = 0, rounds = 0, frags = 0, flashes = 0;
	Weapon* weapon = PlayerCharacter ? PlayerCharacter->GetCurrentWeapon() : nullptr;
	// a weapon's picture is its kind; the object type would give every gun the same one
	if (weapon && WeaponSelector)
		WeaponSelector->SetAnim(weapon->GetWeaponId(), 0);
	if (WeaponAmmoFull)
	{
		WeaponAmmoFull->SetAnim(0, 0);
		WeaponAmmoFull->SetClip(2, 0);
	}
	if (weapon)
	{
		if (weapon->GetType() == TurretWeaponType)
		{
			if (TurretHeat2)
				TurretHeat2->SetClip(2, static_cast<Turret*>(weapon)->GetHeat());
		}
		else
		{
			reserve = PlayerCharacter->GetAmmo(weapon->GetAmmoType());
			rounds = weapon->GetAmmo();
			frags = PlayerCharacter->GetGrenades();
			flashes = PlayerCharacter->FlashGrenades;
		}
		// a weapon without a magazine shows an empty one
		const int maximum = weapon->GetMaxAmmo();
		if (WeaponAmmoFull)
		{
			WeaponAmmoFull->SetAnim(weapon->GetWeaponId(), 0);
			WeaponAmmoFull->SetClip(2, maximum > 0 ? (float)rounds / (float)maximum : 0.0f);
		}
		if (WeaponAmmoEmpty)
			WeaponAmmoEmpty->SetAnim(weapon->GetWeaponId(), 0);
	}
	setNumber(ActiveAmmo, reserve);
	setNumber(ActiveGunAmmo, rounds);
	setNumber(NumGrenades, PlayerCharacter && PlayerCharacter->GetCurrentGrenadeId() != 0 ? flashes : frags);
	setNumber(NumFlashGrenades, flashes);
	setNumber(NumFragGrenades, frags);
	if (ActiveGrenade && PlayerCharacter)
	{
		// the selected kind (0 frag, 1 flash), two pictures on when none is left
		const int kind = PlayerCharacter->GetCurrentGrenadeId() != 0 ? 1 : 0;
		ActiveGrenade->SetAnim(kind + ((kind ? flashes : frags) <= 0 ? 2 : 0), 0);
	}

	ShowControl(DamageDirection, false);
	ShowControl(GrenadeDirection, false);
	ShowControl(FlashGrenadeDirection, false);
	Engine->Render(1.0f, false);
	ShowControl(DamageDirection, true);
	if (DamageDirection)
		for (int i = 0; i < DamageSectorCount; ++i)
		{
			DamageDirection->SetAnim(i, 0);
			DamageDirection->SetAlpha((int)((float)DamageTimers[i] / 1000.0f * 255.0f));
			DamageDirection->Render(ctx);
		}
	ShowControl(GrenadeDirection, true);
	ShowControl(FlashGrenadeDirection, true);
	for (GameObject* grenade : GrenadeSlots)
	{
		if (!grenade)
			continue;
		const int sector = SectorOf(GetHorizontalDirectionRelativeToCharacterOrientation(grenade->GetPosition()));
		if (GrenadeDirection)
			GrenadeDirection->SetAnim(sector, 0);
		MenuControl* arrow = grenade->GetType() == FlashGrenadeType ? FlashGrenadeDirection : GrenadeDirection;
		if (arrow)
		{
			if (arrow != GrenadeDirection)
				arrow->SetAnim(sector, 0);
			arrow->Render(ctx);
		}
	}
}

int Hud::WeaponTotal(const Character& c, const Weapon* weapon)
{
	// a magazine and a reserve from records may each be near the int range's end
	return weapon ? ruv::core::clampToS32((long long)weapon->GetAmmo() + c.GetAmmo(weapon->GetAmmoType())) : 0;
}

void Hud::showWeaponSlots(const Character& c)
{
	Weapon* weapon = c.GetCurrentWeapon();
	if (c.IsOnTurret() || !weapon)
	{
		// a turret hides the slots; without a weapon they are left as they are
		if (c.IsOnTurret())
			for (MenuControl* slot : {WeaponSlot1, WeaponSlot2, ActiveWeaponSlot})
				ShowControl(slot, false);
		return;
	}
	for (MenuControl* slot : {WeaponSlot1, WeaponSlot2, ActiveWeaponSlot})
		ShowControl(slot, true);
	const int k = c.WeaponSlotIndex == 1 ? 1 : 0;
	if (ActiveWeaponSlot)
		ActiveWeaponSlot->SetAnim(k, 0);
	Weapon* secondary = c.GetSecondaryWeapon();
	const int current = WeaponTotal(c, weapon), other = WeaponTotal(c, secondary);
	const int first = k == 0 ? current : other, second = k == 0 ? other : current;
	if (WeaponSlot1)
		WeaponSlot1->SetAnim(first == 0 ? 2 : 1, 0);
	if (WeaponSlot2)
		WeaponSlot2->SetAnim(c.CarrySlotCount() <= 1 ? 0 : (second == 0 ? 2 : 1), 0);
}

void Hud::RefreshOverlays(int dt)
{
	++OverlayRefreshes;
	const int flashTime = PlayerCharacter ? HudCharacterQueries::Get().GetFlashTime(*PlayerCharacter) : 0;
	if (flashTime <= 0 && FlashOverlayAlpha > 0)
	{
		// 10 for every thirtieth of a second
		FlashOverlayAlpha -= 1000.0f * ((float)dt * 30.0f / 1000.0f) * 0.01f;
		if (FlashOverlayAlpha < 0)
		{
			FlashOverlayAlpha = 0;
			if (SoundManager::s_instance)
				SoundManager::s_instance->Stop(FlashRingingSound, 0);
		}
	}
	if (FlashOverlay)
		FlashOverlay->SetAlpha((int)FlashOverlayAlpha);
	RefreshDamage(dt);
}

void Hud::RefreshDamage(int)
{
	const float target = PlayerCharacter ? (1.0f - healthFraction(*PlayerCharacter)) * 100.0f : 0.0f;
	if (DamageOverlayLevel < target)
		DamageOverlayLevel = DamageOverlayLevel + 5 < target ? DamageOverlayLevel + 5 : target;
	else if (DamageOverlayLevel > target)
		DamageOverlayLevel = DamageOverlayLevel - 5 > target ? DamageOverlayLevel - 5 : target;
	if (!DamageOverlay)
		return;
	float alpha = 0;
	if (target < 70)
	{
		DamageOverlay->SetAnim(0, 0);
		alpha = DamageOverlayLevel / 70.0f * 0.8f * 255.0f;
	}
	else if (target <= 100)
	{
		DamageOverlay->SetAnim(1, 0);
		alpha = (0.5f + (DamageOverlayLevel - 70.0f) / 30.0f * 0.5f) * 255.0f;
	}
	DamageOverlay->SetAlpha((int)alpha);
	if (godMode())
		DamageOverlay->SetAlpha(0);
}

void Hud::DamageOverlay_Hit()
{
	DamageOverlayLevel = DamageOverlayLevel + 17 < 100 ? DamageOverlayLevel + 17 : 100;
	RecenterTimer = 3000;
}

void Hud::Flash() { FlashOverlayAlpha = 255; }

void Hud::RefreshDamageDirection(int dt)
{
	if (PlayerCharacter)
		for (int i = 0; i < PlayerCharacter->GetNumAttackers(); ++i)
			if (GameObject* attacker = PlayerCharacter->GetAttacker(i))
				DamageTimers[SectorOf(GetHorizontalDirectionRelativeToCharacterOrientation(attacker->GetPosition()))] =
					1000;
	for (int& t : DamageTimers)
		t -= dt;
}

void Hud::DamageDirectionAdd(float degrees) { DamageTimers[SectorOf(degrees)] = 1000; }

void Hud::DamageDirectionRemoveAll()
{
	for (int& t : DamageTimers)
		t = 0;
}

int Hud::GetDamageDirection(int sector) const
{
	return sector >= 0 && sector < DamageSectorCount ? DamageTimers[sector] : 0;
}

bool Hud::AddGrenadeInProximity(GameObject* grenade)
{
	if (!grenade || Multiplayer)
		return false;
	GameObject** empty = nullptr;
	for (GameObject*& slot : GrenadeSlots)
	{
		if (slot == grenade)
			return false;
		if (!slot && !empty)
			empty = &slot;
	}
	if (!empty)
		return false;
	*empty = grenade;
	++GrenadeCount;
	if (GrenadeThrowback)
	{
		GrenadeThrowback->Activate();
		GrenadeThrowback->SetVisible(true);
		return true;
	}
	if (GrenadeSelector)
		GrenadeSelector->SetAnim(6, 1);
	const int metatype = grenade->GetMetatype();
	if (FragGrenadeSelector && metatype == FragGrenadeMetatype)
		FragGrenadeSelector->SetAnim(6, 1);
	if (FlashGrenadeSelector && metatype == FlashGrenadeMetatype)
		FlashGrenadeSelector->SetAnim(6, 1);
	return true;
}

void Hud::RemoveGrenadeInProximity(GameObject* grenade)
{
	if (!grenade)
		return;
	for (GameObject*& slot : GrenadeSlots)
		if (slot == grenade)
		{
			slot = nullptr;
			if (GrenadeCount > 0)
				--GrenadeCount;
		}
}

void Hud::UpdateGrenadesInProximity(int)
{
	const HudCharacterQueries& ask = HudCharacterQueries::Get();
	for (GameObject* grenade : GrenadeSlots)
		if (grenade && (grenade->IsUnspawned() || !PlayerCharacter ||
		                   !ask.IsGrenadeInRange(*grenade, *PlayerCharacter)))
			RemoveGrenadeInProximity(grenade);
	int flash = 0, frag = 0;
	for (GameObject* grenade : GrenadeSlots)
		if (grenade)
			++(grenade->GetMetatype() == FlashGrenadeMetatype ? flash : frag);
	if (GrenadeCount == 0)
	{
		if (GrenadeSelector)
			GrenadeSelector->SetDefaultAnim(0);
		if (GrenadeThrowback)
		{
			GrenadeThrowback->DeActivate();
			GrenadeThrowback->SetVisible(false);
		}
	}
	if (!frag && FragGrenadeSelector)
		FragGrenadeSelector->SetDefaultAnim(0);
	if (!flash && FlashGrenadeSelector)
		FlashGrenadeSelector->SetDefaultAnim(0);
}

#include "game/objects/Character.h"

#include "engine/core/ruvMath.h"
#include "engine/scene/ICameraSceneNode.h"
#include "game/hud/Hud.h"
#include "game/objects/FPArms.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/TriggerZone.h"
#include "game/objects/Turret.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdio>

using ruv::core::vector3df;


// ---- starts

bool Character::StartAction_Shoot()
{
	if (IsPerformingAction())
		return false;
	CurrentAction = ACTION_SHOOT;
	return true;
}

bool Character::StartAction_Generic(int n)
{
	if (IsPerformingAction())
		return false;
	CurrentAction = ACTION_GENERIC + n;
	return true;
}

bool Character::StartAction_SwitchHand()
{
	if (IsPerformingAction())
		return false;
	CurrentAction = ACTION_SWITCH_HAND;
	return true;
}

bool Character::StartAction_DropCurrentWeapon()
{
	if (IsPerformingAction())
		return false;
	CurrentAction = ACTION_DROP_CURRENT_WEAPON;
	return true;
}

bool Character::StartAction_Reload()
{
	if (IsPerformingAction())
		return false;
	ExitIronSight(250);
	CurrentAction = ACTION_RELOAD;
	return true;
}

bool Character::StartAction_Melee()
{
	if (IsPerformingAction())
		return false;
	ExitIronSight(250);
	CurrentAction = ACTION_MELEE;
	return true;
}

bool Character::StartAction_SwapCurrentWeapon(Weapon*)
{
	if (IsPerformingAction())
		return false;
	ExitIronSight(250);
	CurrentAction = ACTION_SWAP_CURRENT_WEAPON;
	return true;
}

bool Character::StartAction_SwitchWeapon()
{
	if (CarrySlotCount() < 2 || IsPerformingAction() || IsAttached())
		return false;
	ExitIronSight(250);
	CurrentAction = ACTION_SWITCH_WEAPON;
	return true;
}

bool Character::StartAction_GrabGrenade()
{
	ExitIronSight(250);
	CurrentAction = ACTION_GRAB_GRENADE;
	return true;
}

bool Character::StartAction_GrabFlashGrenade()
{
	ExitIronSight(250);
	CurrentAction = ACTION_GRAB_FLASH_GRENADE;
	return true;
}

bool Character::StartAction_ReleaseGrenade()
{
	CurrentAction = ACTION_RELEASE_GRENADE;
	return true;
}

bool Character::StartAction_ThrowGrenadeFromScreenPos()
{
	CurrentAction = ACTION_THROW_GRENADE;
	ThrownBack = false;
	return true;
}

int Character::findWeaponSlot(int weaponId) const
{
	for (int i = 0; i < WeaponCount; ++i)
		if (Weapons[i] && Weapons[i]->GetWeaponId() == weaponId)
			return i;
	return -1;
}

bool Character::StartAction_SwapWeapon(int weaponId)
{
	if (IsPerformingAction())
		return false;
	PendingWeaponSlot = findWeaponSlot(weaponId);
	if (PendingWeaponSlot < 0)
		return false;
	if (PendingWeaponSlot == CurrentWeaponSlot || IsIdWeaponUnlocked(PendingWeaponSlot))
	{
		// an owned weapon gives its rounds instead; only a trigger zone is asked for them
		Weapon* w = Weapons[PendingWeaponSlot];
		if (Triggerer && Triggerer->GetType() == TYPE_TRIGGER_ZONE)
		{
			const int n = static_cast<TriggerZone*>(Triggerer)->SwitchButtonFromWeapons(weaponId, weaponId, 0, false);
			AddAmmo(w->GetAmmoType(), n);
			// only the player's pickups show on the HUD
			if (n > 0 && PlayerFlag)
				if (Hud* h = GetHud())
				{
					static const char* const frames[] = {"ammo", "shell", "rocket"};
					const int type = w->GetAmmoType();
					char text[16];
					std::snprintf(text, sizeof text, "+%d", n);
					// at the maximum the HUD shows localized string 4 instead of the amount
					h->ShowAmmoPickup(type >= 0 && type < 3 ? frames[type] : "bullet",
						IsFullOfAmmo(type) ? nullptr : text);
				}
		}
		PendingWeaponSlot = -1;
		return false;
	}
	ExitIronSight(250);
	CurrentAction = ACTION_SWAP_WEAPON;
	return PendingWeaponSlot != CurrentWeaponSlot;
}

bool Character::StartAction_ReceiveWeapon(int weaponId, bool second)
{
	PendingWeaponSlot = SlotToGiveUp = -1;
	CurrentAction = ACTION_NONE;
	PendingWeaponSlot = findWeaponSlot(weaponId);
	if (PendingWeaponSlot < 0)
		return false;
	const int carry = CarrySlotCount();
	if (carry > 1 && UnlockedFlags)
	{
		int seen = 0;
		for (int i = 0; i < carry && i < WeaponCount; ++i)
			if (UnlockedFlags[i] && ++seen == (second ? 1 : 2))
			{
				SlotToGiveUp = i;
				break;
			}
	}
	ExitIronSight(250);
	CurrentAction = ACTION_RECEIVE_WEAPON;
	return true;
}

// ---- ends and performs

void Character::EndAction_SwapWeapon()
{
	endAction(ACTION_SWAP_WEAPON);
	PendingWeaponSlot = -1;
}

void Character::EndAction_ReceiveWeapon()
{
	endAction(ACTION_RECEIVE_WEAPON);
	PendingWeaponSlot = -1;
}

int Character::CarrySlotCount() const
{
	return AvailableWeaponCount < 0 ? WeaponCount : AvailableWeaponCount;
}

void Character::SwitchWeaponSlot()
{
	++WeaponSlotIndex;
	if (WeaponSlotIndex >= CarrySlotCount())
		WeaponSlotIndex = 0;
}

void Character::PerformAction_SwitchWeapon()
{
	if (WeaponCount <= 0 || !UnlockedFlags)
		return;
	// the next owned weapon; none owned leaves the hand as it is
	for (int step = 1; step <= WeaponCount; ++step)
	{
		const int i = ((CurrentWeaponSlot < 0 ? -1 : CurrentWeaponSlot) + step) % WeaponCount;
		if (UnlockedFlags[i])
		{
			CurrentWeaponSlot = i;
			break;
		}
	}
	SwitchWeaponSlot();
	UpdateWeaponSpawn();
}

void Character::PerformAction_SwapWeapon()
{
	CurrentAction = ACTION_NONE;
	if (PendingWeaponSlot < 0 || PendingWeaponSlot >= WeaponCount || !UnlockedFlags)
		return;
	Weapon* old = GetCurrentWeapon();
	const bool drops = CarrySlotCount() >= 2;
	int dropped = 0;
	if (drops && old)
	{
		dropped = old->GetAmmo();
		old->SetAmmo(0);
	}
	else if (!drops)
	{
		AvailableWeaponCount = CarrySlotCount() + 1;
		++WeaponSlotIndex;
		if (WeaponSlotIndex >= AvailableWeaponCount)
			WeaponSlotIndex = 0;
	}
	if (drops && CurrentWeaponSlot >= 0 && CurrentWeaponSlot < WeaponCount)
		UnlockedFlags[CurrentWeaponSlot] = 0;
	CurrentWeaponSlot = PendingWeaponSlot;
	UnlockedFlags[CurrentWeaponSlot] = 1;
	Weapon* picked = Weapons[CurrentWeaponSlot];
	int rounds = 0;
	if (Triggerer && Triggerer->GetType() == TYPE_TRIGGER_ZONE && picked)
		rounds = static_cast<TriggerZone*>(Triggerer)->SwitchButtonFromWeapons(
			old ? old->GetWeaponId() : -1, picked->GetWeaponId(), dropped, !drops);
	if (picked)
	{
		if (rounds > picked->GetMaxAmmo())
		{
			if (picked->Metatype != RocketLauncher)
				picked->SetAmmo(picked->GetMaxAmmo());
			AddAmmo(picked->GetAmmoType(), ruv::core::clampToS32((long long)rounds - picked->GetMaxAmmo()));
		}
		else
			picked->SetAmmo(rounds);
	}
	UpdateWeaponSpawn();
}

void Character::PerformAction_ReceiveWeapon()
{
	if (PendingWeaponSlot < 0 || PendingWeaponSlot >= WeaponCount || !UnlockedFlags)
		return;
	if (SlotToGiveUp >= 0 && SlotToGiveUp < WeaponCount)
		UnlockedFlags[SlotToGiveUp] = 0;
	CurrentWeaponSlot = PendingWeaponSlot;
	UnlockedFlags[CurrentWeaponSlot] = 1;
	if (Weapon* w = GetCurrentWeapon())
		w->SetAmmo(w->GetMaxAmmo());
	UpdateWeaponSpawn();
}

void Character::PerformAction_GrabCurrentWeapon()
{
	// with no weapons there is nothing to grab
	CurrentWeaponSlot = WeaponCount > 0 ? 0 : -1;
	UpdateWeaponSpawn();
	CurrentAction = ACTION_NONE;
}

void Character::PerformAction_DropCurrentWeapon()
{
	CurrentWeaponSlot = -1;
	UpdateWeaponSpawn();
	CurrentAction = ACTION_NONE;
}

void Character::PerformAction_SwitchHand(bool right)
{
	Weapon* w = GetCurrentWeapon();
	if (w && right != RightHand)
	{
		w->AttachTo(this, right ? "HandGunHold" : "HandLeftGunHold", nullptr, true);
		RightHand = right;
	}
	CurrentAction = ACTION_NONE;
}

void Character::PerformAction_ReleaseGrenade()
{
	if (GrenadeInHand && PlayerFlag)
		GrenadeInHand->ProcessScriptInstruction(120, FLAG_OVERLAY);
	forgetHeld(GrenadeInHand);
	CurrentAction = ACTION_NONE;
}

Weapon* Character::GetSecondaryWeapon() const
{
	if (WeaponCount <= 0 || !UnlockedFlags)
		return nullptr;
	for (int step = 1; step <= WeaponCount; ++step)
	{
		const int i = ((CurrentWeaponSlot < 0 ? -1 : CurrentWeaponSlot) + step) % WeaponCount;
		if (UnlockedFlags[i])
			return Weapons[i];
	}
	return nullptr;
}

void Character::Crouch()
{
	if (Crouched || (BehaviourFlags & BEHAVIOUR_STAND))
		return;
	Crouched = true;
	CrouchChanged = true;
	if (PlayerFlag)
		if (Hud* h = GetHud())
			h->SetCrouchAnim(true);
	CurrentAction = ACTION_NONE;
}

void Character::Stand()
{
	if (!Crouched || (BehaviourFlags & BEHAVIOUR_CROUCH))
		return;
	Crouched = false;
	CrouchChanged = true;
	if (PlayerFlag)
		if (Hud* h = GetHud())
			h->SetCrouchAnim(false);
	CurrentAction = ACTION_NONE;
}

// ---- iron sight

bool Character::IsInIronSight() const
{
	Weapon* w = GetCurrentWeapon();
	return w && w->HasCameraFocus();
}

void Character::EnterIronSight(int ms)
{
	Weapon* w = GetCurrentWeapon();
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	if (!w || !w->GetCamera() || !smgr || !FirstPersonCamera || smgr->getActiveCamera() != FirstPersonCamera)
		return;
	smgr->setActiveCameraWithInterpolation(w->GetCamera(), ms);
}

void Character::ExitIronSight(int ms)
{
	Weapon* w = GetCurrentWeapon();
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	if (!w || !w->HasCameraFocus() || !FirstPersonCamera)
		return;
	if (smgr)
	{
		if (ms > 0)
			smgr->setActiveCameraWithInterpolation(FirstPersonCamera, ms);
		else
			smgr->setActiveCamera(FirstPersonCamera);
	}
}

// ---- turrets

void Character::FindTurret()
{
	if (!TurretZoneFound)
		return;
	GameObject* turret = TurretZoneFound->GetTarget();
	if (turret && !turret->IsActive())
		turret->Activate(this, true);
	TurretZoneInUse = TurretZoneFound;
	Target = TurretZoneFound;
}

void Character::ResetTurret()
{
	TurretZoneInUse = TurretSpot = nullptr;
}

bool Character::StartAction_GrabTurret(GameObject* spot)
{
	// a null spot grabs nothing
	if (!spot || (IsPerformingAction() && !IsPerformingAction_Generic()))
		return false;
	TurretSpot = spot;
	if (!PlayerFlag && TurretZoneInUse)
	{
		if (GameObject* turret = TurretZoneInUse->GetTarget())
			turret->Trigger(this, 1, nullptr);
		TurretZoneInUse->Activate(this, false);
	}
	if (MountedWeapon)
	{
		MountedWeapon->SetPosition(spot->GetPosition());
		MountedWeapon->SetRotation(spot->GetRotation());
		if (MountedWeapon->GetType() == TYPE_TURRET)
			static_cast<Turret*>(MountedWeapon)->Heat = 0;
		MountedWeapon->InitRoom();
		MountedWeapon->Synchronize3dObject();
	}
	if (PlayerFlag)
	{
		ExitIronSight(250);
		if (Hud* h = GetHud())
			h->ActivateTurretDisplay();
	}
	else
	{
		const vector3df& p = spot->GetPosition();
		const float heading = spot->GetRotation().Y;
		Position = vector3df(p.X + 105 * std::sin(heading), p.Y, p.Z - 105 * std::cos(heading));
		Rotation = spot->GetRotation();
		SnapOnFloor();
	}
	CurrentAction = ACTION_GRAB_TURRET;
	if (!TurretZoneInUse)
		TurretZoneInUse = spot;
	return true;
}

void Character::PerformAction_GrabTurret(int ms)
{
	OnTurret = true;
	UpdateWeaponSpawn();
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	if (PlayerFlag && smgr && FirstPersonCamera && smgr->getActiveCamera() == FirstPersonCamera && MountedWeapon &&
		MountedWeapon->GetCamera())
		smgr->setActiveCameraWithInterpolation(MountedWeapon->GetCamera(), Mounted ? 0 : ms);
}

void Character::EndAction_GrabTurret()
{
	if (CurrentAction != ACTION_GRAB_TURRET)
		return;
	CurrentAction = ACTION_NONE;
	if (PlayerFlag && TurretSpot)
	{
		Position = TurretSpot->GetPosition();
		Rotation = TurretSpot->GetRotation();
		if (Arms)
		{
			Arms->SetPosition(Position);
			Arms->SetRotation(Rotation);
		}
	}
}

bool Character::StartAction_ReleaseTurret(GameObject* spot, bool snap)
{
	if (IsPerformingAction() && !IsPerformingAction_Generic())
		return false;
	(void)spot;
	Turret* turret = MountedWeapon && MountedWeapon->GetType() == TYPE_TURRET ? static_cast<Turret*>(MountedWeapon)
																			   : nullptr;
	if (PlayerFlag && !Mounted)
	{
		if (snap && TurretZoneInUse)
		{
			Position = TurretZoneInUse->GetPosition();
			Rotation = TurretZoneInUse->GetRotation();
			if (Arms)
			{
				Arms->SetPosition(Position);
				Arms->SetRotation(Rotation);
			}
		}
		if (Hud* h = GetHud())
		{
			h->ActivateNormalDisplay();
			h->SetCrouchAnim(Crouched);
		}
		if (turret)
			turret->ResetTurretRotation();
		TurretZoneInUse = nullptr;
	}
	else if (PlayerFlag && MountedWeapon)
	{
		const vector3df& p = MountedWeapon->GetPosition();
		const float heading = MountedWeapon->GetRotation().Y;
		Position = vector3df(p.X + 105 * std::sin(heading), p.Y - 10, p.Z - 105 * std::cos(heading));
		Rotation = MountedWeapon->GetRotation();
		if (Arms)
		{
			Arms->SetPosition(Position);
			Arms->SetRotation(Rotation);
		}
	}
	else if (!PlayerFlag)
	{
		if (TurretZoneInUse)
		{
			if (GameObject* t = TurretZoneInUse->GetTarget())
				t->Trigger(this, 0, nullptr);
			TurretZoneInUse->Activate(this, true);
		}
		if (turret)
			turret->ResetTurretRotation();
	}
	TurretSpot = nullptr;
	CurrentAction = ACTION_RELEASE_TURRET;
	return true;
}

void Character::PerformAction_ReleaseTurret(int ms)
{
	if (PlayerFlag)
		ExitIronSight(ms);
	OnTurret = false;
	if (MountedWeapon && MountedWeapon->GetType() == TYPE_TURRET)
		Rotation = static_cast<Turret*>(MountedWeapon)->GetTurretRotationY();
	if (!Mounted)
		UpdateWeaponSpawn();
}

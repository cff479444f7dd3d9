#pragma once

#include "game/objects/Character.h"
#include "game/objects/Weapon.h"

namespace kvtest
{

//! Puts the weapon in the character's hand as its mounted weapon, the one a character holds
//! before its slots (null: empty hands).
inline void PutInHand(Character& c, Weapon* w)
{
	c.MountedWeapon = w;
	c.Mounted = w != nullptr;
}

//! A gun in a character's hand: one accuracy band that reaches every distance, aimed at the
//! holder's shooting target (the character's own hook, set for the gun's lifetime).
struct HeldGun
{
	Weapon gun;

	HeldGun(Character& holder, int accuracy, int range = 100000)
	{
		gun.Owner = &holder;
		gun.BandCount = 1;
		gun.Accuracy[0] = accuracy;
		gun.Thresholds[0] = range;
		gun.MaxBandDistance = range;
		Saved = Weapon::s_owner.GetCurrentTarget;
		Weapon::s_owner.GetCurrentTarget = [](const GameObject* o) -> GameObject* {
			return static_cast<const Character*>(o)->EnemyTarget;
		};
	}
	~HeldGun()
	{
		gun.Owner = nullptr;
		Weapon::s_owner.GetCurrentTarget = Saved;
	}
	HeldGun(const HeldGun&) = delete;
	HeldGun& operator=(const HeldGun&) = delete;

private:
	GameObject* (*Saved)(const GameObject*) = nullptr;
};

} // namespace kvtest

#ifndef GAME_OBJECTS_WEAPON_H_INCLUDED
#define GAME_OBJECTS_WEAPON_H_INCLUDED

#include "game/objects/GameObject.h"

//! A character's weapon, as far as the HUD's reticle and the weapon states read it.
class Weapon : public GameObject
{
public:
	static constexpr int MaxWeaponIds = 16;

	Weapon() : GameObject(TYPE_WEAPON) {}
	Weapon(GameObject* owner, World& world) : GameObject(TYPE_WEAPON, owner, world) {}
	//! The current aiming-cone radius in screen pixels.
	float GetConeRadius() const { return ConeRadius; }
	//! 0 to 15, -1 none: selects the weapon's animations in weapon states.
	int GetWeaponId() const { return WeaponId; }

	int WeaponId = -1;
	//! appended to animation prefixes; names of the weapon's animations contain it
	const char* AnimSuffix = nullptr;
	//! Plays the shoot animation once (recorded until the weapon's model lands).
	void SwitchToShootAnim() { ++ShootAnimsStarted; }

	float ConeRadius = 0;
	//! rounds in the magazine
	int Ammo = 0;
	int ShootAnimsStarted = 0;

	// what its holder's aim and hit roll read
	//! ms its holder aims before its shots count
	int AimTime = 0;
	//! the largest distance of its accuracy table
	int Range = 0;
	//! hit chance in percent
	float GetAccuracy() const { return Accuracy; }
	float Accuracy = 0;
};

#endif

#ifndef GAME_OBJECTS_WEAPON_H_INCLUDED
#define GAME_OBJECTS_WEAPON_H_INCLUDED

//! A character's weapon, as far as the HUD's reticle and the animation events read it.
class Weapon
{
public:
	//! The current aiming-cone radius in screen pixels.
	float GetConeRadius() const { return ConeRadius; }
	//! Plays the shoot animation once (recorded until the weapon's model lands).
	void SwitchToShootAnim() { ++ShootAnimsStarted; }

	float ConeRadius = 0;
	//! rounds in the magazine
	int Ammo = 0;
	int ShootAnimsStarted = 0;
};

#endif

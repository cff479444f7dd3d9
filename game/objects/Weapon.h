#ifndef GAME_OBJECTS_WEAPON_H_INCLUDED
#define GAME_OBJECTS_WEAPON_H_INCLUDED

//! A character's weapon, as far as the HUD's reticle reads it.
class Weapon
{
public:
	//! The current aiming-cone radius in screen pixels.
	float GetConeRadius() const { return ConeRadius; }

	float ConeRadius = 0;
};

#endif

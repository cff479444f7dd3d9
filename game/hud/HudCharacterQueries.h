#ifndef GAME_HUD_HUDCHARACTERQUERIES_H_INCLUDED
#define GAME_HUD_HUDCHARACTERQUERIES_H_INCLUDED

// What the HUD asks of characters beyond what they answer themselves: their
// head, their sight and their health bar. The defaults answer from what a
// character holds; a character model with more can register its own.

#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"

class Character;
class GameObject;
class World;

class HudCharacterQueries
{
public:
	virtual ~HudCharacterQueries() {}

	//! The head (the character's eye point).
	virtual ruv::core::vector3df GetHeadPosition(const Character& c) const;
	//! Whether the viewer's sight ray from its head reaches the target's middle; hit is what the
	//! ray met first (the target itself when clear).
	virtual bool TestLineOfSight(const Character& viewer, const Character& target, GameObject*& hit) const;
	//! The 3D model was synchronised last frame: the character stands in a room that was drawn.
	virtual bool IsModelSynchronised(const Character& c) const;
	//! The 3D model was drawn last frame: inside the view its room was drawn through.
	virtual bool IsModelDrawn(const Character& c) const;
	virtual float GetHealth(const Character& c) const;
	virtual int GetMaxHealth(const Character& c) const;
	//! The level record asks for a health bar over the character.
	virtual bool HasHealthBar(const Character& c) const;
	//! A match character whose name shows its side's colour.
	virtual bool IsSideColoured(const Character&) const { return false; }
	//! Milliseconds the character stays blinded by a flash.
	virtual int GetFlashTime(const Character& c) const;
	//! A live grenade near enough to warn the character.
	virtual bool IsGrenadeInRange(const GameObject& grenade, const Character& c) const;
	//! The screen position of a point of the world; (-1, -1) when none.
	virtual ruv::core::vector2df GetScreenPosition(World* world, const ruv::core::vector3df& p) const;

	//! The registered answers; the defaults when none is.
	static const HudCharacterQueries& Get();
	static void Register(const HudCharacterQueries* queries);
};

#endif

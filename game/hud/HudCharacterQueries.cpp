#include "game/hud/HudCharacterQueries.h"

#include "game/objects/Character.h"
#include "game/objects/Grenade.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"

namespace
{
const HudCharacterQueries s_defaults;
const HudCharacterQueries* s_registered = nullptr;
} // namespace

ruv::core::vector3df HudCharacterQueries::GetHeadPosition(const Character& c) const { return c.GetHeadPosition(); }

bool HudCharacterQueries::TestLineOfSight(const Character& viewer, const Character& target, GameObject*& hit) const
{
	// the viewer's ray from its head to the target's middle, through the rooms and closed doors as
	// every sight ray goes; the cast only sets the viewer's own shootable flag aside while it runs.
	// Not to its feet: a ray ending on the floor it stands on meets that floor as near as the
	// target, and the rounding then hid a character in plain view.
	Character& caster = const_cast<Character&>(viewer);
	const ruv::core::vector3df head = GetHeadPosition(viewer);
	PhysicalMap::CollisionResult result;
	const bool clear =
		caster.TestLineOfSight(const_cast<Character*>(&target), target.GetBellyPosition() - head, head, result);
	hit = result.object;
	return clear;
}

bool HudCharacterQueries::IsModelSynchronised(const Character& c) const { return c.ModelSynchronised; }

bool HudCharacterQueries::IsModelDrawn(const Character& c) const { return c.ModelDrawn; }

float HudCharacterQueries::GetHealth(const Character& c) const { return (float)c.GetHealth(); }

int HudCharacterQueries::GetMaxHealth(const Character& c) const { return c.MaxHealth; }

bool HudCharacterQueries::HasHealthBar(const Character& c) const { return c.ShowHealthBar; }

int HudCharacterQueries::GetFlashTime(const Character& c) const { return c.FlashTimer; }

bool HudCharacterQueries::IsGrenadeInRange(const GameObject& grenade, const Character& c) const
{
	return (grenade.GetPosition() - c.GetPosition()).getLength() < Grenade::WarningRange;
}

ruv::core::vector2df HudCharacterQueries::GetScreenPosition(World* world, const ruv::core::vector3df& p) const
{
	CustomSceneManager* scene = world ? world->GetSceneManager() : nullptr;
	return scene ? scene->GetScreenPosition(p) : ruv::core::vector2df(-1, -1);
}

const HudCharacterQueries& HudCharacterQueries::Get() { return s_registered ? *s_registered : s_defaults; }

void HudCharacterQueries::Register(const HudCharacterQueries* queries) { s_registered = queries; }

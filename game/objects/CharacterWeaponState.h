#ifndef GAME_OBJECTS_CHARACTERWEAPONSTATE_H_INCLUDED
#define GAME_OBJECTS_CHARACTERWEAPONSTATE_H_INCLUDED

#include "game/objects/GameObjectState.h"

class Weapon;

namespace Structs
{

//! A state whose animations depend on the weapon held (type 21).
struct CharacterWeaponState : GameObjectState
{
	char* weaponAnimNames;
};

} // namespace Structs

//! Main and secondary sets indexed by weapon id, and one set of the weapon's own animations per id.
class CharacterWeaponState : public GameObjectState
{
public:
	static constexpr int MaxWeapons = 16;

	CharacterWeaponState(StateAutomat& machine, const Structs::CharacterWeaponState& record, GameObject& object);
	void FreeData() override;
	void ResolveAnims(GameObject& object) override;

	const Structs::CharacterWeaponState& GetWeaponRecord() const
	{
		return *static_cast<const Structs::CharacterWeaponState*>(Record);
	}
	bool HasWeaponAnim() const { return GetWeaponRecord().weaponAnimNames != nullptr; }
	int GetAnimIdFromWeapon(const Weapon& weapon) const;
	int GetSecAnimIdFromWeapon(const Weapon& weapon) const;
	int GetWeaponAnimIdFromWeapon(const Weapon& weapon) const;

	GameObjectStateAnimId WeaponAnims[MaxWeapons];
};

#endif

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

	//! The character whose weapons choose the animations: the object itself, or the owner of
	//! first-person arms; null for any other object.
	static GameObject* GetCharacter(GameObject& object);
	//! The character's weapons in the order they were spawned (its owned weapon objects of the
	//! level), at most capacity of them.
	static int GetCharacterWeapons(GameObject& character, Weapon** out, int capacity);
	//! Per weapon, the shortest resolved name holding its animation suffix goes to the position of
	//! its id; out has MaxWeapons positions, the rest empty.
	static void SortByWeaponIds(const GameObjectStateAnimId::AnimNames& resolved, Weapon* const* weapons, int count,
		GameObjectStateAnimId::AnimNames& out);
	static void AddSortedWeapon(const GameObjectStateAnimId::AnimNames& resolved, const Weapon& weapon,
		GameObjectStateAnimId::AnimNames& out);

	GameObjectStateAnimId WeaponAnims[MaxWeapons];
};

#endif

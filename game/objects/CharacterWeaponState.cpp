#include "game/objects/CharacterWeaponState.h"

#include "game/memory/MemoryHooks.h"
#include "game/objects/GameObject.h"
#include "game/objects/Weapon.h"

CharacterWeaponState::CharacterWeaponState(StateAutomat& machine, const Structs::CharacterWeaponState& record,
	GameObject& object)
	: GameObjectState(machine, record, object)
{
}

void CharacterWeaponState::FreeData()
{
	Structs::CharacterWeaponState& r = const_cast<Structs::CharacterWeaponState&>(GetWeaponRecord());
	CustomFree(r.weaponAnimNames);
	r.weaponAnimNames = nullptr;
	GameObjectState::FreeData();
}

void CharacterWeaponState::ResolveAnims(GameObject& object)
{
	// the sets are sorted by the weapons a character holds; the character's weapon lists join
	// with the character's inventory, until then every position stays empty
	GameObjectStateAnimId::AnimNames empty;
	empty.count = MaxWeapons;
	for (auto& name : empty.names)
		name[0] = 0;
	Main.ResolveAnimIds(object, empty, true);
	Secondary.ResolveAnimIds(object, empty, true);
}

int CharacterWeaponState::GetAnimIdFromWeapon(const Weapon& weapon) const { return Main.GetAnimId(weapon.GetWeaponId()); }

int CharacterWeaponState::GetSecAnimIdFromWeapon(const Weapon& weapon) const
{
	return Secondary.GetAnimId(weapon.GetWeaponId());
}

int CharacterWeaponState::GetWeaponAnimIdFromWeapon(const Weapon& weapon) const
{
	const int id = weapon.GetWeaponId();
	return id >= 0 && id < MaxWeapons ? WeaponAnims[id].GetAnimId() : -1;
}

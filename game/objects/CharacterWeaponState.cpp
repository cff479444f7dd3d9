#include "game/objects/CharacterWeaponState.h"

#include "game/memory/MemoryHooks.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Weapon.h"
#include "game/world/World.h"

#include <cstring>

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

GameObject* CharacterWeaponState::GetCharacter(GameObject& object)
{
	if (object.GetType() == GameObject::TYPE_CHARACTER)
		return &object;
	GameObject* owner = object.GetOwner();
	if (object.GetType() == GameObject::TYPE_FP_ARMS && owner && owner->GetType() == GameObject::TYPE_CHARACTER)
		return owner;
	return nullptr;
}

int CharacterWeaponState::GetCharacterWeapons(GameObject& character, Weapon** out, int capacity)
{
	World* world = character.GetWorld();
	GameObjectManager* objects = world ? world->GetObjects() : nullptr;
	GameObject* found[MaxWeapons + 1];
	const int max = capacity < MaxWeapons + 1 ? capacity : MaxWeapons + 1;
	const int n = objects ? objects->GetOwnedObjects(&character, found, max, GameObject::TYPE_WEAPON) : 0;
	for (int i = 0; i < n; ++i)
		out[i] = static_cast<Weapon*>(found[i]);
	return n;
}

void CharacterWeaponState::AddSortedWeapon(const GameObjectStateAnimId::AnimNames& resolved, const Weapon& weapon,
	GameObjectStateAnimId::AnimNames& out)
{
	const int id = weapon.GetWeaponId();
	// an id outside the positions, or a weapon without suffix, names no animation
	if (id < 0 || id >= MaxWeapons || !weapon.AnimSuffix || !*weapon.AnimSuffix)
		return;
	int best = -1;
	size_t bestLength = 0;
	for (int i = 0; i < resolved.count; ++i)
	{
		if (!std::strstr(resolved.names[i], weapon.AnimSuffix))
			continue;
		const size_t length = std::strlen(resolved.names[i]);
		if (best < 0 || length < bestLength)
		{
			best = i;
			bestLength = length;
		}
	}
	if (best >= 0)
		std::memcpy(out.names[id], resolved.names[best], bestLength + 1);
}

void CharacterWeaponState::SortByWeaponIds(const GameObjectStateAnimId::AnimNames& resolved, Weapon* const* weapons,
	int count, GameObjectStateAnimId::AnimNames& out)
{
	out.count = MaxWeapons;
	for (int i = 0; i < MaxWeapons; ++i)
		out.names[i][0] = 0;
	for (int i = 0; i < count; ++i)
		if (weapons[i])
			AddSortedWeapon(resolved, *weapons[i], out);
}

void CharacterWeaponState::ResolveAnims(GameObject& object)
{
	GameObject* character = GetCharacter(object);
	// any other object keeps its sets empty
	if (!character)
		return;
	Weapon* weapons[MaxWeapons + 1];
	const int count = GetCharacterWeapons(*character, weapons, MaxWeapons + 1);
	const Structs::CharacterWeaponState& r = GetWeaponRecord();
	GameObjectStateAnimId::AnimNames resolved;
	GameObjectStateAnimId::AnimNames sorted;
	GameObjectStateAnimId* sets[] = {&Main, &Secondary};
	const char* texts[] = {r.animNames, r.crouchAnimNames};
	for (int k = 0; k < 2; ++k)
	{
		if (!GameObjectStateAnimId::ResolveAnimNames(texts[k], object, resolved))
			resolved.count = 0;
		SortByWeaponIds(resolved, weapons, count, sorted);
		sets[k]->ResolveAnimIds(object, sorted, true);
	}
	for (int i = 0; i < count; ++i)
	{
		const int id = weapons[i]->GetWeaponId();
		if (id >= 0 && id < MaxWeapons)
			WeaponAnims[id].ResolveAnims(r.weaponAnimNames, *weapons[i]);
	}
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

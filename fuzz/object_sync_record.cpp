// Feeds arbitrary bytes as received multiplayer records into a remote object (seven bytes) and a
// remote character with two weapons (eleven bytes), in turn, with an update after each; the first
// byte chooses the interpolation and whether this device hosts the match. Aborts when a position
// or the health is not finite, a received floor outside the level's floors is kept, or a received
// slot or attacker falls outside the character's weapons and the match's players.
#include "fuzz/GameContentFuzz.h"
#include "game/memory/MemoryHooks.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 16))
		return 0;
	kvfuzz::GameContent::get();
	WorldDescriptor none;
	World level(none, -1);
	level.objects = new GameObjectManager(level);
	level.objects->AddListener(&level);
	StateAutomat::Interface owner;
	StateAutomat machine(owner, nullptr);
	Structs::Gameplay record{};
	record.subAutomat = -1;
	Gameplay* play = new Gameplay(machine, record);
	play->m_sync = new WorldSynchronizer(level);
	play->m_sync->Server = size && (data[0] & 8);
	GameObject* prop = new GameObject(GameObject::TYPE_OBJECT, nullptr, level);
	Character* player = new Character(nullptr, level);
	Character* attacker = new Character(nullptr, level);
	level.objects->Add(attacker);
	play->m_sync->SetNetworkObject(2, attacker);
	// two weapon slots, both unlocked
	player->WeaponCount = 2;
	player->Weapons = (Weapon**)CustomAlloc(2 * sizeof(Weapon*));
	player->UnlockedFlags = (int*)CustomAlloc(2 * sizeof(int));
	for (int i = 0; i < 2; ++i)
	{
		player->Weapons[i] = new Weapon(player, level);
		level.objects->Add(player->Weapons[i]);
		player->UnlockedFlags[i] = 1;
	}
	player->Health = (float)(player->MaxHealth = 100);
	player->BehaviourFlags = Character::BEHAVIOUR_DAMAGEABLE;
	GameObject* remotes[2] = {prop, player};
	for (GameObject* o : remotes)
	{
		level.objects->Add(o);
		o->Initialize();
		o->Flags |= GameObject::FLAG_REMOTE;
		int n = 0;
		o->MP_CreateSyncState(n);
		o->NetInterpolation = size ? (float)(data[0] % 5) / 4.0f : 1.0f;
	}
	size_t at = 1;
	for (int turn = 0;; ++turn)
	{
		GameObject* o = remotes[turn % 2];
		const size_t n = o == player ? Character::SyncStateSize : 7;
		if (at + n > size)
			break;
		o->MP_SyncStateFrom(data + at);
		at += n;
		level.time += 300;
		level.objects->UpdateGameObjects(30);
		unsigned char out[Character::SyncStateSize];
		o->State |= GameObject::STATE_FORCE_MP_SYNC;
		o->MP_SyncStateTo(out);
		const ruv::core::vector3df& p = o->GetPosition();
		if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z) || !std::isfinite(o->GetRotation().Y))
			std::abort();
		if (o->GetFloor().floor != -1)
			std::abort();
		if (!std::isfinite(player->Health) || player->CurrentWeaponSlot < -1 || player->CurrentWeaponSlot > 1)
			std::abort();
		if (player->LastAttacker && player->LastAttacker != attacker)
			std::abort();
	}
	delete play;
	return 0;
}

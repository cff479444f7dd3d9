// Reads arbitrary bytes as a level's object resource into a level without scene (null driver),
// initialises the objects and runs a few frames; characters fight for 30 frames (each shoots at
// the next and is hit). Aborts when more objects are kept than the bytes could describe, a name is
// longer than the input, a position or health is not finite, or a character's slot or health
// leaves its range.
#include "fuzz/GameContentFuzz.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::GameContent& content = kvfuzz::GameContent::get();
	content.write("data/r0", data, size);
	WorldDescriptor none;
	World level(none, -1);
	level.objects = new GameObjectManager(level);
	level.objects->AddListener(&level);
	level.objects->Load(0);
	// a record holds at least 33 integers; what characters spawn has an owner
	int loaded = 0;
	bool characters = false;
	for (GameObject* o = level.objects->GetHead(); o; o = o->Next)
	{
		loaded += o->GetOwner() ? 0 : 1;
		characters = characters || o->GetType() == GameObject::TYPE_CHARACTER;
	}
	if ((long long)loaded * 33 * 4 > (long long)size)
		std::abort();
	level.objects->InitializeGameObjects();
	for (int frame = 0; frame < (characters ? 30 : 3); ++frame)
	{
		level.time += 30;
		Character* previous = nullptr;
		for (GameObject* o = level.objects->GetHead(); o; o = o->Next)
		{
			if (o->GetType() != GameObject::TYPE_CHARACTER)
				continue;
			Character* c = static_cast<Character*>(o);
			if (previous)
			{
				c->EnemyTarget = previous;
				c->PerformAction_Shoot();
				previous->DamageHealth(c, (float)(frame % 7), frame % 3 == 0, false);
				c->AddAmmo(frame % 6 - 1, frame);
				c->TakeAmmo(frame % 6 - 1, 3);
				c->PerformAction_SwitchWeapon();
				if (previous->GetHealth() <= 0)
					previous->Respawn();
			}
			previous = c;
		}
		level.objects->UpdateGameObjects(30);
		level.objects->Synchronize3dObjects();
	}
	for (GameObject* o = level.objects->GetHead(); o; o = o->Next)
	{
		if (o->GetType() == GameObject::TYPE_CHARACTER)
		{
			const Character* c = static_cast<const Character*>(o);
			if (!std::isfinite(c->Health) || c->Health < 0 || c->CurrentWeaponSlot < -1 ||
				c->CurrentWeaponSlot >= (c->WeaponCount > 0 ? c->WeaponCount : 1) || c->AttackerCount < 0 ||
				c->AttackerCount > Character::MaxAttackers)
				std::abort();
		}
		if (o->GetName() && std::strlen(o->GetName()) > size)
			std::abort();
		const ruv::core::vector3df& p = o->GetPosition();
		if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z))
			std::abort();
		if (std::strlen(o->AnimPrefix) >= GameObject::AnimPrefixSize)
			std::abort();
	}
	return 0;
}

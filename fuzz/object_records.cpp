// Reads arbitrary bytes as a level's metatype table and object resource (a 32-bit big-endian
// length of the table, the table, then the resource) into a level without scene (null driver),
// spawns every metatype, initialises the objects and runs update and synchronisation passes;
// characters fight for 30 frames (each shoots at the next and is hit). Aborts when more objects
// are kept than the bytes could describe, a spawned object forgets its metatype, a name is longer
// than the input, a position or health is not finite, or a character's slot or health leaves its
// range.
#include "fuzz/GameContentFuzz.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/Turret.h"
#include "game/objects/SpawnPoint.h"
#include "game/objects/TriggerZone.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 4 || size > (1u << 20))
		return 0;
	size_t split = (size_t)data[0] << 24 | (size_t)data[1] << 16 | (size_t)data[2] << 8 | data[3];
	if (split > size - 4)
		split = size - 4;
	const uint8_t* table = data + 4;
	const uint8_t* resource = table + split;
	const size_t resourceSize = size - 4 - split;
	kvfuzz::GameContent& content = kvfuzz::GameContent::get();
	content.write("data/r0", resource, resourceSize);
	WorldDescriptor none;
	World level(none, -1);
	level.objects = new GameObjectManager(level);
	level.objects->AddListener(&level);
	BufferStream tableBytes(BufferStream::MODE_READ, (int)split, const_cast<uint8_t*>(table));
	DataStream tableStream(tableBytes, DataStream::ENDIAN_BIG);
	level.objects->LoadMetatypes(tableStream);
	level.objects->Load(0);
	// a record holds its size and at least 31 integers (lengths and counts included); what
	// characters spawn has an owner
	int loaded = 0;
	bool characters = false;
	for (GameObject* o = level.objects->GetHead(); o; o = o->Next)
	{
		loaded += o->GetOwner() ? 0 : 1;
		characters = characters || o->GetType() == GameObject::TYPE_CHARACTER;
	}
	if ((long long)loaded * 32 * 4 > (long long)resourceSize)
		std::abort();
	const int metatypes = level.objects->GetMetatypeCount();
	if ((long long)metatypes * 4 > (long long)split)
		std::abort();
	for (int id = 0; id < metatypes && id < 256; ++id)
		if (GameObject* o = level.objects->SpawnGameObject(id, nullptr))
			if (o->GetMetatype() != id)
				std::abort();
	level.objects->InitializeGameObjects();
	for (int frame = 0; frame < (characters ? 30 : 2); ++frame)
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
	// the fighting objects fire, turn and fly: no value from a record may divide by zero, index
	// out of a list or overflow
	GameObject* first = level.objects->GetHead();
	for (GameObject* o = first; o; o = o->Next)
	{
		const int type = o->GetType();
		if (type == GameObject::TYPE_WEAPON || type == GameObject::TYPE_TURRET)
		{
			Weapon* w = static_cast<Weapon*>(o);
			w->Shoot();
			w->UpdateConeRadius(33);
			const float accuracy = w->GetAccuracy();
			const ruv::core::vector2df kick = w->GetRecoil(false);
			if (!std::isfinite(accuracy) || !std::isfinite(kick.X) || !std::isfinite(kick.Y) || w->BandCount < 0 ||
				w->BandCount > Weapon::MaxBands)
				std::abort();
			w->GetDamage();
			w->GetMCDamageMultiplierFromDistance(first);
			w->ShouldNextBulletTrace();
			w->ShouldNextBulletImpact();
			w->PlayBulletTrace(ruv::core::vector3df(100, 0, 0));
			if (type == GameObject::TYPE_TURRET)
				static_cast<Turret*>(w)->RotateTurret(ruv::core::vector3df(0.5f, -0.5f, 0), 33);
		}
		else if (o->IsGrenade())
			static_cast<Grenade*>(o)->Throw(first, ruv::core::vector3df(100, 50, 0), 0);
		else if (type == GameObject::TYPE_ROCKET)
			static_cast<Rocket*>(o)->Throw(first, ruv::core::vector3df(0, 0, 1));
		else if (type == GameObject::TYPE_FP_ARMS)
		{
			// arms lead and follow, shake and mount whatever their records name
			FPArms* arms = static_cast<FPArms*>(o);
			arms->SetTarget(first);
			arms->RotationCheck(true);
			arms->StartShake(2);
			for (int code : {74, 135, 139, 146, 140})
				arms->ProcessScriptInstruction(code, 0);
			GameObject* dependencies[4] = {};
			int count = 4;
			arms->GetDependencies(dependencies, count);
			if (count < 0 || count > 4)
				std::abort();
			arms->IsInDeadState();
			arms->OnMCRespawn();
		}
	}
	for (int frame = 0; frame < 30; ++frame)
	{
		level.time += 33;
		level.objects->UpdateGameObjects(33);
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
		if (o->GetType() == GameObject::TYPE_FP_ARMS)
		{
			const FPArms* arms = static_cast<const FPArms*>(o);
			// a shake lasts at most its table's longest, in iron sight
			if (arms->ShakeTimeLeft > 750 || !std::isfinite(arms->Pitch) || !std::isfinite(arms->TotalHeadingChange))
				std::abort();
		}
		if (o->GetName() && std::strlen(o->GetName()) > size)
			std::abort();
		const ruv::core::vector3df& p = o->GetPosition();
		if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z))
			std::abort();
		if (std::strlen(o->AnimPrefix) >= GameObject::AnimPrefixSize)
			std::abort();
		// zones and spawn points keep their lists inside their capacities
		if (o->GetType() == GameObject::TYPE_TRIGGER_ZONE || o->GetType() == GameObject::TYPE_PICKABLE)
		{
			const TriggerZone* z = static_cast<const TriggerZone*>(o);
			if (z->GetZoneCount() > TriggerZone::MaxBoxes || z->GetButtonCount() > TriggerZone::MaxButtons ||
				z->GetNumObjectsInZone() < 0 || z->GetNumObjectsInZone() > z->GetWatchedCount())
				std::abort();
		}
		// cover zones keep their spots inside the capacity cap and the count inside the spots
		if (o->GetType() == GameObject::TYPE_COVER_ZONE)
		{
			const CoverZone* z = static_cast<const CoverZone*>(o);
			if (z->GetCapacity() > CoverZone::MaxSpots || z->GetOccupied() < 0 ||
				z->GetOccupied() > z->GetCapacity())
				std::abort();
		}
		if (o->GetType() == GameObject::TYPE_SPAWN_POINT)
		{
			const SpawnPoint* p = static_cast<const SpawnPoint*>(o);
			if (p->GetReadyCount() + p->GetAliveCount() > SpawnPoint::MaxObjects ||
				p->GetMaxAlive() > SpawnPoint::MaxObjects)
				std::abort();
		}
	}
	if (level.characterManager->GetOpenCount() > CharacterManager::MaxOpenSpawnPoints)
		std::abort();
	return 0;
}

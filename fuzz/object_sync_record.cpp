// Feeds arbitrary bytes, seven at a time, as received multiplayer records into a remote object
// (and a remote character) of a level without scene, with an update after each. Aborts when a
// position is not finite or a received floor outside the level's floors is kept.
#include "fuzz/GameContentFuzz.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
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
	GameObject* prop = new GameObject(GameObject::TYPE_OBJECT, nullptr, level);
	Character* player = new Character(nullptr, level);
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
	for (size_t at = 1; at + 7 <= size; at += 7)
	{
		GameObject* o = remotes[(at / 7) % 2];
		o->MP_SyncStateFrom(data + at);
		level.time += 30;
		level.objects->UpdateGameObjects(30);
		unsigned char out[7];
		o->State |= GameObject::STATE_FORCE_MP_SYNC;
		o->MP_SyncStateTo(out);
		const ruv::core::vector3df& p = o->GetPosition();
		if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z) || !std::isfinite(o->GetRotation().Y))
			std::abort();
		if (o->GetFloor().floor != -1)
			std::abort();
	}
	return 0;
}

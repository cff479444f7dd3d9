// Reads arbitrary bytes as a level's object resource into a level without scene (null driver),
// initialises the objects and runs a few frames. Aborts when more objects are kept than the bytes
// could describe, a name is longer than the input, or a position is not finite.
#include "fuzz/GameContentFuzz.h"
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
	// after the count, a record holds at least 31 integers (lengths and counts included)
	if (level.objects->Size() > 0 && 4 + (long long)level.objects->Size() * 31 * 4 > (long long)size)
		std::abort();
	level.objects->InitializeGameObjects();
	for (int frame = 0; frame < 3; ++frame)
	{
		level.time += 30;
		level.objects->UpdateGameObjects(30);
		level.objects->Synchronize3dObjects();
	}
	for (GameObject* o = level.objects->GetHead(); o; o = o->Next)
	{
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

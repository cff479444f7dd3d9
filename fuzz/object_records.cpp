// The input as a level's object data (plain objects, characters, game cameras, effect objects
// and the other codes as plain objects) loaded into an empty level: every object read is
// initialised, run for a few frames, synchronised, activated and deactivated. No more objects
// are made than the bytes can hold, and a damaged record ends the load.
#include "fuzz/GameContentFuzz.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/EffectObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::GameContent::get();
	WorldDescriptor none;
	World level(none, -1);
	level.objects = new GameObjectManager(level);
	std::string bytes((const char*)data, size);
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	level.objects->Load(in);
	int count = 0;
	level.objects->FillList(nullptr, 0, nullptr, count, true);
	// a record takes at least 31 integers
	if ((long long)count * 124 > (long long)size)
		std::abort();
	level.objects->InitializeGameObjects();
	for (int frame = 0; frame < 3; ++frame)
	{
		for (GameObject* o = level.objects->GetHead(); o; o = o->Next)
			o->Activate(nullptr, frame != 1);
		level.objects->UpdateGameObjects(33);
		level.objects->Synchronize3dObjects();
	}
	return 0;
}

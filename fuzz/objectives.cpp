// Reads arbitrary bytes as a level's objective tree over a level of named objects, then runs it:
// updates, a death, checkpoints, a reset and an object freed by the level. Aborts when a list
// holds more than its room, lists nest past their cap, a marker count is out of range, or the
// current objective is not a leaf of the tree. The bytes are also read as a chapter list, whose
// count must fit them.
#include "fuzz/GameContentFuzz.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/ObjectiveEngine.h"
#include "game/objects/ObjectiveList.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/LevelDataWriter.h"

#include <cstdlib>
#include <string>

namespace
{

//! Checks the tree below o; true when leaf is found in it.
bool check(Objective* o, int depth, Objective* leaf)
{
	if (!o || depth > ObjectiveEngine::MaxDepth)
		std::abort();
	if (o->GetMarkerCount() < 0 || o->GetMarkerCount() > Structs::ObjectivePure::MaxMarkers)
		std::abort();
	if (o->GetKind() != Objective::KIND_LIST)
		return o == leaf;
	ObjectiveList* list = static_cast<ObjectiveList*>(o);
	if (list->GetChildCount() > ObjectiveList::MaxChildren ||
		list->GetRestrictionCount() > ObjectiveList::MaxRestrictions)
		std::abort();
	bool found = false;
	for (int i = 0; i < list->GetChildCount(); ++i)
		found = check(list->GetChild(i), depth + 1, leaf) || found;
	for (int i = 0; i < list->GetRestrictionCount(); ++i)
		check(list->GetRestriction(i), depth + 1, nullptr);
	return found;
}

void checkEngine(ObjectiveEngine& engine)
{
	Objective* current = engine.GetCurrentObjective();
	if (engine.GetRoot() && !check(engine.GetRoot(), 1, current) && current)
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::GameContent::get();
	static const std::string level = [] {
		kvtest::LevelObjectWriter w;
		for (const char* name : {"m1", "m2", "m3", "door"})
			w.add(0, name, 0, 0, 0);
		for (const char* name : {"a", "b", "c", "r"})
			w.character(name, 2, 0, 0, 0);
		return w.build();
	}();
	WorldDescriptor none;
	World world(none, -1);
	world.objects = new GameObjectManager(world);
	{
		std::string bytes = level;
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		if (!world.objects->Load(in))
			std::abort();
	}
	ObjectiveEngine engine(world);
	std::string bytes((const char*)data, size);
	BufferStream stream(BufferStream::MODE_READ, (int)size, size ? &bytes[0] : nullptr);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	engine.LoadObjectives(in);
	checkEngine(engine);
	engine.Update(33);
	engine.CheckPoint(false);
	static_cast<Character*>(world.objects->GetGameObjectByName("a"))->Health = 0;
	engine.Update(33);
	engine.CheckPoint(true);
	checkEngine(engine);
	GameObject* door = world.objects->GetGameObjectByName("door");
	engine.OnObjectDeleted(door);
	door->RequestDelete();
	world.objects->DeleteRequestedObjects();
	static_cast<Character*>(world.objects->GetGameObjectByName("b"))->Health = 0;
	engine.Update(33);
	engine.ResetToCheckPoint();
	engine.Update(33);
	checkEngine(engine);

	// the same bytes as a chapter list
	BufferStream again(BufferStream::MODE_READ, (int)size, size ? &bytes[0] : nullptr);
	DataStream chapters(again, DataStream::ENDIAN_BIG);
	int* list = nullptr;
	int count = -1;
	const bool read = Gameplay::ReadChapterList(chapters, list, count);
	if (count < 0 || (long long)count * 4 > (long long)size || (read && count > 0 && !list) || (!read && list))
		std::abort();
	volatile unsigned sink = 0;
	for (int i = 0; i < count; ++i)
		sink = sink + (unsigned)list[i];
	CustomFree(list);
	return 0;
}

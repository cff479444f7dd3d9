// The level's object manager on a long level: 200 rooms in a row joined by portals, 10,000
// objects (50 a room) and the player in the first room. Measured: the update pass through every
// room (all rooms awake), the synchronisation pass seen along the row through the portals as far
// as the narrowing view reaches (every object waiting for it) and the reading of a 10,000-record
// object resource. No library of Debian does these jobs; the figures stand alone.
//
// Instructions under callgrind, outside the objects' own work (their Update and
// Synchronize3dObject toggle collection off again):
//   valgrind --tool=callgrind --toggle-collect='GameObjectManager::UpdateGameObjects(int)'
//       --toggle-collect='*BenchObject::Update(int)' --toggle-collect='Character::Update(int)'
//       ./bench_object_manager --callgrind=update 20
//   valgrind --tool=callgrind --toggle-collect='GameObjectManager::Synchronize3dObjects()'
//       --toggle-collect='*BenchObject::Synchronize3dObject()' ./bench_object_manager --callgrind=sync 20
//   valgrind --tool=callgrind --toggle-collect='GameObjectManager::Load(DataStream&)'
//       ./bench_object_manager --callgrind=load 20
// The program prints what a pass did (objects updated, rooms synchronised, bytes read); Ir
// divided by that times the passes is the figure.
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/CNullDriver.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "bench/support/RoomRow.h"
#include "tools/writers/LevelDataWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace ruv;

namespace
{

const int Rooms = 200;
const int ObjectsPerRoom = 50;
const int Records = 10000;

//! An object whose own work is nothing, so that what is measured is the manager's.
struct BenchObject : GameObject
{
	BenchObject(World& w) : GameObject(TYPE_OBJECT, nullptr, w) { Flags = FLAG_ACTIVE; }
	__attribute__((noinline)) void Update(int) override { benchmark::ClobberMemory(); }
	__attribute__((noinline)) void Synchronize3dObject() override
	{
		State &= ~STATE_NEEDS_SYNC3D;
		if (Room)
			SyncedRooms->insert(Room);
	}
	std::set<SceneRoom*>* SyncedRooms = nullptr;
};

std::string objectResource()
{
	kvtest::LevelObjectWriter w;
	for (int i = 0; i < Records; ++i)
		w.add(0, "object_" + std::to_string(i), 50 + 100 * (i % Rooms), 30, 50, 0x1);
	return w.build();
}

struct Level
{
	Level()
	{
		Driver = video::createNullDriver(nullptr, core::dimension2d<s32>(480, 320));
		Scene = new CustomSceneManager(Driver, nullptr, nullptr, nullptr, nullptr);
		Scene->Init(nullptr, nullptr);
		kvbench::buildRoomRow(*Scene, Rooms);
		Lvl.reset(new World(None, -1));
		Objects.reset(new GameObjectManager(*Lvl));
		Lvl->sceneManager = Scene;
		Lvl->objects = Objects.get();
		Scene->SetObjectList(Objects.get());
		Objects->AddListener(Lvl.get());
		kvtest::LevelObjectWriter w;
		w.character("hero", 1, 10, 30, 50, true);
		std::string bytes = w.build();
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		if (!Objects->Load(in))
			std::exit(1);
		Player = static_cast<Character*>(Objects->GetHead());
		Lvl->mainCharacter = Player;
		RoomList = Scene->GetRooms();
		SceneRoom* first = Scene->PickRoomByName("room_0");
		first->AddObject(Player);
		for (int k = 0; k < Rooms; ++k)
		{
			SceneRoom* room = Scene->PickRoomByName(("room_" + std::to_string(k)).c_str());
			for (int i = 0; i < ObjectsPerRoom; ++i)
			{
				BenchObject* o = new BenchObject(*Lvl);
				o->SyncedRooms = &Synced;
				o->SetPosition(core::vector3df(50.f + 100.f * k, 30, 50));
				Objects->Add(o);
				room->AddObject(o);
			}
		}
		Scene->CreateUnroomedObjectsList(*Objects);
		Camera = Scene->addCameraSceneNode(nullptr, core::vector3df(10, 30, 50), core::vector3df(400, 30, 50));
		Camera->setUpVector(core::vector3df(0, 0, -1));
		Camera->setFarValue(100.f * Rooms * 2);
		Camera->updateAbsolutePosition(false);
		Scene->setActiveCamera(Camera);
		Camera->OnRegisterSceneNode();
		Resource = objectResource();
	}
	~Level()
	{
		Scene->SetObjectList(nullptr);
		while (GameObject* o = Objects->GetHead())
		{
			Objects->Remove(o);
			delete o;
		}
		Lvl->sceneManager = nullptr;
		Lvl->objects = nullptr;
		Lvl->mainCharacter = nullptr;
		Objects.reset();
		Lvl.reset();
		Scene->drop();
		Driver->drop();
	}

	//! Every room awake, as a level where something moves everywhere.
	void wake()
	{
		for (int k = 0; k < Scene->GetNumRooms(); ++k)
			RoomList[k]->Activate(nullptr);
	}
	int update()
	{
		wake();
		Objects->UpdateGameObjects(30);
		return Objects->GetObjectsUpdated();
	}
	//! Rooms whose objects were brought up to date.
	int sync()
	{
		for (GameObject* o = Objects->GetHead(); o; o = o->Next)
			o->NeedsSync();
		Synced.clear();
		Objects->Synchronize3dObjects();
		return (int)Synced.size();
	}
	//! Objects read from the resource.
	int load()
	{
		GameObjectManager fresh(*Lvl);
		BufferStream stream(BufferStream::MODE_READ, (int)Resource.size(), &Resource[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		fresh.Load(in);
		return fresh.Size();
	}

	video::IVideoDriver* Driver = nullptr;
	CustomSceneManager* Scene = nullptr;
	SceneRoom** RoomList = nullptr;
	WorldDescriptor None;
	std::unique_ptr<World> Lvl;
	std::unique_ptr<GameObjectManager> Objects;
	Character* Player = nullptr;
	scene::ICameraSceneNode* Camera = nullptr;
	std::set<SceneRoom*> Synced;
	std::string Resource;
};

Level* L = nullptr;

void BM_Update(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(L->update());
	state.counters["objects"] = (double)L->Objects->GetObjectsUpdated();
}

void BM_Sync(benchmark::State& state)
{
	int rooms = 0;
	for (auto _ : state)
		rooms = L->sync();
	state.counters["rooms"] = rooms;
}

void BM_Load(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(L->load());
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)L->Resource.size());
}

} // namespace

int main(int argc, char** argv)
{
	L = new Level();
	const int updated = L->update(), synced = L->sync(), loaded = L->load();
	std::printf("a pass updates %d objects in %d rooms, synchronises %d rooms; the resource of %zu bytes makes %d "
				"objects\n",
		updated, L->Objects->GetRoomsVisited(), synced, L->Resource.size(), loaded);
	if (updated != Rooms * ObjectsPerRoom + 1 || synced < 2 || loaded != Records)
	{
		std::fprintf(stderr, "the level is not what the figures assume\n");
		delete L;
		return 1;
	}
	if (argc > 1 && std::strncmp(argv[1], "--callgrind=", 12) == 0)
	{
		const std::string job = argv[1] + 12;
		const int passes = argc > 2 ? std::atoi(argv[2]) : 20;
		for (int i = 0; i < passes; ++i)
			if (job == "update")
				L->update();
			else if (job == "sync")
				L->sync();
			else if (job == "load")
				L->load();
		std::printf("%d %s passes\n", passes, job.c_str());
		delete L;
		return 0;
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RegisterBenchmark("object_manager/update", BM_Update)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("object_manager/sync", BM_Sync)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("object_manager/load", BM_Load)->Unit(benchmark::kMicrosecond);
	benchmark::RunSpecifiedBenchmarks();
	delete L;
	return 0;
}

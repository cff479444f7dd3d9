// An awareness frame: 30 characters in 10 rooms in a row joined by portals, three a room (two of
// one side, one of the other; the player is the first room's), each with a head, facing along
// the row. A frame is what the level does for awareness every 33 ms: the awareness manager's
// pass (the player and at most one other character run their perception passes, every
// character's attackers are cleared) and each character's perception timers. The rooms carry no
// wall triangles, so every sight ray walks the rooms and reaches its target: the frames are as
// busy as awareness gets. No library of Debian does this job; the figure is the spread of the
// frames, worst beside mean (goal: worst <= 3 x mean).
//
// Instructions per frame under callgrind, one dump after each frame:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*awarenessFrame*'
//       --dump-after='*Level::awarenessFrame*' --callgrind-out-file=aw.%p
//       ./bench_awareness_frame --callgrind 1000
//   grep -h '^totals:' aw.* | awk '$2>0 {s+=$2; if($2>m)m=$2; n++} END {print n, s/n, m, m/(s/n)}'
// (the last dump, at the program's end, holds nothing and is skipped). The program prints the
// awareness levels reached and how many frames ran a character's passes, so that the figure is
// known to come from frames where the timers cycled.
#include "engine/scene/ISceneNode.h"
#include "engine/video/CNullDriver.h"
#include "game/objects/AwarenessManager.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "bench/support/RoomRow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace ruv;

namespace
{

const int Rooms = 10;
const int PerRoom = 3;
const int Step = 33;
const float FacingX = -1.5707964f;

//! A character 80 high with its head 35 up, as the level's soldiers stand.
struct Soldier : Character
{
	explicit Soldier(World* w) : Character(w) {}
	void GetBoundingVolume(core::aabbox3df& box) const override
	{
		box = core::aabbox3df(Position + core::vector3df(-10, 0, -10), Position + core::vector3df(10, 80, 10));
	}
};

struct Level
{
	Level()
	{
		std::srand(11);
		Driver = video::createNullDriver(nullptr, core::dimension2d<s32>(480, 320));
		Scene = new CustomSceneManager(Driver, nullptr, nullptr, nullptr, nullptr);
		Scene->Init(nullptr, nullptr);
		kvbench::buildRoomRow(*Scene, Rooms);
		// a world without a level model builds nothing: the bench gives it its parts
		Lvl.reset(new World(None, -1));
		Lvl->sceneManager = Scene;
		Lvl->objects = new GameObjectManager(*Lvl);
		Lvl->objects->AddListener(Lvl.get());
		Lvl->awarenessManager = new AwarenessManager(*Lvl);
		Scene->SetObjectList(Lvl->objects);
		for (int k = 0; k < Rooms; ++k)
			for (int i = 0; i < PerRoom; ++i)
			{
				// one of each room on the good side, the first of them the player
				const bool good = i == 0;
				Soldier* s = new Soldier(Lvl.get());
				s->Faction = good ? Character::FACTION_GOOD : Character::FACTION_BAD;
				s->PlayerFlag = k == 0 && good;
				s->Health = 100;
				s->Flags |= GameObject::FLAG_SHOOTABLE;
				// rays hit objects with a model; a shell without a scene serves, the body is the box
				s->Model = Shell.get();
				s->AwarenessTimer = std::rand() % 500;
				s->HeadNode = true;
				s->HeadDummy = Scene->addEmptySceneNode();
				s->VisionHalfAngle = 1.5707964f;
				s->VisionDistanceSq = -1;
				s->Rotation.Y = good ? FacingX : -FacingX;
				s->Position = s->LastPosition = core::vector3df(20.f + 100.f * k + 30.f * i, 0, 30.f + 20.f * i);
				s->HeadDummy->setPosition(s->Position + core::vector3df(0, 35, 0));
				s->HeadDummy->updateAbsolutePosition(false);
				Lvl->GetObjects()->Add(s);
				s->InitRoom();
				s->UpdateRoom(false);
				Crowd.push_back(s);
				if (s->PlayerFlag)
					Lvl->mainCharacter = s;
			}
		Lvl->CacheAllCharacters();
	}
	~Level()
	{
		Scene->SetObjectList(nullptr);
		while (GameObject* o = Lvl->objects->GetHead())
		{
			Lvl->objects->Remove(o);
			delete o;
		}
		Lvl->mainCharacter = nullptr;
		Lvl.reset();
		Shell.reset();
		Scene->drop();
		Driver->drop();
	}

	__attribute__((noinline)) void awarenessFrame()
	{
		Lvl->GetAwarenessManager()->Update(Step);
		for (Character* c : Crowd)
			c->UpdatePerception(Step);
	}
	//! A frame, answering whether a character other than the player ran its passes in it (the
	//! manager set its timer anew).
	bool countedFrame()
	{
		std::vector<int> before;
		for (Character* c : Crowd)
			before.push_back(c->AwarenessTimer);
		awarenessFrame();
		for (size_t i = 0; i < Crowd.size(); ++i)
			if (!Crowd[i]->IsMainCharacter() && Crowd[i]->AwarenessTimer > before[i] - Step)
				return true;
		return false;
	}

	video::IVideoDriver* Driver = nullptr;
	CustomSceneManager* Scene = nullptr;
	WorldDescriptor None;
	std::unique_ptr<World> Lvl;
	std::unique_ptr<SceneObject> Shell{new SceneObject(-1)};
	std::vector<Character*> Crowd;
};

Level* L = nullptr;

void BM_Frame(benchmark::State& state)
{
	for (auto _ : state)
	{
		L->awarenessFrame();
		benchmark::ClobberMemory();
	}
}

//! Levels reached: how many characters stand at each of the four.
void printLevels(const char* when)
{
	int at[4] = {0, 0, 0, 0};
	for (Character* c : L->Crowd)
		if (c->AwarenessLevel >= 0 && c->AwarenessLevel < 4)
			++at[c->AwarenessLevel];
	std::printf("%s: awareness levels 0..3: %d %d %d %d\n", when, at[0], at[1], at[2], at[3]);
}

} // namespace

int main(int argc, char** argv)
{
	L = new Level();
	int n = 0;
	L->Lvl->GetAllCharacters(n);
	std::printf("%d characters in %d rooms\n", n, L->Scene->GetNumRooms());
	if (n != Rooms * PerRoom || !L->Lvl->GetMainCharacter())
	{
		std::fprintf(stderr, "the level is not what the figures assume\n");
		delete L;
		return 1;
	}
	if (argc > 1 && std::strcmp(argv[1], "--callgrind") == 0)
	{
		const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
		int busy = 0;
		for (int i = 0; i < frames; ++i)
			busy += L->countedFrame();
		printLevels("after the frames");
		std::printf("%d frames of %d ms, %d of them ran a character's passes\n", frames, Step, busy);
		delete L;
		return 0;
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RegisterBenchmark("awareness/frame", BM_Frame)->Unit(benchmark::kMicrosecond);
	benchmark::RunSpecifiedBenchmarks();
	printLevels("after the runs");
	delete L;
	return 0;
}

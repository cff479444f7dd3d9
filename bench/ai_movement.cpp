// AI movement: 20 characters walking to random goals on a generated 64 x 64-tile walk grid (tiles
// of 50 units, walls in every eighth column with two gaps each), turning 10 degrees an update,
// moved 10 units along their heading per update as their animation's root motion would; and the
// cover search over 24 cover zones, one zone (and at most one path search) per call. No library
// of Debian steers scripted characters: the figures are instruction counts.
//
// Instructions under callgrind (goals: an UpdateMove below 2,000 instructions outside the path
// search; a FindCover call's own share beside its one path search at most 10 %):
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='Character::UpdateMove(*'
//       --callgrind-out-file=move.out ./bench_ai_movement --callgrind move 300
//   callgrind_annotate --inclusive=yes move.out | grep -E 'totals|PathFinding::'
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='Character::FindCover(*'
//       --callgrind-out-file=cover.out ./bench_ai_movement --callgrind cover 2000
//   callgrind_annotate --inclusive=yes cover.out | grep -E 'totals|ComputePathTo|PathFinding::'
// Outside the path search = (collected - PathFinding::ComputePath's inclusive count) / calls.
// The program prints the calls it made (UpdateMove calls, path searches inside them, FindCover
// calls and the path searches they ran) so that the per-call figures can be divided out.
#include "game/io/BufferStream.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/GameObjectStateAnimId.h"
#include "game/objects/MoveState.h"
#include "game/state/StateAutomat.h"
#include "game/world/PathFinding.h"
#include "game/world/World.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using ruv::core::vector3df;

namespace
{

const int Side = 64;
const int Tile = 50;
const int Walkers = 20;
const int Zones = 24;

uint32_t s_seed = 12345;
uint32_t nextRandom()
{
	s_seed = s_seed * 1664525u + 1013904223u;
	return s_seed >> 8;
}

bool isWall(int c, int r) { return c % 8 == 4 && r != 16 && r != 48; }

//! A random open tile's centre.
vector3df openPoint()
{
	for (;;)
	{
		const int c = (int)(nextRandom() % Side), r = (int)(nextRandom() % Side);
		if (!isWall(c, r))
			return vector3df((float)(c * Tile), 0, (float)(r * Tile));
	}
}

struct Field
{
	Field()
	{
		kvtest::WalkGridWriter w = kvtest::WalkGridWriter::open(Side, Side, Tile);
		for (int r = 0; r < Side; ++r)
			for (int c = 0; c < Side; ++c)
				if (isWall(c, r))
					w.at(c, r) = kvtest::WalkGridWriter::tile(false);
		std::string bytes = w.build();
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
		World& level = Objects.Level;
		level.walkGridCount = 1;
		level.walkGrids = new PathFindingGrid*[1];
		level.walkGrids[0] = new PathFindingGrid(stream, nullptr);
		level.pathFinding = new PathFinding(1, level.walkGrids, 65, level);

		Record.type = 17;
		Record.subAutomat = -1;
		Record.turnStep = 10;
		Record.speedPercent = 100;
		for (int i = 0; i < Walkers; ++i)
		{
			People.emplace_back(new Character(&level));
			Character& c = *People.back();
			c.Position = c.LastPosition = openPoint();
			c.Faction = Character::FACTION_BAD;
			c.InitFloor();
			Machines.emplace_back(new StateAutomat(c, nullptr));
			States.emplace_back(new MoveState(*Machines.back(), Record, c));
			// a state with an animation turns by its step instead of at once
			GameObjectStateAnimId::AnimNames self;
			std::snprintf(self.names[0], sizeof self.names[0], "self");
			self.count = 1;
			States.back()->Main.ResolveAnimIds(c, self, false);
			c.GoTo(openPoint(), -1, 1.0f);
		}
		for (int i = 0; i < Zones; ++i)
		{
			const vector3df p = openPoint();
			std::string bytes = kvtest::objectRecord(
				kvtest::objectrecords::coverZone("z", (int)p.X, 0, (int)p.Z, Character::FACTION_BAD));
			CoverZone* z = static_cast<CoverZone*>(Objects.loadBytes(bytes));
			z->Initialize();
			z->InitFloor();
			CoverZones.push_back(z);
		}
		level.coverZones = new CoverZone*[CoverZones.size()];
		for (size_t i = 0; i < CoverZones.size(); ++i)
			level.coverZones[i] = CoverZones[i];
		level.coverZoneCount = (int)CoverZones.size();
	}

	//! One update of every walker; a walker that arrived (or found no way) gets a new goal.
	void moveFrame()
	{
		for (int i = 0; i < Walkers; ++i)
		{
			Character& c = *People[i];
			c.UpdateMove(*States[i]);
			++UpdateMoves;
			const float h = c.Rotation.Y;
			c.Position += vector3df(-std::sin(h), 0, std::cos(h)) * 10.0f;
			c.UpdateFloor(false);
			c.TimeInMoveState += 33;
			if (c.GetActiveCommand() != Character::COMMAND_GO_TO)
				c.GoTo(openPoint(), -1, 1.0f);
		}
	}

	//! One cover search step of every walker; one that found cover leaves it again.
	void coverFrame()
	{
		for (const std::unique_ptr<Character>& person : People)
		{
			Character* c = person.get();
			const bool found = c->FindCover();
			++FindCovers;
			if (found && c->CurrentCoverZone)
			{
				++CoversTaken;
				c->CurrentCoverZone->FreeCoverSpot(c);
				c->CurrentCoverZone = nullptr;
				c->SetTarget(nullptr);
			}
		}
	}

	~Field()
	{
		People.clear();
		States.clear();
		Machines.clear();
	}

	kvtest::ObjectLevel Objects;
	Structs::MoveState Record{};
	std::vector<std::unique_ptr<Character>> People;
	std::vector<std::unique_ptr<StateAutomat>> Machines;
	std::vector<std::unique_ptr<MoveState>> States;
	std::vector<CoverZone*> CoverZones;
	long UpdateMoves = 0, FindCovers = 0, CoversTaken = 0;
};

Field* F = nullptr;

void BM_UpdateMove(benchmark::State& state)
{
	for (auto _ : state)
	{
		F->moveFrame();
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * Walkers);
}

void BM_FindCover(benchmark::State& state)
{
	for (auto _ : state)
	{
		F->coverFrame();
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * Walkers);
}

} // namespace

int main(int argc, char** argv)
{
	F = new Field();
	if (argc > 2 && std::strcmp(argv[1], "--callgrind") == 0)
	{
		const bool cover = std::strcmp(argv[2], "cover") == 0;
		const int frames = argc > 3 ? std::atoi(argv[3]) : 300;
		for (int i = 0; i < frames; ++i)
			cover ? F->coverFrame() : F->moveFrame();
		std::printf("%ld UpdateMove calls, %ld FindCover calls, %ld covers taken\n", F->UpdateMoves, F->FindCovers,
			F->CoversTaken);
		delete F;
		return 0;
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RegisterBenchmark("ai_movement/update_move", BM_UpdateMove)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("ai_movement/find_cover", BM_FindCover)->Unit(benchmark::kMicrosecond);
	benchmark::RunSpecifiedBenchmarks();
	delete F;
	return 0;
}

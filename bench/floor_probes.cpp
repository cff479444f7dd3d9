// Probes of the ground under a character on the test level's two collision floors (the ground
// at y 0 and the platform at y 100, written by the level's writers): a full downward probe of
// the character's floor (`CollideFloor`) beside the re-test of the triangle the previous probe
// found (`RetestFloor`), which a character walking a step a frame relies on. 4,096 walkers
// start at random points over a floor and step 0.5 units a probe. Reported: the time of each
// and, printed first, how many re-tests left the previous triangle and queried the floor again.
//
// With --probes=N the program instead makes N probes of each kind; callgrind gives the
// instructions per probe:
//   valgrind --tool=callgrind --toggle-collect='PhysicalMap::CollideFloor*' bench_floor_probes --probes=20000
//   valgrind --tool=callgrind --toggle-collect='PhysicalMap::RetestFloor*' bench_floor_probes --probes=20000
// (Ir of the collected function, divided by N).
#include "bench/support/GameShell.h"
#include "bench/support/RatioReporter.h"
#include "game/world/PhysicalMap.h"
#include "tools/writers/LevelFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using ruv::core::vector3df;
namespace lf = kvtest::levelfiles;

namespace
{

const int WalkerCount = 4096;

std::vector<kvbench::GameShell::File> floorFiles()
{
	const lf::LevelIds ids;
	std::vector<kvbench::GameShell::File> files;
	for (const lf::LevelFile& f : lf::levelFiles(ids, "data", "level0"))
		if (f.id == ids.floor0 || f.id == ids.floor1)
			files.push_back({f.id, f.path, f.bytes});
	std::sort(files.begin(), files.end(),
		[](const kvbench::GameShell::File& a, const kvbench::GameShell::File& b) { return a.id < b.id; });
	return files;
}

struct Walker
{
	vector3df at;
	vector3df step;
	int floor;
	PhysicalMap::CollisionResult last;
};

struct Fixture
{
	Fixture() : Shell(floorFiles())
	{
		const lf::LevelIds ids;
		const int models[] = {ids.floor0, ids.floor1};
		Map.reset(new PhysicalMap(2, models));
		uint32_t seed = 2024;
		const auto next = [&]() {
			seed = seed * 1664525u + 1013904223u;
			return (float)(seed >> 8) / (float)(1u << 24);
		};
		for (int i = 0; i < WalkerCount; ++i)
		{
			Walker w;
			// one in four on the platform (x 200..300, z 0..100), the rest on the ground
			w.floor = i % 4 == 0 ? 1 : 0;
			w.at = w.floor == 1 ? vector3df(205 + 90 * next(), lf::PlatformY + 20, 5 + 90 * next())
								: vector3df(5 + 290 * next(), 20, 5 + 290 * next());
			const float angle = 6.2831853f * next();
			w.step = vector3df(0.5f * std::cos(angle), 0, 0.5f * std::sin(angle));
			w.last = Map->CollideFloor(w.at, w.floor);
			Walkers.push_back(w);
		}
	}

	//! The walker's next point: a step on, turned back at its floor's edges.
	vector3df advance(Walker& w) const
	{
		const float x0 = w.floor == 1 ? 201.f : 1.f, z0 = 1.f, x1 = 299.f, z1 = w.floor == 1 ? 99.f : 299.f;
		vector3df p = w.at + w.step;
		if (p.X < x0 || p.X > x1)
			w.step.X = -w.step.X;
		if (p.Z < z0 || p.Z > z1)
			w.step.Z = -w.step.Z;
		w.at += w.step;
		return w.at;
	}

	kvbench::GameShell Shell;
	std::unique_ptr<PhysicalMap> Map;
	std::vector<Walker> Walkers;
};

Fixture* F = nullptr;

void BM_Collide(benchmark::State& state)
{
	size_t i = 0;
	for (auto _ : state)
	{
		Walker& w = F->Walkers[i++ % F->Walkers.size()];
		const PhysicalMap::CollisionResult r = F->Map->CollideFloor(F->advance(w), w.floor);
		benchmark::DoNotOptimize(r.position);
	}
}

void BM_Retest(benchmark::State& state)
{
	size_t i = 0;
	for (auto _ : state)
	{
		Walker& w = F->Walkers[i++ % F->Walkers.size()];
		w.last = F->Map->RetestFloor(F->advance(w), w.last);
		benchmark::DoNotOptimize(w.last.position);
	}
}

//! n probes of each kind over the walkers; the number of re-tests whose answer differs from the
//! full probe's height, and how many had to query the floor again.
void probe(int n, int& mismatches, int& requeried)
{
	mismatches = requeried = 0;
	for (int k = 0; k < n; ++k)
	{
		Walker& w = F->Walkers[(size_t)k % F->Walkers.size()];
		const vector3df p = F->advance(w);
		const PhysicalMap::CollisionResult full = F->Map->CollideFloor(p, w.floor);
		const ruv::core::triangle3df before = w.last.triangle;
		w.last = F->Map->RetestFloor(p, w.last);
		if (!(w.last.triangle.cornerA == before.cornerA && w.last.triangle.cornerB == before.cornerB &&
				w.last.triangle.cornerC == before.cornerC))
			++requeried;
		if (full.floor != w.last.floor || std::fabs(full.position.Y - w.last.position.Y) > 1e-3f)
			++mismatches;
	}
}

} // namespace

int main(int argc, char** argv)
{
	F = new Fixture();
	const int n = argc > 1 && std::strncmp(argv[1], "--probes=", 9) == 0 ? std::atoi(argv[1] + 9) : 20000;
	int mismatches = 0, requeried = 0;
	probe(n, mismatches, requeried);
	std::printf("%d probes of each kind: %d re-tests left their triangle and queried the floor again, %d answered another height than "
				"the full probe\n",
		n, requeried, mismatches);
	if (mismatches)
	{
		delete F;
		return 1;
	}
	if (argc > 1 && std::strncmp(argv[1], "--probes=", 9) == 0)
	{
		delete F;
		return 0;
	}
	benchmark::RegisterBenchmark("probe/retest", BM_Retest);
	benchmark::RegisterBenchmark("probe/collide", BM_Collide);
	const int rc = kvbench::runWithRatios(argc, argv, "retest");
	delete F;
	return rc;
}

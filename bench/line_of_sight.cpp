// The sight ray's quick re-test: a character whose last ray toward another was stopped by a
// wall triangle tests the next ray against that triangle alone before it walks the rooms. Beside
// it, Bullet's triangle ray callback on the same triangles and segments. 4,096 walls (random
// triangles across x = 0) and one segment each from x < 0 to x > 0, most of them through their
// wall. Reported: the time of each and, printed first, how many segments each side found
// blocked (the two must agree).
#include "bench/support/RatioReporter.h"
#include "game/objects/Character.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using ruv::core::vector3df;

namespace
{

const int Count = 4096;

struct Case
{
	PhysicalMap::CollisionResult wall;
	vector3df origin, ray;
};

float spread(float range) { return ((float)(std::rand() % 10001) / 10000.0f - 0.5f) * 2 * range; }

std::vector<Case> makeCases()
{
	std::srand(7);
	std::vector<Case> cases;
	for (int i = 0; i < Count; ++i)
	{
		Case c;
		c.wall.floor = 0;
		c.wall.distance = 50;
		c.wall.triangle = ruv::core::triangle3df(vector3df(spread(2), -60 + spread(10), -60 + spread(10)),
			vector3df(spread(2), 60 + spread(10), spread(20)), vector3df(spread(2), -60 + spread(10), 60 + spread(10)));
		c.origin = vector3df(-50 - spread(40) * 0.5f - 20, spread(30), spread(30));
		const vector3df end(50 + spread(40) * 0.5f + 20, spread(30), spread(30));
		c.ray = end - c.origin;
		cases.push_back(c);
	}
	return cases;
}

const std::vector<Case>& cases()
{
	static const std::vector<Case> all = makeCases();
	return all;
}

struct Hit : public btTriangleRaycastCallback
{
	Hit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
	btScalar reportHit(const btVector3&, btScalar fraction, int, int) override
	{
		blocked = true;
		return fraction;
	}
	bool blocked = false;
};

bool bulletBlocked(const Case& c)
{
	const vector3df end = c.origin + c.ray;
	Hit hit(btVector3(c.origin.X, c.origin.Y, c.origin.Z), btVector3(end.X, end.Y, end.Z));
	const ruv::core::triangle3df& t = c.wall.triangle;
	btVector3 corners[3] = {btVector3(t.cornerA.X, t.cornerA.Y, t.cornerA.Z),
		btVector3(t.cornerB.X, t.cornerB.Y, t.cornerB.Z), btVector3(t.cornerC.X, t.cornerC.Y, t.cornerC.Z)};
	hit.processTriangle(corners, 0, 0);
	return hit.blocked;
}

//! Ours: the ray is blocked when the quick re-test keeps the stored wall (the result stays as it
//! was). The observer has no level, so a ray the wall no longer cuts ends in an empty cast.
bool oursBlocked(Character& observer, const Case& c)
{
	PhysicalMap::CollisionResult r = c.wall;
	observer.TestLineOfSight(nullptr, c.ray, c.origin, r);
	return r.distance > 0;
}

void quickRetestOurs(benchmark::State& state)
{
	Character observer;
	const std::vector<Case>& all = cases();
	int blocked = 0;
	for (auto _ : state)
		for (const Case& c : all)
			blocked += oursBlocked(observer, c);
	benchmark::DoNotOptimize(blocked);
	state.SetItemsProcessed(state.iterations() * (int64_t)all.size());
}

void quickRetestBullet(benchmark::State& state)
{
	const std::vector<Case>& all = cases();
	int blocked = 0;
	for (auto _ : state)
		for (const Case& c : all)
			blocked += bulletBlocked(c);
	benchmark::DoNotOptimize(blocked);
	state.SetItemsProcessed(state.iterations() * (int64_t)all.size());
}

BENCHMARK(quickRetestOurs)->Name("quick_retest/ours");
BENCHMARK(quickRetestBullet)->Name("quick_retest/bullet");

} // namespace

int main(int argc, char** argv)
{
	Character observer;
	int ours = 0, bullet = 0, disagree = 0;
	for (const Case& c : cases())
	{
		const bool a = oursBlocked(observer, c), b = bulletBlocked(c);
		ours += a;
		bullet += b;
		disagree += a != b;
	}
	std::printf("segments blocked: ours %d, Bullet %d of %d; %d disagree\n", ours, bullet, Count, disagree);
	benchmark::Initialize(&argc, argv);
	kvbench::RatioReporter reporter("ours");
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}

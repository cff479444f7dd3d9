// The level objects that fight and trigger, each in its steady work, on objects made from written
// records in a level without rooms: grenades in flight, rockets flying to their range, 64 trigger
// zones watching 32 objects each that step in and out, 64 open spawn points over their pools,
// the values a weapon works out for a shot, and a player's turret turning both of its nodes.
// The turret's frame runs beside the same frame of a twin without nodes whose two rotations GLM
// works out instead (quaternions from Euler angles and their products); after the run the
// program prints the time ratio.
//
// Instructions under callgrind, one job a run, outside the level's rays:
//   valgrind --tool=callgrind --toggle-collect='Grenade::Update(int)'
//       --toggle-collect='World::CollideRay(*' ./bench_level_objects --callgrind=grenade 100
//   valgrind --tool=callgrind --toggle-collect='Rocket::Update(int)'
//       --toggle-collect='World::CollideRay(*' ./bench_level_objects --callgrind=rocket 100
//   valgrind --tool=callgrind --toggle-collect='TriggerZone::Update(int)' ./bench_level_objects --callgrind=zone 100
//   valgrind --tool=callgrind --toggle-collect='SpawnPoint::Update(int)' ./bench_level_objects --callgrind=spawn 100
//   valgrind --tool=callgrind --toggle-collect='*shotValues*' ./bench_level_objects --callgrind=shot 100
// The turns of both nodes, ours beside GLM's, in one run:
//   valgrind --tool=callgrind --toggle-collect='Turret::TurnNode*'
//       ./bench_level_objects --callgrind=turn 1000
// and the same with --toggle-collect='*GlmTurret::turn*'.
// The program prints how many updates (watched objects for the zones, shots for the weapon) the
// frames made; Ir divided by that is the figure.
#include "bench/support/RatioReporter.h"
#include "engine/core/quaternion.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/CNullDriver.h"
#include "game/objects/Character.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/SpawnPoint.h"
#include "game/objects/TriggerZone.h"
#include "game/objects/Turret.h"
#include "game/objects/Weapon.h"
#include "game/world/CustomSceneManager.h"
#include "tests/game/objects/ObjectFixture.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using ruv::core::vector3df;
namespace records = kvtest::objectrecords;

namespace
{

const int Projectiles = 64;
const int Zones = 64, Watched = 32;
const int Points = 64, PoolPerPoint = 4;

struct Objects : kvtest::ObjectLevel
{
	GameObject* loadRecord(const kvtest::LevelObjectRecord& o, GameObject* owner = nullptr)
	{
		std::string bytes;
		kvtest::ObjectRecordWriter::basic(bytes, o.record);
		for (int32_t v : o.tail)
			kvtest::putBEInt(bytes, v);
		bytes += o.tailBytes;
		GameObject* made = loadBytes(bytes, owner);
		if (!made)
		{
			std::fprintf(stderr, "the record of %s makes no object\n", o.record.name.c_str());
			std::exit(1);
		}
		return made;
	}
};

//! Grenades and rockets in flight, thrown again when they come down or reach their range.
struct Flights
{
	Flights()
	{
		Thrower = L.add("thrower", GameObject::TYPE_CHARACTER);
		for (int i = 0; i < Projectiles; ++i)
		{
			Grenade* g = static_cast<Grenade*>(L.loadRecord(records::grenade("frag" + std::to_string(i), 20, 3000, -980, 50)));
			g->Initialize();
			Grenades.push_back(g);
			Rocket* r = static_cast<Rocket*>(L.loadRecord(records::rocket("rpg" + std::to_string(i), -1, 1500)));
			r->Initialize();
			Rockets.push_back(r);
		}
		for (int i = 0; i < Projectiles; ++i)
		{
			throwGrenade(i);
			throwRocket(i);
		}
	}
	void throwGrenade(int i)
	{
		Grenade* g = Grenades[i];
		g->Respawn();
		g->SetPosition(vector3df(0, 100, 0));
		g->Throw(Thrower, vector3df(300.f + (float)i, 400, 200.f - (float)i), 0);
		Age[i] = 0;
	}
	void throwRocket(int i)
	{
		Rocket* r = Rockets[i];
		r->Respawn();
		r->SetPosition(vector3df(0, 40, 0));
		r->Throw(Thrower, vector3df(std::cos((float)i), 0, std::sin((float)i)));
	}
	int grenadeFrame()
	{
		for (int i = 0; i < Projectiles; ++i)
		{
			Grenades[i]->Update(33);
			if (++Age[i] >= 60)
				throwGrenade(i);
		}
		return Projectiles;
	}
	int rocketFrame()
	{
		for (int i = 0; i < Projectiles; ++i)
		{
			Rockets[i]->Update(33);
			if (Rockets[i]->HasExploded())
				throwRocket(i);
		}
		return Projectiles;
	}

	Objects L;
	GameObject* Thrower = nullptr;
	std::vector<Grenade*> Grenades;
	std::vector<Rocket*> Rockets;
	int Age[Projectiles] = {};
};

//! Zones 1000 units apart, each watching the objects whose names start with its own prefix.
struct ZoneField
{
	ZoneField()
	{
		for (int k = 0; k < Zones; ++k)
		{
			kvtest::TriggerZoneRecord r;
			r.filters = {"z" + std::to_string(k) + "_"};
			// names are matched as prefixes: the closing "_" keeps "door1" from taking "door10" too
			r.targets = {"door" + std::to_string(k) + "_"};
			TriggerZone* z = static_cast<TriggerZone*>(
				L.loadRecord(records::triggerZone("zone" + std::to_string(k), 1000 * k, 0, 0, r, 200, 200, 200)));
			L.add("door" + std::to_string(k) + "_");
			for (int i = 0; i < Watched; ++i)
				Members.push_back(L.add("z" + std::to_string(k) + "_" + std::to_string(i)));
			Zone.push_back(z);
		}
		for (TriggerZone* z : Zone)
		{
			z->Initialize();
			if (z->GetWatchedCount() != Watched)
			{
				std::fprintf(stderr, "a zone watches %d objects, %d expected\n", z->GetWatchedCount(), Watched);
				std::exit(1);
			}
		}
	}
	//! A quarter of the objects step in or out, then every zone looks.
	int frame()
	{
		for (size_t i = 0; i < Members.size(); ++i)
		{
			const int k = (int)(i / Watched);
			const bool inside = ((int)i + Frame / 4) % 2 == 0;
			if ((i + (size_t)Frame) % 4 == 0)
				Members[i]->SetPosition(vector3df(1000.f * k + (inside ? 10.f : 500.f), 0, 0));
		}
		++Frame;
		for (TriggerZone* z : Zone)
		{
			z->Update(33);
			z->ClearTriggers();
		}
		return Zones * Watched;
	}

	Objects L;
	std::vector<TriggerZone*> Zone;
	std::vector<GameObject*> Members;
	int Frame = 0;
};

//! Open spawn points, each over a pool of its own metatype; released objects are taken out of
//! play again now and then, so that the points keep releasing.
struct SpawnField
{
	SpawnField()
	{
		for (int k = 0; k < Points; ++k)
		{
			const int metatype = 100 + k;
			for (int i = 0; i < PoolPerPoint; ++i)
			{
				GameObject* o = L.add("enemy" + std::to_string(k) + "_" + std::to_string(i));
				o->Metatype = metatype;
				o->DataFlags |= GameObject::FLAG_KEPT;
				o->Unspawn();
				Pool.push_back(o);
			}
			kvtest::SpawnPointRecord r;
			r.maxAlive = 3;
			r.threshold = 1;
			r.metatypes = {metatype};
			SpawnPoint* p = static_cast<SpawnPoint*>(L.loadRecord(records::spawnPoint("sp" + std::to_string(k), 0, 0, 0, r)));
			p->SetPosition(vector3df(500.f * k, 0, 0));
			Point.push_back(p);
		}
		for (SpawnPoint* p : Point)
		{
			p->Initialize();
			p->Trigger(nullptr, 1, nullptr);
			p->Update(33);
			if (!p->IsOpen())
			{
				std::fprintf(stderr, "a spawn point did not open\n");
				std::exit(1);
			}
		}
	}
	int frame()
	{
		for (SpawnPoint* p : Point)
		{
			p->IncReadyObjects();
			p->Update(33);
		}
		// one pooled object a frame leaves play
		GameObject* o = Pool[(size_t)Frame++ % Pool.size()];
		if (!o->IsUnspawned())
			o->Unspawn();
		return Points;
	}

	Objects L;
	std::vector<SpawnPoint*> Point;
	std::vector<GameObject*> Pool;
	int Frame = 0;
};

//! A held gun with accuracy and damage bands aimed at a target that moves along its bands.
struct Gun
{
	Gun()
	{
		Hero = static_cast<Character*>(L.add("hero", GameObject::TYPE_CHARACTER));
		Target = L.add("target");
		Hero->SetTarget(Target);
		kvtest::WeaponPartRecord p;
		p.thresholds = {0, 250, 500, 1000, 2000};
		p.accuracy = {90, 80, 60, 30, 10};
		p.damage = {40, 30, 20, 15, 10};
		p.modifiers = {50, 150, 20};
		p.falloffStart = 1000;
		p.falloffEnd = 2000;
		W = static_cast<Weapon*>(L.loadRecord(records::weapon("gun", -1, p), Hero));
		W->Initialize();
	}

	Objects L;
	Character* Hero = nullptr;
	GameObject* Target = nullptr;
	Weapon* W = nullptr;
	float Sum = 0;
};

//! What one shot asks of the weapon: its accuracy, damage and fall-off at the target's distance,
//! the recoil and the cone's growth.
__attribute__((noinline)) float shotValues(Weapon& w, GameObject* target)
{
	const ruv::core::vector2df recoil = w.GetRecoil(false);
	w.UpdateConeRadius(33);
	return w.GetAccuracy() + (float)w.GetDamage() + w.GetMCDamageMultiplierFromDistance(target) + recoil.X +
		   recoil.Y + w.GetConeRadius();
}

int shotFrame(Gun& g, int frame)
{
	g.Target->SetPosition(g.Hero->GetPosition() + vector3df((float)((frame * 37) % 2500), 0, 0));
	g.Sum += shotValues(*g.W, g.Target);
	return 1;
}

//! The player's turret over two scene nodes, turned by the stick every frame.
struct TurretRig
{
	TurretRig()
	{
		Driver = ruv::video::createNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(480, 320));
		Scene = new CustomSceneManager(Driver, nullptr, nullptr, nullptr, nullptr);
		Hero = static_cast<Character*>(L.add("hero", GameObject::TYPE_CHARACTER));
		Hero->PlayerFlag = true;
		L.Level.mainCharacter = Hero;
		T = static_cast<Turret*>(L.loadRecord(
			records::turret("mg", -1, kvtest::WeaponPartRecord(), {30, 30}, {30, 60}, {30, 30}, 0, 0, 0), Hero));
		T->Initialize();
		T->InnerNode = Scene->addEmptySceneNode();
		T->OuterNode = Scene->addEmptySceneNode();
		// the same turret without nodes: its own work without the turns, for the peer's side
		Bare = static_cast<Turret*>(L.loadRecord(
			records::turret("mg_bare", -1, kvtest::WeaponPartRecord(), {30, 30}, {30, 60}, {30, 30}, 0, 0, 0), Hero));
		Bare->Initialize();
		if (!T->GetOwner() || !T->GetOwner()->IsMainCharacter())
		{
			std::fprintf(stderr, "the turret is not the player's\n");
			std::exit(1);
		}
	}
	~TurretRig()
	{
		L.Level.mainCharacter = nullptr;
		T->InnerNode = T->OuterNode = nullptr;
		Scene->drop();
		Driver->drop();
	}
	vector3df stick(int frame) const
	{
		return vector3df(0.02f * std::sin(0.05f * (float)frame), 0.03f * std::cos(0.03f * (float)frame), 0);
	}

	Objects L;
	ruv::video::IVideoDriver* Driver = nullptr;
	CustomSceneManager* Scene = nullptr;
	Character* Hero = nullptr;
	Turret* T = nullptr;
	Turret* Bare = nullptr;
};

TurretRig* Rig = nullptr;

void BM_TurretOurs(benchmark::State& state)
{
	int frame = 0;
	for (auto _ : state)
	{
		Rig->T->RotateTurret(Rig->stick(frame++), 33);
		Rig->T->Update(33);
		benchmark::DoNotOptimize(Rig->T->InnerNode->getRotation());
	}
}

//! The same stages and limits kept as GLM quaternions: the stick's turn, then both nodes'
//! rotations as the heading-relative pitch and roll, from Euler angles, multiplied out.
struct GlmTurret
{
	glm::vec3 inner{0}, outer{0};
	glm::quat innerNode{1, 0, 0, 0}, outerNode{1, 0, 0, 0};
	float heading = 0;
	float innerYaw = 30 * 0.017453292f, outerYaw = 60 * 0.017453292f;

	static float excess(float v, float limit) { return v > limit ? v - limit : v < -limit ? v + limit : 0; }
	void rotate(glm::vec3 input, int ms)
	{
		const float k = (float)ms / 33.333332f;
		inner.y += k * input.y;
		const float e = excess(inner.y, innerYaw);
		inner.y -= e;
		outer.y = glm::clamp(outer.y + e, -outerYaw, outerYaw);
		inner.x = glm::clamp(inner.x + k * input.x, -0.5f, 0.5f);
	}
	__attribute__((noinline)) glm::quat turn(const glm::vec3& r) const
	{
		const float a = heading;
		const float p = r.x * std::cos(-a) - r.z * std::sin(-a);
		const float roll = r.z * std::cos(-a) + r.x * std::sin(-a);
		const float b = a + r.y;
		const float a1 = p * std::cos(b) - roll * std::sin(b);
		const float a2 = roll * std::cos(b) + p * std::sin(b);
		return glm::quat(glm::vec3(a1, 0, 0)) * (glm::quat(glm::vec3(0, 0, a2)) * glm::quat(glm::vec3(0, r.y, 0)));
	}
};

//! The turret's own work on the twin without nodes, the two node rotations by GLM.
void glmFrame(GlmTurret& t, int frame)
{
	const vector3df s = Rig->stick(frame);
	Rig->Bare->RotateTurret(s, 33);
	Rig->Bare->Update(33);
	t.rotate(glm::vec3(s.X, s.Y, s.Z), 33);
	t.innerNode = t.turn(t.inner);
	t.outerNode = t.turn(t.outer);
	benchmark::DoNotOptimize(t.innerNode);
	benchmark::DoNotOptimize(t.outerNode);
}

void BM_TurretGlm(benchmark::State& state)
{
	GlmTurret t;
	int frame = 0;
	for (auto _ : state)
		glmFrame(t, frame++);
}

template <class Job> void runFrames(benchmark::State& state, Job job)
{
	int updates = 0;
	for (auto _ : state)
		updates += job();
	state.counters["updates"] = benchmark::Counter((double)updates, benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
	Flights* projectiles = new Flights();
	ZoneField* zones = new ZoneField();
	SpawnField* spawns = new SpawnField();
	Gun* gun = new Gun();
	Rig = new TurretRig();
	int rc = 0;
	if (argc > 1 && std::strncmp(argv[1], "--callgrind=", 12) == 0)
	{
		const std::string job = argv[1] + 12;
		const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
		long updates = 0;
		GlmTurret peer;
		if (job == "turn")
			for (int f = 0; f < frames; ++f, updates += 2)
			{
				Rig->T->RotateTurret(Rig->stick(f), 33);
				Rig->T->Update(33);
				glmFrame(peer, f);
			}
		for (int f = 0; f < frames && job != "turn"; ++f)
			updates += job == "grenade" ? projectiles->grenadeFrame()
					   : job == "rocket"	? projectiles->rocketFrame()
					   : job == "zone"		? zones->frame()
					   : job == "spawn"		? spawns->frame()
					   : job == "shot"		? shotFrame(*gun, f)
											: 0;
		std::printf("%d frames of %s: %ld updates\n", frames, job.c_str(), updates);
		rc = updates > 0 ? 0 : 1;
	}
	else
	{
		int shots = 0;
		benchmark::RegisterBenchmark("grenade/update", [&](benchmark::State& s) { runFrames(s, [&] { return projectiles->grenadeFrame(); }); });
		benchmark::RegisterBenchmark("rocket/update", [&](benchmark::State& s) { runFrames(s, [&] { return projectiles->rocketFrame(); }); });
		benchmark::RegisterBenchmark("zone/update", [&](benchmark::State& s) { runFrames(s, [&] { return zones->frame(); }); });
		benchmark::RegisterBenchmark("spawn/update", [&](benchmark::State& s) { runFrames(s, [&] { return spawns->frame(); }); });
		benchmark::RegisterBenchmark("shot/values", [&](benchmark::State& s) { runFrames(s, [&] { return shotFrame(*gun, shots++); }); });
		benchmark::RegisterBenchmark("turret/ours", BM_TurretOurs);
		benchmark::RegisterBenchmark("turret/glm", BM_TurretGlm);
		rc = kvbench::runWithRatios(argc, argv, "ours");
	}
	delete Rig;
	delete gun;
	delete spawns;
	delete zones;
	delete projectiles;
	return rc;
}

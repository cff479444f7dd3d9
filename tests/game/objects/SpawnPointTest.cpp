// Spawn points, spawn groups and multiplayer spawn points made from written records, with the
// level's character manager: reserving pooled objects, releasing them onto walkable tiles under
// limits and timers, opening and closing, killing, and the manager's counts.
#include "game/io/BufferStream.h"
#include "game/objects/Character.h"
#include "game/objects/CharacterManager.h"
#include "game/objects/CoverZone.h"
#include "game/objects/GameObjectPool.h"
#include "game/objects/SpawnGroup.h"
#include "game/objects/SpawnPoint.h"
#include "game/objects/SpawnPointMP.h"
#include "engine/scene/ICameraSceneNode.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFinding.h"
#include "game/world/PathFindingGrid.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using ruv::core::vector3df;
using kvtest::SpawnPointRecord;

namespace
{

constexpr int Enemy = 7;

struct SpawnLevel : kvtest::ObjectLevel
{
	GameObject* loadRecord(const kvtest::LevelObjectRecord& o)
	{
		std::string bytes;
		kvtest::ObjectRecordWriter::basic(bytes, o.record);
		for (int32_t v : o.tail)
			kvtest::putBEInt(bytes, v);
		bytes += o.tailBytes;
		return loadBytes(bytes);
	}
	SpawnPoint* point(const std::string& name, const SpawnPointRecord& r, float x = 0, float z = 0)
	{
		SpawnPoint* p = static_cast<SpawnPoint*>(loadRecord(kvtest::objectrecords::spawnPoint(name, 0, 0, 0, r)));
		if (p)
			p->SetPosition(vector3df(x, 0, z));
		return p;
	}
	//! Pooled objects of the metatype: out of play, kept, owned by nobody.
	std::vector<GameObject*> pool(int n, int type = GameObject::TYPE_OBJECT, int metatype = Enemy)
	{
		std::vector<GameObject*> out;
		for (int i = 0; i < n; ++i)
		{
			GameObject* o = add("enemy_" + std::to_string(Pooled++), type);
			o->Metatype = metatype;
			o->DataFlags |= GameObject::FLAG_KEPT;
			o->Unspawn();
			out.push_back(o);
		}
		return out;
	}
	CharacterManager& manager() { return *Level.characterManager; }
	//! Opens a point as a trigger from the level's scripts does, at its next update.
	void open(SpawnPoint* p)
	{
		p->Trigger(nullptr, 1, nullptr);
		p->Update(33);
	}
	int Pooled = 0;
};

SpawnPointRecord record(int maxAlive, int threshold = 1)
{
	SpawnPointRecord r;
	r.maxAlive = maxAlive;
	r.threshold = threshold;
	r.metatypes = {Enemy};
	return r;
}

TEST(SpawnPoint, DamagedRecordsMakeNoObject)
{
	SpawnLevel level;
	SpawnPointRecord r = record(2);
	r.group = "wave";
	kvtest::LevelObjectRecord whole = kvtest::objectrecords::spawnPoint("sp", 0, 0, 0, r);
	std::string bytes;
	kvtest::ObjectRecordWriter::basic(bytes, whole.record);
	const size_t basicSize = bytes.size();
	bytes += whole.tailBytes;
	for (size_t cut = basicSize; cut < bytes.size(); ++cut)
	{
		std::string part = bytes.substr(0, cut);
		EXPECT_EQ(level.loadBytes(part), nullptr) << cut;
	}
	// a metatype count past the data
	std::string big = bytes;
	const size_t countAt = bytes.size() - 4 - 4 - 4;
	big[countAt] = 0x7F;
	EXPECT_EQ(level.loadBytes(big), nullptr);
	for (int type : {5, 15})
	{
		kvtest::LevelObjectRecord o = type == 5 ? kvtest::objectrecords::spawnGroup("g", 3)
												: kvtest::objectrecords::spawnPointMP("mp", 0, 0, 0);
		std::string b;
		kvtest::ObjectRecordWriter::basic(b, o.record);
		EXPECT_EQ(level.loadBytes(b), nullptr) << type;
	}
	EXPECT_EQ(level.objects().Size(), 0);
	EXPECT_NE(level.loadBytes(bytes), nullptr);
}

TEST(SpawnPoint, DelaysAreDrawnBetweenMinimumAndMaximum)
{
	SpawnLevel level;
	struct Case
	{
		int min, max, low, high;
	};
	for (const Case& c : {Case{1000, 3000, 1000, 2999}, Case{1000, 0, 0, 0}, Case{500, 500, 500, 500},
			 Case{3000, 1000, 3000, 4999}, Case{-5, 0x7FFFFFFF, -5, 0x7FFFFFFF}})
	{
		SpawnPointRecord r = record(2);
		r.delayMin = c.min;
		r.delayMax = c.max;
		SpawnPoint* p = level.point("sp", r);
		for (int i = 0; i < 200; ++i)
		{
			p->ResetRandomTimer();
			ASSERT_GE(p->GetDelay(), c.low) << c.min << " " << c.max;
			ASSERT_LE(p->GetDelay(), c.high) << c.min << " " << c.max;
		}
	}
}

TEST(SpawnPoint, ReleasesReadyObjectsUnderItsThreshold)
{
	SpawnLevel level;
	level.pool(4);
	SpawnPoint* p = level.point("sp", record(3, 3));
	p->Initialize();
	level.open(p);
	ASSERT_TRUE(p->IsOpen());
	ASSERT_EQ(level.manager().GetOpenCount(), 1);
	for (int i = 0; i < 2; ++i)
	{
		ASSERT_NE(p->IncReadyObjects(), nullptr);
		p->Update(33);
		EXPECT_EQ(p->GetAliveCount(), 0) << "below the threshold";
	}
	GameObject* third = p->IncReadyObjects();
	ASSERT_NE(third, nullptr);
	EXPECT_EQ(third->GetOwner(), p);
	EXPECT_EQ(p->IncReadyObjects(), nullptr) << "ready + alive reached the maximum";
	for (int i = 1; i <= 3; ++i)
	{
		p->Update(33);
		EXPECT_EQ(p->GetAliveCount(), i) << "one a frame";
	}
	EXPECT_FALSE(p->GetAliveObject(0)->IsUnspawned());
}

TEST(SpawnPoint, WaitsForEmptyAndForItsDelay)
{
	SpawnLevel level;
	level.pool(3);
	SpawnPointRecord r = record(3);
	r.waitForEmpty = 1;
	r.delayMin = r.delayMax = 100;
	SpawnPoint* p = level.point("sp", r);
	p->Initialize();
	level.open(p);
	p->IncReadyObjects();
	p->IncReadyObjects();
	p->Update(50);
	EXPECT_EQ(p->GetAliveCount(), 0) << "100 ms to wait";
	p->Update(50);
	p->Update(0);
	ASSERT_EQ(p->GetAliveCount(), 1);
	for (int i = 0; i < 10; ++i)
		p->Update(50);
	EXPECT_EQ(p->GetAliveCount(), 1) << "one of its objects is alive";
	p->DecSpawnedObjects(p->GetAliveObject(0));
	for (int i = 0; i < 3; ++i)
		p->Update(50);
	EXPECT_EQ(p->GetAliveCount(), 1);
}

TEST(SpawnPoint, TotalLimitKillsThePointAndGroupsEndWithTheirLastPoint)
{
	SpawnLevel level;
	GameObject* group = level.loadRecord(kvtest::objectrecords::spawnGroup("wave", 4));
	ASSERT_NE(group, nullptr);
	SpawnGroup* g = static_cast<SpawnGroup*>(group);
	SpawnPointRecord r = record(3);
	r.group = "wave";
	r.totalLimit = 3;
	SpawnPoint* a = level.point("sp_a", r);
	r.totalLimit = -1;
	SpawnPoint* b = level.point("sp_b", r);
	a->Initialize();
	b->Initialize();
	g->Initialize();
	EXPECT_EQ(g->ActivePoints, 2);
	EXPECT_EQ(a->GetMaxConcurrentObjects(), 4) << "the group's";
	std::vector<GameObject*> objs = level.pool(6);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_TRUE(a->IsAlive()) << i;
		a->IncSpawnedObjects(objs[i]);
		b->IncSpawnedObjects(objs[3 + i]);
	}
	EXPECT_FALSE(a->IsAlive()) << "the third release";
	EXPECT_TRUE(b->IsAlive());
	a->Kill();
	b->Kill();
	b->Kill();
	g->Update(33);
	EXPECT_TRUE(g->IsAlive()) << "their objects are still in play";
	EXPECT_EQ(g->ActivePoints, 2);
	for (int i = 0; i < 3; ++i)
	{
		a->DecSpawnedObjects(objs[i]);
		b->DecSpawnedObjects(objs[3 + i]);
		// an object the point does not hold changes nothing
		b->DecSpawnedObjects(objs[0]);
	}
	EXPECT_EQ(g->ActivePoints, 0);
	g->Update(33);
	EXPECT_FALSE(g->IsAlive());
	g->Respawn();
	EXPECT_TRUE(g->IsAlive());
}

// A group's count is what its points are: each point alive or with objects still in play counts
// once, through kills, respawns and checkpoints, so that the wave ends when its points are done.
TEST(SpawnPoint, AGroupCountsItsPointsThroughRespawnsAndCheckpoints)
{
	SpawnLevel level;
	SpawnGroup* g = static_cast<SpawnGroup*>(level.loadRecord(kvtest::objectrecords::spawnGroup("wave", 4)));
	ASSERT_NE(g, nullptr);
	SpawnPointRecord r = record(3);
	r.group = "wave";
	SpawnPoint* a = level.point("sp_a", r);
	SpawnPoint* b = level.point("sp_b", r);
	a->Initialize();
	b->Initialize();
	g->Initialize();
	std::vector<GameObject*> objs = level.pool(1);

	// killed with an object still in play, then brought back by the player's checkpoint, which
	// forgets that object: the point counts once
	a->IncSpawnedObjects(objs[0]);
	a->Kill();
	EXPECT_EQ(g->ActivePoints, 2);
	a->OnMCRespawn();
	EXPECT_EQ(g->ActivePoints, 2);
	a->Kill();
	b->Kill();
	g->Update(33);
	EXPECT_FALSE(g->IsAlive()) << "both points are done";

	// a killed point brought back by a respawn counts again: the group waits for it
	g->Respawn();
	a->Respawn();
	EXPECT_EQ(g->ActivePoints, 1);
	g->Update(33);
	EXPECT_TRUE(g->IsAlive());
	a->Kill();
	g->Update(33);
	EXPECT_FALSE(g->IsAlive());

	// the group's own return to the checkpoint counts its points again, whatever it held
	b->Respawn();
	g->ActivePoints = 7;
	g->OnMCRespawn();
	EXPECT_EQ(g->ActivePoints, 1);
	// and a point deleted from the level counts no more
	b->RequestDelete();
	level.objects().UpdateGameObjects(30);
	EXPECT_EQ(g->ActivePoints, 0);
}

// A released character takes a spot in one of its point's cover zones that has room, and that zone
// becomes its own, whose spot it gives back when it dies; with every zone full it takes one anyway.
TEST(SpawnPoint, ReleasedCharactersTakeCoverInTheirPointsZones)
{
	SpawnLevel level;
	std::vector<GameObject*> people = level.pool(3, GameObject::TYPE_CHARACTER);
	CoverZone* zones[2];
	for (int i = 0; i < 2; ++i)
	{
		std::string bytes = kvtest::objectRecord(kvtest::objectrecords::coverZone(
			"cover" + std::to_string(i), 500 * i, 0, 0, Character::FACTION_BAD));
		zones[i] = static_cast<CoverZone*>(level.loadBytes(bytes));
		ASSERT_NE(zones[i], nullptr);
		zones[i]->Initialize();
		ASSERT_EQ(zones[i]->GetCapacity(), 1);
	}
	// the first zone is held by someone standing on it
	std::unique_ptr<Character> holder(new Character(&level.Level));
	holder->Position = zones[0]->GetPosition();
	ASSERT_TRUE(zones[0]->TakeCoverSpot(holder.get(), false));
	SpawnPoint* p = level.point("sp", record(3));
	GameObject* targets[2] = {zones[0], zones[1]};
	p->CopyTargetList(targets, 2);
	p->Initialize();

	Character* first = static_cast<Character*>(people[0]);
	p->IncSpawnedObjects(first);
	EXPECT_EQ(first->CurrentCoverZone, zones[1]) << "the zone with room";
	EXPECT_TRUE(zones[1]->HoldsSpot(first));
	// both full: it takes a spot all the same, in the zone it then holds
	Character* second = static_cast<Character*>(people[1]);
	p->IncSpawnedObjects(second);
	ASSERT_NE(second->CurrentCoverZone, nullptr);
	EXPECT_TRUE(second->CurrentCoverZone->HoldsSpot(second));
	EXPECT_TRUE(second->DamageHealth(nullptr, 100000, false, false));
	EXPECT_EQ(zones[0]->GetOccupied() + zones[1]->GetOccupied(), 1) << "the dead give their spot back";
	zones[0]->FreeCoverSpot(holder.get());
}

TEST(SpawnPoint, ClosingGivesBackTheReadyObjects)
{
	SpawnLevel level;
	level.pool(2);
	SpawnPointRecord r = record(2, 5);
	SpawnPoint* p = level.point("sp", r);
	p->Initialize();
	level.open(p);
	GameObject* a = p->IncReadyObjects();
	GameObject* b = p->IncReadyObjects();
	ASSERT_TRUE(a && b);
	level.open(p);
	EXPECT_FALSE(p->IsOpen());
	EXPECT_EQ(level.manager().GetOpenCount(), 0);
	EXPECT_EQ(p->GetReadyCount(), 0);
	EXPECT_EQ(a->GetOwner(), nullptr);
	EXPECT_EQ(b->GetOwner(), nullptr);
	// a trigger 0 from a zone kills it
	level.open(p);
	GameObject* zone = level.loadRecord(kvtest::objectrecords::triggerZone("zone", 0, 0, 0, kvtest::TriggerZoneRecord()));
	ASSERT_NE(zone, nullptr);
	p->Trigger(zone, 0, zone);
	p->Update(33);
	EXPECT_FALSE(p->IsAlive());
	EXPECT_FALSE(p->IsOpen());
	EXPECT_EQ(level.manager().GetOpenCount(), 0);
}

TEST(SpawnPoint, RecordLimitsAreKeptInBounds)
{
	SpawnLevel level;
	level.pool(12);
	SpawnPointRecord r = record(20, 12);
	SpawnPoint* p = level.point("sp", r);
	p->Initialize();
	EXPECT_EQ(p->GetMaxAlive(), SpawnPoint::MaxObjects);
	level.open(p);
	int ready = 0;
	while (p->IncReadyObjects())
		++ready;
	EXPECT_EQ(ready, SpawnPoint::MaxObjects);
	// the threshold is held with the maximum: eight ready are enough to release
	p->Update(33);
	EXPECT_EQ(p->GetAliveCount(), 1);
	// no metatypes: nothing to reserve
	r.metatypes.clear();
	SpawnPoint* none = level.point("none", r);
	none->Initialize();
	EXPECT_EQ(none->IncReadyObjects(), nullptr);
	// a group name that names no spawn group
	level.add("notagroup");
	r.group = "notagroup";
	EXPECT_EQ(level.point("named", r)->GetGroup(), nullptr);
	// no camera: no wish to spawn
	EXPECT_FALSE(none->WouldReallyLoveToSpawn());
}

TEST(SpawnPoint, PoolCountsGrowByTheConcurrencyLimit)
{
	SpawnLevel level;
	SpawnPointRecord r = record(3);
	r.maxConcurrent = 5;
	r.metatypes = {Enemy, 9};
	SpawnPoint* p = level.point("sp", r);
	GameObjectPool pool;
	pool.Add(4, Enemy);
	p->CollectGameObjectPool(pool);
	ASSERT_EQ(pool.used, 2);
	EXPECT_EQ(pool.entries[0].count, 5) << "min(max(4, 5), 4 + 3)";
	EXPECT_EQ(pool.entries[1].count, 3) << "min(max(0, 5), 0 + 3)";
	p->CollectGameObjectPool(pool);
	EXPECT_EQ(pool.entries[1].count, 5);
	GameObjectPool full;
	for (int i = 0; i < GameObjectPool::Capacity; ++i)
		full.Add(1, 1000 + i);
	p->CollectGameObjectPool(full);
	EXPECT_EQ(full.used, GameObjectPool::Capacity) << "a 257th entry is not appended";
}

//! A level whose path search holds one 50 × 50 grid of 10-unit walkable tiles at height 0; the
//! given tiles are ground but not walkable.
struct GridLevel : SpawnLevel
{
	explicit GridLevel(const std::vector<std::pair<int, int>>& blocked)
	{
		kvtest::WalkGridWriter w = kvtest::WalkGridWriter::open(50, 50, 10);
		for (const auto& t : blocked)
			w.at(t.first, t.second) = kvtest::WalkGridWriter::tile(false, 0, 0, 0, 1);
		Bytes = w.build();
		BufferStream stream(BufferStream::MODE_READ, (int)Bytes.size(), &Bytes[0]);
		Grid.reset(new PathFindingGrid(stream, nullptr));
		Raw = Grid.get();
		// the path search keeps the array of grids
		Level.pathFinding = new PathFinding(1, &Raw, 65, Level);
	}
	~GridLevel()
	{
		delete Level.pathFinding;
		Level.pathFinding = nullptr;
	}
	std::string Bytes;
	std::unique_ptr<PathFindingGrid> Grid;
	PathFindingGrid* Raw = nullptr;
};

TEST(SpawnPoint, PooledCharactersComeOutOnWalkableTiles)
{
	struct Case
	{
		std::vector<std::pair<int, int>> blocked;
		vector3df expected;
	};
	// the point at (250, 250), on tile (25, 25): its own tile, then (-200, -200), then (-200, 0)
	for (const Case& c : {Case{{}, vector3df(250, 0, 250)}, Case{{{25, 25}}, vector3df(50, 0, 50)},
			 Case{{{25, 25}, {5, 5}}, vector3df(50, 0, 250)}})
	{
		GridLevel level(c.blocked);
		std::vector<GameObject*> enemies = level.pool(2, GameObject::TYPE_CHARACTER);
		SpawnPoint* p = level.point("sp", record(2), 250, 250);
		level.objects().InitializeGameObjects();
		level.open(p);
		// the character manager reserves one object a frame; the point releases it
		for (int frame = 0; frame < 4; ++frame)
			level.Level.Update(33);
		ASSERT_EQ(p->GetAliveCount(), 2);
		for (GameObject* e : enemies)
		{
			EXPECT_FALSE(e->IsUnspawned());
			EXPECT_EQ(e->GetPosition(), c.expected);
			unsigned tile = 0;
			EXPECT_EQ(e->CollideGridFloor(e->GetPosition(), tile, -1).floor, 0);
			EXPECT_EQ(tile & 1u, 1u) << "walkable";
		}
		EXPECT_EQ(p->GetTotalReleased(), 2);
	}
}

TEST(SpawnPoint, CheckpointRestoreForgetsItsObjects)
{
	SpawnLevel level;
	level.pool(2);
	SpawnPoint* p = level.point("sp", record(2));
	p->DataFlags |= GameObject::FLAG_CHECKPOINT_RESTORED;
	p->Initialize();
	p->SaveStateOnCheckPoint();
	level.open(p);
	GameObject* o = p->IncReadyObjects();
	p->Update(33);
	ASSERT_EQ(p->GetAliveCount(), 1);
	p->Kill();
	p->OnMCRespawn();
	EXPECT_TRUE(p->IsAlive());
	EXPECT_EQ(p->GetAliveCount(), 0);
	EXPECT_EQ(p->GetTotalReleased(), 0);
	// the object leaving play afterwards is no longer the point's
	p->DecSpawnedObjects(o);
	EXPECT_EQ(p->GetAliveCount(), 0);
	EXPECT_TRUE(p->IncReadyObjects() != nullptr);
}

TEST(SpawnPoint, DeletedObjectsLeaveTheLists)
{
	SpawnLevel level;
	std::vector<GameObject*> pooled = level.pool(2);
	SpawnPoint* p = level.point("sp", record(2, 3));
	p->Initialize();
	level.open(p);
	GameObject* ready = p->IncReadyObjects();
	GameObject* other = p->IncReadyObjects();
	p->IncSpawnedObjects(p->DecReadyObjects());
	ASSERT_EQ(p->GetAliveCount(), 1);
	ASSERT_EQ(p->GetReadyCount(), 1);
	for (GameObject* o : {ready, other})
		o->RequestDelete();
	level.objects().DeleteRequestedObjects();
	EXPECT_EQ(p->GetAliveCount(), 0);
	EXPECT_EQ(p->GetReadyCount(), 0);
	p->RequestDelete();
	level.objects().DeleteRequestedObjects();
	EXPECT_EQ(level.manager().GetOpenCount(), 0) << "the manager lets go of the point";
}

TEST(SpawnPointMP, JoinsTheLevelListAndSpawnsAwayFromCharacters)
{
	SpawnLevel level;
	GameObject* o = level.loadRecord(kvtest::objectrecords::spawnPointMP("mp", 0, 0, 0, 9));
	ASSERT_NE(o, nullptr);
	SpawnPointMP* mp = static_cast<SpawnPointMP*>(o);
	EXPECT_EQ(mp->Value, 9);
	ASSERT_EQ(level.Level.mpSpawnPointCount, 1);
	EXPECT_EQ(level.Level.mpSpawnPoints[0], mp);
	level.Level.CacheAllCharacters();
	EXPECT_FALSE(mp->CanSpawn()) << "no characters";
	GameObject* c = level.add("near", GameObject::TYPE_CHARACTER);
	c->SetPosition(vector3df(200, 0, 0));
	level.Level.CacheAllCharacters();
	EXPECT_FALSE(mp->CanSpawn()) << "200 away is not farther";
	c->SetPosition(vector3df(200, 1, 0));
	EXPECT_TRUE(mp->CanSpawn());
	mp->RequestDelete();
	level.objects().DeleteRequestedObjects();
	EXPECT_EQ(level.Level.mpSpawnPointCount, 0);
}

// ---- the character manager

TEST(CharacterManager, KeepsTheOpenPointsTotals)
{
	SpawnLevel level;
	CharacterManager& m = level.manager();
	EXPECT_EQ(m.GetMaxActive(), 5);
	SpawnPointRecord r = record(2);
	std::vector<SpawnPoint*> points;
	for (int i = 0; i < 3; ++i)
	{
		r.weight = 2 + i;
		r.maxConcurrent = i == 1 ? 7 : i == 2 ? -1 : 3;
		points.push_back(level.point("sp" + std::to_string(i), r));
		m.IncNumOpened(points.back());
	}
	EXPECT_EQ(m.GetTotalWeight(), 9);
	EXPECT_EQ(m.GetMaxActive(), 7);
	m.DecNumOpened(points[0]);
	ASSERT_EQ(m.GetOpenCount(), 2);
	EXPECT_EQ(m.GetOpen(0), points[2]) << "the last moves into the first place";
	m.DecNumOpened(points[0]);
	EXPECT_EQ(m.GetOpenCount(), 2) << "a point not open changes nothing";
	m.DecNumOpened(points[1]);
	EXPECT_EQ(m.GetMaxActive(), 5) << "only -1 left";
	m.DecNumOpened(points[2]);
	EXPECT_EQ(m.GetMaxActive(), 5);
	EXPECT_FALSE(m.IncReadyObjects()) << "nothing open";
	// at most 32 open points
	for (int i = 0; i < CharacterManager::MaxOpenSpawnPoints + 2; ++i)
		m.IncNumOpened(points[0]);
	EXPECT_EQ(m.GetOpenCount(), CharacterManager::MaxOpenSpawnPoints);
}

TEST(CharacterManager, CountsTheEnemiesOfTheLastFrame)
{
	SpawnLevel level;
	CharacterManager& m = level.manager();
	std::vector<Character*> enemies;
	for (int i = 0; i < 18; ++i)
	{
		Character* c = static_cast<Character*>(level.add("bad" + std::to_string(i), GameObject::TYPE_CHARACTER));
		c->Faction = Character::FACTION_BAD;
		c->HeadNode = i < 5;
		enemies.push_back(c);
	}
	level.Level.Update(33);
	EXPECT_EQ(m.GetActiveCount(), 5) << "headless characters are not counted";
	EXPECT_FALSE(m.HasRoomForSpawn());
	for (Character* c : enemies)
		c->HeadNode = true;
	for (Character* c : enemies)
		m.OnCharacterUpdated(c);
	EXPECT_EQ(m.GetRegisteredCount(), CharacterManager::MaxRegistered);
	m.Update(33);
	EXPECT_EQ(m.GetRegisteredCount(), 0);
	EXPECT_EQ(m.GetActiveCount(), CharacterManager::MaxRegistered);
}

TEST(CharacterManager, AsksTheOpenPointsToReady)
{
	SpawnLevel level;
	level.pool(4);
	CharacterManager& m = level.manager();
	SpawnPointRecord r = record(3, 9);
	r.weight = 0;
	SpawnPoint* a = level.point("a", r);
	r.waitForEmpty = 1;
	SpawnPoint* wave = level.point("wave", r);
	a->Initialize();
	wave->Initialize();
	level.open(a);
	level.open(wave);
	// all weights 0: no draw, every point asked in order
	EXPECT_TRUE(m.IncReadyObjects());
	EXPECT_EQ(a->GetReadyCount(), 1);
	ASSERT_NE(wave->IncReadyObjects(), nullptr);
	// a wave point that has begun comes first
	EXPECT_TRUE(m.IncReadyObjects());
	EXPECT_EQ(wave->GetReadyCount(), 2);
	EXPECT_EQ(a->GetReadyCount(), 1);
	// the frame's update reserves while there is room
	m.Update(33);
	EXPECT_EQ(m.GetReadyCount(), 3);
	EXPECT_EQ(a->GetReadyCount() + wave->GetReadyCount(), 4);
}

//! A level seen by a camera at the origin looking along +z.
struct CameraLevel : SpawnLevel
{
	CameraLevel()
	{
		Smgr = new CustomSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
		Smgr->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 100))->updateAbsolutePosition(false);
		Level.sceneManager = Smgr;
	}
	~CameraLevel()
	{
		Level.sceneManager = nullptr;
		Smgr->drop();
	}
	Character* enemy(const std::string& name, float z)
	{
		Character* c = static_cast<Character*>(add(name, GameObject::TYPE_CHARACTER));
		c->Faction = Character::FACTION_BAD;
		c->Health = 100;
		c->HeadNode = true;
		c->SetPosition(vector3df(0, 0, z));
		return c;
	}
	CustomSceneManager* Smgr;
};

TEST(CharacterManager, MakesRoomByUnspawningTheFarthestEnemyBehindTheCamera)
{
	CameraLevel level;
	CharacterManager& m = level.manager();
	Character* near = level.enemy("near", -100);
	Character* far = level.enemy("far", -300);
	Character* ahead = level.enemy("ahead", 500);
	for (Character* c : {near, far, ahead})
		m.OnCharacterUpdated(c);
	m.UnspawnActiveCharacter();
	EXPECT_TRUE(far->IsUnspawned());
	EXPECT_FALSE(near->IsUnspawned());
	// none behind: the first one examined
	m.Update(33);
	m.OnCharacterUpdated(ahead);
	m.UnspawnActiveCharacter();
	EXPECT_TRUE(ahead->IsUnspawned());

	// a full level and a point in view that wants to spawn: the farthest behind goes
	SpawnPointRecord r = record(2);
	r.maxConcurrent = 2;
	SpawnPoint* p = level.point("sp", r, 0, 200);
	p->Initialize();
	level.open(p);
	ASSERT_EQ(m.GetMaxActive(), 2);
	EXPECT_TRUE(p->WouldReallyLoveToSpawn());
	Character* back = level.enemy("back", -50);
	for (Character* c : {near, back})
		m.OnCharacterUpdated(c);
	m.Update(33);
	EXPECT_TRUE(near->IsUnspawned());
	EXPECT_FALSE(back->IsUnspawned());
	// a point behind the camera does not ask for room
	p->SetPosition(vector3df(0, 0, -200));
	EXPECT_FALSE(p->WouldReallyLoveToSpawn());
	Character* other = level.enemy("other", -400);
	for (Character* c : {back, other})
		m.OnCharacterUpdated(c);
	m.Update(33);
	EXPECT_FALSE(other->IsUnspawned());
}

} // namespace

// Grenades and rockets from written records: their flight in open air, and in the written level
// over the null driver, where the level's own rays bounce grenades off floors and closed doorways
// and stop rockets at walls and shootable objects.
#include "game/hud/Hud.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/world/CustomSceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/LevelContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

namespace lf = kvtest::levelfiles;
namespace records = kvtest::objectrecords;
using ruv::core::vector3df;

std::string bytes(const kvtest::LevelObjectRecord& o)
{
	std::string s;
	kvtest::ObjectRecordWriter::basic(s, o.record);
	for (int32_t v : o.tail)
		kvtest::putBEInt(s, v);
	return s + o.tailBytes;
}

GameObject* loadInto(GameObjectManager& objects, const kvtest::LevelObjectRecord& o, GameObject* owner = nullptr)
{
	std::string b = bytes(o);
	BufferStream stream(BufferStream::MODE_READ, (int)b.size(), &b[0]);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	GameObject* object = objects.LoadGameObject(in, owner);
	if (object)
		objects.Add(object);
	return object;
}

TEST(ProjectileRecords, GrenadesAndRocketsReadTheirValuesAndRefuseCutRecords)
{
	kvtest::ObjectLevel level;
	for (int type : {11, 12, 13})
	{
		GameObject* o = loadInto(level.objects(), records::grenade("frag", 20, 3000, -980, 50, type));
		ASSERT_NE(o, nullptr) << type;
		ASSERT_TRUE(o->IsGrenade());
		Grenade* g = static_cast<Grenade*>(o);
		EXPECT_EQ(g->GetType(), type) << "created with the record's code";
		EXPECT_EQ(g->Radius, 10);
		EXPECT_EQ(g->GetDefaultExplodeTime(), 3000);
		EXPECT_EQ(g->GetGravity(), -980);
		EXPECT_EQ(g->RestSpeed, 50);
	}
	GameObject* r = loadInto(level.objects(), records::rocket("rpg", -1, 1500));
	ASSERT_NE(r, nullptr);
	ASSERT_EQ(r->GetType(), GameObject::TYPE_ROCKET);
	EXPECT_EQ(static_cast<Rocket*>(r)->Speed, 1500);
	for (const kvtest::LevelObjectRecord& o : {records::grenade("frag", 20, 3000, -980, 50), records::rocket("r", -1, 1)})
	{
		const std::string whole = bytes(o);
		for (size_t cut = 0; cut < whole.size(); ++cut)
		{
			std::string part = whole.substr(0, cut);
			EXPECT_EQ(level.loadBytes(part), nullptr) << cut;
		}
	}
}

class ProjectileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Player = static_cast<Character*>(Level.add("player", GameObject::TYPE_CHARACTER));
		Player->PlayerFlag = true;
		Enemy = static_cast<Character*>(Level.add("enemy", GameObject::TYPE_CHARACTER));
		Level.Level.mainCharacter = Player;
		G = static_cast<Grenade*>(loadInto(Level.objects(), records::grenade("frag", 20, 3000, -980, 50)));
		ASSERT_NE(G, nullptr);
		G->Initialize();
		G->Respawn();
	}
	kvtest::ObjectLevel Level;
	Character* Player = nullptr;
	Character* Enemy = nullptr;
	Grenade* G = nullptr;
};

TEST_F(ProjectileTest, GrenadeFallsUnderGravityAndSpins)
{
	EXPECT_FALSE(G->IsActive()) << "idle in the pool";
	G->Throw(Player, vector3df(100, 0, 0), 0);
	EXPECT_EQ(G->GetExplodeTime(), 3000) << "0 takes the default";
	EXPECT_GE(G->Spin.X, -0.1f);
	EXPECT_LT(G->Spin.X, 0.1f);
	EXPECT_EQ(G->Spin.Y, 0);
	const float spin = G->Spin.X;
	G->Update(100);
	EXPECT_FLOAT_EQ(G->Velocity.Y, -98);
	EXPECT_NEAR(G->GetPosition().X, 10, 1e-4);
	EXPECT_NEAR(G->GetPosition().Y, -9.8f, 1e-4);
	EXPECT_NEAR(G->GetRotation().X, spin * 0.95f, 1e-6);
	G->Update(100);
	EXPECT_FLOAT_EQ(G->Velocity.Y, -196);
	G->Throw(Enemy, vector3df(0, 0, 0), 1200);
	EXPECT_EQ(G->GetExplodeTime(), 1200);
	EXPECT_TRUE(G->ThrownBack);
}

TEST_F(ProjectileTest, PlayersGrenadeExplodesOnLandingAndEnemiesOnlyInTime)
{
	G->Activate(nullptr, true);
	G->Throw(Player, vector3df(0, 0, 0), 500);
	EXPECT_EQ(G->GetExplodeTime(), 500);
	EXPECT_FALSE(G->ShouldExplode());
	G->Landed = true;
	EXPECT_TRUE(G->ShouldExplode());
	G->Respawn();
	G->Activate(nullptr, true);
	G->Throw(Enemy, vector3df(0, 0, 0), 500);
	G->Landed = true;
	EXPECT_FALSE(G->ShouldExplode());
	G->AtRest = true;
	G->Update(499);
	EXPECT_FALSE(G->ShouldExplode());
	G->Update(1);
	EXPECT_TRUE(G->ShouldExplode()) << "the time counts from the respawn";
}

TEST_F(ProjectileTest, ThrowersFollowedObjectCountsAsAZoneOnlyForZoneKinds)
{
	// a plain object followed by the player: no zone test (its box would be read as a zone's)
	GameObject* crate = Level.add("crate");
	Player->FollowObject = crate;
	G->Throw(Player, vector3df(0, 0, 0), 500);
	G->SetPosition(vector3df(0, -1000, 0));
	EXPECT_FALSE(G->ShouldExplode());
	EXPECT_FALSE(G->LiftPassed);
	// a zone: outside it and with no walk grid below, the grenade goes off at once
	GameObject zone(GameObject::TYPE_TRIGGER_ZONE, &Level.Level);
	Player->FollowObject = &zone;
	EXPECT_TRUE(G->ShouldExplode());
	Player->FollowObject = nullptr;
}

TEST_F(ProjectileTest, DeletionNoticeDropsTheThrowerAndTheShooter)
{
	Rocket* r = static_cast<Rocket*>(loadInto(Level.objects(), records::rocket("rpg", -1, 1000)));
	ASSERT_NE(r, nullptr);
	r->Initialize();
	G->Throw(Enemy, vector3df(10, 0, 0), 0);
	r->SetPosition(vector3df(0, 40, 0));
	r->Throw(Enemy, vector3df(0, 0, 1));
	Enemy->RequestDelete();
	Level.objects().DeleteRequestedObjects();
	EXPECT_EQ(G->Thrower, nullptr);
	EXPECT_EQ(r->GetShooter(), nullptr);
	r->Update(100);
	EXPECT_NEAR(r->GetPosition().Z, 100, 1e-3) << "flies on without its shooter";
	G->Update(100);
	EXPECT_NEAR(G->GetPosition().X, 1, 1e-3);
}

TEST_F(ProjectileTest, RocketFliesStraightUntilItsRange)
{
	Rocket* r = static_cast<Rocket*>(loadInto(Level.objects(), records::rocket("rpg", -1, 1500)));
	ASSERT_NE(r, nullptr);
	r->Initialize();
	EXPECT_EQ(r->Radius, Rocket::WallDistance);
	r->Respawn();
	r->Update(20);
	EXPECT_EQ(r->GetPosition(), vector3df(0, 0, 0)) << "not fired";
	Player->SetPosition(vector3df(5, 0, 7));
	r->SetPosition(vector3df(0, 33, 0));
	r->Throw(Player, vector3df(0, 0, 3));
	EXPECT_EQ(r->GetPosition(), vector3df(5, 33, 7)) << "x and z of the shooter, the caller's height";
	int updates = 0;
	while (!r->HasExploded() && updates < 1000)
	{
		r->Update(20);
		++updates;
	}
	EXPECT_EQ(updates, 334);
	EXPECT_TRUE(r->HasExploded());
	r->Respawn();
	EXPECT_FALSE(r->HasExploded());
	// a zero direction stays put; a rocket without shooter keeps its placed x and z
	r->SetPosition(vector3df(1, 2, 3));
	r->Throw(nullptr, vector3df(0, 0, 0));
	r->Update(20);
	EXPECT_EQ(r->GetPosition(), vector3df(1, 2, 3));
}

// ---- in the written level

//! A square upright in the y-z plane, 20 units a side: a target across a ray along x.
std::string targetModel()
{
	kvtest::BdaeWriter w;
	const uint32_t m = kvtest::level::flatMaterial(w, "mat_target", 0xFF0000FFu);
	w.geometries.push_back(kvtest::level::quads("geo_target", {{0, -10, -10, 0, 10, -10, 0, 10, 10, 0, -10, 10}}));
	w.withScene({kvtest::assets::node(
		"target", {}, {kvtest::assets::node("mesh_target", {kvtest::assets::geometryInstance("#geo_target", {m})})})});
	const std::vector<uint8_t> b = w.build();
	return std::string(b.begin(), b.end());
}

class LevelProjectileTest : public kvtest::LevelContent
{
protected:
	static constexpr int TargetModel = 40;

	void SetUp() override
	{
		LevelContent::SetUp();
		ASSERT_TRUE(start(ruv::video::EDT_NULL, {{TargetModel, "data/levels/level0/level0_target.bdae", targetModel()}}));
		WorldDescriptor d(Ids.descriptor);
		W.reset(new World(d, -1));
		ASSERT_TRUE(W->IsLoaded());
		Player = W->GetMainCharacter();
		ASSERT_NE(Player, nullptr);
		Room0 = W->GetSceneManager()->PickRoomByName("room_0");
		ASSERT_NE(Room0, nullptr);
	}
	void TearDown() override
	{
		W.reset();
		LevelContent::TearDown();
	}
	void closeDoors()
	{
		for (int i = 0; i < Room0->GetNumPortals(); ++i)
			Room0->GetPortals()[i]->Close();
	}
	template <class T> T* place(const kvtest::LevelObjectRecord& o, const vector3df& at)
	{
		GameObject* obj = loadInto(*W->GetObjects(), o);
		if (!obj)
			return nullptr;
		obj->Initialize();
		obj->SetPosition(at);
		obj->Respawn();
		return static_cast<T*>(obj);
	}
	std::unique_ptr<World> W;
	Character* Player = nullptr;
	SceneRoom* Room0 = nullptr;
};

TEST_F(LevelProjectileTest, GrenadeBouncesOffTheFloorLandsAndComesToRest)
{
	Grenade* g = place<Grenade>(records::grenade("frag", 10, 3000, -980, 60), vector3df(50, 30, 50));
	ASSERT_NE(g, nullptr);
	ASSERT_EQ(g->GetRoom(), Room0);
	g->Throw(Player, vector3df(40, -300, 0), 0);
	bool bounced = false;
	for (int i = 0; i < 60 && !g->AtRest; ++i)
	{
		const float vy = g->Velocity.Y;
		g->Update(33);
		if (!bounced && g->Landed)
		{
			bounced = true;
			EXPECT_GT(g->Velocity.Y, 0) << "reversed off the floor";
			EXPECT_LT(g->Velocity.Y, -vy) << "and halved";
			EXPECT_NEAR(g->GetPosition().Y, 5, 1e-3) << "its radius above the floor";
		}
	}
	EXPECT_TRUE(bounced);
	EXPECT_TRUE(g->AtRest);
	EXPECT_EQ(g->Velocity, vector3df(0, 0, 0));
	EXPECT_EQ(g->Spin, vector3df(0, 0, 0));
	EXPECT_GE(g->GetPosition().Y, 0);
	EXPECT_TRUE(g->ShouldExplode()) << "the player's grenade landed";
}

TEST_F(LevelProjectileTest, GrenadeBouncesBackOffAClosedDoorwayWithoutLanding)
{
	closeDoors();
	Grenade* g = place<Grenade>(records::grenade("frag", 10, 3000, 0, 1), vector3df(80, 30, 50));
	ASSERT_NE(g, nullptr);
	g->Throw(Player, vector3df(300, 0, 0), 0);
	for (int i = 0; i < 5; ++i)
		g->Update(33);
	EXPECT_LT(g->Velocity.X, 0) << "back from the wall";
	EXPECT_NEAR(g->Velocity.X, -150, 1e-2) << "halved";
	EXPECT_FALSE(g->Landed);
	EXPECT_LT(g->GetPosition().X, 100);
}

TEST_F(LevelProjectileTest, EnemyGrenadePassesThroughForItsFirst50Units)
{
	closeDoors();
	Character* enemy = nullptr;
	int n = 0;
	GameObject** bad = W->GetBadCharacters(n);
	ASSERT_GT(n, 0);
	enemy = static_cast<Character*>(bad[0]);
	Grenade* g = place<Grenade>(records::grenade("frag", 10, 3000, 0, 1), vector3df(80, 30, 50));
	ASSERT_NE(g, nullptr);
	g->Throw(enemy, vector3df(1200, 0, 0), 0);
	g->Update(33);
	EXPECT_GT(g->GetPosition().X, 100) << "through the closed doorway";
	EXPECT_GT(g->Velocity.X, 0);
}

// An enemy's grenade that has landed near the player warns him on the HUD of the level running,
// once however long it rolls; one landing farther off does not.
TEST_F(LevelProjectileTest, AnEnemysGrenadeLandingNearThePlayerWarnsHimOnTheHud)
{
	StateAutomat::Interface owner;
	StateAutomat machine{owner, nullptr};
	Structs::Gameplay record{};
	record.subAutomat = -1;
	Gameplay level(machine, record);
	level.m_hud = new Hud();
	const Hud& hud = *level.m_hud;
	int n = 0;
	GameObject** bad = W->GetBadCharacters(n);
	ASSERT_GT(n, 0);
	Character* enemy = static_cast<Character*>(bad[0]);

	const struct
	{
		float playerX;
		bool warned;
	} cases[] = {{-500, false}, {60, true}};
	for (const auto& c : cases)
	{
		Player->SetPosition(vector3df(c.playerX, 0, 50));
		// dropped from high enough to fall its free first 50 units and land
		Grenade* g = place<Grenade>(records::grenade("frag", 10, 3000, -980, 60), vector3df(50, 70, 50));
		ASSERT_NE(g, nullptr);
		g->Throw(enemy, vector3df(20, 0, 0), 0);
		for (int i = 0; i < 60 && !g->AtRest; ++i)
			g->Update(33);
		EXPECT_TRUE(g->Landed && g->AtRest) << c.playerX;
		EXPECT_EQ(hud.GrenadeCount, c.warned ? 1 : 0) << c.playerX;
		EXPECT_EQ(hud.GrenadeSlots[0], c.warned ? g : nullptr) << c.playerX;
	}
	// the player, with his HUD, walks away from it: the warning goes, though the grenade lies there
	level.m_hud->AttachCharacter(Player);
	level.m_hud->UpdateGrenadesInProximity(33);
	EXPECT_EQ(hud.GrenadeCount, 1) << "still near";
	Player->SetPosition(vector3df(-500, 0, 50));
	level.m_hud->UpdateGrenadesInProximity(33);
	EXPECT_EQ(hud.GrenadeCount, 0) << "out of reach";
	level.m_hud->AttachCharacter(nullptr);
}

TEST_F(LevelProjectileTest, RocketStopsOffAWallOrAtAShootableObject)
{
	closeDoors();
	Rocket* r = place<Rocket>(records::rocket("rpg", -1, 1500), vector3df(20, 30, 50));
	ASSERT_NE(r, nullptr);
	Player->SetPosition(vector3df(20, 0, 50));
	const unsigned playerFlags = Player->Flags | GameObject::FLAG_SHOOTABLE;
	Player->Flags = playerFlags;
	r->Flags |= GameObject::FLAG_SHOOTABLE;
	r->Throw(Player, vector3df(1, 0, 0));
	int updates = 0;
	while (!r->HasExploded() && updates < 50)
	{
		r->Update(20);
		++updates;
	}
	ASSERT_TRUE(r->HasExploded());
	EXPECT_NEAR(r->GetPosition().X, 100 - Rocket::WallDistance, 1) << "kept off the wall";
	EXPECT_EQ(Player->Flags, playerFlags) << "the shooter's flags restored";
	EXPECT_TRUE(r->Flags & GameObject::FLAG_SHOOTABLE);

	// a shootable crate in the way
	r->Respawn();
	kvtest::LevelObjectRecord crate;
	crate.record.type = 0;
	crate.record.name = "crate_target";
	crate.record.modelId = TargetModel;
	crate.record.flags = GameObject::FLAG_ACTIVE | GameObject::FLAG_VISIBLE | GameObject::FLAG_SHOOTABLE;
	GameObject* target = place<GameObject>(crate, vector3df(70, 30, 50));
	ASSERT_NE(target, nullptr);
	ASSERT_EQ(target->GetRoom(), Room0);
	target->Synchronize3dObject();
	// as the scene's animation pass would: the model's nodes follow its root
	target->GetModel()->root->updateAbsolutePosition(true);
	r->SetPosition(vector3df(20, 30, 50));
	r->Throw(Player, vector3df(1, 0, 0));
	updates = 0;
	while (!r->HasExploded() && updates < 50)
	{
		r->Update(20);
		++updates;
	}
	ASSERT_TRUE(r->HasExploded());
	EXPECT_EQ(updates, 1) << "the crate is within a step and the radius";
	EXPECT_NEAR(r->GetPosition().X, 50, 1e-3) << "an object hit leaves the rocket where it flew";
}

} // namespace

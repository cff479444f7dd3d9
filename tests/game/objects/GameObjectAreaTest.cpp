// Hits, kills, explosions and flashes of objects: who is reached, by how much, and the level
// statistics and trophies they raise.
#include "game/hud/Hud.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/SpawnPoint.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/GameContent.h"
#include "tests/game/support/HeldGun.h"
#include "tools/writers/GameDataWriter.h"

#include <gtest/gtest.h>

#include <vector>

using ruv::core::vector3df;

namespace
{

//! A character as the area effects see it: its box, head and what it was dealt.
class Target : public Character
{
public:
	explicit Target(World& w) : Character(nullptr, w) {}
	bool DamageHealth(GameObject* attacker, float damage, bool headShot, bool forced) override
	{
		Hits.push_back((int)damage);
		Health -= (int)damage;
		return Health <= 0;
	}
	void DamageAllHealth(GameObject* attacker) override { DamageHealth(attacker, (float)Health, false, false); }
	void Flash(GameObject*, int ms) override { FlashMs = ms; }
	void AddLocalObstructor(GameObject* o) override { Obstructors.push_back(o); }
	void RemoveLocalObstructor(GameObject* o) override { Obstructors.clear(); }
	std::vector<int> Hits;
	std::vector<GameObject*> Obstructors;
	int FlashMs = -1;
};

class GameObjectAreaTest : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		std::vector<std::vector<int32_t>> table;
		for (int i = 0; i < 40; ++i)
			table.push_back({i, 100 + i, 0, 0});
		kvtest::ResourceTableWriter resources;
		resources.at(GameSettings::TrophyResource, "data/trophies.bin");
		write("data/trophies.bin", kvtest::trophyData(table));
		startTable(resources);
		GameSettings::GetInstance()->LoadTrophiesData();
		record.subAutomat = -1;
		Play = new Gameplay(Machine, record);
		Play->m_hud = new Hud();
		Play->m_world = Level = new World(None, -1);
		Level->objects = new GameObjectManager(*Level);
	}
	void TearDown() override
	{
		delete Play;
		GameContent::TearDown();
	}

	//! A character in play at (x, 0, 0) whose box has half extents 20, 90 and 20.
	Target* character(float x, int faction = Character::FACTION_BAD, int health = 100)
	{
		Target* c = new Target(*Level);
		c->Faction = faction;
		c->Health = health;
		c->HeadNode = true;
		c->Flags = GameObject::FLAG_SHOOTABLE;
		c->Position = vector3df(x, 0, 0);
		c->LocalBox = ruv::core::aabbox3df(-20, -90, -20, 20, 90, 20);
		Level->GetObjects()->Add(c);
		Level->CacheAllCharacters();
		return c;
	}
	Target* player()
	{
		Target* p = character(-1000, Character::FACTION_GOOD);
		p->PlayerFlag = true;
		Level->mainCharacter = p;
		return p;
	}
	//! A plain object, or the level's own grenade (frag, or flash of type 12) or rocket as sent
	//! by `by` (nobody when null), lying at the origin where it bursts.
	GameObject* thrown(int type, GameObject* by)
	{
		GameObject* t;
		if (type == GameObject::TYPE_ROCKET)
		{
			Rocket* r = new Rocket(nullptr, *Level);
			r->Throw(by, vector3df(1, 0, 0));
			t = r;
		}
		else if (type == GameObject::TYPE_GRENADE || type == 12)
		{
			Grenade* g = new Grenade(type, nullptr, *Level);
			g->Throw(by, vector3df(), 0);
			t = g;
		}
		else
			t = new GameObject(type, nullptr, *Level);
		// a rocket leaves from its shooter
		t->Position = vector3df();
		Level->GetObjects()->Add(t);
		return t;
	}
	bool unlocked(int n) const { return GameSettings::GetInstance()->IsTrophyUnlocked(n); }

	WorldDescriptor None;
	StateAutomat::Interface Owner;
	StateAutomat Machine{Owner, nullptr};
	Structs::Gameplay record{};
	Gameplay* Play = nullptr;
	World* Level = nullptr;
};

TEST_F(GameObjectAreaTest, ExplosionDamageFallsWithDistance)
{
	GameObject* bomb = thrown(GameObject::TYPE_OBJECT, nullptr);
	struct Case
	{
		float distance;
		int extra;
		std::vector<int> hits;
	};
	for (const Case& c : {Case{45, 0, {50}}, Case{89.95f, 0, {1}}, Case{90, 0, {}}, Case{100, 20, {9}},
			 Case{10, -90, {}}, Case{10, -200, {}}})
	{
		Target* t = character(c.distance);
		t->Health = 1000;
		bomb->DamageCharactersInRange(100, c.extra);
		EXPECT_EQ(t->Hits, c.hits) << "at " << c.distance << " with " << c.extra << " more";
		t->State |= GameObject::STATE_UNSPAWNED;
	}
	// a remote object's explosion is dealt by its own phone; unspawned characters are not reached
	Target* t = character(10);
	bomb->Flags |= GameObject::FLAG_REMOTE;
	bomb->DamageCharactersInRange(100, 0);
	bomb->Flags = 0;
	t->State |= GameObject::STATE_UNSPAWNED;
	bomb->DamageCharactersInRange(100, 0);
	EXPECT_TRUE(t->Hits.empty());
}

TEST_F(GameObjectAreaTest, ThePlayersExplosivesUnlockTrophiesByKills)
{
	Target* me = player();
	struct Case
	{
		int type;
		int level;
		int kills;
		std::vector<int> trophies, notTrophies;
	};
	for (const Case& c : {Case{GameObject::TYPE_GRENADE, 1, 3, {3, 4, 5}, {6}},
			 Case{GameObject::TYPE_GRENADE, 2444, 4, {}, {3, 4, 5, 6}}, Case{GameObject::TYPE_ROCKET, 1, 2, {7, 8}, {9}}})
	{
		GameSettings::GetInstance()->LoadTrophiesData();
		Play->WorldToLoad = c.level;
		GameObject* t = thrown(c.type, me);
		std::vector<Target*> victims;
		for (int i = 0; i < c.kills; ++i)
			victims.push_back(character(10, Character::FACTION_BAD, 1));
		victims.push_back(character(10, Character::FACTION_BAD, 1000));
		victims.back()->HeadNode = false;
		t->DamageCharactersInRange(100, 0);
		for (int n : c.trophies)
			EXPECT_TRUE(unlocked(n)) << "trophy " << n << " in level " << c.level;
		for (int n : c.notTrophies)
			EXPECT_FALSE(unlocked(n)) << "trophy " << n << " in level " << c.level;
		for (Target* v : victims)
			v->State |= GameObject::STATE_UNSPAWNED;
	}
	// a grenade thrown back in level 2606 counts its kills; an enemy's grenade unlocks nothing
	GameSettings::GetInstance()->LoadTrophiesData();
	Play->WorldToLoad = 2606;
	// an enemy's grenade thrown back by the player
	Grenade* back = static_cast<Grenade*>(thrown(GameObject::TYPE_GRENADE, character(-500)));
	back->Throw(me, vector3df(), 0);
	Target* v = character(10, Character::FACTION_BAD, 1);
	back->DamageCharactersInRange(100, 0);
	EXPECT_EQ(Level->GetStats().grenadeThrowBackKills, 1);
	v->State |= GameObject::STATE_UNSPAWNED;
	GameSettings::GetInstance()->LoadTrophiesData();
	character(10, Character::FACTION_BAD, 1);
	thrown(GameObject::TYPE_GRENADE, character(-500))->DamageCharactersInRange(100, 0);
	EXPECT_FALSE(unlocked(3));
}

TEST_F(GameObjectAreaTest, RocketsInTheirLevelCountExplosions)
{
	Play->WorldToLoad = 2494;
	GameObject* rocket = thrown(GameObject::TYPE_ROCKET, nullptr);
	for (int i = 0; i < 19; ++i)
		rocket->DamageCharactersInRange(100, 0);
	EXPECT_FALSE(unlocked(15));
	rocket->DamageCharactersInRange(100, 0);
	EXPECT_TRUE(unlocked(15)) << "the 20th explosion";
	EXPECT_EQ(Level->GetStats().rocketExplosions, 20);
}

TEST_F(GameObjectAreaTest, HitsAndKillsCountForWhoeverSentTheShot)
{
	Target* me = player();
	Target* enemy = character(0);
	GameObject* mine = thrown(GameObject::TYPE_GRENADE, me);
	GameObject* rocket = thrown(GameObject::TYPE_ROCKET, me);
	GameObject* theirs = thrown(GameObject::TYPE_GRENADE, enemy);
	GameObject* flash = thrown(12, me);
	for (GameObject* o : {(GameObject*)me, mine, rocket, theirs, flash, (GameObject*)enemy})
		o->IncHits();
	EXPECT_EQ(Level->GetStats().shotsHit, 3) << "the player, its frag grenade and its rocket";
	// the kill walks from a grenade to its thrower, from a rocket to its shooter
	GameObject* thrownBack = thrown(GameObject::TYPE_GRENADE, rocket);
	for (GameObject* o : {thrownBack, theirs, (GameObject*)me})
		o->IncKills(enemy, false);
	EXPECT_EQ(Level->GetStats().kills, 2);
	// a thrower chain that comes back to itself ends
	Grenade* a = static_cast<Grenade*>(thrown(GameObject::TYPE_GRENADE, nullptr));
	GameObject* b = thrown(GameObject::TYPE_ROCKET, a);
	a->Throw(b, vector3df(), 0);
	a->IncKills(enemy, false);
	EXPECT_EQ(Level->GetStats().kills, 2);
	// in a match the synchroniser counts every kill
	Play->m_sync = new WorldSynchronizer(*Level);
	Play->m_sync->SetNetworkObject(0, me);
	Play->m_sync->SetNetworkObject(1, enemy);
	mine->IncKills(enemy, true);
	const WorldSynchronizer::MatchState& state = Play->m_sync->GetMatchState();
	EXPECT_EQ(state.players[0].kills, 1) << "the grenade's thrower";
	EXPECT_EQ(state.players[0].headShots, 1);
	EXPECT_EQ(state.players[1].deaths, 1);
	EXPECT_FALSE(mine->MP_IsNetworkServer());
	Play->m_sync->Server = true;
	EXPECT_TRUE(mine->MP_IsNetworkServer());
}

TEST_F(GameObjectAreaTest, FlashBlindsShootableCharactersInRange)
{
	Target* me = player();
	me->Position = vector3df(5000, 0, 0);
	GameObject* flash = thrown(12, me);
	flash->Position = vector3df(0, -70, 0);
	std::vector<Target*> blinded;
	for (int i = 0; i < 4; ++i)
		blinded.push_back(character(100.0f * (float)(i + 1)));
	Target* far = character(1500);
	Target* headless = character(10);
	headless->HeadNode = false;
	Target* notShootable = character(10);
	notShootable->Flags = 0;
	Target* lent = character(10);
	lent->State |= GameObject::STATE_SHARED_MODEL_LOST;
	Target* ally = character(10, Character::FACTION_GOOD);
	flash->FlashCharactersInRange(1500);
	for (Target* t : blinded)
	{
		EXPECT_EQ(t->FlashMs, 6500);
		EXPECT_TRUE(t->Flags & GameObject::FLAG_FORCE_ACTIVATE_ROOMS) << "its rooms stay active";
	}
	EXPECT_EQ(ally->FlashMs, 6500) << "blinded, though not counted";
	for (Target* t : {far, headless, notShootable, lent})
		EXPECT_EQ(t->FlashMs, -1);
	for (int n : {32, 33, 34, 35})
		EXPECT_TRUE(unlocked(n)) << "four enemies blinded";
	int n = 0;
	Level->GetForceActivateRoomObjs(n);
	EXPECT_EQ(n, 5) << "the level lists the flagged characters";
}

TEST_F(GameObjectAreaTest, InstructionsDamageAndKillTheirTargets)
{
	Target* me = player();
	GameObject* o = thrown(GameObject::TYPE_OBJECT, nullptr);
	o->Damage = 7;
	Target* t = character(0);
	o->SetTarget(t);
	struct Case
	{
		int code, arg;
		std::vector<int> hits;
		bool targetKept;
	};
	for (const Case& c : {Case{69, 30, {30}, true}, Case{69, 0, {30, 7}, true}, Case{70, 0, {30, 7, 7}, true},
			 Case{69, 100, {30, 7, 7, 100}, false}})
	{
		o->ProcessScriptInstruction(c.code, c.arg);
		EXPECT_EQ(t->Hits, c.hits) << c.code << " " << c.arg;
		EXPECT_EQ(o->GetTarget() == t, c.targetKept) << "a kill by 69 clears the target";
	}
	// 78 kills the target character, or unspawns any other object; a spawn point stays
	Target* victim = character(0);
	o->SetTarget(victim);
	o->ProcessScriptInstruction(78, 0);
	EXPECT_EQ(victim->Hits, std::vector<int>{100});
	EXPECT_EQ(o->GetTarget(), nullptr);
	GameObject* prop = thrown(GameObject::TYPE_OBJECT, nullptr);
	SpawnPoint* spawner = new SpawnPoint(nullptr, *Level);
	Level->GetObjects()->Add(spawner);
	for (GameObject* target : {prop, static_cast<GameObject*>(spawner)})
	{
		o->SetTarget(target);
		o->ProcessScriptInstruction(78, 0);
		EXPECT_EQ(o->GetTarget(), nullptr);
	}
	EXPECT_TRUE(prop->IsUnspawned());
	EXPECT_FALSE(spawner->IsUnspawned()) << "a spawn point is killed, not unspawned";
	EXPECT_FALSE(spawner->IsAlive());
	// 70 without a damage of its own: a character hits with the weapon in its hand
	Target* shooter = character(0);
	shooter->Damage = 0;
	Weapon gun;
	gun.BandCount = 1;
	gun.Damages[0] = 12;
	kvtest::PutInHand(*shooter, &gun);
	shooter->SetTarget(t);
	t->Hits.clear();
	shooter->ProcessScriptInstruction(70, 0);
	EXPECT_EQ(t->Hits, std::vector<int>{12});
	kvtest::PutInHand(*shooter, nullptr);
	// 80 kills every enemy with a head
	Target* headless = character(0);
	headless->HeadNode = false;
	Target* enemy = character(0);
	o->ProcessScriptInstruction(80, 0);
	EXPECT_EQ(enemy->Hits, std::vector<int>{100});
	EXPECT_TRUE(headless->Hits.empty());
	EXPECT_TRUE(me->Hits.empty()) << "not an enemy";
	// local obstructors of the target character
	o->SetTarget(enemy);
	o->ProcessScriptInstruction(61, 0);
	EXPECT_EQ(enemy->Obstructors, std::vector<GameObject*>{o});
	o->ProcessScriptInstruction(62, 0);
	EXPECT_TRUE(enemy->Obstructors.empty());
	// 71 and 72 are the explosion and the flash
	Target* near = character(10);
	near->Health = 1000;
	o->ProcessScriptInstruction(71, 0);
	EXPECT_EQ(near->Hits, std::vector<int>{6}) << "the object's damage value falls with the distance";
	o->ProcessScriptInstruction(72, 0);
	EXPECT_EQ(near->FlashMs, 6500);
	// the player's checkpoints: 93 without saving, a trigger of the target with arg 1 saving
	o->SetTarget(near);
	const ruv::core::vector3df places[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
	me->SetPosition(places[0]);
	o->ProcessScriptInstruction(93, 0);
	EXPECT_EQ(me->SavedPosition, places[0]);
	me->SetPosition(places[1]);
	o->ProcessScriptInstruction(106, 1);
	EXPECT_EQ(me->SavedPosition, places[1]);
	me->SetPosition(places[2]);
	o->ProcessScriptInstruction(106, 0);
	EXPECT_EQ(me->SavedPosition, places[1]) << "argument 0 saves nothing";
	EXPECT_TRUE(near->Triggered(1));
	o->ProcessScriptInstruction(174, 1);
	EXPECT_TRUE(Level->altAmbientMusicSelected);
}

} // namespace

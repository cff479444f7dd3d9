// Characters loaded from written records in a level whose metatype table makes weapons, turrets,
// grenades and rockets: what Load and Initialize keep, the inventory, damage, death, regeneration,
// respawn, checkpoints, the 11-byte match record, actions and shots with a fixed random seed.
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/TriggerZone.h"
#include "game/objects/Turret.h"
#include "game/settings/GameSettings.h"
#include "game/touch_controls/Thumbstick.h"
#include "game/sound/CSound.h"
#include "game/sound/SoundManagerOpenAL.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/GameContent.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ruv::core::vector3df;

namespace
{

// metatypes of the test table
constexpr int Rifle = 100, Pistol = 101, Shotgun = 102, Sniper = 103, Smg = 104, Heavy = 105, Mg = 106;
constexpr int Mounted = 110, Prop = 120, Arms = 130, Gift = 140, OtherGift = 141;

struct CharacterLevel : kvtest::ObjectLevel
{
	CharacterLevel()
	{
		std::vector<std::pair<int, int32_t>> types = {{Rifle, 9}, {Pistol, 9}, {Shotgun, 9}, {Sniper, 9}, {Smg, 9},
			{Heavy, 9}, {Mg, 9}, {Mounted, 10}, {Arms, 7}, {Character::FragGrenade, 11},
			{Character::FlashGrenade, 11}, {Character::TankShell, 11}, {Character::PlayerRocket, 14},
			{Character::OtherRocket, 14}, {Character::RocketLauncher, 9}};
		kvtest::MetatypeTableWriter table = kvtest::MetatypeTableWriter::numbered(2480, types);
		// each kind with the part its record needs
		namespace records = kvtest::objectrecords;
		const kvtest::WeaponPartRecord gun;
		for (const auto& t : types)
		{
			const std::string name = "mt" + std::to_string(t.first);
			switch (t.second)
			{
			case 9: table.entries[t.first] = records::weapon(name, -1, gun); break;
			case 10: table.entries[t.first] = records::turret(name, -1, gun, {}, {}, {}, 0, 0, 0); break;
			case 11: table.entries[t.first] = records::grenade(name, 10, 3000, -980, 50); break;
			case 14: table.entries[t.first] = records::rocket(name, -1, 2000); break;
			default: break;
			}
		}
		std::string bytes = table.build();
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		objects().LoadMetatypes(in);
		GameSettings::GetInstance()->Difficulty = 1;
		GameSettings::GetInstance()->MultiplayerClass = -1;
	}
	//! n pooled objects of the metatype, out of play.
	void pool(int metatype, int n)
	{
		for (int i = 0; i < n; ++i)
			objects().SpawnGameObject(metatype, nullptr)->Unspawn();
	}
	Character* load(const kvtest::LevelObjectRecord& r)
	{
		std::string bytes;
		kvtest::ObjectRecordWriter::basic(bytes, r.record);
		kvtest::ObjectRecordWriter::character(bytes, r.character);
		GameObject* o = loadBytes(bytes);
		return o && o->GetType() == GameObject::TYPE_CHARACTER ? static_cast<Character*>(o) : nullptr;
	}
	//! A loaded and initialised fighter.
	Character* fighter(const std::string& name, int faction, std::vector<int32_t> weapons = {Rifle, Pistol},
		std::function<void(kvtest::CharacterRecord&)> edit = nullptr)
	{
		kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter(name, faction, 0, 0, 0, weapons);
		if (edit)
			edit(r.character);
		Character* c = load(r);
		if (c)
			c->Initialize();
		return c;
	}
};

//! A running level state holding a HUD and, for a match, a synchroniser.
struct Play
{
	explicit Play(bool match = false, bool host = true)
	{
		record.subAutomat = -1;
		State = new Gameplay(Machine, record);
		State->m_hud = new Hud();
		if (match)
		{
			State->m_sync = new WorldSynchronizer(SyncLevel, nullptr);
			State->m_sync->Server = host;
		}
	}
	~Play() { delete State; }
	WorldDescriptor NoLevel;
	//! the level the synchroniser spawns network players into (none here)
	World SyncLevel{NoLevel, -1};
	StateAutomat::Interface Owner;
	StateAutomat Machine{Owner, nullptr};
	Structs::Gameplay record{};
	Gameplay* State;
};

Weapon* weapon(Character& c, int slot)
{
	return c.Weapons[slot];
}

TEST(Character, LoadTakesTheRecordAndSpawnsWhatItNames)
{
	CharacterLevel level;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("guard", 2, 10, 0, 20, {Rifle, Pistol}, Prop, Mounted);
	r.character.fieldOfView = 90;
	r.character.visionDistance = 300;
	r.character.aimPrecision = 75;
	r.character.coverAdjacencyDepth = 3;
	r.character.sounds = {5, 6};
	r.character.gifts = {Gift};
	Character* c = level.load(r);
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(c->Health, 100) << "entry [difficulty 1] of the list";
	EXPECT_EQ(c->MaxHealth, 100);
	EXPECT_EQ(c->Faction, 2);
	EXPECT_FALSE(c->IsMainCharacter()) << "no arms: not the player";
	ASSERT_EQ(c->WeaponCount, 2);
	ASSERT_NE(weapon(*c, 0), nullptr);
	EXPECT_EQ(weapon(*c, 0)->GetOwner(), c);
	EXPECT_EQ(weapon(*c, 0)->Metatype, Rifle);
	EXPECT_EQ(c->CurrentWeaponSlot, 0);
	ASSERT_NE(c->MountedWeapon, nullptr);
	EXPECT_EQ(c->MountedWeapon->GetType(), GameObject::TYPE_TURRET);
	ASSERT_NE(c->HeldProp, nullptr);
	EXPECT_EQ(c->HeldProp->GetPosition(), vector3df(10, 0, 20));
	EXPECT_FALSE(weapon(*c, 0)->IsVisible()) << "the prop is shown instead of the weapon";
	EXPECT_NEAR(c->VisionHalfAngle, 0.7853982f, 1e-6f);
	EXPECT_EQ(c->VisionDistanceSq, 90000);
	EXPECT_NEAR(c->AimPrecision, 0.75f, 1e-6f);
	EXPECT_EQ(c->CoverAdjacencyDepth, 2);
	EXPECT_EQ(c->SoundCount, 2);
	EXPECT_EQ(c->GiftCount, 1);
	EXPECT_STREQ(c->GetCharacterName(), "guard");
	EXPECT_EQ(c->SavedPosition, vector3df(10, 0, 20));

	GameObject* deps[16];
	int n = 16;
	c->GetDependencies(deps, n);
	EXPECT_EQ(n, 3) << "two weapons and the mounted weapon";
	// a small array is never written past
	GameObject* one[1] = {nullptr};
	n = 1;
	c->GetDependencies(one, n);
	EXPECT_EQ(n, 1);
	EXPECT_EQ(one[0], weapon(*c, 0));

	kvtest::LevelObjectRecord p = kvtest::objectrecords::fighter("hero", 1, 0, 0, 0, {Rifle}, -1, -1, Arms);
	Character* hero = level.load(p);
	ASSERT_NE(hero, nullptr);
	EXPECT_TRUE(hero->IsMainCharacter());
	ASSERT_NE(hero->Arms, nullptr);
	EXPECT_EQ(hero->Arms->GetType(), GameObject::TYPE_FP_ARMS);
	EXPECT_EQ(hero->PerceptionPeriod, 100);
	EXPECT_EQ(hero->AwarenessTimer, 100);
}

TEST(Character, LoadReadsTheHealthListTextureVariantsAndShortTables)
{
	struct Case
	{
		std::vector<int32_t> byDifficulty;
		int difficulty;
		int variant;
		int health;
		int variantLow, variantHigh;
	} cases[] = {
		{{}, 1, 5, 100, 5, 5},
		{{10, 20, 30, 40}, 3, -2, 40, 0, 3},
		{{10, 20}, 3, -1, 100, 0, 1},
	};
	std::srand(7);
	for (const Case& k : cases)
	{
		CharacterLevel level;
		GameSettings::GetInstance()->Difficulty = k.difficulty;
		kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("c", 2, 0, 0, 0, {Rifle});
		r.character.healthByDifficulty = k.byDifficulty;
		r.character.textureVariant = k.variant;
		r.character.ammo = {5};
		r.character.maxAmmo = {};
		r.character.variations = {};
		Character* c = level.load(r);
		ASSERT_NE(c, nullptr);
		EXPECT_EQ(c->Health, k.health) << "a difficulty past the list keeps the record's health";
		EXPECT_GE(c->TextureVariant, k.variantLow);
		EXPECT_LE(c->TextureVariant, k.variantHigh);
		// the short tables were padded: every ammunition type reads
		for (int t = 0; t < Character::AmmoTypes; ++t)
			EXPECT_LE(c->GetAmmo(t), 5);
	}
}

TEST(Character, CutAndOversizedRecordsMakeNoCharacter)
{
	CharacterLevel level;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("c", 2, 0, 0, 0, {Rifle, Pistol}, Prop, Mounted);
	std::string whole;
	kvtest::ObjectRecordWriter::basic(whole, r.record);
	const size_t basicSize = whole.size();
	kvtest::ObjectRecordWriter::character(whole, r.character);
	for (size_t cut = basicSize; cut < whole.size(); cut += 3)
	{
		std::string bytes = whole.substr(0, cut);
		EXPECT_EQ(level.loadBytes(bytes), nullptr) << cut;
	}
	// a list count beyond the cap or the data
	for (int32_t count : {65, 0x7fffffff, -1})
	{
		kvtest::LevelObjectRecord big = r;
		std::string bytes;
		kvtest::ObjectRecordWriter::basic(bytes, big.record);
		kvtest::putBEInt(bytes, 100);
		kvtest::putBEInt(bytes, 0);
		kvtest::putBEInt(bytes, count);
		bytes += std::string(64, '\0');
		EXPECT_EQ(level.loadBytes(bytes), nullptr) << count;
	}
}

TEST(Character, InitializeScalesHealthByDifficulty)
{
	struct Case
	{
		int difficulty;
		int faction;
		bool player;
		int health;
	} cases[] = {{3, 1, true, 55}, {3, 2, false, 190}, {0, 1, true, 125}, {1, 2, false, 130}, {2, 1, true, 70},
		{7, 2, false, 100}};
	for (const Case& k : cases)
	{
		CharacterLevel level;
		GameSettings::GetInstance()->Difficulty = k.difficulty;
		kvtest::LevelObjectRecord r =
			kvtest::objectrecords::fighter("c", k.faction, 0, 0, 0, {Rifle}, -1, -1, k.player ? Arms : -1);
		r.character.healthByDifficulty = {};
		r.character.behaviourFlags = 8 | 128;
		Character* c = level.load(r);
		ASSERT_NE(c, nullptr);
		c->Initialize();
		EXPECT_EQ(c->Health, k.health) << k.difficulty << " " << k.player;
		EXPECT_EQ(c->MaxHealth, k.health);
		EXPECT_EQ(c->HealthAtCheckPoint, k.health);
	}
	// an ally with a head keeps its health; without a head it does not count as an ally
	CharacterLevel level;
	GameSettings::GetInstance()->Difficulty = 3;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("ally", 1, 0, 0, 0, {Rifle});
	r.character.healthByDifficulty = {};
	r.character.behaviourFlags = 8 | 128;
	Character* ally = level.load(r);
	ally->HeadNode = true;
	ally->Initialize();
	ally->HeadNode = false;
	EXPECT_EQ(ally->Health, 100);
}

TEST(Character, DeletionNoticeClearsEveryHeldObject)
{
	using Set = std::function<void(Character&, GameObject*)>;
	using Cleared = std::function<bool(Character&)>;
	struct Field
	{
		const char* name;
		Set set;
		Cleared cleared;
	};
	const Field fields[] = {
		{"enemy target", [](Character& c, GameObject* g) { c.EnemyTarget = g; },
			[](Character& c) { return !c.EnemyTarget && c.TargetChanged; }},
		{"second target", [](Character& c, GameObject* g) { c.SecondTarget = g; },
			[](Character& c) { return !c.SecondTarget; }},
		{"last attacker", [](Character& c, GameObject* g) { c.LastAttacker = g; },
			[](Character& c) { return !c.LastAttacker; }},
		{"last hitting", [](Character& c, GameObject* g) { c.LastHittingObject = g; },
			[](Character& c) { return !c.LastHittingObject; }},
		{"alarm source", [](Character& c, GameObject* g) { c.AlarmSource = static_cast<Character*>(g); },
			[](Character& c) { return !c.AlarmSource; }},
		{"melee", [](Character& c, GameObject* g) { c.EnemyInMelee = static_cast<Character*>(g); },
			[](Character& c) { return !c.EnemyInMelee; }},
		{"attackers",
			[](Character& c, GameObject* g) {
				c.Attackers[0] = &c;
				c.Attackers[1] = g;
				c.Attackers[2] = &c;
				c.AttackerCount = 3;
			},
			[](Character& c) { return c.AttackerCount == 2 && c.Attackers[1] == &c && !c.Attackers[2]; }},
		{"in range", [](Character& c, GameObject* g) { c.InRange[15] = static_cast<Character*>(g); },
			[](Character& c) { return !c.InRange[15]; }},
		{"visible", [](Character& c, GameObject* g) { c.Visibles[3] = static_cast<Character*>(g); },
			[](Character& c) { return !c.Visibles[3]; }},
		{"incoming grenade", [](Character& c, GameObject* g) { c.IncomingGrenade = g; },
			[](Character& c) { return !c.IncomingGrenade; }},
		{"grenade in hand", [](Character& c, GameObject* g) { c.GrenadeInHand = g; },
			[](Character& c) { return !c.GrenadeInHand; }},
		{"rocket in hand", [](Character& c, GameObject* g) { c.RocketInHand = g; },
			[](Character& c) { return !c.RocketInHand; }},
		{"prop", [](Character& c, GameObject* g) { c.HeldProp = g; }, [](Character& c) { return !c.HeldProp; }},
		{"mounted", [](Character& c, GameObject* g) { c.MountedWeapon = reinterpret_cast<Weapon*>(g); },
			[](Character& c) { return !c.MountedWeapon; }},
		{"arms", [](Character& c, GameObject* g) { c.Arms = reinterpret_cast<FPArms*>(g); },
			[](Character& c) { return !c.Arms; }},
		{"weapon slot", [](Character& c, GameObject* g) { c.Weapons[1] = reinterpret_cast<Weapon*>(g); },
			[](Character& c) { return !c.Weapons[1]; }},
		{"turret zones",
			[](Character& c, GameObject* g) { c.TurretZoneFound = c.TurretZoneInUse = c.TurretSpot = g; },
			[](Character& c) { return !c.TurretZoneFound && !c.TurretZoneInUse && !c.TurretSpot; }},
		{"cover", [](Character& c, GameObject* g) { c.PreferredCoverZone = reinterpret_cast<CoverZone*>(g); },
			[](Character& c) { return !c.PreferredCoverZone; }},
	};
	for (const Field& f : fields)
	{
		CharacterLevel level;
		Character* holder = level.fighter("holder", 2);
		Character* gone = level.fighter("gone", 1, {});
		ASSERT_NE(holder, nullptr);
		f.set(*holder, gone);
		gone->DataFlags &= ~GameObject::FLAG_KEPT;
		gone->NeedsUnspawn();
		level.objects().UpdateGameObjects(30);
		EXPECT_TRUE(f.cleared(*holder)) << f.name;
		// the frame after reads every field; one left behind is a use after free
		holder->Update(30);
		holder->ResetAll();
		holder->Respawn();
	}
}

TEST(Character, RecordHealthIsClampedBeforeTheDifficultyScalesIt)
{
	// difficulty 1 gives an enemy whose health follows the difficulty 130 % of its record's health
	const struct
	{
		int32_t record;
		float expected;
	} cases[] = {{-5, 0}, {INT32_MIN, 0}, {100, 130}, {INT32_MAX, Character::MaxRecordHealth * 1.3f}};
	for (const auto& k : cases)
	{
		CharacterLevel level;
		Character* c = level.fighter("c", 2, {Rifle}, [&](kvtest::CharacterRecord& r) {
			r.healthByDifficulty = {};
			r.health = k.record;
			r.behaviourFlags |= Character::BEHAVIOUR_DIFFICULTY_HEALTH;
		});
		ASSERT_NE(c, nullptr);
		EXPECT_FLOAT_EQ(c->Health, k.expected) << k.record;
		EXPECT_EQ(c->MaxHealth, (int)k.expected) << k.record;
	}
}

TEST(Character, AmmunitionAndGrenades)
{
	CharacterLevel level;
	Character* c = level.fighter("c", 2);
	ASSERT_NE(c, nullptr);
	c->Ammo[0] = 12;
	c->Ammo[1] = -1;
	c->MaxAmmo[0] = 20;
	EXPECT_EQ(c->TakeAmmo(0, 30), 12);
	EXPECT_EQ(c->Ammo[0], 0);
	EXPECT_EQ(c->TakeAmmo(1, 30), 30) << "unlimited";
	EXPECT_EQ(c->Ammo[1], -1);
	c->AddAmmo(1, 5);
	EXPECT_EQ(c->Ammo[1], -1) << "an unlimited reserve stays unlimited";
	c->AddAmmo(0, 50);
	EXPECT_EQ(c->Ammo[0], 20);
	EXPECT_TRUE(c->IsFullOfAmmo(0));
	for (int bad : {-1, 4, 1000})
	{
		EXPECT_EQ(c->TakeAmmo(bad, 5), 0);
		EXPECT_EQ(c->GetAmmo(bad), 0);
		c->AddAmmo(bad, 5);
		EXPECT_FALSE(c->IsFullOfAmmo(bad));
	}
	c->Grenades = 1;
	c->MaxGrenades = 2;
	c->AddGrenades(5);
	EXPECT_EQ(c->Grenades, 2);
	EXPECT_TRUE(c->IsFullOfGrenade(0));
	EXPECT_FALSE(c->IsFullOfGrenade(2));
}

// Amounts from records and pickups are bounded before they are added: a reserve neither wraps nor
// becomes -1, the unlimited mark, after which it would hand out full magazines.
TEST(Character, AmountsAreBoundedBeforeTheyAreAdded)
{
	CharacterLevel level;
	Character* c = level.fighter("c", 2);
	ASSERT_NE(c, nullptr);
	const struct
	{
		int count, max, added, after;
		const char* what;
	} cases[] = {
		{5, 20, INT_MAX, 20, "a huge amount stops at the maximum"},
		{5, INT_MAX, INT_MAX, INT_MAX, "and at the int range's top"},
		{3, 20, -4, 0, "a negative one stops at 0, short of -1"},
		{3, 20, INT_MIN, 0, "without wrapping"},
	};
	for (const auto& k : cases)
	{
		c->Ammo[0] = c->Grenades = c->FlashGrenades = k.count;
		c->MaxAmmo[0] = c->MaxGrenades = c->MaxFlashGrenades = k.max;
		c->AddAmmo(0, k.added);
		c->AddGrenades(k.added);
		c->AddFlashGrenades(k.added);
		EXPECT_EQ((std::vector<int>{c->Ammo[0], c->Grenades, c->FlashGrenades}),
			(std::vector<int>{k.after, k.after, k.after}))
			<< k.what;
	}
	EXPECT_EQ(c->TakeAmmo(0, 30), 0) << "a reserve brought to 0 is empty, not unlimited";
	c->Ammo[0] = 10;
	EXPECT_EQ(c->TakeAmmo(0, -5), 0);
	EXPECT_EQ(c->Ammo[0], 10) << "a request below nothing adds nothing";
}

TEST(Character, StoryWeaponsUnlockTheAvailableSlots)
{
	CharacterLevel level;
	Character* c = level.fighter("c", 2, {Rifle, Pistol, Shotgun, Sniper}, [](kvtest::CharacterRecord& r) {
		r.availableWeaponCount = 2;
		r.ammo = {60, 16, 8, 0};
		r.maxAmmo = {100, 100, 100, 100};
	});
	ASSERT_NE(c, nullptr);
	// the slots were made before their ammunition types were known here: give them and reload
	for (int i = 0; i < 4; ++i)
		weapon(*c, i)->AmmoType = i;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("c", 2, 0, 0, 0, {});
	r.character.availableWeaponCount = 2;
	r.character.ammo = {60, 16, 8, 0};
	r.character.maxAmmo = {100, 100, 100, 100};
	std::string bytes;
	kvtest::ObjectRecordWriter::basic(bytes, r.record);
	kvtest::ObjectRecordWriter::character(bytes, r.character);
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	Structs::Character record;
	ASSERT_TRUE(record.Read(in));
	c->SetStoryWeaponsAvailable(record);
	record.Free();
	EXPECT_TRUE(c->IsIdWeaponUnlocked(0));
	EXPECT_TRUE(c->IsIdWeaponUnlocked(1));
	EXPECT_FALSE(c->IsIdWeaponUnlocked(2));
	EXPECT_FALSE(c->IsIdWeaponUnlocked(9));
	EXPECT_EQ(c->GetAmmo(0), 60);
	EXPECT_EQ(c->GetAmmo(1), 16);
	EXPECT_EQ(c->GetAmmo(2), 0) << "only a locked slot uses type 2";
	EXPECT_EQ(c->CheckPointAmmo[2], 0);
}

TEST(Character, MultiplayerClassesUnlockTheirSlots)
{
	CharacterLevel level;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter(
		"c", 1, 0, 0, 0, {Rifle, Pistol, Shotgun, Sniper, Smg, Heavy, Character::RocketLauncher}, -1, -1, Arms);
	Character* c = level.load(r);
	ASSERT_NE(c, nullptr);
	c->Initialize();
	for (int i = 0; i < 7; ++i)
	{
		weapon(*c, i)->AmmoType = i % 4;
		weapon(*c, i)->MaxAmmo = 10 + i;
	}
	for (int t = 0; t < 4; ++t)
		c->CheckPointAmmo[t] = 100;

	c->SetMultiPlayerWeaponsAvailable(1, false);
	EXPECT_EQ(c->CurrentWeaponSlot, 4) << "class 1 holds slot 4 although slot 2 comes first";
	EXPECT_TRUE(c->IsIdWeaponUnlocked(2));
	EXPECT_TRUE(c->IsIdWeaponUnlocked(4));
	EXPECT_FALSE(c->IsIdWeaponUnlocked(0));
	EXPECT_EQ(c->Grenades, 0);
	EXPECT_EQ(c->FlashGrenades, 2);
	EXPECT_EQ(weapon(*c, 2)->FalloffEnd, 1600);
	EXPECT_FLOAT_EQ(weapon(*c, 4)->MovementPenalty, -0.15f);
	EXPECT_EQ(weapon(*c, 4)->Stance[3][0], 13) << "the class's stance table";

	c->SetMultiPlayerWeaponsAvailable(3, true);
	EXPECT_EQ(c->CurrentWeaponSlot, 6);
	EXPECT_EQ(weapon(*c, 6)->GetAmmo(), 0) << "the launcher's magazine goes to the reserve";
	EXPECT_EQ(c->GetAmmo(6 % 4), 16 + 100);
	// the saved reserve comes from records: unlimited stays unlimited, the top of the int range
	// does not wrap
	for (const int saved : {-1, INT_MAX})
	{
		c->CheckPointAmmo[6 % 4] = saved;
		c->SetMultiPlayerWeaponsAvailable(3, true);
		EXPECT_EQ(c->GetAmmo(6 % 4), saved) << saved;
	}
	c->CheckPointAmmo[6 % 4] = 100;
	EXPECT_FALSE(weapon(*c, 6)->IsUnspawned());
	EXPECT_TRUE(weapon(*c, 4)->IsUnspawned());

	// outside the table (story levels store -1) nothing changes
	for (int klass : {-1, 4})
	{
		c->SetMultiPlayerWeaponsAvailable(klass, true);
		EXPECT_TRUE(c->IsIdWeaponUnlocked(6)) << klass;
		EXPECT_EQ(c->CurrentWeaponSlot, 6) << klass;
	}

	// class slots past the weapon count are skipped
	Character* few = level.fighter("few", 1, {Rifle, Pistol});
	few->SetMultiPlayerWeaponsAvailable(3, true);
	EXPECT_FALSE(few->IsIdWeaponUnlocked(0));
	EXPECT_EQ(few->CurrentWeaponSlot, 0);
}

TEST(Character, DamageGivesDeathTypesAndKeepsTenAttackers)
{
	struct Case
	{
		float damage;
		bool headShot;
		int deathType;
	} cases[] = {{80, false, 3}, {12, false, 2}, {11, false, 1}, {5, true, 4}};
	for (const Case& k : cases)
	{
		CharacterLevel level;
		Character* shooter = level.fighter("shooter", 1);
		Character* c = level.fighter("c", 2, {Rifle}, [](kvtest::CharacterRecord& r) { r.healthByDifficulty = {}; });
		c->Health = k.damage;
		EXPECT_TRUE(c->DamageHealth(shooter, k.damage, k.headShot, false));
		EXPECT_EQ(c->DeathType, k.deathType) << k.damage;
		EXPECT_EQ(c->Health, 0);
		EXPECT_EQ(c->AttackerCount, 0) << "the reset on death empties the list";
	}
	CharacterLevel level;
	Character* shooter = level.fighter("shooter", 1);
	Character* c = level.fighter("c", 2);
	c->Health = 1000;
	for (int i = 0; i < 11; ++i)
		EXPECT_FALSE(c->DamageHealth(shooter, 1, false, false));
	EXPECT_EQ(c->AttackerCount, 10) << "an eleventh attacker is not recorded";
	EXPECT_EQ(c->LastAttacker, shooter);
	EXPECT_EQ(c->LastHittingObject, shooter->GetCurrentWeapon());
	EXPECT_EQ(c->AlarmSource, shooter);
	EXPECT_EQ(c->Health, 989);

	// without behaviour flag 8 the health stays but the hit is recorded
	c->BehaviourFlags &= ~Character::BEHAVIOUR_DAMAGEABLE;
	c->RegenerationTimer = 0;
	c->WasHit = false;
	EXPECT_FALSE(c->DamageHealth(shooter, 50, false, false));
	EXPECT_EQ(c->Health, 989);
	EXPECT_TRUE(c->WasHit);
	EXPECT_EQ(c->RegenerationTimer, c->RegenerationDelay);
	EXPECT_FALSE(c->DamageHealth(shooter, 0, false, false)) << "no damage, no effect";
}

// Health and damage from records and scripts may reach the ends of the int range: every conversion
// of them to an int saturates, and the 16-bit health of the match record does too.
TEST(Character, HealthAndDamagePastTheIntRange)
{
	CharacterLevel level;
	Character* shooter = level.fighter("shooter", 1);
	Character* c = level.fighter("c", 2);
	ASSERT_TRUE(shooter && c);
	Structs::SA_State record{};
	record.type = 13;
	record.subAutomat = -1;
	StateAutomat machine(*c, nullptr);
	StateAutomat::State state(machine, record);
	// instruction 73 sets any health: INT_MAX is a float past the int range
	c->ProcessScriptInstruction(73, INT_MAX);
	EXPECT_EQ(c->SA_CheckCondition(state, 85), INT_MAX);
	// conditions 86 and 87 read the target's and the main character's health the same way
	Character* const main = c->TheWorld->mainCharacter;
	shooter->Health = 3e9f;
	c->SetTarget(shooter);
	c->TheWorld->mainCharacter = shooter;
	EXPECT_EQ(c->SA_CheckCondition(state, 86), INT_MAX);
	EXPECT_EQ(c->SA_CheckCondition(state, 87), INT_MAX);
	c->TheWorld->mainCharacter = main;
	c->SetTarget(nullptr);
	shooter->Health = 100;
	EXPECT_FALSE(c->DamageHealth(shooter, 1, false, false)) << "alive";
	EXPECT_TRUE(c->DamageHealth(shooter, 3e9f, false, false)) << "a damage past the int range kills";
	EXPECT_EQ(c->Health, 0);
	// the player's health level of a health past the int range
	Character* player = level.fighter("player", 1);
	player->PlayerFlag = true;
	player->MaxHealth = 1;
	player->Health = 3e9f;
	player->UpdateHealth(0);
	EXPECT_EQ(player->HealthLevel, 0);
	// an explosion's damage of the int range's top
	GameObject* bomb = level.add("bomb");
	bomb->SetPosition(c->GetPosition());
	c->Respawn();
	c->Health = 100;
	level.Level.CacheAllCharacters();
	bomb->DamageCharactersInRange(INT_MAX, 100);
	EXPECT_EQ(c->Health, 0);
	// the record's cover adjacency at the int range's bottom, less one
	Character* far = level.fighter("far", 2, {Rifle}, [](kvtest::CharacterRecord& r) { r.coverAdjacencyDepth = INT_MIN; });
	ASSERT_NE(far, nullptr);
	EXPECT_EQ(far->CoverAdjacencyDepth, INT_MIN);
	// the flinch threshold multiplies the victim's resistance by the weapon's 100 less its value D:
	// at the ends of the int range a threshold past 100 never lets it flinch
	Character* stiff = level.fighter("stiff", 2, {Rifle}, [](kvtest::CharacterRecord& r) { r.flinchResistance = INT_MAX; });
	ASSERT_NE(stiff, nullptr);
	stiff->Health = 1000;
	shooter->CurrentAction = Character::ACTION_NONE;
	for (int valueD : {0, INT_MIN})
	{
		shooter->GetCurrentWeapon()->OwnerValueD = valueD;
		stiff->FlinchType = 0;
		EXPECT_FALSE(stiff->DamageHealth(shooter, 30, false, false));
		EXPECT_EQ(stiff->FlinchType, 0) << valueD;
	}
	// the kill message's icon of a weapon id that is the last int
	shooter->GetCurrentWeapon()->WeaponId = INT_MAX;
	c->HitKind = 0;
	EXPECT_EQ(Hud::KillIcon(*shooter, *c), INT_MAX);
	// movement variations near the int range's end draw a factor without wrapping
	Character* varied = level.fighter("varied", 2, {Rifle}, [](kvtest::CharacterRecord& r) {
		r.variations = {INT_MAX, INT_MAX - 1, 1 << 30};
	});
	ASSERT_NE(varied, nullptr);
	EXPECT_TRUE(std::isfinite(varied->AnimSpeed));
}

// A gunner turns its turret toward its enemy within the turret's yaw limits; a turret without a
// yaw limit on either side turns all the way.
TEST(Character, AGunnerTurnsItsTurretTowardItsEnemyWithinItsLimits)
{
	const float quarter = 1.5707964f;
	const struct
	{
		float inner, outer, yaw;
		bool inArc;
	} cases[] = {
		{-1, -1, quarter, true},
		{0.2f, -1, quarter, true},
		{-1, 0.3f, quarter, true},
		{1, 1, quarter, true},
		{0.2f, 0.3f, 0.5f, false},
	};
	for (const auto& k : cases)
	{
		CharacterLevel level;
		Character* gunner = level.load(kvtest::objectrecords::fighter("gunner", 2, 0, 0, 0, {Rifle}, -1, Mounted));
		ASSERT_NE(gunner, nullptr);
		gunner->Initialize();
		ASSERT_TRUE(gunner->MountedWeapon && gunner->MountedWeapon->GetType() == GameObject::TYPE_TURRET);
		Turret* turret = static_cast<Turret*>(gunner->MountedWeapon);
		turret->InnerYawLimit = k.inner;
		turret->OuterYawLimit = k.outer;
		// the enemy a quarter turn from the turret's heading
		Character* enemy = level.fighter("enemy", 1);
		enemy->SetPosition(vector3df(-500, 0, 0));
		gunner->OnTurret = true;
		gunner->EnemyTarget = enemy;
		gunner->Update(33);
		EXPECT_NEAR(turret->GetTurretRotationY().Y, k.yaw, 1e-4) << k.inner << ", " << k.outer;
		EXPECT_EQ(gunner->TurretTargetInArc, k.inArc) << k.inner << ", " << k.outer;
	}
}

TEST(Character, PlayerDamageByGodAndScriptedMode)
{
	Play play;
	CharacterLevel level;
	Character* enemy = level.fighter("enemy", 2);
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("hero", 1, 0, 0, 0, {Rifle}, -1, -1, Arms);
	Character* hero = level.load(r);
	hero->Initialize();
	ASSERT_TRUE(hero->IsMainCharacter());
	play.State->m_hud->StartActionMeter(5000);
	hero->ScriptedMode = true;
	EXPECT_FALSE(hero->DamageHealth(enemy, 30, false, false));
	EXPECT_EQ(hero->Health, 100) << "scripted mode keeps an unforced hit out";
	EXPECT_FALSE(hero->DamageHealth(enemy, 300, false, true));
	EXPECT_EQ(hero->Health, 1) << "a forced hit lands; scripted mode leaves 1";
	hero->ScriptedMode = false;
	GameSettings::GetInstance()->GodMode = true;
	EXPECT_FALSE(hero->DamageHealth(enemy, 300, false, false));
	EXPECT_EQ(hero->Health, 1) << "god mode";
	EXPECT_EQ(play.State->m_hud->ActionMeterDuration, -1) << "a hit on the player stops the action meter";
	GameSettings::GetInstance()->GodMode = false;
}

TEST(Character, RegenerationWaitsForTheDelay)
{
	CharacterLevel level;
	Character* shooter = level.fighter("shooter", 1);
	Character* c = level.fighter("c", 2, {Rifle}, [](kvtest::CharacterRecord& r) {
		r.regenerationDelay = 1000;
		r.regenerationRate = 20;
	});
	c->DamageHealth(shooter, 50, false, false);
	c->UpdateHealth(900);
	EXPECT_EQ(c->Health, 50) << "inside the delay";
	c->UpdateHealth(100);
	EXPECT_EQ(c->Health, 52);
	c->UpdateHealth(5000);
	EXPECT_EQ(c->Health, 100) << "up to the maximum";
	c->Health = 0;
	c->UpdateHealth(5000);
	EXPECT_EQ(c->Health, 0) << "the dead never regenerate";

	// in a match a client never regenerates, the host only with the option
	for (bool host : {false, true})
		for (bool option : {false, true})
		{
			Play play(true, host);
			GameSettings::GetInstance()->MatchSettings.flags[1] = option;
			c->Health = 50;
			c->RegenerationTimer = 0;
			c->UpdateHealth(1000);
			EXPECT_EQ(c->Health, host && option ? 70 : 50) << host << option;
		}
	GameSettings::GetInstance()->MatchSettings.flags[1] = false;
}

TEST(Character, HealthLevelOfAPlayerWithoutMaximumIsNormal)
{
	CharacterLevel level;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("hero", 1, 0, 0, 0, {Rifle}, -1, -1, Arms);
	Character* hero = level.load(r);
	hero->MaxHealth = 0;
	hero->Health = 10;
	hero->UpdateHealth(10);
	EXPECT_EQ(hero->HealthLevel, 0);
	hero->MaxHealth = 100;
	for (float h : {59.0f, 29.0f, 60.0f})
	{
		hero->Health = h;
		hero->UpdateHealth(10);
		EXPECT_EQ(hero->HealthLevel, h < 30 ? 2 : h < 60 ? 1 : 0) << h;
	}
}

TEST(Character, RespawnTakesTheFirstUnlockedSlot)
{
	CharacterLevel level;
	Character* c = level.fighter("c", 2, {Rifle, Pistol, Shotgun});
	c->UnlockedFlags[0] = 0;
	c->UnlockedFlags[1] = 0;
	c->Health = 0;
	c->DeathType = 3;
	EXPECT_TRUE(c->RespawnCharacter());
	EXPECT_EQ(c->CurrentWeaponSlot, 2);
	EXPECT_EQ(c->Health, c->MaxHealth);
	EXPECT_EQ(c->DeathType, 0);
	EXPECT_FALSE(weapon(*c, 2)->IsUnspawned());
	EXPECT_TRUE(weapon(*c, 0)->IsUnspawned());
	c->UnlockedFlags[2] = 0;
	EXPECT_TRUE(c->RespawnCharacter());
	EXPECT_EQ(c->CurrentWeaponSlot, -1) << "no slot unlocked: empty hands";

	// in a match a client only asks the host; the host respawns at once, the player's pending
	// respawn ends and a suicide's negative kill count with it
	Play play(true, false);
	play.State->ClassChosen = true;
	EXPECT_FALSE(c->RespawnCharacter());
	play.State->m_sync->Server = true;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("hero", 1, 0, 0, 0, {Rifle}, -1, -1, Arms);
	Character* hero = level.load(r);
	hero->Initialize();
	play.State->m_sync->SetNetworkObject(0, hero);
	int& kills = play.State->m_sync->EditMatchState().players[0].kills;
	kills = -1;
	EXPECT_TRUE(hero->RespawnCharacter());
	EXPECT_FALSE(play.State->ClassChosen);
	EXPECT_EQ(kills, 0);
	// the first spawn of a match exchanges nothing and waits hidden with no health
	kills = -1;
	hero->MPFirstSpawn();
	EXPECT_EQ(hero->Health, 0);
	EXPECT_FALSE(hero->IsVisible());
	EXPECT_EQ(kills, -1);
	hero->UpdateHealth(10);
}

TEST(Character, CheckPointAndBack)
{
	CharacterLevel level;
	kvtest::LevelObjectRecord r =
		kvtest::objectrecords::fighter("c", 1, 0, 0, 0, {Rifle, Character::RocketLauncher}, -1, -1, Arms);
	Character* c = level.load(r);
	c->Initialize();
	level.Level.mainCharacter = c;
	weapon(*c, 0)->AmmoType = 0;
	weapon(*c, 1)->AmmoType = 2;
	weapon(*c, 0)->SetAmmo(25);
	weapon(*c, 1)->SetAmmo(1);
	c->Ammo[0] = 40;
	c->Ammo[2] = 3;
	c->Grenades = 2;
	c->SetPosition(vector3df(50, 0, 60));
	c->CheckPoint(false);
	c->SetPosition(vector3df(0, 0, 0));
	c->Ammo[0] = 0;
	c->Ammo[2] = 0;
	c->Grenades = 0;
	weapon(*c, 0)->SetAmmo(0);
	c->GoToCheckPoint();
	EXPECT_EQ(c->GetPosition().X, 50);
	EXPECT_EQ(c->GetPosition().Z, 60);
	EXPECT_EQ(weapon(*c, 0)->GetAmmo(), 25);
	EXPECT_EQ(c->Ammo[0], 40);
	EXPECT_EQ(c->Grenades, 2);
	EXPECT_EQ(weapon(*c, 1)->GetAmmo(), 0) << "the launcher stays empty";
	EXPECT_EQ(c->Ammo[2], 4) << "its round goes to the reserve";
	// a launcher without ammunition type adds nothing
	weapon(*c, 1)->AmmoType = -1;
	c->GoToCheckPoint();
	EXPECT_EQ(c->Ammo[2], 3);
	// magazines from records: the rounds going back neither wrap nor make the reserve unlimited
	weapon(*c, 1)->AmmoType = 2;
	for (const auto& k : {std::pair<int, int>{INT_MAX, INT_MAX}, {-4, 0}})
	{
		c->Ammo[2] = 3;
		weapon(*c, 1)->SetAmmo(k.first);
		c->CheckPoint(false);
		c->GoToCheckPoint();
		EXPECT_EQ(c->Ammo[2], k.second) << k.first;
	}
	// a second character with arms is no player of the level: its checkpoint saves no level
	Character* twin = level.load(r);
	twin->Initialize();
	twin->CheckPoint(true);
	EXPECT_EQ(twin->SavedPosition, twin->GetPosition());
}

TEST(Character, CheckPointRestartRestoresPlacedCharactersAndRemovesSpawnedOnes)
{
	CharacterLevel level;
	Character* alive = level.fighter("alive", 2);
	Character* dead = level.fighter("dead", 2);
	Character* spawned = level.fighter("spawned", 2);
	alive->Health = 40;
	for (Character* c : {alive, dead, spawned})
	{
		c->LastUpdateTime = 1;
		c->SetPosition(vector3df(5, 0, 5));
		c->CheckPoint(false);
		c->SaveStateOnCheckPoint();
		c->SetPosition(vector3df(90, 0, 90));
	}
	alive->Health = 70;
	alive->SavedFlags |= GameObject::FLAG_CHECKPOINT_RESTORED;
	dead->SavedFlags &= ~GameObject::FLAG_CHECKPOINT_RESTORED;
	spawned->SavedFlags &= ~GameObject::FLAG_CHECKPOINT_RESTORED;
	spawned->PlacedInLevel = false;
	for (Character* c : {alive, dead, spawned})
		c->OnMCRespawn();
	EXPECT_EQ(alive->GetPosition().X, 5) << "alive at the checkpoint: back to its place there";
	EXPECT_EQ(alive->Health, 40) << "with its health at the checkpoint";
	EXPECT_EQ(dead->GetPosition(), dead->GetInitialPosition()) << "dead then: respawned where the level put it";
	EXPECT_EQ(dead->Health, dead->MaxHealth);
	EXPECT_TRUE(spawned->IsUnspawned()) << "spawned in play and dead then: killed and taken out";
	EXPECT_EQ(spawned->Health, 0);
	// never spawned nor updated: left alone
	Character* idle = level.fighter("idle", 2);
	idle->SetPosition(vector3df(1, 2, 3));
	idle->OnMCRespawn();
	EXPECT_EQ(idle->GetPosition(), vector3df(1, 2, 3));
}

//! A host character and its remote copy on a client, in one process.
struct Match
{
	Match()
	{
		host = level.fighter("p1", 1, {Rifle, Pistol});
		remote = level.fighter("p1copy", 1, {Rifle, Pistol});
		attacker = level.fighter("p2", 2);
		int size = 0;
		host->MP_CreateSyncState(size);
		EXPECT_EQ(size, 11);
		remote->MP_CreateSyncState(size);
		remote->Flags |= GameObject::FLAG_REMOTE;
		play.State->m_sync->SetNetworkObject(1, attacker);
		// without a transport the synchroniser applies as if from a message: requests act here
		play.State->m_sync->UpdateIncoming(0);
	}
	//! The host's record, read on the client.
	std::vector<unsigned char> send()
	{
		play.State->m_sync->Server = true;
		std::vector<unsigned char> bytes(11, 0);
		host->MP_SyncStateTo(bytes.data());
		play.State->m_sync->Server = false;
		remote->MP_SyncStateFrom(bytes.data());
		return bytes;
	}
	CharacterLevel level;
	Play play{true, true};
	Character* host;
	Character* remote;
	Character* attacker;
};

TEST(Character, MatchRecordCarriesHealthAttackerAndState)
{
	Match m;
	m.host->Health = 37.46f;
	m.host->LastAttacker = m.attacker;
	m.host->HitKind = 1;
	m.host->CurrentAction = Character::ACTION_RELOAD;
	m.host->CurrentWeaponSlot = 1;
	m.host->Crouched = true;
	m.host->FlashTimer = 5;
	m.remote->Health = 37.5f;
	std::vector<unsigned char> b = m.send();
	EXPECT_EQ(b[7], 374 & 0xFF);
	EXPECT_EQ(b[8], 374 >> 8);
	EXPECT_EQ(b[9], 1 | (1 << 3) | (2 << 5));
	EXPECT_EQ(b[10], 1 | 16 | 64);
	EXPECT_NEAR(m.remote->Health, 37.4f, 1e-4f);
	EXPECT_EQ(m.remote->WasHit, false) << "a loss of 0.1 or less is taken over without a hit";
	EXPECT_EQ(m.remote->LastAttacker, m.attacker);
	EXPECT_EQ(m.remote->HitKind, 1);
	EXPECT_EQ(m.remote->CurrentWeaponSlot, 1);
	EXPECT_FALSE(m.remote->IsIdWeaponUnlocked(0));
	EXPECT_TRUE(m.remote->Crouched);
	EXPECT_EQ(m.remote->FlashTimer, 1000);

	// a health past 16 bits saturates: it arrives as the most they hold, not as a negative one
	for (const auto& k : {std::pair<float, int>{4000, 32767}, {-4000, -32768}, {3e9f, 32767}})
	{
		m.host->Health = k.first;
		const std::vector<unsigned char> r = m.send();
		EXPECT_EQ((short)(r[7] | r[8] << 8), k.second) << k.first;
	}
	m.host->Health = 37.46f;
	b = m.send();

	// ids -4..-2 name nobody; a slot past the weapons changes nothing
	std::vector<unsigned char> bad = b;
	for (int id : {4, 5, 6})
	{
		bad[9] = (unsigned char)id;
		bad[10] = 5;
		m.remote->MP_SyncStateFrom(bad.data());
		EXPECT_EQ(m.remote->LastAttacker, nullptr) << id;
		EXPECT_EQ(m.remote->CurrentWeaponSlot, 1);
	}
}

TEST(Character, ReceivedDeathWaitsForASecondOfLife)
{
	Match m;
	m.host->Health = 0;
	m.host->LastAttacker = m.attacker;
	m.remote->Health = 60;
	m.remote->SpawnTime = m.level.Level.GetTime();
	m.send();
	EXPECT_EQ(m.remote->Health, 60) << "younger than a second: ignored";
	m.remote->SpawnTime = m.level.Level.GetTime() - 1000;
	m.send();
	EXPECT_EQ(m.remote->Health, 0);
	EXPECT_EQ(m.remote->DeathType, 2) << "killed through DamageHealth by a loss of 60";
	EXPECT_EQ(m.remote->LastAttacker, m.attacker);
}

TEST(Character, ActionsStartAndEndByTheirNumbers)
{
	CharacterLevel level;
	Character* c = level.fighter("c", 2, {Rifle, Pistol});
	EXPECT_TRUE(c->StartAction_Shoot());
	EXPECT_FALSE(c->StartAction_Reload());
	c->EndAction_Melee();
	EXPECT_EQ(c->CurrentAction, Character::ACTION_SHOOT);
	c->EndAction_Shoot();
	EXPECT_TRUE(c->StartAction_Reload());
	c->EndAction_Melee();
	EXPECT_EQ(c->CurrentAction, Character::ACTION_RELOAD) << "another action's end leaves it";
	c->EndAction();
	EXPECT_TRUE(c->StartAction_Generic(2));
	EXPECT_EQ(c->CurrentAction, 6);
	EXPECT_TRUE(c->IsPerformingAction_Generic());
	c->EndAction();
	EXPECT_FALSE(c->IsPerformingAction_Generic());
	c->SwitchGrenade();
	c->SwitchGrenade();
	EXPECT_EQ(c->GetCurrentGrenadeId(), 0);
	c->PerformAction_SwitchHand(true);
	EXPECT_TRUE(c->RightHand);
	EXPECT_FALSE(c->StartAction_GrabTurret(nullptr)) << "a null spot";

	// switching cycles over the owned weapons; none owned keeps the hand
	c->PerformAction_SwitchWeapon();
	EXPECT_EQ(c->CurrentWeaponSlot, 1);
	c->PerformAction_SwitchWeapon();
	EXPECT_EQ(c->CurrentWeaponSlot, 0);
	c->UnlockedFlags[0] = c->UnlockedFlags[1] = 0;
	c->PerformAction_SwitchWeapon();
	EXPECT_EQ(c->CurrentWeaponSlot, 0);
	EXPECT_EQ(c->GetSecondaryWeapon(), nullptr);
	// without a pending slot swaps and receipts do nothing
	c->PerformAction_SwapWeapon();
	c->PerformAction_ReceiveWeapon();
	EXPECT_EQ(c->CurrentWeaponSlot, 0);

	Character* none = level.fighter("none", 2, {});
	none->PerformAction_GrabCurrentWeapon();
	EXPECT_EQ(none->CurrentWeaponSlot, -1);
	none->PerformAction_SwitchWeapon();
	EXPECT_FALSE(none->StartAction_SwitchWeapon());
}

TEST(Character, PickingUpWeapons)
{
	Play play;
	CharacterLevel level;
	Character* c = level.fighter("c", 1, {Rifle, Pistol, Shotgun},
		[](kvtest::CharacterRecord& r) { r.availableWeaponCount = 1; });
	for (int i = 0; i < 3; ++i)
	{
		weapon(*c, i)->WeaponId = i + 1;
		weapon(*c, i)->AmmoType = i;
		weapon(*c, i)->MaxAmmo = 10;
	}
	c->MaxAmmo[0] = 50;
	c->MaxAmmo[2] = 15;
	c->Ammo[0] = 45;
	// a weapon-swap zone offering weapon 1 with 8 rounds and weapon 3 with 25
	kvtest::TriggerZoneRecord offer;
	offer.buttons = {3 + 2 * 1, 3 + 2 * 3};
	offer.storedAmmo = {8, 25};
	const kvtest::LevelObjectRecord zoneRecord = kvtest::objectrecords::triggerZone("swap", 0, 0, 0, offer);
	std::string zoneBytes;
	kvtest::ObjectRecordWriter::basic(zoneBytes, zoneRecord.record);
	zoneBytes += zoneRecord.tailBytes;
	GameObject* zone = level.loadBytes(zoneBytes);
	ASSERT_NE(zone, nullptr);
	ASSERT_EQ(zone->GetType(), GameObject::TYPE_TRIGGER_ZONE);
	c->Triggerer = zone;
	// an owned weapon gives rounds, shown on the HUD
	EXPECT_FALSE(c->StartAction_SwapWeapon(1));
	EXPECT_EQ(c->Ammo[0], 50);
	// only a trigger zone is asked for rounds
	c->Triggerer = c;
	EXPECT_FALSE(c->StartAction_SwapWeapon(1));

	// one carry slot: the swap keeps the old weapon and carries two
	c->Triggerer = zone;
	EXPECT_TRUE(c->StartAction_SwapWeapon(3));
	c->PerformAction_SwapWeapon();
	EXPECT_EQ(c->CurrentWeaponSlot, 2);
	EXPECT_TRUE(c->IsIdWeaponUnlocked(0));
	EXPECT_EQ(c->CarrySlotCount(), 2);
	EXPECT_EQ(weapon(*c, 2)->GetAmmo(), 10);
	EXPECT_EQ(c->Ammo[2], 15) << "the surplus goes to the reserve, capped";
	EXPECT_FALSE(c->StartAction_SwapWeapon(99)) << "an id not in the list";
}

TEST(Character, AScriptOutsideATriggerZoneSwapsThePlayersWeaponByItsId)
{
	Play play;
	CharacterLevel level;
	Character* c = level.fighter("c", 1, {Rifle, Pistol}, [](kvtest::CharacterRecord& r) { r.availableWeaponCount = 1; });
	for (int i = 0; i < 2; ++i)
		weapon(*c, i)->WeaponId = i + 1;
	level.Level.mainCharacter = c;
	GameObject* script = level.add("script");
	script->ProcessScriptInstruction(250, 2);
	EXPECT_EQ(c->PendingWeaponSlot, 1) << "the argument is the weapon's id";
	level.Level.mainCharacter = nullptr;
}

TEST(Character, ShotsSumPelletsAndRollByVisibility)
{
	Play play;
	CharacterLevel level;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("hero", 1, 0, 0, 0, {Shotgun}, -1, -1, Arms);
	Character* hero = level.load(r);
	hero->Initialize();
	Character* enemy = level.fighter("enemy", 2, {Rifle},
		[](kvtest::CharacterRecord& k) { k.healthByDifficulty = {1000, 1000, 1000, 1000}; });
	Weapon* gun = hero->GetCurrentWeapon();
	ASSERT_NE(gun, nullptr);
	gun->Pellets = 3;
	gun->PlayerDamage = 10;
	gun->SetAmmo(5);
	gun->ShootRange = 100000;
	// the enemy fills the screen under a real targetter at the centre
	Hud& hud = *play.State->m_hud;
	hud.AttachCharacter(hero);
	MenuEngine controls;
	ReticleTargetter targetter(8, controls, nullptr);
	targetter.SetRelativePosition(240, 160);
	hud.ReticleTargetter = &targetter;
	Hud::LockTarget onScreen;
	onScreen.object = enemy;
	onScreen.x0 = onScreen.y0 = -1000;
	onScreen.x1 = onScreen.y1 = 1000;
	hud.AddScreenTarget(onScreen);
	std::srand(1);
	hero->PerformAction_Shoot();
	EXPECT_EQ(enemy->Health, 970) << "three pellets, one hit of their sum";
	EXPECT_EQ(enemy->AttackerCount, 1);
	EXPECT_EQ(gun->GetAmmo(), 4);
	EXPECT_EQ(level.Level.GetStats().shotsFired, 1);
	EXPECT_EQ(level.Level.GetStats().shotsHit, 1);

	// a target with a head: hit one time in a hundred unseen, 51 at level 1, always at level 2
	enemy->HeadNode = true;
	gun->Pellets = 1;
	gun->PlayerDamage = 0;
	for (int level2 = -1; level2 <= 2; ++level2)
	{
		if (level2 >= 0)
		{
			hero->Visibles[0] = enemy;
			hero->VisibilityLevels[0] = level2;
		}
		std::srand(42);
		const int before = level.Level.GetStats().shotsHit;
		for (int i = 0; i < 2000; ++i)
		{
			gun->SetAmmo(5);
			hero->PerformAction_Shoot();
		}
		const int hits = level.Level.GetStats().shotsHit - before;
		const int expected = level2 <= 0 ? 20 : level2 == 1 ? 1020 : 2000;
		EXPECT_NEAR(hits, expected, level2 == 2 ? 0 : expected / 4 + 10) << level2;
	}
	enemy->HeadNode = false;
}

// The HUD's shot roll: targets under the targetter, nearest first, within range,
// a head shot only in the top fifth of a box in head-shot range.
TEST(Character, HudRollsShotsOnTargetsUnderTheTargetterNearestFirst)
{
	Play play;
	CharacterLevel level;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("hero", 1, 0, 0, 0, {Rifle}, -1, -1, Arms);
	Character* hero = level.load(r);
	hero->Initialize();
	Character* far = level.fighter("far", 2);
	Character* near = level.fighter("near", 2);
	Character* aside = level.fighter("aside", 2);
	far->SetPosition(vector3df(500, 0, 0));
	near->SetPosition(vector3df(100, 0, 0));
	Weapon* gun = hero->GetCurrentWeapon();
	ASSERT_NE(gun, nullptr);
	gun->ShootRange = 1000;
	gun->HeadHitRange = gun->HeadHitRangeSight = 200;
	gun->ConeRadius = 50; // the targetter spans 190..290 x 110..210
	Hud& hud = *play.State->m_hud;
	hud.AttachCharacter(hero);
	MenuEngine controls;
	ReticleTargetter targetter(8, controls, nullptr);
	targetter.SetRelativePosition(240, 160);
	hud.ReticleTargetter = &targetter;
	auto box = [&](Character* c, float x0, float y0, float x1, float y1) {
		Hud::LockTarget t;
		t.object = c;
		t.x0 = x0, t.y0 = y0, t.x1 = x1, t.y1 = y1;
		hud.AddScreenTarget(t);
	};
	box(far, 0, 0, 480, 320);
	box(aside, 290, 0, 480, 320); // touches the rectangle's edge only
	box(near, 190, 110, 290, 210);
	hud.PrepareShoot();
	ASSERT_EQ(hud.ReticleTargetsUsed, 2);
	EXPECT_EQ(hud.ReticleTargets[0]->object, near);
	EXPECT_EQ(hud.ReticleTargets[1]->object, far);

	// every roll lands on the tenths of the rectangle; the near box holds them all
	std::srand(7);
	int heads = 0;
	for (int i = 0; i < 200; ++i)
	{
		bool head = true;
		EXPECT_EQ(hud.ShootRoll(head), near);
		heads += head;
	}
	// rows 0 and 1 of ten are in the top fifth (py <= 130)
	EXPECT_GT(heads, 20);
	EXPECT_LT(heads, 70);

	// out of head-shot range: never a head; out of range: the farther target is hit
	near->SetPosition(vector3df(300, 0, 0));
	for (int i = 0; i < 50; ++i)
	{
		bool head = true;
		hud.ShootRoll(head);
		EXPECT_FALSE(head);
	}
	gun->ShootRange = 400;
	near->SetPosition(vector3df(900, 0, 0));
	far->SetPosition(vector3df(300, 0, 0));
	bool head = false;
	EXPECT_EQ(hud.ShootRoll(head), far);
	gun->ShootRange = 0;
	EXPECT_EQ(hud.ShootRoll(head), nullptr) << "nothing in range";
	hud.ClearScreenTargets();
	hud.PrepareShoot();
	EXPECT_EQ(hud.ReticleTargetsUsed, 0);
}

TEST(Character, GrenadesFlyAtMostFifteenHundredUnits)
{
	Play play;
	CharacterLevel level;
	level.pool(Character::FragGrenade, 4);
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("hero", 1, 0, 0, 0, {Rifle}, -1, -1, Arms);
	Character* hero = level.load(r);
	hero->Initialize();
	Character* target = level.fighter("target", 2);
	target->SetPosition(vector3df(2000, 0, 0));
	play.State->m_hud->Lock.object = target;
	const int grenades = hero->Grenades;
	ASSERT_TRUE(hero->StartAction_ThrowGrenade(nullptr));
	ASSERT_NE(hero->GrenadeInHand, nullptr);
	Grenade* g = static_cast<Grenade*>(hero->GrenadeInHand);
	hero->PerformAction_ThrowGrenade(-1);
	EXPECT_EQ(hero->GrenadeInHand, nullptr);
	EXPECT_FALSE(g->AtRest) << "thrown";
	EXPECT_EQ(g->Thrower, hero);
	EXPECT_EQ(target->IncomingGrenade, g);
	EXPECT_EQ(hero->Grenades, grenades - 1);
	// the player's grenade at a locked target explodes on arrival: speed times fuse is the flight
	const float flight = std::sqrt(g->Velocity.X * g->Velocity.X + g->Velocity.Z * g->Velocity.Z) * g->GetExplodeTime() / 1000;
	EXPECT_NEAR(flight, 1500, 2);
	EXPECT_GT(g->Velocity.X, 0);

	// straight up: no horizontal distance, thrown as without aim; a 0 ms step adds no own speed
	target->SetPosition(hero->GetPosition() + vector3df(0, 300, 0));
	ASSERT_TRUE(hero->StartAction_ThrowGrenade(nullptr));
	Grenade* up = static_cast<Grenade*>(hero->GrenadeInHand);
	ASSERT_NE(up, nullptr);
	hero->LastDt = 0;
	hero->PerformAction_ThrowGrenade(-1);
	EXPECT_TRUE(std::isfinite(up->Velocity.X) && std::isfinite(up->Velocity.Y) && std::isfinite(up->Velocity.Z));
	EXPECT_NEAR(up->Velocity.getLength(), 1000, 1);

	// a client's own copy of a remote thrower throws nothing
	Character* thrower = level.fighter("thrower", 2);
	thrower->EnemyTarget = target;
	Play match(true, false);
	int size = 0;
	thrower->MP_CreateSyncState(size);
	thrower->Flags |= GameObject::FLAG_REMOTE;
	ASSERT_TRUE(thrower->StartAction_ThrowGrenade(nullptr));
	const int before = thrower->Grenades;
	thrower->PerformAction_ThrowGrenade(-1);
	EXPECT_EQ(thrower->Grenades, before);
	EXPECT_EQ(thrower->GrenadeInHand, nullptr);
}

} // namespace

namespace
{

//! The player's health sounds on the real sound manager over SDL_mixer's disk driver.
class CharacterSoundTest : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		setenv("SDL_AUDIODRIVER", "disk", 1);
		setenv("SDL_DISKAUDIOFILE", (Dir + "/mix.raw").c_str(), 1);
		setenv("SDL_DISKAUDIODELAY", "5", 1);
		std::vector<int16_t> tone(22050);
		for (size_t i = 0; i < tone.size(); ++i)
			tone[i] = (int16_t)((i % 40) * 400 - 8000);
		kvtest::ResourceTableWriter table;
		// the sound folder's ids run on from the critical to the low-health loop
		for (int id = Character::CriticalHealthSound; id <= Character::LowHealthSound; ++id)
		{
			const std::string path = "data/audio/sfx/sfx_" + std::to_string(id) + ".wav";
			table.at(id, path);
			write(path, kvtest::wavFile(22050, 2, tone));
		}
		startTable(table);
		Sound.reset(new SoundManagerOpenAL());
		SoundManager::s_instance = Sound.get();
	}
	void TearDown() override
	{
		Sound.reset();
		SoundManager::s_instance = nullptr;
		GameContent::TearDown();
	}
	//! A sound is heard while an instance of it plays.
	bool playing(int id) const
	{
		for (const SoundManagerOpenAL::SoundInstance& i : Sound->Instances(Sound->GetSoundId(id)))
			if (i.sound && i.sound->GetState() == CSound::STATE_PLAYING)
				return true;
		return false;
	}
	std::unique_ptr<SoundManagerOpenAL> Sound;
};

TEST_F(CharacterSoundTest, LowAndCriticalHealthLoopsFollowTheHealthLevel)
{
	CharacterLevel level;
	kvtest::LevelObjectRecord r = kvtest::objectrecords::fighter("hero", 1, 0, 0, 0, {Rifle}, -1, -1, Arms);
	Character* hero = level.load(r);
	hero->Initialize();
	hero->MaxHealth = 100;
	struct Step
	{
		float health;
		bool low, critical;
	} steps[] = {{59, true, false}, {29, false, true}, {45, true, false}, {80, false, false}};
	for (const Step& s : steps)
	{
		hero->Health = s.health;
		hero->UpdateHealth(10);
		EXPECT_EQ(playing(Character::LowHealthSound), s.low) << s.health;
		EXPECT_EQ(playing(Character::CriticalHealthSound), s.critical) << s.health;
	}
	// death stops both
	hero->Health = 20;
	hero->UpdateHealth(10);
	hero->ResetAll();
	EXPECT_FALSE(playing(Character::CriticalHealthSound));
}

} // namespace

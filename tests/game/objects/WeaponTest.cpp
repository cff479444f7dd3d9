// Weapons and turrets read from written object records: the record's values (whole, cut and
// damaged), the distance bands of accuracy and damage, falloff, recoil, the tracer and impact
// cadence, the accuracy cone, the multiplayer overrides, and a turret's heat and two-stage turn.
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/objects/Turret.h"
#include "game/objects/Weapon.h"
#include "engine/core/quaternion.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/CNullDriver.h"
#include "game/world/CustomSceneManager.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace
{

namespace records = kvtest::objectrecords;
using kvtest::WeaponPartRecord;

//! The owner's stance, as the character would answer it.
struct Stance
{
	bool crouched = false, walking = false, running = false, cover = false;
	int reserve = 0;
};
Stance g_stance;

class WeaponTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		g_stance = Stance();
		Saved = Weapon::s_owner;
		Weapon::s_owner.IsCrouched = [](const GameObject*) { return g_stance.crouched; };
		Weapon::s_owner.IsWalking = [](const GameObject*) { return g_stance.walking; };
		Weapon::s_owner.IsRunning = [](const GameObject*) { return g_stance.running; };
		Weapon::s_owner.IsInCoverSpot = [](const GameObject*) { return g_stance.cover; };
		Weapon::s_owner.GetAmmo = [](const GameObject*, int) { return g_stance.reserve; };
		Hero = static_cast<Character*>(Level.add("hero", GameObject::TYPE_CHARACTER));
	}
	void TearDown() override { Weapon::s_owner = Saved; }

	static std::string bytes(const kvtest::LevelObjectRecord& o)
	{
		std::string s;
		kvtest::ObjectRecordWriter::basic(s, o.record);
		for (int32_t v : o.tail)
			kvtest::putBEInt(s, v);
		return s + o.tailBytes;
	}
	Weapon* weapon(const WeaponPartRecord& part, GameObject* owner, const std::string& name = "gun")
	{
		std::string b = bytes(records::weapon(name, -1, part));
		return static_cast<Weapon*>(Level.loadBytes(b, owner));
	}
	//! A target at distance d from the hero along x.
	void aimAt(float d)
	{
		if (!Target)
			Target = Level.add("target");
		Target->SetPosition(Hero->GetPosition() + ruv::core::vector3df(d, 0, 0));
		// the character's current target is its enemy target
		Hero->EnemyTarget = Target;
	}

	kvtest::ObjectLevel Level;
	Character* Hero = nullptr;
	GameObject* Target = nullptr;
	Weapon::OwnerQueries Saved;
};

WeaponPartRecord banded()
{
	WeaponPartRecord p;
	p.thresholds = {0, 500, 1000};
	p.accuracy = {80, 60, 20};
	p.damage = {30, 20, 10};
	return p;
}

TEST_F(WeaponTest, ReadsEveryValueOfItsRecord)
{
	WeaponPartRecord p = banded();
	p.modifiers = {90, 80, 70};
	p.ammoType = 3;
	p.giftType = 7;
	p.magazine = 12;
	p.recoilX = 4;
	p.recoilY = 5;
	p.traceWidth = 2;
	p.traceLength = 40;
	p.headHitPercent = 250;
	p.movementPenaltyPercent = 30;
	p.weaponId = 5;
	p.animSuffix = "_Rifle";
	p.holderName = "rack";
	for (int k = 0; k < 4; ++k)
		p.stance[k] = {k * 10, 1, 2, 3, 4, 5};
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	ASSERT_EQ(w->GetType(), GameObject::TYPE_WEAPON);
	EXPECT_EQ(w->GetMaxAmmo(), 12);
	EXPECT_EQ(w->GetAmmo(), 12);
	EXPECT_EQ(w->GetAmmoType(), 3);
	EXPECT_EQ(w->GetAssociatedGiftType(), 7);
	EXPECT_EQ(w->GetWeaponId(), 5);
	EXPECT_EQ(w->BandCount, 3);
	EXPECT_EQ(w->MaxBandDistance, 1000);
	EXPECT_EQ(w->Modifiers[2], 70);
	EXPECT_EQ(w->TraceLength, 40);
	EXPECT_FLOAT_EQ(w->HeadHitMultiplier, 2.5f);
	EXPECT_FLOAT_EQ(w->MovementPenalty, 0.3f);
	EXPECT_STREQ(w->AnimSuffix, "_rifle") << "lower-cased";
	EXPECT_STREQ(w->HolderName, "rack");
	for (int k = 0; k < 4; ++k)
		EXPECT_EQ(w->Stance[k][0], k * 10) << "stance " << k << " after the stored order 0, 2, 1, 3";
	EXPECT_EQ(w->GetConeRadius(), 10.0f) << "standing and still";
	EXPECT_EQ(w->GetOwner(), Hero);
}

TEST_F(WeaponTest, CutOrOversizedRecordsReadAsNoObject)
{
	const std::string whole = bytes(records::weapon("gun", -1, banded()));
	for (size_t cut = 0; cut < whole.size(); ++cut)
	{
		std::string part = whole.substr(0, cut);
		EXPECT_EQ(Level.loadBytes(part), nullptr) << cut;
	}
	WeaponPartRecord huge = banded();
	std::string b = bytes(records::weapon("gun", -1, huge));
	// the first list's count says far more values than follow
	std::string basic;
	kvtest::ObjectRecordWriter::basic(basic, records::weapon("gun", -1, huge).record);
	b[basic.size()] = 0x7F;
	EXPECT_EQ(Level.loadBytes(b), nullptr);
}

TEST_F(WeaponTest, AccuracyInterpolatesBetweenBandsAndFollowsTheStance)
{
	WeaponPartRecord p = banded();
	p.modifiers = {50, 150, 20};
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->GetAccuracy(), 0) << "no target";
	struct Case
	{
		float distance;
		float accuracy;
	};
	for (const Case& c : {Case{750, 40}, Case{2000, 20}, Case{0, 80}, Case{250, 70}})
	{
		aimAt(c.distance);
		EXPECT_FLOAT_EQ(w->GetAccuracy(), c.accuracy) << c.distance;
	}
	aimAt(750);
	g_stance.walking = true;
	EXPECT_FLOAT_EQ(w->GetAccuracy(), 20) << "walking halves";
	g_stance.crouched = true;
	EXPECT_FLOAT_EQ(w->GetAccuracy(), 40) << "crouched adds 50, walking takes 50";
	g_stance = Stance();
	g_stance.cover = true;
	EXPECT_FLOAT_EQ(w->GetAccuracy(), 40) << "cover counts only for the player";
	Hero->PlayerFlag = true;
	EXPECT_FLOAT_EQ(w->GetAccuracy(), 60);
	EXPECT_EQ(weapon(p, nullptr, "loose")->GetAccuracy(), 0) << "no owner";
	// modifiers of a record at the int range's bottom are summed wide
	w->Modifiers[0] = w->Modifiers[1] = INT_MIN;
	g_stance.walking = true;
	EXPECT_NEAR(w->GetAccuracy(), 40 * (2.0 * INT_MIN - 100) / 100, 1e3);
}

TEST_F(WeaponTest, DamageComesFromTheBandOrThePlayersValues)
{
	WeaponPartRecord p = banded();
	p.playerDamage = 55;
	p.ironSightBonus = 5;
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->GetDamage(), 30) << "no target";
	for (const auto& c : {std::make_pair(499.9f, 30), std::make_pair(500.0f, 20), std::make_pair(5000.0f, 10)})
	{
		aimAt(c.first);
		EXPECT_EQ(w->GetDamage(), c.second) << c.first;
	}
	Hero->PlayerFlag = true;
	EXPECT_EQ(w->GetDamage(), 55) << "no sight camera: no bonus";
	// through the sight the bonus is added; both come from the record and their sum holds
	ruv::video::IVideoDriver* driver = ruv::video::createNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(64, 64));
	CustomSceneManager* scene = new CustomSceneManager(driver, nullptr, nullptr, nullptr, nullptr);
	Level.Level.sceneManager = scene;
	w->SightCamera = scene->addCameraSceneNode();
	scene->setActiveCamera(w->SightCamera);
	EXPECT_EQ(w->GetDamage(), 60);
	w->PlayerDamage = INT_MAX;
	EXPECT_EQ(w->GetDamage(), INT_MAX);
	w->SightCamera = nullptr;
	Level.Level.sceneManager = nullptr;
	scene->drop();
	driver->drop();
}

TEST_F(WeaponTest, PlayerDamageFallsOffWithDistance)
{
	WeaponPartRecord p;
	p.falloffStart = 1000;
	p.falloffEnd = 2000;
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	GameObject* t = Level.add("far");
	for (const auto& c : {std::make_pair(1500.0f, 0.5f), std::make_pair(2000.0f, 0.0f), std::make_pair(900.0f, 1.0f)})
	{
		t->SetPosition(ruv::core::vector3df(0, 0, c.first));
		EXPECT_FLOAT_EQ(w->GetMCDamageMultiplierFromDistance(t), c.second) << c.first;
	}
	w->FalloffStart = -1;
	EXPECT_FLOAT_EQ(w->GetMCDamageMultiplierFromDistance(t), 1.0f);
}

TEST_F(WeaponTest, DamagedBandAndStanceListsAreReadSafely)
{
	// bands of unequal length: as many as the shortest list
	WeaponPartRecord p = banded();
	p.damage = {30, 20};
	Weapon* w = weapon(p, Hero, "short");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->BandCount, 2);
	aimAt(5000);
	EXPECT_EQ(w->GetDamage(), 20);
	EXPECT_FLOAT_EQ(w->GetAccuracy(), 60) << "clamped to the last kept band";
	// no bands at all
	p.thresholds = p.accuracy = p.damage = {};
	p.modifiers = {50};
	p.stance[1] = {7};
	w = weapon(p, Hero, "none");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->GetDamage(), 0);
	EXPECT_EQ(w->GetAccuracy(), 0);
	EXPECT_EQ(w->Modifiers[0], 50);
	EXPECT_EQ(w->Modifiers[1], 100) << "a missing modifier changes nothing";
	EXPECT_EQ(w->Stance[1][0], 7);
	EXPECT_EQ(w->Stance[1][3], 0) << "a missing stance entry is 0";
	// ranges and cycles of 0 have nothing to divide by
	w->RecoilX = w->RecoilY = 0;
	const ruv::core::vector2df kick = w->GetRecoil(false);
	EXPECT_EQ(kick.X, 0);
	EXPECT_EQ(kick.Y, 0);
	w->TraceCycle = 0;
	w->ResetTraceCycle();
	for (int i = 0; i < 3; ++i)
	{
		w->Shoot();
		EXPECT_TRUE(w->ShouldNextBulletTrace()) << "a cycle of 0 traces every shot";
	}
}

TEST_F(WeaponTest, RecoilStaysInsideItsRanges)
{
	WeaponPartRecord p;
	p.recoilX = 20;
	p.recoilY = 7;
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	for (int i = 0; i < 200; ++i)
	{
		const ruv::core::vector2df k = w->GetRecoil(true);
		EXPECT_GE(k.X, -0.0201f);
		EXPECT_LT(k.X, 0.020f);
		EXPECT_LE(k.Y, 0);
		EXPECT_GT(k.Y, -0.007f);
	}
}

TEST_F(WeaponTest, TracersAndImpactsFollowTheirCycles)
{
	WeaponPartRecord p;
	p.traceCycle = 3;
	p.impactCycle = 0;
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	w->ResetTraceCycle();
	std::string traced;
	for (int shot = 1; shot <= 8; ++shot)
	{
		w->Shoot();
		if (w->ShouldNextBulletTrace())
			traced += std::to_string(shot);
		EXPECT_FALSE(w->ShouldNextBulletImpact());
	}
	EXPECT_EQ(traced, "147");
	w->ImpactCycle = 2;
	w->ResetTraceCycle();
	w->Shoot();
	EXPECT_TRUE(w->ShouldNextBulletImpact());
	w->Shoot();
	EXPECT_FALSE(w->ShouldNextBulletImpact());
}

TEST_F(WeaponTest, ConeGrowsPerShotUpToItsLargestAndEasesBack)
{
	WeaponPartRecord p;
	// standing table: still 10, walking 20, running 30, largest 40, growth 12, speed 300
	p.stance[1] = {10, 20, 30, 40, 12, 300};
	p.magazine = 10;
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	w->UpdateConeRadius(33);
	EXPECT_EQ(w->GetConeRadius(), 10) << "at its target: unchanged";
	w->Shoot();
	EXPECT_EQ(w->GetConeRadius(), 22);
	w->Shoot();
	w->Shoot();
	EXPECT_EQ(w->GetConeRadius(), 40) << "stops at the largest";
	EXPECT_EQ(w->GetAmmo(), 7);
	EXPECT_EQ(w->GetMuzzleFlashTime(), Weapon::MuzzleFlashMs);
	// 3 pixels a frame of 33.3 ms toward 10
	w->UpdateConeRadius(100);
	EXPECT_NEAR(w->GetConeRadius(), 31, 1e-3);
	w->UpdateConeRadius(10000);
	EXPECT_EQ(w->GetConeRadius(), 10) << "stops at the target";
	g_stance.running = true;
	w->UpdateConeRadius(10000);
	EXPECT_EQ(w->GetConeRadius(), 30);
	Weapon* loose = weapon(p, nullptr, "loose");
	loose->UpdateConeRadius(10000);
	EXPECT_EQ(loose->GetConeRadius(), 10) << "only a character's weapon";
}

TEST_F(WeaponTest, ReloadIsCompleteWhenFullOrWithoutReserve)
{
	WeaponPartRecord p;
	p.magazine = 5;
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	EXPECT_TRUE(w->IsReloadComplete()) << "full";
	w->Shoot();
	g_stance.reserve = 10;
	EXPECT_FALSE(w->IsReloadComplete());
	g_stance.reserve = -1;
	EXPECT_FALSE(w->IsReloadComplete()) << "an unlimited reserve still reloads";
	g_stance.reserve = 0;
	EXPECT_TRUE(w->IsReloadComplete()) << "nothing left to load";
	w->SetOwner(nullptr);
	g_stance.reserve = 10;
	EXPECT_TRUE(w->IsReloadComplete()) << "no owner";
}

TEST_F(WeaponTest, MetatypesChangeTheStartingMagazine)
{
	kvtest::MetatypeTableWriter table = kvtest::MetatypeTableWriter::numbered(
		Weapon::RocketLauncherMetatype + 1, {{Weapon::RocketLauncherMetatype, 9}, {Weapon::RifleMetatype, 9}});
	std::string b = table.build();
	BufferStream stream(BufferStream::MODE_READ, (int)b.size(), &b[0]);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	Level.objects().LoadMetatypes(in);
	WeaponPartRecord p;
	p.magazine = 4;
	Weapon* launcher = weapon(p, Hero, "mt2472_launcher");
	ASSERT_NE(launcher, nullptr);
	EXPECT_EQ(launcher->GetAmmo(), 0) << "starts empty";
	EXPECT_EQ(launcher->GetMaxAmmo(), 4);
	Weapon* rifle = weapon(p, Hero, "mt2466_rifle");
	EXPECT_EQ(rifle->GetMaxAmmo(), 30) << "an enemy's rifle";
	Hero->PlayerFlag = true;
	EXPECT_EQ(weapon(p, Hero, "mt2466_mine")->GetMaxAmmo(), 4) << "the player's keeps its own";
}

TEST_F(WeaponTest, MultiplayerOverridesReplaceOnlyGivenValues)
{
	Weapon* w = weapon(banded(), Hero);
	ASSERT_NE(w, nullptr);
	const int damage = w->PlayerDamage;
	const int cone = w->Stance[2][3];
	const int k = Weapon::KeepValue;
	w->OverrideMCParameters(Weapon::MCParameters{k, k, k, k, k, nullptr});
	EXPECT_EQ(w->PlayerDamage, damage);
	EXPECT_EQ(w->FalloffStart, -1);
	EXPECT_EQ(w->Stance[2][3], cone);
	const int table[6] = {1, 2, 3, 4, 5, 6};
	w->OverrideMCParameters(Weapon::MCParameters{70, 100, 200, k, 40, table});
	EXPECT_EQ(w->PlayerDamage, 70);
	EXPECT_EQ(w->FalloffStart, 100);
	EXPECT_EQ(w->FalloffEnd, 200);
	EXPECT_FLOAT_EQ(w->MovementPenalty, 0.4f);
	for (int s = 0; s < 4; ++s)
		EXPECT_EQ(w->Stance[s][5], 6) << s;
}

TEST_F(WeaponTest, RemotePlayersNeverRunDry)
{
	WeaponPartRecord p;
	p.magazine = 1;
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	unsigned char state[8] = {};
	Hero->Flags |= GameObject::FLAG_REMOTE;
	Hero->SyncState = state;
	w->Shoot();
	w->Shoot();
	EXPECT_EQ(w->GetAmmo(), 1);
	Hero->SyncState = nullptr;
	w->Shoot();
	EXPECT_EQ(w->GetAmmo(), 0);
}

TEST_F(WeaponTest, DeletionNoticeDropsTheHolderAndTheOwner)
{
	GameObject* rack = Level.add("rack_1");
	WeaponPartRecord p;
	p.holderName = "rack";
	Weapon* w = weapon(p, Hero);
	ASSERT_NE(w, nullptr);
	w->Initialize();
	EXPECT_EQ(w->GetHolder(), rack) << "found by name prefix";
	rack->RequestDelete();
	Hero->RequestDelete();
	Level.objects().DeleteRequestedObjects();
	EXPECT_EQ(w->GetHolder(), nullptr);
	EXPECT_EQ(w->GetOwner(), nullptr);
	EXPECT_EQ(w->GetAccuracy(), 0);
	w->Update(33);
}

// ---- turrets

class TurretTest : public WeaponTest
{
protected:
	Turret* turret(const std::vector<int32_t>& down, const std::vector<int32_t>& yaw, const std::vector<int32_t>& up,
		GameObject* owner)
	{
		WeaponPartRecord p;
		p.magazine = 100;
		std::string b = bytes(records::turret("mg", -1, p, down, yaw, up, 0, 0, 0));
		GameObject* o = Level.loadBytes(b, owner);
		return o && o->GetType() == GameObject::TYPE_TURRET ? static_cast<Turret*>(o) : nullptr;
	}
	static constexpr float Deg = 0.017453292f;
};

TEST_F(TurretTest, HeatsWhileFiringAndCoolsAfterPauses)
{
	Turret* t = turret({20, 20}, {30, 60}, {20, 20}, Hero);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(t->GetAmmo(), 100);
	// a shot every 50 ms for 11 seconds
	int frames = 0;
	while (t->GetHeat() < 1 && frames < 1000)
	{
		t->Shoot();
		t->Update(50);
		++frames;
		EXPECT_EQ(t->GetAmmo(), (int)((1.0 - t->GetHeat()) * 100)) << "the magazine shows the heat";
	}
	EXPECT_NEAR(frames, 220, 1) << "0 to 1 in 11 s";
	EXPECT_EQ(t->GetAmmo(), 0);
	EXPECT_TRUE(Turret::s_overheatedInLevel);
	// overheated: no cooling until 4000 ms after the last shot
	int waited = 0;
	while (t->GetHeat() >= 1 && waited < 10000)
	{
		t->Update(100);
		waited += 100;
	}
	// the last shot's own frame left 50 ms: the first cooling step ends 4050 ms after it
	EXPECT_EQ(waited, 4000);
	int cooling = 100;
	while (t->GetHeat() > 0 && cooling < 10000)
	{
		t->Update(100);
		cooling += 100;
	}
	EXPECT_NEAR(cooling, 2500, 100) << "then 2500 ms from 1 to 0";
	EXPECT_EQ(t->GetAmmo(), 100);
	t->Shoot();
	t->Update(1000);
	t->OnMCRespawn();
	EXPECT_EQ(t->GetHeat(), 0) << "cold after a checkpoint";
}

TEST_F(TurretTest, YawTurnsTheInnerStageFirstThenTheOuterWithinLimits)
{
	Hero->PlayerFlag = true;
	Turret* t = turret({20, 20}, {30, 60}, {20, 20}, Hero);
	ASSERT_NE(t, nullptr);
	EXPECT_NEAR(t->GetMaxTotalSideRotation(), 90 * Deg, 1e-6);
	for (int i = 0; i < 100; ++i)
		t->RotateTurret(ruv::core::vector3df(0, 0.05f, 0), 33);
	EXPECT_NEAR(t->Inner.Y, 30 * Deg, 1e-5);
	EXPECT_NEAR(t->Outer.Y, 60 * Deg, 1e-5);
	EXPECT_NEAR(t->GetTurretRotationY().Y, 90 * Deg, 1e-4);
	t->ResetTurretRotation();
	EXPECT_EQ(t->GetTurretRotation(), ruv::core::vector3df(0, 0, 0));
}

TEST_F(TurretTest, ReversedPitchUnwindsTheOuterStageFirst)
{
	Turret* t = turret({10, 10}, {30, 60}, {10, 10}, Hero);
	ASSERT_NE(t, nullptr);
	const float k = 33 / 33.333332f;
	for (int i = 0; i < 20; ++i)
		t->RotateTurret(ruv::core::vector3df(0.02f, 0, 0), 33);
	EXPECT_NEAR(t->Inner.X, 10 * Deg, 1e-5);
	EXPECT_NEAR(t->Outer.X, 10 * Deg, 1e-5) << "clamped to the outer upward limit";
	const float outer = t->Outer.X;
	t->RotateTurret(ruv::core::vector3df(-0.1f, 0, 0), 33);
	EXPECT_NEAR(t->Outer.X, outer - 0.1f * k, 1e-5);
	EXPECT_NEAR(t->Inner.X, 10 * Deg, 1e-5) << "the inner stage waits";
	t->RotateTurret(ruv::core::vector3df(-0.2f, 0, 0), 33);
	EXPECT_EQ(t->Outer.X, 0);
	EXPECT_NEAR(t->Inner.X, 10 * Deg + (outer - 0.3f * k), 1e-5) << "what passed 0 moves the inner stage";
}

TEST_F(TurretTest, ShortOrNegativeLimitListsMeanNoLimit)
{
	Turret* t = turret({}, {30}, {-1, 5}, Hero);
	ASSERT_NE(t, nullptr);
	EXPECT_LT(t->OuterYawLimit, 0);
	EXPECT_LT(t->InnerDownLimit, 0);
	for (int i = 0; i < 20; ++i)
		t->RotateTurret(ruv::core::vector3df(0.1f, 0.1f, 0), 33);
	EXPECT_NEAR(t->Inner.Y, 30 * Deg, 1e-5);
	EXPECT_GT(t->Outer.Y, 0.5f) << "no outer yaw limit";
	EXPECT_GT(t->Inner.X, 0.5f) << "no inner upward limit";
	EXPECT_EQ(t->Outer.X, 0);
}

TEST_F(TurretTest, AnEnemysTurretFollowsItsRotation)
{
	Turret* t = turret({20, 20}, {30, 60}, {20, 20}, Hero);
	ASSERT_NE(t, nullptr);
	Hero->SetRotation(ruv::core::vector3df(0, 1.25f, 0));
	t->Update(33);
	EXPECT_EQ(t->GetRotation(), Hero->GetRotation());
}

TEST_F(TurretTest, NodesTurnAsTheEulerQuaternionProductForAnyHeading)
{
	ruv::video::IVideoDriver* driver = ruv::video::createNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(64, 64));
	CustomSceneManager* scene = new CustomSceneManager(driver, nullptr, nullptr, nullptr, nullptr);
	Hero->PlayerFlag = true;
	Level.Level.mainCharacter = Hero;
	Turret* t = turret({}, {}, {}, Hero);
	ASSERT_NE(t, nullptr);
	t->InnerNode = scene->addEmptySceneNode();
	t->OuterNode = scene->addEmptySceneNode();
	using ruv::core::quaternion;
	using ruv::core::vector3df;
	// the heading rotates pitch and roll into the node's frame; each stage has its own angles
	const struct
	{
		float heading;
		vector3df inner, outer;
	} cases[] = {
		{0, {0, 0, 0}, {0, 0, 0}},
		{0.7f, {0.3f, -0.4f, 0}, {-0.2f, 1.1f, 0}},
		{-2.9f, {-1.2f, 2.5f, 0}, {0.6f, -3.1f, 0}},
		{3.14159f, {0.05f, 0.0f, 0}, {0, 6.2f, 0}},
		{10.5f, {1.5f, -7.0f, 0}, {-1.5f, 0.001f, 0}},
	};
	for (const auto& c : cases)
	{
		t->SetRotation(vector3df(0, c.heading, 0));
		t->Inner = c.inner;
		t->Outer = c.outer;
		t->Update(33);
		for (const auto& [node, r] : {std::pair{t->InnerNode, c.inner}, std::pair{t->OuterNode, c.outer}})
		{
			const float a = c.heading, b = a + r.Y;
			const float p = r.X * std::cos(-a) - r.Z * std::sin(-a);
			const float roll = r.Z * std::cos(-a) + r.X * std::sin(-a);
			const quaternion expected = quaternion(p * std::cos(b) - roll * std::sin(b), 0, 0) *
				(quaternion(0, 0, roll * std::cos(b) + p * std::sin(b)) * quaternion(0, r.Y, 0));
			const quaternion q = node->getRotation();
			EXPECT_TRUE(q.equals(expected, 1e-6f)) << c.heading << ": " << q.X << " " << q.Y << " " << q.Z << " "
												   << q.W << " vs " << expected.X << " " << expected.Y << " "
												   << expected.Z << " " << expected.W;
		}
	}
	Level.Level.mainCharacter = nullptr;
	t->InnerNode = t->OuterNode = nullptr;
	scene->drop();
	driver->drop();
}

} // namespace

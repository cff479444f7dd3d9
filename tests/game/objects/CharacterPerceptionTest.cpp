// The characters' perception lists, attackers and enemy choice on characters outside a level:
// slot choice, visibility levels, the alarm source, full lists, removals, the aim time, the hit
// roll, the push away from crowding characters and the melee check; the deletion notice in a
// level's object manager.
#include "game/objects/AwarenessManager.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Weapon.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/HeldGun.h"

#include <gtest/gtest.h>

#include <climits>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using ruv::core::vector3df;

// headings: a character with heading 0 faces +z; -pi/2 faces +x
const float FacingX = -1.5707964f;

class PerceptionTest : public ::testing::Test
{
protected:
	//! A living character with a head at (x, 0, z), of faction 1 unless told.
	Character& make(float x, float z, int faction = Character::FACTION_GOOD)
	{
		Crowd.emplace_back(new Character());
		Character& c = *Crowd.back();
		c.Position = c.LastPosition = vector3df(x, 0, z);
		c.Faction = faction;
		c.Health = 100;
		c.HeadNode = true;
		return c;
	}
	std::vector<std::unique_ptr<Character>> Crowd;
};

TEST_F(PerceptionTest, VisibleCharactersTakeTheHighestFreeSlot)
{
	Character& me = make(0, 0);
	std::vector<Character*> seen;
	for (int i = 0; i < 16; ++i)
	{
		seen.push_back(&make(10 + i, 0, Character::FACTION_BAD));
		me.AddVisibleCharacter(seen.back(), 2);
	}
	EXPECT_EQ(me.Visibles[15], seen[0]) << "the first fills slot 15";
	EXPECT_EQ(me.VisibleCount, 16);
	// a full list takes nobody more and writes nothing past it
	Character& extra = make(5, 0, Character::FACTION_BAD);
	me.AddVisibleCharacter(&extra, 2);
	EXPECT_FALSE(me.IsInVisibles(&extra));
	EXPECT_EQ(me.VisibleCount, 16);

	// slots 3 and 9 free: the newcomer takes 9
	Character* at3 = me.Visibles[3];
	Character* at9 = me.Visibles[9];
	EXPECT_TRUE(me.RemoveVisibleCharacter(at3));
	EXPECT_TRUE(me.RemoveVisibleCharacter(at9));
	EXPECT_FALSE(me.RemoveVisibleCharacter(at9)) << "not there any more";
	EXPECT_EQ(me.VisibleCount, 14);
	me.AddVisibleCharacter(&extra, 1);
	EXPECT_EQ(me.Visibles[9], &extra);
	EXPECT_EQ(me.GetVisibleCharacter(9), &extra);
	EXPECT_EQ(me.GetVisibleCharacter(16), nullptr);
	EXPECT_EQ(me.GetVisibleCharacter(-1), nullptr);
}

TEST_F(PerceptionTest, SeeingAgainSetsTheLevelAndRefreshesResultsOnlyUpward)
{
	Character& me = make(0, 0);
	Character& c = make(100, 0, Character::FACTION_BAD);
	me.AddVisibleCharacter(&c, 2);
	Character::CollisionResult* r0 = me.GetVisibleCollision(&c, 0);
	ASSERT_NE(r0, nullptr);
	EXPECT_EQ(r0->object, &c);
	EXPECT_EQ(me.GetNumVisiblePoints(&c), 2);

	c.Position = vector3df(120, 0, 0);
	me.VisibleTimers[15] = 400;
	me.AddVisibleCharacter(&c, 1);
	EXPECT_EQ(me.GetNumVisiblePoints(&c), 1) << "lowered";
	EXPECT_EQ(r0->position, vector3df(100, 0, 0)) << "results untouched";
	EXPECT_EQ(me.VisibleTimers[15], 0);
	me.AddVisibleCharacter(&c, 2);
	EXPECT_EQ(r0->position, vector3df(120, 0, 0));
	EXPECT_EQ(me.GetVisibleCollision(&c, 1)->position, vector3df(120, 0, 0));
	EXPECT_EQ(me.VisibleCount, 1);
	EXPECT_EQ(me.GetVisibleCollision(&c, 2), nullptr);
}

TEST_F(PerceptionTest, AlarmSourceIsTheNearestSeenAndTiesKeepTheFirst)
{
	Character& me = make(0, 0);
	Character& far = make(300, 0, Character::FACTION_BAD);
	Character& same = make(0, 300, Character::FACTION_BAD);
	Character& near = make(100, 0, Character::FACTION_BAD);
	me.AddVisibleCharacter(&far, 1);
	EXPECT_EQ(me.AlarmSource, &far);
	me.AddVisibleCharacter(&same, 1);
	EXPECT_EQ(me.AlarmSource, &far) << "exactly as far: kept";
	me.AddVisibleCharacter(&near, 1);
	EXPECT_EQ(me.AlarmSource, &near);
}

TEST_F(PerceptionTest, InRangeListRefusesWhomItCannotTest)
{
	Character& me = make(0, 0);
	Character& headless = make(10, 0, Character::FACTION_BAD);
	headless.HeadNode = false;
	Character& dead = make(20, 0, Character::FACTION_BAD);
	dead.Health = 0;
	Character& seen = make(30, 0, Character::FACTION_BAD);
	me.AddVisibleCharacter(&seen, 1);
	for (Character* c : {&headless, &dead, &seen})
		me.AddEnemyInRange(c, nullptr);
	for (Character* c : {&headless, &dead, &seen})
		EXPECT_FALSE(me.IsInClose(c));
	// the player tests headless characters; a character without a head tests nobody
	me.PlayerFlag = true;
	me.AddEnemyInRange(&headless, nullptr);
	EXPECT_TRUE(me.IsInClose(&headless));
	Character& blind = make(0, 10, Character::FACTION_BAD);
	blind.HeadNode = false;
	blind.AddEnemyInRange(&me, nullptr);
	EXPECT_FALSE(blind.IsInClose(&me));
}

TEST_F(PerceptionTest, InRangeSlotsFillFromTheTopKeepTheirTimerAndNeverOverflow)
{
	Character& me = make(0, 0);
	std::vector<Character*> near;
	for (int i = 0; i < 16; ++i)
	{
		near.push_back(&make(10 + i, 0, Character::FACTION_BAD));
		me.AddEnemyInRange(near.back(), nullptr);
		EXPECT_LT(me.InRangeTimers[(size_t)(15 - i)], me.PerceptionPeriod);
	}
	EXPECT_EQ(me.InRange[15], near[0]);
	EXPECT_EQ(me.InRange[0], near[15]);
	Character& extra = make(50, 0, Character::FACTION_BAD);
	me.AddEnemyInRange(&extra, nullptr);
	EXPECT_FALSE(me.IsInClose(&extra));

	// listed again: the results are copied, the timer stays
	me.InRangeTimers[15] = 321;
	Character::CollisionResult given[2];
	given[0].distance = 42;
	given[1].distance = 43;
	me.AddEnemyInRange(near[0], given);
	EXPECT_EQ(me.InRangeTimers[15], 321);
	EXPECT_EQ(me.GetCloseCollision(near[0], 1)->distance, 43);
	EXPECT_EQ(me.GetLasCollisionResult(near[0], 0).distance, 42);
	EXPECT_EQ(me.GetLasCollisionResult(&extra, 0).distance, -1) << "an unlisted character: an empty record";
	EXPECT_EQ(me.GetCloseCollision(&extra, 0), nullptr);

	// seen: it leaves the in-range list
	me.AddVisibleCharacter(near[0], 1);
	EXPECT_FALSE(me.IsInClose(near[0]));
	me.ResetCloseTimer(near[1]);
	EXPECT_EQ(me.InRangeTimers[14], 0);
	me.RemoveCloseCharacter(near[1]);
	EXPECT_FALSE(me.IsInClose(near[1]));
	EXPECT_EQ(me.InRangeResults[14][0].distance, -1);
	me.RemoveEnemyInRange(near[0]);
	EXPECT_FALSE(me.IsInVisibles(near[0]));
	EXPECT_EQ(me.VisibleCount, 0);
}

TEST_F(PerceptionTest, LosingTheEnemyTargetKeepsItAsSecondTargetWhileAlive)
{
	Character& me = make(0, 0);
	Character& alive = make(10, 0, Character::FACTION_BAD);
	Character& dead = make(20, 0, Character::FACTION_BAD);
	for (Character* c : {&alive, &dead})
	{
		me.AddVisibleCharacter(c, 2);
		me.SetShootTarget(c);
		me.TargetChanged = false;
	}
	me.SetShootTarget(&alive);
	me.TargetChanged = false;
	EXPECT_TRUE(me.RemoveVisibleCharacter(&alive));
	EXPECT_EQ(me.SecondTarget, &alive);
	EXPECT_EQ(me.EnemyTarget, nullptr);
	EXPECT_TRUE(me.TargetChanged);
	me.SecondTarget = nullptr;
	me.SetShootTarget(&dead);
	dead.Health = 0;
	me.RemoveVisibleCharacter(&dead);
	EXPECT_EQ(me.SecondTarget, nullptr);
}

TEST_F(PerceptionTest, LeavingTheListsOfEveryoneWhoHoldsIt)
{
	Character& me = make(0, 0);
	Character& watcher = make(10, 0, Character::FACTION_BAD);
	Character& hunter = make(20, 0, Character::FACTION_BAD);
	// me holds both, each holds me
	me.AddEnemyInRange(&watcher, nullptr);
	me.AddVisibleCharacter(&hunter, 2);
	watcher.AddVisibleCharacter(&me, 2);
	watcher.SetShootTarget(&me);
	hunter.AddEnemyInRange(&me, nullptr);
	hunter.SecondTarget = &me;
	me.RemoveFromProximityLists();
	EXPECT_FALSE(watcher.IsInVisibles(&me));
	EXPECT_EQ(watcher.VisibleCount, 0);
	EXPECT_EQ(watcher.EnemyTarget, nullptr);
	EXPECT_EQ(watcher.SecondTarget, nullptr) << "kept as second target, then dropped as this one";
	EXPECT_FALSE(hunter.IsInClose(&me));
	EXPECT_EQ(hunter.SecondTarget, nullptr);
	EXPECT_TRUE(me.IsInClose(&watcher)) << "its own lists stay";
}

TEST_F(PerceptionTest, AttackersFlashAndTimers)
{
	Character& me = make(0, 0);
	Character& other = make(10, 0, Character::FACTION_BAD);
	for (int i = 0; i < 10; ++i)
		EXPECT_TRUE(me.AddAttacker(&other));
	EXPECT_FALSE(me.AddAttacker(&other)) << "ten at most";
	EXPECT_EQ(me.GetNumAttackers(), 10);
	EXPECT_EQ(me.GetAttacker(10), nullptr);
	me.ClearAttackers();
	EXPECT_EQ(me.GetNumAttackers(), 0);
	EXPECT_EQ(me.GetAttacker(0), nullptr);

	me.Flash(&other, 300);
	me.AddVisibleCharacter(&other, 1);
	me.AwarenessTimer = 50;
	me.CloseShootDistance = 20;
	me.CheckForCloseShootEnemy();
	EXPECT_TRUE(me.CloseEnemyPresent);
	me.UpdatePerception(200);
	EXPECT_EQ(me.FlashTimer, 100);
	EXPECT_EQ(me.AwarenessTimer, -150) << "it may go below 0";
	EXPECT_EQ(me.VisibleTimers[15], 200);
	EXPECT_EQ(me.CloseEnemyTime, 200);
	me.UpdatePerception(200);
	EXPECT_EQ(me.FlashTimer, 0);

	me.SetAwarenessTimer(700);
	EXPECT_EQ(me.GetAwarenessTimer(), 700);
	me.PlayerFlag = true;
	me.SetAwarenessTimer(700);
	EXPECT_EQ(me.GetAwarenessTimer(), 100) << "the player's timer";
	me.PerceptionPeriod = 100;
	me.ResetPerception();
	EXPECT_EQ(me.PerceptionPeriod, 500) << "a respawned player tests every 500 ms";
	EXPECT_EQ(me.VisibleCount, 0);
}

TEST_F(PerceptionTest, VisiblePassStopsAtAnUnspawnedCharacterAndTestsTheSecondTargetBehind)
{
	Character& me = make(0, 0);
	me.Rotation.Y = 0;
	me.VisionHalfAngle = 1.5707964f;
	me.VisionDistanceSq = -1;
	Character& behind = make(0, -50, Character::FACTION_BAD);
	Character& gone = make(0, 60, Character::FACTION_BAD);
	Character& later = make(0, 70, Character::FACTION_BAD);
	me.InRange[1] = &behind;
	me.InRange[2] = &gone;
	me.InRange[3] = &later;
	for (int i = 1; i <= 3; ++i)
		me.InRangeTimers[(size_t)i] = 600;
	gone.State |= GameObject::STATE_UNSPAWNED;
	// a tested slot resets the other's timer for this character
	behind.AddEnemyInRange(&me, nullptr);
	later.AddEnemyInRange(&me, nullptr);
	behind.InRangeTimers[15] = later.InRangeTimers[15] = 300;
	EXPECT_EQ(me.TestForVisibleCharacters(), 0);
	EXPECT_EQ(me.InRangeTimers[1], 0);
	EXPECT_EQ(behind.InRangeTimers[15], 300) << "behind and not the second target: skipped";
	EXPECT_FALSE(me.IsInClose(&gone));
	EXPECT_EQ(me.InRangeTimers[3], 600) << "left for the next pass";
	EXPECT_EQ(later.InRangeTimers[15], 300);

	me.SecondTarget = &behind;
	me.InRangeTimers[1] = 600;
	me.TestForVisibleCharacters();
	EXPECT_EQ(behind.InRangeTimers[15], 0) << "the second target is tested behind the character";
	EXPECT_EQ(later.InRangeTimers[15], 0);
}

TEST_F(PerceptionTest, SamplePointsWithoutDummiesOrCamera)
{
	Character& me = make(10, 20);
	kvtest::ObjectLevel level;
	FPArms arms(&me, level.Level);
	me.Arms = &arms;
	// arms but no camera to look through: the head rule, and without a head dummy 15 up
	EXPECT_EQ(me.GetHeadPosition(), vector3df(10, 15, 20));
	EXPECT_EQ(me.GetBellyPosition(), vector3df(10, 20, 20));
	EXPECT_EQ(me.GetTorsoPosition(), vector3df(10, 40, 20));
	EXPECT_FALSE(me.HasTorso());
	// a prop without a head is seen at the centre of its box
	me.HeadNode = false;
	me.LocalBox = ruv::core::aabbox3df(-4, 0, -4, 4, 30, 4);
	EXPECT_EQ(me.GetBellyPosition(), vector3df(10, 15, 20));
}

TEST_F(PerceptionTest, EnemyChoiceOverBothLists)
{
	Character& me = make(0, 0);
	Character& seen = make(50, 0, Character::FACTION_BAD);
	Character& close = make(0, 50, Character::FACTION_BAD);
	Character& edge = make(0, -100, Character::FACTION_BAD);
	me.AddVisibleCharacter(&seen, 1);
	me.AddEnemyInRange(&close, nullptr);
	me.AddEnemyInRange(&edge, nullptr);
	EXPECT_EQ(me.GetClosestEnemy(-1), &seen) << "equal distance: the visible list first";
	me.RemoveVisibleCharacter(&seen);
	EXPECT_EQ(me.GetClosestEnemy(-1), &close);
	EXPECT_EQ(me.GetClosestVisibleEnemy(-1), nullptr);
	close.Position = vector3df(0, 0, 100);
	EXPECT_EQ(me.GetClosestEnemy(100), nullptr) << "exactly 100 away is out";
	EXPECT_EQ(me.GetClosestEnemy(101), &edge) << "ties: the lower slot";
	me.AddVisibleCharacter(&seen, 1);
	for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
	{
		std::srand(seed);
		EXPECT_EQ(me.GetRandomVisibleEnemy(60), &seen);
	}
	EXPECT_EQ(me.GetRandomVisibleEnemy(50), nullptr);
}

TEST_F(PerceptionTest, PositionRangesAreHorizontal)
{
	Character& me = make(0, 0);
	const struct
	{
		vector3df p;
		int min, max;
		bool in;
	} cases[] = {
		{{12345, 999, -777}, 0, -1, true},
		{{10, 500, 0}, 10, 20, true},
		{{0, -500, 20}, 10, 20, true},
		{{9.9f, 0, 0}, 10, 20, false},
		{{20.1f, 0, 0}, 10, 20, false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(me.IsPositionInRange(c.p, c.min, c.max), c.in) << c.p.X << " " << c.p.Y << " " << c.p.Z;
	EXPECT_FALSE(me.IsTargetInRange(0, -1)) << "no target";
	Character& t = make(15, 0, Character::FACTION_BAD);
	me.SetTarget(&t);
	EXPECT_TRUE(me.IsTargetInRange(10, 20));
	EXPECT_FALSE(me.IsFacingTarget());
	me.Rotation.Y = FacingX;
	EXPECT_TRUE(me.IsFacingTarget());
}

TEST_F(PerceptionTest, AimTimeStartsOncePerTargetChange)
{
	Character& me = make(0, 0);
	Weapon gun;
	gun.OwnerValueG = 1000;
	gun.MaxBandDistance = 800;
	me.OwnAttackRange = 40;
	EXPECT_EQ(me.GetAttackRange(), 40);
	me.AimEnemy();
	EXPECT_TRUE(me.TargetChanged) << "no weapon: nothing starts";
	kvtest::PutInHand(me, &gun);
	EXPECT_EQ(me.GetAttackRange(), 800);
	me.AimPrecision = 0.5f;
	me.AimEnemy();
	EXPECT_EQ(me.AimTime, 500);
	EXPECT_FALSE(me.HasEnemyInAim());
	me.UpdateAim(200);
	me.AimEnemy();
	EXPECT_EQ(me.AimTime, 300) << "a running aim is not restarted";
	me.UpdateAim(300);
	EXPECT_TRUE(me.HasEnemyInAim());
	Character& t = make(10, 0, Character::FACTION_BAD);
	me.SetShootTarget(&t);
	me.AimEnemy();
	EXPECT_EQ(me.AimTime, 500);
	me.SetShootTarget(&t);
	EXPECT_FALSE(me.TargetChanged) << "the same target changes nothing";
	me.UnaimEnemy();
	EXPECT_TRUE(me.TargetChanged);
	me.ClearShootTarget();
	EXPECT_EQ(me.EnemyTarget, nullptr);
	// both factors come from records: their product past the int range saturates
	gun.OwnerValueG = INT_MAX;
	me.AimPrecision = 3.0f;
	me.TargetChanged = true;
	me.AimEnemy();
	EXPECT_EQ(me.AimTime, INT_MAX);
}

TEST_F(PerceptionTest, HitRollUsesAccuracyOrTwentyInCover)
{
	Character& me = make(0, 0, Character::FACTION_BAD);
	Character& ally = make(10, 0, Character::FACTION_BAD);
	Character& t = make(20, 0);
	me.SetShootTarget(&ally);
	EXPECT_FALSE(me.IsTargetHit()) << "an ally";
	me.SetShootTarget(&t);
	EXPECT_TRUE(me.IsTargetHit()) << "without a weapon";
	kvtest::HeldGun held(me, 55);
	Weapon& gun = held.gun;
	kvtest::PutInHand(me, &gun);
	kvtest::ObjectLevel level;
	CoverZone cover(nullptr, level.Level);
	for (bool inCover : {false, true})
	{
		t.CurrentCoverZone = inCover ? &cover : nullptr;
		const int limit = inCover ? 20 : 55;
		for (unsigned seed = 1; seed < 40; ++seed)
		{
			std::srand(seed);
			const int r = std::rand() % 100;
			std::srand(seed);
			EXPECT_EQ(me.IsTargetHit(), r <= limit) << "roll " << r;
		}
	}
	// a hit on the player shakes its arms unless it is in scripted mode
	t.PlayerFlag = true;
	t.CurrentCoverZone = nullptr;
	FPArms arms(&t, level.Level);
	t.Arms = &arms;
	gun.Accuracy[0] = 100;
	EXPECT_TRUE(me.IsTargetHit());
	EXPECT_EQ(arms.ShakeTimeLeft, 30) << "a bullet's shake";
	arms.ShakeTimeLeft = 0;
	t.ScriptedMode = true;
	EXPECT_TRUE(me.IsTargetHit());
	EXPECT_EQ(arms.ShakeTimeLeft, 0);
}

TEST_F(PerceptionTest, CrowdingCharactersPushFromTheFront)
{
	Character& me = make(0, 0);
	me.Rotation.Y = 0;
	Character& ahead = make(0, 75, Character::FACTION_BAD);
	const vector3df push = me.GetEnemyPosModifier(&ahead);
	EXPECT_NEAR(push.Z, -75 * 0.25f, 1e-3f);
	EXPECT_NEAR(push.X, 0, 1e-4f);
	ahead.Position = vector3df(0, 0, -75);
	EXPECT_EQ(me.GetEnemyPosModifier(&ahead), vector3df(0, 0, 0)) << "straight behind";
	ahead.Position = vector3df(0, 0, 150);
	EXPECT_EQ(me.GetEnemyPosModifier(&ahead), vector3df(0, 0, 0)) << "150 away";
	// only listed characters that obstruct push
	ahead.Position = vector3df(0, 0, 75);
	me.AddEnemyInRange(&ahead, nullptr);
	EXPECT_EQ(me.GetEnemiesPosModifier(), vector3df(0, 0, 0)) << "no level";
}

TEST_F(PerceptionTest, MeleeCheckByAngleAndReach)
{
	Character& me = make(0, 0);
	me.Rotation.Y = 0;
	me.OwnAttackRange = 50;
	Character& front = make(0, 40, Character::FACTION_BAD);
	Character& back = make(0, -40, Character::FACTION_BAD);
	Character& far = make(0, 50, Character::FACTION_BAD);
	for (Character* c : {&front, &back, &far})
	{
		c->Flags |= GameObject::FLAG_MELEEABLE;
		me.AddVisibleCharacter(c, 2);
	}
	EXPECT_EQ(me.CheckMelee(true, false), &front);
	EXPECT_EQ(me.CheckMelee(false, true), &back);
	// slots fill from the top: back sits below front, and the last qualifying slot wins
	EXPECT_EQ(me.CheckMelee(false, false), &front);
	front.Flags &= ~GameObject::FLAG_MELEEABLE;
	EXPECT_EQ(me.CheckMelee(false, false), &back);
	EXPECT_EQ(me.CheckMelee(true, false), nullptr);
	EXPECT_FALSE(me.HasEnemyInMelee());
}

class PerceptionLevelTest : public ::testing::Test
{
protected:
	kvtest::ObjectLevel L;
	Character* character(const char* name, int faction)
	{
		kvtest::BasicObjectRecord r;
		r.type = GameObject::TYPE_CHARACTER;
		r.name = name;
		Character* c = static_cast<Character*>(L.load(r));
		c->Faction = faction;
		c->Health = 100;
		c->HeadNode = true;
		return c;
	}
};

TEST_F(PerceptionLevelTest, FreedCharacterLeavesEveryPerceptionField)
{
	Character* me = character("me", Character::FACTION_GOOD);
	Character* foe = character("foe", Character::FACTION_BAD);
	Character* other = character("other", Character::FACTION_BAD);
	ASSERT_TRUE(me && foe && other);
	me->AddVisibleCharacter(foe, 2);
	me->AddEnemyInRange(other, nullptr);
	me->InRangeResults[15][0].object = foe;
	me->InRangeResults[15][0].distance = 30;
	me->AddAttacker(other);
	me->AddAttacker(foe);
	me->AddAttacker(other);
	me->EnemyInMelee = foe;
	me->SecondTarget = foe;
	me->SetShootTarget(foe);
	foe->RequestDelete();
	L.objects().DeleteRequestedObjects();
	ASSERT_EQ(L.objects().GetGameObjectByName("foe"), nullptr);
	EXPECT_EQ(me->VisibleCount, 0);
	EXPECT_EQ(me->AlarmSource, nullptr);
	EXPECT_EQ(me->EnemyInMelee, nullptr);
	EXPECT_EQ(me->SecondTarget, nullptr);
	EXPECT_EQ(me->EnemyTarget, nullptr);
	EXPECT_EQ(me->InRangeResults[15][0].object, nullptr);
	ASSERT_EQ(me->GetNumAttackers(), 2);
	EXPECT_EQ(me->GetAttacker(1), other);
	EXPECT_TRUE(me->IsInClose(other));
	// the passes go on without it (AddressSanitizer watches)
	me->UpdatePerception(600);
	me->TestForVisibleCharacters();
	me->UpdateVisibles();
	me->RemoveFromProximityLists();
}

TEST_F(PerceptionLevelTest, AwarenessRunsWithoutAPlayer)
{
	Character* a = character("a", Character::FACTION_BAD);
	Character* b = character("b", Character::FACTION_GOOD);
	ASSERT_TRUE(a && b);
	L.Level.CacheAllCharacters();
	ASSERT_EQ(L.Level.GetMainCharacter(), nullptr);
	a->AddAttacker(b);
	// both due now (a loaded character starts at a random phase)
	a->AwarenessTimer = b->AwarenessTimer = 0;
	AwarenessManager awareness(L.Level);
	awareness.Update(33);
	EXPECT_EQ(a->GetNumAttackers(), 0);
	EXPECT_EQ((a->AwarenessTimer > 0) + (b->AwarenessTimer > 0), 1) << "one AI in a frame";
}

} // namespace

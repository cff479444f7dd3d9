// Sight and awareness through the rooms of the written two-floor level (null driver): rays cast
// through open and closed portals, a low shootable obstacle that hides the belly but not the eye,
// the quick re-test against the wall that stopped the last ray, doors that open or shut between
// tests, the reverse sighting, failed re-tests, and the awareness manager's levels, room alarms and
// one AI per frame.
#include "game/hud/Hud.h"
#include "game/hud/HudCharacterQueries.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/AwarenessManager.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/HeldGun.h"
#include "tests/game/support/LevelContent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using ruv::core::vector3df;

// headings: 0 faces +z, -pi/2 faces +x, pi/2 faces -x
const float FacingX = -1.5707964f;
const float FacingMinusX = 1.5707964f;

//! A character whose body is a box 20 wide and 80 high around its feet, with a head dummy 35 up
//! (its eye 50 up, below the rooms' ceilings at 60).
class Body : public Character
{
public:
	explicit Body(World* w) : Character(w) {}
	void GetBoundingVolume(ruv::core::aabbox3df& box) const override
	{
		box = ruv::core::aabbox3df(Position + vector3df(-10, 0, -10), Position + vector3df(10, 80, 10));
	}
	void Update(int dt) override
	{
		GameObject::Update(dt);
		UpdatePerception(dt);
	}
};

//! A shootable box over [x0, x1] × [0, height] × [z0, z1].
class Block : public GameObject
{
public:
	Block(World* w, const ruv::core::aabbox3df& b) : GameObject(TYPE_OBJECT, w), Box(b) {}
	void GetBoundingVolume(ruv::core::aabbox3df& box) const override { box = Box; }
	ruv::core::aabbox3df Box;
};

//! A weapon standing across the room: a box over x 45..55, z 20..80, 80 high.
class Gun : public Weapon
{
public:
	Gun(GameObject* owner, World& w) : Weapon(owner, w) {}
	void GetBoundingVolume(ruv::core::aabbox3df& box) const override
	{
		box = ruv::core::aabbox3df(45, 0, 20, 55, 80, 80);
	}
};

class SightTest : public kvtest::LevelContent
{
protected:
	void SetUp() override
	{
		LevelContent::SetUp();
		ASSERT_TRUE(start(ruv::video::EDT_NULL));
		WorldDescriptor d(Ids.descriptor);
		Level.reset(new World(d, -1));
		ASSERT_TRUE(Level->IsLoaded());
		// objects without a model are never hit by rays: the bodies share the crate's
		Crate.reset(new SceneObject(Ids.crate));
	}
	void TearDown() override
	{
		Level.reset();
		Crate.reset();
		LevelContent::TearDown();
	}

	Body& body(const char* name, int faction, float x, float z, float heading)
	{
		Body* b = new Body(Level.get());
		b->SetName(name);
		b->Faction = faction;
		b->Health = 100;
		b->Flags |= GameObject::FLAG_SHOOTABLE;
		b->Model = Crate.get();
		b->HeadNode = true;
		b->HeadDummy = Smgr->addEmptySceneNode();
		b->VisionHalfAngle = 1.5707964f;
		b->VisionDistanceSq = -1;
		b->Rotation.Y = heading;
		Level->GetObjects()->Add(b);
		place(*b, x, z);
		b->LastPosition = b->Position;
		Level->OnObjectCreated(b);
		return *b;
	}
	void place(Body& b, float x, float z)
	{
		b.Position = vector3df(x, 0, z);
		b.HeadDummy->setPosition(b.Position + vector3df(0, 35, 0));
		b.HeadDummy->updateAbsolutePosition(false);
		b.InitRoom();
		b.UpdateRoom(false);
	}
	Block& block(const ruv::core::aabbox3df& box)
	{
		Block* o = new Block(Level.get(), box);
		o->Flags |= GameObject::FLAG_SHOOTABLE;
		o->Model = Crate.get();
		o->Position = box.getCenter();
		o->Position.Y = 0;
		Level->GetObjects()->Add(o);
		o->InitRoom();
		return *o;
	}
	ScenePortal* portalBetween(const char* a, const char* b)
	{
		SceneRoom* room = Level->GetSceneManager()->PickRoomByName(a);
		SceneRoom* other = Level->GetSceneManager()->PickRoomByName(b);
		for (int i = 0; room && i < room->GetNumPortals(); ++i)
			if (room->GetPortals()[i]->GetRoom() == other)
				return room->GetPortals()[i];
		return nullptr;
	}

	std::unique_ptr<World> Level;
	std::unique_ptr<SceneObject> Crate;
};

TEST_F(SightTest, BellyBehindALowBlockEyeSeenGivesLevelOne)
{
	Body& me = body("me", Character::FACTION_BAD, 20, 50, FacingX);
	Body& you = body("you", Character::FACTION_GOOD, 80, 50, FacingMinusX);
	ASSERT_NE(me.GetRoom(), nullptr);
	ASSERT_EQ(me.GetRoom(), you.GetRoom());
	EXPECT_EQ(me.GetHeadPosition(), vector3df(20, 50, 50));
	EXPECT_EQ(you.GetBellyPosition(), vector3df(80, 20, 50));
	// the belly ray passes x 50 at height 35, the eye ray at 50
	Block& wall = block(ruv::core::aabbox3df(45, 0, 30, 55, 40, 70));
	me.AddEnemyInRange(&you, nullptr);
	Character::CollisionResult* r = me.GetCloseCollision(&you, 0);
	ASSERT_NE(r, nullptr);
	me.TestCharacterVisiblePoints(&you, r, false);
	ASSERT_TRUE(me.IsInVisibles(&you));
	EXPECT_EQ(me.GetNumVisiblePoints(&you), 1);
	EXPECT_EQ(me.VisibleCount, 1);
	EXPECT_FALSE(me.IsInClose(&you)) << "never in both lists";
	// the in-range records keep the rays: the belly blocked by the wall, the eye reaching you
	EXPECT_EQ(r[0].object, &wall);
	EXPECT_EQ(r[1].object, &you);
	EXPECT_TRUE(me.Flags & GameObject::FLAG_SHOOTABLE) << "restored after the cast";
	// you face me and see me too, at level 1 although the wall hides my belly from your eye
	EXPECT_EQ(you.GetNumVisiblePoints(&me), 1);

	// without the wall the belly is seen and both records are the belly ray
	wall.Flags &= ~GameObject::FLAG_SHOOTABLE;
	Character::CollisionResult fresh[2];
	me.TestCharacterVisiblePoints(&you, fresh, false);
	EXPECT_EQ(me.GetNumVisiblePoints(&you), 2);
	EXPECT_EQ(fresh[0].object, &you);
	EXPECT_EQ(fresh[1].distance, fresh[0].distance);
}

// A name tag's sight goes from the player's eye to the character's middle: a shin-high block in
// front of him hides his feet from that eye but not his middle, so his tag shows.
TEST_F(SightTest, TheTagsSightReachesTheMiddleOverABlockThatHidesTheFeet)
{
	Body& me = body("me", Character::FACTION_GOOD, 20, 50, FacingX);
	Body& you = body("you", Character::FACTION_BAD, 80, 50, FacingMinusX);
	const HudCharacterQueries& ask = HudCharacterQueries::Get();
	GameObject* hit = nullptr;
	EXPECT_TRUE(ask.TestLineOfSight(me, you, hit)) << "nothing between them";
	EXPECT_EQ(hit, &you);
	// from the eye (50 up at x 20) the ray to the feet passes x 68 at 10 up, the one to the middle at 26
	Block& shin = block(ruv::core::aabbox3df(68, 0, 30, 74, 12, 70));
	hit = nullptr;
	EXPECT_TRUE(ask.TestLineOfSight(me, you, hit)) << "the middle shows over the block";
	EXPECT_EQ(hit, &you);
	// a block as high as his middle hides him, and names itself
	shin.Flags &= ~GameObject::FLAG_SHOOTABLE;
	Block& wall = block(ruv::core::aabbox3df(68, 0, 30, 74, 40, 70));
	EXPECT_FALSE(ask.TestLineOfSight(me, you, hit));
	EXPECT_EQ(hit, &wall);
	EXPECT_TRUE(me.Flags & GameObject::FLAG_SHOOTABLE) << "restored after the cast";
}

TEST_F(SightTest, WeaponOfTheTargetCountsAsTheTargetButNotALooseOne)
{
	Body& me = body("me", Character::FACTION_BAD, 20, 50, FacingX);
	Body& you = body("you", Character::FACTION_GOOD, 80, 50, FacingX);
	Gun* gun = new Gun(&you, *Level);
	gun->Flags |= GameObject::FLAG_SHOOTABLE;
	gun->Model = Crate.get();
	gun->Position = vector3df(50, 0, 50);
	Level->GetObjects()->Add(gun);
	gun->InitRoom();
	Character::CollisionResult r;
	const vector3df eye = me.GetHeadPosition();
	EXPECT_TRUE(me.TestLineOfSight(&you, you.GetBellyPosition() - eye, eye, r));
	EXPECT_EQ(r.object, gun);
	gun->SetOwner(nullptr);
	EXPECT_FALSE(me.TestLineOfSight(&you, you.GetBellyPosition() - eye, eye, r));
	// the list form: the first ray that reaches the target copies into the later records
	gun->Flags &= ~GameObject::FLAG_SHOOTABLE;
	const vector3df rays[3] = {vector3df(0, 0, 40), you.GetBellyPosition() - eye, vector3df(0, 30, 0)};
	Character::CollisionResult three[3];
	EXPECT_EQ(me.TestLineOfSight(&you, rays, 3, eye, three), 2);
	EXPECT_EQ(three[2].object, &you);
	EXPECT_EQ(me.TestLineOfSight(&you, rays, 0, eye, three), 0);
}

TEST_F(SightTest, QuickRetestHoldsBehindTheSameWallUntilTheObserverMoves)
{
	Body& me = body("me", Character::FACTION_BAD, 50, 50, FacingX);
	Body& you = body("you", Character::FACTION_GOOD, 150, 50, FacingX);
	// a ray up through the room's ceiling (at 60): level geometry stops it
	const vector3df eye = me.GetHeadPosition();
	const vector3df up(100, 40, 0);
	Character::CollisionResult r;
	EXPECT_FALSE(me.TestLineOfSight(&you, up, eye, r));
	ASSERT_GT(r.distance, 0);
	EXPECT_EQ(r.object, nullptr);
	EXPECT_NEAR(r.position.Y, 60, 0.5f) << "on the ceiling";

	// the stored triangle still cuts the ray: no cast, whatever the doors do meanwhile
	ScenePortal* door = portalBetween("room_0", "room_1");
	ASSERT_NE(door, nullptr);
	door->Close();
	door->Open();
	const int stamp = Level->rayStamp;
	const Character::CollisionResult before = r;
	EXPECT_FALSE(me.TestLineOfSight(&you, up, eye, r));
	EXPECT_EQ(Level->rayStamp, stamp);
	EXPECT_EQ(r.position, before.position);

	// the observer crouches: the segment no longer reaches the triangle, a cast runs
	EXPECT_FALSE(me.TestLineOfSight(&you, up, eye - vector3df(0, 30, 0), r));
	EXPECT_GT(Level->rayStamp, stamp);
}

TEST_F(SightTest, ADoorThatOpensHidesNothingFromTheNextTest)
{
	Body& me = body("me", Character::FACTION_BAD, 50, 50, FacingX);
	Body& you = body("you", Character::FACTION_GOOD, 150, 50, FacingMinusX);
	ScenePortal* door = portalBetween("room_0", "room_1");
	ASSERT_NE(door, nullptr);
	door->Close();
	me.AddEnemyInRange(&you, nullptr);
	Character::CollisionResult* r = me.GetCloseCollision(&you, 0);
	me.TestCharacterVisiblePoints(&you, r, false);
	EXPECT_FALSE(me.IsInVisibles(&you));
	ASSERT_GT(r[0].distance, 0);
	EXPECT_EQ(r[0].object, nullptr);
	EXPECT_EQ(r[0].portal, door) << "the result names the door that stopped it";
	EXPECT_NEAR(r[0].position.X, 100, 2);

	// while it stays shut its quad spares the cast
	const int stamp = Level->rayStamp;
	me.TestCharacterVisiblePoints(&you, r, false);
	EXPECT_EQ(Level->rayStamp, stamp);
	EXPECT_FALSE(me.IsInVisibles(&you));

	// it opens: the next test casts although the quad would still cut both rays, and sees you;
	// you, facing me, see me too
	door->Open();
	me.TestCharacterVisiblePoints(&you, r, false);
	EXPECT_GT(Level->rayStamp, stamp);
	EXPECT_EQ(me.GetNumVisiblePoints(&you), 2);
	EXPECT_TRUE(you.IsInVisibles(&me));
}

TEST_F(SightTest, ReverseSightingFollowsFacingOrAnEarlierSighting)
{
	Body& me = body("me", Character::FACTION_BAD, 20, 50, FacingX);
	Body& you = body("you", Character::FACTION_GOOD, 80, 50, FacingX);
	Character::CollisionResult r[2];
	me.TestCharacterVisiblePoints(&you, r, false);
	EXPECT_TRUE(me.IsInVisibles(&you));
	EXPECT_FALSE(you.IsInVisibles(&me)) << "facing away";

	// once you list me, you see me again whatever your facing, through your own ray
	you.AddVisibleCharacter(&me, 1);
	me.TestCharacterVisiblePoints(&you, r, false);
	EXPECT_EQ(you.GetNumVisiblePoints(&me), 2);
	EXPECT_EQ(you.GetVisibleCollision(&me, 0)->object, &me);
}

TEST_F(SightTest, FailedRetestPutsBothBackInRange)
{
	Body& me = body("me", Character::FACTION_BAD, 50, 50, FacingX);
	Body& you = body("you", Character::FACTION_GOOD, 150, 50, FacingMinusX);
	Character::CollisionResult r[2];
	me.TestCharacterVisiblePoints(&you, r, true);
	ASSERT_TRUE(me.IsInVisibles(&you));
	ASSERT_TRUE(you.IsInVisibles(&me));
	me.SetShootTarget(&you);
	you.SetShootTarget(&me);

	portalBetween("room_0", "room_1")->Close();
	me.TestCharacterVisiblePoints(&you, me.GetVisibleCollision(&you, 0), true);
	EXPECT_FALSE(me.IsInVisibles(&you));
	EXPECT_FALSE(you.IsInVisibles(&me));
	EXPECT_EQ(me.VisibleCount, 0);
	EXPECT_EQ(you.VisibleCount, 0);
	EXPECT_TRUE(me.IsInClose(&you));
	EXPECT_TRUE(you.IsInClose(&me));
	EXPECT_EQ(me.SecondTarget, &you);
	EXPECT_EQ(you.SecondTarget, &me);
	// the failed rays are the slot's records
	EXPECT_EQ(me.GetCloseCollision(&you, 0)->object, nullptr);
	EXPECT_NEAR(me.GetCloseCollision(&you, 0)->position.X, 100, 2);
	EXPECT_NEAR(you.GetCloseCollision(&me, 1)->position.X, 100, 2);

	// an unspawned target is not put back
	me.AddVisibleCharacter(&you, 1);
	you.State |= GameObject::STATE_UNSPAWNED;
	Character::CollisionResult blocked[2] = {*me.GetVisibleCollision(&you, 0), *me.GetVisibleCollision(&you, 1)};
	me.TestCharacterVisiblePoints(&you, blocked, true);
	EXPECT_FALSE(me.IsInVisibles(&you));
	EXPECT_FALSE(me.IsInClose(&you));
}

// A visible slot is looked at again only once something changed since its test. Neither moving,
// no ray is cast. The one seen walking on, the observer standing still looks again, however short
// the walk, and loses him behind the closed door (a guard at his post went on seeing and shooting
// the player who had walked behind a wall). The observer's own step looks again too.
TEST_F(SightTest, AVisibleSlotIsTestedAgainOnceEitherHasMoved)
{
	Body& me = body("me", Character::FACTION_BAD, 50, 50, FacingX);
	Body& you = body("you", Character::FACTION_GOOD, 80, 50, FacingX);
	portalBetween("room_0", "room_1")->Close();
	me.AddVisibleCharacter(&you, 2);
	me.VisibleTimers[15] = 600;
	int stamp = Level->rayStamp;
	me.UpdateVisibles();
	EXPECT_EQ(Level->rayStamp, stamp) << "neither has moved since the slot's test";
	EXPECT_TRUE(me.IsInVisibles(&you));

	// a few steps on this side of the door: seen again
	place(you, 70, 50);
	me.UpdateVisibles();
	EXPECT_GT(Level->rayStamp, stamp) << "the one seen has moved";
	EXPECT_TRUE(me.IsInVisibles(&you));
	// through the door, which is shut: lost
	me.VisibleTimers[15] = 600;
	place(you, 130, 50);
	stamp = Level->rayStamp;
	me.UpdateVisibles();
	EXPECT_GT(Level->rayStamp, stamp);
	EXPECT_FALSE(me.IsInVisibles(&you));
	EXPECT_TRUE(me.IsInClose(&you));

	// a step of its own, with you 110 from where you were seen, makes it look again: you are
	// behind the closed door
	place(you, 80, 50);
	me.AddVisibleCharacter(&you, 2);
	me.VisibleTimers[15] = 600;
	place(you, 190, 50);
	me.LastPosition = me.Position;
	place(me, 40, 50);
	stamp = Level->rayStamp;
	me.UpdateVisibles();
	EXPECT_GT(Level->rayStamp, stamp);
	EXPECT_FALSE(me.IsInVisibles(&you));
	EXPECT_TRUE(me.IsInClose(&you));
}

// Seen through an open door, each standing still: the door shuts, and at the next due test of
// the slot the observer looks again, although neither moved, and both drop each other.
TEST_F(SightTest, StandingStillTheVisibleSlotIsTestedAgainOnceADoorShuts)
{
	Body& me = body("me", Character::FACTION_BAD, 50, 50, FacingX);
	Body& you = body("you", Character::FACTION_GOOD, 150, 50, FacingMinusX);
	ScenePortal* door = portalBetween("room_0", "room_1");
	ASSERT_NE(door, nullptr);
	me.AddEnemyInRange(&you, nullptr);
	me.TestCharacterVisiblePoints(&you, me.GetCloseCollision(&you, 0), false);
	ASSERT_TRUE(me.IsInVisibles(&you));
	ASSERT_TRUE(you.IsInVisibles(&me));
	for (int& t : me.VisibleTimers)
		t = 600;
	const int stamp = Level->rayStamp;
	me.UpdateVisibles();
	EXPECT_EQ(Level->rayStamp, stamp) << "nothing changed: no test";

	door->Close();
	me.UpdateVisibles();
	EXPECT_GT(Level->rayStamp, stamp);
	EXPECT_FALSE(me.IsInVisibles(&you));
	EXPECT_FALSE(you.IsInVisibles(&me));
	EXPECT_TRUE(me.IsInClose(&you));
}

TEST_F(SightTest, EnemiesOfNearbyRoomsComeInRange)
{
	// the far corner room: the level's own player and ally stand two rooms away and more
	Body& me = body("me", Character::FACTION_BAD, 250, 250, FacingX);
	Body& next = body("next", Character::FACTION_GOOD, 150, 250, FacingX);
	Body& distant = body("distant", Character::FACTION_GOOD, 50, 150, FacingX);
	Body& mate = body("mate", Character::FACTION_BAD, 260, 260, FacingX);
	distant.AddEnemyInRange(&me, nullptr);
	me.AddEnemyInRange(&distant, nullptr);
	EXPECT_EQ(me.CheckEnemiesInRange(10000), 100 * 100);
	EXPECT_TRUE(me.IsInClose(&next));
	EXPECT_TRUE(next.IsInClose(&me));
	EXPECT_FALSE(me.IsInClose(&mate)) << "an ally";
	EXPECT_FALSE(me.IsInClose(&distant)) << "three rooms away: dropped on both sides";
	EXPECT_FALSE(distant.IsInClose(&me));
	EXPECT_EQ(me.CheckEnemiesInRange(50), 50 * 50) << "capped at the range";
	next.State |= GameObject::STATE_UNSPAWNED;
	me.CheckEnemiesInRange(10000);
	EXPECT_FALSE(me.IsInClose(&next));
}

class AwarenessTest : public SightTest
{
protected:
	AwarenessManager& awareness() { return *Level->GetAwarenessManager(); }
};

TEST_F(AwarenessTest, FirstUpdateChoosesLevelByTheNearestEnemyAndAlarmsRoomAllies)
{
	ASSERT_NE(Level->GetAwarenessManager(), nullptr);
	const struct
	{
		float distance;
		int level;
	} cases[] = {{6999, 2}, {7000, 2}, {7001, 1}};
	for (const auto& c : cases)
	{
		// the far corner room, away from the level's own player and ally
		Body& guard = body("guard_a", Character::FACTION_BAD, 250, 250, FacingX);
		Body& mate = body("mate", Character::FACTION_BAD, 260, 260, FacingX);
		Body& away = body("away", Character::FACTION_BAD, 250, 150, FacingX);
		Body& foe = body("foe", Character::FACTION_GOOD, 150, 250, FacingX);
		// the foe stays in the adjacent room's list but stands far off
		foe.Position = vector3df(250 + c.distance, 0, 250);
		guard.AwarenessTimer = 0;
		guard.AlarmSource = &foe;
		EXPECT_TRUE(awareness().UpdateAwareness(&guard));
		EXPECT_EQ(guard.AwarenessLevel, c.level) << c.distance;
		EXPECT_EQ(mate.AwarenessLevel, c.level) << "the ally in the room";
		EXPECT_EQ(mate.AlarmSource, &foe);
		EXPECT_EQ(away.AwarenessLevel, 0) << "allies in other rooms stay";
		EXPECT_GE(guard.AwarenessTimer, c.level == 2 ? 200 : 700);
		EXPECT_LT(guard.AwarenessTimer, c.level == 2 ? 500 : 1000);
		EXPECT_FALSE(awareness().UpdateAwareness(&guard)) << "its timer runs";
		for (Body* b : {&guard, &mate, &away, &foe})
			b->RequestDelete();
		Level->GetObjects()->DeleteRequestedObjects();
	}
}

TEST_F(AwarenessTest, SeeingAnEnemyRaisesToFightingAndOneAiRunsPerFrame)
{
	// the level's player stands in this room: out of the way, across the level
	Character* player = Level->GetMainCharacter();
	player->SetPosition(vector3df(250, 0, 250));
	player->UpdateRoom(false);
	Body& first = body("first", Character::FACTION_BAD, 20, 40, FacingX);
	Body& second = body("second", Character::FACTION_BAD, 20, 60, FacingX);
	Body& foe = body("foe", Character::FACTION_GOOD, 80, 50, FacingX);
	foe.AwarenessTimer = 100000;
	for (Body* b : {&first, &second})
	{
		b->AwarenessTimer = 0;
		b->AwarenessLevel = 2;
	}
	first.AddAttacker(&foe);
	// level 2: the in-range pass finds the foe; its slot is due once a period has passed
	awareness().Update(33);
	EXPECT_EQ(first.GetNumAttackers(), 0) << "every character's attackers are cleared";
	EXPECT_EQ((first.AwarenessTimer > 0) + (second.AwarenessTimer > 0), 1) << "one AI in a frame";
	// the order is the level's character list
	Body& runner = first.AwarenessTimer > 0 ? first : second;
	Body& waiter = &runner == &first ? second : first;
	EXPECT_TRUE(runner.IsInClose(&foe));
	awareness().Update(33);
	EXPECT_GT(waiter.AwarenessTimer, 0) << "the other runs in the next frame";

	runner.AwarenessTimer = 0;
	waiter.AwarenessTimer = 100000;
	for (int& t : runner.InRangeTimers)
		t = 1000;
	awareness().Update(33);
	EXPECT_TRUE(runner.IsInVisibles(&foe));
	EXPECT_EQ(runner.AwarenessLevel, 3);
	EXPECT_EQ(waiter.AwarenessLevel, 3) << "alarmed in the same room";
	EXPECT_EQ(waiter.AlarmSource, &foe);

	// at level 3 the visible pass runs first, then the melee scan
	runner.OwnAttackRange = 100;
	foe.Flags |= GameObject::FLAG_MELEEABLE;
	runner.AwarenessTimer = 0;
	awareness().Update(33);
	EXPECT_EQ(runner.EnemyInMelee, &foe);
}

// A hit by a character is as good as a sighting: the one hit fights, and so does its room, with
// the shooter as the alarm; a hit by anything else alarms no one.
TEST_F(AwarenessTest, AHitByACharacterRaisesItsRoomToFightingAgainstTheShooter)
{
	const struct
	{
		bool byCharacter;
		int level;
	} cases[] = {{true, 3}, {false, 0}};
	for (const auto& c : cases)
	{
		// the far corner room, away from the level's own player and ally
		Body& guard = body("guard_a", Character::FACTION_BAD, 250, 250, FacingX);
		Body& mate = body("mate", Character::FACTION_BAD, 260, 260, FacingX);
		Body& away = body("away", Character::FACTION_BAD, 250, 150, FacingX);
		Body& foe = body("foe", Character::FACTION_GOOD, 150, 250, FacingX);
		Block& thing = block(ruv::core::aabbox3df(140, 0, 240, 160, 20, 260));
		GameObject* by = c.byCharacter ? static_cast<GameObject*>(&foe) : &thing;
		EXPECT_FALSE(guard.DamageHealth(by, 5, false, false));
		EXPECT_TRUE(guard.WasHit);
		EXPECT_EQ(guard.AwarenessLevel, c.level) << c.byCharacter;
		EXPECT_EQ(guard.AlarmSource, c.byCharacter ? &foe : nullptr);
		EXPECT_EQ(mate.AwarenessLevel, c.level) << "the ally in the room";
		EXPECT_EQ(mate.AlarmSource, c.byCharacter ? &foe : nullptr);
		EXPECT_EQ(away.AwarenessLevel, 0) << "allies in other rooms stay";
		for (GameObject* o : {static_cast<GameObject*>(&guard), static_cast<GameObject*>(&mate),
				 static_cast<GameObject*>(&away), static_cast<GameObject*>(&foe), static_cast<GameObject*>(&thing)})
			o->RequestDelete();
		Level->GetObjects()->DeleteRequestedObjects();
	}
}

// A character out of the player's room falls from fighting at each of its frames, yet keeps whom it
// saw: its pass below fighting looks at its visible list again too, and it loses the foe who has
// walked behind a shut door (a guard went on seeing and shooting the player through a wall).
TEST_F(AwarenessTest, APassBelowFightingLooksAgainAtWhomTheCharacterSees)
{
	Character* player = Level->GetMainCharacter();
	player->SetPosition(vector3df(250, 0, 250));
	player->UpdateRoom(false);
	portalBetween("room_0", "room_1")->Close();
	for (const int level : {0, 1, 2})
	{
		Body& guard = body("guard_c", Character::FACTION_BAD, 50, 50, FacingX);
		Body& foe = body("foe", Character::FACTION_GOOD, 70, 50, FacingMinusX);
		guard.AddVisibleCharacter(&foe, 2);
		for (int& t : guard.VisibleTimers)
			t = 600;
		place(foe, 130, 50);
		guard.AwarenessLevel = level;
		guard.AwarenessTimer = 0;
		EXPECT_TRUE(awareness().UpdateAwareness(&guard));
		EXPECT_FALSE(guard.IsInVisibles(&foe)) << "at level " << level;
		EXPECT_TRUE(guard.IsInClose(&foe)) << "at level " << level;
		for (Body* b : {&guard, &foe})
			b->RequestDelete();
		Level->GetObjects()->DeleteRequestedObjects();
	}
}

TEST_F(AwarenessTest, FramesOfTheLevelDriveTheTimers)
{
	Body& guard = body("guard_b", Character::FACTION_BAD, 50, 50, FacingX);
	body("foe", Character::FACTION_GOOD, 150, 50, FacingX);
	guard.AwarenessTimer = 40;
	Level->Start();
	Level->Update(33);
	EXPECT_EQ(guard.AwarenessLevel, 0) << "not due yet in the first frame";
	Level->Update(33);
	Level->Update(33);
	EXPECT_EQ(guard.AwarenessLevel, 2) << "the level's frames ran its timer out";
}

TEST_F(AwarenessTest, LevelFlowMatchAndHud)
{
	StateAutomat::Interface owner;
	StateAutomat machine{owner, nullptr};
	Structs::Gameplay record{};
	record.subAutomat = -1;
	std::unique_ptr<Gameplay> play(new Gameplay(machine, record));
	play->m_hud = new Hud();
	Body& me = body("me", Character::FACTION_BAD, 250, 250, FacingX);
	Body& mate = body("mate", Character::FACTION_BAD, 260, 260, FacingX);
	Body& far = body("far", Character::FACTION_GOOD, 50, 150, FacingX);

	// the HUD: its lock target is aimed by the player; a hit on the player raises the overlay
	EXPECT_FALSE(far.IsAimedByMC());
	play->m_hud->Lock.object = &far;
	EXPECT_TRUE(far.IsAimedByMC());
	far.PlayerFlag = true;
	EXPECT_FALSE(far.IsAimedByMC()) << "never the player";
	FPArms* arms = new FPArms(&far, *Level);
	Level->GetObjects()->Add(arms);
	far.Arms = arms;
	kvtest::HeldGun held(me, 100);
	kvtest::PutInHand(me, &held.gun);
	me.SetShootTarget(&far);
	EXPECT_TRUE(me.IsTargetHit());
	EXPECT_GT(play->m_hud->DamageOverlayLevel, 0) << "the damage overlay rises";
	EXPECT_EQ(arms->ShakeTimeLeft, 30) << "the arms shake";
	far.PlayerFlag = false;
	kvtest::PutInHand(me, nullptr);
	play->m_hud->Lock.object = nullptr;

	// a match: every enemy is near, the alarm stays with the character, no melee
	EXPECT_EQ(me.CheckEnemiesInRange(10000), 10000 * 10000) << "not in a nearby room";
	play->m_sync = new WorldSynchronizer(*Level);
	EXPECT_EQ(me.CheckEnemiesInRange(10000), 200 * 200 + 100 * 100);
	EXPECT_TRUE(me.IsInClose(&far));
	awareness().UpdateRoomAwareness(&me, 3);
	EXPECT_EQ(me.AwarenessLevel, 3);
	EXPECT_EQ(mate.AwarenessLevel, 0);
	me.OwnAttackRange = 1000;
	far.Flags |= GameObject::FLAG_MELEEABLE;
	me.Rotation.Y = 3.1415927f;
	me.AddVisibleCharacter(&far, 2);
	EXPECT_EQ(me.CheckMelee(false, false), nullptr);
	me.AddAttacker(&far);
	awareness().Update(33);
	EXPECT_EQ(me.GetNumAttackers(), 1) << "only the player's attackers are cleared in a match";
}

} // namespace

// An object on written walk grids: the grid floor under it, and the walk tiles it obstructs.
#include "game/io/BufferStream.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectState.h"
#include "game/objects/MoveState.h"
#include "game/world/SceneObject.h"
#include "game/world/PathFinding.h"
#include "game/world/PathFindingGrid.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using ruv::core::vector3df;
using kvtest::WalkGridWriter;

namespace
{

//! A level whose path search holds two 10 × 10 grids of tile size 10: the ground at height 0 and
//! a floor above it at height 100.
struct GridLevel : kvtest::ObjectLevel
{
	GridLevel()
	{
		WalkGridWriter upper = WalkGridWriter::open(10, 10, 10);
		for (uint32_t& t : upper.tiles)
			t = WalkGridWriter::tile(true, 100);
		for (const WalkGridWriter& w : {WalkGridWriter::open(10, 10, 10), upper})
		{
			std::string bytes = w.build();
			BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
			Grids.emplace_back(new PathFindingGrid(stream, nullptr));
			Raw.push_back(Grids.back().get());
		}
		Level.pathFinding = new PathFinding((int)Raw.size(), Raw.data(), 65, Level);
	}
	~GridLevel()
	{
		delete Level.pathFinding;
		Level.pathFinding = nullptr;
	}
	std::vector<std::unique_ptr<PathFindingGrid>> Grids;
	std::vector<PathFindingGrid*> Raw;
};

TEST(GameObjectPlacement, GridFloorIsTheHighestBelowOrTheOneAsked)
{
	GridLevel level;
	GameObject* o = level.add("crate");
	unsigned tile = 0;
	PhysicalMap::CollisionResult r = o->CollideGridFloor(vector3df(15, 50, 15), tile, -1);
	EXPECT_EQ(r.floor, 0) << "the upper floor lies above the point";
	EXPECT_FLOAT_EQ(r.position.Y, 0);
	EXPECT_FLOAT_EQ(r.distance, 50);
	EXPECT_EQ(tile & 1u, 1u);
	r = o->CollideGridFloor(vector3df(15, 150, 15), tile, -1);
	EXPECT_EQ(r.floor, 1) << "both below: the higher";
	r = o->CollideGridFloor(vector3df(15, 50, 15), tile, 1);
	EXPECT_EQ(r.floor, 1) << "a given floor is taken whatever its height";
	EXPECT_FLOAT_EQ(r.distance, -50);
	EXPECT_EQ(o->CollideGridFloor(vector3df(15, 50, 15), tile, 7).floor, -1) << "no such grid";
	// the safe floor without collision floors comes from the grids
	EXPECT_EQ(o->CollideSafeFloor(vector3df(15, 150, 15), nullptr, -1).floor, 1);
}

// A body that fell off the map, or a position gone wrong, is far outside every grid: it finds no
// ground, whatever the floor asked, and no coordinate of it is converted past int's range.
TEST(GameObjectPlacement, APointFarOutsideEveryGridIsNoGround)
{
	GridLevel level;
	GameObject* o = level.add("faller", GameObject::TYPE_CHARACTER);
	const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
	for (const vector3df& p : {vector3df(15, 50, 1e9f), vector3df(15, -2.3e18f, -2.3e18f), vector3df(3e9f, 50, 15),
			 vector3df(-2.3e18f, 50, 15), vector3df(inf, 50, 15), vector3df(15, 50, -inf), vector3df(nan, 50, 15),
			 vector3df(15, 50, nan)})
	{
		SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y << ", " << p.Z);
		unsigned tile = 0x1234;
		for (int floor : {-1, 0, 1})
		{
			EXPECT_EQ(o->CollideGridFloor(p, tile, floor).floor, -1) << floor;
			EXPECT_EQ(o->CollideSafeFloor(p, nullptr, floor).floor, -1) << floor;
		}
		EXPECT_EQ(tile, 0x1234u) << "no tile read";
		o->SetPosition(p);
		o->UpdateFloor(false);
		EXPECT_EQ(o->GetFloor().floor, -1);
		EXPECT_FALSE(o->MoveFromAnimationMotion(vector3df(0, 0, 1)));
	}
	// beside them, a point on the grids still stands on its ground
	unsigned tile = 0;
	EXPECT_EQ(o->CollideGridFloor(vector3df(15, 50, 15), tile, -1).floor, 0);
}

// A box that reaches past int's range covers its grid to the edge, and gives it all back.
TEST(GameObjectPlacement, AnObstructionReachingPastIntsRangeCoversTheGridToItsEdge)
{
	GridLevel level;
	GameObject* o = level.add("wall");
	o->DataFlags |= GameObject::FLAG_OBSTRUCTS;
	o->LocalBox = ruv::core::aabbox3df(-1e20f, 0, -5, 1e20f, 20, 5);
	o->SetPosition(vector3df(45, 0, 45));
	o->Initialize();
	ASSERT_EQ(o->GetFloor().floor, 0);
	ASSERT_TRUE(o->Obstructing);
	PathFinding& paths = *level.Level.pathFinding;
	EXPECT_TRUE(paths.IsZoneObstructed(0, 40, 0, 40, 0));
	EXPECT_TRUE(paths.IsZoneObstructed(90, 50, 90, 50, 0));
	EXPECT_FALSE(paths.IsZoneObstructed(0, 0, 90, 30, 0)) << "rows outside the box";
	o->SetObstruct(false);
	o->UpdateObstruction();
	EXPECT_FALSE(paths.IsZoneObstructed(0, 0, 90, 90, 0));
}

TEST(GameObjectPlacement, ObstructionFollowsTheBoxAndItsFloor)
{
	GridLevel level;
	GameObject* o = level.add("door");
	o->DataFlags |= GameObject::FLAG_OBSTRUCTS;
	o->LocalBox = ruv::core::aabbox3df(-10, 0, -10, 10, 20, 10);
	o->SetPosition(vector3df(45, 0, 45));
	o->Initialize();
	ASSERT_EQ(o->GetFloor().floor, 0);
	EXPECT_TRUE(o->Obstructing);
	EXPECT_TRUE(level.Level.pathFinding->IsZoneObstructed(40, 40, 50, 50, 0));
	const ruv::core::aabbox3df marked = o->ObstructedBox;
	// 0.1 along x: the corners move 0.2 in all, 0.04 squared: the marked rectangle stays
	o->SetPosition(vector3df(45.1f, 0, 45));
	o->UpdateObstruction();
	EXPECT_EQ(o->ObstructedBox.minCorner, marked.minCorner);
	// 0.2: 0.16 squared, re-marked
	o->SetPosition(vector3df(45.2f, 0, 45));
	o->UpdateObstruction();
	EXPECT_NE(o->ObstructedBox.minCorner, marked.minCorner);
	// an unobstructing object releases its tiles
	o->SetObstruct(false);
	o->UpdateObstruction();
	EXPECT_FALSE(o->Obstructing);
	EXPECT_FALSE(level.Level.pathFinding->IsZoneObstructed(40, 40, 50, 50, 0));
	// a box whose bottom lies 171 above its floor obstructs nothing
	o->SetObstruct(true);
	o->SetPosition(vector3df(45, 171, 45));
	o->UpdateObstruction();
	EXPECT_FALSE(o->Obstructing);
	o->SetPosition(vector3df(45, 170, 45));
	o->UpdateObstruction();
	EXPECT_TRUE(o->Obstructing);
}

TEST(GameObjectPlacement, CharactersMoveOnlyOntoWalkableGround)
{
	GridLevel level;
	GameObject* c = level.add("walker", GameObject::TYPE_CHARACTER);
	c->SetPosition(vector3df(85, 0, 85));
	// (2, 0, 30) ends outside the grids: refused; a move inside is taken
	EXPECT_FALSE(c->MoveFromAnimationMotion(vector3df(2, 0, 30)));
	EXPECT_EQ(c->GetPosition(), vector3df(85, 0, 85));
	EXPECT_TRUE(c->MoveFromAnimationMotion(vector3df(2, 0, 3)));
	EXPECT_EQ(c->GetPosition(), vector3df(87, 0, 88));
	EXPECT_TRUE(c->MoveFromAnimationMotion(vector3df(0, 0, 0))) << "no move is always taken";
}

//! A character whose cover, script, turret and escape states the test sets.
class Mover : public Character
{
public:
	explicit Mover(World& w) : Character(nullptr, w) {}
	bool IsInScriptedMode() const override { return Scripted; }
	int GetActiveCommand() const override { return Command; }
	float GetExitCoverAngle() const override { return ExitAngle; }
	bool IsInCoverSpot() const override { return InCover; }
	bool IsFacingCoverZone() const override { return Facing; }
	bool CanExitCoverFront() const override { return ExitFront; }
	void SetCoverExitHint(int hint) override { Hint = hint; }
	bool IsOnTurret() const override { return OnTurret; }
	void ApplyLocalObstructors() override { ++Applied; }
	void UnApplyLocalObstructors() override { --Applied; }
	bool GetEscapeDirection(vector3df& out) const override
	{
		out = Escape;
		return Escape.getLength() != 0;
	}
	bool Scripted = false, InCover = false, Facing = false, ExitFront = false, OnTurret = false;
	int Command = 0, Hint = 0, Applied = 0;
	float ExitAngle = 0;
	vector3df Escape;
};

//! A trigger zone that holds the points with x below its edge.
class Zone : public GameObject
{
public:
	explicit Zone(World& w) : GameObject(TYPE_TRIGGER_ZONE, nullptr, w) {}
	bool TestInZone(const vector3df& p) const override { return p.X < Edge; }
	float Edge = 90;
};

struct MoverLevel : GridLevel
{
	template <class T>
	T* make(const char* name)
	{
		T* o = new T(Level);
		o->SetName(name);
		objects().Add(o);
		return o;
	}
};

TEST(GameObjectPlacement, ThePlayerInCoverWalkingIntoItIsOfferedTheWayOut)
{
	MoverLevel level;
	SceneObject model(-1);
	struct Case
	{
		bool player, blocked, facing, exitFront;
		int command;
		vector3df motion;
		bool accepted;
		int hint;
	};
	for (const Case& c : {Case{true, true, true, true, 0, {0, 0, 5}, false, 1},
			 Case{true, true, true, false, 0, {0, 0, 5}, false, 3}, Case{true, false, true, true, 0, {0, 0, 5}, true, 0},
			 Case{true, true, false, true, 0, {0, 0, 5}, true, 0}, Case{true, true, true, true, 5, {0, 0, 5}, true, 0},
			 Case{true, true, true, true, 0, {6, 0, 5}, true, 0}, Case{false, true, true, true, 0, {0, 0, 5}, true, 0}})
	{
		Mover* m = level.make<Mover>("player");
		m->PlayerFlag = c.player;
		m->Model = &model;
		model.motionDelta = c.motion;
		m->InCover = true;
		m->MotionBlocked = c.blocked;
		m->Facing = c.facing;
		m->ExitFront = c.exitFront;
		m->Command = c.command;
		m->SetPosition(vector3df(55, 0, 55));
		EXPECT_EQ(m->MoveFromAnimationMotion(vector3df(0, 0, 3)), c.accepted);
		EXPECT_EQ(m->Hint, c.hint);
		EXPECT_EQ(m->Applied, 0) << "the local obstructors are taken back after the test";
		m->Model = nullptr;
		m->State |= GameObject::STATE_UNSPAWNED;
	}
}

TEST(GameObjectPlacement, MotionOfScriptsArmsAndFollowersSkipsTheGridTest)
{
	MoverLevel level;
	// outside the grids: refused unless the character moves by script
	Mover* m = level.make<Mover>("walker");
	m->SetPosition(vector3df(85, 0, 85));
	EXPECT_FALSE(m->MoveFromAnimationMotion(vector3df(0, 0, 30)));
	m->Scripted = true;
	EXPECT_TRUE(m->MoveFromAnimationMotion(vector3df(0, 0, 30)));
	m->Scripted = false;
	Mover* player = level.make<Mover>("player");
	player->PlayerFlag = true;
	level.Level.mainCharacter = player;
	player->Scripted = true;
	EXPECT_TRUE(m->MoveFromAnimationMotion(vector3df(0, 0, 30))) << "while the player is in a script";
	player->Scripted = false;
	level.Level.mainCharacter = nullptr;

	// arms of a character leaving cover turn the motion by its exit angle
	FPArms* arms = new FPArms(player, level.Level);
	level.objects().Add(arms);
	player->Command = 7;
	player->ExitAngle = 3.14159265f / 2;
	EXPECT_TRUE(arms->MoveFromAnimationMotion(vector3df(0, 1, 10)));
	EXPECT_NEAR(arms->GetPosition().X, -10, 1e-4);
	EXPECT_NEAR(arms->GetPosition().Y, 1, 1e-6);
	EXPECT_NEAR(arms->GetPosition().Z, 0, 1e-4);

	// a character following a zone moves freely inside it; outside it waits for the zone's
	// animation to end, then goes on over the grids
	Zone* zone = level.make<Zone>("lift");
	SceneObject zoneModel(-1);
	zone->Model = &zoneModel;
	m->SetPosition(vector3df(50, 0, 50));
	m->SetFollowObject(zone);
	EXPECT_TRUE(m->MoveFromAnimationMotion(vector3df(30, 0, 0)));
	EXPECT_FALSE(m->MoveFromAnimationMotion(vector3df(30, 0, 0))) << "out of the zone while it plays";
	zoneModel.loop = false;
	zone->Edge = 82;
	EXPECT_TRUE(m->MoveFromAnimationMotion(vector3df(5, 0, 0))) << "its animation has ended";
	EXPECT_EQ(m->GetPosition(), vector3df(85, 0, 50));
	EXPECT_FALSE(m->MoveFromAnimationMotion(vector3df(30, 0, 0))) << "off the grids";
	zone->Model = nullptr;
	// a character on a turret is not moved by its animation
	SceneObject model(-1);
	model.motionDelta = vector3df(0, 0, 5);
	m->Model = &model;
	m->SetFollowObject(nullptr);
	m->OnTurret = true;
	const vector3df before = m->GetPosition();
	EXPECT_FALSE(m->MoveFromAnimationMotion());
	EXPECT_EQ(m->GetPosition(), before);
	m->Model = nullptr;
}

TEST(GameObjectPlacement, EscapeTurnsUntilTheGridsTakeAStep)
{
	MoverLevel level;
	Mover* m = level.make<Mover>("runner");
	vector3df local;
	EXPECT_FALSE(m->EscapeDirection(local)) << "no escape direction";
	struct Case
	{
		vector3df at;
		float heading;
		vector3df expected;
	};
	// a step of one tile (10) along +x stays on the ground: taken, in the character's own frame
	for (const Case& c : {Case{{55, 0, 55}, 0, {-1, 0, 0}}, Case{{55, 0, 55}, 3.14159265f / 2, {0, 0, -1}},
			 // nowhere to go: the first direction
			 Case{{500, 0, 500}, 0, {-1, 0, 0}}})
	{
		m->SetPosition(c.at);
		m->SetRotation(vector3df(0, c.heading, 0));
		m->Escape = vector3df(3, 0, 0);
		ASSERT_TRUE(m->EscapeDirection(local));
		EXPECT_NEAR(local.X, c.expected.X, 1e-5);
		EXPECT_NEAR(local.Z, c.expected.Z, 1e-5);
		EXPECT_EQ(m->Applied, 0);
	}
	// at the grid's edge the way out along +x is refused: whatever the turns, another is taken
	m->SetRotation(vector3df(0, 0, 0));
	m->SetPosition(vector3df(95, 0, 55));
	for (unsigned seed = 1; seed < 9; ++seed)
	{
		std::srand(seed);
		ASSERT_TRUE(m->EscapeDirection(local));
		EXPECT_NEAR(local.getLength(), 1, 1e-5);
		EXPECT_GT(local.X, -0.5f) << "seed " << seed;
	}
}

} // namespace

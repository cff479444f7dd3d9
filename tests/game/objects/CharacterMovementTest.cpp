// Characters moving over written walk grids: the player's stick, paths around a wall followed to
// the goal, turning by the state's step, the speed toward a known enemy, reach radii, local
// obstructors, and the cover search over the level's cover zones.
#include "game/io/BufferStream.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/MoveState.h"
#include "game/state/StateAutomat.h"
#include "engine/scene/CCameraSceneNode.h"
#include "game/world/PathFinding.h"
#include "game/world/SceneObject.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kvtest::WalkGridWriter;
using ruv::core::vector3df;
namespace rec = kvtest::objectrecords;

const float Pi = 3.1415927f;
// tiles of 50 units: tile (c, r) has its centre at (50 c, 50 r)
const int Tile = 50;

//! A level whose one floor is the written walk grid, with characters and cover zones in it.
class Moving : public ::testing::Test
{
protected:
	void grid(const WalkGridWriter& w)
	{
		std::string bytes = w.build();
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
		World& level = Level.Level;
		// a grid made again replaces the one before
		for (int i = 0; i < level.walkGridCount; ++i)
			delete level.walkGrids[i];
		delete[] level.walkGrids;
		delete level.pathFinding;
		level.walkGridCount = 1;
		level.walkGrids = new PathFindingGrid*[1];
		level.walkGrids[0] = new PathFindingGrid(stream, nullptr);
		level.pathFinding = new PathFinding(1, level.walkGrids, 65, level);
	}
	Character& person(float x, float z, int faction = Character::FACTION_BAD)
	{
		People.emplace_back(new Character(&Level.Level));
		Character& c = *People.back();
		c.Position = c.LastPosition = vector3df(x, 0, z);
		c.Faction = faction;
		c.InitFloor();
		return c;
	}
	//! A moving state turning step degrees per update; with an animation unless told.
	MoveState& state(Character& c, int step, bool withAnim = true)
	{
		Records.emplace_back(new Structs::MoveState{});
		Structs::MoveState& r = *Records.back();
		r.type = 17;
		r.subAutomat = -1;
		r.turnStep = step;
		r.speedPercent = 100;
		Machines.emplace_back(new StateAutomat(c, nullptr));
		States.emplace_back(new MoveState(*Machines.back(), r, c));
		if (withAnim)
		{
			std::unique_ptr<GameObjectStateAnimId::AnimNames> self(new GameObjectStateAnimId::AnimNames);
			std::snprintf(self->names[0], sizeof self->names[0], "self");
			self->count = 1;
			States.back()->Main.ResolveAnimIds(c, *self, false);
		}
		return *States.back();
	}
	CoverZone* zone(int x, int z, int faction = Character::FACTION_BAD)
	{
		std::string bytes = kvtest::objectRecord(rec::coverZone("z", x, 0, z, faction));
		CoverZone* o = static_cast<CoverZone*>(Level.loadBytes(bytes));
		o->Initialize();
		o->InitFloor();
		return o;
	}
	//! The level's cover zone list, as the level builds it once its objects are up.
	void listZones(const std::vector<CoverZone*>& zones)
	{
		World& level = Level.Level;
		delete[] level.coverZones;
		level.coverZones = new CoverZone*[zones.size()];
		for (size_t i = 0; i < zones.size(); ++i)
			level.coverZones[i] = zones[i];
		level.coverZoneCount = (int)zones.size();
	}

	kvtest::ObjectLevel Level;
	std::vector<std::unique_ptr<Structs::MoveState>> Records;
	std::vector<std::unique_ptr<StateAutomat>> Machines;
	std::vector<std::unique_ptr<MoveState>> States;
	std::vector<std::unique_ptr<Character>> People;
};

TEST_F(Moving, FollowsAPathAroundAWallToItsGoal)
{
	// a wall along column 20 from row 0 to 29: the way round is through rows 30 and up
	WalkGridWriter w = WalkGridWriter::open(40, 40, Tile);
	for (int r = 0; r < 30; ++r)
		w.at(20, r) = WalkGridWriter::tile(false);
	grid(w);
	Character& c = person(500, 500);
	MoveState& walk = state(c, 10, false);
	ASSERT_EQ(c.FloorResult.floor, 0);
	ASSERT_TRUE(c.GoTo(vector3df(1500, 0, 500), -1, 1.0f));
	EXPECT_EQ(c.GetActiveCommand(), Character::COMMAND_GO_TO);
	EXPECT_NE(c.NextWaypoint, c.GoalPosition) << "the wall hides the goal";

	float highestZ = 0;
	int updates = 0;
	for (; updates < 2000 && c.GetActiveCommand() == Character::COMMAND_GO_TO; ++updates)
	{
		c.UpdateMove(walk);
		if (c.GetActiveCommand() != Character::COMMAND_GO_TO)
			break;
		// the animation's root motion: 10 units along the heading
		const float h = c.Rotation.Y;
		c.Position += vector3df(-std::sin(h), 0, std::cos(h)) * 10.0f;
		c.UpdateFloor(false);
		highestZ = std::fmax(highestZ, c.Position.Z);
		ASSERT_FALSE(c.Position.X > 975 && c.Position.X < 1025 && c.Position.Z < 1475)
			<< "walked through the wall at " << c.Position.X << "," << c.Position.Z;
	}
	EXPECT_EQ(c.GetActiveCommand(), Character::COMMAND_NONE) << updates << " updates";
	EXPECT_LE(c.Position.getDistanceFrom(vector3df(1500, 0, 500)), 15.0f);
	EXPECT_GT(highestZ, 1475.0f) << "it went round the wall";

	// a goal off the grids is not reached and leaves the command alone
	c.StopGoTo();
	EXPECT_FALSE(c.GoTo(vector3df(1500, 0, 500), 3, 1.0f));
	EXPECT_EQ(c.GetActiveCommand(), Character::COMMAND_NONE);
}

// The player's animation motion is taken where the animation plays (the state or object
// update); his own update adds only the enemies' push. A motion taken twice walked him at double
// speed and left his floor, and the move goal made from it, a step behind.
TEST_F(Moving, ThePlayersUpdateTakesItsAnimationMotionOnce)
{
	grid(WalkGridWriter::open(40, 40, Tile));
	Character& c = person(500, 500, Character::FACTION_GOOD);
	c.PlayerFlag = true;
	SceneObject model(-1);
	// the motion of an animation frame already taken: no animation plays in this update
	model.motionNode = model.root;
	model.motionDelta = vector3df(0, 0, 5);
	c.Model = &model;
	c.Update(33);
	EXPECT_EQ(c.Position, vector3df(500, 0, 500));
	c.Model = nullptr;
}

TEST_F(Moving, PathFollowingEndsNearTheWaypoint)
{
	grid(WalkGridWriter::open(40, 40, Tile));
	for (float d : {29.0f, 31.0f})
	{
		Character& c = person(500, 500);
		c.GoalPosition = vector3df(1500, 0, 500);
		c.GoalFloor = 0;
		c.ActiveCommand = Character::COMMAND_GO_TO;
		c.FollowingPath = true;
		c.NextWaypoint = vector3df(500 + d, 0, 500);
		EXPECT_TRUE(c.RefreshPathFinding());
		EXPECT_EQ(c.FollowingPath, d > 30) << d;
	}
}

// The path conditions of the state data: 49 is the path found, also along a clear straight line
// with no path to follow; 48 the objective reached, which under a direct move is while no path is
// found; 50 a heading turned more than a quarter from the next waypoint.
TEST_F(Moving, PathConditionsReadThePathFound)
{
	grid(WalkGridWriter::open(40, 40, Tile));
	Character& c = person(500, 500);
	MoveState& s = state(c, 30);
	c.GoalPosition = vector3df(1500, 0, 500);
	c.GoalFloor = 0;
	c.ActiveCommand = Character::COMMAND_GO_TO;
	ASSERT_TRUE(c.RefreshPathFinding());
	ASSERT_FALSE(c.FollowingPath) << "a clear straight line: nothing to follow";
	EXPECT_EQ(c.SA_CheckCondition(s, 49), 1);
	EXPECT_EQ(c.SA_CheckCondition(s, 48), 0) << "1000 units short of the goal";
	c.Rotation.Y = -Pi / 2;
	EXPECT_EQ(c.SA_CheckCondition(s, 50), 0) << "facing the waypoint";
	c.Rotation.Y = Pi / 2;
	EXPECT_EQ(c.SA_CheckCondition(s, 50), 1) << "turned away from it";
	ASSERT_TRUE(c.Move(vector3df(0, 0, 1)));
	EXPECT_EQ(c.SA_CheckCondition(s, 48), 0) << "a direct move with its path found";
	c.PathFound = false;
	EXPECT_EQ(c.SA_CheckCondition(s, 48), 1);
	EXPECT_EQ(c.SA_CheckCondition(s, 49), 0);
	c.ActiveCommand = Character::COMMAND_GO_TO;
	c.GoalPosition = c.Position;
	ASSERT_TRUE(c.RefreshPathFinding());
	EXPECT_EQ(c.SA_CheckCondition(s, 48), 1) << "standing on the goal";
}

TEST_F(Moving, TurnsByItsStepWithoutOvershooting)
{
	grid(WalkGridWriter::open(40, 40, Tile));
	Character& c = person(500, 500);
	MoveState& walk = state(c, 10);
	ASSERT_TRUE(walk.HasAnim());
	c.SelectGoToPosition(vector3df(1500, 0, 500), -1);
	// the goal lies along +x: heading -90 degrees
	for (int i = 1; i <= 12; ++i)
	{
		const float before = c.Rotation.Y;
		c.UpdateMove(walk);
		EXPECT_LE(std::fabs(c.Rotation.Y - before), 10 * Pi / 180 + 1e-5f) << i;
		EXPECT_GE(c.Rotation.Y, -Pi / 2 - 1e-5f) << "no overshoot at " << i;
	}
	EXPECT_TRUE(c.IsFacingObjective());
	// without an animation the heading jumps
	Character& d = person(500, 500);
	MoveState& still = state(d, 10, false);
	d.SelectGoToPosition(vector3df(1500, 0, 500), -1);
	d.UpdateMove(still);
	EXPECT_FLOAT_EQ(d.Rotation.Y, -Pi / 2);
}

TEST_F(Moving, SlowsMovingBackwardTowardAKnownEnemy)
{
	grid(WalkGridWriter::open(40, 40, Tile));
	Character& enemy = person(500, 1200, Character::FACTION_GOOD);
	const struct
	{
		int timeInState, movementType;
		bool seen;
		float factor;
	} cases[] = {
		{1000, 0, true, 0.5f},
		{300, 0, true, 0.25f},
		{1000, 4, true, 1.0f},
		{1000, 0, false, 1.0f},
	};
	for (const auto& k : cases)
	{
		Character& c = person(500, 500);
		MoveState& walk = state(c, 10);
		c.EnemyTarget = &enemy;
		if (k.seen)
			c.Visibles[3] = &enemy;
		c.TimeInMoveState = k.timeInState;
		c.MovementType = k.movementType;
		// it faces the enemy (+z) and walks away from it
		c.SelectGoToPosition(vector3df(500, 0, 100), -1);
		c.UpdateMove(walk);
		EXPECT_FLOAT_EQ(c.Rotation.Y, 0.0f);
		EXPECT_NEAR(c.SpeedFactor, k.factor, 1e-5f) << k.timeInState << " " << k.movementType;
	}
}

TEST_F(Moving, ThePlayersStick)
{
	grid(WalkGridWriter::open(40, 40, Tile));
	Character& p = person(500, 500, Character::FACTION_GOOD);
	p.PlayerFlag = true;
	EXPECT_FALSE(p.Move(vector3df(0, 0, 0)));
	EXPECT_EQ(p.GetActiveCommand(), Character::COMMAND_NONE);
	p.Rotation.Y = -Pi / 2;
	ASSERT_TRUE(p.Move(vector3df(0, 0, 0.5f)));
	EXPECT_EQ(p.GetActiveCommand(), Character::COMMAND_DIRECT_MOVE);
	EXPECT_FLOAT_EQ(p.SpeedFactor, 0.5f);
	// forward while facing +x
	EXPECT_NEAR(p.GoalPosition.X, 501, 1e-4);
	EXPECT_NEAR(p.GoalPosition.Z, 500, 1e-4);
	EXPECT_FALSE(p.IsObjectiveReached()) << "a direct move is never reached";
	// a push to the side goes along the character's own +x, (-cos h, 0, -sin h): +z while facing +x
	ASSERT_TRUE(p.Move(vector3df(1, 0, 0)));
	EXPECT_NEAR(p.GoalPosition.X, 500, 1e-4);
	EXPECT_NEAR(p.GoalPosition.Z, 501, 1e-4);
	// in cover the command stays
	p.ActiveCommand = Character::COMMAND_TAKE_COVER;
	p.Move(vector3df(1, 0, 0));
	EXPECT_EQ(p.GetActiveCommand(), Character::COMMAND_TAKE_COVER);
}

TEST_F(Moving, ReachRadiusOfAlliesAndEnemies)
{
	Character& c = person(0, 0, Character::FACTION_BAD);
	c.OwnAttackRange = 100;
	Character& ally = person(0, 0, Character::FACTION_BAD);
	Character& enemy = person(0, 0, Character::FACTION_GOOD);
	const struct
	{
		Character* target;
		float distance;
		bool reached;
	} cases[] = {
		{&ally, 100, true},
		{&ally, 101, false},
		{&enemy, 100, false},
		{&enemy, 99, true},
		{nullptr, 15, true},
		{nullptr, 16, false},
	};
	for (const auto& k : cases)
	{
		c.Target = k.target;
		c.GoalPosition = vector3df(k.distance, 50, 0);
		EXPECT_EQ(c.IsObjectiveReached(), k.reached) << k.distance;
	}
	c.Target = &enemy;
	c.OwnAttackRange = -1;
	c.GoalPosition = vector3df(5000, 0, 0);
	EXPECT_TRUE(c.IsObjectiveReached());
}

TEST_F(Moving, LocalObstructorSlots)
{
	Character& c = person(0, 0);
	GameObject* a = Level.add("a");
	GameObject* b = Level.add("b");
	GameObject* k = Level.add("c");
	c.AddLocalObstructor(a);
	c.AddLocalObstructor(b);
	c.RemoveLocalObstructor(a);
	c.AddLocalObstructor(k);
	EXPECT_EQ(c.LocalObstructors[0], k) << "the first empty slot is reused";
	EXPECT_EQ(c.LocalObstructorCount, 2);
	c.RemoveLocalObstructor(b);
	c.RemoveLocalObstructor(k);
	EXPECT_EQ(c.LocalObstructorCount, 0);

	// a ninth is refused, nothing written past the slots
	std::vector<GameObject*> many;
	for (int i = 0; i < Character::MaxObstructors + 1; ++i)
	{
		many.push_back(Level.add("o" + std::to_string(i)));
		c.AddLocalObstructor(many.back());
	}
	EXPECT_EQ(c.LocalObstructorCount, Character::MaxObstructors);
	EXPECT_EQ(c.LocalObstructors[Character::MaxObstructors - 1], many[Character::MaxObstructors - 1]);
	// the deletion notice frees the slot and lowers the count
	c.OnObjectDeleted(many[Character::MaxObstructors - 1]);
	EXPECT_EQ(c.LocalObstructorCount, Character::MaxObstructors - 1);
}

TEST_F(Moving, ObstructorsReshapeThePath)
{
	grid(WalkGridWriter::open(40, 40, Tile));
	Character& c = person(500, 500);
	// a crate across the straight way
	kvtest::BasicObjectRecord crate;
	crate.name = "crate";
	crate.position[0] = 1000;
	crate.position[2] = 500;
	crate.scale[0] = crate.scale[1] = 400;
	GameObject* o = Level.load(crate);
	o->Initialize();
	c.GoalPosition = vector3df(1500, 0, 500);
	c.GoalFloor = 0;
	c.ActiveCommand = Character::COMMAND_GO_TO;
	ASSERT_TRUE(c.RefreshPathFinding());
	EXPECT_EQ(c.NextWaypoint, c.GoalPosition) << "the way is clear";
	c.AddLocalObstructor(o);
	ASSERT_TRUE(c.RefreshPathFinding());
	EXPECT_NE(c.NextWaypoint, c.GoalPosition) << "the crate stands in the way";
	EXPECT_FALSE(o->Flags & GameObject::FLAG_OBSTRUCTS) << "its obstruction is lifted after the search";
	EXPECT_FALSE(Level.Level.GetPathFinding()->IsZoneObstructed(900, 400, 1100, 600, 0));
}

// A goal, a character or a cover zone far outside the grid (a body fallen off the map, a position
// gone wrong) has no path to or from it, and none of its coordinates is converted past int's range.
TEST_F(Moving, NoPathLeadsToOrFromAPointFarOffTheGrid)
{
	grid(WalkGridWriter::open(40, 40, Tile));
	const float fars[] = {1e20f, -3e9f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
	Character& c = person(500, 500);
	c.ActiveCommand = Character::COMMAND_GO_TO;
	c.GoalFloor = 0;
	for (float far : fars)
	{
		c.GoalPosition = vector3df(far, 0, 500);
		EXPECT_FALSE(c.RefreshPathFinding()) << far;
		c.GoalPosition = vector3df(500, 0, far);
		EXPECT_FALSE(c.RefreshPathFinding()) << far;
	}
	c.GoalPosition = vector3df(1500, 0, 500);
	EXPECT_TRUE(c.RefreshPathFinding()) << "a goal on the grid";

	// one that fell off, its last floor still kept, with a cover zone beside it
	Character& fallen = person(500, 500);
	ASSERT_EQ(fallen.FloorResult.floor, 0);
	CoverZone* beside = zone(500, 800);
	listZones({beside});
	for (float far : fars)
	{
		fallen.Position = vector3df(far, 0, 500);
		fallen.ActiveCommand = Character::COMMAND_GO_TO;
		fallen.GoalPosition = vector3df(1500, 0, 500);
		fallen.GoalFloor = 0;
		EXPECT_FALSE(fallen.RefreshPathFinding()) << far;
		Path path;
		EXPECT_EQ(fallen.ComputePathTo(1500, 500, 0, &path, 15000), 0) << far;
		EXPECT_EQ(path.count, 0);
		beside->SetPosition(vector3df(far, 0, 800));
		EXPECT_FALSE(fallen.FindCover()) << far;
		EXPECT_FALSE(fallen.FindCover()) << far;
		EXPECT_EQ(fallen.CurrentCoverZone, nullptr);
	}
}

TEST_F(Moving, CoverPositionValidity)
{
	Character& c = person(0, 0);
	Character& enemy = person(0, 0, Character::FACTION_GOOD);
	const struct
	{
		vector3df pos;
		bool seen;
		vector3df enemyAt;
		bool valid;
	} cases[] = {
		{{450, 0, 0}, true, {1050, 0, 0}, true},
		// the enemy is nearer than the position
		{{450, 0, 0}, true, {0, 0, -420}, false},
		// near positions are fine unless the enemy is within 500 of them
		{{300, 0, 0}, true, {-600, 0, 0}, true},
		{{300, 0, 0}, true, {0, 0, -200}, false},
		// going past the enemy
		{{1000, 0, 0}, true, {600, 0, 0}, false},
		{{5000, 0, 0}, false, {}, true},
		{{5001, 0, 0}, false, {}, false},
		{{0, 0, -5001}, false, {}, false},
	};
	for (const auto& k : cases)
	{
		enemy.Position = k.enemyAt;
		c.Visibles[5] = k.seen ? &enemy : nullptr;
		EXPECT_EQ(c.CoverPositionValid(k.pos), k.valid) << k.pos.X << "," << k.pos.Z;
	}
}

TEST_F(Moving, CoverSearchOnePathPerCall)
{
	grid(WalkGridWriter::open(60, 60, Tile));
	Character& c = person(500, 500);
	std::vector<CoverZone*> zones;
	for (int i = 0; i < 10; ++i)
		zones.push_back(zone(1000 + 100 * i, 600));
	listZones(zones);
	PathFinding::ResetDebugStats();
	for (int i = 0; i < 10; ++i)
		EXPECT_FALSE(c.FindCover()) << i;
	EXPECT_EQ(PathFinding::GetNumPathRequests(), 10);
	EXPECT_TRUE(c.FindCover());
	// every one is far: the shortest path wins
	EXPECT_EQ(c.CurrentCoverZone, zones[0]);
	EXPECT_EQ(c.Target, zones[0]);
	EXPECT_TRUE(zones[0]->HoldsSpot(&c));
	EXPECT_EQ(c.NextZoneIndex, 0);
}

TEST_F(Moving, CoverSearchTakesFarBeforeNear)
{
	grid(WalkGridWriter::open(60, 60, Tile));
	Character& c = person(500, 500);
	CoverZone* near = zone(500, 800);
	CoverZone* far = zone(1700, 500);
	listZones({near, far});
	while (!c.FindCover())
		ASSERT_LT(c.NextZoneIndex, 3);
	EXPECT_EQ(c.CurrentCoverZone, far);

	// only a near one: it is taken, and the far spot is freed first
	Character& d = person(500, 500);
	listZones({near});
	EXPECT_FALSE(d.FindCover());
	EXPECT_TRUE(d.FindCover());
	EXPECT_EQ(d.CurrentCoverZone, near);

	// a zone of no shared faction is never a candidate
	Character& good = person(500, 500, Character::FACTION_GOOD);
	EXPECT_FALSE(good.FindCover());
	EXPECT_FALSE(good.FindCover());
	EXPECT_EQ(good.CurrentCoverZone, nullptr);

	// an index left past a list that shrank restarts the walk
	Character& e = person(500, 500);
	e.NextZoneIndex = 7;
	e.FarCandidate = far;
	EXPECT_FALSE(e.FindCover());
	EXPECT_EQ(e.NextZoneIndex, 0);
	EXPECT_EQ(e.FarCandidate, nullptr);
}

TEST_F(Moving, PreferredZoneFirst)
{
	grid(WalkGridWriter::open(60, 60, Tile));
	Character& c = person(500, 500);
	CoverZone* preferred = zone(2000, 2000);
	listZones({zone(800, 500)});
	c.PreferredCoverZone = preferred;
	EXPECT_TRUE(c.FindCover());
	EXPECT_EQ(c.CurrentCoverZone, preferred);
	EXPECT_EQ(c.PreferredCoverZone, nullptr);

	// a new objective frees the spot
	Character& other = person(600, 600);
	c.Target = &other;
	c.RefreshObjectivePosition();
	EXPECT_EQ(c.CurrentCoverZone, nullptr);
	EXPECT_FALSE(preferred->HoldsSpot(&c));
}

TEST_F(Moving, CoverCommands)
{
	grid(WalkGridWriter::open(60, 60, Tile));
	Character& p = person(500, 500, Character::FACTION_GOOD);
	p.PlayerFlag = true;
	EXPECT_FALSE(p.StartExitCoverFront()) << "no zone to leave";
	EXPECT_EQ(p.GetActiveCommand(), Character::COMMAND_NONE);
	CoverZone* low = zone(500, 500, Character::FACTION_GOOD);
	p.SetCoverZone(low);
	p.CurrentAction = Character::ACTION_RELOAD;
	EXPECT_FALSE(p.StartTakeCover());
	p.CurrentAction = Character::ACTION_NONE;
	ASSERT_TRUE(p.StartTakeCover());
	EXPECT_TRUE(p.Crouched);
	EXPECT_EQ(p.GetActiveCommand(), Character::COMMAND_TAKE_COVER);
	p.GoalPosition = vector3df(510, 0, 520);
	p.EndTakeCover();
	EXPECT_EQ(p.Position.X, 510);
	EXPECT_EQ(p.GetActiveCommand(), Character::COMMAND_NONE);

	// facing the zone's heading (0) and the ground 217 ahead
	EXPECT_TRUE(p.IsFacingCoverZone());
	EXPECT_TRUE(p.CanExitCoverFront());
	p.Rotation.Y = Pi / 3;
	EXPECT_FALSE(p.IsFacingCoverZone());
	p.Rotation.Y = 0.3f;
	ASSERT_TRUE(p.StartExitCoverFront());
	EXPECT_TRUE(p.IsInScriptedMode());
	EXPECT_EQ(p.GetActiveCommand(), Character::COMMAND_EXIT_COVER_FRONT);
	EXPECT_NEAR(p.GetExitCoverAngle(), -0.3f, 1e-5f) << "without arms, from the character's heading";
	EXPECT_FALSE(p.Crouched);
	p.EndExitCover();
	EXPECT_EQ(p.GetActiveCommand(), Character::COMMAND_NONE);

	// near the grid's edge there is no ground ahead
	Character& q = person(500, 2900, Character::FACTION_GOOD);
	q.SetCoverZone(zone(500, 2900, Character::FACTION_GOOD));
	EXPECT_FALSE(q.CanExitCoverFront());
}

// ---- bodies and walls in the way

//! Characters listed as the level lists them, each with its bounds, on a walk grid of 10-unit
//! tiles: tile (c, r) spans 10 c - 5 to 10 c + 5 on each axis.
class Bodies : public Moving
{
protected:
	void SetUp() override { grid(WalkGridWriter::open(100, 100, 10)); }
	void TearDown() override
	{
		for (Character* c : Listed)
			c->Model = nullptr;
	}
	//! A character of the level standing at (x, z) with a model, its bounds 12 by 16 on the ground
	//! (its contact radius 10) and 55 high.
	Character& body(float x, float z, int faction = Character::FACTION_BAD)
	{
		kvtest::BasicObjectRecord r;
		r.type = GameObject::TYPE_CHARACTER;
		r.name = "body" + std::to_string(Listed.size());
		Character* c = static_cast<Character*>(Level.load(r));
		c->Position = c->LastPosition = vector3df(x, 0, z);
		c->Faction = faction;
		c->LocalBox = ruv::core::aabbox3df(-6, 0, -8, 6, 55, 8);
		c->InitFloor();
		// its body to meet
		Models.emplace_back(new SceneObject(-1));
		c->Model = Models.back().get();
		Listed.push_back(c);
		Level.Level.CacheAllCharacters();
		return *c;
	}
	void wall(WalkGridWriter& w, int column)
	{
		for (int r = 0; r < w.height; ++r)
			w.at(column, r) = WalkGridWriter::tile(false);
	}
	static float flat(const Character& a, const Character& b)
	{
		return std::hypot(a.Position.X - b.Position.X, a.Position.Z - b.Position.Z);
	}

	std::vector<Character*> Listed;
	std::vector<std::unique_ptr<SceneObject>> Models;
};

// A step that would bring a character's body into a living one ends at its edge, the two
// contact radii apart, wherever it comes from; a step that passes by or leads out is whole, and
// one further into a body it already overlaps is refused.
TEST_F(Bodies, AStepIntoALivingBodyStopsAtItsEdge)
{
	const struct
	{
		const char* what;
		float x, z, dx, dz;
		// where the step ends
		float endX, endZ;
	} cases[] = {
		{"from the west", 475, 500, 10, 0, 480, 500},
		{"from the east", 525, 500, -10, 0, 520, 500},
		{"from the south", 500, 475, 0, 10, 500, 480},
		{"from the north", 500, 525, 0, -10, 500, 520},
		{"straight at it on a diagonal", 484, 484, 8, 8, 500 - 20 / std::sqrt(2.0f), 500 - 20 / std::sqrt(2.0f)},
		{"across it at an angle", 475, 490, 10, 0, 500 - std::sqrt(300.0f), 490},
		{"past it", 475, 478, 10, 0, 485, 478},
		{"out of it", 505, 500, 5, 0, 510, 500},
		{"further into it", 505, 500, -3, 0, 505, 500},
		{"a long step through it", 470, 500, 60, 0, 480, 500},
	};
	Character& soldier = body(500, 500);
	for (const bool player : {true, false})
		for (const auto& k : cases)
		{
			Character& c = body(k.x, k.z, player ? Character::FACTION_GOOD : Character::FACTION_BAD);
			c.PlayerFlag = player;
			const bool whole = k.endX == k.x + k.dx && k.endZ == k.z + k.dz;
			const bool moved = c.MoveFromAnimationMotion(vector3df(k.dx, 0, k.dz));
			EXPECT_NEAR(c.Position.X, k.endX, 1e-3f) << k.what << (player ? " (the player)" : "");
			EXPECT_NEAR(c.Position.Z, k.endZ, 1e-3f) << k.what << (player ? " (the player)" : "");
			EXPECT_EQ(moved, whole || c.Position.X != k.x || c.Position.Z != k.z) << k.what;
			EXPECT_TRUE(whole || flat(c, soldier) >= 20 - 1e-3f || flat(c, soldier) < 6) << k.what;
			// out of the way of the next case
			c.Unspawn();
		}
}

// A body at another height (a floor above) is not in the way; nor is a dead one, one out of play,
// a character without a model, or a match's remote player hidden until his respawn: each is walked
// over. A remote player in play stops the step as anyone does.
TEST_F(Bodies, ADeadBodyOrOneOutOfPlayIsWalkedOver)
{
	const struct
	{
		const char* what;
		std::function<void(Character&)> make;
		bool stops;
	} cases[] = {
		{"alive", [](Character&) {}, true},
		{"dead", [](Character& b) { b.Health = 0; }, false},
		{"unspawned", [](Character& b) { b.Unspawn(); }, false},
		{"on the floor above", [](Character& b) { b.Position.Y = 100; }, false},
		{"without a model: no body to meet", [](Character& b) { b.Model = nullptr; }, false},
		{"a remote player in play",
			[](Character& b) {
				int size = 0;
				b.Flags |= GameObject::FLAG_REMOTE | GameObject::FLAG_VISIBLE;
				b.MP_CreateSyncState(size);
			},
			true},
		{"a remote player waiting for his respawn",
			[](Character& b) {
				int size = 0;
				b.Flags = (b.Flags | GameObject::FLAG_REMOTE) & ~GameObject::FLAG_VISIBLE;
				b.MP_CreateSyncState(size);
			},
			false},
	};
	for (const auto& k : cases)
	{
		Character& lying = body(500, 500);
		k.make(lying);
		Character& c = body(470, 500, Character::FACTION_GOOD);
		c.PlayerFlag = true;
		for (int i = 0; i < 6; ++i)
			c.MoveFromAnimationMotion(vector3df(10, 0, 0));
		if (k.stops)
			EXPECT_NEAR(c.Position.X, 480, 1e-3f) << k.what;
		else
			EXPECT_EQ(c.Position.X, 530) << k.what << ": over it and on";
		c.Unspawn();
		lying.Unspawn();
	}
}

// The one the view is seen from is kept off others by his eye, wherever it stands from his place:
// a body stays farther from the eye than the view's near clip plane, and the stop is measured from
// there, the eye ahead of him or behind. A soldier walking into him stops at the same edge.
TEST_F(Bodies, TheViewsEyeStaysAsFarFromABodyAsItsNearClipPlane)
{
	for (const float eyeAhead : {5.0f, -5.0f})
	{
		Character& soldier = body(540, 500);
		Character& player = body(470, 500, Character::FACTION_GOOD);
		player.PlayerFlag = true;
		// he looks along +x
		player.Rotation.Y = -Pi / 2;
		ruv::scene::CCameraSceneNode* eye = new ruv::scene::CCameraSceneNode(-1, vector3df(470 + eyeAhead, 50, 500));
		eye->setNearValue(7);
		eye->updateAbsolutePosition();
		for (int i = 0; i < 10; ++i)
		{
			player.UpdateViewEye(eye);
			player.MoveFromAnimationMotion(vector3df(10, 0, 0));
			eye->setPosition(player.Position + vector3df(eyeAhead, 50, 0));
			eye->updateAbsolutePosition();
		}
		// the soldier's edge is 10 from its place
		EXPECT_NEAR(eye->getAbsolutePosition().X, 540 - 10 - 7, 1e-3f) << "the eye " << eyeAhead << " ahead";
		// and he walking back into the eye from the other side
		soldier.Position = vector3df(player.Position.X + eyeAhead + 40, 0, 500);
		for (int i = 0; i < 10; ++i)
			soldier.MoveFromAnimationMotion(vector3df(-10, 0, 0));
		EXPECT_NEAR(soldier.Position.X - eye->getAbsolutePosition().X, 10 + 7, 1e-3f) << "the eye " << eyeAhead << " ahead";
		eye->drop();
		player.Unspawn();
		soldier.Unspawn();
	}
}

// A soldier walking his way by his walk's motion toward a point beyond the player, who stands on
// it, goes no nearer than their two radii and stands at that edge, meeting him.
TEST_F(Bodies, ASoldierWalkingTowardAStandingPlayerStopsAtTheEdge)
{
	Character& player = body(500, 600, Character::FACTION_GOOD);
	player.PlayerFlag = true;
	Character& soldier = body(500, 400);
	MoveState& walk = state(soldier, 90, false);
	SceneObject model(-1);
	model.motionNode = model.root;
	soldier.Model = &model;
	ASSERT_TRUE(soldier.GoTo(vector3df(500, 0, 800), -1, 1.0f));
	float nearest = 1e9f;
	for (int i = 0; i < 60; ++i)
	{
		soldier.UpdateMove(walk);
		// the walk's motion of a frame: 8 units ahead
		model.motionDelta = vector3df(0, 0, 8);
		soldier.MoveFromAnimationMotion();
		nearest = std::fmin(nearest, flat(soldier, player));
	}
	EXPECT_GE(nearest, 20 - 1e-3f) << "inside the player's body";
	EXPECT_NEAR(flat(soldier, player), 20, 1e-3f) << "where he stands: " << soldier.Position.Z;
	EXPECT_LT(soldier.Position.Z, player.Position.Z) << "on his side";
	EXPECT_TRUE(soldier.MotionBlocked);
}

// Whatever moves a character keeps to walkable tiles all the way: a walk's long step, the slide
// along its larger component, and the push of a character whose flag makes him obstruct, which
// reaches 22 units a frame 50 units off, do not carry him across a wall one tile thick to the
// walkable tile beyond it. With the wall away, each goes as far.
TEST_F(Bodies, NothingCarriesACharacterThroughAWallTile)
{
	for (const bool walled : {true, false})
	{
		WalkGridWriter w = WalkGridWriter::open(100, 100, 10);
		// the wall from x 495 to 505; the slide's whole step would end on a tile of no ground
		if (walled)
			wall(w, 50);
		w.at(51, 51) = WalkGridWriter::tile(false);
		grid(w);
		const std::string where = walled ? " through the wall" : " with no wall";

		Character& stepping = body(490, 300, Character::FACTION_GOOD);
		stepping.MoveFromAnimationMotion(vector3df(22, 0, 0));
		EXPECT_EQ(stepping.Position.X < 495, walled) << "a step" << where;

		Character& sliding = body(490, 500, Character::FACTION_GOOD);
		SceneObject model(-1);
		model.motionNode = model.root;
		model.motionDelta = vector3df(22, 0, 11);
		sliding.Model = &model;
		EXPECT_FALSE(sliding.MoveFromAnimationMotion()) << "its whole step ends on no ground";
		EXPECT_EQ(sliding.Position.X < 495, walled) << "a slide" << where;
		sliding.Model = nullptr;

		// the player faces the flagged one 50 units off toward -x: pushed toward +x
		Character& pushed = body(490, 700, Character::FACTION_GOOD);
		pushed.PlayerFlag = true;
		pushed.Rotation.Y = Pi / 2;
		Character& pusher = body(440, 700);
		pusher.Flags |= GameObject::FLAG_OBSTRUCTS;
		pushed.InRange[0] = &pusher;
		ASSERT_GT(pushed.GetEnemiesPosModifier().X, 20);
		pushed.MoveFromAnimationMotion(pushed.GetEnemiesPosModifier());
		EXPECT_EQ(pushed.Position.X < 495, walled) << "a push" << where;
		pushed.InRange[0] = nullptr;
		for (Character* c : {&stepping, &sliding, &pushed, &pusher})
			c->Unspawn();
	}
}

} // namespace

// An object on written walk grids: the grid floor under it, and the walk tiles it obstructs.
#include "game/io/BufferStream.h"
#include "game/objects/GameObject.h"
#include "game/world/PathFinding.h"
#include "game/world/PathFindingGrid.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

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

} // namespace

// Walk grids read from written "_pf" resources: tile lookups, setters at their limits, damaged
// sizes, and tile walks with their slope and height rules.
#include "game/io/BufferStream.h"
#include "game/world/PathFindingGrid.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace
{

using kvtest::WalkGridWriter;

std::unique_ptr<PathFindingGrid> load(const std::string& bytes)
{
	std::string copy = bytes;
	BufferStream stream(BufferStream::MODE_READ, (int)copy.size(), &copy[0]);
	return std::unique_ptr<PathFindingGrid>(new PathFindingGrid(stream, nullptr));
}

std::unique_ptr<PathFindingGrid> load(const WalkGridWriter& w) { return load(w.build()); }

TEST(PathFindingGrid, TilesAndPositions)
{
	WalkGridWriter w = WalkGridWriter::open(4, 3, 16, 100, -40);
	w.originY = 5;
	w.at(1, 2) = WalkGridWriter::tile(true, 30, 0, 4, 0);
	w.at(2, 2) = WalkGridWriter::tile(true, -7, 0, 0, 2);
	w.at(3, 0) = WalkGridWriter::tile(false, 12);
	auto g = load(w);
	ASSERT_EQ(g->GetWidth(), 4);
	int c, r, x, z;
	g->WorldToTilePosition(100 + 16 + 7, -40 + 32 - 8, c, r);
	EXPECT_EQ(c, 1);
	EXPECT_EQ(r, 2) << "a tile holds centre - size / 2 up to centre + size / 2";
	g->WorldToTilePosition(100 - 9, -40, c, r);
	EXPECT_EQ(c, -1) << "left of the first tile rounds down";
	g->TileToWorldPosition(1, 2, x, z);
	EXPECT_EQ(x, 116);
	EXPECT_EQ(z, -8);
	int x0, z0, x1, z1;
	g->GetTileRect(1, 2, x0, z0, x1, z1);
	EXPECT_EQ((std::vector<int>{x0, z0, x1, z1}), (std::vector<int>{108, -16, 124, 0}));
	EXPECT_EQ(g->GetTile(1, 2)->GetSlope(), 4);
	EXPECT_EQ(g->GetTileY(1, 2), 35);
	EXPECT_EQ(g->GetTileY(3, 0), 5) << "a tile that is not walkable answers the base height";

	// obstructed: not walkable through lookups, but ground, and its own height still counts
	const PathFindingGrid::Tile obstructed = *g->GetTile(2, 2);
	EXPECT_FALSE(obstructed.IsWalkable());
	EXPECT_TRUE(obstructed.HasGround());
	EXPECT_EQ(obstructed.GetHeight(), -7);
	EXPECT_EQ(g->GetTileY(2, 2), -2);
	// outside: not walkable, not obstructed, base height
	const PathFindingGrid::Tile outside = *g->GetTile(-1, 0);
	EXPECT_FALSE(outside.IsWalkable());
	EXPECT_EQ(outside.GetObstruction(), 0);
	EXPECT_EQ(g->GetTileY(4, 0), 5);
}

TEST(PathFindingGrid, DamagedSizesLoadAnEmptyGrid)
{
	struct Case
	{
		const char* what;
		int w, h, tile;
		size_t words;
	};
	for (const Case c : {Case{"negative width", -3, 4, 16, 0}, Case{"zero height", 4, 0, 16, 0},
			 Case{"tile size 0", 2, 2, 0, 4}, Case{"negative tile size", 2, 2, -16, 4},
			 Case{"product past the bytes", 1000, 1000, 16, 8}, Case{"product overflowing 32 bits", 0x10000, 0x10000, 16, 4},
			 Case{"huge", 0x7FFFFFFF, 0x7FFFFFFF, 16, 0},
			 // path nodes hold columns and rows in 16 bits
			 Case{"wider than a node's column", 32768, 1, 16, 32768}, Case{"higher than a node's row", 1, 32768, 16, 32768}})
	{
		WalkGridWriter w;
		w.width = c.w;
		w.height = c.h;
		w.tileSize = c.tile;
		w.tiles.assign(c.words, WalkGridWriter::tile(true));
		auto g = load(w);
		EXPECT_TRUE(g->IsEmpty()) << c.what;
		EXPECT_FALSE(g->GetTile(0, 0)->IsWalkable()) << c.what;
		int col, row;
		g->WorldToTilePosition(5, 5, col, row);
		EXPECT_EQ(g->GetTileY(col, row), 0) << c.what;
	}
	// a cut header, and a cut tile table
	EXPECT_TRUE(load(WalkGridWriter::open(3, 3, 16).build().substr(0, 20))->IsEmpty());
	EXPECT_TRUE(load(WalkGridWriter::open(3, 3, 16).build().substr(0, 28 + 8 * 4))->IsEmpty());
}

TEST(PathFindingGrid, TheWidestGridANodeCanWalkLoads)
{
	auto g = load(WalkGridWriter::open(32767, 1, 16));
	EXPECT_EQ(g->GetWidth(), 32767);
	EXPECT_TRUE(g->GetTile(32766, 0)->IsWalkable());
}

TEST(PathFindingGrid, HeightsOnBasesFarFromZeroAreClamped)
{
	struct Case
	{
		int base, height, expected;
	};
	for (const Case c : {Case{INT_MAX - 5, 100, INT_MAX}, Case{INT_MIN + 5, -100, INT_MIN}, Case{1000, -7, 993}})
	{
		WalkGridWriter w = WalkGridWriter::open(2, 1, 16);
		w.originY = c.base;
		w.at(1, 0) = WalkGridWriter::tile(true, c.height);
		auto g = load(w);
		EXPECT_EQ(g->GetTileY(1, 0), c.expected) << c.base;
		int x, y, z;
		g->TileToVisualPosition(1, 0, x, y, z);
		EXPECT_EQ(y, c.expected) << c.base;
	}
}

TEST(PathFindingGrid, SettersKeepTheirFieldsAndTheGrid)
{
	auto g = load(WalkGridWriter::open(3, 3, 16));
	// the obstruction counter saturates at 127 and at 0: neither the height nor the slope moves
	g->SetTileHeight(1, 1, 40);
	g->SetTileSlope(1, 1, 2);
	for (int i = 0; i < 130; ++i)
		g->SetTileObstructed(1, 1, true);
	PathFindingGrid::Tile t = *g->GetRawTile(1, 1);
	EXPECT_EQ(t.GetObstruction(), 127);
	EXPECT_EQ(t.GetHeight(), 40);
	for (int i = 0; i < 130; ++i)
		g->SetTileObstructed(1, 1, false);
	t = *g->GetRawTile(1, 1);
	EXPECT_EQ(t.GetObstruction(), 0);
	EXPECT_EQ(t.GetHeight(), 40);
	EXPECT_EQ(t.GetSlope(), 2);
	// a connection past floor 13 would spill into the slope
	g->SetTileConnection(1, 1, 13);
	EXPECT_EQ(g->GetRawTile(1, 1)->GetConnection(), 14);
	g->SetTileConnection(1, 1, 14);
	EXPECT_EQ(g->GetRawTile(1, 1)->GetConnection(), 14);
	EXPECT_EQ(g->GetRawTile(1, 1)->GetSlope(), 2);
	// a height below the base is not stored
	g->SetTileHeight(1, 1, -1);
	EXPECT_EQ(g->GetRawTile(1, 1)->GetHeight(), 40);
	// setters outside the grid do nothing (and touch no memory: AddressSanitizer watches)
	for (int c : {-1, 3, 1 << 30})
	{
		g->SetTileWalkable(c, 0, false);
		g->SetTileObstructed(c, 0, true);
		g->SetTileHeight(c, 0, 5);
		g->SetTileConnection(c, 0, 1);
		g->SetTileSlope(0, c, 4);
	}
	EXPECT_TRUE(g->GetTile(0, 0)->IsWalkable());
}

TEST(PathFindingGrid, StraightWalksApplyHeightAndAxisSlopeRules)
{
	WalkGridWriter w = WalkGridWriter::open(6, 6, 16);
	// row 0: heights 0, 65, 130 (steps of 65), then 196 (a step of 66)
	const int heights[] = {0, 65, 130, 196};
	for (int c = 0; c < 4; ++c)
		w.at(c, 0) = WalkGridWriter::tile(true, heights[c]);
	// row 2: slope 2 (along z) at column 1; row 4: slope 4 (along x) at column 1
	w.at(1, 2) = WalkGridWriter::tile(true, 0, 0, 2);
	w.at(1, 4) = WalkGridWriter::tile(true, 0, 0, 4);
	auto g = load(w);
	int c = 0, r = 0;
	EXPECT_TRUE(g->WalkTiles(c, r, 2, 0, 65, false, true)) << "steps of exactly 65 pass";
	c = 0;
	EXPECT_FALSE(g->WalkTiles(c, r, 3, 0, 65, false, true)) << "a step of 66 fails";
	c = 0;
	EXPECT_TRUE(g->WalkTiles(c, r, 3, 0, -1, false, true)) << "a negative step switches the rule off";
	// along a row only the x bit counts, along a column only the z bit
	c = 0, r = 2;
	EXPECT_TRUE(g->WalkTiles(c, r, 3, 2, 65, false, true));
	c = 0, r = 4;
	EXPECT_FALSE(g->WalkTiles(c, r, 3, 4, 65, false, true));
	EXPECT_EQ(c, 1) << "it stops on the refused tile";
	c = 1, r = 1;
	EXPECT_FALSE(g->WalkTiles(c, r, 1, 3, 65, false, true));
	c = 1, r = 3;
	EXPECT_TRUE(g->WalkTiles(c, r, 1, 5, 65, false, true));
}

TEST(PathFindingGrid, DiagonalWalkTestsTheCornersOfItsLastStep)
{
	// a walk from (0, 0) to (3, 1) is x major with rows 0, 0 on the line: only (3, 0) and (2, 1)
	// are tested as corners, so blocking (1, 1) changes nothing and blocking (2, 1) stops it
	WalkGridWriter w = WalkGridWriter::open(5, 3, 16);
	w.at(1, 1) = WalkGridWriter::tile(false);
	auto g = load(w);
	int c = 0, r = 0;
	EXPECT_TRUE(g->WalkTiles(c, r, 3, 1, 65, false, true));
	w.at(2, 1) = WalkGridWriter::tile(false);
	g = load(w);
	c = 0, r = 0;
	EXPECT_FALSE(g->WalkTiles(c, r, 3, 1, 65, false, true));
	EXPECT_EQ(c, 3);
	EXPECT_EQ(r, 0) << "a second corner that blocks leaves the walk on the first";
	// walking to the start tile with the start not included tests only the target
	w.at(0, 0) = WalkGridWriter::tile(false);
	g = load(w);
	c = 0, r = 0;
	EXPECT_FALSE(g->WalkTiles(c, r, 0, 0, 65, false, true));
	c = 4, r = 2;
	EXPECT_TRUE(g->WalkTiles(c, r, 4, 2, 65, false, true));
}

TEST(PathFindingGrid, ClosestValidTileIsTheFirstWalkableOneOnTheLine)
{
	WalkGridWriter w = WalkGridWriter::open(8, 1, 16);
	for (int x = 0; x < 5; ++x)
		w.at(x, 0) = WalkGridWriter::tile(false);
	auto g = load(w);
	int c = 0, r = 0;
	ASSERT_TRUE(g->FindClosestValidTile(7, 0, c, r));
	EXPECT_EQ(c, 5);
	// the start is never tested: from a walkable start it finds the next walkable tile
	c = 5;
	ASSERT_TRUE(g->FindClosestValidTile(7, 0, c, r));
	EXPECT_EQ(c, 6);
	// nothing walkable on the way, the target included
	c = 4;
	EXPECT_FALSE(g->FindClosestValidTile(0, 0, c, r));
	// a start far outside the grid is refused instead of stepped through
	c = -2000000000;
	EXPECT_FALSE(g->FindClosestValidTile(7, 0, c, r));
}

} // namespace

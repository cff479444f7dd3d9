// Path search, straight walks, corner rounding and obstruction zones over written walk grids,
// among them the two floors of the test level joined by a staircase.
#include "game/io/BufferStream.h"
#include "game/world/PathFinding.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/LevelFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kvtest::WalkGridWriter;
namespace lf = kvtest::levelfiles;

//! Grids from writers and a search over them.
struct Search
{
	explicit Search(const std::vector<WalkGridWriter>& writers)
	{
		for (const WalkGridWriter& w : writers)
		{
			std::string bytes = w.build();
			BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
			Grids.emplace_back(new PathFindingGrid(stream, nullptr));
			Raw.push_back(Grids.back().get());
		}
		Finder.reset(new PathFinding((int)Raw.size(), Raw.data(), 65, Level));
	}
	//! a level that was never built: the search only keeps a reference to it
	WorldDescriptor None;
	World Level{None, -1};
	std::vector<std::unique_ptr<PathFindingGrid>> Grids;
	std::vector<PathFindingGrid*> Raw;
	std::unique_ptr<PathFinding> Finder;
};

//! The tiles of a path as (column, row, grid) triples.
std::vector<std::vector<int>> tiles(const Path& p)
{
	std::vector<std::vector<int>> out;
	for (int i = 0; i < p.count; ++i)
		out.push_back({p.nodes[i]->column, p.nodes[i]->row, p.nodes[i]->grid});
	return out;
}

// tile size 10 and origin 0: tile (c, r) has its centre at (10 c, 10 r)
WalkGridWriter open(int w, int h) { return WalkGridWriter::open(w, h, 10); }

TEST(PathFinding, StraightPathAndItsLength)
{
	Search s({open(10, 3)});
	Path p;
	EXPECT_EQ(s.Finder->ComputePath(0, 10, 0, 50, 10, 0, &p, -1), PathFinding::RESULT_REACHED);
	EXPECT_EQ(tiles(p), (std::vector<std::vector<int>>{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}}));
	EXPECT_EQ(p.nodes[4]->worldX, 50);
	EXPECT_EQ(p.nodes[0]->state, PathNode::STATE_ON_PATH);
	EXPECT_EQ(s.Finder->GetPathLength(p), 50);
	EXPECT_EQ(PathFinding::GetNumPathRequests() > 0, true);
	// start and goal on one tile: reached at once, no step
	EXPECT_EQ(s.Finder->ComputePath(31, 9, 0, 29, 12, 0, &p, -1), PathFinding::RESULT_REACHED);
	EXPECT_EQ(p.count, 0);
}

TEST(PathFinding, GoesAroundAWallAndToTheNearestTileWhenBlocked)
{
	WalkGridWriter w = open(7, 7);
	for (int r = 0; r < 6; ++r)
		w.at(3, r) = WalkGridWriter::tile(false);
	Search s({w});
	Path p;
	ASSERT_EQ(s.Finder->ComputePath(10, 10, 0, 50, 10, 0, &p, -1), PathFinding::RESULT_REACHED);
	bool passedTop = false;
	for (int i = 0; i < p.count; ++i)
	{
		EXPECT_FALSE(p.nodes[i]->column == 3 && p.nodes[i]->row < 6) << "no step through the wall";
		passedTop = passedTop || (p.nodes[i]->column == 3 && p.nodes[i]->row == 6);
	}
	EXPECT_TRUE(passedTop);
	// a goal inside the wall becomes the first walkable tile toward the start: bits 0 and 1
	EXPECT_EQ(s.Finder->ComputePath(10, 10, 0, 30, 10, 0, &p, -1), 3);
	EXPECT_EQ(tiles(p).back(), (std::vector<int>{2, 1, 0}));
	// closed off completely: the tile nearest the goal by estimate, without bit 0
	w.at(3, 6) = WalkGridWriter::tile(false);
	Search closed({w});
	EXPECT_EQ(closed.Finder->ComputePath(10, 10, 0, 50, 10, 0, &p, -1), 0);
	ASSERT_GT(p.count, 0);
	EXPECT_EQ(tiles(p).back(), (std::vector<int>{2, 1, 0}));
	// a length limit below the way there stops the search with no path
	EXPECT_EQ(s.Finder->ComputePath(10, 10, 0, 50, 10, 0, &p, 20), 0);
	EXPECT_EQ(p.count, 0);
}

TEST(PathFinding, SearchesWithoutGridsOrOutsideThemFail)
{
	Search none({});
	Path p;
	EXPECT_EQ(none.Finder->ComputePath(0, 0, 0, 10, 10, 0, &p, -1), 0);
	WalkGridWriter zero = open(3, 3);
	zero.tileSize = 0;
	Search empty({zero});
	EXPECT_EQ(empty.Finder->ComputePath(0, 0, 0, 10, 10, 0, &p, -1), 0);
	Search s({open(3, 3)});
	for (int floor : {-1, 1, 8, 1 << 20})
	{
		EXPECT_EQ(s.Finder->ComputePath(0, 0, floor, 10, 10, 0, &p, -1), 0) << floor;
		EXPECT_EQ(s.Finder->ComputePath(0, 0, 0, 10, 10, floor, &p, -1), 0) << floor;
		EXPECT_FALSE(s.Finder->IsPathClear(0, 0, floor, 10, 10, 0));
		EXPECT_FALSE(s.Finder->GetTile(floor, 0, 0)->IsWalkable());
		EXPECT_EQ(s.Finder->GetTileY(floor, 0, 0), 0);
		s.Finder->SetZoneObstructed(0, 0, 20, 20, floor, true);
		EXPECT_FALSE(s.Finder->IsZoneObstructed(0, 0, 20, 20, floor));
	}
	EXPECT_EQ(p.count, 0);
}

TEST(PathFinding, LongPathsKeepTheirCosts)
{
	// 4,000 straight steps cost 40,000 tenths: past what 16 bits hold
	Search s({open(4001, 1)});
	Path p;
	ASSERT_EQ(s.Finder->ComputePath(0, 0, 0, 40000, 0, 0, &p, -1), PathFinding::RESULT_REACHED);
	EXPECT_EQ(p.count, 4000);
	EXPECT_EQ(p.nodes[3999]->cost, 40000);
	EXPECT_EQ(s.Finder->GetPathLength(p), 40000);
}

TEST(PathFinding, ClimbsTheStairsOntoTheOtherFloor)
{
	Search s({lf::groundGrid(), lf::platformGrid()});
	// the stair top (9, 2) at height 60 and the platform's (0, 2) at 100 lead onto each other
	EXPECT_EQ(s.Raw[0]->GetRawTile(9, lf::StairRow)->GetConnection(), 2);
	EXPECT_EQ(s.Raw[1]->GetRawTile(0, lf::StairRow)->GetConnection(), 1);
	EXPECT_EQ(s.Raw[0]->GetRawTile(6, lf::StairRow)->GetConnection(), 0);
	Path p;
	const int result = s.Finder->ComputePath(lf::PlayerX, lf::PlayerZ, 0, lf::UpperX, lf::UpperZ, 1, &p, -1);
	EXPECT_EQ(result, PathFinding::RESULT_REACHED);
	ASSERT_GT(p.count, 0);
	EXPECT_EQ(p.nodes[p.count - 1]->grid, 1);
	int firstUpper = -1;
	for (int i = 0; i < p.count && firstUpper < 0; ++i)
		if (p.nodes[i]->grid == 1)
			firstUpper = i;
	ASSERT_GT(firstUpper, 0);
	EXPECT_EQ(tiles(p)[firstUpper - 1], (std::vector<int>{9, lf::StairRow, 0})) << "up the stairs";
	EXPECT_EQ(tiles(p)[firstUpper], (std::vector<int>{0, lf::StairRow, 1}));
	EXPECT_EQ(s.Finder->GetTileY(1, lf::UpperX, lf::UpperZ), lf::PlatformY);

	// a straight line from the stair top onto the platform changes floor; not from the ground
	int floor = -1;
	EXPECT_TRUE(s.Finder->IsPathClearNextFloor(190, 50, 0, 230, 50, floor));
	EXPECT_EQ(floor, 1);
	EXPECT_FALSE(s.Finder->IsPathClear(30, 250, 0, 230, 50, 1));
}

TEST(PathFinding, FloorsOnBasesFarApartCompareTheirHeightsWide)
{
	// the way along the low floor is blocked; the high one is open, but no step spans the two
	WalkGridWriter low = open(2, 1);
	low.originY = INT_MIN + 10;
	low.at(1, 0) = WalkGridWriter::tile(false);
	WalkGridWriter high = open(2, 1);
	high.originY = INT_MAX - 10;
	Search s({low, high});
	int floor = -1;
	EXPECT_FALSE(s.Finder->IsPathClearNextFloor(0, 0, 0, 10, 0, floor));
	EXPECT_EQ(s.Finder->GetTileY(1, 10, 0), INT_MAX - 10);
}

TEST(PathFinding, RoundsTheCornerOfABlockedDiagonalStep)
{
	// from (1, 1) to (2, 2) past a blocked (2, 1): the step goes through (1, 2)
	WalkGridWriter w = open(4, 4);
	w.at(2, 1) = WalkGridWriter::tile(false);
	w.at(1, 3) = WalkGridWriter::tile(false);
	w.at(0, 2) = WalkGridWriter::tile(false);
	Search s({w});
	Path p;
	ASSERT_EQ(s.Finder->ComputePath(10, 10, 0, 20, 20, 0, &p, -1), PathFinding::RESULT_REACHED);
	ASSERT_EQ(tiles(p), (std::vector<std::vector<int>>{{2, 2, 0}})) << "the search makes no corner test";
	PathNode* diagonal = p.nodes[0];
	s.Finder->RoundPathCorners(10, 10, 0, p);
	EXPECT_EQ(tiles(p), (std::vector<std::vector<int>>{{1, 2, 0}}));
	EXPECT_EQ(diagonal->state, PathNode::STATE_REPLACED);
	EXPECT_EQ(p.nodes[0]->state, PathNode::STATE_ON_PATH);
	EXPECT_EQ(p.nodes[0]->worldZ, 20);
	// both corners open and flat: the diagonal step stays
	Search flat({open(4, 4)});
	ASSERT_EQ(flat.Finder->ComputePath(10, 10, 0, 20, 20, 0, &p, -1), PathFinding::RESULT_REACHED);
	flat.Finder->RoundPathCorners(10, 10, 0, p);
	EXPECT_EQ(tiles(p), (std::vector<std::vector<int>>{{2, 2, 0}}));
}

TEST(PathFinding, FarthestClearNodeStopsWhereTheLineIsBlocked)
{
	WalkGridWriter w = open(8, 8);
	for (int r = 1; r < 8; ++r)
		w.at(3, r) = WalkGridWriter::tile(false);
	Search s({w});
	Path p;
	ASSERT_EQ(s.Finder->ComputePath(10, 50, 0, 60, 50, 0, &p, -1), PathFinding::RESULT_REACHED);
	bool stop = false;
	PathNode* far = s.Finder->FindFarthestClearNode(10, 50, 0, p, stop);
	ASSERT_NE(far, nullptr);
	EXPECT_TRUE(stop);
	EXPECT_LT(far->column, 3) << "the wall stands between the start and the nodes past it";
	EXPECT_TRUE(s.Finder->IsPathClear(10, 50, 0, far->worldX, far->worldZ, 0));
	// once stopped, the following calls answer the first node
	EXPECT_EQ(s.Finder->FindFarthestClearNode(10, 50, 0, p, stop), p.nodes[0]);
	Path empty;
	EXPECT_EQ(s.Finder->FindFarthestClearNode(10, 50, 0, empty, stop), nullptr);
}

TEST(PathFinding, ZonesObstructAndReleaseTiles)
{
	Search s({open(5, 5)});
	Path p;
	// a zone partly outside the grid marks only what lies inside
	s.Finder->SetZoneObstructed(15, -100, 24, 100, 0, true);
	for (int r = 0; r < 5; ++r)
	{
		EXPECT_TRUE(s.Raw[0]->IsTileObstructed(2, r)) << r;
		EXPECT_FALSE(s.Raw[0]->IsTileObstructed(1, r)) << r;
	}
	EXPECT_TRUE(s.Finder->IsZoneObstructed(20, 20, 20, 20, 0));
	EXPECT_FALSE(s.Finder->IsPathClear(0, 20, 0, 40, 20, 0));
	EXPECT_EQ(s.Finder->ComputePath(0, 20, 0, 40, 20, 0, &p, -1), 0) << "the zone cuts the grid in two";
	// marked twice, unmarked once: still obstructed
	s.Finder->SetZoneObstructed(20, 20, 20, 20, 0, true);
	s.Finder->SetZoneObstructed(15, -100, 24, 100, 0, false);
	EXPECT_TRUE(s.Finder->IsZoneObstructed(20, 20, 20, 20, 0));
	EXPECT_FALSE(s.Finder->IsZoneObstructed(20, 0, 20, 10, 0));
	s.Finder->SetZoneObstructed(20, 20, 20, 20, 0, false);
	EXPECT_EQ(s.Finder->ComputePath(0, 20, 0, 40, 20, 0, &p, -1), PathFinding::RESULT_REACHED);
	EXPECT_TRUE(s.Finder->IsPathClear(0, 20, 0, 40, 20, 0));
	// an inverted rectangle covers nothing
	s.Finder->SetZoneObstructed(40, 40, 0, 0, 0, true);
	EXPECT_FALSE(s.Finder->IsZoneObstructed(0, 0, 40, 40, 0));
}

} // namespace

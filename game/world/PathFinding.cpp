#include "game/world/PathFinding.h"

#include "game/memory/GameLimits.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"

#include <climits>
#include <cstdlib>

int PathFinding::s_investigatedNodes = 0;
int PathFinding::s_pathRequests = 0;
int PathFinding::s_highestCost = 0;

namespace
{

// neighbours of a tile on its own grid, in the order they are tried, with their step costs
const int Neighbours[8][3] = {{-1, 1, 14}, {-1, 0, 10}, {-1, -1, 14}, {0, 1, 10}, {0, -1, 10}, {1, 1, 14}, {1, 0, 10},
	{1, -1, 14}};
// neighbours of a tile on another grid
const int CrossNeighbours[4][2] = {{-1, 0}, {0, 1}, {0, -1}, {1, 0}};

int clampCost(long long v) { return v > INT_MAX / 4 ? INT_MAX / 4 : (int)v; }

} // namespace

PathFinding::PathFinding(int gridCount, PathFindingGrid** grids, int maxStepHeight, World& world)
	: GridCount(grids && gridCount > 0 ? gridCount : 0), Grids(grids), MaxStepHeight(maxStepHeight), TileSize(0),
	  Capacity(0), TileCounts(nullptr), IndexMaps(nullptr), Pool(nullptr), NodesInUse(0), OpenCount(0),
	  OpenList(nullptr), Generation(0), Investigated(0), TheWorld(world), EmptyTile{0}
{
	for (int i = 0; i < GridCount; ++i)
		if (!Grids[i])
			GridCount = 0;
	if (GridCount > 0)
		TileSize = Grids[0]->GetTileSize();
	if (GridCount > 0)
	{
		TileCounts = (int*)CustomAlloc((unsigned)(GridCount * sizeof(int)));
		IndexMaps = (short**)CustomAlloc((unsigned)(GridCount * sizeof(short*)));
	}
	if (!TileCounts || !IndexMaps)
		GridCount = 0;
	long long largest = 0;
	for (int i = 0; i < GridCount; ++i)
	{
		const long long n = (long long)Grids[i]->GetWidth() * Grids[i]->GetHeight();
		TileCounts[i] = (int)n;
		IndexMaps[i] = n > 0 ? (short*)CustomAlloc((unsigned)(n * sizeof(short))) : nullptr;
		if (n > largest)
			largest = n;
	}
	Capacity = (int)(largest < gamelimits::MaxPathNodes ? largest : gamelimits::MaxPathNodes);
	if (Capacity > 0)
	{
		Pool = (PathNode*)CustomAlloc((unsigned)(Capacity * sizeof(PathNode)));
		OpenList = (PathNode**)CustomAlloc((unsigned)(Capacity * sizeof(PathNode*)));
	}
	if (!Pool || !OpenList)
		Capacity = 0;
	ResolveGridConnections();
	InitNodes();
}

PathFinding::~PathFinding()
{
	for (int i = 0; IndexMaps && i < GridCount; ++i)
		CustomFree(IndexMaps[i]);
	CustomFree(IndexMaps);
	CustomFree(TileCounts);
	CustomFree(Pool);
	CustomFree(OpenList);
}

void PathFinding::ResetDebugStats()
{
	s_investigatedNodes = 0;
	s_pathRequests = 0;
}

void PathFinding::InitNodes()
{
	NodesInUse = 0;
	OpenCount = 0;
	++Generation;
	Investigated = 0;
}

void PathFinding::Convert(int from, int to, int& column, int& row) const
{
	if (from != to)
		Grids[from]->ConvertTo(*Grids[to], column, row);
}

void PathFinding::ResolveGridConnections()
{
	for (int i = 0; i < GridCount; ++i)
	{
		PathFindingGrid& g = *Grids[i];
		for (int r = 0; r < g.GetHeight(); ++r)
			for (int c = 0; c < g.GetWidth(); ++c)
			{
				const PathFindingGrid::Tile t = *g.GetTile(c, r);
				if (t.GetConnection() == 15)
				{
					bool matched = false;
					for (int l = i + 1; l < GridCount; ++l)
					{
						int x = c, z = r;
						Convert(i, l, x, z);
						for (const auto& n : CrossNeighbours)
							if (Grids[l]->IsInside(x + n[0], z + n[1]) &&
								Grids[l]->GetTile(x + n[0], z + n[1])->GetConnection() != 0)
							{
								g.SetTileConnection(c, r, l);
								Grids[l]->SetTileConnection(x + n[0], z + n[1], i);
								matched = true;
							}
					}
					if (!matched)
						g.ClearTileConnection(c, r);
				}
				else if (t.IsWalkable())
				{
					const long long y = (long long)g.GetOriginY() + t.GetHeight();
					for (int l = i + 1; l < GridCount; ++l)
					{
						int x = c, z = r;
						Convert(i, l, x, z);
						for (const auto& n : CrossNeighbours)
						{
							if (!Grids[l]->IsInside(x + n[0], z + n[1]))
								continue;
							const PathFindingGrid::Tile o = *Grids[l]->GetTile(x + n[0], z + n[1]);
							if (o.IsWalkable() && std::llabs((long long)Grids[l]->GetOriginY() + o.GetHeight() - y) < MaxStepHeight)
							{
								g.SetTileConnection(c, r, l);
								Grids[l]->SetTileConnection(x + n[0], z + n[1], i);
							}
						}
					}
				}
			}
	}
}

PathNode* PathFinding::GetNode(int grid, int column, int row)
{
	if (grid < 0 || grid >= GridCount || !Grids[grid]->IsInside(column, row) || !IndexMaps[grid])
		return nullptr;
	short& entry = IndexMaps[grid][column + (long long)row * Grids[grid]->GetWidth()];
	if (entry > 0 && entry <= NodesInUse)
	{
		PathNode& n = Pool[entry - 1];
		if (n.generation == Generation && n.grid == grid && n.column == column && n.row == row)
			return &n;
	}
	if (NodesInUse >= Capacity)
	{
		// every node of this search is in use: the tile takes no part in it
		entry = 0;
		return nullptr;
	}
	PathNode& n = Pool[NodesInUse++];
	entry = (short)NodesInUse;
	n.tile = *Grids[grid]->GetTile(column, row);
	n.state = PathNode::STATE_NEW;
	n.column = (short)column;
	n.row = (short)row;
	n.grid = (short)grid;
	n.worldX = n.worldZ = 0;
	n.cost = n.estimate = 0;
	n.parent = nullptr;
	n.generation = Generation;
	return &n;
}

void PathFinding::AddPotentialNode(PathNode* node)
{
	if (OpenCount < Capacity)
		OpenList[OpenCount++] = node;
}

PathNode* PathFinding::FindBestPotentialNode()
{
	if (OpenCount == 0)
		return nullptr;
	int best = 0;
	for (int i = 1; i < OpenCount; ++i)
		if ((long long)OpenList[i]->cost + OpenList[i]->estimate <
			(long long)OpenList[best]->cost + OpenList[best]->estimate)
			best = i;
	PathNode* n = OpenList[best];
	OpenList[best] = OpenList[--OpenCount];
	n->state = PathNode::STATE_CLOSED;
	return n;
}

int PathFinding::EstimateCost(const PathNode& from, const PathNode& to) const
{
	int c = from.column, r = from.row;
	Convert(from.grid, to.grid, c, r);
	const long long e = std::llabs((long long)to.column - c) + std::llabs((long long)to.row - r) +
		std::llabs((long long)to.tile.GetHeight() - from.tile.GetHeight()) / TileSize +
		std::llabs((long long)to.grid - from.grid) * 10;
	return clampCost(e * 10);
}

void PathFinding::InvestigateAdjacentNode(PathNode* n, PathNode* p, int s, PathNode* goal)
{
	if (!n || n->state == PathNode::STATE_CLOSED)
		return;
	if (!n->tile.IsWalkable())
	{
		n->state = PathNode::STATE_CLOSED;
		return;
	}
	if (n->grid != p->grid && n->tile.GetConnection() != p->grid + 1)
		return;
	const int sp = p->tile.GetSlope(), sn = n->tile.GetSlope();
	if (sp != sn)
	{
		const int bits = (n->row != p->row ? 2 : 0) | (n->column != p->column ? 4 : 0);
		if (((sp | sn) & bits) != 0)
			return;
	}
	long long step = s;
	if (n->grid == p->grid)
	{
		const int dh = std::abs(n->tile.GetHeight() - p->tile.GetHeight());
		if (dh > MaxStepHeight)
			return;
		step += (long long)dh * 10 / TileSize;
	}
	const int cost = clampCost(p->cost + step);
	if (n->state == PathNode::STATE_OPEN)
	{
		if (cost < n->cost)
		{
			n->cost = cost;
			n->estimate = EstimateCost(*n, *goal);
			n->parent = p;
		}
		return;
	}
	if (n->state != PathNode::STATE_NEW)
		return;
	n->cost = cost;
	n->estimate = EstimateCost(*n, *goal);
	n->parent = p;
	n->state = PathNode::STATE_OPEN;
	AddPotentialNode(n);
}

void PathFinding::InvestigateNode(PathNode* node, PathNode* goal)
{
	const int c = node->column, r = node->row, g = node->grid;
	for (const auto& n : Neighbours)
		InvestigateAdjacentNode(GetNode(g, c + n[0], r + n[1]), node, n[2], goal);
	const int connection = node->tile.GetConnection();
	if (connection == 0 || connection == 15 || connection - 1 >= GridCount)
		return;
	const int f = connection - 1;
	int x = c, z = r;
	Convert(g, f, x, z);
	for (const auto& n : CrossNeighbours)
		InvestigateAdjacentNode(GetNode(f, x + n[0], z + n[1]), node, 10, goal);
}

int PathFinding::ComputePathNode(int c0, int r0, int g0, int c1, int r1, int g1, int maxLength, PathNode*& found)
{
	InitNodes();
	found = nullptr;
	PathNode* start = nullptr;
	PathFindingGrid& sg = *Grids[g0];
	if (sg.IsInside(c0, r0))
	{
		PathNode* n = GetNode(g0, c0, r0);
		if (n && n->tile.IsWalkable())
			start = n;
		for (int g = 0; !start && g < GridCount; ++g)
		{
			int x = c0, z = r0;
			Convert(g0, g, x, z);
			if (!Grids[g]->IsInside(x, z) || Grids[g]->GetTile(x, z)->GetConnection() == 0)
				continue;
			start = GetNode(g, x, z);
		}
	}
	if (!start)
	{
		int c = c0, r = r0;
		if (!sg.FindClosestValidTile(c1, r1, c, r))
			return 0;
		start = GetNode(g0, c, r);
		if (!start)
			return 0;
	}
	int result = 0;
	PathFindingGrid& gg = *Grids[g1];
	PathNode* goal = gg.IsInside(c1, r1) ? GetNode(g1, c1, r1) : nullptr;
	if (!goal || !goal->tile.IsWalkable())
	{
		int c = c1, r = r1;
		if (!gg.FindClosestValidTile(start->column, start->row, c, r) || !gg.IsInside(c, r))
			return 0;
		goal = GetNode(g1, c, r);
		if (!goal)
			return 0;
		result = RESULT_GOAL_MOVED;
	}
	start->cost = 0;
	start->estimate = EstimateCost(*start, *goal);
	start->parent = nullptr;
	start->state = PathNode::STATE_OPEN;
	AddPotentialNode(start);
	PathNode* best = start;
	while (PathNode* n = FindBestPotentialNode())
	{
		if (n == goal)
		{
			found = n;
			return result | RESULT_REACHED;
		}
		if (n->estimate < best->estimate || (n->estimate == best->estimate && n->cost < best->cost))
			best = n;
		if (maxLength >= 0 && (long long)maxLength < (long long)TileSize * ((long long)n->cost + n->estimate) / 10)
			return result;
		InvestigateNode(n, goal);
		++Investigated;
	}
	found = best;
	return result;
}

int PathFinding::ComputePath(int x0, int z0, int floor0, int x1, int z1, int floor1, Path* path, int maxLength)
{
	if (path)
	{
		path->count = 0;
		path->nodes = nullptr;
	}
	++s_pathRequests;
	// no grid, a floor outside the grids or a grid without tiles: nothing to search on
	if (GridCount == 0 || Capacity == 0 || TileSize <= 0 || floor0 < 0 || floor0 >= GridCount || floor1 < 0 ||
		floor1 >= GridCount || Grids[floor0]->IsEmpty() || Grids[floor1]->IsEmpty())
		return 0;
	int c0, r0, c1, r1;
	Grids[floor0]->WorldToTilePosition(x0, z0, c0, r0);
	Grids[floor1]->WorldToTilePosition(x1, z1, c1, r1);
	PathNode* found = nullptr;
	const int result = ComputePathNode(c0, r0, floor0, c1, r1, floor1, maxLength, found);
	s_investigatedNodes += Investigated;
	if (Investigated > s_highestCost)
		s_highestCost = Investigated;
	if (!path || !found)
		return result;
	int length = 0;
	for (PathNode* n = found; n && n->parent; n = n->parent)
		++length;
	// the path's pointers fill the end of the open list's storage, which the search no longer needs
	PathNode** nodes = OpenList + (Capacity - length);
	PathNode* n = found;
	for (int i = length - 1; i >= 0; --i, n = n->parent)
	{
		Grids[n->grid]->TileToWorldPosition(n->column, n->row, n->worldX, n->worldZ);
		n->state = PathNode::STATE_ON_PATH;
		nodes[i] = n;
	}
	if (n)
		n->state = PathNode::STATE_PATH_START;
	path->count = length;
	path->nodes = nodes;
	return result;
}

int PathFinding::GetPathLength(const Path& path) const
{
	if (path.count <= 0 || !path.nodes)
		return 0;
	const PathNode* last = path.nodes[path.count - 1];
	return (int)((long long)TileSize * ((long long)last->cost + last->estimate) / 10);
}

// ---- straight walks, smoothing and zones

bool PathFinding::IsInBounds(int floor, int x, int z) const
{
	PathFindingGrid* g = GetGrid(floor);
	if (!g)
		return false;
	int c, r;
	g->WorldToTilePosition(x, z, c, r);
	return g->IsInside(c, r);
}

PathFindingGrid::Tile* PathFinding::GetTile(int floor, int x, int z)
{
	PathFindingGrid* g = GetGrid(floor);
	if (!g)
	{
		EmptyTile.word = 0;
		return &EmptyTile;
	}
	int c, r;
	g->WorldToTilePosition(x, z, c, r);
	return g->GetTile(c, r);
}

int PathFinding::GetTileY(int floor, int x, int z)
{
	PathFindingGrid* g = GetGrid(floor);
	if (!g)
		return 0;
	int c, r;
	g->WorldToTilePosition(x, z, c, r);
	return g->GetTileY(c, r);
}

bool PathFinding::ToWorldCoordinate(float v, int& out)
{
	// a conversion out of int's range is undefined: a body falling off the map gets there
	if (!(v >= -2147483648.0f && v < 2147483648.0f))
		return false;
	out = (int)v;
	return true;
}

void PathFinding::SnapOnTile(int floor, int& x, int& z) const
{
	PathFindingGrid* g = GetGrid(floor);
	if (!g || g->GetTileSize() <= 0)
		return;
	int c, r;
	g->WorldToTilePosition(x, z, c, r);
	g->TileToWorldPosition(c, r, x, z);
}

bool PathFinding::WalkTiles(int floor, int& x, int& z, int tx, int tz, bool includeStart, bool walkableMode)
{
	PathFindingGrid* g = GetGrid(floor);
	if (!g || g->GetTileSize() <= 0)
		return false;
	int c, r, tc, tr;
	g->WorldToTilePosition(x, z, c, r);
	g->WorldToTilePosition(tx, tz, tc, tr);
	if (c == tc && r == tr)
		return true;
	const bool arrived = g->WalkTiles(c, r, tc, tr, MaxStepHeight, includeStart, walkableMode);
	g->TileToWorldPosition(c, r, x, z);
	return arrived;
}

bool PathFinding::IsPathClear(int x0, int z0, int f0, int x1, int z1, int f1)
{
	PathFindingGrid* g0 = GetGrid(f0);
	PathFindingGrid* g1 = GetGrid(f1);
	if (!g0 || !g1 || g0->GetTileSize() <= 0 || g1->GetTileSize() <= 0)
		return false;
	if (f0 != f1)
	{
		int floor;
		return IsInBounds(f1, x1, z1) && IsPathClearNextFloor(x0, z0, f0, x1, z1, floor);
	}
	int c0, r0, c1, r1;
	g0->WorldToTilePosition(x0, z0, c0, r0);
	g0->WorldToTilePosition(x1, z1, c1, r1);
	if (!g0->IsInside(c1, r1))
		return false;
	if (c0 == c1 && r0 == r1)
		return true;
	return g0->WalkTiles(c0, r0, c1, r1, MaxStepHeight, false, true);
}

bool PathFinding::IsPathClearNextFloor(int x0, int z0, int f0, int x1, int z1, int& floor)
{
	PathFindingGrid* g0 = GetGrid(f0);
	if (!g0 || g0->GetTileSize() <= 0)
		return false;
	const int y0 = GetTileY(f0, x0, z0);
	int c, r, tc, tr;
	g0->WorldToTilePosition(x0, z0, c, r);
	g0->WorldToTilePosition(x1, z1, tc, tr);
	if (c == tc && r == tr)
	{
		floor = f0;
		return true;
	}
	if (g0->WalkTiles(c, r, tc, tr, MaxStepHeight, true, true))
	{
		floor = f0;
		return true;
	}
	int xs, zs;
	g0->TileToWorldPosition(c, r, xs, zs);
	for (int k = 0; k < GridCount; ++k)
	{
		const int h = (f0 + k) % GridCount;
		PathFindingGrid* g = Grids[h];
		if (g->GetTileSize() <= 0)
			continue;
		int hc, hr, htc, htr;
		g->WorldToTilePosition(xs, zs, hc, hr);
		if (!g->GetTile(hc, hr)->IsWalkable())
			continue;
		const int slope = g->GetTile(hc, hr)->GetSlope();
		g->WorldToTilePosition(x1, z1, htc, htr);
		int wc = hc, wr = hr;
		if (!(wc == htc && wr == htr) && !g->WalkTiles(wc, wr, htc, htr, MaxStepHeight, true, true))
			continue;
		if ((x1 != x0 && slope == 4) || (z1 != z0 && slope == 2))
			return false;
		// two grids' heights may lie far apart: their difference is formed wide
		if (std::llabs((long long)g->GetTileY(htc, htr) - y0) < MaxStepHeight)
		{
			floor = h;
			return true;
		}
	}
	return false;
}

PathNode* PathFinding::FindFarthestClearNode(int x, int z, int floor, Path& path, bool& stop)
{
	if (path.count <= 0 || !path.nodes)
		return nullptr;
	PathNode* answer = path.nodes[0];
	answer->state = PathNode::STATE_STRAIGHT;
	const int c0 = answer->column, r0 = answer->row;
	int pc = c0, pr = r0;
	int answerDistance = 0;
	for (int i = 1; i < path.count; ++i)
	{
		PathNode* n = path.nodes[i];
		const int distance = std::abs(n->column - c0) + std::abs(n->row - r0);
		if (stop || std::abs(n->column - pc) > 1 || std::abs(n->row - pr) > 1 || distance <= answerDistance ||
			!IsPathClear(x, z, floor, n->worldX, n->worldZ, n->grid))
		{
			stop = true;
			return answer;
		}
		n->state = PathNode::STATE_STRAIGHT;
		answer = n;
		answerDistance = distance;
		pc = n->column;
		pr = n->row;
	}
	return answer;
}

void PathFinding::RoundPathCorners(int x, int z, int floor, Path& path)
{
	PathFindingGrid* g = GetGrid(floor);
	if (!g || g->GetTileSize() <= 0 || !path.nodes)
		return;
	int c, r;
	g->WorldToTilePosition(x, z, c, r);
	if (!g->IsInside(c, r))
		return;
	PathNode* p = GetNode(floor, c, r);
	if (!p)
		return;
	for (int i = 0; i < path.count; ++i)
	{
		PathNode* s = path.nodes[i];
		if (std::abs(s->column - p->column) == 1 && std::abs(s->row - p->row) == 1)
		{
			PathFindingGrid& sg = *Grids[s->grid];
			const int ac = p->column, ar = s->row, bc = s->column, br = p->row;
			const PathFindingGrid::Tile a = sg.IsInside(ac, ar) ? *sg.GetTile(ac, ar) : PathFindingGrid::Tile{0};
			const PathFindingGrid::Tile b = sg.IsInside(bc, br) ? *sg.GetTile(bc, br) : PathFindingGrid::Tile{0};
			int chosen = 0; // 1 A, 2 B
			if (a.IsWalkable() && !b.IsWalkable())
				chosen = 1;
			else if (b.IsWalkable() && !a.IsWalkable())
				chosen = 2;
			else if (a.IsWalkable() && b.IsWalkable())
			{
				const long long hp = p->tile.GetHeight(), hs = s->tile.GetHeight();
				const bool bumpA = (hp - a.GetHeight()) * (a.GetHeight() - hs) < 0;
				const bool bumpB = (hp - b.GetHeight()) * (b.GetHeight() - hs) < 0;
				if (bumpB && !bumpA)
					chosen = 1;
				else if (bumpA && !bumpB)
					chosen = 2;
			}
			// with the node pool spent the corner has no node: the step is kept
			PathNode* corner = chosen == 1 ? GetNode(s->grid, ac, ar) : chosen == 2 ? GetNode(s->grid, bc, br) : nullptr;
			if (corner)
			{
				s->state = PathNode::STATE_REPLACED;
				sg.TileToWorldPosition(corner->column, corner->row, corner->worldX, corner->worldZ);
				corner->state = PathNode::STATE_ON_PATH;
				path.nodes[i] = corner;
			}
		}
		p = path.nodes[i];
	}
}

PathFindingGrid* PathFinding::ZoneTiles(int floor, int x0, int z0, int x1, int z1, int& c0, int& r0, int& c1,
	int& r1) const
{
	PathFindingGrid* g = GetGrid(floor);
	if (!g || g->IsEmpty() || g->GetTileSize() <= 0)
		return nullptr;
	g->WorldToTilePosition(x0, z0, c0, r0);
	g->WorldToTilePosition(x1, z1, c1, r1);
	const auto clampTo = [](int v, int n) { return v < 0 ? 0 : v > n - 1 ? n - 1 : v; };
	c0 = clampTo(c0, g->GetWidth());
	c1 = clampTo(c1, g->GetWidth());
	r0 = clampTo(r0, g->GetHeight());
	r1 = clampTo(r1, g->GetHeight());
	return g;
}

void PathFinding::SetZoneObstructed(int x0, int z0, int x1, int z1, int floor, bool on)
{
	int c0, r0, c1, r1;
	PathFindingGrid* g = ZoneTiles(floor, x0, z0, x1, z1, c0, r0, c1, r1);
	for (int r = r0; g && r <= r1; ++r)
		for (int c = c0; c <= c1; ++c)
			g->SetTileObstructed(c, r, on);
}

bool PathFinding::IsZoneObstructed(int x0, int z0, int x1, int z1, int floor)
{
	int c0, r0, c1, r1;
	PathFindingGrid* g = ZoneTiles(floor, x0, z0, x1, z1, c0, r0, c1, r1);
	for (int r = r0; g && r <= r1; ++r)
		for (int c = c0; c <= c1; ++c)
			if (g->IsTileObstructed(c, r))
				return true;
	return false;
}

void PathFinding::RecomputeZone(const PhysicalMap::Floor& floorRecord, int x0, int z0, int x1, int z1, int grid)
{
	PathFindingGrid* g = GetGrid(grid);
	if (!g || g->GetTileSize() <= 0)
		return;
	int c0, r0, c1, r1;
	g->WorldToTilePosition(x0, z0, c0, r0);
	g->WorldToTilePosition(x1, z1, c1, r1);
	g->ComputeZone(floorRecord, c0, r0, c1, r1, nullptr);
}

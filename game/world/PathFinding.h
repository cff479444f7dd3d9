#ifndef GAME_WORLD_PATHFINDING_H_INCLUDED
#define GAME_WORLD_PATHFINDING_H_INCLUDED

#include "game/world/PathFindingGrid.h"

class World;

//! One tile during a search.
struct PathNode
{
	enum
	{
		STATE_NEW = 0,
		STATE_OPEN = 1,
		STATE_CLOSED = 2,
		STATE_ON_PATH = 3,
		STATE_PATH_START = 4,
		STATE_STRAIGHT = 5,
		STATE_REPLACED = 6
	};

	//! The tile word as its grid read it when the search met the tile (obstructed tiles read as
	//! not walkable); kept by value, since the grid's scratch tile changes with every lookup.
	PathFindingGrid::Tile tile;
	short state;
	short column, row, grid;
	int worldX, worldZ;
	//! Costs in tenths of a tile, in 32 bits: 16 bits wrap after about 2,400 diagonal steps.
	int cost;
	int estimate;
	PathNode* parent;
	int generation;
};

//! A computed path: count nodes, first step first, the start tile not included. The nodes live in
//! the path search and stay valid until its next search.
struct Path
{
	Path() : count(0), nodes(nullptr) {}
	int count;
	PathNode** nodes;
};

//! Best-first path search over the walk grids of a level's floors, with the straight walks,
//! corner rounding and obstruction zones around it.
class PathFinding
{
public:
	enum
	{
		RESULT_REACHED = 1,
		RESULT_GOAL_MOVED = 2
	};

	//! The grids are not owned; connections between them are resolved here.
	PathFinding(int gridCount, PathFindingGrid** grids, int maxStepHeight, World& world);
	virtual ~PathFinding();
	PathFinding(const PathFinding&) = delete;
	PathFinding& operator=(const PathFinding&) = delete;

	//! Result bits: 1 the goal was reached, 2 the goal tile was not walkable and the nearest
	//! walkable tile toward the start was used. A failed search (no grids, a floor outside them,
	//! no walkable start or goal) answers 0 and leaves the path empty.
	int ComputePath(int x0, int z0, int floor0, int x1, int z1, int floor1, Path* path, int maxLength);
	int GetPathLength(const Path& path) const;

	static void ResetDebugStats();
	static int GetNumPathRequests() { return s_pathRequests; }
	static int GetNumInvestigatedNodes() { return s_investigatedNodes; }
	static int GetHighestCost() { return s_highestCost; }

	// straight walks, smoothing and zones
	bool IsPathClear(int x0, int z0, int floor0, int x1, int z1, int floor1);
	bool IsPathClearNextFloor(int x0, int z0, int floor0, int x1, int z1, int& floor);
	PathNode* FindFarthestClearNode(int x, int z, int floor, Path& path, bool& stop);
	void RoundPathCorners(int x, int z, int floor, Path& path);
	void SetZoneObstructed(int x0, int z0, int x1, int z1, int floor, bool on);
	bool IsZoneObstructed(int x0, int z0, int x1, int z1, int floor);
	void RecomputeZone(const PhysicalMap::Floor& floorRecord, int x0, int z0, int x1, int z1, int grid);
	bool WalkTiles(int floor, int& x, int& z, int tx, int tz, bool includeStart, bool walkableMode);
	//! The tile holding the position; the empty tile for a floor outside the grids.
	PathFindingGrid::Tile* GetTile(int floor, int x, int z);
	int GetTileY(int floor, int x, int z);
	bool IsInBounds(int floor, int x, int z) const;
	void SnapOnTile(int floor, int& x, int& z) const;
	//! A world coordinate as the grids' whole number, truncated toward zero; false for NaN, an
	//! infinity or a value past int's range, which no grid reaches: such a point is on no tile.
	static bool ToWorldCoordinate(float v, int& out);

	int GetNumGrids() const { return GridCount; }
	PathFindingGrid* GetGrid(int floor) const { return floor >= 0 && floor < GridCount ? Grids[floor] : nullptr; }
	int GetCapacity() const { return Capacity; }
	int GetNumInvestigatedThisSearch() const { return Investigated; }

	static int s_investigatedNodes;
	static int s_pathRequests;
	static int s_highestCost;

private:
	void InitNodes();
	PathNode* GetNode(int grid, int column, int row);
	void AddPotentialNode(PathNode* node);
	PathNode* FindBestPotentialNode();
	int EstimateCost(const PathNode& from, const PathNode& to) const;
	void InvestigateNode(PathNode* node, PathNode* goal);
	void InvestigateAdjacentNode(PathNode* node, PathNode* parent, int stepCost, PathNode* goal);
	int ComputePathNode(int c0, int r0, int g0, int c1, int r1, int g1, int maxLength, PathNode*& found);
	void ResolveGridConnections();
	//! The grid of a floor and a zone's corners as its tiles, limited to the grid; null without one.
	PathFindingGrid* ZoneTiles(int floor, int x0, int z0, int x1, int z1, int& c0, int& r0, int& c1, int& r1) const;
	//! The (column, row) of one grid's tile on another grid.
	void Convert(int from, int to, int& column, int& row) const;

	int GridCount;
	PathFindingGrid** Grids;
	int MaxStepHeight;
	int TileSize;
	int Capacity;
	int* TileCounts;
	short** IndexMaps;
	PathNode* Pool;
	int NodesInUse;
	int OpenCount;
	PathNode** OpenList;
	int Generation;
	int Investigated;
	World& TheWorld;
	PathFindingGrid::Tile EmptyTile;
};

#endif

#ifndef GAME_WORLD_PATHFINDINGGRID_H_INCLUDED
#define GAME_WORLD_PATHFINDINGGRID_H_INCLUDED

#include <cstdint>

#include "game/world/PhysicalMap.h"

class Stream;
class World;

//! A floor's walk grid: square tiles over its x/z extent saying where a character can stand, at
//! what height and slope, which tiles lead onto another floor and which objects obstruct.
class PathFindingGrid
{
public:
	//! One tile word: bit 0 walkable, bits 2-5 connection (floor + 1; 15 the resource's marker),
	//! bits 6-8 slope, bits 9-15 obstruction counter, bits 16-31 signed height above origin y.
	struct Tile
	{
		uint32_t word;

		bool IsWalkable() const { return (word & 1u) != 0; }
		int GetConnection() const { return (int)((word >> 2) & 15u); }
		int GetSlope() const { return (int)((word >> 6) & 7u); }
		int GetObstruction() const { return (int)((word >> 9) & 127u); }
		int GetHeight() const { return (int16_t)(uint16_t)(word >> 16); }
		//! Ground at all: walkable, or obstructed.
		bool HasGround() const { return (word & 0xFE01u) != 0; }
		void SetWalkable(bool on) { word = on ? word | 1u : word & ~1u; }
		void SetConnection(int c) { word = (word & ~(15u << 2)) | ((uint32_t)c & 15u) << 2; }
		void SetSlope(int s) { word = (word & ~(7u << 6)) | ((uint32_t)s & 7u) << 6; }
		void SetObstruction(int n) { word = (word & ~(127u << 9)) | ((uint32_t)n & 127u) << 9; }
		void SetHeight(int h) { word = (word & 0xFFFFu) | (uint32_t)(uint16_t)(int16_t)h << 16; }
	};

	//! The resource "_pf" of that id.
	PathFindingGrid(int resourceId, World* world);
	//! Reads a "_pf" resource from a stream at its start; a grid whose sizes are negative, zero,
	//! past the cap or past the bytes left loads empty (logged).
	PathFindingGrid(Stream& stream, World* world);
	//! Computes the grid of a collision floor.
	PathFindingGrid(const PhysicalMap::Floor& floor, int tileSize, const Physics::Mesh* blocker, World* world);
	virtual ~PathFindingGrid();
	PathFindingGrid(const PathFindingGrid&) = delete;
	PathFindingGrid& operator=(const PathFindingGrid&) = delete;

	void WorldToTilePosition(int x, int z, int& column, int& row) const;
	void TileToWorldPosition(int column, int row, int& x, int& z) const;
	void TileToVisualPosition(int column, int row, int& x, int& y, int& z) const;
	void GetTileRect(int column, int row, int& x0, int& z0, int& x1, int& z1) const;
	int GetTileSize() const { return TileSize; }
	int GetWidth() const { return Width; }
	int GetHeight() const { return Height; }
	int GetOriginY() const { return OriginY; }
	bool IsInside(int column, int row) const { return column >= 0 && row >= 0 && column < Width && row < Height; }
	bool IsEmpty() const { return Width == 0 || Height == 0; }

	//! The tile word, or the scratch tile for an obstructed or outside tile (not walkable). The
	//! scratch tile is rewritten by the next lookup.
	Tile* GetTile(int column, int row);
	int GetTileY(int column, int row) const;

	// setters out of the grid do nothing
	void SetTileWalkable(int column, int row, bool on);
	//! Stores floor + 1; a floor past 13 would spill into the slope and is refused.
	void SetTileConnection(int column, int row, int floor);
	void ClearTileConnection(int column, int row);
	void SetTileHeight(int column, int row, int height);
	void SetTileSlope(int column, int row, int slope);
	//! Counts an obstructing object in or out; the counter stays within 0 to 127.
	void SetTileObstructed(int column, int row, bool on);
	bool IsTileObstructed(int column, int row) const;
	//! The raw word, 0 outside (for the path search's resolution of connections).
	Tile* GetRawTile(int column, int row) { return IsInside(column, row) ? &Tiles[Index(column, row)] : nullptr; }

	void ConvertTo(const PathFindingGrid& other, int& column, int& row) const;
	void ConvertFrom(const PathFindingGrid& other, int& column, int& row) const;

	void ComputeGrid(const PhysicalMap::Floor& floor, const Physics::Mesh* blocker);
	void ComputeZone(const PhysicalMap::Floor& floor, int c0, int r0, int c1, int r1,
		const Physics::Mesh* blocker);
	void ComputeTileCollision(const PhysicalMap::Floor& floor, int column, int row,
		const Physics::Mesh* blocker);

	//! Walks tile by tile toward the target; true on arrival, else (column, row) where it stopped.
	bool WalkTiles(int& column, int& row, int targetColumn, int targetRow, int maxStep, bool includeStart,
		bool walkableMode);
	//! True when a walkable tile lies on the line toward the target (the start not tested),
	//! leaving (column, row) on it.
	bool FindClosestValidTile(int targetColumn, int targetRow, int& column, int& row);

private:
	void Read(Stream& stream);
	long long Index(int column, int row) const { return column + (long long)row * Width; }
	static int ToTile(long long q, int tileSize);

	int OriginX, OriginY, OriginZ;
	int TileSize;
	int Width, Height;
	Tile* Tiles;
	Tile Scratch;
	World* TheWorld;
};

#endif

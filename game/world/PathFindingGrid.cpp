#include "game/world/PathFindingGrid.h"

#include "game/io/DataStream.h"
#include "game/io/ResStream.h"
#include "game/memory/GameLimits.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace
{

int clampToInt(long long v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : (int)v; }

//! A coordinate of a floor's model as a whole number: NaN as 0 and clamped to 2^40 either way, so
//! that the sums and products formed from it hold in 64 bits.
long long wholeOf(float v)
{
	const float cap = 1099511627776.0f;
	if (!(v == v))
		return 0;
	return (long long)(v < -cap ? -cap : v > cap ? cap : v);
}

} // namespace

PathFindingGrid::PathFindingGrid(int resourceId, World* world)
	: OriginX(0), OriginY(0), OriginZ(0), TileSize(0), Width(0), Height(0), Tiles(nullptr), Scratch{0},
	  TheWorld(world)
{
	ResStream res(resourceId);
	Read(res);
}

PathFindingGrid::PathFindingGrid(Stream& stream, World* world)
	: OriginX(0), OriginY(0), OriginZ(0), TileSize(0), Width(0), Height(0), Tiles(nullptr), Scratch{0},
	  TheWorld(world)
{
	Read(stream);
}

PathFindingGrid::PathFindingGrid(const PhysicalMap::Floor& floor, int tileSize, const Physics::Mesh* blocker,
	World* world)
	: OriginX(0), OriginY(0), OriginZ(0), TileSize(tileSize), Width(0), Height(0), Tiles(nullptr), Scratch{0},
	  TheWorld(world)
{
	if (tileSize <= 0 || floor.count < 1 || !floor.meshes[0])
		return;
	const Physics::Mesh& m = *floor.meshes[0];
	// the corners come from the floor's model: formed wide and clamped
	OriginY = clampToInt(wholeOf(m.minCorner.Y) - 2);
	OriginX = clampToInt(tileSize / 2 + tileSize * (wholeOf(m.minCorner.X) / tileSize) - tileSize);
	OriginZ = clampToInt(tileSize / 2 + tileSize * (wholeOf(m.minCorner.Z) / tileSize) - tileSize);
	const long long w = wholeOf((m.maxCorner.X - m.minCorner.X) / tileSize) + 2;
	const long long h = wholeOf((m.maxCorner.Z - m.minCorner.Z) / tileSize) + 2;
	// path nodes keep columns and rows in 16 bits
	if (w <= 0 || h <= 0 || w > gamelimits::MaxWalkGridSide || h > gamelimits::MaxWalkGridSide ||
		w * h > gamelimits::MaxWalkGridTiles)
	{
		logger::error("PathFindingGrid: a floor of %lld x %lld tiles is past a walk grid's reach\n", w, h);
		return;
	}
	Tiles = (Tile*)CustomAlloc((unsigned)(w * h * sizeof(Tile)));
	if (!Tiles)
		return;
	Width = (int)w;
	Height = (int)h;
	ComputeGrid(floor, blocker);
}

PathFindingGrid::~PathFindingGrid() { CustomFree(Tiles); }

void PathFindingGrid::Read(Stream& stream)
{
	DataStream in(stream, DataStream::ENDIAN_BIG);
	in.ReadInt();
	const int w = in.ReadInt();
	const int h = in.ReadInt();
	const int tile = in.ReadInt();
	const int ox = in.ReadInt(), oy = in.ReadInt(), oz = in.ReadInt();
	const long long count = (long long)w * h;
	// sizes come from the resource: a grid they cannot describe stays empty (a tile size of 0
	// would divide by 0 in every lookup)
	if (w <= 0 || h <= 0 || tile <= 0 || count > gamelimits::MaxWalkGridTiles || count * 4 > in.Remaining())
	{
		logger::error("PathFindingGrid: a %d x %d grid of tile size %d does not fit its resource\n", w, h, tile);
		return;
	}
	// path nodes keep columns and rows in 16 bits: a path past column 32767 would wrap and lead
	// the wrong way
	if (w > gamelimits::MaxWalkGridSide || h > gamelimits::MaxWalkGridSide)
	{
		logger::error("PathFindingGrid: a %d x %d grid is wider or higher than %d tiles; it loads empty\n", w, h,
			gamelimits::MaxWalkGridSide);
		return;
	}
	Tiles = (Tile*)CustomAlloc((unsigned)(count * sizeof(Tile)));
	if (!Tiles)
		return;
	Width = w;
	Height = h;
	TileSize = tile;
	OriginX = ox;
	OriginY = oy;
	OriginZ = oz;
	for (long long i = 0; i < count; ++i)
		Tiles[i].word = (uint32_t)in.ReadInt();
}

int PathFindingGrid::ToTile(long long q, int tileSize)
{
	if (tileSize <= 0)
		return -1;
	if (q < 0)
		q -= tileSize;
	// far outside any grid, with room left for the neighbour steps taken from it
	const long long far = 1LL << 30;
	q /= tileSize;
	return (int)(q < -far ? -far : q > far ? far : q);
}

void PathFindingGrid::WorldToTilePosition(int x, int z, int& column, int& row) const
{
	column = ToTile((long long)x - OriginX + TileSize / 2, TileSize);
	row = ToTile((long long)z - OriginZ + TileSize / 2, TileSize);
}

void PathFindingGrid::TileToWorldPosition(int column, int row, int& x, int& z) const
{
	x = clampToInt(OriginX + (long long)column * TileSize);
	z = clampToInt(OriginZ + (long long)row * TileSize);
}

void PathFindingGrid::TileToVisualPosition(int column, int row, int& x, int& y, int& z) const
{
	TileToWorldPosition(column, row, x, z);
	// the base height comes from the file: the sum is formed wide and clamped
	y = clampToInt((long long)OriginY + (IsInside(column, row) ? Tiles[Index(column, row)].GetHeight() : 0));
}

void PathFindingGrid::GetTileRect(int column, int row, int& x0, int& z0, int& x1, int& z1) const
{
	int x, z;
	TileToWorldPosition(column, row, x, z);
	x0 = clampToInt((long long)x - TileSize / 2);
	z0 = clampToInt((long long)z - TileSize / 2);
	x1 = clampToInt((long long)x0 + TileSize);
	z1 = clampToInt((long long)z0 + TileSize);
}

PathFindingGrid::Tile* PathFindingGrid::GetTile(int column, int row)
{
	if (!IsInside(column, row))
	{
		Scratch.SetObstruction(0);
		Scratch.SetWalkable(false);
		Scratch.SetConnection(0);
		return &Scratch;
	}
	Tile& t = Tiles[Index(column, row)];
	if (t.GetObstruction() == 0)
		return &t;
	Scratch.word = 0;
	Scratch.SetSlope(t.GetSlope());
	Scratch.SetObstruction(t.GetObstruction());
	Scratch.SetHeight(t.GetHeight());
	return &Scratch;
}

int PathFindingGrid::GetTileY(int column, int row) const
{
	if (IsInside(column, row) && Tiles[Index(column, row)].IsWalkable())
		return clampToInt((long long)OriginY + Tiles[Index(column, row)].GetHeight());
	return OriginY;
}

void PathFindingGrid::SetTileWalkable(int column, int row, bool on)
{
	if (IsInside(column, row))
		Tiles[Index(column, row)].SetWalkable(on);
}

void PathFindingGrid::SetTileConnection(int column, int row, int floor)
{
	// 14 is the last floor + 1 the field holds apart from the marker
	if (IsInside(column, row) && floor >= 0 && floor <= 13)
		Tiles[Index(column, row)].SetConnection(floor + 1);
}

void PathFindingGrid::ClearTileConnection(int column, int row)
{
	if (IsInside(column, row))
		Tiles[Index(column, row)].SetConnection(0);
}

void PathFindingGrid::SetTileHeight(int column, int row, int height)
{
	const long long h = (long long)height - OriginY;
	if (IsInside(column, row) && h >= 0 && h <= 32767)
		Tiles[Index(column, row)].SetHeight((int)h);
}

void PathFindingGrid::SetTileSlope(int column, int row, int slope)
{
	if (IsInside(column, row))
		Tiles[Index(column, row)].SetSlope(slope);
}

void PathFindingGrid::SetTileObstructed(int column, int row, bool on)
{
	if (!IsInside(column, row))
		return;
	Tile& t = Tiles[Index(column, row)];
	const int n = t.GetObstruction();
	// the 7-bit counter saturates: it must neither carry into the height nor borrow from it
	if (on && n < 127)
		t.SetObstruction(n + 1);
	else if (!on && n > 0)
		t.SetObstruction(n - 1);
}

bool PathFindingGrid::IsTileObstructed(int column, int row) const
{
	return IsInside(column, row) && Tiles[Index(column, row)].GetObstruction() != 0;
}

void PathFindingGrid::ConvertTo(const PathFindingGrid& other, int& column, int& row) const
{
	column = ToTile(other.TileSize / 2 + (long long)OriginX + (long long)column * TileSize - other.OriginX,
		other.TileSize);
	row = ToTile(other.TileSize / 2 + (long long)OriginZ + (long long)row * TileSize - other.OriginZ, other.TileSize);
}

void PathFindingGrid::ConvertFrom(const PathFindingGrid& other, int& column, int& row) const
{
	other.ConvertTo(*this, column, row);
}

void PathFindingGrid::ComputeGrid(const PhysicalMap::Floor& floor, const Physics::Mesh* blocker)
{
	ComputeZone(floor, 0, 0, Width - 1, Height - 1, blocker);
}

void PathFindingGrid::ComputeZone(const PhysicalMap::Floor& floor, int c0, int r0, int c1, int r1,
	const Physics::Mesh* blocker)
{
	for (int r = r0 < 0 ? 0 : r0; r <= r1 && r < Height; ++r)
		for (int c = c0 < 0 ? 0 : c0; c <= c1 && c < Width; ++c)
			ComputeTileCollision(floor, c, r, blocker);
}

void PathFindingGrid::ComputeTileCollision(const PhysicalMap::Floor& floor, int column, int row,
	const Physics::Mesh* blocker)
{
	if (!IsInside(column, row))
		return;
	Tile& t = Tiles[Index(column, row)];
	int cx, cz;
	TileToWorldPosition(column, row, cx, cz);
	const float top = floor.GetHighestY(), bottom = floor.GetLowestY();
	const float startY = top + 100.0f;
	const ruv::core::vector3df down(0, -(top - bottom), 0);
	t.SetSlope(0);
	float d;
	ruv::core::triangle3df tri;
	if (blocker && blocker->CollideRay(ruv::core::vector3df((float)cx, startY, (float)cz), down, d, tri))
	{
		t.SetWalkable(false);
		return;
	}
	const int q = TileSize / 4, o = q - TileSize / 2;
	float sum = 0;
	for (int j = 0; j < 3; ++j)
		for (int i = 0; i < 3; ++i)
		{
			GameObject* owner = nullptr;
			float dist = 0;
			const ruv::core::vector3df p(
				(float)((long long)cx + o + (long long)i * q), startY, (float)((long long)cz + o + (long long)j * q));
			if (!floor.CollideRay(p, ruv::core::vector3df(0, -1, 0), dist, tri, owner))
			{
				t.SetWalkable(false);
				return;
			}
			sum += dist;
		}
	t.SetWalkable(true);
	const long long h = wholeOf(startY - sum / 9);
	if (h >= OriginY && h - OriginY <= 32767)
		t.SetHeight((int)(h - OriginY));
}

bool PathFindingGrid::WalkTiles(int& c, int& r, int tc, int tr, int maxStep, bool includeStart, bool walkableMode)
{
	// a walk from or to far outside the grid is refused rather than stepped through empty tiles
	const int far = gamelimits::MaxWalkBeyondGrid;
	for (long long v : {(long long)c, (long long)tc})
		if (v < -far || v > (long long)Width + far)
			return !walkableMode;
	for (long long v : {(long long)r, (long long)tr})
		if (v < -far || v > (long long)Height + far)
			return !walkableMode;

	const int dx = tc - c, dz = tr - r;
	uint32_t prev = 0;
	bool hasPrev = false;
	const auto blocked = [&](uint32_t w) { return walkableMode ? (w & 1u) == 0 : (w & 1u) != 0; };
	// the slope and height rules between two tiles; bits: 2 a change of row, 4 of column
	const auto stepOk = [&](uint32_t p, uint32_t t, int bits) {
		if (!walkableMode)
			return true;
		const Tile a{p}, b{t};
		if (a.GetSlope() != b.GetSlope() && ((a.GetSlope() | b.GetSlope()) & bits) != 0)
			return false;
		return maxStep < 0 || std::abs(b.GetHeight() - a.GetHeight()) <= maxStep;
	};
	const auto word = [&](int col, int rw) { return GetTile(col, rw)->word; };

	const bool xMajor = dz == 0 || (dx != 0 && std::abs(dz) < std::abs(dx));
	if (!includeStart && (dx != 0 || dz != 0))
	{
		prev = word(c, r);
		hasPrev = true;
		if (xMajor)
			c += dx < 0 ? -1 : 1;
		else
			r += dz < 0 ? -1 : 1;
	}
	if (dx != 0 || dz != 0)
	{
		if (dx == 0 || dz == 0)
		{
			const int bit = dx == 0 ? 2 : 4;
			int& a = dx == 0 ? r : c;
			const int target = dx == 0 ? tr : tc;
			const int step = (dx == 0 ? dz : dx) < 0 ? -1 : 1;
			while (a != target)
			{
				const uint32_t t = word(c, r);
				if (blocked(t) || (hasPrev && !stepOk(prev, t, bit)))
					return false;
				prev = t;
				hasPrev = true;
				a += step;
			}
		}
		else
		{
			const int c0 = c - (xMajor && !includeStart ? (dx < 0 ? -1 : 1) : 0);
			const int r0 = r - (!xMajor && !includeStart ? (dz < 0 ? -1 : 1) : 0);
			// the corner pair of a change of minor coordinate: t1 then t2, position kept on t1
			const auto corner = [&](int c1, int r1, int c2, int r2) {
				const uint32_t t1 = word(c1, r1);
				if (blocked(t1) || (hasPrev && !stepOk(prev, t1, 6)))
					return false;
				const uint32_t t2 = word(c2, r2);
				if (blocked(t2) || !stepOk(t1, t2, 6))
					return false;
				prev = t2;
				hasPrev = true;
				return true;
			};
			if (xMajor)
			{
				const float k = (float)dz / (float)dx;
				const int step = dx < 0 ? -1 : 1;
				for (; c != tc; c += step)
				{
					const int onLine = (int)((float)r0 - (float)c0 * k + (float)c * k);
					if (onLine != r)
					{
						if (!corner(c, r, c - step, onLine))
							return false;
						r = onLine;
					}
					const uint32_t t = word(c, r);
					if (blocked(t) || (hasPrev && !stepOk(prev, t, 6)))
						return false;
					prev = t;
					hasPrev = true;
				}
				if (r != tr && !corner(tc, r, tc - step, tr))
					return false;
			}
			else
			{
				const float k = (float)dx / (float)dz;
				const int step = dz < 0 ? -1 : 1;
				for (; r != tr; r += step)
				{
					const int onLine = (int)((float)c0 - (float)r0 * k + (float)r * k);
					if (onLine != c)
					{
						if (!corner(c, r, onLine, r - step))
							return false;
						c = onLine;
					}
					const uint32_t t = word(c, r);
					if (blocked(t) || (hasPrev && !stepOk(prev, t, 6)))
						return false;
					prev = t;
					hasPrev = true;
				}
				if (c != tc && !corner(c, tr, tc, tr - step))
					return false;
			}
		}
	}
	const uint32_t t = word(tc, tr);
	if (blocked(t))
	{
		c = tc;
		r = tr;
		return false;
	}
	if (hasPrev && !stepOk(prev, t, (dz != 0 ? 2 : 0) | (dx != 0 ? 4 : 0)))
		return false;
	c = tc;
	r = tr;
	return true;
}

bool PathFindingGrid::FindClosestValidTile(int targetColumn, int targetRow, int& column, int& row)
{
	return !WalkTiles(column, row, targetColumn, targetRow, -1, false, false);
}

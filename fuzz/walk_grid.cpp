// Reads arbitrary bytes as two walk grids ("_pf") and a list of queries, builds a path search
// over them (their connections resolved) and runs up to 32 searches, straight walks, zones and
// corner rounding at points from the bytes. The second grid's base height is moved near an end of
// the int range when a bit of it asks (high bases), so that heights are summed and compared far
// from zero. Aborts when a grid holds more tiles than its cap or is wider or higher than a path
// node reaches, when a tile's height is not its base plus its own height (clamped), when a search
// answers bits it does not have, or a path holds a node outside its grid.
#include "game/io/BufferStream.h"
#include "game/memory/GameLimits.h"
#include "game/world/PathFinding.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

struct Input
{
	const uint8_t* data;
	size_t size;
	size_t at;
	uint32_t u16()
	{
		if (at + 2 > size)
			return 0;
		const uint32_t v = (uint32_t)data[at] << 8 | data[at + 1];
		at += 2;
		return v;
	}
	int32_t i32()
	{
		if (at + 4 > size)
			return 0;
		const uint32_t v = (uint32_t)data[at] << 24 | (uint32_t)data[at + 1] << 16 | (uint32_t)data[at + 2] << 8 | data[at + 3];
		at += 4;
		return (int32_t)v;
	}
	std::string bytes(size_t n)
	{
		n = n < size - at ? n : size - at;
		std::string s((const char*)data + at, n);
		at += n;
		return s;
	}
};

//! The grid's base height (the sixth int of its header), read as the grid reads it.
int32_t baseOf(const std::string& bytes)
{
	if (bytes.size() < 24)
		return 0;
	return (int32_t)((uint32_t)(uint8_t)bytes[20] << 24 | (uint32_t)(uint8_t)bytes[21] << 16 |
		(uint32_t)(uint8_t)bytes[22] << 8 | (uint8_t)bytes[23]);
}

PathFindingGrid* grid(std::string bytes)
{
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
	PathFindingGrid* g = new PathFindingGrid(stream, nullptr);
	if ((long long)g->GetWidth() * g->GetHeight() > gamelimits::MaxWalkGridTiles || g->GetWidth() < 0 ||
		g->GetWidth() > gamelimits::MaxWalkGridSide || g->GetHeight() > gamelimits::MaxWalkGridSide)
		std::abort();
	// a walkable tile stands at its grid's base plus its own height, held in an int
	const long long base = baseOf(bytes);
	for (int r = 0; r < g->GetHeight() && r < 8; ++r)
		for (int c = 0; c < g->GetWidth() && c < 8; ++c)
		{
			const PathFindingGrid::Tile* t = g->GetRawTile(c, r);
			long long y = t && t->IsWalkable() ? base + t->GetHeight() : base;
			y = y < INT_MIN ? INT_MIN : y > INT_MAX ? INT_MAX : y;
			if (t && g->GetTileY(c, r) != y)
				std::abort();
			int x = 0, h = 0, z = 0;
			g->TileToVisualPosition(c, r, x, h, z);
		}
	return g;
}

//! The bytes with their base height moved to near an end of the int range.
std::string highBase(std::string bytes)
{
	if (bytes.size() < 24)
		return bytes;
	const uint32_t base = bytes[23] & 1 ? (uint32_t)INT_MAX - (uint8_t)bytes[22] : (uint32_t)INT_MIN + (uint8_t)bytes[22];
	for (int i = 0; i < 4; ++i)
		bytes[20 + (size_t)i] = (char)(base >> (24 - 8 * i));
	return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 16))
		return 0;
	Input in{data, size, 0};
	PathFindingGrid* grids[2];
	const std::string first = in.bytes(in.u16());
	grids[0] = grid(first);
	// the second grid: its own bytes, on a high base when its header asks (a bit of its base)
	std::string second = in.bytes(in.u16());
	if (second.size() >= 24 && (second[23] & 2))
		second = highBase(second);
	grids[1] = grid(second);
	static WorldDescriptor none;
	static World level(none, -1);
	PathFinding* finder = new PathFinding(2, grids, 65, level);
	if (finder->GetCapacity() > gamelimits::MaxPathNodes)
		std::abort();
	for (int q = 0; q < 32 && in.at < in.size; ++q)
	{
		const int op = (int)(in.u16() % 8);
		int x0 = in.i32(), z0 = in.i32(), f0 = in.i32() % 3, x1 = in.i32(), z1 = in.i32(), f1 = in.i32() % 3;
		Path path;
		switch (op)
		{
		case 0:
		case 1:
		{
			const int r = finder->ComputePath(x0, z0, f0, x1, z1, f1, &path, op == 1 ? (x1 & 0xFFFF) : -1);
			if (r < 0 || r > 3 || path.count < 0 || path.count > finder->GetCapacity())
				std::abort();
			for (int i = 0; i < path.count; ++i)
			{
				const PathNode* n = path.nodes[i];
				if (n->grid < 0 || n->grid > 1 || !grids[n->grid]->IsInside(n->column, n->row))
					std::abort();
			}
			finder->RoundPathCorners(x0, z0, f0, path);
			bool stop = false;
			finder->FindFarthestClearNode(x0, z0, f0, path, stop);
			finder->GetPathLength(path);
			break;
		}
		case 2: finder->IsPathClear(x0, z0, f0, x1, z1, f1); break;
		case 3:
		{
			int floor = -1;
			if (finder->IsPathClearNextFloor(x0, z0, f0, x1, z1, floor) && (floor < 0 || floor > 1))
				std::abort();
			break;
		}
		case 4: finder->SetZoneObstructed(x0, z0, x1, z1, f0, (f1 & 1) != 0); break;
		case 5: finder->IsZoneObstructed(x0, z0, x1, z1, f0); break;
		case 6:
		{
			int x = x0, z = z0;
			finder->WalkTiles(f0, x, z, x1, z1, (f1 & 1) != 0, (f1 & 2) != 0);
			break;
		}
		default:
			finder->GetTile(f0, x0, z0);
			finder->GetTileY(f1, x1, z1);
			finder->SnapOnTile(f0, x1, z1);
			break;
		}
	}
	delete finder;
	delete grids[0];
	delete grids[1];
	return 0;
}

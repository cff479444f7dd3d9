// Reads arbitrary bytes as two walk grids ("_pf") and a list of queries, builds a path search
// over them (their connections resolved) and runs up to 32 searches, straight walks, zones and
// corner rounding at points from the bytes. Aborts when a grid holds more tiles than its cap,
// a search answers bits it does not have, or a path holds a node outside its grid.
#include "game/io/BufferStream.h"
#include "game/memory/GameLimits.h"
#include "game/world/PathFinding.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"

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

PathFindingGrid* grid(std::string bytes)
{
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
	PathFindingGrid* g = new PathFindingGrid(stream, nullptr);
	if ((long long)g->GetWidth() * g->GetHeight() > gamelimits::MaxWalkGridTiles || g->GetWidth() < 0)
		std::abort();
	return g;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 16))
		return 0;
	Input in{data, size, 0};
	PathFindingGrid* grids[2];
	grids[0] = grid(in.bytes(in.u16()));
	grids[1] = grid(in.bytes(in.u16()));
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

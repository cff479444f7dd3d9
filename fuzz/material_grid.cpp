// Loads a material grid from arbitrary bytes as its resource, then walks its tiles and
// converts positions. Aborts when a grid holds more tiles than its cap or answers for a
// tile outside itself.
#include "game/io/BufferStream.h"
#include "game/world/MaterialGrid.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	BufferStream stream(BufferStream::MODE_READ, (int)size, const_cast<uint8_t*>(data));
	MaterialGrid grid;
	grid.Load(stream);
	if ((long long)grid.GetColumns() * grid.GetRows() > MaterialGrid::MaxTiles || grid.GetColumns() < 0)
		std::abort();
	if (grid.GetTileMaterial(-1, 0) != -1 || grid.GetTileMaterial(grid.GetColumns(), 0) != -1 ||
		grid.GetTileMaterial(0, grid.GetRows()) != -1)
		std::abort();
	volatile long long sink = 0;
	for (int r = 0; r < grid.GetRows() && r < 64; ++r)
		for (int c = 0; c < grid.GetColumns() && c < 64; ++c)
			sink = sink + grid.GetTileMaterial(c, r);
	int x = 0, y = 0, c = 0, r = 0;
	grid.TileToWorldPosition(grid.GetColumns(), grid.GetRows(), x, y);
	grid.WorldToTilePosition(x, y, c, r);
	grid.WorldToTilePosition(-0x7FFFFFFF, 0x7FFFFFFF, c, r);
	sink = sink + c + r;
	return 0;
}

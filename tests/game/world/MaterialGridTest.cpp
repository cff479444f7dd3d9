#include "game/world/MaterialGrid.h"

#include "game/io/BufferStream.h"
#include "tests/game/support/GameContent.h"
#include "tools/writers/GridResourceWriter.h"

#include <gtest/gtest.h>

namespace
{

using kvtest::GridResourceWriter;

void load(MaterialGrid& grid, const std::string& bytes)
{
	BufferStream s(BufferStream::MODE_READ, (int)bytes.size(), const_cast<char*>(bytes.data()));
	grid.Load(s);
}

GridResourceWriter sample()
{
	GridResourceWriter w;
	w.OriginX = GridResourceWriter::fixed(100);
	w.OriginY = GridResourceWriter::fixed(200);
	w.TileSize = 10;
	w.Columns = 4;
	w.Rows = 5;
	for (int i = 0; i < 20; ++i)
		w.Ids.push_back(100 + i);
	return w;
}

TEST(MaterialGrid, ConvertsBetweenTilesAndWorldAndAnswersTileMaterials)
{
	MaterialGrid grid;
	load(grid, sample().build());
	EXPECT_EQ(10, grid.GetTileSize());
	int x = 0, y = 0, c = 0, r = 0;
	grid.TileToWorldPosition(2, 3, x, y);
	EXPECT_EQ(120, x);
	EXPECT_EQ(230, y);
	const struct
	{
		int x, y, column, row;
	} cases[] = {{124, 234, 2, 3}, {125, 235, 3, 4}, {94, 200, 0, 0}, {100, 194, 0, 0}};
	for (const auto& t : cases)
	{
		grid.WorldToTilePosition(t.x, t.y, c, r);
		EXPECT_EQ(t.column, c) << t.x;
		EXPECT_EQ(t.row, r) << t.y;
	}
	EXPECT_EQ(100 + 2 + 3 * 4, grid.GetTileMaterial(2, 3));
	EXPECT_EQ(-1, grid.GetTileMaterial(4, 0));
	EXPECT_EQ(-1, grid.GetTileMaterial(0, -1));
	EXPECT_EQ(-1, grid.GetTileMaterial(0, 5));

	GridResourceWriter negative = sample();
	negative.OriginX = -98304;
	load(grid, negative.build());
	grid.TileToWorldPosition(0, 0, x, y);
	EXPECT_EQ(-1, x) << "-1.5 keeps its integer part";
}

TEST(MaterialGrid, CutHugeAndNegativeResourcesGiveZeroFilledOrEmptyGrids)
{
	MaterialGrid grid;
	// cut inside the identifiers: the missing tiles read 0
	GridResourceWriter cut = sample();
	cut.Ids.resize(6);
	load(grid, cut.build());
	EXPECT_EQ(105, grid.GetTileMaterial(1, 1));
	EXPECT_EQ(0, grid.GetTileMaterial(2, 1));
	EXPECT_EQ(0, grid.GetTileMaterial(3, 4));

	const struct
	{
		const char* what;
		int32_t columns, rows;
	} empties[] = {{"negative columns", -4, 5}, {"negative both", -70000, -70000}, {"past the cap", 65536, 65536},
		{"product wrapping 32 bits", 0x10000, 0x10001}};
	for (const auto& e : empties)
	{
		SCOPED_TRACE(e.what);
		GridResourceWriter w = sample();
		w.Columns = e.columns;
		w.Rows = e.rows;
		load(grid, w.build());
		EXPECT_EQ(0, grid.GetColumns());
		EXPECT_EQ(-1, grid.GetTileMaterial(0, 0));
	}

	// nothing at all: tile size 0 maps every point nowhere
	load(grid, std::string());
	int c = 7, r = 7;
	grid.WorldToTilePosition(5, 5, c, r);
	EXPECT_EQ(-1, c);
	EXPECT_EQ(-1, r);
	// far tiles of a big tile size compute in 64 bits
	GridResourceWriter big = sample();
	big.TileSize = 0x40000000;
	load(grid, big.build());
	grid.WorldToTilePosition(0x7FFFFFFF, -0x7FFFFFFF, c, r);
	EXPECT_EQ(2, c);
	EXPECT_EQ(-1, r);
}

class MaterialGridResourceTest : public kvtest::GameContent
{
};

TEST_F(MaterialGridResourceTest, LoadsFromTheResourceTable)
{
	kvtest::ResourceTableWriter t;
	t.add("data/world/grid.bin");
	startTable(t);
	write("data/world/grid.bin", sample().build());
	MaterialGrid grid;
	grid.Load(0);
	EXPECT_EQ(119, grid.GetTileMaterial(3, 4));
	grid.Load(57);
	EXPECT_EQ(-1, grid.GetTileMaterial(0, 0)) << "a missing resource reads as an empty grid";
}

} // namespace

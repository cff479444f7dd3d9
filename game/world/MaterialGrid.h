#ifndef GAME_WORLD_MATERIALGRID_H_INCLUDED
#define GAME_WORLD_MATERIALGRID_H_INCLUDED

class Stream;

//! A grid of square tiles over world x and y with one material identifier per tile,
//! loaded from a big-endian resource.
class MaterialGrid
{
public:
	//! The most tiles a grid holds; a resource asking for more loads as an empty grid.
	static constexpr long long MaxTiles = 1LL << 24;

	MaterialGrid();
	virtual ~MaterialGrid();

	void Load(int resourceId);
	//! Reads the resource's bytes from a stream positioned at its start.
	void Load(Stream& stream);
	void TileToWorldPosition(int column, int row, int& x, int& y) const;
	//! (-1, -1) on a grid without tile size.
	void WorldToTilePosition(int x, int y, int& column, int& row) const;
	//! -1 outside the grid.
	int GetTileMaterial(int column, int row) const;
	int GetTileSize() const { return m_tileSize; }
	int GetColumns() const { return m_columns; }
	int GetRows() const { return m_rows; }

private:
	void Release();

	int m_originX;
	int m_originY;
	int m_tileSize;
	int m_columns;
	int m_rows;
	int* m_ids;
};

#endif

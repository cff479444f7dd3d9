#include "game/world/MaterialGrid.h"

#include "game/io/DataStream.h"
#include "game/io/ResStream.h"
#include "game/memory/MemoryHooks.h"

MaterialGrid::MaterialGrid() : m_originX(0), m_originY(0), m_tileSize(0), m_columns(0), m_rows(0), m_ids(nullptr) {}

MaterialGrid::~MaterialGrid()
{
	Release();
}

void MaterialGrid::Release()
{
	CustomFree(m_ids);
	m_ids = nullptr;
}

void MaterialGrid::Load(int resourceId)
{
	ResStream res(resourceId);
	Load(res);
}

void MaterialGrid::Load(Stream& stream)
{
	Release();
	DataStream in(stream, DataStream::ENDIAN_BIG);
	m_originX = in.ReadInt() / 65536;
	m_originY = in.ReadInt() / 65536;
	m_tileSize = in.ReadInt();
	m_columns = in.ReadInt();
	m_rows = in.ReadInt();
	const long long tiles = (long long)m_columns * m_rows;
	// counts from the resource size the table: refuse what no grid of the game needs
	if (m_columns <= 0 || m_rows <= 0 || tiles > MaxTiles)
	{
		m_columns = 0;
		m_rows = 0;
		return;
	}
	m_ids = static_cast<int*>(CustomAlloc((unsigned)(tiles * sizeof(int))));
	if (!m_ids)
	{
		m_columns = 0;
		m_rows = 0;
		return;
	}
	// a short resource leaves the rest zero: only what the stream still holds is read
	long long available = tiles;
	const int size = in.Size();
	const int at = in.Tell();
	if (size >= 0 && at >= 0)
		available = size > at ? (size - at) / 4 : 0;
	const long long n = available < tiles ? available : tiles;
	for (long long i = 0; i < n; ++i)
		m_ids[i] = in.ReadInt();
}

void MaterialGrid::TileToWorldPosition(int column, int row, int& x, int& y) const
{
	// in 64 bits: the products of a far tile must not overflow on the way
	x = (int)((long long)m_originX + (long long)column * m_tileSize);
	y = (int)((long long)m_originY + (long long)row * m_tileSize);
}

void MaterialGrid::WorldToTilePosition(int x, int y, int& column, int& row) const
{
	if (m_tileSize == 0)
	{
		column = -1;
		row = -1;
		return;
	}
	column = (int)((m_tileSize / 2 + (long long)x - m_originX) / m_tileSize);
	row = (int)((m_tileSize / 2 + (long long)y - m_originY) / m_tileSize);
}

int MaterialGrid::GetTileMaterial(int column, int row) const
{
	if (!m_ids || column < 0 || column >= m_columns || row < 0 || row >= m_rows)
		return -1;
	return m_ids[column + (long long)row * m_columns];
}

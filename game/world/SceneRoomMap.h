#ifndef GAME_WORLD_SCENEROOMMAP_H_INCLUDED
#define GAME_WORLD_SCENEROOMMAP_H_INCLUDED

#include "engine/core/vector3d.h"

class CustomSceneManager;
class DataStream;
class SceneRoom;
class Stream;

//! A node of a hierarchical grid over cells of type T, EmptyValue meaning "nothing here".
template <class T, T EmptyValue>
class HierarchicalGridNode
{
public:
	enum
	{
		TypeLeaf = 1,
		TypeQuad = 2
	};

	HierarchicalGridNode(short a = 0, short b = 0) : A(a), B(b) {}
	virtual ~HierarchicalGridNode() {}
	virtual int GetType() const = 0;
	//! The cell at (x, z) from the node's own corner.
	virtual T Get(int x, int z) const = 0;
	virtual void Export(DataStream& out) const = 0;

	//! A leaf's width and height in cells; a quad node's split column and row.
	short A;
	short B;
};

//! A dense block of cells, row-major with z as the row.
template <class T, T EmptyValue>
class HierarchicalGridNode_Grid : public HierarchicalGridNode<T, EmptyValue>
{
public:
	//! Takes the cells (width × height, from new[]).
	HierarchicalGridNode_Grid(short width, short height, T* cells);
	~HierarchicalGridNode_Grid() override;
	int GetType() const override { return HierarchicalGridNode<T, EmptyValue>::TypeLeaf; }
	T Get(int x, int z) const override;
	void Export(DataStream& out) const override;

	T* Cells;
};

//! A node split in four at (A, B): children 0 and 1 above row B, 1 and 3 right of column A.
template <class T, T EmptyValue>
class HierarchicalGridNode_Quad : public HierarchicalGridNode<T, EmptyValue>
{
public:
	HierarchicalGridNode_Quad(short splitX, short splitZ);
	//! Reads a quad body; a damaged body leaves the rest of the tree absent and sets the stream's
	//! reader aside (see Damaged).
	HierarchicalGridNode_Quad(DataStream& in, int depth = 0);
	~HierarchicalGridNode_Quad() override;
	int GetType() const override { return HierarchicalGridNode<T, EmptyValue>::TypeQuad; }
	T Get(int x, int z) const override;
	void Export(DataStream& out) const override;

	//! The node for a rectangle of a cell array (rowStep cells from row to row), or null when
	//! the rectangle holds nothing.
	static HierarchicalGridNode<T, EmptyValue>* CreateNode(const T* cells, int rowStep, int width, int height);

	HierarchicalGridNode<T, EmptyValue>* Children[4];
	//! Reading stopped on a body that breaks the format's rules.
	bool Damaged;

private:
	void Read(DataStream& in, int depth);
};

//! The root of a room tile map.
template <class T, T EmptyValue>
class HGrid : public HierarchicalGridNode_Quad<T, EmptyValue>
{
public:
	HGrid(short splitX, short splitZ) : HierarchicalGridNode_Quad<T, EmptyValue>(splitX, splitZ) {}
	explicit HGrid(DataStream& in) : HierarchicalGridNode_Quad<T, EmptyValue>(in, 0) {}
	~HGrid() override {}
};

//! Which room holds a point, by tiles over the level's x/z extent. Cells hold indices into the
//! scene manager's room list, read unsigned so that 0 to 254 are rooms and 0xFF none.
class SceneRoomMap
{
public:
	typedef unsigned char Cell;
	static constexpr Cell NoRoom = 0xFF;
	typedef HierarchicalGridNode<Cell, NoRoom> Node;
	typedef HierarchicalGridNode_Grid<Cell, NoRoom> Leaf;
	typedef HierarchicalGridNode_Quad<Cell, NoRoom> Quad;
	typedef HGrid<Cell, NoRoom> Root;

	//! The cells a leaf may hold, also what LoadFromRooms builds at most.
	static constexpr int MaxSide = 32767;

	explicit SceneRoomMap(CustomSceneManager* manager);
	virtual ~SceneRoomMap();

	void LoadFromFile(int resourceId);
	//! Reads the "_room" resource from a stream at its start.
	void Load(Stream& stream);
	void LoadFromRooms(int tileSize);
	//! Writes the header and the tree as LoadFromFile reads them.
	void Export(DataStream& out) const;

	SceneRoom* PickRoom(const ruv::core::vector3df& p) const;
	void SnapBetweenTilesX(ruv::core::vector3df& p) const;
	void SnapBetweenTilesZ(ruv::core::vector3df& p) const;
	ruv::core::vector3df TileToWorldPosition(int x, int z) const;
	//! False, with x and z -1, on a map without tile size or for a coordinate no tile index holds.
	bool WorldToTilePosition(const ruv::core::vector3df& p, int& x, int& z) const;
	//! The index of the room under the tile, or -1.
	int ComputeTile(int x, int z, float bottom, float top) const;

	int GetWidth() const { return Width; }
	int GetHeight() const { return Height; }
	int GetTileSize() const { return TileSize; }
	const Root* GetRoot() const { return RootNode; }
	//! The cell value at a tile, NoRoom outside the map.
	Cell GetCell(int x, int z) const;

private:
	//! The tile index of one coordinate; false when there is none.
	bool TileIndex(float v, float origin, int& index) const;
	//! Moves one coordinate onto the nearest border of its tile.
	void SnapBetweenTiles(float& v, float origin) const;

	CustomSceneManager* Manager;
	float OriginX;
	float OriginY;
	float OriginZ;
	int TileSize;
	int Width;
	int Height;
	Root* RootNode;
	//! A cell naming a room past the list was reported once.
	mutable bool BadCellLogged;
};

#endif

#include "game/world/SceneRoomMap.h"

#include "engine/os/os.h"
#include "game/io/DataStream.h"
#include "game/io/ResStream.h"
#include "game/memory/GameLimits.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

using namespace ruv;

namespace
{

// Cells of one leaf when the stream cannot tell how many bytes it still holds.
const long long UnsizedLeafCap = 1 << 16;

long long bytesLeft(DataStream& in)
{
	const int size = in.Size();
	const int at = in.Tell();
	if (size < 0 || at < 0)
		return -1;
	return size > at ? size - at : 0;
}

//! A float origin as the file's integer, clamped to what an int holds.
int asInt(float v)
{
	if (!(v > -2147483648.0f))
		return v < 0 ? -2147483647 - 1 : 0;
	return v < 2147483647.0f ? (int)v : 2147483647;
}

} // namespace

// --- leaf

template <class T, T E>
HierarchicalGridNode_Grid<T, E>::HierarchicalGridNode_Grid(short width, short height, T* cells)
	: HierarchicalGridNode<T, E>(width, height), Cells(cells)
{
}

template <class T, T E>
HierarchicalGridNode_Grid<T, E>::~HierarchicalGridNode_Grid()
{
	delete[] Cells;
}

template <class T, T E>
T HierarchicalGridNode_Grid<T, E>::Get(int x, int z) const
{
	// a leaf read from a file may be smaller than the quadrant it stands for
	if (x < 0 || z < 0 || x >= this->A || z >= this->B || !Cells)
		return E;
	return Cells[x + z * this->A];
}

template <class T, T E>
void HierarchicalGridNode_Grid<T, E>::Export(DataStream& out) const
{
	out.WriteShort(this->A);
	out.WriteShort(this->B);
	const int n = (int)this->A * this->B;
	if (n > 0 && Cells)
		out.Write(Cells, n * (int)sizeof(T));
}

// --- quad

template <class T, T E>
HierarchicalGridNode_Quad<T, E>::HierarchicalGridNode_Quad(short splitX, short splitZ)
	: HierarchicalGridNode<T, E>(splitX, splitZ), Children(), Damaged(false)
{
}

template <class T, T E>
HierarchicalGridNode_Quad<T, E>::HierarchicalGridNode_Quad(DataStream& in, int depth)
	: HierarchicalGridNode<T, E>(0, 0), Children(), Damaged(false)
{
	Read(in, depth);
}

template <class T, T E>
HierarchicalGridNode_Quad<T, E>::~HierarchicalGridNode_Quad()
{
	for (HierarchicalGridNode<T, E>* c : Children)
		delete c;
}

template <class T, T E>
void HierarchicalGridNode_Quad<T, E>::Read(DataStream& in, int depth)
{
	this->A = in.ReadShort();
	this->B = in.ReadShort();
	for (int i = 0; i < 4 && !Damaged; ++i)
	{
		const int type = in.ReadUnsignedByte();
		if (type == HierarchicalGridNode<T, E>::TypeLeaf)
		{
			const short w = in.ReadShort();
			const short h = in.ReadShort();
			const long long n = (long long)w * h;
			const long long left = bytesLeft(in);
			// a size from the file drives the allocation: no negative side, nothing past the bytes
			// the stream still holds
			if (w < 0 || h < 0 || n * (long long)sizeof(T) > (left < 0 ? UnsizedLeafCap : left))
			{
				Damaged = true;
				break;
			}
			T* cells = n > 0 ? new (std::nothrow) T[(size_t)n] : nullptr;
			if (n > 0 && (!cells || in.Read(cells, (int)(n * sizeof(T))) != (int)(n * sizeof(T))))
			{
				delete[] cells;
				Damaged = true;
				break;
			}
			Children[i] = new HierarchicalGridNode_Grid<T, E>(w, h, cells);
		}
		else if (type == HierarchicalGridNode<T, E>::TypeQuad)
		{
			// nesting from the file drives the recursion
			if (depth + 1 >= gamelimits::MaxRoomMapDepth)
			{
				Damaged = true;
				break;
			}
			HierarchicalGridNode_Quad<T, E>* q = new HierarchicalGridNode_Quad<T, E>(in, depth + 1);
			Children[i] = q;
			Damaged = q->Damaged;
		}
		// 0: no child; other types leave the child absent and read nothing more of it
	}
}

template <class T, T E>
T HierarchicalGridNode_Quad<T, E>::Get(int x, int z) const
{
	const bool right = x >= this->A;
	const bool below = z >= this->B;
	const HierarchicalGridNode<T, E>* c = Children[(right ? 1 : 0) + (below ? 2 : 0)];
	if (!c)
		return E;
	// the split comes from the file and may be negative: a far cell past it is no cell
	const long long cx = right ? (long long)x - this->A : x, cz = below ? (long long)z - this->B : z;
	if (cx > INT_MAX || cz > INT_MAX)
		return E;
	return c->Get((int)cx, (int)cz);
}

template <class T, T E>
void HierarchicalGridNode_Quad<T, E>::Export(DataStream& out) const
{
	out.WriteShort(this->A);
	out.WriteShort(this->B);
	for (const HierarchicalGridNode<T, E>* c : Children)
	{
		out.WriteByte(c ? c->GetType() : 0);
		if (c)
			c->Export(out);
	}
}

template <class T, T E>
HierarchicalGridNode<T, E>* HierarchicalGridNode_Quad<T, E>::CreateNode(const T* cells, int rowStep, int width,
	int height)
{
	if (width <= 0 || height <= 0 || width > SceneRoomMap::MaxSide || height > SceneRoomMap::MaxSide)
		return nullptr;
	long long empty = 0, full = 0;
	for (int z = 0; z < height; ++z)
		for (int x = 0; x < width; ++x)
			(cells[x + (long long)z * rowStep] == E ? empty : full)++;
	if (full == 0)
		return nullptr;
	if (empty < 72)
	{
		T* copy = new T[(size_t)width * height];
		for (int z = 0; z < height; ++z)
			std::memcpy(copy + (size_t)z * width, cells + (long long)z * rowStep, (size_t)width * sizeof(T));
		return new HierarchicalGridNode_Grid<T, E>((short)width, (short)height, copy);
	}
	const int sx = width / 2, sz = height / 2;
	HierarchicalGridNode_Quad<T, E>* q = new HierarchicalGridNode_Quad<T, E>((short)sx, (short)sz);
	q->Children[0] = CreateNode(cells, rowStep, sx, sz);
	q->Children[1] = CreateNode(cells + sx, rowStep, width - sx, sz);
	q->Children[2] = CreateNode(cells + (long long)sz * rowStep, rowStep, sx, height - sz);
	q->Children[3] = CreateNode(cells + (long long)sz * rowStep + sx, rowStep, width - sx, height - sz);
	return q;
}

template class HierarchicalGridNode_Grid<SceneRoomMap::Cell, SceneRoomMap::NoRoom>;
template class HierarchicalGridNode_Quad<SceneRoomMap::Cell, SceneRoomMap::NoRoom>;

// --- the map

SceneRoomMap::SceneRoomMap(CustomSceneManager* manager)
	: Manager(manager), OriginX(0), OriginY(0), OriginZ(0), TileSize(0), Width(0), Height(0), RootNode(nullptr),
	  BadCellLogged(false)
{
}

SceneRoomMap::~SceneRoomMap()
{
	delete RootNode;
}

void SceneRoomMap::LoadFromFile(int resourceId)
{
	ResStream res(resourceId);
	Load(res);
}

void SceneRoomMap::Load(Stream& stream)
{
	delete RootNode;
	RootNode = nullptr;
	DataStream in(stream, DataStream::ENDIAN_BIG);
	Width = in.ReadInt();
	Height = in.ReadInt();
	TileSize = in.ReadInt();
	OriginX = (float)in.ReadInt();
	OriginY = (float)in.ReadInt();
	OriginZ = (float)in.ReadInt();
	// the header drives every pick: sizes the tree's 16-bit fields cannot split, or no tile size,
	// give a map without rooms, as a map built from the rooms would be
	if (Width < 0 || Height < 0 || Width > MaxSide || Height > MaxSide || TileSize <= 0)
	{
		os::Printer::log("Room tile map: its sizes are past what the map can hold; it has no rooms", ELL_WARNING);
		Width = Height = 0;
		return;
	}
	RootNode = new Root(in);
	if (RootNode->Damaged)
		os::Printer::log("Room tile map damaged: the tree is read up to the damage", ELL_WARNING);
}

bool SceneRoomMap::TileIndex(float v, float origin, int& index) const
{
	// a tile size of 0 or less would divide by zero in every pick and snap
	if (TileSize <= 0)
		return false;
	const float sum = v - origin + (float)(TileSize / 2);
	// NaN, and coordinates past int range, have no tile
	if (!(sum > -2147483648.0f && sum < 2147483648.0f))
		return false;
	long long q = (long long)sum;
	if (q < 0)
		q -= TileSize;
	q /= TileSize;
	if (q < -2147483647LL || q > 2147483647LL)
		return false;
	index = (int)q;
	return true;
}

bool SceneRoomMap::WorldToTilePosition(const core::vector3df& p, int& x, int& z) const
{
	if (TileIndex(p.X, OriginX, x) && TileIndex(p.Z, OriginZ, z))
		return true;
	x = z = -1;
	return false;
}

core::vector3df SceneRoomMap::TileToWorldPosition(int x, int z) const
{
	return core::vector3df(OriginX + (float)((long long)x * TileSize), 0.f,
		OriginZ + (float)((long long)z * TileSize));
}

SceneRoomMap::Cell SceneRoomMap::GetCell(int x, int z) const
{
	if (!RootNode || x < 0 || z < 0 || x >= Width || z >= Height)
		return NoRoom;
	return RootNode->Get(x, z);
}

SceneRoom* SceneRoomMap::PickRoom(const core::vector3df& p) const
{
	int x, z;
	if (!TileIndex(p.X, OriginX, x) || x < 0 || x >= Width)
		return nullptr;
	if (!TileIndex(p.Z, OriginZ, z) || z < 0 || z >= Height)
		return nullptr;
	const Cell c = GetCell(x, z);
	if (c == NoRoom)
		return nullptr;
	if (!Manager || c >= Manager->GetNumRooms())
	{
		if (!BadCellLogged)
			os::Printer::log("Room tile map names a room the level does not have", ELL_WARNING);
		BadCellLogged = true;
		return nullptr;
	}
	return Manager->GetRooms()[c];
}

void SceneRoomMap::SnapBetweenTiles(float& v, float origin) const
{
	int index;
	if (!TileIndex(v, origin, index))
		return;
	const float c = origin + (float)TileSize * (float)index;
	const float half = (float)(TileSize / 2);
	v = c < v ? c + half : c - half;
}

void SceneRoomMap::SnapBetweenTilesX(core::vector3df& p) const
{
	SnapBetweenTiles(p.X, OriginX);
}

void SceneRoomMap::SnapBetweenTilesZ(core::vector3df& p) const
{
	SnapBetweenTiles(p.Z, OriginZ);
}

int SceneRoomMap::ComputeTile(int x, int z, float bottom, float top) const
{
	if (!Manager)
		return -1;
	const core::vector3df start(OriginX + (float)x * TileSize, top, OriginZ + (float)z * TileSize);
	const core::vector3df ray(0, bottom - top, 0);
	SceneRoom** rooms = Manager->GetRooms();
	for (int i = 0; i < Manager->GetNumRooms(); ++i)
	{
		if (rooms[i]->GetType() != 0)
			continue;
		float distance;
		core::triangle3df triangle;
		core::vector3df point;
		if (Manager->CollideRay(rooms[i], start, ray, distance, triangle, point))
			return i;
	}
	return -1;
}

void SceneRoomMap::LoadFromRooms(int tileSize)
{
	delete RootNode;
	RootNode = nullptr;
	TileSize = tileSize;
	Width = Height = 0;
	if (!Manager || tileSize <= 0)
		return;
	const core::aabbox3df box = Manager->GetGlobalBox();
	OriginX = box.minCorner.X;
	OriginY = box.minCorner.Y;
	OriginZ = box.minCorner.Z;
	const float w = (box.maxCorner.X - box.minCorner.X) / (float)tileSize;
	const float h = (box.maxCorner.Z - box.minCorner.Z) / (float)tileSize;
	// the split fields of the tree are 16 bits
	if (!(w >= 0 && h >= 0 && w <= MaxSide && h <= MaxSide))
	{
		os::Printer::log("Room tile map: the level is too wide for its tile size", ELL_WARNING);
		return;
	}
	Width = (int)w;
	Height = (int)h;
	const float top = box.maxCorner.Y + 0.5f, bottom = box.minCorner.Y - 0.5f;
	Cell* cells = new Cell[(size_t)Width * Height + 1];
	bool tooMany = false;
	for (int z = 0; z < Height; ++z)
		for (int x = 0; x < Width; ++x)
		{
			const int r = ComputeTile(x, z, bottom, top);
			// 0xFF is "no room": rooms from index 255 on cannot be stored
			tooMany = tooMany || r >= NoRoom;
			cells[x + (size_t)z * Width] = (r < 0 || r >= NoRoom) ? NoRoom : (Cell)r;
		}
	if (tooMany)
		os::Printer::log("Room tile map: rooms past 254 are left out", ELL_WARNING);
	RootNode = new Root((short)(Width / 2), (short)(Height / 2));
	const int sx = Width / 2, sz = Height / 2;
	RootNode->Children[0] = Quad::CreateNode(cells, Width, sx, sz);
	RootNode->Children[1] = Quad::CreateNode(cells + sx, Width, Width - sx, sz);
	RootNode->Children[2] = Quad::CreateNode(cells + (size_t)sz * Width, Width, sx, Height - sz);
	RootNode->Children[3] = Quad::CreateNode(cells + (size_t)sz * Width + sx, Width, Width - sx, Height - sz);
	delete[] cells;
}

void SceneRoomMap::Export(DataStream& out) const
{
	out.WriteInt(Width);
	out.WriteInt(Height);
	out.WriteInt(TileSize);
	out.WriteInt(asInt(OriginX));
	out.WriteInt(asInt(OriginY));
	out.WriteInt(asInt(OriginZ));
	if (RootNode)
		RootNode->Export(out);
	else
		Root(0, 0).Export(out);
}

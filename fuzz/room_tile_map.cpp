// Loads arbitrary bytes as a room tile map over a level of three rooms, picks and snaps
// 64 points and far picks toward the ends of the int range (past any split the file gives),
// exports the map and reads the export back. Aborts when a map keeps sizes its 16-bit tree
// cannot split, when a pick names no room of the level or picks outside the map's tiles, when a
// snap moves a coordinate past its tile's border, or when the reread map answers another room for
// any tile.
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoomMap.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

CustomSceneManager* level()
{
	static CustomSceneManager* smgr = [] {
		CustomSceneManager* m = new CustomSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
		ruv::scene::ISceneNode* root = m->addEmptySceneNode();
		for (const char* name : {"room_a", "room_b", "room_c"})
			m->addEmptySceneNode(root)->setName(name);
		m->CreateRoomsAndPortals(root);
		return m;
	}();
	return smgr;
}

float coordinate(const uint8_t* data, size_t size, size_t i)
{
	if (size < 4)
		return (float)i * 37.f - 500.f;
	float f;
	uint8_t b[4];
	for (int k = 0; k < 4; ++k)
		b[k] = data[(i * 4 + (size_t)k) % size];
	std::memcpy(&f, b, 4);
	return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	CustomSceneManager* smgr = level();
	BufferStream in(BufferStream::MODE_READ, (int)size, const_cast<uint8_t*>(data));
	SceneRoomMap map(smgr);
	map.Load(in);
	if (map.GetWidth() < 0 || map.GetHeight() < 0 || map.GetWidth() > SceneRoomMap::MaxSide ||
		map.GetHeight() > SceneRoomMap::MaxSide)
		std::abort();
	// far picks: the last tiles a float reaches below int range, and beyond it
	const float far[] = {2147483000.f, -2147483000.f, 1e30f, -1e30f, 65535.f, 32767.f};
	for (float fx : far)
		for (float fz : far)
		{
			const ruv::core::vector3df p(fx, 0, fz);
			int x = 0, z = 0;
			const bool tiled = map.WorldToTilePosition(p, x, z);
			SceneRoom* r = map.PickRoom(p);
			if (r && (!tiled || x < 0 || z < 0 || x >= map.GetWidth() || z >= map.GetHeight()))
				std::abort();
			if (tiled && map.GetCell(x, z) != SceneRoomMap::NoRoom &&
				(x < 0 || z < 0 || x >= map.GetWidth() || z >= map.GetHeight()))
				std::abort();
		}
	for (size_t i = 0; i < 64; ++i)
	{
		ruv::core::vector3df p(coordinate(data, size, i * 2), 0, coordinate(data, size, i * 2 + 1));
		if (i < 16)
			p = map.TileToWorldPosition((int)i % 4, (int)i / 4);
		SceneRoom* r = map.PickRoom(p);
		if (r && r != smgr->GetRooms()[0] && r != smgr->GetRooms()[1] && r != smgr->GetRooms()[2])
			std::abort();
		// a snap lands on the border of the point's tile: no farther than a tile, give or take
		// the float rounding of coordinates this large
		ruv::core::vector3df q = p;
		map.SnapBetweenTilesX(q);
		map.SnapBetweenTilesZ(q);
		const ruv::core::vector3df o = map.TileToWorldPosition(0, 0);
		const float tile = std::fabs((float)map.GetTileSize());
		if (std::isfinite(p.X) && std::isfinite(q.X) &&
			std::fabs(q.X - p.X) > tile + 1.f + 1e-5f * (std::fabs(p.X) + std::fabs(o.X)))
			std::abort();
		if (std::isfinite(p.Z) && std::isfinite(q.Z) &&
			std::fabs(q.Z - p.Z) > tile + 1.f + 1e-5f * (std::fabs(p.Z) + std::fabs(o.Z)))
			std::abort();
	}
	BufferStream out(BufferStream::MODE_WRITE, 0, nullptr);
	{
		DataStream d(out, DataStream::ENDIAN_BIG);
		map.Export(d);
	}
	out.Seek(0, 0);
	SceneRoomMap again(smgr);
	again.Load(out);
	for (int z = 0; z < map.GetHeight() && z < 64; ++z)
		for (int x = 0; x < map.GetWidth() && x < 64; ++x)
			if (map.GetCell(x, z) != again.GetCell(x, z))
				std::abort();
	return 0;
}

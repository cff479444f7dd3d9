// The room tile map read from written "_room" resources, damaged ones included.
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/SceneRoomMap.h"
#include "tools/writers/RoomMapWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

using namespace ruv;
using kvtest::RoomMapWriter;
using N = RoomMapWriter::Node;

namespace
{

class SceneRoomMapTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Smgr = new CustomSceneManager(nullptr, nullptr, nullptr, nullptr, nullptr);
		scene::ISceneNode* root = Smgr->addEmptySceneNode();
		for (const char* name : {"room_a", "room_b", "room_c"})
			Smgr->addEmptySceneNode(root)->setName(name);
		Smgr->CreateRoomsAndPortals(root);
		ASSERT_EQ(3, Smgr->GetNumRooms());
	}
	void TearDown() override { Smgr->drop(); }

	SceneRoomMap* load(const std::string& bytes)
	{
		Bytes = bytes;
		BufferStream in(BufferStream::MODE_READ, (int)Bytes.size(), &Bytes[0]);
		SceneRoomMap* map = new SceneRoomMap(Smgr);
		map->Load(in);
		return map;
	}
	SceneRoom* room(int i) const { return Smgr->GetRooms()[i]; }

	CustomSceneManager* Smgr = nullptr;
	std::string Bytes;
};

//! 4 × 4 tiles of 100 from (0, 0): column x holds room x % 3, the last row none.
RoomMapWriter fourByFour()
{
	RoomMapWriter m;
	m.Width = m.Height = 4;
	m.TileSize = 100;
	for (int z = 0; z < 4; ++z)
		for (int x = 0; x < 4; ++x)
			m.Cells.push_back(z == 3 ? RoomMapWriter::NoRoom : (uint8_t)(x % 3));
	return m;
}

TEST_F(SceneRoomMapTest, PicksTheRoomOfTheTileAndNothingOutside)
{
	std::unique_ptr<SceneRoomMap> map(load(fourByFour().build()));
	EXPECT_EQ(room(0), map->PickRoom(core::vector3df(0, 0, 0)));
	EXPECT_EQ(room(2), map->PickRoom(core::vector3df(220, 999, 180)));
	EXPECT_EQ(room(0), map->PickRoom(core::vector3df(300, 0, 100)));
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(100, 0, 300))) << "a cell of no room";
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(400, 0, 0))) << "past the width";
	// tile 0 reaches half a tile left of the origin, and by the truncation less than one unit more
	EXPECT_EQ(room(0), map->PickRoom(core::vector3df(-50, 0, 0)));
	EXPECT_EQ(room(0), map->PickRoom(core::vector3df(-50.5f, 0, 0)));
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(-51, 0, 0)));
	int x, z;
	ASSERT_TRUE(map->WorldToTilePosition(core::vector3df(-151, 0, 149), x, z));
	EXPECT_EQ(-2, x);
	EXPECT_EQ(1, z);
	EXPECT_EQ(core::vector3df(300, 0, 200), map->TileToWorldPosition(3, 2));
}

TEST_F(SceneRoomMapTest, SnapsToTheTileBorderOnThePointsSide)
{
	std::unique_ptr<SceneRoomMap> map(load(fourByFour().build()));
	core::vector3df p(100, 7, 130);
	map->SnapBetweenTilesX(p);
	EXPECT_EQ(core::vector3df(50, 7, 130), p) << "at a centre: half a tile toward -x";
	p.set(120, 7, 130);
	map->SnapBetweenTilesX(p);
	map->SnapBetweenTilesZ(p);
	EXPECT_EQ(core::vector3df(150, 7, 150), p);
}

TEST_F(SceneRoomMapTest, CellsAreUnsignedAndNameOnlyRoomsOfTheLevel)
{
	RoomMapWriter m = fourByFour();
	// 200 was a negative index when cells were signed; 3 and 254 lie past the three rooms
	std::unique_ptr<SceneRoomMap> map(
		load(m.build(N::quad(2, 2, {N::leaf(2, 2, {2, 200, 254, 0xFF}), N::leaf(2, 1, {3, 1})}))));
	EXPECT_EQ(room(2), map->PickRoom(core::vector3df(0, 0, 0)));
	EXPECT_EQ(200, map->GetCell(1, 0));
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(100, 0, 0)));
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(0, 0, 100)));
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(100, 0, 100)));
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(200, 0, 0)));
	EXPECT_EQ(room(1), map->PickRoom(core::vector3df(300, 0, 0)));
	// the second leaf is one row high: its second row answers none
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(300, 0, 100)));
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(0, 0, 200))) << "absent child";
}

TEST_F(SceneRoomMapTest, DamagedTreesLoadUpToTheDamage)
{
	RoomMapWriter m = fourByFour();
	N unknown = N::none();
	unknown.type = 3;
	struct Case
	{
		const char* what;
		std::string bytes;
		SceneRoomMap::Cell cell00, cell30, cell03;
	};
	const Case cases[] = {
		{"unknown type skipped alone", m.build(N::quad(2, 2, {unknown, N::leaf(2, 2, {1, 1, 1, 1}), N::leaf(2, 2, {2, 2, 2, 2})})),
			0xFF, 1, 2},
		{"leaf past the end", m.build(N::quad(2, 2, {N::leaf(1, 1, {0}), N::leaf(300, 300, {1, 1})})), 0, 0xFF, 0xFF},
		{"negative leaf", m.build(N::quad(2, 2, {N::leaf(1, 1, {0}), N::leaf(-2, 2, {})})), 0, 0xFF, 0xFF},
		{"31 quads deep", m.build(N::quad(2, 2, {RoomMapWriter::nested(30, 1)})), 1, 0xFF, 0xFF},
		{"33 quads deep", m.build(N::quad(2, 2, {RoomMapWriter::nested(32, 1)})), 0xFF, 0xFF, 0xFF},
		{"no tree", m.build(N::quad(2, 2, {})).substr(0, 24), 0xFF, 0xFF, 0xFF},
	};
	for (const Case& c : cases)
	{
		std::unique_ptr<SceneRoomMap> map(load(c.bytes));
		EXPECT_EQ(c.cell00, map->GetCell(0, 0)) << c.what;
		EXPECT_EQ(c.cell30, map->GetCell(3, 0)) << c.what;
		EXPECT_EQ(c.cell03, map->GetCell(0, 3)) << c.what;
	}
	// every cut of a written map loads without reading past its end
	const std::string whole = m.build();
	for (size_t n = 0; n < whole.size(); ++n)
		std::unique_ptr<SceneRoomMap>(load(whole.substr(0, n)))->PickRoom(core::vector3df(0, 0, 0));
}

TEST_F(SceneRoomMapTest, NoTileSizeOrNoCoordinatePicksAndSnapsNothing)
{
	for (int tile : {0, -100})
	{
		RoomMapWriter m = fourByFour();
		m.TileSize = tile;
		std::unique_ptr<SceneRoomMap> map(load(m.build()));
		EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(0, 0, 0))) << tile;
		core::vector3df p(10, 0, 10);
		map->SnapBetweenTilesX(p);
		map->SnapBetweenTilesZ(p);
		EXPECT_EQ(core::vector3df(10, 0, 10), p) << tile;
	}
	std::unique_ptr<SceneRoomMap> map(load(fourByFour().build()));
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// each coordinate past int range (or NaN) has no tile: no pick, and its snap leaves it
	const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
	for (const core::vector3df& p : {core::vector3df(nan, 0, 0), core::vector3df(0, 0, 3e20f),
			 core::vector3df(-3e20f, 0, 0), core::vector3df(std::numeric_limits<float>::infinity(), 0, 0)})
	{
		EXPECT_EQ(nullptr, map->PickRoom(p));
		core::vector3df q = p;
		map->SnapBetweenTilesX(q);
		map->SnapBetweenTilesZ(q);
		EXPECT_TRUE(same(p.X, q.X) || p.X == 0) << p.X;
		EXPECT_TRUE(same(p.Z, q.Z) || p.Z == 0) << p.Z;
		EXPECT_TRUE(p.X != 0 || q.X == -50) << "a good coordinate still snaps";
	}
}

TEST_F(SceneRoomMapTest, HeadersPastWhatTheTreeSplitsGiveAMapWithoutRooms)
{
	struct Case
	{
		const char* what;
		int32_t width, height;
	};
	// a far pick on a negative split would take the split from a column past int range
	for (const Case c : {Case{"widest int", INT_MAX, 1}, Case{"past 16 bits", 32768, 1}, Case{"negative", -4, 4},
			 Case{"highest int", 1, INT_MAX}})
	{
		RoomMapWriter m;
		m.Width = c.width;
		m.Height = c.height;
		m.TileSize = 1;
		std::unique_ptr<SceneRoomMap> map(
			load(m.build(N::quad(-32768, -32768, {N::none(), N::leaf(1, 1, {0}), N::none(), N::leaf(1, 1, {0})}))));
		EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(2147483000.f, 0, 0))) << c.what;
		EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(0, 0, 2147483000.f))) << c.what;
		EXPECT_EQ(SceneRoomMap::NoRoom, map->GetCell(0, 0)) << c.what;
	}
	// the widest map the tree splits: a far cell past a negative split is no cell
	RoomMapWriter m;
	m.Width = m.Height = SceneRoomMap::MaxSide;
	m.TileSize = 1;
	std::unique_ptr<SceneRoomMap> map(
		load(m.build(N::quad(-32768, -32768, {N::none(), N::leaf(1, 1, {1}), N::none(), N::leaf(1, 1, {2})}))));
	EXPECT_EQ(nullptr, map->PickRoom(core::vector3df(32000, 0, 32000)));
	EXPECT_EQ(SceneRoomMap::NoRoom, map->GetCell(SceneRoomMap::MaxSide - 1, 0));
}

TEST_F(SceneRoomMapTest, CutsRectanglesIntoLeavesBelow72EmptyCells)
{
	std::vector<SceneRoomMap::Cell> cells(12 * 12, 0xFF);
	for (int i = 0; i < 144 - 71; ++i)
		cells[(size_t)i] = 1;
	std::unique_ptr<SceneRoomMap::Node> leaf(SceneRoomMap::Quad::CreateNode(cells.data(), 12, 12, 12));
	ASSERT_TRUE(leaf);
	EXPECT_EQ(SceneRoomMap::Node::TypeLeaf, leaf->GetType()) << "71 empty cells";
	cells[144 - 72] = 0xFF;
	std::unique_ptr<SceneRoomMap::Node> split(SceneRoomMap::Quad::CreateNode(cells.data(), 12, 12, 12));
	ASSERT_TRUE(split);
	EXPECT_EQ(SceneRoomMap::Node::TypeQuad, split->GetType()) << "72 empty cells";
	for (int z = 0; z < 12; ++z)
		for (int x = 0; x < 12; ++x)
			EXPECT_EQ(cells[(size_t)(x + z * 12)], split->Get(x, z));
	// one column wide: split at column 0, so children 0 and 2 are absent
	std::vector<SceneRoomMap::Cell> column(80, 0xFF);
	column[79] = 2;
	std::unique_ptr<SceneRoomMap::Node> narrow(SceneRoomMap::Quad::CreateNode(column.data(), 1, 1, 80));
	const SceneRoomMap::Quad* q = dynamic_cast<const SceneRoomMap::Quad*>(narrow.get());
	ASSERT_TRUE(q);
	EXPECT_EQ(nullptr, q->Children[0]);
	EXPECT_EQ(nullptr, q->Children[2]);
	EXPECT_EQ(2, q->Get(0, 79));
	EXPECT_EQ(nullptr, SceneRoomMap::Quad::CreateNode(column.data(), 1, 1, 0));
}

TEST_F(SceneRoomMapTest, ExportIsWhatTheWriterWritesAndReadsBack)
{
	RoomMapWriter m;
	m.Width = 20;
	m.Height = 14;
	m.TileSize = 50;
	m.OriginX = -300;
	m.OriginY = 12;
	m.OriginZ = 80;
	for (int z = 0; z < m.Height; ++z)
		for (int x = 0; x < m.Width; ++x)
			m.Cells.push_back(x > 8 && x < 16 ? RoomMapWriter::NoRoom : (uint8_t)((x + z) % 3));
	const std::string written = m.build();
	std::unique_ptr<SceneRoomMap> map(load(written));
	BufferStream out(BufferStream::MODE_WRITE, 0, nullptr);
	{
		DataStream d(out, DataStream::ENDIAN_BIG);
		map->Export(d);
	}
	ASSERT_EQ((int)written.size(), out.Size());
	out.Seek(0, 0);
	EXPECT_EQ(written, std::string((const char*)out.GetPtr(), written.size()));
}

} // namespace

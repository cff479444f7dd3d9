// Level frames of the game scene manager through the GL ES driver, headless, pixels read
// back: a written 3 × 3 level of rooms, each floor and ceiling in its own colour.
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CSceneNode.h"
#include "engine/io/CFileSystem.h"
#include "engine/os/os.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/world/CustomCameraSceneNode.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/SceneRoom.h"
#include "game/world/SceneRoomMap.h"
#include "tests/support/GLTest.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/LevelSceneFixtures.h"
#include "tools/writers/RoomMapWriter.h"

#include <map>
#include <memory>
#include <set>
#include <unistd.h>

using namespace ruv;
using namespace ruv::scene;
namespace level = kvtest::level;

namespace
{

class LevelGLTest : public kvtest::GLTest
{
protected:
	int surfaceWidth() const override { return 96; }
	int surfaceHeight() const override { return 64; }

	void SetUp() override
	{
		GLTest::SetUp();
		if (!Context)
			return;
		Dir = kvtest::makeTempDir();
		ASSERT_EQ(0, chdir(Dir.c_str()));
		FileSystem = new io::CFileSystem();
		SVezirariCreationParameters p;
		p.DriverType = video::EDT_OGLES1;
		p.WindowSize = core::dimension2d<s32>(surfaceWidth(), surfaceHeight());
		Driver = video::createOpenGLES1Driver(p, FileSystem);
		ASSERT_NE(nullptr, Driver);
		Cache = new collada::CResFileManager(nullptr);
		Cache->setServices(FileSystem, Driver);
		os::Timer::setTime(0);
		Smgr = new CustomSceneManager(Driver, FileSystem, nullptr, nullptr, nullptr);
		Smgr->Init(nullptr, nullptr);
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		if (Cache)
			Cache->drop();
		if (Driver)
			Driver->drop();
		if (FileSystem)
			FileSystem->drop();
		if (!Dir.empty())
		{
			EXPECT_EQ(0, chdir("/"));
			kvtest::removeTree(Dir);
		}
		GLTest::TearDown();
	}

	//! Writes the scene and builds it under the root; its visual scene's node, whose children
	//! are the file's top nodes.
	ISceneNode* load(const kvtest::BdaeWriter& w, const char* name)
	{
		const std::vector<uint8_t> bytes = w.build();
		kvtest::writeFileBytes(Dir + "/" + name, std::string(bytes.begin(), bytes.end()));
		ISceneNode* root = collada::CColladaDatabase::constructScene(name, false, &collada::CColladaDatabase::DefaultFactory);
		if (!root)
			return nullptr;
		Smgr->getRootSceneNode()->addChild(root);
		root->drop();
		root->updateAbsolutePosition(true);
		if (root->getChildren().empty())
			return nullptr;
		root = *root->getChildren().begin();
		// the level's group nodes get the box of what they hold, in their own space, as the
		// level's model does when it is loaded
		for (ISceneNode* child : root->getChildren())
			if (collada::CSceneNode* group = dynamic_cast<collada::CSceneNode*>(child))
			{
				core::aabbox3df box;
				if (!group->computeBoundingBox(box))
					continue;
				core::matrix4 inverse;
				if (child->getAbsoluteTransformation().getInverse(inverse))
					inverse.transformBoxEx(box);
				const_cast<core::aabbox3df&>(child->getBoundingBox()) = box;
			}
		return root;
	}
	//! The 3 × 3 level cut into rooms.
	void level(const level::Extras& extras = level::Extras())
	{
		ISceneNode* root = load(level::levelScene(Grid, extras), "level.bdae");
		ASSERT_NE(nullptr, root);
		Smgr->CreateRoomsAndPortals(root);
		ASSERT_EQ(9 + (int)extras.multis.size(), Smgr->GetNumRooms());
	}
	//! The game's camera, its picture turned for the landscape screen: the view's top and
	//! bottom are the world's sides, as portal culling expects.
	ICameraSceneNode* camera(const core::vector3df& at, const core::vector3df& target)
	{
		if (!Cam)
		{
			CustomCameraSceneNode* c = new CustomCameraSceneNode(-1, at, target);
			Smgr->getRootSceneNode()->addChild(c);
			c->drop();
			c->EnableProjectionCorrection();
			Cam = c;
		}
		Cam->setPosition(at);
		Cam->setTarget(target);
		// no rig animates this camera: its place is brought up to date here
		Cam->updateAbsolutePosition(false);
		Smgr->setActiveCamera(Cam);
		return Cam;
	}
	void frame()
	{
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		os::Timer::tick();
		Smgr->update(0);
		Smgr->drawAll();
		Driver->endScene();
		expectNoGLError("frame");
	}
	//! How many pixels show each room's colour.
	std::map<int, int> roomsSeen() const
	{
		std::map<int, int> seen;
		for (const kvtest::RGBA& p : readPixels())
			for (int k = 0; k < 9; ++k)
			{
				uint8_t r, g, b;
				level::roomColor(k, r, g, b);
				if (kvtest::near(p, kvtest::RGBA{r, g, b, 255}, 2))
					++seen[k];
			}
		return seen;
	}
	std::set<int> roomSet() const
	{
		std::set<int> s;
		for (const auto& e : roomsSeen())
			s.insert(e.first);
		return s;
	}
	SceneRoom* room(int k) { return Smgr->PickRoomByName(level::roomName(k).c_str()); }
	ScenePortal* portal(int from, int to)
	{
		SceneRoom* r = room(from);
		for (int i = 0; i < r->GetNumPortals(); ++i)
			if (r->GetPortals()[i]->GetRoom() == room(to))
				return r->GetPortals()[i];
		return nullptr;
	}

	level::Grid Grid;
	std::string Dir;
	io::IFileSystem* FileSystem = nullptr;
	video::IVideoDriver* Driver = nullptr;
	collada::CResFileManager* Cache = nullptr;
	CustomSceneManager* Smgr = nullptr;
	ICameraSceneNode* Cam = nullptr;
};

TEST_F(LevelGLTest, OnlyRoomsReachedThroughOpenPortalsAreDrawn)
{
	level();
	// in room 0 looking along +x down the first row, a narrow view
	camera(core::vector3df(10, 30, 50), core::vector3df(300, 30, 50))->setFOV(0.5f);
	frame();
	EXPECT_STREQ("room_0", Smgr->GetCameraRoomName());
	// room 0's floor and ceiling lie out of this view
	EXPECT_EQ((std::set<int>{1, 2}), roomSet());
	for (int k : {0, 1, 2})
		EXPECT_TRUE(room(k)->WasRendered((int)Smgr->GetFrameId())) << k;
	for (int k : {6, 7, 8})
		EXPECT_FALSE(room(k)->WasRendered((int)Smgr->GetFrameId())) << k;

	portal(1, 2)->Close();
	frame();
	EXPECT_EQ((std::set<int>{1}), roomSet()) << "behind a closed portal";
	portal(2, 1)->Open();
	portal(0, 1)->Close();
	frame();
	EXPECT_TRUE(roomSet().empty());
	portal(0, 1)->Open();

	// the camera walks into room 1 through the portal and the room follows
	camera(core::vector3df(110, 30, 50), core::vector3df(300, 30, 50));
	frame();
	EXPECT_STREQ("room_1", Smgr->GetCameraRoomName());
	EXPECT_EQ((std::set<int>{2}), roomSet());
	// placed elsewhere, the camera's room is picked again once reset
	Smgr->ResetCameraRoom();
	camera(core::vector3df(150, 30, 250), core::vector3df(150, 30, 0));
	frame();
	EXPECT_STREQ("room_7", Smgr->GetCameraRoomName());
	EXPECT_EQ((std::set<int>{1, 4}), roomSet());
}

TEST_F(LevelGLTest, CompiledLevelDrawsTheSameFromItsSegmentsAndCollides)
{
	level();
	camera(core::vector3df(10, 30, 50), core::vector3df(300, 30, 120));
	frame();
	const std::vector<kvtest::RGBA> nodes = readPixels();
	const std::set<int> seen = roomSet();
	ASSERT_GE(seen.size(), 2u);

	Smgr->CompileBatch(nullptr);
	Smgr->EnableFogOnBatch(false);
	ASSERT_NE(nullptr, Smgr->GetRoomBatch());
	for (int k = 0; k < 9; ++k)
	{
		SceneRoom* r = room(k);
		ASSERT_NE(nullptr, r->GetSegmentGroup()) << k;
		// each room's segments lie in its own box
		EXPECT_TRUE(r->GetBox().isFullInside(r->GetSegmentGroup()->box) ||
			r->GetBox() == r->GetSegmentGroup()->box) << k;
		EXPECT_NE(nullptr, r->GetCollisionNode()) << k;
	}
	frame();
	const auto differing = [&nodes](const std::vector<kvtest::RGBA>& now) {
		int n = 0;
		for (size_t i = 0; i < now.size(); ++i)
			n += now[i] == nodes[i] ? 0 : 1;
		return n;
	};
	EXPECT_EQ(0, differing(readPixels())) << "segments before freeing the nodes";
	Smgr->FreeRoomSceneNodes();
	EXPECT_EQ(nullptr, room(0));
	SceneRoom* r0 = Smgr->GetRooms()[0];
	EXPECT_EQ(nullptr, r0->GetSceneNode());
	frame();
	EXPECT_EQ(0, differing(readPixels())) << "segments after freeing the nodes";

	// rays hit the batched floor and ceiling through each room's selector
	float distance = 0;
	core::triangle3df t;
	core::vector3df point;
	ASSERT_TRUE(Smgr->CollideRay(Smgr->PickRoom(core::vector3df(150, 30, 150)), core::vector3df(150, 30, 150),
		core::vector3df(0, -100, 0), distance, t, point));
	EXPECT_NEAR(30, distance, 1e-3);
	EXPECT_NEAR(0, point.Y, 1e-3);
	ASSERT_TRUE(Smgr->CollideRay(Smgr->PickRoom(core::vector3df(150, 30, 150)), core::vector3df(150, 30, 150),
		core::vector3df(0, 100, 0), distance, t, point));
	EXPECT_NEAR(60, point.Y, 1e-3);
	EXPECT_FALSE(Smgr->CollideRay(Smgr->PickRoom(core::vector3df(150, 30, 150)), core::vector3df(50, 30, 50),
		core::vector3df(0, -100, 0), distance, t, point)) << "another room's floor";
}

TEST_F(LevelGLTest, TileMapBuiltFromTheCompiledRoomsIsWhatTheWriterWrites)
{
	level();
	camera(core::vector3df(10, 30, 50), core::vector3df(300, 30, 50));
	Smgr->CompileBatch(nullptr);
	Smgr->FreeRoomSceneNodes();
	std::unique_ptr<SceneRoomMap> owned(new SceneRoomMap(Smgr));
	SceneRoomMap* map = owned.get();
	map->LoadFromRooms(25);
	ASSERT_EQ(12, map->GetWidth());
	ASSERT_EQ(12, map->GetHeight());
	// the writer's cut of the same cells, the rooms in the manager's order
	std::vector<int> indexOf(9);
	for (int i = 0; i < Smgr->GetNumRooms(); ++i)
		for (int k = 0; k < 9; ++k)
			if (Smgr->PickRoom(core::vector3df(50.f + 100 * (k % 3), 30, 50.f + 100 * (k / 3))) == Smgr->GetRooms()[i])
				indexOf[(size_t)k] = i;
	kvtest::RoomMapWriter w;
	w.Width = w.Height = 12;
	w.TileSize = 25;
	w.OriginY = 0;
	w.Cells = level::roomCells(Grid, 4, indexOf);
	BufferStream out(BufferStream::MODE_WRITE, 0, nullptr);
	{
		DataStream d(out, DataStream::ENDIAN_BIG);
		map->Export(d);
	}
	const std::string written = w.build();
	ASSERT_EQ((int)written.size(), out.Size());
	out.Seek(0, 0);
	EXPECT_EQ(written, std::string((const char*)out.GetPtr(), written.size()));

	// picks through the map: each tile centre gives the room under it
	Smgr->Init(nullptr, owned.release());
	for (int k = 0; k < 9; ++k)
	{
		const core::vector3df centre(50.f + 100 * (k % 3), 30, 50.f + 100 * (k / 3));
		SceneRoom* r = Smgr->PickRoom(centre);
		ASSERT_NE(nullptr, r) << k;
		EXPECT_EQ(Smgr->GetRooms()[indexOf[(size_t)k]], r);
	}
	EXPECT_EQ(nullptr, Smgr->PickRoom(core::vector3df(-100, 30, 50)));
	// a portal centre snaps onto a tile border
	core::vector3df p(101, 30, 50);
	Smgr->SnapBetweenRoomTiles(p, core::vector3df(1, 0, 0));
	EXPECT_EQ(core::vector3df(112, 30, 50), p) << "half a tile of 25 is 12";
}

TEST_F(LevelGLTest, OverlayDrawsOverEverythingAndFarMultiRoomObjectsPastTheFarPlane)
{
	level::Extras extras;
	extras.multis.push_back({"multi_0", {50, 30, 8000}, 1500, level::rgba(250, 10, 250)});
	level(extras);
	Smgr->CompileBatch(nullptr);
	// looking along +z from room 0: the far object lies 8000 away, past the camera's 6500
	camera(core::vector3df(50, 30, 10), core::vector3df(50, 30, 300));
	Cam->setFarValue(6500);
	frame();
	const kvtest::RGBA magenta{250, 10, 250, 255};
	EXPECT_TRUE(kvtest::near(magenta, pixel(48, 32), 2)) << pixel(48, 32);

	// an overlay cube below the floor shows through it
	ISceneNode* cube = Smgr->addCubeSceneNode(10, Smgr->GetAlwaysRenderNode(), -1, core::vector3df(50, -40, 100));
	cube->setMaterialFlag(video::EMF_LIGHTING, false);
	cube->setGameData(reinterpret_cast<void*>((uintptr_t)16));
	camera(core::vector3df(50, 30, 10), core::vector3df(50, -40, 100));
	frame();
	EXPECT_EQ((kvtest::RGBA{255, 255, 255, 255}), pixel(48, 32));
	cube->setGameData(nullptr);
	frame();
	EXPECT_FALSE(pixel(48, 32) == (kvtest::RGBA{255, 255, 255, 255})) << pixel(48, 32) << "without the overlay bit the floor hides it";
}

} // namespace

namespace
{

TEST_F(LevelGLTest, SelectorOverBatchesCountsOnlyWhatTheBatchBacks)
{
	level();
	Smgr->CompileBatch(nullptr);
	IBatchMesh* mesh = Smgr->GetRoomBatch()->getBatchMesh();
	const BatchSegmentGroup* room0 = Smgr->PickRoom(core::vector3df(50, 30, 50))->GetSegmentGroup();
	ASSERT_NE(nullptr, room0);
	const BatchSegmentId good = room0->ids[0];
	u32 start = 0, end = 0;
	mesh->getSegmentIndexRange(good.batch, good.segment, start, end);
	const u32 goodTriangles = (end - start) / 3;
	ASSERT_GT(goodTriangles, 0u);
	// damaged segments go to the last batch, whose records end the list
	const u32 last = mesh->getBatchCount() - 1;
	const u32 indexCount = mesh->getBuffer(last)->getIndexCount();

	struct Case
	{
		const char* what;
		u32 indexStart, indexEnd;
	};
	const Case bad[] = {
		{"ends below its start", 9, 3},
		{"reaches past the buffer", 0, indexCount + 30},
		{"starts past the buffer", indexCount + 3, indexCount + 9},
	};
	for (const Case& c : bad)
	{
		BatchSegmentGroup g;
		g.ids.push_back(good);
		g.ids.push_back(BatchSegmentId(last, mesh->addSegment(last, 0, 1, c.indexStart, c.indexEnd)));
		g.ids.push_back(BatchSegmentId(good.batch, 100000)); // no such segment
		g.ids.push_back(BatchSegmentId(1000, 0)); // no such batch
		ITriangleSelector* s = CustomSceneManager::CreateOctTreeTriangleSelector(mesh, &g, nullptr, 32);
		ASSERT_NE(nullptr, s);
		EXPECT_EQ((s32)goodTriangles, s->getTriangleCount()) << c.what;
		std::vector<core::triangle3df> out(64);
		s32 n = 0;
		s->getTriangles(out.data(), 64, n, nullptr);
		EXPECT_EQ((s32)goodTriangles, n) << c.what;
		s->drop();
	}

	// ids are 16 bits: entries past 65,536 are left out instead of wrapping onto the first
	BatchSegmentGroup many;
	for (u32 i = 0; i < 65536 + 10; ++i)
		many.ids.push_back(good);
	ITriangleSelector* s = CustomSceneManager::CreateOctTreeTriangleSelector(mesh, &many, nullptr, 32);
	EXPECT_EQ((s32)(65536 * goodTriangles), s->getTriangleCount());
	s->drop();

	// no group, or no mesh: no selector
	EXPECT_EQ(nullptr, CustomSceneManager::CreateOctTreeTriangleSelector(mesh, nullptr, nullptr, 32));
	EXPECT_EQ(nullptr, CustomSceneManager::CreateOctTreeTriangleSelector(nullptr, room0, nullptr, 32));
	BatchSegmentGroup empty;
	s = CustomSceneManager::CreateOctTreeTriangleSelector(mesh, &empty, nullptr, 32);
	EXPECT_EQ(0, s->getTriangleCount());
	s->drop();
}

} // namespace

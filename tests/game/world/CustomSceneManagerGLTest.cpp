// Level frames of the game scene manager through the GL ES driver, headless, pixels read
// back: a written 3 × 3 level of rooms, each floor and ceiling in its own colour.
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CSceneNode.h"
#include "engine/io/CFileSystem.h"
#include "engine/os/os.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/BulletTraceManager.h"
#include "game/world/CustomCameraSceneNode.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/SceneRoomMap.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/world/RoomedObjects.h"
#include "tests/support/GLTest.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/AssetParticleFixtures.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/LevelSceneFixtures.h"
#include "tools/writers/RoomMapWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <unistd.h>

using namespace ruv;
using namespace ruv::scene;
namespace level = kvtest::level;
namespace assets = kvtest::assets;
using kvtest::BdaeWriter;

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
	ISceneNode* load(const kvtest::BdaeWriter& w, const char* name, CustomSceneManager* into = nullptr)
	{
		const std::vector<uint8_t> bytes = w.build();
		kvtest::writeFileBytes(Dir + "/" + name, std::string(bytes.begin(), bytes.end()));
		ISceneNode* root = collada::CColladaDatabase::constructScene(name, false, &collada::CColladaDatabase::DefaultFactory);
		if (!root)
			return nullptr;
		(into ? into : Smgr)->getRootSceneNode()->addChild(root);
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
		ASSERT_EQ(rooms() + (int)extras.multis.size(), Smgr->GetNumRooms());
	}
	int rooms() const { return Grid.columns * Grid.rows; }
	//! A game camera of its own under a manager's root.
	static CustomCameraSceneNode* newCamera(CustomSceneManager* m, const core::vector3df& at,
		const core::vector3df& target, float fov)
	{
		CustomCameraSceneNode* c = new CustomCameraSceneNode(-1, at, target);
		m->getRootSceneNode()->addChild(c);
		c->drop();
		c->EnableProjectionCorrection();
		c->setFOV(fov);
		c->updateAbsolutePosition(false);
		return c;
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
	//! One frame, the scene clock advanced by step ms.
	void frame(u32 step = 0, CustomSceneManager* m = nullptr)
	{
		m = m ? m : Smgr;
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		os::Timer::tick();
		m->update((f32)step);
		m->drawAll();
		Driver->endScene();
		DrawCalls = Driver->getDrawCallCount();
		expectNoGLError("frame");
	}
	//! How many pixels show each room's colour (or its detail level's).
	std::map<int, int> roomsSeen(void (*colorOf)(int, uint8_t&, uint8_t&, uint8_t&) = level::roomColor) const
	{
		std::map<int, int> seen;
		for (const kvtest::RGBA& p : readPixels())
			for (int k = 0; k < rooms(); ++k)
			{
				uint8_t r, g, b;
				colorOf(k, r, g, b);
				if (kvtest::near(p, kvtest::RGBA{r, g, b, 255}, 2))
					++seen[k];
			}
		return seen;
	}
	//! The pixels that differ between two read-backs.
	static int differing(const std::vector<kvtest::RGBA>& a, const std::vector<kvtest::RGBA>& b)
	{
		int n = 0;
		for (size_t i = 0; i < a.size() && i < b.size(); ++i)
			n += a[i] == b[i] ? 0 : 1;
		return n;
	}
	//! The rooms the walk reached in the last frame.
	int roomsRendered() const
	{
		int n = 0;
		for (int i = 0; i < Smgr->GetNumRooms(); ++i)
			n += Smgr->GetRooms()[i]->WasRendered((int)Smgr->GetFrameId()) ? 1 : 0;
		return n;
	}
	std::set<int> roomSet() const
	{
		std::set<int> s;
		for (const auto& e : roomsSeen())
			s.insert(e.first);
		return s;
	}
	SceneRoom* room(int k) { return Smgr->PickRoomByName(level::roomName(k).c_str()); }
	//! The same level drawn whole, every node tested against the view, by a manager without rooms;
	//! portals are never drawn: their quads would wall every room in.
	CustomSceneManager* wholeLevel() { return wholeLevel(level::levelScene(Grid)); }
	CustomSceneManager* wholeLevel(const kvtest::BdaeWriter& scene)
	{
		CustomSceneManager* whole = new CustomSceneManager(Driver, FileSystem, nullptr, nullptr, nullptr);
		whole->Init(nullptr, nullptr);
		ISceneNode* wholeLevel = load(scene, "whole.bdae", whole);
		EXPECT_NE(nullptr, wholeLevel);
		if (!wholeLevel)
			return whole;
		SceneObject::CallRecursively(SceneObject::_CallDisableAutomaticCulling, nullptr, wholeLevel->getParent());
		for (ISceneNode* n : wholeLevel->getChildren())
			if (CustomSceneManager::IsPortal(n))
				n->setVisible(false);
		return whole;
	}

	//! What the whole level shows from the view, compared with the walked frame: pixels that differ
	//! where the walk left the clear colour (missed) and elsewhere (wrong).
	void compareWithWhole(CustomSceneManager* whole, const std::vector<kvtest::RGBA>& walked, const core::vector3df& at,
		const core::vector3df& target, float fov, int& missed, int& wrong)
	{
		ICameraSceneNode* c = newCamera(whole, at, target, fov);
		whole->setActiveCamera(c);
		frame(0, whole);
		c->remove();
		const std::vector<kvtest::RGBA> all = readPixels();
		wrong = missed = 0;
		for (size_t i = 0; i < all.size(); ++i)
			if (!(walked[i] == all[i]))
				++(walked[i] == (kvtest::RGBA{0, 0, 0, 255}) ? missed : wrong);
	}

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
	u32 DrawCalls = 0;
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
	EXPECT_EQ(0, differing(nodes, readPixels())) << "segments before freeing the nodes";
	Smgr->FreeRoomSceneNodes();
	EXPECT_EQ(nullptr, room(0));
	SceneRoom* r0 = Smgr->GetRooms()[0];
	EXPECT_EQ(nullptr, r0->GetSceneNode());
	frame();
	EXPECT_EQ(0, differing(nodes, readPixels())) << "segments after freeing the nodes";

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

namespace
{

TEST_F(LevelGLTest, SkyIsDrawnAtTheFarEndBehindEveryRoom)
{
	level();
	camera(core::vector3df(10, 30, 50), core::vector3df(300, 30, 50));
	frame();
	const std::map<int, int> without = roomsSeen();
	ASSERT_FALSE(without.empty());
	EXPECT_EQ((kvtest::RGBA{0, 0, 0, 255}), pixel(48, 32)) << "nothing lies far ahead";

	// a box of 20 around the camera: nearer than every room, yet drawn behind them
	BdaeWriter w;
	const uint32_t m = level::flatMaterial(w, "sky", level::rgba(20, 200, 220));
	// drawn unlit: its colour is its diffuse one
	w.effects.back().diffuse = assets::color(level::rgba(20, 200, 220));
	const float h = 20;
	w.geometries.push_back(level::quads("skygeo",
		{{-h, -h, -h, h, -h, -h, h, h, -h, -h, h, -h}, {-h, -h, h, h, -h, h, h, h, h, -h, h, h},
			{-h, -h, -h, -h, h, -h, -h, h, h, -h, -h, h}, {h, -h, -h, h, h, -h, h, h, h, h, -h, h},
			{-h, -h, -h, h, -h, -h, h, -h, h, -h, -h, h}, {-h, h, -h, h, h, -h, h, h, h, -h, h, h}}));
	w.withScene({assets::node("skymesh", {assets::geometryInstance("#skygeo", {m})})});
	ISceneNode* sky = load(w, "sky.bdae");
	ASSERT_NE(nullptr, sky);
	Smgr->AddSkyBox(sky->getParent(), nullptr);
	frame(); // the first frame registers the box where it stands
	frame();
	EXPECT_TRUE(kvtest::near(pixel(48, 32), kvtest::RGBA{20, 200, 220, 255}, 2)) << pixel(48, 32);
	EXPECT_EQ(without, roomsSeen()) << "every room pixel stays in front of the sky";
	// the box follows the camera
	camera(core::vector3df(150, 30, 250), core::vector3df(150, 30, 0));
	Smgr->ResetCameraRoom();
	frame();
	EXPECT_EQ(core::vector3df(150, 30, 250), sky->getParent()->getAbsolutePosition());
	EXPECT_TRUE(kvtest::near(pixel(48, 32), kvtest::RGBA{20, 200, 220, 255}, 2)) << pixel(48, 32);
}

TEST_F(LevelGLTest, RoomsSeenFarThroughAPortalSwapToTheirDetailLevelCompiledOrNot)
{
	level();
	ISceneNode* lod = load(level::lodScene(Grid), "lod.bdae");
	ASSERT_NE(nullptr, lod);
	// the portal into room 1 lies 90 away, the one into room 2 190 away: past 150 only room 2 swaps
	Smgr->CreateRoomsLOD(lod, 150);
	for (int k = 0; k < 9; ++k)
		EXPECT_NE(nullptr, room(k)->GetLODSceneNode()) << k;
	camera(core::vector3df(10, 30, 50), core::vector3df(300, 30, 50));
	frame();
	std::map<int, int> full = roomsSeen(), detail = roomsSeen(level::lodColor);
	EXPECT_TRUE(full.count(1) && !detail.count(1));
	EXPECT_TRUE(detail.count(2) && !full.count(2));
	const std::vector<kvtest::RGBA> nodes = readPixels();

	// compiled, the swap goes on from the recorded detail-level segments
	Smgr->CompileBatch(nullptr);
	Smgr->EnableFogOnBatch(false);
	Smgr->FreeRoomSceneNodes();
	EXPECT_EQ(nullptr, Smgr->GetRooms()[0]->GetLODSceneNode());
	EXPECT_NE(nullptr, Smgr->GetRooms()[0]->GetLODSegmentGroup());
	frame();
	EXPECT_EQ(0, differing(nodes, readPixels()));

	// nearer than 150 to every portal on the way: no swap
	camera(core::vector3df(150, 30, 50), core::vector3df(300, 30, 50));
	frame();
	full = roomsSeen();
	detail = roomsSeen(level::lodColor);
	EXPECT_TRUE(full.count(2) && !detail.count(2));
}

TEST_F(LevelGLTest, ManyRoomsShowThroughTheirPortalsWhatTheWholeLevelShows)
{
	Grid.columns = 20;
	Grid.rows = 10;
	level();
	CustomSceneManager* whole = wholeLevel();
	// down a row or a column each room has one way in; across the grid a room has several, the
	// first of which may show only a sliver of it: the walk shows all the level shows either way,
	// and reaches no room out of the camera's view but those by the camera, whose doorways it
	// stands close to
	const struct
	{
		core::vector3df at, target;
		float fov;
	} views[] = {
		{{50, 30, 950}, {2000, 30, 950}, 0.5f}, // down the last row
		{{1990, 30, 20}, {1990, 30, 1000}, 0.8f}, // up the last column
		{{10, 30, 10}, {2000, 30, 1000}, 1.2f}, // across the level from a corner
		{{1050, 30, 550}, {1050, 30, 0}, 1.2f}, // from the middle to an edge
	};
	const auto check = [&](const char* what) {
		for (const auto& v : views)
		{
			ICameraSceneNode* own = camera(v.at, v.target);
			own->setFOV(v.fov);
			Smgr->ResetCameraRoom();
			frame();
			const std::vector<kvtest::RGBA> walked = readPixels();
			const int reached = roomsRendered();
			const SPortalViewFrustum view(*own->getViewFrustum());
			int outside = 0;
			for (int i = 0; i < Smgr->GetNumRooms(); ++i)
			{
				SceneRoom* r = Smgr->GetRooms()[i];
				outside += r->WasRendered((int)Smgr->GetFrameId()) && CustomSceneManager::TestCulling(r->GetBox(), view) &&
					!Smgr->GetCameraRoom()->IsAdjacent(r, 0);
			}
			int wrong = 0, missed = 0;
			compareWithWhole(whole, walked, v.at, v.target, v.fov, missed, wrong);
			const std::string at = std::string(what) + " from " + std::to_string((int)v.at.X) + "," +
				std::to_string((int)v.at.Z);
			EXPECT_EQ(0, wrong) << at;
			EXPECT_EQ(0, missed) << at;
			EXPECT_GE(reached, (int)roomsSeen().size()) << at;
			EXPECT_EQ(0, outside) << at << ": rooms reached out of the camera's view";
		}
	};
	check("nodes");
	Smgr->CompileBatch(nullptr);
	Smgr->EnableFogOnBatch(false);
	Smgr->FreeRoomSceneNodes();
	check("segments");
	whole->drop();
}

//! Views at each pitch: with the sides faced by their screen place some 10 of the 600 miss rooms.
const int ViewsPerPitch = 150;

//! A view of the grid's rooms: a camera a little off a portal plane, looking along it or across,
//! tilted up or down by a pitch drawn from [low, high] radians.
struct TiltedView
{
	core::vector3df at, target;
	float fov;
};

std::vector<TiltedView> tiltedViews(const level::Grid& grid, unsigned seed, int count, float low, float high)
{
	std::mt19937 random(seed);
	const auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
	std::vector<TiltedView> views;
	for (int i = 0; i < count; ++i)
	{
		// just outside a portal's box, which reaches a unit either side of its plane
		const float off = uniform(1.05f, 3.f) * (uniform(0, 1) < 0.5f ? -1.f : 1.f);
		const bool acrossX = uniform(0, 1) < 0.5f;
		const int lines = acrossX ? grid.columns - 1 : grid.rows - 1;
		const float plane = grid.side * (float)(1 + (int)uniform(0, (float)lines - 0.001f));
		// mostly just off a crossing plane too, beside a corner of four rooms
		const int alongLines = acrossX ? grid.rows - 1 : grid.columns - 1;
		const float along = uniform(0, 1) < 0.2f
			? uniform(5.f, (float)(alongLines + 1) * grid.side - 5.f)
			: grid.side * (float)(1 + (int)uniform(0, (float)alongLines - 0.001f)) +
				uniform(1.05f, 5.f) * (uniform(0, 1) < 0.5f ? -1.f : 1.f);
		core::vector3df at(acrossX ? plane + off : along, uniform(5.f, grid.height - 5.f), acrossX ? along : plane + off);
		// mostly along the plane, where its portals are seen edge-on
		const float planeHeading = acrossX ? 1.5707964f : 0.f;
		const float heading = uniform(0, 1) < 0.75f ? planeHeading + uniform(-0.5f, 0.5f) + (uniform(0, 1) < 0.5f ? 3.1415927f : 0.f)
													: uniform(0, 6.2831855f);
		const float pitch = uniform(low, high) * (uniform(0, 1) < 0.5f ? -1.f : 1.f);
		const core::vector3df look(std::sin(heading) * std::cos(pitch), std::sin(pitch), std::cos(heading) * std::cos(pitch));
		views.push_back(TiltedView{at, at + look * 100.f, uniform(0.7f, 1.3f)});
	}
	return views;
}

TEST_F(LevelGLTest, TiltedViewsBesidePortalPlanesShowWhatTheWholeLevelShows)
{
	Grid.columns = 20;
	Grid.rows = 10;
	level();
	CustomSceneManager* whole = wholeLevel();
	// A portal seen nearly edge-on from a tilted view: the corners of its one upright edge fall at
	// both sides of the screen. Each side of the way through it must still bound its own side, or a
	// wider way into a room is taken for a narrower one and the rooms behind are lost.
	const struct
	{
		float low, high;
	} pitches[] = {{0.f, 0.2f}, {0.2f, 0.45f}, {0.45f, 0.75f}, {0.75f, 1.3f}, {1.3f, 1.55f}};
	int views = 0;
	for (const auto& range : pitches)
		for (const TiltedView& v : tiltedViews(Grid, 1234u + (unsigned)views, ViewsPerPitch, range.low, range.high))
		{
			++views;
			ICameraSceneNode* own = camera(v.at, v.target);
			own->setFOV(v.fov);
			Smgr->ResetCameraRoom();
			frame();
			const std::vector<kvtest::RGBA> walked = readPixels();
			int wrong = 0, missed = 0;
			compareWithWhole(whole, walked, v.at, v.target, v.fov, missed, wrong);
			EXPECT_EQ(0, wrong + missed) << "view " << views << " from " << v.at.X << "," << v.at.Y << "," << v.at.Z
										 << " to " << v.target.X << "," << v.target.Y << "," << v.target.Z
										 << " fov " << v.fov << ": " << missed << " missed";
		}
	whole->drop();
}

// A hall inside a larger room, one doorway west and one east, and the camera high in the hall
// looking down at both: seen from above the two doorways lie exactly opposite each other about a
// camera on the hall's middle, so that the second way out into the larger room turns a half turn
// from the first and neither holds the other. The larger room must be seen through both, in its
// nodes and, compiled, in its floor's segments beyond each doorway; a little off the middle too.
TEST_F(LevelGLTest, ARoomSeenThroughOpposedDoorwaysShowsThroughBoth)
{
	const level::Hall hall;
	ISceneNode* root = load(level::hallScene(hall), "hall.bdae");
	ASSERT_NE(nullptr, root);
	Smgr->CreateRoomsAndPortals(root);
	ASSERT_EQ(2, Smgr->GetNumRooms());
	SceneRoom* inner = Smgr->PickRoomByName("room_hall");
	ASSERT_NE(nullptr, inner);
	ASSERT_EQ(2, inner->GetNumPortals());
	CustomSceneManager* whole = wholeLevel(level::hallScene(hall));
	const core::vector3df middle(hall.middleX(), 0, hall.middleZ());
	const core::vector3df offsets[] = {{0, 0, 0}, {7, 0, 3}, {-4, 0, -9}};
	const auto check = [&](const char* what) {
		for (const core::vector3df& off : offsets)
			for (float height : {0.67f, 0.8f, 0.93f})
				for (int h = 0; h < 16; ++h)
					for (float pitch : {1.1f, 1.25f, 1.4f, 1.5f})
					{
						const float heading = 6.2831855f * (float)h / 16.f + 0.1f;
						const float fov = h % 2 ? 1.2f : 1.6f;
						const core::vector3df at = middle + off + core::vector3df(0, hall.hallHeight * height, 0);
						const core::vector3df target = at + core::vector3df(std::sin(heading) * std::cos(pitch),
																-std::sin(pitch), std::cos(heading) * std::cos(pitch)) * 100.f;
						camera(at, target)->setFOV(fov);
						Smgr->ResetCameraRoom();
						frame();
						ASSERT_EQ(inner, Smgr->GetCameraRoom());
						const std::vector<kvtest::RGBA> walked = readPixels();
						int wrong = 0, missed = 0;
						compareWithWhole(whole, walked, at, target, fov, missed, wrong);
						EXPECT_EQ(0, wrong + missed) << what << " from " << at.X << "," << at.Y << "," << at.Z << " heading "
													 << heading << " pitch " << pitch << ": " << missed << " missed";
					}
	};
	check("nodes");
	Smgr->CompileBatch(nullptr);
	Smgr->EnableFogOnBatch(false);
	Smgr->FreeRoomSceneNodes();
	check("segments");
	whole->drop();
}

//! An object's model: it notes where it stood when the walk registered it.
class StandIn : public ISceneNode
{
public:
	StandIn(ISceneNode* parent, ISceneManager* m) : ISceneNode(parent, m, -1) {}
	void OnRegisterSceneNode() override
	{
		Registered = true;
		At = getAbsolutePosition();
	}
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }

	bool Registered = false;
	core::vector3df At;
	core::aabbox3df Box{-2, -2, -2, 2, 2, 2};
};

//! A level object with a stand-in for its model, which it moves as an update would.
struct Walker : GameObject
{
	Walker(World& w, CustomSceneManager* m) : GameObject(TYPE_OBJECT, nullptr, w)
	{
		Flags = FLAG_ACTIVE | FLAG_VISIBLE;
		Node = new StandIn(m->getRootSceneNode(), m);
		Models[0] = Model = new SceneObject(-1);
		// in place of the empty root a model without resource gets; the model holds the node's
		// only reference besides its parent's
		Model->root->drop();
		Model->root = Node;
		ModelCount = 1;
		State |= STATE_OWNS_MODELS;
	}
	StandIn* Node;
};

TEST_F(LevelGLTest, EveryObjectInARoomDrawnIsDrawnWhereItStands)
{
	Grid.columns = 20;
	Grid.rows = 10;
	level();
	WorldDescriptor none;
	World world(none, -1);
	GameObjectManager objects(world);
	world.sceneManager = Smgr;
	world.objects = &objects;
	Smgr->SetObjectList(&objects);
	// the player, who stands where the camera does
	kvtest::LevelObjectWriter hero;
	hero.character("hero", 1, 10, 30, 50, true);
	std::string bytes = hero.build();
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	ASSERT_TRUE(objects.Load(in));
	world.mainCharacter = static_cast<Character*>(objects.GetHead());
	std::vector<Walker*> walkers;
	for (int k = 0; k < rooms(); ++k)
		for (int i = 0; i < 2; ++i)
		{
			Walker* w = new Walker(world, Smgr);
			objects.Add(w);
			room(k)->AddObject(w);
			walkers.push_back(w);
		}
	// Each frame every object takes a step, then the frame is drawn as the program draws it: the
	// pass before drawing, then the drawing walk. An object in a room the drawing walk reaches only
	// by a way the pass before it did not take would be left unsynchronised, and not drawn. Each
	// view is held for two frames: the camera of the frame before is then the same.
	int drawn = 0, frames = 0, views = 0;
	for (const TiltedView& v : tiltedViews(Grid, 77u, 100, 0.f, 0.6f))
	{
		++views;
		ICameraSceneNode* own = camera(v.at, v.target);
		own->setFOV(v.fov);
		Smgr->ResetCameraRoom();
		world.mainCharacter->SetPosition(v.at);
		SceneRoom* standing = Smgr->PickRoom(v.at);
		ASSERT_NE(nullptr, standing);
		standing->AddObject(world.mainCharacter);
		for (int step = 0; step < 2; ++step)
		{
			++frames;
			for (size_t i = 0; i < walkers.size(); ++i)
			{
				const int k = (int)(i / 2);
				const float x = Grid.side * (float)(k % Grid.columns), z = Grid.side * (float)(k / Grid.columns);
				walkers[i]->SetPosition(core::vector3df(x + (float)((frames * 7 + (int)i * 13) % 90) + 5.f,
					20.f + (float)(i % 2) * 20.f, z + (float)((frames * 11 + (int)i * 5) % 90) + 5.f));
				walkers[i]->NeedsSync();
				walkers[i]->Node->Registered = false;
			}
			objects.Synchronize3dObjects();
			frame();
			const std::vector<SceneRoom*>& seen = Smgr->GetSeenRooms();
			for (SceneRoom* r : seen)
				for (GameObject* o = r->GetFirst(); o && o->GetRoom() == r; o = o->Next)
				{
					if (o == world.mainCharacter)
						continue;
					StandIn* node = static_cast<Walker*>(o)->Node;
					EXPECT_TRUE(node->Registered && node->At == o->GetPosition())
						<< "view " << views << " step " << step << ": an object in " << r->GetName() << " at "
						<< o->GetPosition().X << "," << o->GetPosition().Z
						<< (node->Registered ? " drawn where it stood before" : " not drawn");
					drawn += node->Registered ? 1 : 0;
				}
			// and nothing is drawn of a room the walk did not reach
			for (const Walker* w : walkers)
				EXPECT_TRUE(!w->Node->Registered || std::find(seen.begin(), seen.end(), w->GetRoom()) != seen.end())
					<< "view " << views << " step " << step;
		}
	}
	EXPECT_GT(drawn, frames * 10) << "the views reach rooms";
	kvtest::releaseRoomedObjects(*Smgr, objects, world);
}

TEST_F(LevelGLTest, AWalkAlongTheLevelTakenAgainAllocatesNothing)
{
	Grid.columns = 20;
	Grid.rows = 10;
	level();
	// what every level hangs under the always-drawn node: a light, the sun's glow, the bullet
	// traces (one in flight each frame) and the objective pointer, drawn over everything
	ISceneNode* always = Smgr->GetAlwaysRenderNode();
	Smgr->addLightSceneNode(always, core::vector3df(1000, 200, 500));
	Smgr->addSunGlowSceneNode(nullptr, core::vector3df(0, 500, 1000), core::dimension2df(50, 50), always, -1);
	BulletTraceManager* traces = new BulletTraceManager();
	always->addChild(traces);
	traces->drop();
	ISceneNode* pointer = Smgr->addCubeSceneNode(4, always, -1);
	pointer->setMaterialFlag(video::EMF_LIGHTING, false);
	SceneObject::EnableDrawOverlay(pointer, true);
	ISceneNode* gun = Smgr->addEmptySceneNode(always);
	ASSERT_EQ(5u, always->getChildren().size());
	// the device's heap of the driver's passing buffers (a cube's and a billboard's vertices are
	// converted through it), as the program has it
	ASSERT_EQ(0, setProcessBufferHeapSize(262144));
	// along the level and back, weaving across the rows, looking ahead and across, then a few
	// frames from above the level, outside every room: the first time round the walk's queue and
	// lists grow to what the level needs, the second finds them grown. Counted over the scene's
	// drawing only: the driver takes its frame's buffers at its start.
	unsigned long long drawing = 0;
	int reached = 0, traced = 0;
	const auto walk = [&] {
		drawing = 0;
		reached = 0;
		traced = 0;
		Smgr->ResetCameraRoom();
		for (int f = 0; f < 90; ++f)
		{
			const float t = (float)std::min(f, 79) / 80.f;
			const float x = 50.f + 1900.f * (t < 0.5f ? 2 * t : 2 - 2 * t);
			const core::vector3df at(x, f < 80 ? 30.f : 400.f, 550.f + 350.f * std::sin((float)f * 0.3f));
			camera(at, at + core::vector3df(t < 0.5f ? 100.f : -100.f, -20.f + (float)(f % 5) * 10.f,
							 80.f * std::sin((float)f * 0.7f)));
			if (f == 80)
				Smgr->ResetCameraRoom();
			gun->setPosition(at + core::vector3df(0, -5, 0));
			gun->updateAbsolutePosition(false);
			traces->PlayBulletTrace(gun, at + core::vector3df(t < 0.5f ? 300.f : -300.f, -10, 0), 2, 40);
			Driver->beginScene();
			Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
			os::Timer::tick();
			Smgr->update(16.f);
			const unsigned long long before = GetAllocationCount();
			Smgr->drawAll();
			drawing += GetAllocationCount() - before;
			reached += roomsRendered();
			traced += traces->GetCount() > 0 ? 1 : 0;
			Driver->endScene();
		}
	};
	// the rooms' nodes, then their compiled segments
	for (const char* what : {"nodes", "segments"})
	{
		walk();
		walk();
		EXPECT_EQ(0ull, drawing) << what;
		EXPECT_GT(reached, 80 * 3) << what << ": rooms reached on the way";
		EXPECT_EQ(90, traced) << what << ": a trace in flight in every frame";
		Smgr->CompileBatch(nullptr);
		Smgr->FreeRoomSceneNodes();
	}
	EXPECT_EQ(0, setProcessBufferHeapSize(0)) << "every passing buffer given back";
}

TEST_F(LevelGLTest, BlendedCameraDrawsAndProjectsAsACameraAtTheBlendedPlace)
{
	level();
	// in room 7, two cameras looking along their own -z axis, the second turned
	CustomCameraSceneNode* a = newCamera(Smgr, core::vector3df(150, 30, 290), core::vector3df(150, 30, 190), 0.9f);
	CustomCameraSceneNode* b = newCamera(Smgr, core::vector3df(120, 40, 260), core::vector3df(0, 0, 0), 1.3f);
	b->setRotation(core::quaternion(0, 0.4f, 0));
	b->updateAbsolutePosition(false);
	core::vector3df lookB(0, 0, -100);
	b->getAbsoluteTransformation().transformVect(lookB);
	b->setTarget(lookB);
	Smgr->setActiveCamera(a);
	frame();

	// an overlay marker on the floor ahead, found in the picture and by GetScreenPosition
	const core::vector3df q(140, 0, 150);
	ISceneNode* marker = Smgr->addCubeSceneNode(6, Smgr->GetAlwaysRenderNode(), -1, q);
	marker->setMaterialFlag(video::EMF_LIGHTING, false);
	marker->setGameData(reinterpret_cast<void*>((uintptr_t)16));
	Smgr->setActiveCameraWithInterpolation(b, 400);
	frame(100);
	ASSERT_FALSE(Smgr->IsInterpolationComplete());
	const std::vector<kvtest::RGBA> blended = readPixels();
	core::vector2df screen;
	ASSERT_TRUE(Smgr->GetScreenPosition(q, screen));
	double sx = 0, sy = 0;
	int white = 0;
	for (int y = 0; y < surfaceHeight(); ++y)
		for (int x = 0; x < surfaceWidth(); ++x)
			if (blended[(size_t)(y * surfaceWidth() + x)] == (kvtest::RGBA{255, 255, 255, 255}))
			{
				sx += x;
				sy += surfaceHeight() - 1 - y; // rows from the top, as the screen counts them
				++white;
			}
	ASSERT_GT(white, 0);
	// the result is turned for the phone's screen: (row, 80 - column + half height)
	EXPECT_NEAR(sx / white + 0.5, 80 + surfaceHeight() / 2 - screen.Y, 1.5);
	EXPECT_NEAR(sy / white + 0.5, screen.X, 1.5);

	// the blend ends on the target camera
	frame(300);
	EXPECT_TRUE(Smgr->IsInterpolationComplete());
	EXPECT_EQ(b, Smgr->getActiveCamera());

	// a camera placed where the blend stood at a quarter draws the same picture
	core::vector3df lookA(0, 0, -100);
	a->getAbsoluteTransformation().transformVect(lookA);
	const float t = 0.25f;
	CustomCameraSceneNode* c = newCamera(Smgr, a->getAbsolutePosition() + (b->getAbsolutePosition() - a->getAbsolutePosition()) * t,
		lookA + (lookB - lookA) * t, 0.9f + t * (1.3f - 0.9f));
	Smgr->setActiveCamera(c);
	frame();
	EXPECT_LE(differing(blended, readPixels()), 2);
}

TEST_F(LevelGLTest, ParticleSystemsOfOneMaterialInARowShareOneDraw)
{
	// no rooms: every child of the root is registered, particles in the transparent pass
	const auto still = [](const char* id) {
		BdaeWriter::Emitter e(id);
		e.shape = {0, 0, 0};
		e.birthRate = 1000;
		e.maxParticles = 1;
		e.life = 1000;
		e.targetSize = 2;
		e.directionType = 1;
		e.direction = {0, 1, 0, 0};
		return e;
	};
	const struct
	{
		uint32_t far, middle, nearest;
		u32 draws;
	} cases[] = {
		{assets::WHITE_LIT, assets::WHITE_LIT, assets::WHITE_LIT, 1},
		{assets::WHITE_LIT, assets::WHITE_LIT, assets::GREEN_ADD, 2}, // flushed before the other
		{assets::WHITE_LIT, assets::GREEN_ADD, assets::WHITE_LIT, 3},
		{assets::GREEN_ADD, assets::WHITE_LIT, assets::WHITE_LIT, 2},
	};
	int n = 0;
	for (const auto& c : cases)
	{
		BdaeWriter w = assets::palette();
		w.emitters = {still("em")};
		std::vector<BdaeWriter::Node> nodes;
		const uint32_t materials[] = {c.far, c.middle, c.nearest};
		for (int i = 0; i < 3; ++i)
		{
			BdaeWriter::Node p = assets::node("p" + std::to_string(i), {assets::emitterInstance("#em", {materials[i]})});
			p.translation[0] = (float)(i - 1) * 3;
			p.translation[2] = 30.f - (float)i * 4;
			nodes.push_back(p);
		}
		w.withScene(nodes);
		const std::string name = "particles" + std::to_string(n++) + ".bdae";
		ISceneNode* top = load(w, name.c_str());
		ASSERT_NE(nullptr, top);
		camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
		Driver->setOption(video::EDO_BATCHING, false);
		frame(16);
		frame(16);
		EXPECT_EQ(c.draws, DrawCalls) << c.far << c.middle << c.nearest;
		EXPECT_FALSE(Driver->getOption(video::EDO_BATCHING)) << "set back as it was";
		top->getParent()->remove();
	}
}

} // namespace

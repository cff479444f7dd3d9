// One frame of a compiled 200-room level (20 × 10 rooms joined by portals, each a floor and a
// ceiling, compiled into batches as the game does), the camera moving on a fixed path through
// the rooms: update, then drawAll through the GL ES driver whose GL calls are counted and not
// executed. Beside it OpenSceneGraph runs the same rooms, as a flat scene of 200 geometries,
// through its update and cull visitors with the same camera. After the run the program prints
// the time ratio.
//
// Instructions per frame of the portal walk and registration under callgrind: run the engine
// alone and collect only the walk, for example
//   valgrind --tool=callgrind --toggle-collect='CustomSceneManager::OnRegisterSceneNode*'
//     ./bench_portal_visibility --callgrind 200   (one command line)
// Ir divided by the frames (200) is the figure; the program prints the rooms reached per frame and
// the portals leading out of them. A third argument, 50, 200, 800 or 3200, sets the level's rooms
// (10 × 5, 20 × 10, 40 × 20, 80 × 40), the path scaled to it: the walk's cost should grow as the rooms and
// portals it reaches do, Ir over their sum staying the same at every size.
//
// Ir over rooms plus portals reached, at 50 / 200 / 800 / 3200 rooms (the same rooms and portals
// each time: 11.8 + 38.9, 48.7 + 181.0, 227.8 + 882.0, 836.9 + 3309.7 a frame):
//   a way as two side planes judged by the sine of their turn:  318.6 / 345.8 / 351.0 / 356.8
//   a way keeping its arc of directions (doorways a half turn apart seen both ways):
//                                                               356.2 / 400.0 / 411.7 / 418.8
//   now (directions as headings, one widening that says whether it widened, one copy of a way
//   for the portals that hide what lies behind them):           329.3 / 365.1 / 373.5 / 379.4

#include "bench/support/RatioReporter.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFileManager.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "game/world/CustomCameraSceneNode.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "tools/writers/LevelSceneFixtures.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Viewport>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>
#include <osgUtil/StateGraph>
#include <osgUtil/UpdateVisitor>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ruv;
namespace level = kvtest::level;

namespace
{

// the grid's columns (rows are half as many): 20 unless the command line sets the rooms
int Columns = 20;

level::Grid levelGrid()
{
	level::Grid g;
	g.columns = Columns;
	g.rows = Columns / 2;
	return g;
}

const f32 Fov = 1.0f;
const f32 Near = 7.f, Far = 3000.f;

//! The camera on frame f: along the level and back, weaving across the rows, looking ahead.
struct SPlace
{
	core::vector3df At, Target;
};

SPlace place(int f)
{
	const level::Grid g = levelGrid();
	const int span = (int)(g.side * (f32)(g.columns - 1));
	const int step = (f * 7) % (2 * span);
	const f32 x = 50.f + (f32)(step < span ? step : 2 * span - step);
	const f32 dir = step < span ? 1.f : -1.f;
	const f32 z = g.side * ((f32)g.rows / 2 + 0.5f) + 0.35f * g.side * (f32)g.rows * std::sin((f32)f * 0.013f);
	const core::vector3df at(x, 30, z);
	SPlace p;
	p.At = at;
	p.Target = at + core::vector3df(100.f * dir, 0, 70.f * std::sin((f32)f * 0.05f));
	return p;
}

// ---- the engine's side

struct SLevelScene
{
	SLevelScene() : Counter(false)
	{
		setProcessBufferHeapSize(262144);
		SVezirariCreationParameters p;
		p.WindowSize = core::dimension2d<s32>(480, 320);
		FileSystem = io::createFileSystem();
		Driver = new video::COpenGLESDriver(p, FileSystem);
		Driver->initDriver(p.WindowSize, false, false);
		Cache = new collada::CResFileManager(nullptr);
		Cache->setServices(FileSystem, Driver);
		Smgr = new CustomSceneManager(Driver, FileSystem, nullptr, nullptr, nullptr);
		Smgr->Init(nullptr, nullptr);

		Bytes = level::levelScene(levelGrid()).build();
		Bytes.resize(Bytes.size() + 16);
		io::IReadFile* file = io::createMemoryReadFile(Bytes.data(), (long)(Bytes.size() - 16), "level.bdae", false);
		scene::ISceneNode* root =
			collada::CColladaDatabase::constructScene(file, false, true, &collada::CColladaDatabase::DefaultFactory);
		file->drop();
		if (!root || root->getChildren().empty())
		{
			std::fprintf(stderr, "the level file built no scene\n");
			std::abort();
		}
		Smgr->getRootSceneNode()->addChild(root);
		root->drop();
		scene::ISceneNode* levelRoot = *root->getChildren().begin();
		SceneObject::ComputeBoundingBox(root);
		Smgr->CreateRoomsAndPortals(levelRoot);
		if (Smgr->GetNumRooms() != levelGrid().columns * levelGrid().rows)
		{
			std::fprintf(stderr, "the level holds %d rooms\n", Smgr->GetNumRooms());
			std::abort();
		}
		const SPlace at = place(0);
		Camera = new CustomCameraSceneNode(-1, at.At, at.Target);
		Smgr->getRootSceneNode()->addChild(Camera);
		Camera->drop();
		Camera->EnableProjectionCorrection();
		Camera->setFOV(Fov);
		Camera->setNearValue(Near);
		Camera->setFarValue(Far);
		Smgr->setActiveCamera(Camera);
		Smgr->CompileBatch(nullptr);
		Smgr->EnableFogOnBatch(true);
		Smgr->FreeRoomSceneNodes();

	}
	~SLevelScene()
	{
		Smgr->drop();
		Cache->drop();
		Driver->drop();
		FileSystem->drop();
		setProcessBufferHeapSize(0);
	}
	//! Places the camera for frame f; a jump is no walk through a portal.
	void move(int f)
	{
		const SPlace p = place(f);
		if (p.At.getDistanceFrom(Camera->getAbsolutePosition()) > 50.f)
			Smgr->ResetCameraRoom();
		Camera->setPosition(p.At);
		Camera->setTarget(p.Target);
		Camera->updateAbsolutePosition(false);
	}
	int reached() const
	{
		int n = 0;
		for (int i = 0; i < Smgr->GetNumRooms(); ++i)
			n += Smgr->GetRooms()[i]->WasRendered((int)Smgr->GetFrameId());
		return n;
	}
	//! The open portals leading out of the rooms reached this frame.
	int portalsReached() const
	{
		int n = 0;
		for (int i = 0; i < Smgr->GetNumRooms(); ++i)
		{
			SceneRoom* r = Smgr->GetRooms()[i];
			if (r->WasRendered((int)Smgr->GetFrameId()))
				for (int k = 0; k < r->GetNumPortals(); ++k)
					n += r->GetPortals()[k]->IsOpen();
		}
		return n;
	}

	video::CGLCallCounter Counter;
	io::IFileSystem* FileSystem;
	video::COpenGLESDriver* Driver;
	collada::CResFileManager* Cache;
	CustomSceneManager* Smgr;
	CustomCameraSceneNode* Camera;
	std::vector<uint8_t> Bytes;
	int Frame = 0;
};

__attribute__((noinline)) void measuredFrameEngine(SLevelScene& s)
{
	// the frame counter the batches stamp their segments with, as the device's run moves it
	os::Timer::tick();
	s.move(++s.Frame);
	s.Smgr->update(16.f);
	s.Driver->beginScene();
	s.Smgr->drawAll();
	s.Driver->endScene();
}

// ---- OpenSceneGraph's side: the same rooms, a floor and a ceiling each, in one flat group

struct SOsgScene
{
	SOsgScene()
	{
		const level::Grid g = levelGrid();
		Root = new osg::Group;
		for (int r = 0; r < g.rows; ++r)
			for (int c = 0; c < g.columns; ++c)
			{
				const f32 x0 = c * g.side, z0 = r * g.side, x1 = x0 + g.side, z1 = z0 + g.side, h = g.height;
				osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
				for (const osg::Vec3& p : {osg::Vec3(x0, 0, z0), osg::Vec3(x1, 0, z0), osg::Vec3(x1, 0, z1),
						 osg::Vec3(x0, 0, z1), osg::Vec3(x0, h, z0), osg::Vec3(x0, h, z1), osg::Vec3(x1, h, z1),
						 osg::Vec3(x1, h, z0)})
					v->push_back(p);
				osg::ref_ptr<osg::Geometry> geo = new osg::Geometry;
				geo->setVertexArray(v.get());
				geo->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 8));
				osg::ref_ptr<osg::Geode> room = new osg::Geode;
				room->addDrawable(geo.get());
				Root->addChild(room.get());
			}
		Update = new osgUtil::UpdateVisitor;
		Cull = new osgUtil::CullVisitor;
		Graph = new osgUtil::StateGraph;
		Stage = new osgUtil::RenderStage;
		Stamp = new osg::FrameStamp;
		Viewport = new osg::Viewport(0, 0, 480, 320);
		// the engine turns its picture for the landscape screen: the vertical field is fov / aspect
		Projection = new osg::RefMatrix(osg::Matrix::perspective(Fov / 1.5 * 180.0 / M_PI, 1.5, Near, Far));
		View = new osg::RefMatrix;
		Update->setFrameStamp(Stamp.get());
		Cull->setFrameStamp(Stamp.get());
	}

	osg::ref_ptr<osg::Group> Root;
	osg::ref_ptr<osgUtil::UpdateVisitor> Update;
	osg::ref_ptr<osgUtil::CullVisitor> Cull;
	osg::ref_ptr<osgUtil::StateGraph> Graph;
	osg::ref_ptr<osgUtil::RenderStage> Stage;
	osg::ref_ptr<osg::FrameStamp> Stamp;
	osg::ref_ptr<osg::Viewport> Viewport;
	osg::ref_ptr<osg::RefMatrix> Projection;
	osg::ref_ptr<osg::RefMatrix> View;
	int Frame = 0;
};

__attribute__((noinline)) void measuredFrameOsg(SOsgScene& s)
{
	++s.Frame;
	const SPlace p = place(s.Frame);
	s.View->set(osg::Matrix::lookAt(osg::Vec3(p.At.X, p.At.Y, p.At.Z), osg::Vec3(p.Target.X, p.Target.Y, p.Target.Z),
		osg::Vec3(0, 1, 0)));
	s.Stamp->setFrameNumber(s.Frame);
	s.Stamp->setSimulationTime(s.Frame * 0.016);
	s.Update->setTraversalNumber(s.Frame);
	s.Root->accept(*s.Update);

	osgUtil::CullVisitor& cv = *s.Cull;
	cv.reset();
	cv.setTraversalNumber(s.Frame);
	cv.setStateGraph(s.Graph.get());
	cv.setRenderStage(s.Stage.get());
	s.Stage->reset();
	s.Graph->clean();
	s.Stage->setViewport(s.Viewport.get());
	cv.pushViewport(s.Viewport.get());
	cv.pushProjectionMatrix(s.Projection.get());
	cv.pushModelViewMatrix(s.View.get(), osg::Transform::ABSOLUTE_RF);
	s.Root->accept(cv);
	cv.popModelViewMatrix();
	cv.popProjectionMatrix();
	cv.popViewport();
	s.Stage->sort();
	s.Graph->prune();
}

// ---- runs

void BM_Engine(benchmark::State& st)
{
	SLevelScene s;
	long reached = 0;
	for (auto _ : st)
	{
		measuredFrameEngine(s);
		reached += s.reached();
	}
	st.counters["rooms"] = benchmark::Counter((double)reached / (double)st.iterations());
	st.counters["calls"] = benchmark::Counter((double)s.Counter.total() / (double)st.iterations());
}

void BM_Osg(benchmark::State& st)
{
	SOsgScene s;
	for (auto _ : st)
		measuredFrameOsg(s);
}

int runCallgrind(int frames)
{
	SLevelScene s;
	long reached = 0, portals = 0;
	for (int f = 0; f < frames; ++f)
	{
		measuredFrameEngine(s);
		reached += s.reached();
		portals += s.portalsReached();
	}
	const scene::IBatchMesh* mesh = s.Smgr->GetRoomBatch()->getBatchMesh();
	u32 segments = 0;
	for (u32 b = 0; b < mesh->getBatchCount(); ++b)
		segments += mesh->getSegmentCount(b);
	std::printf("%d frames: %.1f rooms reached and %.1f portals out of them, %.1f GL calls and %.1f draws a frame; "
				"the level's batch: %u batches, %u segments\n",
		frames, (double)reached / frames, (double)portals / frames, (double)s.Counter.total() / frames,
		(double)s.Counter.drawCalls() / frames, mesh->getBatchCount(), segments);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--callgrind") == 0)
	{
		if (argc == 4)
		{
			const int rooms = std::atoi(argv[3]);
			if (rooms != 50 && rooms != 200 && rooms != 800 && rooms != 3200)
			{
				std::fprintf(stderr, "rooms: 50, 200, 800 or 3200\n");
				return 2;
			}
			Columns = rooms == 50 ? 10 : rooms == 200 ? 20 : rooms == 800 ? 40 : 80;
		}
		return runCallgrind(std::atoi(argv[2]));
	}
	benchmark::RegisterBenchmark("frame/engine", BM_Engine)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("frame/osg", BM_Osg)->Unit(benchmark::kMicrosecond);
	return kvbench::runWithRatios(argc, argv, "engine");
}

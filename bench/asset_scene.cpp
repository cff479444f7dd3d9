// Asset scenes drawn through the GL ES driver whose GL calls are counted and not
// executed. "frame": 300 static mesh nodes of two buffers each over four shared
// materials, animated, registered, sorted and drawn, beside a raw loop that
// draws the same buffers with glDrawElements (one matrix load, the arrays and
// one draw per buffer). "instances": 50 instances of one 20-node model beside
// 50 copies of the model ("placed/engine" is the instanced side). The program
// prints GL draw calls per frame and the time ratios.
//
// Instructions per frame under callgrind: run one case alone and collect only
// its frame function, for example
//   valgrind --tool=callgrind --toggle-collect='*measuredFrame*' ./bench_asset_scene --callgrind engine 20
// (cases: engine, raw, instances, copies); Ir divided by frames is the figure.

#include "bench/support/RatioReporter.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CColladaMesh.h"
#include "engine/collada/CColladaMeshSceneNode.h"
#include "engine/collada/CInstancingProxy.h"
#include "engine/collada/CResFileManager.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "tools/writers/AssetSceneFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ruv;
using kvtest::BdaeWriter;
namespace assets = kvtest::assets;

namespace
{

// n nodes on a grid in front of the camera, each with the two-buffer geometry
// bound to two of four materials.
BdaeWriter gridFile(int n, int columns)
{
	BdaeWriter w = assets::palette();
	BdaeWriter::Material fourth{"fourth", 0};
	w.materials.push_back(fourth);
	BdaeWriter::Geometry g = assets::quad("q", false, 0.4f);
	g.meshBuffers.push_back(g.meshBuffers[0]);
	w.geometries = {g};
	std::vector<BdaeWriter::Node> nodes;
	for (int i = 0; i < n; ++i)
	{
		BdaeWriter::Node node = assets::node("n" + std::to_string(i),
			{assets::geometryInstance("#q", {static_cast<uint32_t>(i % 4), static_cast<uint32_t>((i + 1) % 4)})});
		node.translation[0] = static_cast<float>(i % columns) - columns / 2.f;
		node.translation[1] = static_cast<float>(i / columns) - 5.f;
		node.translation[2] = 30;
		nodes.push_back(node);
	}
	w.withScene(nodes);
	return w;
}

// The driver, the asset cache over it and a scene manager with a camera.
struct SServices
{
	SServices() : Counter(false)
	{
		setProcessBufferHeapSize(262144);
		SVezirariCreationParameters p;
		p.WindowSize = core::dimension2d<s32>(480, 320);
		FileSystem = io::createFileSystem();
		Driver = new video::COpenGLESDriver(p, FileSystem);
		Driver->initDriver(p.WindowSize, false, false);
		// the cache keys files by absolute path, which takes a file system
		Cache = new collada::CResFileManager(nullptr);
		Cache->setServices(FileSystem, Driver);
		Smgr = new scene::CSceneManager(Driver, FileSystem, nullptr);
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	}
	virtual ~SServices()
	{
		Smgr->drop();
		Cache->drop();
		Driver->drop();
		FileSystem->drop();
		setProcessBufferHeapSize(0);
	}
	//! The file's scene (one reference for the caller).
	scene::ISceneNode* build(const BdaeWriter& w, const char* name)
	{
		Bytes.push_back(w.build());
		Bytes.back().resize(Bytes.back().size() + 16);
		io::IReadFile* file = io::createMemoryReadFile(
			Bytes.back().data(), static_cast<long>(Bytes.back().size() - 16), name, false);
		scene::ISceneNode* root =
			collada::CColladaDatabase::constructScene(file, false, true, &collada::CColladaDatabase::DefaultFactory);
		file->drop();
		return root;
	}

	video::CGLCallCounter Counter;
	io::IFileSystem* FileSystem;
	video::COpenGLESDriver* Driver;
	collada::CResFileManager* Cache;
	scene::CSceneManager* Smgr;
	std::vector<std::vector<uint8_t>> Bytes;
};

struct SEngineScene : SServices
{
	SEngineScene()
	{
		scene::ISceneNode* root = build(gridFile(300, 30), "grid.bdae");
		if (!root)
		{
			std::fprintf(stderr, "the grid file built no scene\n");
			std::abort();
		}
		Smgr->getRootSceneNode()->addChild(root);
		root->drop();
	}
};

__attribute__((noinline)) void measuredFrameEngine(SServices& s)
{
	s.Smgr->update(16.f);
	s.Driver->beginScene();
	s.Smgr->drawAll();
	s.Driver->endScene();
}

// The same buffers drawn straight: per buffer the node's matrix, the arrays and one draw.
struct SRawScene : SEngineScene
{
	SRawScene()
	{
		Smgr->update(16.f);
		core::array<scene::ISceneNode*> nodes;
		Smgr->getRootSceneNode()->getSceneNodesFromType(scene::ESNT_COLLADA_MESH, nodes);
		for (u32 i = 0; i < nodes.size(); ++i)
		{
			const IColladaMesh* mesh = static_cast<CColladaMeshSceneNode*>(nodes[i])->getMesh();
			for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
				Draws.push_back({&nodes[i]->getAbsoluteTransformation(), mesh->getMeshBuffer(b)});
		}
	}
	struct SDraw
	{
		const core::matrix4* World;
		const scene::IMeshBuffer* Buffer;
	};
	std::vector<SDraw> Draws;
};

__attribute__((noinline)) void measuredFrameRaw(SRawScene& s)
{
	using video::gl;
	for (const SRawScene::SDraw& d : s.Draws)
	{
		const auto* a = static_cast<const video::S3DVertexComponentArrays*>(d.Buffer->getVertices());
		gl.LoadMatrixf(d.World->pointer());
		gl.VertexPointer(3, GL_FLOAT, static_cast<GLsizei>(a->Position.Stride), a->Position.Data);
		gl.NormalPointer(GL_FLOAT, static_cast<GLsizei>(a->Normal.Stride), a->Normal.Data);
		gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.Buffer->getIndexCount()), GL_UNSIGNED_SHORT,
			d.Buffer->getIndices());
	}
}

// A 20-node model, placed 50 times: by instances of one proxy, or by copies.
struct SPlacedScene : SServices
{
	explicit SPlacedScene(bool instanced)
	{
		const BdaeWriter model = gridFile(20, 5);
		collada::CInstancingProxy* proxy = nullptr;
		if (instanced)
		{
			scene::ISceneNode* root = build(model, "model.bdae");
			proxy = new collada::CInstancingProxy(Driver, root);
			root->drop();
		}
		for (int i = 0; i < 50; ++i)
		{
			scene::ISceneNode* n = instanced ? new collada::CInstancedSceneNode(proxy) : build(model, "model.bdae");
			n->setPosition(core::vector3df(static_cast<f32>(i % 10 - 5) * 6.f, static_cast<f32>(i / 10 - 2) * 6.f, 40.f));
			Smgr->getRootSceneNode()->addChild(n);
			n->drop();
		}
		if (proxy)
			proxy->drop();
	}
};

template <class Scene> void countDraws(benchmark::State& st, Scene& s)
{
	st.counters["draws"] = benchmark::Counter(static_cast<double>(s.Counter.drawCalls()) / st.iterations());
}

void BM_Engine(benchmark::State& st)
{
	SEngineScene s;
	measuredFrameEngine(s);
	s.Counter.reset();
	for (auto _ : st)
		measuredFrameEngine(s);
	countDraws(st, s);
}

void BM_Raw(benchmark::State& st)
{
	SRawScene s;
	s.Counter.reset();
	for (auto _ : st)
		measuredFrameRaw(s);
	countDraws(st, s);
}

void BM_Placed(benchmark::State& st)
{
	SPlacedScene s(st.range(0) != 0);
	measuredFrameEngine(s);
	s.Counter.reset();
	for (auto _ : st)
		measuredFrameEngine(s);
	countDraws(st, s);
}

int runCallgrindCase(const char* which, int frames)
{
	if (!std::strcmp(which, "engine") || !std::strcmp(which, "instances") || !std::strcmp(which, "copies"))
	{
		SServices* s = !std::strcmp(which, "engine") ? static_cast<SServices*>(new SEngineScene())
							      : new SPlacedScene(!std::strcmp(which, "instances"));
		for (int f = 0; f < frames; ++f)
			measuredFrameEngine(*s);
		delete s;
		return 0;
	}
	if (!std::strcmp(which, "raw"))
	{
		SRawScene s;
		for (int f = 0; f < frames; ++f)
			measuredFrameRaw(s);
		return 0;
	}
	return 1;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 4 && std::strcmp(argv[1], "--callgrind") == 0)
		return runCallgrindCase(argv[2], std::atoi(argv[3]));
	benchmark::RegisterBenchmark("frame/engine", BM_Engine)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("frame/raw", BM_Raw)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("placed/engine", BM_Placed)->Arg(1)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("placed/copies", BM_Placed)->Arg(0)->Unit(benchmark::kMicrosecond);
	return kvbench::runWithRatios(argc, argv, "engine");
}

// The height-map terrain of 257 × 257 vertices, patch size 17, under a camera flying
// a fixed path:
//  - lod:     the level pass of one frame (the camera moves past the deltas every frame);
//  - indices: the index writing of one frame, beside a plain loop copying an index
//             list of the same length ("copy");
//  - load:    loading a 257² PNG height map, beside decoding the PNG alone ("decode");
//  - shadow:  one shadow-volume update of a 2,048-face mesh under one light, reported
//             per face ("faces" counter).
// The triangles drawn per frame against the full resolution are printed first.
// With --frames=N the program instead flies N frames of the path (LOD pass and index
// writing); callgrind's counts of two such runs give the instructions per frame:
//   valgrind --tool=callgrind bench_terrain --frames=10
//   valgrind --tool=callgrind bench_terrain --frames=110
#include "bench/support/RatioReporter.h"
#include "engine/image/IImage.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/CShadowVolumeSceneNode.h"
#include "engine/nodes/CTerrainSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/SLight.h"
#include "tools/writers/HeightMapWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

const int Side = 257;

struct Fixture
{
	video::IVideoDriver* Driver;
	CSceneManager* Smgr;
	ICameraSceneNode* Camera;
	CTerrainSceneNode* Terrain;
	std::string Png;
	int Frame = 0;

	Fixture()
	{
		Driver = video::createNullDriver(nullptr, core::dimension2d<s32>(480, 320));
		Smgr = new CSceneManager(Driver, nullptr, nullptr);
		Camera = Smgr->addCameraSceneNode();
		Camera->setFarValue(400.f);
		Png = kvtest::heightMapPng(kvtest::greyHeightMap(Side, [](int x, int y) {
			return 120 + 100 * std::sin(x * 0.05) * std::cos(y * 0.04);
		}));
		Terrain = new CTerrainSceneNode(nullptr, -1, 4, ETPS_17, core::vector3df(0, 0, 0), core::quaternion(),
			core::vector3df(1, 0.2f, 1));
		Smgr->getRootSceneNode()->addChild(Terrain);
		Terrain->drop();
		io::IReadFile* f = file();
		Terrain->loadHeightMap(f);
		f->drop();
	}
	~Fixture()
	{
		Smgr->drop();
		Driver->drop();
	}
	io::IReadFile* file() { return new io::CMemoryReadFile((void*)Png.data(), (long)Png.size(), "h.png", false); }

	//! Moves the camera to the next point of its path (12 units on), as a frame would.
	void step()
	{
		const f32 a = (f32)(Frame++ % 100) * 0.0628f;
		const core::vector3df pos(128.f + 90.f * std::cos(a), 60.f, 128.f + 90.f * std::sin(a));
		Camera->setPosition(pos);
		Camera->setTarget(pos + core::vector3df(-std::sin(a), -0.3f, std::cos(a)) * 50.f);
		Camera->updateAbsolutePosition();
		Camera->OnRegisterSceneNode();
	}
	//! The level pass registers the terrain for drawing: drawing from the camera empties
	//! the manager's lists again without another pass.
	void flush() { Smgr->drawAll(Camera); }
	void frame()
	{
		step();
		Terrain->preRenderLODCalculations();
		Terrain->preRenderIndicesCalculations();
		flush();
	}
};

Fixture* F = nullptr;

void BM_LODEngine(benchmark::State& state)
{
	for (auto _ : state)
	{
		state.PauseTiming();
		F->flush();
		F->step();
		state.ResumeTiming();
		F->Terrain->preRenderLODCalculations();
	}
	F->flush();
}

void BM_IndicesEngine(benchmark::State& state)
{
	// both sides at the path's first pose: the same index count
	F->Frame = 0;
	F->frame();
	for (auto _ : state)
		F->Terrain->preRenderIndicesCalculations();
	state.counters["indices"] = F->Terrain->getIndexCount();
}

void BM_IndicesCopy(benchmark::State& state)
{
	F->Frame = 0;
	F->frame();
	const u32 n = F->Terrain->getIndexCount();
	std::vector<u32> from(n), to(n);
	for (u32 i = 0; i < n; ++i)
		from[i] = (i * 7919u) % (Side * Side);
	for (auto _ : state)
	{
		for (u32 i = 0; i < n; ++i)
			to[i] = from[i];
		benchmark::DoNotOptimize(to.data());
	}
	state.counters["indices"] = n;
}

void BM_LoadEngine(benchmark::State& state)
{
	for (auto _ : state)
	{
		io::IReadFile* f = F->file();
		F->Terrain->loadHeightMap(f);
		f->drop();
	}
}

void BM_LoadDecode(benchmark::State& state)
{
	for (auto _ : state)
	{
		io::IReadFile* f = F->file();
		video::IImage* image = F->Driver->createImageFromFile(f);
		f->drop();
		image->drop();
	}
}

void BM_ShadowEngine(benchmark::State& state)
{
	SMeshBuffer* b = new SMeshBuffer();
	for (int i = 0; i <= 32; ++i)
		for (int j = 0; j <= 32; ++j)
			b->Vertices.push_back(video::S3DVertex((f32)i, std::sin(i * 0.3f) * std::cos(j * 0.2f), (f32)j, 0, 1, 0,
				video::SColor(), 0, 0));
	for (int i = 0; i < 32; ++i)
		for (int j = 0; j < 32; ++j)
		{
			const u16 a = (u16)(i * 33 + j), c = (u16)(a + 33);
			for (u16 v : {a, c, (u16)(a + 1), (u16)(a + 1), c, (u16)(c + 1)})
				b->Indices.push_back(v);
		}
	SMesh* mesh = new SMesh();
	mesh->addMeshBuffer(b);
	b->drop();
	ISceneNode* parent = F->Smgr->addEmptySceneNode();
	parent->updateAbsolutePosition();
	video::SLight light;
	light.Position.set(16, 30, 16);
	F->Driver->deleteAllDynamicLights();
	F->Driver->addDynamicLight(light);
	CShadowVolumeSceneNode* node = new CShadowVolumeSceneNode(mesh, parent, F->Smgr, -1, false, 100.f);
	node->updateShadowVolumes();
	for (auto _ : state)
		node->updateShadowVolumes();
	state.counters["faces"] = benchmark::Counter((double)(32 * 32 * 2) * state.iterations(), benchmark::Counter::kIsRate);
	node->drop();
	parent->remove();
	mesh->drop();
}

} // namespace

int main(int argc, char** argv)
{
	Fixture fixture;
	F = &fixture;
	for (int i = 1; i < argc; ++i)
		if (std::strncmp(argv[i], "--frames=", 9) == 0)
		{
			const int frames = std::atoi(argv[i] + 9);
			u64 indices = 0;
			for (int k = 0; k < frames; ++k)
			{
				F->frame();
				indices += F->Terrain->getIndexCount();
			}
			std::printf("%d frames, %llu indices written\n", frames, (unsigned long long)indices);
			return 0;
		}

	u64 drawn = 0;
	for (int k = 0; k < 100; ++k)
	{
		F->frame();
		drawn += F->Terrain->getIndexCount() / 3;
	}
	const u64 full = (u64)(Side - 1) * (Side - 1) * 2;
	std::printf("triangles drawn per frame: %.0f of %llu at full resolution (%.1f%%)\n", drawn / 100.0,
		(unsigned long long)full, 100.0 * drawn / 100.0 / full);

	benchmark::RegisterBenchmark("lod/engine", BM_LODEngine)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("indices/engine", BM_IndicesEngine)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("indices/copy", BM_IndicesCopy)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("load/engine", BM_LoadEngine)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("load/decode", BM_LoadDecode)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("shadow/engine", BM_ShadowEngine)->Unit(benchmark::kMicrosecond);
	return kvbench::runWithRatios(argc, argv, "engine");
}

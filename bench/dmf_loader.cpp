// DMF maps have no peer reader to run beside: the loader's cost is timed, and
// counted under callgrind in instructions per face line on a 20,000-face map:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_dmf_loader --instructions
// The map: 4 colour materials, 20 objects of a 10 x 50 vertex grid each, every
// face a four-corner quad with texture and lightmap coordinates, CRLF lines.
#include "bench/support/RatioReporter.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CDMFLoader.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "tools/writers/MeshFileWriters/DmfWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace ruv;

namespace
{

const int kObjects = 20;
const int kColumns = 50;
const int kRows = 21; // 20 rows of 50 quads: 1,000 faces an object

io::CFileSystem* FS;
video::IVideoDriver* Driver;
scene::CSceneManager* Smgr;
std::string Map;

std::string makeMap()
{
	kvtest::DmfMap map;
	for (const char* colour : {"FFC04020", "FF20C040", "FF4020C0", "FFC0C0C0"})
	{
		kvtest::DmfMaterialLine m;
		m.textureKind = 1;
		m.texture = colour;
		map.materials.push_back(m);
	}
	for (int o = 0; o < kObjects; ++o)
	{
		kvtest::DmfObjectLines object;
		object.name = "object" + std::to_string(o);
		for (int r = 0; r < kRows; ++r)
			for (int c = 0; c <= kColumns; ++c)
				object.vertices.push_back({(float)c, (float)o, (float)r});
		for (int r = 0; r + 1 < kRows; ++r)
			for (int c = 0; c < kColumns; ++c)
			{
				kvtest::DmfFaceLine f;
				f.material = (r + c) % 4;
				const int at = r * (kColumns + 1) + c;
				f.corners = {at, at + 1, at + kColumns + 2, at + kColumns + 1};
				f.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
				f.lm = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
				object.faces.push_back(f);
			}
		map.objects.push_back(object);
	}
	return kvtest::writeDmf(map);
}

scene::IAnimatedMesh* load()
{
	scene::CDMFLoader loader(Smgr, FS);
	io::IReadFile* file = new io::CMemoryReadFile(&Map[0], (long)Map.size(), "bench.dmf", false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	return mesh;
}

u32 triangles(scene::IAnimatedMesh* mesh)
{
	u32 n = 0;
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
		n += mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount() / 3;
	return n;
}

void BM_Load(benchmark::State& state)
{
	for (auto _ : state)
	{
		scene::IAnimatedMesh* mesh = load();
		benchmark::DoNotOptimize(mesh);
		mesh->drop();
	}
	state.SetItemsProcessed(state.iterations() * kObjects * (kRows - 1) * kColumns);
}

} // namespace

int main(int argc, char** argv)
{
	Map = makeMap();
	FS = new io::CFileSystem();
	Driver = video::createNullDriver(FS, core::dimension2d<s32>(64, 64));
	Smgr = new scene::CSceneManager(Driver, FS, nullptr);
	const int faces = kObjects * (kRows - 1) * kColumns;
	bool instructions = false;
	for (int i = 1; i < argc; ++i)
		instructions = instructions || std::strcmp(argv[i], "--instructions") == 0;
	int rc = 0;
	if (instructions)
	{
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		scene::IAnimatedMesh* mesh = load();
		CALLGRIND_STOP_INSTRUMENTATION;
		CALLGRIND_DUMP_STATS_AT("dmf_load");
		std::printf("dmf: %zu bytes, %d face lines, %u triangles: divide the dump's Ir by %d\n", Map.size(), faces,
			triangles(mesh), faces);
		rc = mesh && triangles(mesh) == 2u * faces ? 0 : 1;
		if (mesh)
			mesh->drop();
	}
	else
	{
		benchmark::RegisterBenchmark("dmf/engine", BM_Load)->Unit(benchmark::kMillisecond);
		rc = kvbench::runWithRatios(argc, argv, "engine");
	}
	Smgr->drop();
	Driver->drop();
	FS->drop();
	return rc;
}

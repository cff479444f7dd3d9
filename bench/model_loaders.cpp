// The key-frame and binary model readers on generated files, read from memory beside
// assimp without post-processing, and the 3DS file beside lib3ds as well:
//  - md2: 198 key frames of 1,000 triangles (assimp builds key frame 0 only);
//  - md3: one surface of 1,000 triangles over 198 key frames;
//  - 3ds: 20,000 faces in 8 objects of 8 materials (lib3ds only parses);
//  - b3d: a grid of 10,000 vertices, each weighted to its node (a skinned mesh);
//  - ms3d: a grid of 10,000 triangles.
// Before timing, every pair is checked to read the same number of triangles.
// The program prints ours/peer time ratios after the table.
//
// Instructions per vertex of the key-frame blends, repeatable under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_model_loaders --instructions
#include "bench/support/RatioReporter.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/C3DSMeshFileLoader.h"
#include "engine/loaders/CAnimatedMeshMD2.h"
#include "engine/loaders/CAnimatedMeshMD3.h"
#include "engine/loaders/CB3DMeshFileLoader.h"
#include "engine/loaders/CMD2MeshFileLoader.h"
#include "engine/loaders/CMD3MeshFileLoader.h"
#include "engine/loaders/CMS3DMeshFileLoader.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "tools/writers/MeshFileWriters/B3dWriter.h"
#include "tools/writers/MeshFileWriters/Md2Writer.h"
#include "tools/writers/MeshFileWriters/Md3Writer.h"
#include "tools/writers/MeshFileWriters/Ms3dWriter.h"
#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/mesh.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace ruv;

namespace
{

struct SFormat
{
	const char* name;
	std::string bytes;
};

SFormat Md2{"md2", {}}, Md3{"md3", {}}, ThreeDS{"3ds", {}}, B3d{"b3d", {}}, Ms3d{"ms3d", {}};
io::CFileSystem* FS = nullptr;
video::IVideoDriver* Driver = nullptr;
scene::CSceneManager* Smgr = nullptr;

void makeFiles()
{
	kvtest::Md2Model md2 = kvtest::makeMd2(502, 1000, 198);
	md2.glCommandList = true;
	Md2.bytes = kvtest::writeMd2(md2);
	Md3.bytes = kvtest::writeMd3(kvtest::makeMd3(502, 1000, 198));
	std::vector<kvtest::ThreeDSMaterial> materials;
	std::vector<kvtest::ThreeDSObject> objects;
	for (int m = 0; m < 8; ++m)
	{
		kvtest::ThreeDSMaterial material;
		material.name = "m" + std::to_string(m);
		material.diffuse[0] = 0.125f * (float)m;
		materials.push_back(material);
		kvtest::ThreeDSObject o = kvtest::strip3ds(1250, material.name, (float)m);
		o.name = "o" + std::to_string(m);
		objects.push_back(o);
	}
	ThreeDS.bytes = kvtest::write3ds(materials, objects);
	B3d.bytes = kvtest::writeB3d({kvtest::nodeChunk(kvtest::b3dGrid(99, 99))});
	kvtest::Ms3dModel ms3d = kvtest::makeMs3dGrid(50, 100);
	ms3d.version = 4;
	ms3d.joints[0].positionKeys.push_back({1.f, {0, 0, 0}});
	ms3d.joints[0].rotationKeys.push_back({1.f, {0, 0, 0}});
	Ms3d.bytes = kvtest::writeMs3d(ms3d);
}

scene::IMeshLoader* loaderFor(const SFormat& f)
{
	if (&f == &Md2)
		return new scene::CMD2MeshFileLoader();
	if (&f == &Md3)
		return new scene::CMD3MeshFileLoader();
	if (&f == &ThreeDS)
		return new scene::C3DSMeshFileLoader(Smgr, FS);
	if (&f == &B3d)
		return new scene::CB3DMeshFileLoader(Smgr);
	return new scene::CMS3DMeshFileLoader(Driver);
}

scene::IAnimatedMesh* loadOurs(scene::IMeshLoader* loader, const SFormat& f)
{
	const std::string name = std::string("bench.") + f.name;
	io::IReadFile* file = new io::CMemoryReadFile((void*)f.bytes.data(), (long)f.bytes.size(), name.c_str(), false);
	scene::IAnimatedMesh* mesh = loader->createMesh(file);
	file->drop();
	return mesh;
}

u32 ourTriangles(const SFormat& f)
{
	scene::IMeshLoader* loader = loaderFor(f);
	scene::IAnimatedMesh* mesh = loadOurs(loader, f);
	loader->drop();
	u32 n = 0;
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
		n += mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount() / 3;
	if (mesh)
		mesh->drop();
	return n;
}

u32 assimpTriangles(const SFormat& f)
{
	Assimp::Importer importer;
	const aiScene* scene = importer.ReadFileFromMemory(f.bytes.data(), f.bytes.size(), 0, f.name);
	u32 n = 0;
	for (u32 i = 0; scene && i < scene->mNumMeshes; ++i)
		n += scene->mMeshes[i]->mNumFaces;
	return n;
}

// lib3ds reads through callbacks: these serve it the file from memory
struct SMemoryIo
{
	const std::string* bytes;
	long pos;
};

Lib3dsBool ioError(void*)
{
	return LIB3DS_FALSE;
}
long ioSeek(void* self, long offset, Lib3dsIoSeek origin)
{
	SMemoryIo* io = static_cast<SMemoryIo*>(self);
	const long base = origin == LIB3DS_SEEK_SET ? 0 : (origin == LIB3DS_SEEK_CUR ? io->pos : (long)io->bytes->size());
	io->pos = base + offset;
	return 0;
}
long ioTell(void* self)
{
	return static_cast<SMemoryIo*>(self)->pos;
}
size_t ioRead(void* self, void* buffer, size_t size)
{
	SMemoryIo* io = static_cast<SMemoryIo*>(self);
	const long left = (long)io->bytes->size() - io->pos;
	const size_t n = left <= 0 ? 0 : (size < (size_t)left ? size : (size_t)left);
	std::memcpy(buffer, io->bytes->data() + io->pos, n);
	io->pos += (long)n;
	return n;
}
size_t ioWrite(void*, const void*, size_t)
{
	return 0;
}

u32 lib3dsFaces()
{
	SMemoryIo memory{&ThreeDS.bytes, 0};
	Lib3dsIo* io = lib3ds_io_new(&memory, ioError, ioSeek, ioTell, ioRead, ioWrite);
	Lib3dsFile* file = lib3ds_file_new();
	u32 n = 0;
	if (lib3ds_file_read(file, io))
		for (Lib3dsMesh* m = file->meshes; m; m = m->next)
			n += m->faces;
	lib3ds_file_free(file);
	lib3ds_io_free(io);
	return n;
}

void BM_Engine(benchmark::State& state, const SFormat* f)
{
	scene::IMeshLoader* loader = loaderFor(*f);
	for (auto _ : state)
	{
		scene::IAnimatedMesh* mesh = loadOurs(loader, *f);
		benchmark::DoNotOptimize(mesh);
		mesh->drop();
	}
	loader->drop();
}

void BM_Assimp(benchmark::State& state, const SFormat* f)
{
	for (auto _ : state)
	{
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFileFromMemory(f->bytes.data(), f->bytes.size(), 0, f->name);
		benchmark::DoNotOptimize(scene);
	}
}

void BM_Lib3ds(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(lib3dsFaces());
}

//! Blends every frame of a key-frame model in turn: MD2 with its four frames to a key
//! frame, MD3 with a shift of 2 (four steps to a key frame), so that every call blends.
int countInstructions()
{
	const u32 frames = 400;
	scene::CMD2MeshFileLoader md2Loader;
	scene::IAnimatedMesh* md2 = loadOurs(&md2Loader, Md2);
	scene::CMD3MeshFileLoader md3Loader;
	scene::CAnimatedMeshMD3* md3 = static_cast<scene::CAnimatedMeshMD3*>(loadOurs(&md3Loader, Md3));
	if (!md2 || !md3)
		return 1;
	md3->setInterpolationShift(2, 1);
	const u32 md2Vertices = md2->getMesh(0)->getMeshBuffer(0)->getVertexCount();
	const u32 md3Vertices = md3->getMesh(0)->getMeshBuffer(0)->getVertexCount();

	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (u32 i = 1; i <= frames; ++i)
		benchmark::DoNotOptimize(md2->getMesh((s32)i, 255, 0, (s32)md2->getFrameCount() - 1));
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("md2_frames");
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (u32 i = 1; i <= frames; ++i)
		benchmark::DoNotOptimize(md3->getMesh((s32)i, 255, 0, (s32)md3->getFrameCount() - 1));
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("md3_frames");
	std::printf("md2: %u frames of %u vertices: divide the first dump's Ir by %u for one vertex\n", frames,
		md2Vertices, frames * md2Vertices);
	std::printf("md3: %u frames of %u vertices: divide the second dump's Ir by %u for one vertex\n", frames,
		md3Vertices, frames * md3Vertices);
	md2->drop();
	md3->drop();
	return 0;
}

//! Checks that every pair reads the same triangles, then times them.
int runBenchmarks(int argc, char** argv)
{
	bool agree = true;
	for (const SFormat* f : {&Md2, &Md3, &ThreeDS, &B3d, &Ms3d})
	{
		const u32 ours = ourTriangles(*f);
		const u32 theirs = assimpTriangles(*f);
		std::printf("%s: %zu bytes, triangles: ours %u, assimp %u\n", f->name, f->bytes.size(), ours, theirs);
		agree = agree && ours && ours == theirs;
	}
	const u32 lib3ds = lib3dsFaces();
	std::printf("3ds: lib3ds faces %u\n", lib3ds);
	if (!agree || lib3ds != 20000)
		return 1;
	for (const SFormat* f : {&Md2, &Md3, &ThreeDS, &B3d, &Ms3d})
	{
		benchmark::RegisterBenchmark((std::string(f->name) + "/engine").c_str(), BM_Engine, f)
			->Unit(benchmark::kMillisecond);
		benchmark::RegisterBenchmark((std::string(f->name) + "/assimp").c_str(), BM_Assimp, f)
			->Unit(benchmark::kMillisecond);
	}
	benchmark::RegisterBenchmark("3ds/lib3ds", BM_Lib3ds)->Unit(benchmark::kMillisecond);
	return kvbench::runWithRatios(argc, argv, "engine");
}

} // namespace

int main(int argc, char** argv)
{
	makeFiles();
	FS = new io::CFileSystem();
	Driver = video::createNullDriver(FS, core::dimension2d<s32>(64, 64));
	Smgr = new scene::CSceneManager(Driver, FS, nullptr);
	bool instructions = false;
	for (int i = 1; i < argc; ++i)
		instructions = instructions || std::strcmp(argv[i], "--instructions") == 0;
	const int rc = instructions ? countInstructions() : runBenchmarks(argc, argv);
	Smgr->drop();
	Driver->drop();
	FS->drop();
	return rc;
}

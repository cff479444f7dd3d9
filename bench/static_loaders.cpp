// The static mesh readers of lightmapped and scripted formats on generated files, read
// from memory:
//  - lwo: an LWO2 grid of 50,176 quads over 4 surfaces with a UV map, beside assimp;
//  - ogre: a serializer 1.40 mesh of 50,000 triangles in 4 submeshes, beside assimp when
//    its importer takes the file (the program says whether it did).
// Before timing, every pair is checked to read the same number of triangles.
// The program prints ours/peer time ratios after the table.
//
// MY3D, LMTS and CSM have no peer: their cost is counted in instructions per output
// vertex, as is the run-length decoder's per decoded byte, under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_static_loaders --instructions
// The same run counts one LWO read on each side ("lwo" and "lwo-assimp"), each as its
// timed loop does it: ours with the mesh dropped, assimp's with its importer made and
// destroyed; both sides read the file once before, so that first-use costs stay out.
#include "bench/support/RatioReporter.h"
#include "engine/core/rle.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CCSMLoader.h"
#include "engine/loaders/CLMTSMeshFileLoader.h"
#include "engine/loaders/CLWOMeshFileLoader.h"
#include "engine/loaders/CMY3DMeshFileLoader.h"
#include "engine/loaders/COgreMeshFileLoader.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "tools/writers/MeshFileWriters/CsmWriter.h"
#include "tools/writers/MeshFileWriters/LmtsWriter.h"
#include "tools/writers/MeshFileWriters/LwoWriter.h"
#include "tools/writers/MeshFileWriters/My3dWriter.h"
#include "tools/writers/MeshFileWriters/OgreWriter.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace ruv;

namespace
{

struct SFormat
{
	const char* name;
	std::string bytes;
};

SFormat Lwo{"lwo", {}}, Ogre{"mesh", {}}, My3d{"my3d", {}}, Lmts{"lmts", {}}, Csm{"csm", {}};
io::CFileSystem* FS = nullptr;
video::IVideoDriver* Driver = nullptr;
scene::CSceneManager* Smgr = nullptr;

void makeFiles()
{
	Lwo.bytes = kvtest::lwo2Grid(224, 4);

	kvtest::OgreMeshFile ogre;
	ogre.header = "[MeshSerializer_v1.40]";
	kvtest::OgreMeshChunk chunk;
	for (int s = 0; s < 4; ++s)
	{
		// a strip of 12,500 triangles over 6,252 vertices
		kvtest::OgreSubMesh sub;
		sub.material = "m" + std::to_string(s);
		sub.geometry = kvtest::ogreSquare(0, 0, 1, 1);
		kvtest::OgreVertexBuffer& vb = sub.geometry.buffers[0];
		vb.data.clear();
		const int columns = 3126;
		for (int i = 0; i < 2 * columns; ++i)
			for (float v : {(float)(i / 2), (float)(i % 2), (float)s, 0.f, 0.f, 1.f, (float)(i / 2), (float)(i % 2)})
				vb.data.push_back(v);
		sub.geometry.vertexCount = 2 * columns;
		for (int t = 0; t < 12500; ++t)
			for (int k = 0; k < 3; ++k)
				sub.indices.push_back((uint32_t)(t + k));
		chunk.subMeshes.push_back(sub);
	}
	ogre.meshes = {chunk};
	Ogre.bytes = kvtest::writeOgreMesh(ogre, false);

	kvtest::My3dFile my3d;
	for (uint32_t m = 0; m < 4; ++m)
	{
		kvtest::My3dMaterial mat;
		mat.index = m;
		my3d.materials.push_back(mat);
		kvtest::My3dMesh mesh;
		mesh.material = m;
		for (int i = 0; i < 2500; ++i)
		{
			kvtest::My3dVertex v;
			v.pos[0] = (float)i;
			mesh.vertices.push_back(v);
		}
		kvtest::My3dChannel ch;
		ch.tverts.assign(2500, {0.5f, 0.5f});
		for (uint32_t f = 0; f + 2 < 2500; ++f)
			mesh.faces.push_back({f, f + 1, f + 2});
		ch.tfaces = mesh.faces;
		mesh.channels = {ch, ch};
		my3d.meshes.push_back(mesh);
	}
	My3d.bytes = kvtest::writeMy3d(my3d);

	kvtest::LmtsFile lmts;
	for (int q = 0; q < 5000; ++q)
		kvtest::addLmtsSquare(lmts, (float)q, 0, 0.5f);
	lmts.subsets = {{0, 5000, 0, 0}, {5000, 5000, 0, 0}};
	Lmts.bytes = kvtest::writeLmts(lmts);

	kvtest::CsmFile csm;
	csm.lightmaps = {kvtest::csmLightmap(64, 64, 200, 100, 50)};
	kvtest::CsmMesh mesh;
	for (int s = 0; s < 2500; ++s)
		mesh.surfaces.push_back(kvtest::csmSquare("a.tga", 1, (float)s, 0, 0.5f));
	csm.meshes = {mesh};
	Csm.bytes = kvtest::writeCsm(csm);
}

scene::IMeshLoader* loaderFor(const SFormat& f)
{
	if (&f == &Lwo)
		return new scene::CLWOMeshFileLoader(Smgr, FS);
	if (&f == &Ogre)
		return new scene::COgreMeshFileLoader(FS, Driver);
	if (&f == &My3d)
		return new scene::CMY3DMeshFileLoader(Smgr, FS);
	if (&f == &Lmts)
		return new scene::CLMTSMeshFileLoader(FS, Driver, Smgr->getParameters());
	return new scene::CCSMLoader(Smgr, FS);
}

scene::IAnimatedMesh* loadOurs(scene::IMeshLoader* loader, const SFormat& f)
{
	const std::string name = std::string("bench.") + f.name;
	io::IReadFile* file = new io::CMemoryReadFile((void*)f.bytes.data(), (long)f.bytes.size(), name.c_str(), false);
	scene::IAnimatedMesh* mesh = loader->createMesh(file);
	file->drop();
	return mesh;
}

void count(scene::IAnimatedMesh* mesh, u32& triangles, u32& vertices)
{
	triangles = vertices = 0;
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
	{
		triangles += mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount() / 3;
		vertices += mesh->getMesh(0)->getMeshBuffer(i)->getVertexCount();
	}
}

u32 ourTriangles(const SFormat& f)
{
	scene::IMeshLoader* loader = loaderFor(f);
	scene::IAnimatedMesh* mesh = loadOurs(loader, f);
	loader->drop();
	u32 triangles, vertices;
	count(mesh, triangles, vertices);
	if (mesh)
		mesh->drop();
	return triangles;
}

//! Triangles assimp reads (0 when it refuses the file).
u32 assimpTriangles(const SFormat& f)
{
	Assimp::Importer importer;
	const aiScene* scene = importer.ReadFileFromMemory(f.bytes.data(), f.bytes.size(), 0, f.name);
	u32 n = 0;
	// without post-processing assimp keeps polygons: a face of k corners is k - 2 triangles
	for (u32 i = 0; scene && i < scene->mNumMeshes; ++i)
		for (u32 j = 0; j < scene->mMeshes[i]->mNumFaces; ++j)
			n += scene->mMeshes[i]->mFaces[j].mNumIndices > 2 ? scene->mMeshes[i]->mFaces[j].mNumIndices - 2 : 0;
	if (!scene)
		std::printf("%s: assimp: %s\n", f.name, importer.GetErrorString());
	return n;
}

void BM_Engine(benchmark::State& state, const SFormat* f)
{
	scene::IMeshLoader* loader = loaderFor(*f);
	for (auto _ : state)
	{
		scene::IAnimatedMesh* mesh = loadOurs(loader, *f);
		benchmark::DoNotOptimize(mesh);
		if (mesh)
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

//! A digest of what a load made (every buffer's vertices, indices and material type), so
//! that a change to a reader can be shown to keep its results.
u64 digest(scene::IAnimatedMesh* mesh)
{
	u64 h = 1469598103934665603ull;
	const auto mix = [&h](const void* data, size_t n) {
		for (size_t i = 0; i < n; ++i)
			h = (h ^ static_cast<const u8*>(data)[i]) * 1099511628211ull;
	};
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
	{
		const scene::IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(i);
		const video::E_MATERIAL_TYPE type = b->getMaterial().getMaterialType();
		mix(&type, sizeof(type));
		// the buffer's own vertex size: a standard vertex is smaller than a lightmapped one
		mix(b->getVertices(), (size_t)b->getVertexCount() * video::getVertexPitchFromType(b->getVertexType()));
		mix(b->getIndices(), (size_t)b->getIndexCount() * sizeof(u16));
	}
	return h;
}

//! One LWO read on each side, each in a dump of its own.
void countLwoInstructions()
{
	scene::IMeshLoader* loader = loaderFor(Lwo);
	ourTriangles(Lwo);
	assimpTriangles(Lwo);
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	scene::IAnimatedMesh* mesh = loadOurs(loader, Lwo);
	CALLGRIND_STOP_INSTRUMENTATION;
	const u64 ours = digest(mesh);
	u32 triangles, vertices;
	count(mesh, triangles, vertices);
	CALLGRIND_START_INSTRUMENTATION;
	if (mesh)
		mesh->drop();
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("lwo");
	loader->drop();
	std::printf("lwo: %u triangles, %u vertices (digest %016llx)\n", triangles, vertices, (unsigned long long)ours);
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	{
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFileFromMemory(Lwo.bytes.data(), Lwo.bytes.size(), 0, Lwo.name);
		benchmark::DoNotOptimize(scene);
	}
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("lwo-assimp");
}

//! One load of each peerless format, one LWO read on each side and one decoding of a
//! run-length block, each in a dump of its own.
int countInstructions()
{
	countLwoInstructions();
	for (const SFormat* f : {&My3d, &Lmts, &Csm})
	{
		scene::IMeshLoader* loader = loaderFor(*f);
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		scene::IAnimatedMesh* mesh = loadOurs(loader, *f);
		CALLGRIND_STOP_INSTRUMENTATION;
		CALLGRIND_DUMP_STATS_AT(f->name);
		u32 triangles, vertices;
		count(mesh, triangles, vertices);
		std::printf("%s: divide the dump's Ir by %u output vertices (digest %016llx)\n", f->name, vertices,
			(unsigned long long)digest(mesh));
		if (mesh)
			mesh->drop();
		loader->drop();
	}
	// runs and literals of every length, as an image's bytes would code
	std::vector<unsigned char> plain;
	for (int i = 0; plain.size() < (1u << 20); ++i)
		plain.insert(plain.end(), (size_t)(i % 200 + 1), (unsigned char)(i % 7 ? i : i * 13));
	std::vector<unsigned char> coded(plain.size() * 2);
	const int n = core::rle_encode(plain.data(), (int)plain.size(), coded.data(), (int)coded.size());
	std::vector<unsigned char> out(plain.size());
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	const int decoded = core::rle_decode(coded.data(), n, out.data(), (int)out.size());
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("rle_decode");
	std::printf("rle_decode: %d coded bytes to %d: divide the dump's Ir by %d decoded bytes\n", n, decoded, decoded);
	return decoded == (int)plain.size() ? 0 : 1;
}

int runBenchmarks(int argc, char** argv)
{
	std::vector<const SFormat*> paired;
	for (const SFormat* f : {&Lwo, &Ogre})
	{
		const u32 ours = ourTriangles(*f);
		const u32 theirs = assimpTriangles(*f);
		std::printf("%s: %zu bytes, triangles: ours %u, assimp %u\n", f->name, f->bytes.size(), ours, theirs);
		if (!ours)
			return 1;
		if (theirs == ours)
			paired.push_back(f);
		else if (f == &Lwo)
			return 1;
		else
			std::printf("%s: assimp does not read this serializer alike: ours runs alone\n", f->name);
	}
	for (const SFormat* f : {&Lwo, &Ogre})
	{
		benchmark::RegisterBenchmark((std::string(f->name) + "/engine").c_str(), BM_Engine, f)
			->Unit(benchmark::kMillisecond);
		if (std::find(paired.begin(), paired.end(), f) != paired.end())
			benchmark::RegisterBenchmark((std::string(f->name) + "/assimp").c_str(), BM_Assimp, f)
				->Unit(benchmark::kMillisecond);
	}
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

// A 200,000-triangle OBJ (positions, normals, texture coordinates, 4 MTL materials)
// read from memory beside assimp with its vertex joining (the same welding) and
// tinyobjloader (no welding). The triangle counts are compared before timing.
#include "bench/support/RatioReporter.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/COBJMeshFileLoader.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "tools/writers/ObjWriter.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace ruv;

namespace
{

const int Side = 317; // 2 * 316 * 316 = 199,712 triangles
std::string Dir, Obj, Mtl;
io::CFileSystem* FS = nullptr;
video::IVideoDriver* Driver = nullptr;
scene::CSceneManager* Smgr = nullptr;

void makeFiles()
{
	kvtest::MtlWriter mtl;
	for (int m = 0; m < 4; ++m)
		mtl.newmtl("m" + std::to_string(m)).color("Kd", 0.25f * m, 0.5f, 1).value("Ns", 10);
	Mtl = mtl.text();
	kvtest::ObjWriter obj;
	obj.mtllib("bench.mtl");
	for (int z = 0; z < Side; ++z)
		for (int x = 0; x < Side; ++x)
		{
			obj.v((float)x, std::sin(x * 0.1f) * std::cos(z * 0.1f), (float)z);
			obj.vt(x / (float)Side, z / (float)Side);
			obj.vn(0, 1, 0);
		}
	for (int z = 0; z + 1 < Side; ++z)
	{
		if (z % ((Side - 1) / 4 + 1) == 0)
			obj.usemtl("m" + std::to_string(z / ((Side - 1) / 4 + 1)));
		for (int x = 0; x + 1 < Side; ++x)
		{
			const int a = z * Side + x + 1, b = a + 1, c = a + Side, d = c + 1;
			auto corner = [](int i) { return std::to_string(i) + "/" + std::to_string(i) + "/" + std::to_string(i); };
			obj.f({corner(a), corner(c), corner(b)});
			obj.f({corner(b), corner(c), corner(d)});
		}
	}
	Obj = obj.text();
	FILE* f = std::fopen((Dir + "/bench.mtl").c_str(), "wb");
	std::fwrite(Mtl.data(), 1, Mtl.size(), f);
	std::fclose(f);
}

scene::IAnimatedMesh* loadOurs()
{
	scene::COBJMeshFileLoader loader(Smgr, FS);
	io::IReadFile* file = new io::CMemoryReadFile(&Obj[0], (long)Obj.size(), (Dir + "/bench.obj").c_str(), false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	return mesh;
}

void BM_Engine(benchmark::State& state)
{
	for (auto _ : state)
	{
		scene::IAnimatedMesh* mesh = loadOurs();
		benchmark::DoNotOptimize(mesh);
		mesh->drop();
	}
}

void BM_Assimp(benchmark::State& state)
{
	for (auto _ : state)
	{
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFileFromMemory(Obj.data(), Obj.size(), aiProcess_JoinIdenticalVertices, "obj");
		benchmark::DoNotOptimize(scene);
	}
}

void BM_TinyObj(benchmark::State& state)
{
	for (auto _ : state)
	{
		tinyobj::ObjReader reader;
		reader.ParseFromString(Obj, Mtl);
		benchmark::DoNotOptimize(reader.GetShapes().size());
	}
}

} // namespace

int main(int argc, char** argv)
{
	char dir[] = "/tmp/kv_bench_obj_XXXXXX";
	if (!mkdtemp(dir))
		return 1;
	Dir = dir;
	makeFiles();
	FS = new io::CFileSystem();
	Driver = video::createNullDriver(FS, core::dimension2d<s32>(64, 64));
	Smgr = new scene::CSceneManager(Driver, FS, nullptr);

	scene::IAnimatedMesh* mesh = loadOurs();
	u32 ours = 0, vertices = 0;
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
	{
		ours += mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount() / 3;
		vertices += mesh->getMesh(0)->getMeshBuffer(i)->getVertexCount();
	}
	if (mesh)
		mesh->drop();
	Assimp::Importer importer;
	const aiScene* scene = importer.ReadFileFromMemory(Obj.data(), Obj.size(), aiProcess_JoinIdenticalVertices, "obj");
	u32 theirs = 0, theirVertices = 0;
	for (u32 i = 0; scene && i < scene->mNumMeshes; ++i)
	{
		theirs += scene->mMeshes[i]->mNumFaces;
		theirVertices += scene->mMeshes[i]->mNumVertices;
	}
	tinyobj::ObjReader tiny;
	tiny.ParseFromString(Obj, Mtl);
	size_t tinyTriangles = 0;
	for (const auto& s : tiny.GetShapes())
		tinyTriangles += s.mesh.num_face_vertices.size();
	std::printf("triangles: ours %u (%u vertices), assimp %u (%u vertices), tinyobjloader %zu\n", ours, vertices,
		theirs, theirVertices, tinyTriangles);
	if (ours != theirs || ours != tinyTriangles)
		return 1;

	benchmark::RegisterBenchmark("obj/engine", BM_Engine)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("obj/assimp", BM_Assimp)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("obj/tinyobj", BM_TinyObj)->Unit(benchmark::kMillisecond);
	const int rc = kvbench::runWithRatios(argc, argv, "engine");
	Smgr->drop();
	Driver->drop();
	FS->drop();
	(void)!std::system(("rm -rf '" + Dir + "'").c_str());
	return rc;
}

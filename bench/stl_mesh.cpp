// STL solids of 100,000 triangles beside admesh and assimp, same files on disk:
//  - readbin / readtext: reading the binary and the text form (text read byte by byte);
//  - writebin / writetext: writing the loaded mesh in each form.
// Both sides' triangle counts are compared before anything is timed.
#include "bench/support/RatioReporter.h"
#include "engine/io/CReadFile.h"
#include "engine/io/CWriteFile.h"
#include "engine/loaders/CSTLMeshFileLoader.h"
#include "engine/loaders/CSTLMeshWriter.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "tools/writers/StlWriter.h"

#include <admesh/stl.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace ruv;
using namespace ruv::scene;

namespace
{

const int Triangles = 100000;
std::string Dir, BinPath, TextPath, OutPath;

void writeFile(const std::string& path, const std::string& bytes)
{
	FILE* f = std::fopen(path.c_str(), "wb");
	std::fwrite(bytes.data(), 1, bytes.size(), f);
	std::fclose(f);
}

IAnimatedMesh* loadOurs(const std::string& path)
{
	CSTLMeshFileLoader loader;
	io::CReadFile* file = new io::CReadFile(path.c_str());
	IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	return mesh;
}

u32 triangleCount(IAnimatedMesh* mesh)
{
	u32 n = 0;
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
		n += mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount() / 3;
	return n;
}

void BM_Read(benchmark::State& state, const std::string* path)
{
	for (auto _ : state)
	{
		IAnimatedMesh* mesh = loadOurs(*path);
		benchmark::DoNotOptimize(mesh);
		mesh->drop();
	}
}

void BM_ReadAdmesh(benchmark::State& state, const std::string* path)
{
	for (auto _ : state)
	{
		stl_file stl;
		stl_open(&stl, const_cast<char*>(path->c_str()));
		benchmark::DoNotOptimize(stl.stats.number_of_facets);
		stl_close(&stl);
	}
}

void BM_ReadAssimp(benchmark::State& state, const std::string* path)
{
	for (auto _ : state)
	{
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFile(*path, 0);
		benchmark::DoNotOptimize(scene);
	}
}

void BM_Write(benchmark::State& state, s32 flags)
{
	IAnimatedMesh* mesh = loadOurs(BinPath);
	CSTLMeshWriter writer(nullptr);
	for (auto _ : state)
	{
		io::CWriteFile* out = new io::CWriteFile(OutPath.c_str(), false);
		writer.writeMesh(out, mesh->getMesh(0), flags);
		out->drop();
	}
	mesh->drop();
}

void BM_WriteAdmesh(benchmark::State& state, bool binary)
{
	stl_file stl;
	stl_open(&stl, const_cast<char*>(BinPath.c_str()));
	for (auto _ : state)
	{
		if (binary)
			stl_write_binary(&stl, OutPath.c_str(), "bench");
		else
			stl_write_ascii(&stl, OutPath.c_str(), "bench");
	}
	stl_close(&stl);
}

} // namespace

int main(int argc, char** argv)
{
	char dir[] = "/tmp/kv_bench_stl_XXXXXX";
	if (!mkdtemp(dir))
		return 1;
	Dir = dir;
	BinPath = Dir + "/solid.stl";
	TextPath = Dir + "/solid_text.stl";
	OutPath = Dir + "/out.stl";
	std::vector<kvtest::StlFacet> facets(Triangles);
	for (int i = 0; i < Triangles; ++i)
	{
		kvtest::StlFacet& f = facets[i];
		const float x = (float)(i % 400), z = (float)(i / 400);
		const float c[3][3] = {{x, std::sin(x * 0.1f), z}, {x + 1, std::sin(z * 0.1f), z}, {x, 0.5f, z + 1}};
		for (int k = 0; k < 3; ++k)
			for (int j = 0; j < 3; ++j)
				f.corners[k][j] = c[k][j];
		f.normal[1] = 1;
	}
	writeFile(BinPath, kvtest::writeStlBinary("bench", facets));
	writeFile(TextPath, kvtest::writeStlText("bench", facets));

	IAnimatedMesh* check = loadOurs(TextPath);
	stl_file stl;
	stl_open(&stl, const_cast<char*>(TextPath.c_str()));
	std::printf("triangles read: ours %u, admesh %d\n", triangleCount(check), stl.stats.number_of_facets);
	const bool same = triangleCount(check) == (u32)stl.stats.number_of_facets;
	stl_close(&stl);
	check->drop();
	if (!same)
		return 1;

	benchmark::RegisterBenchmark("readbin/engine", BM_Read, &BinPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("readbin/admesh", BM_ReadAdmesh, &BinPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("readbin/assimp", BM_ReadAssimp, &BinPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("readtext/engine", BM_Read, &TextPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("readtext/admesh", BM_ReadAdmesh, &TextPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("readtext/assimp", BM_ReadAssimp, &TextPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("writebin/engine", BM_Write, 2)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("writebin/admesh", BM_WriteAdmesh, true)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("writetext/engine", BM_Write, 0)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("writetext/admesh", BM_WriteAdmesh, false)->Unit(benchmark::kMillisecond);
	const int rc = kvbench::runWithRatios(argc, argv, "engine");
	(void)!std::system(("rm -rf '" + Dir + "'").c_str());
	return rc;
}

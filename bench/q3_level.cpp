// A generated level (2,000 polygon faces, 300 patches, 16 lightmaps) read from the
// same ".pk3" zip by the engine's level reader and by assimp, in one run:
//  - read/engine, read/assimp: the whole level;
//  - patches/engine, flat/engine: the same level with and without its patches, for
//    the cost of one tesselated patch (--patch-instructions runs each once, for callgrind);
//  - nodeframe/engine: one frame of a shader node over 10,000 vertices with a wave
//    deformation, a wave colour and a scroll over three stages, drawn on the null driver
//    (no GL call executed); --node-frames N draws N frames, for callgrind.
// Both sides' vertex counts are printed before anything is timed.
#include "bench/support/RatioReporter.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/CBSPMeshFileLoader.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/loaders/IQ3LevelMesh.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/MeshFileWriters/BspWriter.h"
#include "tools/writers/MeshFileWriters/ShaderScriptWriter.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace ruv;
using namespace ruv::scene;

namespace
{

std::string Dir, FullPath, FlatPath;

void writeFile(const std::string& path, const std::string& bytes)
{
	FILE* f = std::fopen(path.c_str(), "wb");
	std::fwrite(bytes.data(), 1, bytes.size(), f);
	std::fclose(f);
}

//! The level of a pk3 read through the engine's file system, as the scene manager would.
struct EngineSide
{
	explicit EngineSide(const std::string& pk3)
	{
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		FileSystem->addZipFileArchive(pk3.c_str(), false, false);
		Driver = video::createNullDriver(FileSystem, core::dimension2d<s32>(64, 64));
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	~EngineSide()
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}
	IAnimatedMesh* load()
	{
		CBSPMeshFileLoader loader(Smgr, FileSystem);
		io::IReadFile* file = FileSystem->createAndOpenFile("maps/bench.bsp");
		IAnimatedMesh* mesh = loader.createMesh(file);
		file->drop();
		return mesh;
	}
	io::CFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	CSceneManager* Smgr;
};

//! Vertices of meshes 0 and 1.
u32 vertexCount(IAnimatedMesh* mesh)
{
	u32 n = 0;
	for (s32 m = 0; mesh && m < 2; ++m)
		for (u32 i = 0; i < mesh->getMesh(m)->getMeshBufferCount(); ++i)
			n += mesh->getMesh(m)->getMeshBuffer(i)->getVertexCount();
	return n;
}

void BM_Engine(benchmark::State& state, const std::string* path)
{
	EngineSide side(*path);
	for (auto _ : state)
	{
		IAnimatedMesh* mesh = side.load();
		benchmark::DoNotOptimize(mesh);
		mesh->drop();
	}
}

void BM_Assimp(benchmark::State& state, const std::string* path)
{
	for (auto _ : state)
	{
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFile(*path, 0);
		benchmark::DoNotOptimize(scene);
	}
}

//! A script-only level holding the node's shader, and the node over a 100 x 100 grid.
struct NodeSide
{
	NodeSide() : Side(Dir + "/node.pk3")
	{
		io::IReadFile* f = Side.FileSystem->createAndOpenFile("scripts/node.shader");
		CBSPMeshFileLoader loader(Side.Smgr, Side.FileSystem);
		Level = static_cast<IQ3LevelMesh*>(loader.createMesh(f));
		f->drop();
		SMeshBufferLightMap* b = new (EMH_DEFAULT) SMeshBufferLightMap();
		for (int y = 0; y < 100; ++y)
			for (int x = 0; x < 100; ++x)
				b->Vertices.push_back(video::S3DVertex2TCoords(core::vector3df((f32)x, (f32)y, 0), core::vector3df(0, 0, 1),
					video::SColor(0xFFFFFFFFu), core::vector2df(x / 99.f, y / 99.f), core::vector2df(0, 0)));
		for (int y = 0; y < 99; ++y)
			for (int x = 0; x < 99; ++x)
				for (int k : {0, 1, 101, 0, 101, 100})
					b->Indices.push_back((u16)(y * 100 + x + k));
		Node = Side.Smgr->addQuake3SceneNode(b, Level->getShader("textures/bench/node", false));
		b->drop();
	}
	~NodeSide() { Level->drop(); }
	void frame(u32 ms)
	{
		Node->OnAnimate(ms);
		Node->render(nullptr);
	}
	EngineSide Side;
	IQ3LevelMesh* Level;
	ISceneNode* Node;
};

void BM_NodeFrame(benchmark::State& state)
{
	NodeSide node;
	u32 ms = 0;
	for (auto _ : state)
		node.frame(ms += 16);
}

std::string pk3(const kvtest::BspLevel& level)
{
	kvtest::ZipWriter zip;
	zip.deflated("maps/bench.bsp", kvtest::writeBsp(level));
	// every texture has a shader: with no texture files the faces stay in mesh 1
	std::vector<kvtest::ShaderScript> shaders;
	for (const std::string& t : level.textures)
		shaders.push_back({t, {"cull none"}, {{"map $lightmap"}}});
	zip.deflated("scripts/gen.shader", kvtest::writeShaderScript(shaders));
	return zip.build();
}

} // namespace

int main(int argc, char** argv)
{
	char dir[] = "/tmp/kv_bench_q3_XXXXXX";
	if (!mkdtemp(dir))
		return 1;
	Dir = dir;
	FullPath = Dir + "/bench.pk3";
	FlatPath = Dir + "/flat.pk3";
	kvtest::BspLevel full = kvtest::makeBspLevel(2000, 300, 16);
	kvtest::BspLevel flat = kvtest::makeBspLevel(2000, 0, 16);
	flat.vertices.resize(full.vertices.size()); // the same file size, the patches' faces left out
	writeFile(FullPath, pk3(full));
	writeFile(FlatPath, pk3(flat));
	const int rc0 = chdir(Dir.c_str());
	(void)rc0;
	{
		kvtest::ZipWriter zip;
		zip.stored("scripts/node.shader",
			kvtest::writeShaderScript({{"textures/bench/node", {"cull none", "deformvertexes wave 100 sin 0 2 0 1"},
				{{"map a.tga", "rgbgen wave sin 0.5 0.5 0 1", "tcmod scroll 0.5 0"},
					{"map b.tga", "rgbgen wave sin 0.5 0.5 0 1", "tcmod scroll 0.5 0", "blendfunc add"},
					{"map c.tga", "rgbgen wave sin 0.5 0.5 0 1", "tcmod scroll 0.5 0", "blendfunc filter"}}}}));
		writeFile(Dir + "/node.pk3", zip.build());
	}

	bool patchInstructions = false;
	int nodeFrames = -1;
	for (int i = 1; i < argc; ++i)
	{
		patchInstructions |= std::strcmp(argv[i], "--patch-instructions") == 0;
		if (std::strcmp(argv[i], "--node-frames") == 0 && i + 1 < argc)
			nodeFrames = std::atoi(argv[i + 1]);
	}
	if (nodeFrames >= 0)
	{
		// under callgrind: (frames N - frames 1) / (N - 1) / 10,000 vertices / 3 stages
		NodeSide node;
		for (int i = 0; i < nodeFrames; ++i)
			node.frame((u32)(16 * (i + 1)));
		return 0;
	}
	if (patchInstructions)
	{
		// under callgrind: the difference between the two loads over 300 is one patch
		EngineSide f(FlatPath), p(FullPath);
		f.load()->drop();
		p.load()->drop();
		return 0;
	}

	{
		EngineSide side(FullPath);
		IAnimatedMesh* ours = side.load();
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFile(FullPath, 0);
		u32 theirs = 0;
		for (u32 i = 0; scene && i < scene->mNumMeshes; ++i)
			theirs += scene->mMeshes[i]->mNumVertices;
		kvtest::BspLevel noPatches = full;
		noPatches.faces.resize(2000);
		writeFile(Dir + "/nopatch.pk3", pk3(noPatches));
		Assimp::Importer importer2;
		const aiScene* scene2 = importer2.ReadFile(Dir + "/nopatch.pk3", 0);
		u32 theirsFlat = 0;
		for (u32 i = 0; scene2 && i < scene2->mNumMeshes; ++i)
			theirsFlat += scene2->mMeshes[i]->mNumVertices;
		std::printf("vertices read: engine %u (patches tesselated, 81 each), assimp %u, assimp without the patch faces %u\n",
			vertexCount(ours), theirs, theirsFlat);
		if (!ours || !scene)
			return 1;
		ours->drop();
	}

	benchmark::RegisterBenchmark("read/engine", BM_Engine, &FullPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("read/assimp", BM_Assimp, &FullPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("patches/engine", BM_Engine, &FullPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("flat/engine", BM_Engine, &FlatPath)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("nodeframe/engine", BM_NodeFrame)->Unit(benchmark::kMicrosecond);
	const int rc = kvbench::runWithRatios(argc, argv, "engine");
	(void)!std::system(("rm -rf '" + Dir + "'").c_str());
	return rc;
}

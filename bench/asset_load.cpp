// Asset files: loading a generated 8 MB file of about 200,000 relocations and
// 2,000 nodes through the cache (relocated and post-processed, by copying and in
// place) beside reading its bytes alone; building its scene beside assimp
// importing the same node tree as binary glTF; and the COLLADA writer on a
// 100,000-vertex mesh beside assimp's COLLADA exporter.
#include "bench/support/RatioReporter.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFile.h"
#include "engine/collada/CResFileManager.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryWriteFile.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/CColladaMeshWriter.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/CNullDriver.h"
#include "tools/writers/BdaeWriter.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ruv;
using kvtest::BdaeWriter;

namespace
{

const int Nodes = 2000;

struct Fixture
{
	io::CFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	collada::CResFileManager* Cache;
	std::vector<uint32_t> File; // the asset file, 4-aligned
	size_t Size = 0;
	u32 Relocations = 0;

	Fixture()
	{
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = video::createNullDriver(FileSystem, core::dimension2d<s32>(16, 16));
		Cache = new (EMH_DEFAULT) collada::CResFileManager(nullptr);
		Cache->setServices(FileSystem, Driver);
		BdaeWriter w;
		// 20 top nodes of 99 children each
		std::vector<BdaeWriter::Node> top;
		for (int i = 0; i < Nodes / 100; ++i)
		{
			BdaeWriter::Node n;
			n.id = "top" + std::to_string(i);
			n.name = n.id;
			for (int k = 0; k < 99; ++k)
			{
				BdaeWriter::Node c;
				c.id = n.id + "_" + std::to_string(k);
				c.name = c.id;
				c.translation[0] = static_cast<float>(k);
				n.children.push_back(c);
			}
			top.push_back(n);
		}
		w.withScene(top);
		// animations of two sources each carry the rest of the relocations and bytes
		BdaeWriter::Animation a;
		a.type = 1;
		a.sources = {BdaeWriter::Source{std::vector<uint32_t>(27, 7)}, BdaeWriter::Source{std::vector<uint32_t>(27, 9)}};
		a.samplers = {BdaeWriter::Sampler{}};
		for (int i = 0; i < 27700; ++i)
		{
			a.id = "a" + std::to_string(i);
			a.target = "top" + std::to_string(i % 20);
			w.animations.push_back(a);
		}
		const std::vector<uint8_t> bytes = w.build();
		Size = bytes.size();
		Relocations = w.layout().relocations;
		File.resize(Size / 4 + 1);
		std::memcpy(File.data(), bytes.data(), Size);
	}
};

Fixture& fixture()
{
	static Fixture f;
	return f;
}

io::IReadFile* open(void* memory, size_t size) { return io::createMemoryReadFile(memory, static_cast<long>(size), "bench.bdae", false); }

void BM_LoadCopyOurs(benchmark::State& state)
{
	Fixture& f = fixture();
	for (auto _ : state)
	{
		io::IReadFile* file = open(f.File.data(), f.Size);
		collada::CResFile* loaded = f.Cache->get(file, true, false);
		benchmark::DoNotOptimize(loaded);
		if (!loaded)
			state.SkipWithError("refused");
		f.Cache->unloadAll();
		file->drop();
	}
	state.counters["relocations"] = f.Relocations;
	state.counters["MB"] = static_cast<double>(f.Size) / (1 << 20);
}

void BM_LoadInPlaceOurs(benchmark::State& state)
{
	Fixture& f = fixture();
	std::vector<uint32_t> block(f.File.size());
	for (auto _ : state)
	{
		// a fresh copy of the file for every load, as the caller's buffer would be
		state.PauseTiming();
		std::memcpy(block.data(), f.File.data(), f.Size);
		state.ResumeTiming();
		io::IReadFile* file = open(block.data(), f.Size);
		collada::CResFile* loaded = f.Cache->get(file, true, true);
		benchmark::DoNotOptimize(loaded);
		if (!loaded)
			state.SkipWithError("refused");
		f.Cache->unloadAll();
		file->drop();
	}
}

// Reading the bytes alone into a new block.
void BM_LoadRead(benchmark::State& state)
{
	Fixture& f = fixture();
	for (auto _ : state)
	{
		io::IReadFile* file = open(f.File.data(), f.Size);
		u8* image = new u8[f.Size];
		file->read(image, static_cast<u32>(f.Size));
		benchmark::DoNotOptimize(image);
		benchmark::ClobberMemory();
		delete[] image;
		file->drop();
	}
}

void BM_SceneOurs(benchmark::State& state)
{
	Fixture& f = fixture();
	io::IReadFile* file = open(f.File.data(), f.Size);
	collada::CColladaDatabase db(file, &collada::CColladaDatabase::DefaultFactory);
	file->drop();
	for (auto _ : state)
	{
		scene::ISceneNode* root = db.constructScene();
		benchmark::DoNotOptimize(root);
		root->drop();
	}
}

// The same node tree, exported once by assimp as binary glTF and imported from memory.
void BM_SceneAssimp(benchmark::State& state)
{
	static std::vector<uint8_t> glb = [] {
		aiScene* s = new aiScene();
		s->mRootNode = new aiNode("root");
		s->mNumMaterials = 1;
		s->mMaterials = new aiMaterial*[1]{new aiMaterial()};
		s->mRootNode->mNumChildren = Nodes / 100;
		s->mRootNode->mChildren = new aiNode*[Nodes / 100];
		for (int i = 0; i < Nodes / 100; ++i)
		{
			aiNode* n = new aiNode("top" + std::to_string(i));
			n->mParent = s->mRootNode;
			n->mNumChildren = 99;
			n->mChildren = new aiNode*[99];
			for (int k = 0; k < 99; ++k)
			{
				aiNode* c = new aiNode(n->mName.C_Str() + std::string("_") + std::to_string(k));
				c->mTransformation.a4 = static_cast<float>(k);
				c->mParent = n;
				n->mChildren[k] = c;
			}
			s->mRootNode->mChildren[i] = n;
		}
		Assimp::Exporter exporter;
		const aiExportDataBlob* blob = exporter.ExportToBlob(s, "glb2");
		std::vector<uint8_t> out;
		if (blob)
			out.assign(static_cast<const uint8_t*>(blob->data), static_cast<const uint8_t*>(blob->data) + blob->size);
		delete s;
		return out;
	}();
	if (glb.empty())
	{
		state.SkipWithError("assimp exported nothing");
		return;
	}
	for (auto _ : state)
	{
		Assimp::Importer importer;
		const aiScene* s = importer.ReadFileFromMemory(glb.data(), glb.size(), 0, "glb");
		benchmark::DoNotOptimize(s);
		if (!s)
			state.SkipWithError("assimp imported nothing");
	}
}

const u32 WriterVertices = 100000;

void BM_WriteOurs(benchmark::State& state)
{
	Fixture& f = fixture();
	scene::SMesh* mesh = new scene::SMesh();
	// 16-bit indices: two buffers of half the vertices
	for (int b = 0; b < 2; ++b)
	{
		scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
		for (u32 i = 0; i < WriterVertices / 2; ++i)
			buffer->Vertices.push_back(video::S3DVertex(static_cast<f32>(i), 1, 2, 0, 0, 1, video::SColor(0xFFFFFFFFu), 0.5f, 0.25f));
		for (u32 i = 0; i + 2 < WriterVertices / 2; i += 3)
			for (u32 k = 0; k < 3; ++k)
				buffer->Indices.push_back(static_cast<u16>(i + k));
		mesh->addMeshBuffer(buffer);
		buffer->drop();
	}
	scene::CColladaMeshWriter writer(f.Driver, f.FileSystem);
	for (auto _ : state)
	{
		io::CMemoryWriteFile out("bench.dae");
		if (!writer.writeMesh(&out, mesh))
			state.SkipWithError("not written");
		benchmark::DoNotOptimize(out.getData());
	}
	mesh->drop();
}

void BM_WriteAssimp(benchmark::State& state)
{
	aiScene* s = new aiScene();
	s->mRootNode = new aiNode("root");
	s->mNumMaterials = 1;
	s->mMaterials = new aiMaterial*[1]{new aiMaterial()};
	s->mNumMeshes = 1;
	s->mMeshes = new aiMesh*[1]{new aiMesh()};
	s->mRootNode->mNumMeshes = 1;
	s->mRootNode->mMeshes = new unsigned[1]{0};
	aiMesh* m = s->mMeshes[0];
	m->mNumVertices = WriterVertices;
	m->mVertices = new aiVector3D[WriterVertices];
	m->mNormals = new aiVector3D[WriterVertices];
	m->mTextureCoords[0] = new aiVector3D[WriterVertices];
	m->mNumUVComponents[0] = 2;
	for (u32 i = 0; i < WriterVertices; ++i)
	{
		m->mVertices[i] = aiVector3D(static_cast<float>(i), 1, 2);
		m->mNormals[i] = aiVector3D(0, 0, 1);
		m->mTextureCoords[0][i] = aiVector3D(0.5f, 0.25f, 0);
	}
	m->mNumFaces = WriterVertices / 3;
	m->mFaces = new aiFace[m->mNumFaces];
	for (u32 i = 0; i < m->mNumFaces; ++i)
	{
		m->mFaces[i].mNumIndices = 3;
		m->mFaces[i].mIndices = new unsigned[3]{3 * i, 3 * i + 1, 3 * i + 2};
	}
	m->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
	for (auto _ : state)
	{
		Assimp::Exporter exporter;
		const aiExportDataBlob* blob = exporter.ExportToBlob(s, "collada");
		benchmark::DoNotOptimize(blob);
		if (!blob)
			state.SkipWithError("assimp exported nothing");
	}
	delete s;
}

BENCHMARK(BM_LoadCopyOurs)->Name("AssetLoadCopy/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadRead)->Name("AssetLoadCopy/read")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadInPlaceOurs)->Name("AssetLoadInPlace/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadRead)->Name("AssetLoadInPlace/read")->Unit(benchmark::kMillisecond)->MinTime(2.0);
// one run each, as the build of a level's scene happens once
BENCHMARK(BM_SceneOurs)->Name("SceneBuild/ours")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SceneAssimp)->Name("SceneBuild/assimp")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteOurs)->Name("ColladaWrite/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteAssimp)->Name("ColladaWrite/assimp")->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
	fixture(); // made before any timing starts
	return kvbench::runWithRatios(argc, argv, "ours");
}

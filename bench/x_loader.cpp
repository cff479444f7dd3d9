// A generated skinned X mesh (30,000 vertices, about 60,000 triangles, 3 materials,
// 40 weighted frames with 100 keys each), as text and as binary, read from memory
// beside assimp without post-processing. The triangle counts are compared before timing.
#include "bench/support/RatioReporter.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CXMeshFileLoader.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "tools/writers/MeshFileWriters/XWriter.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace ruv;

namespace
{

const uint32_t Columns = 150, Rows = 200, Frames = 40, Keys = 100;
std::string Text, Binary;
io::CFileSystem* FS = nullptr;
video::IVideoDriver* Driver = nullptr;
scene::CSceneManager* Smgr = nullptr;

kvtest::XModel makeModel()
{
	kvtest::XMesh m;
	for (uint32_t z = 0; z < Rows; ++z)
		for (uint32_t x = 0; x < Columns; ++x)
		{
			m.vertices.push_back({(float)x, std::sin(x * 0.1f) * std::cos(z * 0.1f), (float)z});
			m.uvs.push_back({x / (float)Columns, z / (float)Rows});
		}
	m.hasNormals = true;
	m.normals = {{0, 1, 0}};
	m.hasMaterialList = true;
	for (uint32_t z = 0; z + 1 < Rows; ++z)
		for (uint32_t x = 0; x + 1 < Columns; ++x)
		{
			const uint32_t a = z * Columns + x, b = a + 1, c = a + Columns, d = c + 1;
			m.faces.push_back({a, c, b});
			m.faces.push_back({b, c, d});
			m.normalFaces.push_back({0, 0, 0});
			m.normalFaces.push_back({0, 0, 0});
			m.faceMaterials.push_back(z * 3 / Rows);
			m.faceMaterials.push_back(z * 3 / Rows);
		}
	for (int i = 0; i < 3; ++i)
	{
		kvtest::XMaterial mat;
		mat.face = {0.25f * i, 0.5f, 1, 1};
		m.materials.push_back(mat);
	}
	kvtest::XModel model;
	kvtest::XFrame root;
	root.name = "root";
	kvtest::XFrame* parent = &root;
	std::vector<kvtest::XAnimation> animations;
	const uint32_t perFrame = Columns * Rows / Frames;
	for (uint32_t f = 0; f < Frames; ++f)
	{
		kvtest::XFrame bone;
		bone.name = "bone" + std::to_string(f);
		bone.hasMatrix = true;
		bone.matrix[13] = 1;
		parent->children.push_back(bone);
		parent = &parent->children.back();
		kvtest::XSkin skin;
		skin.frame = bone.name;
		for (uint32_t v = 0; v < perFrame; ++v)
		{
			skin.vertices.push_back(f * perFrame + v);
			skin.weights.push_back(1.f);
		}
		m.skins.push_back(skin);
		kvtest::XAnimation a;
		a.frame = bone.name;
		kvtest::XAnimationKey rotation, position;
		rotation.type = 0;
		position.type = 2;
		for (uint32_t k = 0; k < Keys; ++k)
		{
			rotation.keys.push_back({k, {std::cos(k * 0.01f), std::sin(k * 0.01f), 0, 0}});
			position.keys.push_back({k, {0, (float)k, 0}});
		}
		a.keys = {rotation, position};
		animations.push_back(a);
	}
	m.skinHeader = true;
	root.meshes.push_back(m);
	model.frames.push_back(root);
	model.animationSets.push_back(animations);
	return model;
}

scene::IAnimatedMesh* loadOurs(std::string& bytes)
{
	scene::CXMeshFileLoader loader(Smgr, FS);
	io::IReadFile* file = new io::CMemoryReadFile(&bytes[0], (long)bytes.size(), "bench.x", false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	return mesh;
}

void BM_Engine(benchmark::State& state, std::string* bytes)
{
	for (auto _ : state)
	{
		scene::IAnimatedMesh* mesh = loadOurs(*bytes);
		benchmark::DoNotOptimize(mesh);
		mesh->drop();
	}
}

void BM_Assimp(benchmark::State& state, std::string* bytes)
{
	for (auto _ : state)
	{
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFileFromMemory(bytes->data(), bytes->size(), 0, "x");
		benchmark::DoNotOptimize(scene);
	}
}

//! Triangles of both readers, or false when they differ.
bool sameTriangles(std::string& bytes, const char* name)
{
	scene::IAnimatedMesh* mesh = loadOurs(bytes);
	u32 ours = 0;
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
		ours += mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount() / 3;
	if (mesh)
		mesh->drop();
	Assimp::Importer importer;
	const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "x");
	u32 theirs = 0;
	for (u32 i = 0; scene && i < scene->mNumMeshes; ++i)
		theirs += scene->mMeshes[i]->mNumFaces;
	std::printf("%s: %zu bytes, triangles: ours %u, assimp %u\n", name, bytes.size(), ours, theirs);
	return ours == theirs;
}

} // namespace

int main(int argc, char** argv)
{
	const kvtest::XModel model = makeModel();
	Text = kvtest::writeXText(model);
	Binary = kvtest::writeXBinary(model);
	FS = new io::CFileSystem();
	Driver = video::createNullDriver(FS, core::dimension2d<s32>(64, 64));
	Smgr = new scene::CSceneManager(Driver, FS, nullptr);
	if (!sameTriangles(Text, "text") || !sameTriangles(Binary, "binary"))
		return 1;

	benchmark::RegisterBenchmark("x_text/engine", BM_Engine, &Text)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("x_text/assimp", BM_Assimp, &Text)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("x_binary/engine", BM_Engine, &Binary)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("x_binary/assimp", BM_Assimp, &Binary)->Unit(benchmark::kMillisecond);
	const int rc = kvbench::runWithRatios(argc, argv, "engine");
	Smgr->drop();
	Driver->drop();
	FS->drop();
	return rc;
}

// The deforming asset meshes on the CPU:
//  - Skin/ours against Skin/glm and Skin/eigen: one frame of a skinned asset mesh
//    (10,000 vertices, 4 influences each over 40 joints, positions and normals):
//    the joints' skinning matrices (joint x inverse bind) and the linear blend, beside
//    the same blend written with glm::mat4 and with Eigen::Affine3f.
//  - Morph/ours against Morph/glm: a normalized morph of 3 targets over 10,000
//    vertices, positions and normals, beside a glm::mix loop.
// The program prints ours/peer time ratios after the table, and checks first that
// the sides agree.
//
// Instructions per merged vertex of a modular rebuild (6 categories), repeatable
// under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_skinning --instructions
#include "bench/support/RatioReporter.h"
#include "engine/collada/CColladaMeshBuffer.h"
#include "engine/collada/CColladaMeshSceneNode.h"
#include "engine/collada/CColladaModularSkinnedMesh.h"
#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/CSceneManager.h"
#include "tests/engine/support/ProcessBufferDriver.h"
#include "tools/writers/CharacterFixtures.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <Eigen/Geometry>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <vector>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;
namespace assets = kvtest::assets;
namespace characters = kvtest::characters;

namespace
{
const u32 kVertices = 10000;
const u32 kJoints = 40;
const u32 kInfluences = 4;
const u32 kTargets = 3;

// --- the character, written and loaded once

//! A grid of kVertices positions and normals; target t moved along a direction of its own.
BdaeWriter::Geometry grid(const std::string& id, u32 target)
{
	BdaeWriter::Geometry g = assets::quad(id);
	std::vector<float>& p = g.sources[0].values;
	std::vector<float>& n = g.sources[1].values;
	p.clear();
	n.clear();
	for (u32 v = 0; v < kVertices; ++v)
	{
		const float x = static_cast<float>(v % 100) * 0.1f, y = static_cast<float>(v / 100) * 0.1f;
		p.insert(p.end(), {x + 0.3f * target, y - 0.2f * target, 0.1f * target});
		n.insert(n.end(), {0.f, std::sin(x) * 0.1f, -1.f});
	}
	g.meshBuffers[0].last = static_cast<int16_t>(kVertices - 1);
	g.meshBuffers[0].indices = {0, 1, 2};
	return g;
}

BdaeWriter characterFile()
{
	BdaeWriter w = assets::palette();
	w.geometries = {grid("body", 0)};
	for (u32 t = 1; t <= kTargets; ++t)
		w.geometries.push_back(grid("t" + std::to_string(t), t));
	std::vector<std::string> names;
	std::vector<BdaeWriter::Node> nodes;
	for (u32 j = 0; j < kJoints; ++j)
	{
		names.push_back("j" + std::to_string(j));
		BdaeWriter::Node n = characters::joint(names.back(), 0.1f * j, -0.05f * j);
		n.rotation[2] = std::sin(0.05f * j);
		n.rotation[3] = std::cos(0.05f * j);
		nodes.push_back(n);
	}
	BdaeWriter::Controller skin = characters::skin("skin", "#body", names, kVertices);
	for (u32 j = 0; j < kJoints; ++j)
		skin.inverseBind[16 * j + 12] = -0.1f * j;
	skin.skinWeights = {0.1f, 0.2f, 0.3f, 0.4f};
	skin.influenceCounts.assign(kVertices, kInfluences);
	skin.influences.clear();
	for (u32 v = 0; v < kVertices; ++v)
		for (u32 i = 0; i < kInfluences; ++i)
			skin.influences.insert(skin.influences.end(), {static_cast<uint16_t>((v * 7 + i * 11) % kJoints),
				static_cast<uint16_t>(i)});
	w.controllers = {skin, characters::morph("morph", "#body", {1, 2, 3}, {0.2f, 0.3f, 0.1f})};
	nodes.push_back(assets::node("holder", {characters::controllerInstance("#skin", assets::WHITE_LIT)}));
	w.withScene(nodes);
	return w;
}

//! A module's geometry: a grid of 20 x 20 vertices (positions, normals, texture
//! coordinates) as 722 triangles, at height y.
BdaeWriter::Geometry moduleGrid(const std::string& id, float y)
{
	BdaeWriter::Geometry g = assets::quad(id);
	const u32 side = 20;
	std::vector<float>& p = g.sources[0].values;
	std::vector<float>& n = g.sources[1].values;
	p.clear();
	n.clear();
	BdaeWriter::VertexSource uv;
	uv.components = 2;
	for (u32 v = 0; v < side * side; ++v)
	{
		const float a = static_cast<float>(v % side) / side, b = static_cast<float>(v / side) / side;
		p.insert(p.end(), {a, y + b, 0});
		n.insert(n.end(), {0, 0, -1});
		uv.values.insert(uv.values.end(), {a, b});
	}
	g.sources.push_back(uv);
	BdaeWriter::MeshBuffer& b = g.meshBuffers[0];
	b.texCoord0 = 2;
	b.last = static_cast<int16_t>(side * side - 1);
	b.indices.clear();
	for (u32 r = 0; r + 1 < side; ++r)
		for (u32 c = 0; c + 1 < side; ++c)
		{
			const uint16_t i = static_cast<uint16_t>(r * side + c);
			b.indices.insert(b.indices.end(), {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + side), static_cast<uint16_t>(i + 1),
				static_cast<uint16_t>(i + side + 1), static_cast<uint16_t>(i + side)});
		}
	return g;
}

//! A modular character of 6 categories of two modules each, red and white alternating.
BdaeWriter modularFile()
{
	BdaeWriter w = assets::palette();
	BdaeWriter::Instance in{11};
	for (u32 c = 0; c < 6; ++c)
	{
		BdaeWriter::Category cat{"c" + std::to_string(c), "", {}};
		for (u32 m = 0; m < 2; ++m)
		{
			const std::string id = "m" + std::to_string(c) + std::to_string(m);
			w.geometries.push_back(moduleGrid(id + "-g", static_cast<float>(c)));
			w.controllers.push_back(characters::skin(id, "#" + id + "-g", {"hip"}, 400));
			cat.modules.push_back(characters::module("#" + id, c % 2 ? assets::WHITE_LIT : assets::RED_SOLID));
		}
		cat.defaultModule = cat.modules[0].url;
		in.categories.push_back(cat);
	}
	w.withScene({characters::joint("hip"), assets::node("character", {in})});
	return w;
}

struct Services
{
	Services()
		: FileSystem(new (EMH_DEFAULT) io::CFileSystem()),
		  Driver(new (EMH_DEFAULT) kvtest::ProcessBufferDriver(FileSystem)),
		  Cache(new (EMH_DEFAULT) CResFileManager(nullptr)),
		  Smgr(new (EMH_DEFAULT) scene::CSceneManager(Driver, FileSystem, nullptr))
	{
		Cache->setServices(FileSystem, Driver);
	}
	~Services()
	{
		Smgr->drop();
		Dbs.clear();
		Cache->unloadAll();
		Cache->drop();
		Driver->drop();
		FileSystem->drop();
	}
	const CColladaDatabase& load(const BdaeWriter& w, const char* name)
	{
		const std::vector<uint8_t> bytes = w.build();
		Blocks.emplace_back(bytes.size() / 4 + 1);
		std::memcpy(Blocks.back().data(), bytes.data(), bytes.size());
		io::IReadFile* f = io::createMemoryReadFile(Blocks.back().data(), static_cast<long>(bytes.size()), name, false);
		Dbs.emplace_back(f, false, &CColladaDatabase::DefaultFactory);
		f->drop();
		return Dbs.back();
	}
	scene::ISceneNode* scene(const BdaeWriter& w, const char* name)
	{
		scene::ISceneNode* root = load(w, name).constructScene(false);
		Smgr->getRootSceneNode()->addChild(root);
		root->drop();
		return root;
	}

	io::IFileSystem* FileSystem;
	kvtest::ProcessBufferDriver* Driver;
	CResFileManager* Cache;
	scene::CSceneManager* Smgr;
	std::list<CColladaDatabase> Dbs;
	std::list<std::vector<u32>> Blocks;
};

template <class T> T* meshBelow(scene::ISceneNode* root, scene::ESCENE_NODE_TYPE type)
{
	CColladaMeshSceneNode* n = dynamic_cast<CColladaMeshSceneNode*>(root->getSceneNodeFromType(type));
	return n ? dynamic_cast<T*>(n->getMesh()) : nullptr;
}

//! Everything one side needs: the source vertices, the influences and the joints.
struct Character
{
	Character() : Root(S.scene(characterFile(), "character.bdae"))
	{
		Skin = meshBelow<CColladaSkinnedMesh>(Root, scene::ESNT_COLLADA_SKIN_MESH);
		const CColladaDatabase& db = S.Dbs.back();
		Morph = static_cast<CColladaMorphingMesh*>(db.constructController("morph", nullptr));
		Positions.resize(kVertices);
		Normals.resize(kVertices);
		const auto* src = static_cast<const video::S3DVertexComponentArrays*>(
			Skin->getSourceMesh()->getMeshBuffer(0)->getVertices());
		for (u32 v = 0; v < kVertices; ++v)
		{
			Positions[v] = glm::make_vec3(
				reinterpret_cast<const f32*>(static_cast<const u8*>(src->Position.Data) + v * src->Position.Stride));
			Normals[v] = glm::make_vec3(
				reinterpret_cast<const f32*>(static_cast<const u8*>(src->Normal.Data) + v * src->Normal.Stride));
		}
		SSkin* rec = db.image().ref<SSkin>(db.getController("skin")->Data);
		Counts = db.image().array<u8>(rec->InfluenceCounts, kVertices);
		Pairs = db.image().array<u16>(rec->Influences, kVertices * kInfluences * 2);
		Weights = db.image().array<f32>(rec->Weights, kInfluences);
		InverseBind = db.image().array<f32>(rec->InverseBindMatrices, kJoints * 16);
		for (u32 j = 0; j < kJoints; ++j)
			Joints.push_back(&Root->getSceneNodeFromScopeID(("j" + std::to_string(j)).c_str())->getAbsoluteTransformation());
		// the peer reads packed copies of the targets' interleaved vectors
		for (u32 t = 0; t <= kTargets; ++t)
		{
			const auto* a = componentArraysOf(Morph->getTargets()[t].Mesh->getMeshBuffer(0));
			TargetPositions.emplace_back(kVertices);
			TargetNormals.emplace_back(kVertices);
			for (u32 v = 0; v < kVertices; ++v)
			{
				TargetPositions[t][v] = glm::make_vec3(
					reinterpret_cast<const f32*>(static_cast<const u8*>(a->Position.Data) + v * a->Position.Stride));
				TargetNormals[t][v] = glm::make_vec3(
					reinterpret_cast<const f32*>(static_cast<const u8*>(a->Normal.Data) + v * a->Normal.Stride));
			}
		}
		OutPositions.resize(kVertices);
		OutNormals.resize(kVertices);
	}
	~Character() { Morph->drop(); }

	//! Points a proxy's arrays at the output, packed.
	void target(IColladaMesh* m)
	{
		auto* a = static_cast<video::S3DVertexComponentArrays*>(m->getMeshBuffer(0)->getVertices());
		a->Position.Data = OutPositions.data();
		a->Position.Stride = 12;
		a->Normal.Data = OutNormals.data();
		a->Normal.Stride = 12;
	}

	Services S;
	scene::ISceneNode* Root;
	CColladaSkinnedMesh* Skin = nullptr;
	CColladaMorphingMesh* Morph = nullptr;
	std::vector<glm::vec3> Positions, Normals, OutPositions, OutNormals;
	const u8* Counts = nullptr;
	const u16* Pairs = nullptr;
	const f32* Weights = nullptr;
	const f32* InverseBind = nullptr;
	std::vector<const core::matrix4*> Joints;
	std::vector<std::vector<glm::vec3>> TargetPositions, TargetNormals;
};

Character& character()
{
	static Character c;
	return c;
}

// --- skinning

void skinOurs(Character& c)
{
	c.Skin->onAnimate(0);
	c.Skin->skin(0);
}

void skinGlm(Character& c, std::vector<glm::mat4>& m)
{
	for (u32 j = 0; j < kJoints; ++j)
		m[j] = glm::make_mat4(c.Joints[j]->pointer()) * glm::make_mat4(c.InverseBind + 16 * j);
	const u16* pair = c.Pairs;
	for (u32 v = 0; v < kVertices; ++v)
	{
		glm::mat4 blend(0.f);
		f32 sum = 0;
		for (u32 i = 0; i < c.Counts[v]; ++i, pair += 2)
		{
			const f32 w = c.Weights[pair[1]];
			blend += m[pair[0]] * w;
			sum += w;
		}
		blend *= 1.f / sum;
		c.OutPositions[v] = glm::vec3(blend * glm::vec4(c.Positions[v], 1.f));
		c.OutNormals[v] = glm::mat3(blend) * c.Normals[v];
	}
}

void skinEigen(Character& c, std::vector<Eigen::Affine3f, Eigen::aligned_allocator<Eigen::Affine3f>>& m)
{
	for (u32 j = 0; j < kJoints; ++j)
	{
		Eigen::Affine3f a, ib;
		a.matrix() = Eigen::Map<const Eigen::Matrix4f>(c.Joints[j]->pointer());
		ib.matrix() = Eigen::Map<const Eigen::Matrix4f>(c.InverseBind + 16 * j);
		m[j] = a * ib;
	}
	const u16* pair = c.Pairs;
	for (u32 v = 0; v < kVertices; ++v)
	{
		Eigen::Matrix<float, 3, 4> blend = Eigen::Matrix<float, 3, 4>::Zero();
		f32 sum = 0;
		for (u32 i = 0; i < c.Counts[v]; ++i, pair += 2)
		{
			const f32 w = c.Weights[pair[1]];
			blend += w * m[pair[0]].affine();
			sum += w;
		}
		blend *= 1.f / sum;
		const Eigen::Map<const Eigen::Vector3f> p(&c.Positions[v].x), n(&c.Normals[v].x);
		Eigen::Map<Eigen::Vector3f>(&c.OutPositions[v].x) = blend.leftCols<3>() * p + blend.col(3);
		Eigen::Map<Eigen::Vector3f>(&c.OutNormals[v].x) = blend.leftCols<3>() * n;
	}
}

void BM_SkinOurs(benchmark::State& state)
{
	Character& c = character();
	c.target(c.Skin);
	for (auto _ : state)
	{
		skinOurs(c);
		benchmark::DoNotOptimize(c.OutPositions.data());
	}
}

void BM_SkinGlm(benchmark::State& state)
{
	Character& c = character();
	std::vector<glm::mat4> m(kJoints);
	for (auto _ : state)
	{
		skinGlm(c, m);
		benchmark::DoNotOptimize(c.OutPositions.data());
	}
}

void BM_SkinEigen(benchmark::State& state)
{
	Character& c = character();
	std::vector<Eigen::Affine3f, Eigen::aligned_allocator<Eigen::Affine3f>> m(kJoints);
	for (auto _ : state)
	{
		skinEigen(c, m);
		benchmark::DoNotOptimize(c.OutPositions.data());
	}
}

// --- morphing

void morphGlm(Character& c)
{
	const f32 w[kTargets] = {0.2f, 0.3f, 0.1f};
	const glm::vec3* b = c.TargetPositions[0].data();
	const glm::vec3* bn = c.TargetNormals[0].data();
	for (u32 v = 0; v < kVertices; ++v)
	{
		glm::vec3 p = b[v], n = bn[v];
		for (u32 t = 0; t < kTargets; ++t)
		{
			p += glm::mix(glm::vec3(0.f), c.TargetPositions[t + 1][v] - b[v], w[t]);
			n += glm::mix(glm::vec3(0.f), c.TargetNormals[t + 1][v] - bn[v], w[t]);
		}
		c.OutPositions[v] = p;
		c.OutNormals[v] = n;
	}
}

void BM_MorphOurs(benchmark::State& state)
{
	Character& c = character();
	c.target(c.Morph);
	for (auto _ : state)
	{
		c.Morph->morph(0);
		benchmark::DoNotOptimize(c.OutPositions.data());
	}
}

void BM_MorphGlm(benchmark::State& state)
{
	Character& c = character();
	for (auto _ : state)
	{
		morphGlm(c);
		benchmark::DoNotOptimize(c.OutPositions.data());
	}
}

// --- agreement

bool close(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b, const char* what)
{
	for (u32 v = 0; v < kVertices; ++v)
		if (glm::length(a[v] - b[v]) > 1e-3f)
		{
			std::printf("%s, vertex %u: (%g %g %g) against (%g %g %g)\n", what, v, a[v].x, a[v].y, a[v].z, b[v].x, b[v].y, b[v].z);
			return false;
		}
	return true;
}

bool checkAgreement()
{
	Character& c = character();
	c.target(c.Skin);
	skinOurs(c);
	const std::vector<glm::vec3> p = c.OutPositions, n = c.OutNormals;
	std::vector<glm::mat4> m(kJoints);
	skinGlm(c, m);
	if (!close(p, c.OutPositions, "glm positions") || !close(n, c.OutNormals, "glm normals"))
		return false;
	std::vector<Eigen::Affine3f, Eigen::aligned_allocator<Eigen::Affine3f>> e(kJoints);
	skinEigen(c, e);
	if (!close(p, c.OutPositions, "eigen positions") || !close(n, c.OutNormals, "eigen normals"))
		return false;
	c.target(c.Morph);
	c.Morph->morph(0);
	const std::vector<glm::vec3> mp = c.OutPositions, mn = c.OutNormals;
	morphGlm(c);
	return close(mp, c.OutPositions, "morph positions") && close(mn, c.OutNormals, "morph normals");
}

// --- modular rebuild under callgrind

int countInstructions()
{
	Services s;
	scene::ISceneNode* root = s.scene(modularFile(), "modular.bdae");
	CColladaModularSkinnedMesh* m = meshBelow<CColladaModularSkinnedMesh>(root, scene::ESNT_COLLADA_MODULAR_SKIN);
	if (!m)
		return 1;
	const u32 rebuilds = 100;
	u32 vertices = 0;
	for (u32 b = 0; b < m->getMeshBufferCount(); ++b)
		vertices += m->getMeshBuffer(b)->getVertexCount();
	m->updateBuffer(true);
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (u32 i = 0; i < rebuilds; ++i)
		m->updateBuffer(true);
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("modular_rebuilds");
	std::printf("%u rebuilds of %u merged buffers holding %u vertices: divide the dumped Ir by %u for one merged "
				"vertex\n",
		rebuilds, m->getMeshBufferCount(), vertices, rebuilds * vertices);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions();
	if (!checkAgreement())
	{
		std::printf("the sides disagree: the ratios would compare different work\n");
		return 1;
	}
	benchmark::RegisterBenchmark("Skin/ours", BM_SkinOurs);
	benchmark::RegisterBenchmark("Skin/glm", BM_SkinGlm);
	benchmark::RegisterBenchmark("Skin/eigen", BM_SkinEigen);
	benchmark::RegisterBenchmark("Morph/ours", BM_MorphOurs);
	benchmark::RegisterBenchmark("Morph/glm", BM_MorphGlm);
	return kvbench::runWithRatios(argc, argv, "ours");
}

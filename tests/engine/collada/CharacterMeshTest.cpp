// Skinned, morphing and modular skinned meshes and their nodes, built from
// written asset files and prepared through a driver that hands out process
// buffers from the process heap; values against hand-computed ones.
#include "engine/collada/CColladaMeshBuffer.h"
#include "engine/collada/CColladaModularSkinnedMesh.h"
#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSkinnedMeshSceneNode.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/ProcessBufferDriver.h"
#include "tools/writers/CharacterFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>

using namespace ruv;
using namespace ruv::collada;
using core::vector3df;
using kvtest::BdaeWriter;
namespace assets = kvtest::assets;
namespace characters = kvtest::characters;

namespace
{

class CharacterTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) kvtest::ProcessBufferDriver(FileSystem);
		Cache = new (EMH_DEFAULT) CResFileManager(nullptr);
		Cache->setServices(FileSystem, Driver);
		Smgr = new (EMH_DEFAULT) scene::CSceneManager(Driver, FileSystem, nullptr);
		Smgr->addCameraSceneNode(nullptr, vector3df(0, 0, -10), vector3df(0, 0, 0));
	}
	void TearDown() override
	{
		Smgr->drop();
		Dbs.clear();
		Cache->unloadAll();
		Cache->drop();
		Driver->drop();
		FileSystem->drop();
	}

	//! The file, loaded; the handle lives as long as the test.
	const CColladaDatabase& load(const BdaeWriter& w)
	{
		const std::vector<uint8_t> bytes = w.build();
		Blocks.emplace_back(bytes.size() / 4 + 1);
		std::memcpy(Blocks.back().data(), bytes.data(), bytes.size());
		const std::string name = "c" + std::to_string(Blocks.size()) + ".bdae";
		io::IReadFile* file =
			io::createMemoryReadFile(Blocks.back().data(), static_cast<long>(bytes.size()), name.c_str(), false);
		Dbs.emplace_back(file, false, &CColladaDatabase::DefaultFactory);
		file->drop();
		return Dbs.back();
	}
	//! The file's scene below the manager's root.
	CRootSceneNode* scene(const BdaeWriter& w)
	{
		const CColladaDatabase& db = load(w);
		scene::ISceneNode* root = db.getResFile() ? db.constructScene(false) : nullptr;
		if (!root)
			return nullptr;
		Smgr->getRootSceneNode()->addChild(root);
		root->drop();
		return dynamic_cast<CRootSceneNode*>(root);
	}
	template <class T> T* meshOf(scene::ESCENE_NODE_TYPE type)
	{
		CColladaMeshSceneNode* n =
			dynamic_cast<CColladaMeshSceneNode*>(Smgr->getRootSceneNode()->getSceneNodeFromType(type));
		return n ? dynamic_cast<T*>(n->getMesh()) : nullptr;
	}
	//! The positions (and normals) one drawing step writes for buffer i; the block goes back after.
	std::vector<vector3df> prepared(IColladaMesh* m, u32 i, std::vector<vector3df>* normals = nullptr)
	{
		std::vector<vector3df> out;
		const u32 r = m->onPrepareBufferForRendering(EPBS_RENDERING, Driver, i);
		EXPECT_TRUE(r & 4) << r;
		scene::IMeshBuffer* b = m->getMeshBuffer(i);
		const auto* a = static_cast<const video::S3DVertexComponentArrays*>(b->getVertices());
		for (u32 v = b->getVertexIndexStart(); (r & 4) && v < b->getVertexIndexEnd(); ++v)
		{
			out.push_back(*reinterpret_cast<const vector3df*>(static_cast<const u8*>(a->Position.Data) + v * a->Position.Stride));
			if (normals && a->Normal.Data)
				normals->push_back(
					*reinterpret_cast<const vector3df*>(static_cast<const u8*>(a->Normal.Data) + v * a->Normal.Stride));
		}
		if (r & 4)
			m->releaseProcessBuffer(Driver, i);
		return out;
	}
	void frames(u32 n)
	{
		for (u32 f = 0; f < n; ++f)
		{
			Smgr->update(16);
			Smgr->drawAll();
		}
	}

	io::IFileSystem* FileSystem = nullptr;
	kvtest::ProcessBufferDriver* Driver = nullptr;
	CResFileManager* Cache = nullptr;
	scene::CSceneManager* Smgr = nullptr;
	std::list<CColladaDatabase> Dbs;
	std::list<std::vector<u32>> Blocks;
};

void expectNear(const vector3df& want, const vector3df& got, const char* what)
{
	EXPECT_NEAR(want.X, got.X, 1e-5f) << what;
	EXPECT_NEAR(want.Y, got.Y, 1e-5f) << what;
	EXPECT_NEAR(want.Z, got.Z, 1e-5f) << what;
}

//! Joints "a" at (1, 0, 0) and "b" at (0, 2, 0) (b's inverse bind moves by +1 in
//! z), a bind shape scaling by 2, and the square's four vertices on: a twice
//! (0.25, 0.75); b at 0.5 alone; a at 0 then b at 1; nothing.
BdaeWriter weightedSkin()
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("body")};
	BdaeWriter::Controller c = characters::skin("skin", "#body", {"a", "b"});
	c.bindShape[0] = c.bindShape[5] = c.bindShape[10] = 2;
	c.inverseBind[16 + 14] = 1;
	c.skinWeights = {0.25f, 0.75f, 0.5f, 0.f, 1.f};
	c.influenceCounts = {2, 1, 2, 0};
	c.influences = {0, 0, 0, 1, 1, 2, 0, 3, 1, 4};
	w.controllers = {c};
	w.withScene({characters::joint("a", 1), characters::joint("b", 0, 2),
		assets::node("holder", {characters::controllerInstance("#skin", assets::WHITE_LIT)})});
	return w;
}

SSkin* skinRecord(const CColladaDatabase& db, const c8* id)
{
	SController* c = db.getController(id);
	return c ? db.image().ref<SSkin>(c->Data) : nullptr;
}

} // namespace

TEST_F(CharacterTest, SkinningBlendsJointMatricesByWeightAsComputedByHand)
{
	ASSERT_NE(nullptr, scene(weightedSkin()));
	CColladaSkinnedMesh* skin = meshOf<CColladaSkinnedMesh>(scene::ESNT_COLLADA_SKIN_MESH);
	ASSERT_NE(nullptr, skin);
	ASSERT_EQ(1u, skin->getMeshBufferCount());
	EXPECT_FALSE(skin->isBindShapeIdentity());
	std::vector<vector3df> normals;
	const std::vector<vector3df> p = prepared(skin, 0, &normals);
	ASSERT_EQ(4u, p.size());
	ASSERT_EQ(4u, normals.size());
	// joint x inverse bind x bind shape, applied to the source vertex
	expectNear(vector3df(-1, -2, 0), p[0], "two influences on one joint");
	expectNear(vector3df(2, 0, 1), p[1], "weights summing to 0.5 are divided by it");
	expectNear(vector3df(2, 4, 1), p[2], "a weight of 0 does not count");
	expectNear(vector3df(-2, 2, 0), p[3], "no weight: the bind shape alone");
	for (const vector3df& n : normals)
		expectNear(vector3df(0, 0, -2), n, "normals as directions, not rescaled");
	EXPECT_EQ(3u, Driver->LastMask);
	EXPECT_FALSE(skin->isPrepared());

	// an unlit buffer: positions alone, no normal array handed out or written
	skin->getSourceMesh()->getMeshBuffer(0)->getMaterial().setFlag(video::EMF_LIGHTING, false);
	normals.clear();
	expectNear(vector3df(2, 4, 1), prepared(skin, 0, &normals)[2], "unlit");
	EXPECT_EQ(1u, Driver->LastMask);
	EXPECT_TRUE(normals.empty());
}

TEST_F(CharacterTest, SkinnedBoxHoldsTheJointsOrTheirBoxes)
{
	// without joint boxes: the joints' world positions
	ASSERT_NE(nullptr, scene(weightedSkin()));
	CColladaSkinnedMesh* skin = meshOf<CColladaSkinnedMesh>(scene::ESNT_COLLADA_SKIN_MESH);
	ASSERT_NE(nullptr, skin);
	skin->onAnimate(0);
	EXPECT_EQ(core::aabbox3df(0, 0, 0, 1, 2, 0), skin->getBoundingBox());
	Smgr->getRootSceneNode()->removeAll();

	// with joint boxes: a joint mirrored in X swaps the transformed corners
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("body")};
	BdaeWriter::Controller c = characters::skin("skin", "#body", {"m"});
	c.jointBoxes = {1, 2, 3, 4, 5, 6};
	w.controllers = {c};
	BdaeWriter::Node m = characters::joint("m");
	m.scale[0] = -1;
	w.withScene({m, assets::node("holder", {characters::controllerInstance("#skin", assets::RED_SOLID)})});
	ASSERT_NE(nullptr, scene(w));
	skin = meshOf<CColladaSkinnedMesh>(scene::ESNT_COLLADA_SKIN_MESH);
	ASSERT_NE(nullptr, skin);
	skin->onAnimate(0);
	EXPECT_EQ(core::aabbox3df(-4, 2, 3, -1, 5, 6), skin->getBoundingBox());
	Smgr->getRootSceneNode()->removeAll();

	// every joint counts, also past 255
	w = assets::palette();
	w.geometries = {assets::quad("body")};
	std::vector<std::string> names;
	std::vector<BdaeWriter::Node> nodes;
	for (int j = 0; j < 257; ++j)
	{
		names.push_back("j" + std::to_string(j));
		nodes.push_back(characters::joint(names.back(), j == 256 ? 50.f : 0.f));
	}
	w.controllers = {characters::skin("skin", "#body", names)};
	nodes.push_back(assets::node("holder", {characters::controllerInstance("#skin", assets::RED_SOLID)}));
	w.withScene(nodes);
	ASSERT_NE(nullptr, scene(w));
	skin = meshOf<CColladaSkinnedMesh>(scene::ESNT_COLLADA_SKIN_MESH);
	ASSERT_NE(nullptr, skin);
	skin->onAnimate(0);
	EXPECT_EQ(50.f, skin->getBoundingBox().maxCorner.X);
}

TEST_F(CharacterTest, SkinningSwitchShowsTheSourceArraysThenNone)
{
	ASSERT_NE(nullptr, scene(weightedSkin()));
	CColladaSkinnedMesh* skin = meshOf<CColladaSkinnedMesh>(scene::ESNT_COLLADA_SKIN_MESH);
	ASSERT_NE(nullptr, skin);
	const auto* proxy = static_cast<const video::S3DVertexComponentArrays*>(skin->getMeshBuffer(0)->getVertices());
	const auto* source =
		static_cast<const video::S3DVertexComponentArrays*>(skin->getSourceMesh()->getMeshBuffer(0)->getVertices());
	EXPECT_EQ(nullptr, proxy->Position.Data);
	skin->setIsSkinningEnabled(false);
	EXPECT_EQ(source->Position.Data, proxy->Position.Data);
	EXPECT_EQ(source->Normal.Data, proxy->Normal.Data);
	// skinning off: the node asks for no process buffer
	const u32 requests = Driver->Requests;
	frames(1);
	EXPECT_EQ(requests, Driver->Requests);
	skin->setIsSkinningEnabled(true);
	EXPECT_EQ(nullptr, proxy->Position.Data);
	EXPECT_EQ(nullptr, proxy->Normal.Data);
}

TEST_F(CharacterTest, SkinsWhoseRecordsDoNotHoldHaveNoBuffers)
{
	typedef void (*Edit)(BdaeWriter&);
	typedef void (*Patch)(SSkin*, const CResImage&);
	struct Case
	{
		const char* what;
		Edit edit;
		Patch patch;
	};
	const Case cases[] = {
		{"a joint index past the joints", nullptr,
			[](SSkin* s, const CResImage& img) { img.array<u16>(s->Influences, 2)[0] = 1; }},
		{"a weight index past the image", nullptr,
			[](SSkin* s, const CResImage& img) { img.array<u16>(s->Influences, 2)[1] = 0xFFFF; }},
		{"influence counts past the image", nullptr,
			[](SSkin* s, const CResImage& img) { s->InfluenceCounts = img.size() - 2; }},
		{"influence pairs past the image", nullptr,
			[](SSkin* s, const CResImage& img) { s->Influences = img.size() - 4; }},
		{"a negative joint count", nullptr, [](SSkin* s, const CResImage&) { s->JointCount = -1; }},
		{"more joints than names", nullptr, [](SSkin* s, const CResImage&) { s->JointCount = 1 << 20; }},
		{"joint boxes past the image", nullptr,
			[](SSkin* s, const CResImage& img) {
				s->JointBoxCount = 1;
				s->JointBoxes = img.size() - 8;
			}},
		{"quantised positions", [](BdaeWriter& w) { w.geometries = {assets::quad("body", true)}; }, nullptr},
		{"a source that names nothing", [](BdaeWriter& w) { w.controllers[0].source = "#none"; }, nullptr},
		{"skins that deform each other",
			[](BdaeWriter& w) {
				w.controllers[0].source = "#other";
				w.controllers.push_back(characters::skin("other", "#skin", {"a"}));
			},
			nullptr},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.what);
		BdaeWriter w = assets::palette();
		w.geometries = {assets::quad("body")};
		w.controllers = {characters::skin("skin", "#body", {"a"})};
		if (k.edit)
			k.edit(w);
		const CColladaDatabase& db = load(w);
		ASSERT_NE(nullptr, db.getResFile());
		if (k.patch)
			k.patch(skinRecord(db, "skin"), db.image());
		CColladaSkinnedMesh* skin =
			new (EMH_DEFAULT) CColladaSkinnedMesh(db, *db.getController("skin"), 0, nullptr, true, nullptr);
		EXPECT_EQ(0u, skin->getMeshBufferCount());
		skin->attach(Smgr->getRootSceneNode());
		skin->onAnimate(16);
		// a cycle ends in a source without buffers: the outer skins stand, empty
		if (k.edit != cases[9].edit)
		{
			EXPECT_EQ(core::aabbox3df(-1, -1, -1, 1, 1, 1), skin->getBoundingBox());
		}
		skin->drop();
	}
}

TEST_F(CharacterTest, EveryScratchBlockGoesBackAlsoForASkinOverAMorph)
{
	ASSERT_EQ(0, setProcessBufferHeapSize(1 << 16));
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("base"), characters::movedQuad("target", 4)};
	w.controllers = {characters::morph("morph", "#base", {1}, {0.5f}), characters::skin("skin", "#morph", {"hip"}),
		characters::skin("plain", "#base", {"hip"})};
	w.withScene({characters::joint("hip"), assets::node("a", {characters::controllerInstance("#skin", 0)}),
		assets::node("b", {characters::controllerInstance("#plain", 0)}),
		assets::node("c", {characters::controllerInstance("#morph", 0)})});
	ASSERT_NE(nullptr, scene(w));
	const s32 free = getProcessBufferHeapAvailableMemory();
	frames(3);
	EXPECT_EQ(free, getProcessBufferHeapAvailableMemory());
	EXPECT_EQ(3u * 4, Driver->Taken);
	EXPECT_EQ(Driver->Taken, Driver->Released);

	// the skin's own request fails after its morph took a block: that block goes back at once
	Smgr->getRootSceneNode()->removeAll();
	w.withScene({characters::joint("hip"), assets::node("a", {characters::controllerInstance("#skin", 0)})});
	w.visualScenes.erase(w.visualScenes.begin());
	w.scene.erase(w.scene.begin());
	ASSERT_NE(nullptr, scene(w));
	Driver->Taken = Driver->Released = 0;
	// per frame: two kept requests at registration, then the morph's and the skin's scratch
	Driver->FailRequest = Driver->Requests + 4;
	frames(1);
	EXPECT_EQ(1u, Driver->Taken);
	EXPECT_EQ(1u, Driver->Released);
	EXPECT_EQ(free, getProcessBufferHeapAvailableMemory());
}

TEST_F(CharacterTest, UnskinnedSkinOverAMorphShowsTheMorphedSource)
{
	ASSERT_EQ(0, setProcessBufferHeapSize(1 << 16));
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("base"), characters::movedQuad("target", 4)};
	w.controllers = {characters::morph("morph", "#base", {1}, {0.5f}), characters::skin("skin", "#morph", {"hip"})};
	w.withScene({characters::joint("hip"), assets::node("a", {characters::controllerInstance("#skin", 0)})});
	ASSERT_NE(nullptr, scene(w));
	CColladaSkinnedMesh* skin = meshOf<CColladaSkinnedMesh>(scene::ESNT_COLLADA_SKIN_MESH);
	ASSERT_NE(nullptr, skin);
	const std::vector<vector3df> morphed = prepared(skin->getSourceMesh(), 0);
	ASSERT_EQ(4u, morphed.size());
	skin->setIsSkinningEnabled(false);
	Driver->Taken = Driver->Released = 0;
	const std::vector<vector3df> shown = prepared(skin, 0);
	ASSERT_EQ(morphed.size(), shown.size());
	for (size_t v = 0; v < shown.size(); ++v)
		expectNear(morphed[v], shown[v], "the morphed source");
	// the morph's block goes back once, through the morph
	EXPECT_EQ(1u, Driver->Taken);
	EXPECT_EQ(1u, Driver->Released);
}

TEST_F(CharacterTest, SkinnedNodeOfAnotherMeshBehavesAsTheMeshNode)
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("q")};
	const CColladaDatabase& db = load(w);
	IColladaMesh* mesh = db.constructGeometry("q", nullptr);
	ASSERT_NE(nullptr, mesh);
	CSkinnedMeshSceneNode* node = new (EMH_DEFAULT)
		CSkinnedMeshSceneNode(mesh, nullptr, nullptr, -1, vector3df(10, 0, 0), core::quaternion(), vector3df(1, 1, 1));
	node->updateAbsolutePosition();
	EXPECT_EQ(nullptr, node->getSkinnedMesh());
	EXPECT_EQ(core::aabbox3df(9, -1, -1, 11, 1, 1), node->getTransformedBoundingBox());
	EXPECT_EQ(scene::ESNT_COLLADA_SKIN_MESH, node->getType());
	EXPECT_EQ(0x73656164u, static_cast<u32>(node->getType()));
	node->drop();
	mesh->drop();
}

TEST_F(CharacterTest, MorphBlendsByBothMethods)
{
	struct Case
	{
		const char* what;
		u32 method;
		f32 w1, w2;
		vector3df vertex0, normal0;
	};
	// base (-1, -1, 0); target 1 moved by (4, 0); target 2 by (0, 8); normals (0, 0, -1)
	const Case cases[] = {
		{"normalized, a quarter each", 0, 0.25f, 0.25f, vector3df(0, 1, 0), vector3df(0, 0, -1)},
		{"normalized, summing to 1", 0, 0.5f, 0.5f, vector3df(1, 3, 0), vector3df(0, 0, -1)},
		{"normalized, all 0", 0, 0, 0, vector3df(-1, -1, 0), vector3df(0, 0, -1)},
		{"relative, half of one", 1, 0.5f, 0, vector3df(0.5f, -1.5f, 0), vector3df(0, 0, -1.5f)},
		{"relative, weights out of range", 1, -0.5f, 1.5f, vector3df(-4, 10, 0), vector3df(0, 0, -2)},
	};
	for (u32 method : {0u, 1u})
	{
		BdaeWriter w = assets::palette();
		w.geometries = {assets::quad("base"), characters::movedQuad("t1", 4), characters::movedQuad("t2", 0, 8)};
		w.controllers = {characters::morph("morph", "#base", {1, 2}, {0, 0}, method)};
		const CColladaDatabase& db = load(w);
		CColladaMorphingMesh* m = new (EMH_DEFAULT) CColladaMorphingMesh(db, *db.getController("morph"), true, nullptr);
		ASSERT_EQ(1u, m->getMeshBufferCount());
		ASSERT_EQ(3u, m->getTargets().size());
		EXPECT_EQ(&m->getTargets()[1].Weight, m->getTargetWeight(0));
		for (const Case& k : cases)
		{
			if (k.method != method)
				continue;
			SCOPED_TRACE(k.what);
			*m->getTargetWeight(0) = k.w1;
			*m->getTargetWeight(1) = k.w2;
			std::vector<vector3df> normals;
			const std::vector<vector3df> p = prepared(m, 0, &normals);
			ASSERT_EQ(4u, p.size());
			expectNear(k.vertex0, p[0], "position");
			expectNear(k.normal0, normals[0], "normal");
			EXPECT_EQ(core::aabbox3df(-1, -1, -1, 1, 1, 1), m->getBoundingBox());
		}
		m->drop();
	}
}

TEST_F(CharacterTest, MorphLeavesTargetsOfAnotherLayoutOutOfTheBlend)
{
	BdaeWriter w = assets::palette();
	BdaeWriter::Geometry two = characters::movedQuad("two", 4);
	two.meshBuffers.push_back(two.meshBuffers[0]);
	BdaeWriter::Geometry bare = characters::movedQuad("bare", 0, 8);
	bare.sources.resize(1);
	bare.meshBuffers[0].normal = -1;
	w.geometries = {assets::quad("base"), two, bare};
	w.controllers = {characters::morph("morph", "#base", {1, 2}, {1, 0}), characters::morph("lost", "#none", {1}, {1})};
	const CColladaDatabase& db = load(w);
	CColladaMorphingMesh* m = new (EMH_DEFAULT) CColladaMorphingMesh(db, *db.getController("morph"), true, nullptr);
	ASSERT_EQ(3u, m->getTargets().size());
	EXPECT_FALSE(m->getTargets()[1].Usable);
	EXPECT_TRUE(m->getTargets()[2].Usable);
	// the two-buffer target counts for nothing: the base stays whole
	std::vector<vector3df> normals;
	expectNear(vector3df(-1, -1, 0), prepared(m, 0, &normals)[0], "mismatched target skipped");
	// the first contributor has no normals: the normals start at 0, not at stale memory
	*m->getTargetWeight(0) = 0;
	*m->getTargetWeight(1) = 1;
	normals.clear();
	expectNear(vector3df(-1, 7, 0), prepared(m, 0, &normals)[0], "target without normals");
	expectNear(vector3df(0, 0, 0), normals[0], "normals of no contributor");
	m->drop();

	// no base, or a negative target count: no buffers
	m = new (EMH_DEFAULT) CColladaMorphingMesh(db, *db.getController("lost"), true, nullptr);
	EXPECT_EQ(0u, m->getMeshBufferCount());
	m->drop();
	db.image().ref<SMorph>(db.getController("morph")->Data)->TargetCount = 0xFFFFFFFFu;
	m = new (EMH_DEFAULT) CColladaMorphingMesh(db, *db.getController("morph"), true, nullptr);
	EXPECT_EQ(0u, m->getMeshBufferCount());
	m->drop();
}

TEST_F(CharacterTest, ModularMeshSelectsModulesAndMergesThemByMaterial)
{
	ASSERT_NE(nullptr, scene(characters::modularCharacter()));
	CColladaModularSkinnedMesh* m = meshOf<CColladaModularSkinnedMesh>(scene::ESNT_COLLADA_MODULAR_SKIN);
	ASSERT_NE(nullptr, m);
	ASSERT_EQ(3, m->getCategoryCount());
	EXPECT_STREQ("legs", m->getCategoryName(2));
	EXPECT_EQ(nullptr, m->getCategoryName(3));
	EXPECT_EQ(2, m->getCategoryModuleCount(0));
	EXPECT_STREQ("#skirt", m->getModuleName(2, 1));
	EXPECT_EQ(nullptr, m->getModuleName(1, 1));
	for (s32 c = 0; c < 3; ++c)
		EXPECT_EQ(0, m->getCurrentModuleId(c));
	EXPECT_EQ(3u, m->getRebuildCount());

	// one material: one merged buffer, the later modules' indices offset by the earlier vertices
	ASSERT_EQ(1u, m->getMeshBufferCount());
	ASSERT_EQ(1u, m->Materials.size());
	scene::IMeshBuffer* b = m->getMeshBuffer(0);
	EXPECT_EQ(12u, b->getVertexCount());
	ASSERT_EQ(18u, b->getIndexCount());
	const u16 want[18] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
	EXPECT_EQ(0, std::memcmp(want, b->getIndices(), sizeof(want)));

	// a second material makes a second merged buffer, in the order materials first appear
	m->setCategoryModule(0, 1);
	EXPECT_EQ(4u, m->getRebuildCount());
	ASSERT_EQ(2u, m->getMeshBufferCount());
	EXPECT_EQ(1u, m->getMergedBuffer(0).Categories.size());
	EXPECT_EQ(2u, m->getMergedBuffer(1).Categories.size());
	EXPECT_EQ(2u, m->Materials.size());

	struct Step
	{
		const char* what;
		s32 slot, module;
		s32 id;
		u32 rebuilds;
	};
	const Step steps[] = {
		{"the current module again", 0, 1, 1, 4},
		{"a module index past the category's modules", 1, 1, 0, 4},
		{"a negative index other than -1", 1, -2, 0, 4},
		{"no module", 2, -1, -1, 5},
		{"back to the first", 0, 0, 0, 6},
	};
	for (const Step& s : steps)
	{
		SCOPED_TRACE(s.what);
		m->setCategoryModule(s.slot, s.module);
		EXPECT_EQ(s.id, m->getCurrentModuleId(s.slot));
		EXPECT_EQ(s.rebuilds, m->getRebuildCount());
	}
	EXPECT_EQ(nullptr, m->getCurrentModuleName(2));

	// by names: the index comes from the first category offering the name
	m->setCategoryModule("head", "#skirt");
	EXPECT_EQ(1, m->getCurrentModuleId(0));
	EXPECT_STREQ("#hat", m->getCurrentModuleName(0));
	EXPECT_EQ(-1, m->getModuleId("#HAT"));
	EXPECT_EQ(-1, m->getCategoryId("Head"));
	const u32 rebuilds = m->getRebuildCount();
	m->setCategoryModule("nothing", "#helmet");
	m->setCategoryModule(-1, 0);
	EXPECT_EQ(rebuilds, m->getRebuildCount());

	// fewer slots rebuild, more slots add empty ones without
	EXPECT_EQ(0, m->setModuleCount(5, true));
	EXPECT_EQ(rebuilds, m->getRebuildCount());
	EXPECT_EQ(nullptr, m->getModule(4));
	EXPECT_EQ(0, m->setModuleCount(1, true));
	EXPECT_EQ(rebuilds + 1, m->getRebuildCount());
	EXPECT_EQ(1u, m->getMeshBufferCount());

	// meshes put in from outside: the same one changes nothing, ids stay
	IColladaSkinnedMesh* head = m->getModule(0);
	head->grab();
	EXPECT_EQ(0, m->setModule(0, head));
	EXPECT_EQ(rebuilds + 1, m->getRebuildCount());
	EXPECT_EQ(0, m->setModule(0, nullptr));
	EXPECT_EQ(0u, m->getMeshBufferCount());
	EXPECT_EQ(0u, m->Materials.size());
	m->setModules(&head, 0);
	EXPECT_EQ(rebuilds + 3, m->getRebuildCount());
	EXPECT_EQ(head, m->getModule(0));
	EXPECT_EQ(1u, m->getMeshBufferCount());
	EXPECT_EQ(1, m->getCurrentModuleId(0));
	head->drop();
}

TEST_F(CharacterTest, ModularRecordCountsAreCheckedAndExtraSlotsStayEmpty)
{
	struct Case
	{
		const char* what;
		s32 count, extra;
		u32 slots;
	};
	const Case cases[] = {
		{"extra slots", 3, 2, 5},
		{"a negative category count", -1, 0, 0},
		{"a negative extra count", 3, -1, 0},
		{"more slots than any character has", 3, 1 << 30, 0},
		{"more categories than the table holds", 1 << 20, 0, 0},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.what);
		const CColladaDatabase& db = load(characters::modularCharacter());
		SVisualScene* vs = db.getVisualScene(0);
		SNode* node = db.image().array<SNode>(vs->Nodes, vs->NodeCount) + 1;
		SInstanceEntry* e = db.image().ref<SInstanceEntry>(node->Instances);
		SInstanceModularSkin* in = db.image().ref<SInstanceModularSkin>(e->Instance);
		in->CategoryCount = k.count;
		in->ExtraCount = k.extra;
		CColladaModularSkinnedMesh* m = new (EMH_DEFAULT) CColladaModularSkinnedMesh(db, in, nullptr, -1, true, nullptr);
		EXPECT_EQ(k.slots, m->getSlotCount());
		for (u32 s = 3; s < m->getSlotCount(); ++s)
			EXPECT_EQ(nullptr, m->getModule(s));
		m->drop();
	}
}

TEST_F(CharacterTest, MergedLayoutCopiesEachModuleFromItsFirstVertex)
{
	BdaeWriter w = assets::palette();
	// module a: eight vertices, its buffer the last four, float texture coordinates (v, 10 + v)
	BdaeWriter::Geometry a = characters::movedQuad("a-g", 0);
	std::vector<float> far = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
	a.sources[0].values.insert(a.sources[0].values.begin(), far.begin(), far.end());
	a.sources[1].values.insert(a.sources[1].values.begin(), far.begin(), far.end());
	BdaeWriter::VertexSource uv;
	uv.components = 2;
	for (int v = 0; v < 8; ++v)
		uv.values.insert(uv.values.end(), {float(v), 10.f + v});
	a.sources.push_back(uv);
	a.meshBuffers[0].texCoord0 = 2;
	a.meshBuffers[0].first = 4;
	a.meshBuffers[0].last = 7;
	a.meshBuffers[0].indices = {4, 5, 6, 4, 6, 7};
	// module b: colours and 16-bit texture coordinates scaled by a half
	BdaeWriter::Geometry b = characters::movedQuad("b-g", 3);
	BdaeWriter::VertexSource colour, packed;
	colour.type = 1;
	colour.components = 4;
	for (int v = 0; v < 4; ++v)
		colour.values.insert(colour.values.end(), {10, 20, 30, 40});
	packed.type = 2;
	packed.components = 2;
	packed.quantized = true;
	packed.scale[0] = packed.scale[1] = 0.5f;
	packed.values = {2, 4, 2, 4, 2, 4, 2, 4};
	b.sources.push_back(colour);
	b.sources.push_back(packed);
	b.meshBuffers[0].color0 = 2;
	b.meshBuffers[0].texCoord0 = 3;
	w.geometries = {a, b};
	w.controllers = {characters::skin("a", "#a-g", {"hip"}, 8), characters::skin("b", "#b-g", {"hip"})};
	BdaeWriter::Instance in{11};
	in.categories = {{"first", "#a", {characters::module("#a", assets::RED_SOLID)}},
		{"second", "#b", {characters::module("#b", assets::RED_SOLID)}}};
	w.withScene({characters::joint("hip"), assets::node("character", {in})});
	ASSERT_NE(nullptr, scene(w));
	CColladaModularSkinnedMesh* m = meshOf<CColladaModularSkinnedMesh>(scene::ESNT_COLLADA_MODULAR_SKIN);
	ASSERT_NE(nullptr, m);
	ASSERT_EQ(1u, m->getMeshBufferCount());

	// stored positions: 12 + 8 texture coordinates + 4 colour = 24 bytes a vertex
	ASSERT_EQ(0, m->updateBuffer(false));
	const CColladaModularSkinnedMesh::SModularMeshBuffer& merged = m->getMergedBuffer(0);
	const auto* v = static_cast<const video::S3DVertexComponentArrays*>(merged.MeshBuffer->getVertices());
	EXPECT_EQ(merged.Data, v->Position.Data);
	EXPECT_EQ(24u, v->Position.Stride);
	EXPECT_EQ(merged.Data + 12, v->TexCoord[0].Data);
	EXPECT_EQ(merged.Data + 20, v->Color0.Data);
	EXPECT_EQ(nullptr, v->Normal.Data);
	// the index block after 8 vertices of 24 bytes
	EXPECT_EQ(192u + 2 * 12, merged.DataSize);
	EXPECT_EQ(reinterpret_cast<const u16*>(merged.Data + 192), merged.MeshBuffer->getIndices());
	const u16 want[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
	EXPECT_EQ(0, std::memcmp(want, merged.MeshBuffer->getIndices(), sizeof(want)));
	const f32* t0 = reinterpret_cast<const f32*>(merged.Data + 12);
	EXPECT_EQ(4.f, t0[0]);
	EXPECT_EQ(14.f, t0[1]);
	const f32* t4 = reinterpret_cast<const f32*>(merged.Data + 4 * 24 + 12);
	EXPECT_EQ(1.f, t4[0]);
	EXPECT_EQ(2.f, t4[1]);
	u32 white, own;
	std::memcpy(&white, merged.Data + 20, 4);
	std::memcpy(&own, merged.Data + 4 * 24 + 20, 4);
	EXPECT_EQ(0xFFFFFFFFu, white);
	EXPECT_EQ(0x281E140Au, own);

	// positions from the process buffer: 12 bytes a vertex, no position storage
	ASSERT_EQ(0, m->updateBuffer(true));
	const CColladaModularSkinnedMesh::SModularMeshBuffer& lean = m->getMergedBuffer(0);
	v = static_cast<const video::S3DVertexComponentArrays*>(lean.MeshBuffer->getVertices());
	EXPECT_EQ(nullptr, v->Position.Data);
	EXPECT_EQ(12u, v->TexCoord[0].Stride);
	EXPECT_EQ(96u + 24, lean.DataSize);
	// each module skins its own vertices into its share of the merged positions
	const std::vector<vector3df> p = prepared(m, 0);
	ASSERT_EQ(8u, p.size());
	expectNear(vector3df(-1, -1, 0), p[0], "module a, its first vertex");
	expectNear(vector3df(2, -1, 0), p[4], "module b, its first vertex");
}

TEST_F(CharacterTest, MergedBufferStaysWithinSixteenBitIndices)
{
	BdaeWriter w = assets::palette();
	BdaeWriter::Geometry big = assets::quad("big-g");
	const uint32_t n = 30000;
	big.sources[0].values.assign(3 * n, 0.f);
	big.sources[1].values.assign(3 * n, 0.f);
	big.meshBuffers[0].last = static_cast<int16_t>(n - 1);
	w.geometries = {big};
	w.controllers = {characters::skin("big", "#big-g", {"hip"}, n)};
	BdaeWriter::Instance in{11};
	in.categories = {{"one", "#big", {characters::module("#big", assets::RED_SOLID)}},
		{"two", "#big", {characters::module("#big", assets::RED_SOLID)}},
		{"three", "#big", {characters::module("#big", assets::RED_SOLID)}}};
	w.withScene({characters::joint("hip"), assets::node("character", {in})});
	ASSERT_NE(nullptr, scene(w));
	CColladaModularSkinnedMesh* m = meshOf<CColladaModularSkinnedMesh>(scene::ESNT_COLLADA_MODULAR_SKIN);
	ASSERT_NE(nullptr, m);
	// two modules fill 60,000 vertices; the third would pass 65,536 and starts a buffer of its own
	ASSERT_EQ(2u, m->getMeshBufferCount());
	EXPECT_EQ(2u, m->Materials.size());
	EXPECT_EQ(2 * n, m->getMeshBuffer(0)->getVertexCount());
	EXPECT_EQ(n, m->getMeshBuffer(1)->getVertexCount());
	EXPECT_EQ(0, std::memcmp(m->getMeshBuffer(0)->getIndices(), m->getMeshBuffer(1)->getIndices(), 6));
}

TEST_F(CharacterTest, ModularNodeWritesAndReadsOneEnumerationPerCategory)
{
	ASSERT_NE(nullptr, scene(characters::modularCharacter()));
	CModularSkinnedMeshSceneNode* node = dynamic_cast<CModularSkinnedMeshSceneNode*>(
		Smgr->getRootSceneNode()->getSceneNodeFromType(scene::ESNT_COLLADA_MODULAR_SKIN));
	ASSERT_NE(nullptr, node);
	EXPECT_EQ(0x4d656164u, static_cast<u32>(node->getType()));
	node->setCategoryModule(2, 1);
	EXPECT_EQ(2u, node->getMaterialCount());

	io::CAttributes* out = new (EMH_DEFAULT) io::CAttributes();
	node->serializeAttributes(out);
	EXPECT_STREQ("#skirt", out->getAttributeAsEnumeration("legs"));
	core::array<core::stringc> literals;
	out->getAttributeEnumerationLiteralsOfEnumeration("legs", literals);
	ASSERT_EQ(3u, literals.size());
	EXPECT_STREQ("#trousers", literals[0].c_str());
	EXPECT_STREQ("#skirt", literals[1].c_str());
	EXPECT_STREQ("not used (-1)", literals[2].c_str());

	// read back after changes: the written modules return; equal ones rebuild nothing
	node->setCategoryModule(2, 0);
	node->setCategoryModule(0, -1);
	CColladaModularSkinnedMesh* m = static_cast<CColladaModularSkinnedMesh*>(node->getMesh());
	node->deserializeAttributes(out);
	EXPECT_EQ(0, m->getCurrentModuleId(0));
	EXPECT_EQ(1, m->getCurrentModuleId(2));
	const u32 rebuilds = m->getRebuildCount();
	node->deserializeAttributes(out);
	EXPECT_EQ(rebuilds, m->getRebuildCount());
	out->drop();

	// "not used (-1)" removes; a category missing from the set keeps its module
	io::CAttributes* in = new (EMH_DEFAULT) io::CAttributes();
	const c8* const list[] = {"#trousers", "#skirt", "not used (-1)", nullptr};
	in->addEnum("legs", "not used (-1)", list);
	node->deserializeAttributes(in);
	EXPECT_EQ(-1, m->getCurrentModuleId(2));
	EXPECT_EQ(0, m->getCurrentModuleId(0));
	EXPECT_EQ(0, m->getCurrentModuleId(1));
	in->drop();
}

TEST_F(CharacterTest, ModularNodeAndMeshOutliveTheirRoot)
{
	CRootSceneNode* root = scene(characters::modularCharacter());
	ASSERT_NE(nullptr, root);
	CModularSkinnedMeshSceneNode* node = dynamic_cast<CModularSkinnedMeshSceneNode*>(
		root->getSceneNodeFromType(scene::ESNT_COLLADA_MODULAR_SKIN));
	ASSERT_NE(nullptr, node);
	node->grab();
	node->remove();
	root->remove();
	// modules chosen afterwards build their own materials, without the root's registry
	node->setCategoryModule(2, 1);
	EXPECT_EQ(2u, node->getMaterialCount());
	node->setCategoryModule(0, 1);
	Smgr->getRootSceneNode()->addChild(node);
	node->drop();
	frames(2);
}

TEST_F(CharacterTest, SkinNeverBoundToARootSkinsWithItsJointsAtTheOrigin)
{
	// as a module chosen after its root went: built without a root, never attached
	BdaeWriter w = assets::palette();
	w.geometries = {characters::movedQuad("q", 0, 2, 0.5f)};
	w.controllers = {characters::skin("skin", "#q", {"hip"})};
	const CColladaDatabase& db = load(w);
	IColladaMesh* source = db.constructGeometry("q", nullptr);
	IColladaMesh* skin = db.constructController("skin", nullptr);
	ASSERT_NE(nullptr, source);
	ASSERT_NE(nullptr, skin);
	const scene::IMeshBuffer* b = source->getMeshBuffer(0);
	const auto* a = static_cast<const video::S3DVertexComponentArrays*>(b->getVertices());
	const std::vector<vector3df> skinned = prepared(skin, 0);
	ASSERT_EQ(b->getVertexIndexEnd() - b->getVertexIndexStart(), skinned.size());
	for (u32 v = 0; v < skinned.size(); ++v)
		expectNear(*reinterpret_cast<const vector3df*>(
					   static_cast<const u8*>(a->Position.Data) + (b->getVertexIndexStart() + v) * a->Position.Stride),
			skinned[v], "the source under identity joints");
	skin->drop();
	source->drop();
}

TEST_F(CharacterTest, CutAndOversizedCharacterFilesAreRefusedOrDrawnWhole)
{
	BdaeWriter skins = weightedSkin();
	skins.geometries.push_back(characters::movedQuad("target", 4));
	skins.controllers.push_back(characters::morph("morph", "#body", {1}, {0.5f}));
	skins.controllers.push_back(characters::skin("over", "#morph", {"a"}));
	skins.visualScenes[0].nodes.push_back(assets::node("m", {characters::controllerInstance("#over", 0)}));
	for (const BdaeWriter& w : {skins, characters::modularCharacter()})
	{
		const std::vector<uint8_t> whole = w.build();
		std::vector<std::vector<uint8_t>> inputs;
		for (size_t cut : {size_t(16), whole.size() / 3, whole.size() / 2, whole.size() - 1})
			inputs.emplace_back(whole.begin(), whole.begin() + cut);
		inputs.push_back(whole);
		inputs.back().resize(whole.size() + 4096, 0xFF);
		for (const std::vector<uint8_t>& bytes : inputs)
		{
			SCOPED_TRACE(bytes.size());
			Blocks.emplace_back(bytes.size() / 4 + 1);
			std::memcpy(Blocks.back().data(), bytes.data(), bytes.size());
			const std::string name = "cut" + std::to_string(Blocks.size()) + ".bdae";
			io::IReadFile* file =
				io::createMemoryReadFile(Blocks.back().data(), static_cast<long>(bytes.size()), name.c_str(), false);
			CColladaDatabase db(file, false, &CColladaDatabase::DefaultFactory);
			file->drop();
			// a cut file is refused whole; an oversized one draws as the file it holds
			EXPECT_EQ(bytes.size() > whole.size(), db.getResFile() != nullptr);
			scene::ISceneNode* root = db.getResFile() ? db.constructScene(false) : nullptr;
			if (!root)
				continue;
			Smgr->getRootSceneNode()->addChild(root);
			root->drop();
			frames(2);
			EXPECT_EQ(Driver->Taken, Driver->Released);
			root->remove();
		}
	}
}

TEST_F(CharacterTest, AModuleOverAMorphSkinsTheMorphAndNoStaleVerticesWithoutIt)
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("base"), characters::movedQuad("target", 4)};
	w.controllers = {characters::morph("morph", "#base", {1}, {0.5f}), characters::skin("skin", "#morph", {"hip"})};
	BdaeWriter::Instance in{11};
	in.categories = {{"only", "#skin", {characters::module("#skin", assets::RED_SOLID)}}};
	w.withScene({characters::joint("hip"), assets::node("character", {in})});
	ASSERT_NE(nullptr, scene(w));
	CColladaModularSkinnedMesh* m = meshOf<CColladaModularSkinnedMesh>(scene::ESNT_COLLADA_MODULAR_SKIN);
	ASSERT_NE(nullptr, m);
	ASSERT_EQ(1u, m->getMeshBufferCount());
	// the module's morph is prepared for its skinning: the square half way to the target,
	// in a block of its own given back before the merged buffer's
	const u32 taken = Driver->Taken;
	const std::vector<vector3df> square = {{1, -1, 0}, {3, -1, 0}, {3, 1, 0}, {1, 1, 0}};
	const std::vector<vector3df> skinned = prepared(m, 0);
	ASSERT_EQ(square.size(), skinned.size());
	for (size_t v = 0; v < square.size(); ++v)
		expectNear(square[v], skinned[v], "the morph half way");
	EXPECT_EQ(taken + 2, Driver->Taken);
	EXPECT_EQ(Driver->Taken, Driver->Released);
	// where the morph finds no memory it has no vertices to give: degenerate, not stale
	Driver->FailRequest = Driver->Requests + 2;
	for (const vector3df& p : prepared(m, 0))
		expectNear(vector3df(0, 0, 0), p, "degenerate, not stale");
	EXPECT_EQ(Driver->Taken, Driver->Released);
}

// Asset nodes, mesh buffers, static meshes, mesh nodes, cameras, lights and
// billboards built from written asset files.
#include "engine/collada/CBillboardSceneNode.h"
#include "engine/collada/CCameraSceneNode.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CColladaMesh.h"
#include "engine/collada/CColladaMeshBuffer.h"
#include "engine/collada/CColladaMeshSceneNode.h"
#include "engine/collada/CLightSceneNode.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/IMaterialRenderer.h"

#include "tests/engine/support/AssetTestSupport.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tools/writers/AssetSceneFixtures.h"

#include <cmath>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;
namespace assets = kvtest::assets;

namespace
{

// A null driver whose additive renderer is the one transparent renderer.
class PassDriver : public kvtest::SoftwareTextureDriver
{
public:
	PassDriver(io::IFileSystem* fs) : kvtest::SoftwareTextureDriver(fs, 64, 64)
	{
		for (u32 i = 0; i <= video::EMT_TRANSPARENT_ADD_COLOR; ++i)
		{
			video::IMaterialRenderer* r = i == video::EMT_TRANSPARENT_ADD_COLOR
				? static_cast<video::IMaterialRenderer*>(new (EMH_DEFAULT) Transparent())
				: new (EMH_DEFAULT) video::CNullMaterialRenderer();
			addMaterialRenderer(r, nullptr);
			r->drop();
		}
	}

private:
	class Transparent : public video::CNullMaterialRenderer
	{
	public:
		bool isTransparent() const override { return true; }
	};
};

// Notes every registration, then queues it as usual.
class RecordingSceneManager : public scene::CSceneManager
{
public:
	using scene::CSceneManager::CSceneManager;
	bool registerNodeForRendering(scene::ISceneNode* node, const video::SMaterial* material, void* data,
		scene::E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position, s32 layer) override
	{
		if (node->getType() == scene::ESNT_COLLADA_MESH)
			Entries.push_back({node, material, data, pass, node->getAutomaticCulling()});
		return scene::CSceneManager::registerNodeForRendering(node, material, data, pass, position, layer);
	}
	struct Entry
	{
		scene::ISceneNode* node;
		const video::SMaterial* material;
		void* data;
		scene::E_SCENE_NODE_RENDER_PASS pass;
		scene::E_CULLING_TYPE culling;
	};
	std::vector<Entry> Entries;
};

class AssetSceneTest : public kvtest::AssetTest
{
protected:
	void TearDown() override
	{
		Db = CColladaDatabase();
		AssetTest::TearDown();
	}
	//! Loads the file into Db (without building anything).
	void open(const BdaeWriter& w)
	{
		Db = CColladaDatabase();
		writeFile("a.bdae", w.build());
		Db = CColladaDatabase("a.bdae", &CColladaDatabase::DefaultFactory);
		ASSERT_NE(nullptr, Db.getRoot());
	}
	CColladaMesh* mesh(const BdaeWriter::Geometry& g)
	{
		BdaeWriter w;
		w.geometries = {g};
		open(w);
		return static_cast<CColladaMesh*>(Db.constructGeometry(0, nullptr));
	}
	static scene::ISceneNode* child(scene::ISceneNode* n, u32 i = 0)
	{
		auto it = n->getChildren().begin();
		for (u32 k = 0; k < i && it != n->getChildren().end(); ++k)
			++it;
		return it == n->getChildren().end() ? nullptr : *it;
	}

	CColladaDatabase Db;
};

// A geometry of every source kind: float positions, 16-bit normals, 8-bit
// quantised texture coordinates, colours.
BdaeWriter::Geometry mixed(bool interleaved)
{
	BdaeWriter::Geometry g;
	g.id = "mixed";
	g.interleaved = interleaved;
	BdaeWriter::VertexSource pos, normal, uv, color;
	pos.values = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
	normal.type = 2;
	normal.values = {0, 0, 100, 0, 0, 100, 0, 0, 100, 0, 0, 100};
	uv.type = 0;
	uv.components = 2;
	uv.values = {0, 0, 10, 0, 10, 10, 0, 10};
	uv.quantized = true;
	uv.scale[0] = uv.scale[1] = 0.1f;
	uv.offset[0] = 0.5f;
	color.type = 1;
	color.components = 4;
	color.values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
	g.sources = {pos, normal, uv, color};
	BdaeWriter::MeshBuffer b;
	b.normal = 1;
	b.texCoord0 = 2;
	b.color0 = 3;
	b.indices = {1, 2, 3};
	b.first = 1;
	b.last = 3;
	b.box[3] = 7;
	g.meshBuffers = {b};
	return g;
}

} // namespace

TEST_F(AssetSceneTest, AssetNodesAnswerFromTheirRecordsAndResetTheSubtree)
{
	BdaeWriter w;
	BdaeWriter::Node top = assets::node("top");
	top.scope = "top-scope";
	top.userProperty = "prop";
	top.translation[0] = 1;
	top.rotation[2] = std::sqrt(0.5f);
	top.rotation[3] = std::sqrt(0.5f);
	top.scale[1] = 2;
	BdaeWriter::Node inner = assets::node("inner");
	inner.translation[1] = 5;
	top.children = {inner};
	w.withScene({top});
	open(w);

	CSceneNode none(Db, nullptr);
	EXPECT_STREQ("", none.getUID());
	EXPECT_STREQ("", none.getScopeID());
	EXPECT_EQ(nullptr, none.getUserProperty());
	EXPECT_EQ(nullptr, none.getUserPropertyStr());
	EXPECT_EQ(0x6e656164u, static_cast<u32>(none.getType()));

	scene::ISceneNode* root = Db.constructScene(false);
	ASSERT_NE(nullptr, root);
	CSceneNode* t = dynamic_cast<CSceneNode*>(root->getSceneNodeFromUID("TOP"));
	ASSERT_NE(nullptr, t);
	EXPECT_STREQ("top-scope", t->getScopeID());
	EXPECT_STREQ("prop", t->getUserPropertyStr());
	EXPECT_EQ(t->getUserProperty(), static_cast<const void*>(t->getUserPropertyStr()));
	scene::ISceneNode* in = root->getSceneNodeFromUID("inner");
	ASSERT_NE(nullptr, in);
	EXPECT_EQ(nullptr, in->getUserPropertyStr());
	EXPECT_STREQ("inner", in->getUID());

	// a node without record between them: the reset passes through it
	CSceneNode* plain = new (EMH_DEFAULT) CSceneNode(Db, nullptr);
	t->addChild(plain);
	plain->addChild(in);
	plain->drop();
	t->setPosition(core::vector3df(9, 9, 9));
	in->setPosition(core::vector3df(7, 7, 7));
	plain->setScale(core::vector3df(3, 3, 3));
	t->resetTransform(false);
	EXPECT_EQ(core::vector3df(1, 0, 0), t->getPosition());
	EXPECT_EQ(core::vector3df(1, 2, 1), t->getScale());
	EXPECT_EQ(core::vector3df(7, 7, 7), in->getPosition());
	t->resetTransform(true);
	EXPECT_EQ(core::vector3df(0, 5, 0), in->getPosition());
	EXPECT_EQ(core::vector3df(3, 3, 3), plain->getScale());

	// the copy joins the node's parent, which holds it
	scene::ISceneNode* copy = t->clone(nullptr, nullptr);
	ASSERT_NE(nullptr, copy);
	EXPECT_EQ(scene::ESNT_EMPTY, copy->getType());
	EXPECT_STREQ("", copy->getUID());
	EXPECT_EQ(t->getParent(), copy->getParent());
	root->drop();
}

TEST_F(AssetSceneTest, BoundsEncloseTheMeshNodesBelowAssetNodesOnly)
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("q")};
	BdaeWriter::Node left = assets::node("left", {assets::geometryInstance("#q", {0})});
	left.translation[0] = -5;
	BdaeWriter::Node right = assets::node("right", {assets::geometryInstance("#q", {0})});
	right.translation[0] = 5;
	// two levels down
	BdaeWriter::Node deep = assets::node("deep", {}, {assets::node("deeper", {assets::geometryInstance("#q", {0})})});
	deep.translation[1] = 10;
	w.withScene({left, right, deep, assets::node("empty")});
	open(w);
	scene::ISceneNode* root = Db.constructScene(false);
	ASSERT_NE(nullptr, root);
	CSceneNode* vs = dynamic_cast<CSceneNode*>(child(root));
	ASSERT_NE(nullptr, vs);
	root->updateAbsolutePosition(true);

	core::aabbox3df box(-100, -100, -100, 100, 100, 100);
	ASSERT_TRUE(vs->computeBoundingBox(box));
	EXPECT_EQ(core::vector3df(-6, -1, -1), box.minCorner);
	EXPECT_EQ(core::vector3df(6, 11, 1), box.maxCorner);

	core::aabbox3df untouched(1, 2, 3, 4, 5, 6);
	EXPECT_FALSE(dynamic_cast<CSceneNode*>(root->getSceneNodeFromUID("empty"))->computeBoundingBox(untouched));
	EXPECT_EQ(core::vector3df(1, 2, 3), untouched.minCorner);

	// a mesh node below a node that is no asset node does not count
	scene::ISceneNode* deepNode = root->getSceneNodeFromUID("deep");
	scene::CEmptySceneNode* foreign = new (EMH_DEFAULT) scene::CEmptySceneNode(-1);
	deepNode->addChild(foreign);
	foreign->addChild(child(root->getSceneNodeFromUID("deeper")));
	foreign->drop();
	root->updateAbsolutePosition(true);
	core::aabbox3df again;
	ASSERT_TRUE(vs->computeBoundingBox(again));
	EXPECT_EQ(6.f, again.maxCorner.X);
	EXPECT_EQ(1.f, again.maxCorner.Y);
	root->drop();
}

TEST_F(AssetSceneTest, BuffersDescribeTheImageInPlaceInBothLayouts)
{
	for (bool interleaved : {true, false})
	{
		SCOPED_TRACE(interleaved ? "interleaved" : "separate");
		CColladaMesh* m = mesh(mixed(interleaved));
		ASSERT_NE(nullptr, m);
		ASSERT_EQ(1u, m->getMeshBufferCount());
		ASSERT_EQ(1u, m->Materials.size());
		EXPECT_EQ(nullptr, m->Materials[0]);
		CColladaMeshBuffer* b = static_cast<CColladaMeshBuffer*>(m->getMeshBuffer(0));
		ASSERT_TRUE(b->isValid());
		EXPECT_EQ(scene::EPT_TRIANGLES, b->getPrimitiveType());
		EXPECT_EQ(4u, b->getVertexCount());
		EXPECT_EQ(1u, b->getVertexIndexStart());
		EXPECT_EQ(4u, b->getVertexIndexEnd());
		EXPECT_EQ(3u, b->getIndexCount());
		EXPECT_EQ(2, b->getIndices()[1]);
		EXPECT_EQ(7.f, b->getBoundingBox().maxCorner.X);
		EXPECT_TRUE(Db.image().contains(b->getIndices(), 6));

		const auto* a = static_cast<const video::S3DVertexComponentArrays*>(b->getVertices());
		EXPECT_TRUE(Db.image().contains(a->Position.Data, 12));
		EXPECT_EQ(core::vector3df(1, 1, 0), *b->getPosition(2));
		EXPECT_EQ(video::ECT_SHORT, a->Normal.Type);
		EXPECT_EQ(100, reinterpret_cast<const s16*>(b->getNormal(3))[2]);
		EXPECT_EQ(video::ECT_BYTE, a->TexCoord[0].Type);
		EXPECT_EQ(10, reinterpret_cast<const s8*>(b->getTCoords(2))[1]);
		EXPECT_EQ(b->getTCoords(2, 0), b->getTCoords(2, 1));
		EXPECT_EQ(video::SColor(0x100F0E0Du), b->getColor(3));
		if (interleaved)
		{
			EXPECT_EQ(a->Position.Stride, a->Normal.Stride);
			EXPECT_EQ(a->Position.Stride, a->TexCoord[1].Stride);
			EXPECT_EQ(0.1f, a->TexCoord[0].Scale[1]);
			EXPECT_EQ(0.5f, a->TexCoord[0].Offset[0]);
		}
		else
		{
			// each source at its own type's size
			EXPECT_EQ(12u, a->Position.Stride);
			EXPECT_EQ(6u, a->Normal.Stride);
			EXPECT_EQ(2u, a->TexCoord[0].Stride);
			EXPECT_EQ(4u, a->Color0.Stride);
			EXPECT_EQ(1.f, a->TexCoord[0].Scale[1]);
		}
		EXPECT_EQ(16u, m->onPrepareBufferForRendering(EPBS_REGISTRATION, nullptr, 0));
		EXPECT_EQ(16u, m->onPrepareBufferForRendering(EPBS_RENDERING, nullptr, 0));
		m->releaseProcessBuffer(nullptr, 0);
		EXPECT_EQ(nullptr, m->getMeshBuffer(video::SMaterial()));
		EXPECT_EQ(0u, m->getType());
		m->drop();
	}
}

TEST_F(AssetSceneTest, QuantisedPositionsCarryTheirScaleAndOffset)
{
	BdaeWriter::Geometry g = assets::quad("q", true);
	g.sources[0].offset[2] = 4;
	g.box[3] = 9;
	CColladaMesh* m = mesh(g);
	ASSERT_NE(nullptr, m);
	const auto* a = static_cast<const video::S3DVertexComponentArrays*>(m->getMeshBuffer(0)->getVertices());
	EXPECT_EQ(video::ECT_SHORT, a->Position.Type);
	EXPECT_EQ(0.01f, a->PositionScale[0]);
	EXPECT_EQ(4.f, a->PositionOffset[2]);
	// the float accessor refuses quantised positions; the changing one points at them
	const scene::IMeshBuffer* cb = m->getMeshBuffer(0);
	EXPECT_EQ(nullptr, cb->getPosition(0));
	EXPECT_EQ(100, reinterpret_cast<const s16*>(m->getMeshBuffer(0)->getPosition(2))[1]);
	EXPECT_EQ(9.f, m->getBoundingBox().maxCorner.X);
	m->drop();
}

TEST_F(AssetSceneTest, RefusedBufferRecordsLeaveEmptyBuffersInTheirPlaces)
{
	struct Case
	{
		const char* what;
		void (*spoil)(BdaeWriter::Geometry&);
	};
	const Case cases[] = {
		{"primitive kind 5", [](BdaeWriter::Geometry& g) { g.meshBuffers[0].kind = 5; }},
		{"no positions", [](BdaeWriter::Geometry& g) { g.meshBuffers[0].position = -1; }},
		{"source index beyond the sources", [](BdaeWriter::Geometry& g) { g.meshBuffers[0].normal = 7; }},
		{"component past the vertex", [](BdaeWriter::Geometry& g) { g.offsets = {0, 20}; }},
		{"index outside the range", [](BdaeWriter::Geometry& g) { g.meshBuffers[0].indices[4] = 4; }},
		{"index below the first vertex", [](BdaeWriter::Geometry& g) { g.meshBuffers[0].first = 1; }},
		{"negative first vertex", [](BdaeWriter::Geometry& g) { g.meshBuffers[0].first = -1; }},
		{"first past last plus one", [](BdaeWriter::Geometry& g) {
			 g.meshBuffers[0].first = 3;
			 g.meshBuffers[0].last = 0;
			 g.meshBuffers[0].indices.clear();
		 }},
		{"range past the vertices", [](BdaeWriter::Geometry& g) { g.meshBuffers[0].last = 4; }},
		{"more vertices than data", [](BdaeWriter::Geometry& g) { g.vertexCount = 100000; }},
		{"separate source too short", [](BdaeWriter::Geometry& g) {
			 g.interleaved = false;
			 g.sources[1].values.resize(6);
		 }},
		{"separate source of unknown type", [](BdaeWriter::Geometry& g) {
			 g.interleaved = false;
			 g.sources[0].type = 9;
		 }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		BdaeWriter::Geometry g = assets::quad("q");
		g.meshBuffers.push_back(g.meshBuffers[0]);
		c.spoil(g);
		// the second buffer stays good, except where the spoiled part is shared
		const bool shared = g.vertexCount || !g.offsets.empty() || !g.interleaved;
		if (!shared)
			g.meshBuffers[1] = assets::quad("q").meshBuffers[0];
		kvtest::CapturingLogger log;
		CColladaMesh* m = mesh(g);
		ASSERT_NE(nullptr, m);
		ASSERT_EQ(2u, m->getMeshBufferCount());
		const CColladaMeshBuffer* bad = static_cast<const CColladaMeshBuffer*>(m->getMeshBuffer(0));
		EXPECT_FALSE(bad->isValid());
		EXPECT_EQ(0u, bad->getVertexCount());
		EXPECT_EQ(0u, bad->getIndexCount());
		EXPECT_EQ(nullptr, bad->getIndices());
		EXPECT_EQ(nullptr, static_cast<const video::S3DVertexComponentArrays*>(bad->getVertices())->Position.Data);
		EXPECT_EQ(0u, bad->getVertexIndexEnd());
		if (!shared)
		{
			EXPECT_TRUE(static_cast<const CColladaMeshBuffer*>(m->getMeshBuffer(1))->isValid());
		}
		bool logged = false;
		for (const auto& line : log.lines())
			logged = logged || line.text.rfind("Mesh buffer record refused", 0) == 0;
		EXPECT_TRUE(logged);
		m->drop();
	}
}

TEST_F(AssetSceneTest, BufferCountersHintsAndTheOtherBufferKinds)
{
	CColladaMesh* m = mesh(assets::quad("q"));
	ASSERT_NE(nullptr, m);
	scene::IMeshBuffer* b = m->getMeshBuffer(0);
	b->setDirty(scene::EBT_VERTEX_AND_INDEX);
	EXPECT_EQ(2u, b->getChangedID_Vertex());
	EXPECT_EQ(2u, b->getChangedID_Index());
	b->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_INDEX);
	EXPECT_EQ(scene::EHM_NEVER, b->getHardwareMappingHint_Vertex());
	EXPECT_EQ(scene::EHM_STATIC, b->getHardwareMappingHint_Index());
	const core::aabbox3df before = b->getBoundingBox();
	b->setBoundingBox(core::aabbox3df(5, 5, 5, 6, 6, 6));
	b->append(b);
	EXPECT_EQ(before.maxCorner, b->getBoundingBox().maxCorner);
	EXPECT_EQ(6u, b->getIndexCount());

	// a proxy has its own arrays and the source's everything else
	core::aabbox3df box(0, 0, 0, 2, 2, 2);
	CMeshBufferProxy* proxy = new (EMH_DEFAULT) CMeshBufferProxy(b, &box);
	f32 moved[12] = {9, 9, 9};
	proxy->getArrays().Position.Data = moved;
	EXPECT_EQ(core::vector3df(9, 9, 9), *proxy->getPosition(0));
	EXPECT_EQ(6u, proxy->getIndexCount());
	EXPECT_EQ(&b->getMaterial(), &proxy->getMaterial());
	EXPECT_EQ(2u, proxy->getChangedID_Vertex());
	EXPECT_EQ(2.f, proxy->getBoundingBox().maxCorner.X);
	proxy->drop();

	// a reference buffer reports what it was handed and counts every re-pointing
	video::SMaterial material;
	video::S3DVertexComponentArrays arrays = *static_cast<const video::S3DVertexComponentArrays*>(b->getVertices());
	f32 second[2] = {3, 4};
	arrays.TexCoord[1].Data = second;
	arrays.TexCoord[1].Stride = 8;
	CColladaMeshBufferRef* ref = new (EMH_DEFAULT) CColladaMeshBufferRef(material, arrays, 0, 100, b->getIndices(), 6, &box);
	EXPECT_EQ(100u, ref->getVertexCount());
	EXPECT_EQ(100u, ref->getVertexIndexEnd());
	EXPECT_EQ(core::vector2df(3, 4), *ref->getTCoords(0, 1));
	ref->setReferences(material, arrays, 0, 100, b->getIndices(), 6, &box);
	EXPECT_EQ(2u, ref->getChangedID_Vertex());
	EXPECT_EQ(2u, ref->getChangedID_Index());
	ref->drop();
	m->drop();
}

TEST_F(AssetSceneTest, MeshNodeRegistersEachBufferInItsPassWithCullingTestedOnce)
{
	BdaeWriter w = assets::palette();
	BdaeWriter::Geometry g = assets::quad("q");
	g.meshBuffers = {g.meshBuffers[0], g.meshBuffers[0], g.meshBuffers[0]};
	w.geometries = {g};
	// the third binding names a material of a file that is not there
	BdaeWriter::Instance three = assets::geometryInstance("#q", {assets::GREEN_ADD, assets::RED_SOLID, 0});
	three.bindings[2].file = "missing.bdae";
	three.bindings[2].url = "#gone";
	w.withScene({assets::node("a", {three}),
		assets::node("b", {assets::geometryInstance("#q", {assets::RED_SOLID})})});
	open(w);
	PassDriver* driver = new (EMH_DEFAULT) PassDriver(FileSystem);
	RecordingSceneManager* smgr = new (EMH_DEFAULT) RecordingSceneManager(driver, FileSystem, nullptr);
	scene::ISceneNode* root = Db.constructScene(false);
	ASSERT_NE(nullptr, root);
	smgr->getRootSceneNode()->addChild(root);
	root->drop();
	smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));

	CColladaMeshSceneNode* a = dynamic_cast<CColladaMeshSceneNode*>(child(root->getSceneNodeFromUID("a")));
	CColladaMeshSceneNode* b = dynamic_cast<CColladaMeshSceneNode*>(child(root->getSceneNodeFromUID("b")));
	ASSERT_NE(nullptr, a);
	ASSERT_NE(nullptr, b);
	EXPECT_STREQ("q", a->getUID());
	EXPECT_EQ(0x6d656164u, static_cast<u32>(a->getType()));
	ASSERT_EQ(3u, a->getMaterialCount());
	EXPECT_EQ(nullptr, a->getColladaMaterial(2));
	// one asset material per id in the scene
	EXPECT_EQ(a->getColladaMaterial(1), b->getColladaMaterial(0));
	a->setMesh(nullptr);
	EXPECT_NE(nullptr, a->getMesh());

	const scene::E_CULLING_TYPE culling = a->getAutomaticCulling();
	smgr->update(0);
	smgr->OnRegisterSceneNode();
	std::vector<RecordingSceneManager::Entry> mine;
	for (const auto& e : smgr->Entries)
		if (e.node == a)
			mine.push_back(e);
	ASSERT_EQ(3u, mine.size());
	EXPECT_EQ(scene::ESNRP_TRANSPARENT, mine[0].pass);
	EXPECT_EQ(scene::ESNRP_SOLID, mine[1].pass);
	EXPECT_EQ(scene::ESNRP_SOLID, mine[2].pass);
	EXPECT_EQ(reinterpret_cast<void*>(1), mine[0].data);
	EXPECT_EQ(&a->getColladaMaterial(1)->getMaterial(), mine[1].material);
	// the null slot draws with the buffer's own material
	EXPECT_EQ(&a->getMesh()->getMeshBuffer(2)->getMaterial(), mine[2].material);
	EXPECT_EQ(scene::EAC_OFF, mine[0].culling);
	EXPECT_EQ(culling, a->getAutomaticCulling());
	EXPECT_EQ(1u, a->getTransparentCount());
	EXPECT_EQ(2u, a->getSolidCount());
	EXPECT_EQ(4, a->getRenderVertexCount(reinterpret_cast<void*>(1)));

	// read-only: the buffers' own materials decide and draw
	a->setReadOnlyMaterials(true);
	a->notifyMaterialChanged();
	smgr->Entries.clear();
	smgr->OnRegisterSceneNode();
	for (const auto& e : smgr->Entries)
		if (e.node == a)
		{
			EXPECT_EQ(scene::ESNRP_SOLID, e.pass);
			EXPECT_EQ(&a->getMesh()->getMeshBuffer(reinterpret_cast<uintptr_t>(e.data) - 1)->getMaterial(), e.material);
		}

	// culled: no buffer, the children still register; invisible: nothing
	smgr->Entries.clear();
	a->setPosition(core::vector3df(0, 0, -1000));
	a->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
	smgr->update(0);
	smgr->OnRegisterSceneNode();
	for (const auto& e : smgr->Entries)
		EXPECT_NE(a, e.node);
	EXPECT_EQ(scene::EAC_FRUSTUM_BOX, a->getAutomaticCulling());
	smgr->drop();
	driver->drop();
}

namespace
{

// A mesh whose drawing step answers as told, counting the process buffers it gives back.
class DeformingMesh : public IColladaMesh
{
public:
	DeformingMesh(const CColladaDatabase& db, scene::IMeshBuffer* buffer) : IColladaMesh(db), Buffer(buffer)
	{
		Materials.push_back(nullptr);
	}
	u32 getType() const override { return 1; }
	using IColladaMesh::getMeshBuffer;
	scene::IMeshBuffer* getMeshBuffer(u32 i) const override { return i == 0 ? Buffer : nullptr; }
	u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver*, u32) override
	{
		return step == EPBS_REGISTRATION ? 16 : Answer;
	}
	void releaseProcessBuffer(video::IVideoDriver*, u32) override { ++Released; }

	scene::IMeshBuffer* Buffer;
	u32 Answer = 16;
	int Released = 0;
};

// Counts the buffers drawn.
class CountingDriver : public kvtest::SoftwareTextureDriver
{
public:
	using kvtest::SoftwareTextureDriver::SoftwareTextureDriver;
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override
	{
		Drawn.push_back(mb);
		kvtest::SoftwareTextureDriver::drawMeshBuffer(mb);
	}
	std::vector<const scene::IMeshBuffer*> Drawn;
};

} // namespace

TEST_F(AssetSceneTest, DrawingStepGivesBackWhatItTookAndSkipsAnEmptyAnswer)
{
	CColladaMesh* source = mesh(assets::quad("q"));
	ASSERT_NE(nullptr, source);
	CountingDriver* driver = new (EMH_DEFAULT) CountingDriver(FileSystem, 64, 64);
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, FileSystem, nullptr);
	DeformingMesh* deforming = new (EMH_DEFAULT) DeformingMesh(Db, source->getMeshBuffer(0));
	CColladaMeshSceneNode* node = new (EMH_DEFAULT) CColladaMeshSceneNode(deforming, nullptr, nullptr, -1,
		core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
	deforming->drop();
	smgr->getRootSceneNode()->addChild(node);
	node->drop();

	struct Case
	{
		u32 answer;
		size_t drawn;
		int released;
	};
	for (const Case& c : {Case{16, 1, 0}, Case{4, 1, 1}, Case{8, 0, 0}, Case{0, 0, 0}})
	{
		SCOPED_TRACE(c.answer);
		deforming->Answer = c.answer;
		deforming->Released = 0;
		driver->Drawn.clear();
		node->render(reinterpret_cast<void*>(1));
		ASSERT_EQ(c.drawn, driver->Drawn.size());
		if (c.drawn)
		{
			EXPECT_EQ(source->getMeshBuffer(0), driver->Drawn[0]);
		}
		EXPECT_EQ(c.released, deforming->Released);
	}
	smgr->drop();
	driver->drop();
	source->drop();
}

TEST_F(AssetSceneTest, CamerasAndLightsAreSetUpFromTheirRecords)
{
	BdaeWriter w;
	w.upAxis = 2;
	BdaeWriter::Camera wide{"wide"}, narrow{"narrow"}, ortho{"ortho"};
	narrow.aspect = 2;
	ortho.projection = 1;
	ortho.xfovOrMag = 10;
	ortho.aspect = 2;
	w.cameras = {wide, narrow, ortho};
	BdaeWriter::Light spot{"spot", 0xFF0080FFu, 2, 2, {1, 2, 3, 30, 4}};
	BdaeWriter::Light ambient{"amb", 0xFF0080FFu, 0, 1};
	BdaeWriter::Light bare{"bare", 0xFFFFFFFFu, 1, 1};
	w.lights = {spot, ambient, bare};
	open(w);

	CCameraSceneNode c0(Db, *Db.getCamera(0));
	EXPECT_NEAR(core::PI / 2, c0.getFOV(), 1e-6);
	EXPECT_EQ(core::vector3df(0, 0, 1), c0.getUpVector());
	EXPECT_STREQ("wide", c0.getUID());
	EXPECT_EQ(0x63656164u, static_cast<u32>(c0.getType()));
	CCameraSceneNode c1(Db, *Db.getCamera(1));
	EXPECT_NEAR(2 * std::atan(0.5), c1.getFOV(), 1e-6);
	CCameraSceneNode c2(Db, *Db.getCamera(2));
	EXPECT_TRUE(c2.isOrthogonal());
	EXPECT_EQ(2.f, c2.getAspectRatio());
	EXPECT_EQ(5.f, c2.getFOV());

	CLightSceneNode l0(Db, *Db.getLight(0));
	const video::SLight& d = l0.getLightData();
	EXPECT_EQ(video::ELT_SPOT, d.Type);
	EXPECT_NEAR(2.f, d.DiffuseColor.r, 1e-6);
	EXPECT_NEAR(256.f / 255, d.DiffuseColor.g, 1e-6);
	EXPECT_EQ(0.f, d.DiffuseColor.b);
	EXPECT_NEAR(2.f, d.SpecularColor.a, 1e-6);
	EXPECT_EQ(core::vector3df(1, 2, 3), d.Attenuation);
	EXPECT_EQ(30.f, d.OuterCone);
	EXPECT_EQ(4.f, d.Falloff);
	EXPECT_STREQ("spot", l0.getUID());
	EXPECT_STREQ(l0.getUID(), Db.image().text(l0.getLightID()));
	EXPECT_EQ(scene::ESNT_LIGHT, l0.getType());

	CLightSceneNode l1(Db, *Db.getLight(1));
	EXPECT_EQ(video::ELT_AMBIENT, l1.getLightData().Type);
	EXPECT_EQ(0.f, l1.getLightData().DiffuseColor.r);
	EXPECT_EQ(0.f, l1.getLightData().SpecularColor.g);
	EXPECT_NEAR(128.f / 255, l1.getLightData().AmbientColor.g, 1e-6);

	// a point record without its parameter block keeps the default attenuation
	CLightSceneNode l2(Db, *Db.getLight(2));
	EXPECT_EQ(video::ELT_POINT, l2.getLightData().Type);
	EXPECT_EQ(core::vector3df(1, 0, 0), l2.getLightData().Attenuation);
}

TEST_F(AssetSceneTest, CameraLooksAlongItsNegativeZOrAtItsTarget)
{
	BdaeWriter w;
	w.cameras = {{"free"}, {"follow", "#Mark"}};
	BdaeWriter::Node mark = assets::node("mark");
	mark.translation[0] = 30;
	BdaeWriter::Node holder = assets::node("holder", {BdaeWriter::Instance{1, "#free"}});
	holder.translation[1] = 5;
	w.withScene({holder, assets::node("follower", {BdaeWriter::Instance{1, "#follow"}}), mark});
	open(w);
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(Driver, FileSystem, nullptr);
	scene::ISceneNode* root = Db.constructScene(false);
	ASSERT_NE(nullptr, root);
	smgr->getRootSceneNode()->addChild(root);
	root->drop();
	CCameraSceneNode* free = dynamic_cast<CCameraSceneNode*>(child(root->getSceneNodeFromUID("holder")));
	CCameraSceneNode* follow = dynamic_cast<CCameraSceneNode*>(child(root->getSceneNodeFromUID("follower")));
	ASSERT_NE(nullptr, free);
	ASSERT_NE(nullptr, follow);
	ASSERT_EQ(root->getSceneNodeFromUID("mark"), follow->getTargetNode());
	smgr->update(0);
	smgr->OnRegisterSceneNode();
	EXPECT_EQ(core::vector3df(0, 5, -100), free->getTarget());
	EXPECT_EQ(core::vector3df(30, 0, 0), follow->getTarget());
	root->getSceneNodeFromUID("holder")->setPosition(core::vector3df(1, 2, 3));
	root->getSceneNodeFromUID("mark")->setPosition(core::vector3df(0, 40, 0));
	smgr->update(0);
	smgr->OnRegisterSceneNode();
	EXPECT_EQ(core::vector3df(1, 2, -97), free->getTarget());
	EXPECT_EQ(core::vector3df(0, 40, 0), follow->getTarget());
	// looking at a target does not turn the node itself
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), follow->getRotation());
	smgr->drop();
}

TEST_F(AssetSceneTest, BillboardTurnsOntoTheCameraAndFallsBackWithoutOne)
{
	BdaeWriter w;
	BdaeWriter::Node board = assets::node("board", {}, {assets::node("tip")});
	board.billboard = 1;
	board.billboardRecord.mode = 2;
	board.billboardRecord.firstAxis[0] = 1;
	board.billboardRecord.firstAxis[2] = 0;
	board.children[0].translation[0] = 1;
	BdaeWriter::Node parent = assets::node("parent", {}, {board});
	parent.translation[1] = 3;
	w.withScene({parent});
	open(w);
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(Driver, FileSystem, nullptr);
	scene::ISceneNode* root = Db.constructScene(false);
	ASSERT_NE(nullptr, root);
	smgr->getRootSceneNode()->addChild(root);
	root->drop();
	scene::ISceneNode* b = root->getSceneNodeFromUID("board");
	ASSERT_NE(nullptr, dynamic_cast<CBillboardSceneNode*>(b));
	EXPECT_EQ(scene::ESNT_COLLADA_NODE, b->getType());
	scene::ISceneNode* tip = root->getSceneNodeFromUID("tip");

	// no camera: the plain transformation
	smgr->update(0);
	EXPECT_EQ(core::vector3df(1, 3, 0), tip->getAbsolutePosition());

	// the first axis turns about the vertical onto the camera, which also sits above
	scene::ICameraSceneNode* cam = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 50, 10), core::vector3df(0, 0, 0));
	smgr->update(0);
	cam->OnRegisterSceneNode();
	smgr->update(0);
	const core::vector3df p = tip->getAbsolutePosition();
	EXPECT_NEAR(0.f, p.X, 1e-5);
	EXPECT_NEAR(3.f, p.Y, 1e-5);
	EXPECT_NEAR(1.f, p.Z, 1e-5);

	// the camera straight on the first axis' side: no turn at all, and never NaN
	cam->setPosition(core::vector3df(10, 3, 0));
	cam->setTarget(core::vector3df(0, 3, 0));
	smgr->update(0);
	cam->OnRegisterSceneNode();
	smgr->update(0);
	EXPECT_NEAR(1.f, tip->getAbsolutePosition().X, 1e-5);
	EXPECT_NEAR(0.f, tip->getAbsolutePosition().Z, 1e-5);
	smgr->drop();
}

TEST_F(AssetSceneTest, SceneLoadsFromAZipArchive)
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("q", true)};
	w.withScene({assets::node("n", {assets::geometryInstance("#q", {assets::RED_SOLID})})});
	const std::vector<uint8_t> bytes = w.build();
	kvtest::writeFileBytes(Dir + "/pack.zip",
		kvtest::ZipWriter().deflated("inside.bdae", std::string(bytes.begin(), bytes.end())).build());
	ASSERT_TRUE(FileSystem->addZipFileArchive("pack.zip"));
	scene::ISceneNode* root = CColladaDatabase::constructScene("inside.bdae", false, &CColladaDatabase::DefaultFactory);
	ASSERT_NE(nullptr, root);
	CColladaMeshSceneNode* mesh =
		dynamic_cast<CColladaMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_MESH));
	ASSERT_NE(nullptr, mesh);
	EXPECT_TRUE(static_cast<CColladaMeshBuffer*>(mesh->getMeshBuffer(0))->isValid());
	EXPECT_STREQ("red-solid", mesh->getColladaMaterial(0)->getName());
	root->drop();
}

TEST_F(AssetSceneTest, CutAndOversizedFilesAreRefusedOrBuiltWithoutStrayReads)
{
	const std::vector<std::vector<uint8_t>> inputs = kvtest::cutAndOversized(assets::showcase().build());
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(Driver, FileSystem, nullptr);
	smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	int built = 0;
	for (size_t i = 0; i < inputs.size(); ++i)
	{
		SCOPED_TRACE(inputs[i].size());
		io::IReadFile* file = memoryFile(inputs[i], "in" + std::to_string(i) + ".bdae");
		scene::ISceneNode* root = CColladaDatabase::constructScene(file, false, &CColladaDatabase::DefaultFactory);
		file->drop();
		if (!root)
			continue;
		++built;
		smgr->getRootSceneNode()->addChild(root);
		for (int f = 0; f < 3; ++f)
		{
			smgr->update(16);
			smgr->drawAll();
		}
		root->resetTransform(true);
		core::aabbox3df box;
		EXPECT_TRUE(dynamic_cast<CSceneNode*>(root)->computeBoundingBox(box));
		root->remove();
		root->drop();
		Cache->unloadAll();
	}
	// the whole file, with or without bytes after it
	EXPECT_EQ(2, built);
	smgr->drop();
}

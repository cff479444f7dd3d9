// Mesh, cube, sphere and water nodes on a null driver that records its draws.
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/CCubeSceneNode.h"
#include "engine/nodes/CMeshSceneNode.h"
#include "engine/nodes/CSphereSceneNode.h"
#include "engine/nodes/CWaterSurfaceSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

//! Notes every buffer drawn with the material type and the pass it was drawn in.
class CDrawRecorder : public CFrameDriver
{
public:
	struct Draw
	{
		const IMeshBuffer* buffer;
		u32 type;
		u32 flags;
	};
	void setMaterial(const video::SMaterial& m) override
	{
		CFrameDriver::setMaterial(m);
		Current = m;
	}
	void drawMeshBuffer(const IMeshBuffer* mb) override { Draws.push_back({mb, (u32)Current.getMaterialType(), Current.getFlags()}); }
	video::SMaterial Current;
	std::vector<Draw> Draws;
};

SMeshBuffer* quadBuffer(f32 z, video::E_MATERIAL_TYPE type)
{
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	const f32 c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
	for (const auto& p : c)
		b->Vertices.push_back(video::S3DVertex(p[0], p[1], z, 0, 0, -1, video::SColor(0xFFFFFFFFu), 0, 0));
	for (u16 i : {0, 1, 2, 0, 2, 3})
		b->Indices.push_back(i);
	b->recalculateBoundingBox();
	b->Material.setMaterialType(type);
	return b;
}

//! A mesh of buffers of the given material types.
SMesh* meshOf(std::vector<video::E_MATERIAL_TYPE> types)
{
	SMesh* m = new (EMH_DEFAULT) SMesh();
	f32 z = 0;
	for (video::E_MATERIAL_TYPE t : types)
	{
		SMeshBuffer* b = quadBuffer(z++, t);
		m->addMeshBuffer(b);
		b->drop();
	}
	m->recalculateBoundingBox();
	return m;
}

class MeshNodesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		os::Timer::setTime(0);
		Driver = new (EMH_DEFAULT) CDrawRecorder();
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
	}
	//! One frame; the draws it made.
	std::vector<CDrawRecorder::Draw> frame()
	{
		Driver->Draws.clear();
		Smgr->drawAll();
		return Driver->Draws;
	}
	//! The attributes a node writes, read back into another node.
	static void roundTrip(ISceneNode* from, ISceneNode* to)
	{
		io::CAttributes a;
		from->serializeAttributes(&a);
		to->deserializeAttributes(&a);
	}

	CDrawRecorder* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
	const video::E_MATERIAL_TYPE Solid = video::EMT_SOLID;
	const video::E_MATERIAL_TYPE Transparent = video::EMT_TRANSPARENT_VERTEX_ALPHA;
};

TEST_F(MeshNodesTest, MeshNodeRegistersInThePassesOfItsMaterialsAndDrawsEachKindInItsOwn)
{
	const struct
	{
		const char* what;
		std::vector<video::E_MATERIAL_TYPE> types;
		std::vector<u32> drawnTypes;
	} cases[] = {
		{"all solid", {Solid, Solid}, {Solid, Solid}},
		{"all transparent", {Transparent}, {Transparent}},
		{"mixed: solid buffers in the solid pass, then the transparent one", {Transparent, Solid},
			{Solid, Transparent}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Smgr->clear();
		SMesh* mesh = meshOf(c.types);
		Smgr->addMeshSceneNode(mesh);
		mesh->drop();
		std::vector<u32> drawn;
		for (const auto& d : frame())
			drawn.push_back(d.type);
		EXPECT_EQ(c.drawnTypes, drawn);
	}
}

TEST_F(MeshNodesTest, HiddenMeshNodeRegistersNeitherItselfNorItsChildren)
{
	SMesh* mesh = meshOf({Solid});
	ISceneNode* parent = Smgr->addMeshSceneNode(mesh);
	Smgr->addMeshSceneNode(mesh, parent);
	mesh->drop();
	EXPECT_EQ(2u, frame().size());
	parent->setVisible(false);
	EXPECT_EQ(0u, frame().size());
}

TEST_F(MeshNodesTest, MaterialCopiesAreDrawnAndReadOnlyMaterialsAreNot)
{
	SMesh* mesh = meshOf({Solid, Solid});
	CMeshSceneNode* node = static_cast<CMeshSceneNode*>(Smgr->addMeshSceneNode(mesh));
	mesh->drop();
	ASSERT_EQ(2u, node->getMaterialCount());
	EXPECT_EQ(nullptr, node->getMaterial(2));

	node->getMaterial(1)->setFlag(video::EMF_WIREFRAME, true);
	auto draws = frame();
	ASSERT_EQ(2u, draws.size());
	EXPECT_TRUE(draws[1].flags & video::EMF_WIREFRAME);
	EXPECT_FALSE(mesh->getMeshBuffer(1)->getMaterial().getFlag(video::EMF_WIREFRAME));

	node->setReadOnlyMaterials(true);
	node->getMaterial(0)->setFlag(video::EMF_WIREFRAME, true);
	draws = frame();
	ASSERT_EQ(2u, draws.size());
	EXPECT_FALSE(draws[0].flags & video::EMF_WIREFRAME);
	EXPECT_FALSE(draws[1].flags & video::EMF_WIREFRAME);
}

TEST_F(MeshNodesTest, BuffersAddedAfterTheCopiesDrawWithTheirOwnMaterial)
{
	SMesh* mesh = meshOf({Solid});
	ISceneNode* node = Smgr->addMeshSceneNode(mesh);
	SMeshBuffer* late = quadBuffer(5, Solid);
	late->Material.setFlag(video::EMF_WIREFRAME, true);
	mesh->addMeshBuffer(late);
	late->drop();
	mesh->drop();
	const auto draws = frame();
	ASSERT_EQ(2u, draws.size());
	EXPECT_FALSE(draws[0].flags & video::EMF_WIREFRAME);
	EXPECT_TRUE(draws[1].flags & video::EMF_WIREFRAME);
	EXPECT_EQ(1u, node->getMaterialCount());
}

TEST_F(MeshNodesTest, ReadOnlyMaterialOfAMissingBufferIsTheDefault)
{
	// an animated-mesh frame holds its buffers by index; a missing one answers null
	class CGapMesh : public SMesh
	{
	public:
		u32 getMeshBufferCount() const override { return 2; }
		IMeshBuffer* getMeshBuffer(u32 nr) const override { return nr == 0 ? SMesh::getMeshBuffer(0) : nullptr; }
	};
	CGapMesh* mesh = new (EMH_DEFAULT) CGapMesh();
	SMeshBuffer* b = quadBuffer(0, Transparent);
	mesh->addMeshBuffer(b);
	b->drop();
	CMeshSceneNode* node = static_cast<CMeshSceneNode*>(Smgr->addMeshSceneNode(mesh));
	mesh->drop();
	EXPECT_EQ(Transparent, node->getMaterial(1)->getMaterialType()) << "copies repeat the previous buffer";
	node->setReadOnlyMaterials(true);
	EXPECT_EQ(Solid, node->getMaterial(1)->getMaterialType());
	EXPECT_EQ(Transparent, node->getMaterial(0)->getMaterialType());
	EXPECT_EQ(1u, frame().size());
}

TEST_F(MeshNodesTest, DebugDataIsDrawnOnceAFrameAndNormalsFollowEveryVertex)
{
	SMesh* mesh = meshOf({Solid, Transparent});
	ISceneNode* node = Smgr->addMeshSceneNode(mesh);
	mesh->drop();
	node->setDebugDataVisible(1 | 2 | 0x20);
	auto draws = frame();
	// two buffers, then an arrow (one buffer per part) for each of the 8 vertices
	IAnimatedMesh* arrow = Smgr->getMeshCache()->getMeshByFilename("__debugnormal");
	ASSERT_NE(nullptr, arrow);
	const u32 arrowBuffers = arrow->getMesh(0)->getMeshBufferCount();
	EXPECT_EQ(2u + 8u * arrowBuffers, draws.size());
	EXPECT_EQ(3u, Driver->Boxes.size()) << "the node's box and one per buffer";

	node->setDebugDataVisible(0x10);
	draws = frame();
	// every buffer with trans_add first, then the transparent buffer in its own pass
	ASSERT_EQ(3u, draws.size());
	EXPECT_EQ((u32)video::EMT_TRANSPARENT_ADD_COLOR, draws[0].type);
	EXPECT_EQ((u32)video::EMT_TRANSPARENT_ADD_COLOR, draws[1].type);
	EXPECT_EQ((u32)Transparent, draws[2].type);
}

TEST_F(MeshNodesTest, MeshIsSavedByItsCacheNameAndReadBackOnlyWhenTheNameChanges)
{
	SMesh* first = meshOf({Solid});
	SMesh* second = meshOf({Transparent, Solid});
	for (auto p : {std::make_pair("first.obj", first), std::make_pair("second.obj", second)})
	{
		SAnimatedMesh* a = new (EMH_DEFAULT) SAnimatedMesh();
		a->addMesh(p.second);
		Smgr->getMeshCache()->addMesh(p.first, a);
		a->drop();
	}
	CMeshSceneNode* node = static_cast<CMeshSceneNode*>(Smgr->addMeshSceneNode(first));
	node->setReadOnlyMaterials(true);
	io::CAttributes a;
	node->serializeAttributes(&a);
	EXPECT_STREQ("first.obj", a.getAttributeAsString("Mesh").c_str());
	EXPECT_TRUE(a.getAttributeAsBool("ReadOnlyMaterials"));

	CMeshSceneNode* other = static_cast<CMeshSceneNode*>(Smgr->addMeshSceneNode(second));
	other->getMaterial(0)->setFlag(video::EMF_WIREFRAME, true);
	a.setAttribute("Mesh", "second.obj");
	a.setAttribute("ReadOnlyMaterials", false);
	other->deserializeAttributes(&a);
	EXPECT_EQ(second, other->getMesh()) << "an unchanged name keeps the mesh";
	EXPECT_TRUE(other->getMaterial(0)->getFlag(video::EMF_WIREFRAME)) << "and the material copies";
	a.setAttribute("Mesh", "missing.obj");
	other->deserializeAttributes(&a);
	EXPECT_EQ(second, other->getMesh());
	a.setAttribute("Mesh", "first.obj");
	other->deserializeAttributes(&a);
	EXPECT_EQ(first, other->getMesh());
	EXPECT_EQ(1u, other->getMaterialCount());
	first->drop();
	second->drop();
}

TEST_F(MeshNodesTest, MeshNodeCloneSharesTheMeshAndOwnsItsMaterials)
{
	SMesh* mesh = meshOf({Solid});
	CMeshSceneNode* node = static_cast<CMeshSceneNode*>(Smgr->addMeshSceneNode(mesh, nullptr, 7));
	node->getMaterial(0)->setFlag(video::EMF_WIREFRAME, true);
	const s32 refs = mesh->getReferenceCount();
	CMeshSceneNode* copy = static_cast<CMeshSceneNode*>(node->clone());
	ASSERT_NE(nullptr, copy);
	EXPECT_EQ(refs + 1, mesh->getReferenceCount());
	EXPECT_EQ(nullptr, copy->getParent());
	EXPECT_EQ(7, copy->getID());
	EXPECT_TRUE(copy->getMaterial(0)->getFlag(video::EMF_WIREFRAME));
	copy->getMaterial(0)->setFlag(video::EMF_WIREFRAME, false);
	EXPECT_TRUE(node->getMaterial(0)->getFlag(video::EMF_WIREFRAME));
	copy->drop();
	mesh->drop();
}

TEST_F(MeshNodesTest, CubeIsBuiltFromItsSizeAndLoadsAtLeastATenThousandth)
{
	CCubeSceneNode* cube = static_cast<CCubeSceneNode*>(Smgr->addCubeSceneNode(10));
	IMeshBuffer* b = cube->getMesh()->getMeshBuffer(0);
	const video::S3DVertex* v = static_cast<const video::S3DVertex*>(b->getVertices());
	EXPECT_EQ(core::vector3df(-5, -5, -5), v[0].Pos);
	EXPECT_EQ(core::vector3df(-1, -1, -1), v[0].Normal);
	EXPECT_EQ(core::vector2df(0, 1), v[0].TCoords);
	EXPECT_EQ(core::vector3df(5, 5, 5), v[5].Pos);
	EXPECT_EQ(core::vector2df(0, 0), v[5].TCoords);
	EXPECT_EQ(core::aabbox3df(-5, -5, -5, 5, 5, 5), cube->getBoundingBox());
	EXPECT_EQ(36u, b->getIndexCount());
	EXPECT_EQ(cube->getMaterial(0), cube->getMaterial(5));

	const struct
	{
		f32 size;
		f32 half;
	} cases[] = {{0.5f, 0.25f}, {0.f, 0.00005f}, {-3.f, 0.00005f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.size);
		io::CAttributes a;
		a.addFloat("Size", c.size);
		cube->deserializeAttributes(&a);
		EXPECT_NEAR(c.half, cube->getBoundingBox().maxCorner.X, 1e-9);
		EXPECT_NEAR(-c.half, cube->getBoundingBox().minCorner.Y, 1e-9);
	}
}

TEST_F(MeshNodesTest, CubeMeshOutlivesTheNodeForATakerAndItsCloneCopiesSizeAndMaterial)
{
	CCubeSceneNode* cube = static_cast<CCubeSceneNode*>(Smgr->addCubeSceneNode(4));
	cube->getMaterial(0)->setFlag(video::EMF_WIREFRAME, true);
	CCubeSceneNode* copy = static_cast<CCubeSceneNode*>(cube->clone());
	ASSERT_NE(nullptr, copy);
	EXPECT_EQ(4.f, copy->getSize());
	EXPECT_TRUE(copy->getMaterial(0)->getFlag(video::EMF_WIREFRAME));
	EXPECT_NE(cube->getMesh(), copy->getMesh());

	IMesh* taken = copy->getMesh();
	taken->grab();
	copy->drop();
	EXPECT_EQ(core::aabbox3df(-2, -2, -2, 2, 2, 2), taken->getMeshBuffer(0)->getBoundingBox());
	taken->drop();
	EXPECT_EQ(1u, frame().size()) << "the cube draws whatever its render data";
}

TEST_F(MeshNodesTest, SphereRebuildsItsMeshOnlyWhenItsShapeChanges)
{
	CSphereSceneNode* sphere = static_cast<CSphereSceneNode*>(Smgr->addSphereSceneNode(5, 16));
	EXPECT_EQ(nullptr, sphere->clone());
	// a null render data only places the sphere; registered, it draws
	sphere->render(nullptr);
	EXPECT_TRUE(Driver->Draws.empty());
	EXPECT_EQ(1u, frame().size());
	IMesh* before = sphere->getMesh();
	io::CAttributes a;
	sphere->serializeAttributes(&a);
	sphere->deserializeAttributes(&a);
	EXPECT_EQ(before, sphere->getMesh());

	io::CAttributes old;
	old.addFloat("Radius", 5.0000001f);
	old.addInt("PolyCountX", 0);
	old.addInt("PolyCountY", 0);
	old.addInt("PolyCount", 12);
	sphere->deserializeAttributes(&old);
	EXPECT_EQ(12u, sphere->getPolyCountX());
	EXPECT_EQ(12u, sphere->getPolyCountY());
	EXPECT_NE(before, sphere->getMesh());

	io::CAttributes empty;
	sphere->deserializeAttributes(&empty);
	EXPECT_FLOAT_EQ(0.0001f, sphere->getRadius());
	EXPECT_EQ(0u, sphere->getPolyCountX());
	ASSERT_NE(nullptr, sphere->getMesh());
	EXPECT_GT(sphere->getMesh()->getMeshBuffer(0)->getVertexCount(), 0u);
}

TEST_F(MeshNodesTest, WaterWavesTheCopyFromTheRestMeshAndSavesTheRestMeshName)
{
	SMesh* rest = meshOf({Solid});
	SAnimatedMesh* a = new (EMH_DEFAULT) SAnimatedMesh();
	a->addMesh(rest);
	Smgr->getMeshCache()->addMesh("pool.obj", a);
	a->drop();
	CWaterSurfaceSceneNode* water =
		static_cast<CWaterSurfaceSceneNode*>(Smgr->addWaterSurfaceSceneNode(rest, 2.f, 300.f, 10.f));
	ASSERT_NE(nullptr, water);
	EXPECT_EQ(rest, water->getRestMesh());
	EXPECT_NE(rest, water->getMesh());

	os::Timer::setTime(600);
	const auto draws = frame();
	EXPECT_EQ(2u, draws.size()) << "registered in the automatic pass and again by the mesh node";
	const f32 t = 600.f / 300.f;
	for (u32 i = 0; i < 4; ++i)
	{
		const core::vector3df& o = *rest->getMeshBuffer(0)->getPosition(i);
		const f32 expected = o.Y + 2.f * std::sin(t + o.X / 10.f) + 2.f * std::cos(t + o.Z / 10.f);
		EXPECT_FLOAT_EQ(expected, water->getMesh()->getMeshBuffer(0)->getPosition(i)->Y) << i;
		EXPECT_EQ(o.Y, -1.f + (i >= 2 ? 2.f : 0.f)) << "the rest mesh is untouched";
	}

	io::CAttributes attrs;
	water->serializeAttributes(&attrs);
	EXPECT_STREQ("pool.obj", attrs.getAttributeAsString("Mesh").c_str());
	EXPECT_FLOAT_EQ(300.f, attrs.getAttributeAsFloat("WaveSpeed"));
	IMesh* copy = water->getMesh();
	copy->grab();
	water->deserializeAttributes(&attrs);
	EXPECT_EQ(rest, water->getRestMesh());
	EXPECT_NE(copy, water->getMesh()) << "a fresh copy";
	copy->drop();

	// a clone is a plain mesh node drawing the same copy
	ISceneNode* clone = water->clone();
	EXPECT_EQ(ESNT_MESH, clone->getType());
	EXPECT_EQ(water->getMesh(), static_cast<CMeshSceneNode*>(clone)->getMesh());
	clone->drop();
	rest->drop();
}

TEST_F(MeshNodesTest, WaterWithAMeshOfOtherShapeOrZeroSettingsStaysFinite)
{
	SMesh* rest = meshOf({Solid, Solid});
	CWaterSurfaceSceneNode* water =
		static_cast<CWaterSurfaceSceneNode*>(Smgr->addWaterSurfaceSceneNode(rest, 1.f, 0.f, 0.f));
	rest->drop();
	SMesh* smaller = meshOf({Solid});
	SMeshBuffer* big = static_cast<SMeshBuffer*>(smaller->getMeshBuffer(0));
	for (int i = 0; i < 40; ++i)
		big->Vertices.push_back(big->Vertices[0]);
	water->setMesh(smaller);
	smaller->drop();
	os::Timer::setTime(1234);
	frame();
	// speed 0 holds the phase at 0 and length 0 drops the position's term: sin 0 + cos 0
	EXPECT_FLOAT_EQ(-1.f + 1.f, big->Vertices[0].Pos.Y);
	EXPECT_FLOAT_EQ(-1.f, big->Vertices[30].Pos.Y) << "vertices past the rest buffer are left alone";
}

} // namespace
} // namespace kvtest

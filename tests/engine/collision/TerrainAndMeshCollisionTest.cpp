#include "engine/collada/CSkinnedMeshSceneNode.h"
#include "engine/collada/IColladaSkinnedMesh.h"
#include "engine/collision/CMeshCollision.h"
#include "engine/collision/CTerrainTriangleSelector.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/nodes/CMeshSceneNode.h"
#include "engine/nodes/CTerrainSceneNode.h"
#include "engine/skinned/CAnimatedMeshSceneNode.h"
#include "tests/engine/support/CollisionMesh.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ruv;
using namespace ruv::scene;
using core::line3df;
using core::triangle3df;
using core::vector3df;

namespace
{

//! A terrain of side × side patches, each 10 units square at y = 0, patch i holding
//! Counts[i] small triangles of its own vertices. Answers are overridable per patch.
class CGridTerrain : public ITerrainSceneNode
{
public:
	CGridTerrain(s32 side, const std::vector<s32>& counts)
		: ITerrainSceneNode(-1, vector3df(0, 0, 0), core::quaternion(), vector3df(1, 1, 1)), Side(side),
		  Counts(counts), Answers(counts.size(), 0), Box(0, 0, 0, 10.f * side, 1, 10.f * side)
	{
		for (s32 x = 0; x < side; ++x)
			for (s32 z = 0; z < side; ++z)
			{
				const s32 i = x * side + z;
				Boxes.push_back(core::aabbox3df(10.f * x, 0, 10.f * z, 10.f * x + 10, 1, 10.f * z + 10));
				First.push_back(Buffer.Vertices.size());
				for (s32 t = 0; t < Counts[(size_t)i]; ++t)
				{
					const f32 bx = 10.f * x + 1 + (t % 8), bz = 10.f * z + 1 + (t / 8) % 8;
					for (const vector3df& p : {vector3df(bx, 0, bz), vector3df(bx + 0.5f, 0, bz), vector3df(bx, 0, bz + 0.5f)})
						Buffer.Vertices.push_back(video::S3DVertex2TCoords(p, vector3df(0, 1, 0), video::SColor(), {}, {}));
				}
			}
	}

	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	IMeshBuffer* getRenderBuffer() override { return &Buffer; }
	s32 getPatchCountPerSide() const override { return Side; }
	const core::aabbox3df& getBoundingBox(s32 x, s32 z) const override { return Boxes[(size_t)(x * Side + z)]; }
	s32 getIndicesForPatch(core::array<u32>& indices, s32 x, s32 z, s32 LOD) override
	{
		const size_t i = (size_t)(x * Side + z);
		indices.set_used(0);
		for (s32 k = 0; k < 3 * Counts[i]; ++k)
			indices.push_back(First[i] + (u32)k);
		if (Answers[i] == 1)
			indices[0] = 1000000; // past the vertices
		if (Answers[i] < 0)
			return Answers[i];
		return (s32)indices.size() - (Answers[i] == 2 ? 1 : 0); // 2: cut in a triangle
	}
	u32 getIndexCount() const override { return 0; }
	IMesh* getMesh() override { return nullptr; }
	void getMeshBufferForLOD(IDynamicMeshBuffer&, s32) const override {}
	s32 getCurrentLODOfPatches(core::array<s32>&) const override { return 0; }
	void setLODOfPatch(s32, s32, s32) override {}
	const vector3df& getTerrainCenter() const override { return Box.maxCorner; }
	f32 getHeight(f32, f32) const override { return 0.f; }
	void setCameraMovementDelta(f32) override {}
	void setCameraRotationDelta(f32) override {}
	void setDynamicSelectorUpdate(bool) override {}
	bool overrideLODDistance(s32, f64) override { return false; }
	void scaleTexture(f32, f32) override {}
	bool loadHeightMap(io::IReadFile*, video::SColor, s32) override { return false; }
	bool loadHeightMapRAW(io::IReadFile*, s32, video::SColor, s32) override { return false; }

	s32 Side;
	std::vector<s32> Counts;
	std::vector<s32> Answers;
	std::vector<core::aabbox3df> Boxes;
	std::vector<u32> First;
	core::aabbox3df Box;
	CMeshBuffer<video::S3DVertex2TCoords> Buffer;
};

s32 terrainQuery(const ITriangleSelector& s, s32 capacity, std::vector<triangle3df>* out = nullptr,
	const core::aabbox3df* box = nullptr, const line3df* line = nullptr, const core::matrix4* m = nullptr)
{
	std::vector<triangle3df> t((size_t)(capacity > 0 ? capacity : 0) + 1);
	s32 n = -1;
	if (box)
		s.getTriangles(t.data(), capacity, n, *box, m);
	else if (line)
		s.getTriangles(t.data(), capacity, n, *line, m);
	else
		s.getTriangles(t.data(), capacity, n, m);
	if (out)
		out->assign(t.begin(), t.begin() + (n > 0 ? n : 0));
	return n;
}

} // namespace

TEST(TerrainTriangleSelector, CopiesWholePatchesInOrderUpToTheCapacity)
{
	CGridTerrain* terrain = new (EMH_DEFAULT) CGridTerrain(2, {50, 50, 10, 5});
	CTerrainTriangleSelector s(terrain, 0);
	EXPECT_EQ(s.getTriangleCount(), 115);

	// patches (0, 0), (0, 1), (1, 0), (1, 1), triangles in index order (not reversed)
	std::vector<triangle3df> t;
	EXPECT_EQ(terrainQuery(s, 200, &t), 115);
	EXPECT_EQ(t[0], triangle3df(vector3df(1, 0, 1), vector3df(1.5f, 0, 1), vector3df(1, 0, 1.5f)));
	EXPECT_EQ(t[50].cornerA, vector3df(1, 0, 11));
	EXPECT_EQ(t[100].cornerA, vector3df(11, 0, 1));
	EXPECT_EQ(t[110].cornerA, vector3df(11, 0, 11));

	// a patch that does not fit is skipped whole; a later, smaller one still may
	EXPECT_EQ(terrainQuery(s, 55, &t), 55);
	EXPECT_EQ(t[50].cornerA, vector3df(11, 0, 11));
	EXPECT_EQ(terrainQuery(s, 49), 15);
	EXPECT_EQ(terrainQuery(s, -4), 0);

	// a box touching a patch box at a face takes it; a line through one patch takes that one
	const core::aabbox3df touching(-5, 0, -5, 0, 1, 5);
	EXPECT_EQ(terrainQuery(s, 200, nullptr, &touching), 50);
	const line3df down(15, 5, 15, 15, -5, 15);
	EXPECT_EQ(terrainQuery(s, 200, nullptr, nullptr, &down), 5);

	// a matrix moves the triangles but not the tests
	core::matrix4 m;
	m.setTranslation(vector3df(100, 0, 0));
	EXPECT_EQ(terrainQuery(s, 200, &t, nullptr, &down, &m), 5);
	EXPECT_EQ(t[0].cornerA, vector3df(111, 0, 11));
	terrain->drop();
}

TEST(TerrainTriangleSelector, BrokenPatchAnswersGiveNoTriangles)
{
	CGridTerrain* terrain = new (EMH_DEFAULT) CGridTerrain(2, {4, 4, 4, 4});
	terrain->Answers = {-1, -2, 1, 2};
	CTerrainTriangleSelector s(terrain, -1);
	// −1 and −2: nothing; an index past the vertices drops its triangle; a cut list its tail
	EXPECT_EQ(s.getTriangleCount(), 0 + 0 + 3 + 3);
	const core::aabbox3df first(0, 0, 0, 1, 1, 1);
	EXPECT_EQ(terrainQuery(s, 100, nullptr, &first), 0);
	terrain->drop();

	// the stock terrain has no height map yet: no patches
	CTerrainSceneNode* stock = new (EMH_DEFAULT) CTerrainSceneNode(nullptr, -1, 5, ETPS_17, vector3df(0, 0, 0),
		core::quaternion(), vector3df(1, 1, 1));
	EXPECT_EQ(CTerrainTriangleSelector(stock, 0).getTriangleCount(), 0);
	stock->drop();
}

TEST(MeshCollision, SegmentAgainstAScaledMeshNode)
{
	// one triangle in the plane y = 1 of the mesh, facing either way
	SMesh* mesh = kvtest::makeCollisionMesh(0, {-1, 1, -1, 1, 1, -1, 0, 1, 1}, {0, 1, 2});
	CMeshSceneNode* node = new (EMH_DEFAULT) CMeshSceneNode(mesh, -1, vector3df(0, 0, 0), core::quaternion(),
		vector3df(2, 2, 2));
	node->updateAbsolutePosition();
	CMeshCollision c(node);
	struct Case
	{
		line3df ray;
		bool hits;
	};
	const Case cases[] = {
		{line3df(0, 5, 0, 0, 0, 0), true},     // the node puts the triangle at y = 2
		{line3df(0, 5, 0, 0, 2.5f, 0), false}, // ends above it
		{line3df(0, 5, 0, 0, 2, 0), false},    // ends on it
		{line3df(0, 2, 0, 0, 0, 0), false},    // starts on it
		{line3df(0, 3, 0, 0, 3, 0), false},    // zero length
		{line3df(3, 5, 0, 3, 0, 0), false},    // beside it
	};
	for (const Case& k : cases)
		EXPECT_EQ(c.isRayCollideMesh(k.ray), k.hits) << k.ray.start.X << " " << k.ray.end.Y;
	EXPECT_TRUE(CMeshCollision(mesh, node).isRayCollideMesh(line3df(0, 5, 0, 0, 0, 0)));
	EXPECT_FALSE(CMeshCollision(mesh, nullptr).isRayCollideMesh(line3df(0, 5, 0, 0, 0, 0)));
	node->drop();

	// kinds without a mesh: other types, null nodes, mesh nodes without a mesh
	kvtest::CTestNode* other = new (EMH_DEFAULT) kvtest::CTestNode(nullptr, nullptr);
	CAnimatedMeshSceneNode* animated = new (EMH_DEFAULT) CAnimatedMeshSceneNode(nullptr, -1, vector3df(0, 0, 0),
		core::quaternion(), vector3df(1, 1, 1));
	collada::CSkinnedMeshSceneNode* skinned = new (EMH_DEFAULT)
		collada::CSkinnedMeshSceneNode(nullptr, nullptr, nullptr, -1, vector3df(0, 0, 0), core::quaternion(), vector3df(1, 1, 1));
	for (ISceneNode* n : {(ISceneNode*)other, (ISceneNode*)animated, (ISceneNode*)skinned, (ISceneNode*)nullptr})
		EXPECT_FALSE(CMeshCollision(n).isRayCollideMesh(line3df(0, 5, 0, 0, -5, 0)));
	other->drop();
	animated->drop();
	skinned->drop();
	mesh->drop();
}

namespace
{

//! A skinned asset mesh over one triangle list, with its two flags settable.
class CTestSkinnedMesh : public collada::IColladaSkinnedMesh
{
public:
	explicit CTestSkinnedMesh(SMesh* inner) : IColladaSkinnedMesh(collada::CColladaDatabase()), Inner(inner) { Inner->grab(); }
	~CTestSkinnedMesh() override { Inner->drop(); }
	u32 getMeshBufferCount() const override { return Inner->getMeshBufferCount(); }
	IMeshBuffer* getMeshBuffer(u32 nr) const override { return Inner->getMeshBuffer(nr); }
	IMeshBuffer* getMeshBuffer(const video::SMaterial& m) const override { return Inner->getMeshBuffer(m); }
	const core::aabbox3df& getBoundingBox() const override { return Inner->getBoundingBox(); }
	void setBoundingBox(const core::aabbox3df& box) override {}
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
	u32 getType() const override { return 2; }
	void setIsSkinningEnabled(bool e) override { Skinning = e; }
	bool isSkinningEnabled() const override { return Skinning; }
	bool isSkinSwitchEnabled() const override { return Switch; }
	void skin(u32) override {}

	SMesh* Inner;
	bool Skinning = false;
	bool Switch = false;
};

} // namespace

TEST(MeshCollision, SkinnedAssetNodesTestInWorldSpaceWhileSkinned)
{
	SMesh* mesh = kvtest::makeCollisionMesh(0, {-1, 1, -1, 1, 1, -1, 0, 1, 1}, {0, 1, 2});
	CTestSkinnedMesh* skin = new (EMH_DEFAULT) CTestSkinnedMesh(mesh);
	collada::CModularSkinnedMeshSceneNode* node = new (EMH_DEFAULT)
		collada::CModularSkinnedMeshSceneNode(skin, nullptr, nullptr, -1, vector3df(0, 0, 0), core::quaternion(), vector3df(1, 1, 1));
	node->setPosition(vector3df(0, 10, 0));
	node->updateAbsolutePosition();
	const line3df local(0, 5, 0, 0, 0, 0), world(0, 15, 0, 0, 10, 0);

	// not skinned: the ray is carried into the node's space
	EXPECT_TRUE(CMeshCollision(node).isRayCollideMesh(world));
	// skinned with the switch: the skinned vertices are tested as they are
	skin->Skinning = skin->Switch = true;
	EXPECT_TRUE(CMeshCollision(node).isRayCollideMesh(local));
	EXPECT_FALSE(CMeshCollision(node).isRayCollideMesh(world));
	// skinned without the switch: no mesh
	skin->Switch = false;
	EXPECT_FALSE(CMeshCollision(node).isRayCollideMesh(local));
	node->drop();
	skin->drop();
	mesh->drop();
}

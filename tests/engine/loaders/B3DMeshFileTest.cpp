// B3D files read into skinned meshes: nodes as joints with their matrices, meshes
// in their node's frame, normals made where the file has none, brushes and their
// textures, weights and keys, and the damaged chunk trees refused.
#include "engine/loaders/CB3DMeshFileLoader.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "engine/video/ITexture.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tests/support/WorkMeter.h"
#include "tools/writers/MeshFileWriters/B3dWriter.h"
#include "tools/writers/PngWriter.h"

using namespace ruv;
using namespace ruv::scene;
using kvtest::B3dChunk;
using kvtest::B3dNode;

namespace
{

//! One triangle (0,0,0), (1,0,0), (0,1,0) without normals.
kvtest::B3dMesh triangleMesh(int32_t brush = -1)
{
	kvtest::B3dMesh m;
	m.brush = brush;
	for (const auto& p : {std::array<float, 3>{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
	{
		kvtest::B3dVertex v;
		v.pos = p;
		v.tcoords = {0.5f, 0.25f};
		m.vertices.push_back(v);
	}
	m.tris.push_back({-1, {{0, 1, 2}}});
	return m;
}

class B3DMeshFileTest : public kvtest::MeshFileTest
{
protected:
	void SetUp() override
	{
		kvtest::MeshFileTest::SetUp();
		Smgr->drop();
		Driver->drop();
		Driver = new (EMH_DEFAULT) kvtest::SoftwareTextureDriver(FileSystem, 64, 64);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	CSkinnedMesh* load(const std::string& bytes)
	{
		CB3DMeshFileLoader loader(Smgr);
		return static_cast<CSkinnedMesh*>(loadWith(&loader, bytes, "mem.b3d"));
	}
	kvtest::CapturingLogger Log;
};

} // namespace

TEST_F(B3DMeshFileTest, NodesBecomeJointsAndMeshesFollowThem)
{
	B3dNode child;
	child.name = "child";
	child.position = {1, 2, 3};
	child.rotation = {0, 0, 0, 1}; // a half turn about z
	child.meshes.push_back(triangleMesh());
	child.bones = {{0, 1.f}, {99, 0.5f}};
	child.keyFlags = 5;
	child.keys.resize(2);
	child.keys[1].frame = 10;
	child.keys[1].position = {0, 1, 0};
	B3dNode root;
	root.name = "root";
	root.position = {0, 0, 5};
	root.children.push_back(child);
	const std::string path = put("ship.b3d", kvtest::writeB3d({kvtest::nodeChunk(root), B3dChunk{"ZZZZ", "xx", {}, -1}}));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), EAMT_SKINNED);
	CSkinnedMesh* skinned = static_cast<CSkinnedMesh*>(mesh);
	const auto& joints = skinned->getAllJoints();
	ASSERT_EQ(joints.size(), 2u);
	ASSERT_EQ(joints[0]->Children.size(), 1u);
	EXPECT_EQ(joints[0]->Children[0], joints[1]);
	const core::matrix4& local = joints[1]->LocalMatrix;
	EXPECT_EQ(local[0], -1.f);
	EXPECT_EQ(local[5], -1.f);
	EXPECT_EQ(local[10], 1.f);
	EXPECT_EQ(joints[1]->GlobalMatrix.getTranslation(), core::vector3df(1, 2, 8));

	// the vertex (1,0,0) in the child's frame; the normal made from the stored triangle
	ASSERT_EQ(skinned->getMeshBuffers().size(), 1u);
	SSkinMeshBuffer* b = skinned->getMeshBuffers()[0];
	ASSERT_EQ(b->StandardVertices.size(), 3u);
	EXPECT_TRUE(b->StandardVertices[1].Pos.equals(core::vector3df(0, 2, 8), 1e-6f));
	for (u32 i = 0; i < 3; ++i)
		EXPECT_TRUE(b->StandardVertices[i].Normal.equals(core::vector3df(0, 0, -1), 1e-6f)) << i;
	EXPECT_EQ(b->StandardVertices[0].TCoords, core::vector2df(0.5f, 0.25f));

	// weights name the buffer vertex; one past the vertices keeps 0/0 after its message
	ASSERT_EQ(joints[1]->Weights.size(), 2u);
	EXPECT_EQ(joints[1]->Weights[0].VertexIndex, 0u);
	EXPECT_EQ(joints[1]->Weights[1].VertexIndex, 0u);
	EXPECT_TRUE(Log.contains("B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)"));
	EXPECT_TRUE(Log.contains("Unknown chunk found in mesh base - skipping"));
	ASSERT_EQ(joints[1]->PositionKeys.size(), 2u);
	EXPECT_EQ(joints[1]->PositionKeys[1].Frame, 10.f);
	EXPECT_EQ(joints[1]->PositionKeys[1].Position, core::vector3df(0, 1, 0));
	EXPECT_EQ(joints[1]->RotationKeys.size(), 2u);
	EXPECT_EQ(joints[1]->ScaleKeys.size(), 0u);
}

TEST_F(B3DMeshFileTest, BrushesChooseMaterialsAndTexturesFromTheModelFolder)
{
	put("wood.png", kvtest::writePng(2, 2, 2, std::vector<uint8_t>(12, 200)));
	kvtest::B3dBrush brush;
	brush.rgba[1] = 0.5f;
	brush.rgba[2] = 0;
	brush.fx = 1 | 16;
	brush.textures = {-1, 0}; // the gap closes: entry 0 comes first
	kvtest::B3dBrush past;
	// a chunk of a slot count and no brush, as modellers write for a model without
	// brushes, holds none: the brush ids after it are unchanged
	const std::string bytes = kvtest::writeB3d({kvtest::texsChunk({{"C:\\art/models\\wood.png", 2 | 16, 2, 2, 4}}),
		kvtest::brusChunk(1, {}), kvtest::brusChunk(2, {brush}), kvtest::brusChunk(0, {past}), [] {
			B3dNode n;
			n.meshes = {triangleMesh(0), triangleMesh(7)};
			n.meshes[0].tris[0].brush = 0;
			return kvtest::nodeChunk(n);
		}()});
	IAnimatedMesh* mesh = Smgr->getMesh(put("ship.b3d", bytes).c_str());
	ASSERT_NE(mesh, nullptr);
	auto& buffers = static_cast<CSkinnedMesh*>(mesh)->getMeshBuffers();
	ASSERT_EQ(buffers.size(), 2u);
	const video::SMaterial& m = buffers[0]->Material;
	EXPECT_EQ(m.getMaterialType(), video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	EXPECT_FALSE(m.getFlag(video::EMF_ZWRITE_ENABLE));
	EXPECT_EQ(m.getDiffuseColor(), video::SColor(255, 255, 127, 0));
	EXPECT_EQ(m.getAmbientColor(), video::SColor(255, 255, 255, 255));
	EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
	EXPECT_FALSE(m.getFlag(video::EMF_BACK_FACE_CULLING));
	ASSERT_NE(m.getTexture(0), nullptr);
	EXPECT_EQ(m.getTexture(0)->getWrapS(), video::ETW_CLAMP);
	EXPECT_EQ(m.getTexture(0)->getWrapT(), video::ETW_REPEAT);
	// the triangles' brush scales the texture coordinates by its first texture's scale
	EXPECT_EQ(buffers[0]->StandardVertices[0].TCoords, core::vector2df(1.f, 1.f));
	// a mesh naming a brush past the brushes has none
	EXPECT_EQ(buffers[1]->Material, video::SMaterial());
}

TEST_F(B3DMeshFileTest, VerticesOfEarlierMeshesGetTheirOwnNormalsBack)
{
	// the second mesh's triangle uses only the first mesh's vertices (negative ids);
	// its normals go back to those vertices, not past the second mesh's one vertex
	B3dNode n;
	n.meshes.push_back(triangleMesh());
	kvtest::B3dMesh second = triangleMesh();
	second.vertices.resize(1);
	second.tris[0].triangles = {{-3, -1, -2}};
	n.meshes.push_back(second);
	CSkinnedMesh* mesh = load(kvtest::writeB3d({kvtest::nodeChunk(n)}));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBuffers().size(), 2u);
	EXPECT_TRUE(mesh->getMeshBuffers()[1]->StandardVertices[0].Normal.equals(core::vector3df(0, 0, 1), 1e-6f));
	EXPECT_TRUE(Log.contains("B3dMeshLoader: Warning, different meshbuffers linking to the same vertex, this will "
							 "cause problems with animated meshes"));
	mesh->drop();
}

TEST_F(B3DMeshFileTest, RefusesDamagedChunkTrees)
{
	const std::string tooBig = "tex_coord_sets or tex_coord_set_size too big: mem.b3d";
	const std::string cut = "B3dMeshLoader: Chunk past its parent or the file's end, loading failed: mem.b3d";
	B3dNode one;
	one.meshes.push_back(triangleMesh());
	struct Case
	{
		const char* name;
		std::string bytes;
		std::string message;
	} cases[] = {
		{"not a b3d file", "BB3X" + kvtest::b3dInt(4) + kvtest::b3dInt(1),
			"File is not a b3d file. Loading failed (No header found): mem.b3d"},
		{"negative chunk size", kvtest::writeB3d({B3dChunk{"TEXS", "", {}, -20}}), cut},
		{"child past its parent", kvtest::writeB3d({B3dChunk{"NODE", "", {B3dChunk{"MESH", "", {}, 400}}, -1}}), cut},
		{"negative brush slots", kvtest::writeB3d({kvtest::brusChunk(-1, {})}), tooBig},
		{"brush slots past the chunk", kvtest::writeB3d({kvtest::brusChunk(2, {kvtest::B3dBrush()}), [] {
			 B3dChunk c = kvtest::brusChunk(1000, {});
			 c.payload += std::string(40, '\0');
			 return c;
		 }()}), tooBig},
		{"three coordinate sets", [&] {
			 B3dNode n = one;
			 n.meshes[0].sets = 3;
			 return kvtest::writeB3d({kvtest::nodeChunk(n)});
		 }(), tooBig},
		{"negative set size", [&] {
			 B3dNode n = one;
			 n.meshes[0].setSize = -1;
			 return kvtest::writeB3d({kvtest::nodeChunk(n)});
		 }(), tooBig},
		{"vertex id past the vertices", [&] {
			 B3dNode n = one;
			 n.meshes[0].tris[0].triangles[0][2] = 3;
			 return kvtest::writeB3d({kvtest::nodeChunk(n)});
		 }(), "Illegal vertex index found: mem.b3d"},
		{"nodes nested too deep", [] {
			 B3dChunk c{"NODE", std::string(41, '\0'), {}, -1};
			 for (int i = 0; i < 300; ++i)
				 c = B3dChunk{"NODE", std::string(41, '\0'), {c}, -1};
			 return kvtest::writeB3d({c});
		 }(), "B3dMeshLoader: Nodes nested too deep, loading failed: mem.b3d"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Log.clear();
		EXPECT_EQ(load(c.bytes), nullptr);
		EXPECT_TRUE(Log.contains(c.message)) << (Log.lines().empty() ? "" : Log.lines().back().text);
	}

	// every cut of a whole file ends, refused
	B3dNode full = kvtest::b3dGrid(2, 2);
	full.children.push_back(one);
	const std::string bytes =
		kvtest::writeB3d({kvtest::texsChunk({{"t.png"}}), kvtest::brusChunk(1, {kvtest::B3dBrush()}), kvtest::nodeChunk(full)});
	for (size_t n = 0; n < bytes.size(); n += 3)
	{
		CSkinnedMesh* mesh = load(bytes.substr(0, n));
		EXPECT_EQ(mesh, nullptr) << n;
		if (mesh)
			mesh->drop();
	}
	// an empty file of the right kind loads empty
	CSkinnedMesh* empty = load(kvtest::writeB3d({}));
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getMeshBuffers().size(), 0u);
	empty->drop();
}

TEST_F(B3DMeshFileTest, ManyOneVertexChunksLoadInTimeLinearInTheFile)
{
	if (!kvtest::AllocationMeter::available())
		GTEST_SKIP() << "the allocation hook comes with the address sanitizer";
	// vertex chunks of one vertex each; when every chunk made room for exactly itself,
	// each moved all earlier vertices again: the bytes allocated grew with the square of
	// the chunks
	auto chunks = [](int n) {
		B3dChunk mesh{"MESH", kvtest::b3dInt(-1), {}, -1};
		for (int i = 0; i < n; ++i)
			mesh.children.push_back(B3dChunk{"VRTS",
				kvtest::b3dInt(0) + kvtest::b3dInt(0) + kvtest::b3dInt(0) + kvtest::b3dFloats({(float)i, 0, 0}), {}, -1});
		mesh.children.push_back(
			B3dChunk{"TRIS", kvtest::b3dInt(-1) + kvtest::b3dInt(0) + kvtest::b3dInt(n - 1) + kvtest::b3dInt(1), {}, -1});
		const B3dChunk node{"NODE", kvtest::b3dString("n") + kvtest::b3dFloats({0, 0, 0, 1, 1, 1, 1, 0, 0, 0}), {mesh}, -1};
		return kvtest::writeB3d({node});
	};
	const int few = 250, many = 16 * few;
	const std::string small = chunks(few), large = chunks(many);
	CSkinnedMesh* loaded = nullptr;
	const size_t smallBytes = kvtest::allocatedBytes([&] { loaded = load(small); });
	ASSERT_NE(loaded, nullptr);
	loaded->drop();
	const size_t largeBytes = kvtest::allocatedBytes([&] { loaded = load(large); });
	ASSERT_NE(loaded, nullptr);
	ASSERT_EQ(loaded->getMeshBuffers().size(), 1u);
	const SSkinMeshBuffer* buffer = loaded->getMeshBuffers()[0];
	ASSERT_EQ(buffer->getVertexCount(), 3u);
	EXPECT_EQ(buffer->StandardVertices[1].Pos.X, (f32)(many - 1));
	// 16 times the chunks: about 16 times the bytes (twice that as storage doubles), not 256
	EXPECT_LT(largeBytes, 64 * smallBytes) << smallBytes << " bytes allocated for " << few << " chunks";
	loaded->drop();
}

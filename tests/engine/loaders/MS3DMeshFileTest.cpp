// Milkshape models read into skinned meshes: sections, materials and textures from
// the model's folder, shared vertices, joints and keys, version 4 weights, and the
// files refused as corrupted.
#include "engine/loaders/CMS3DMeshFileLoader.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "engine/video/ITexture.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/LargestAllocation.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/MeshFileWriters/Ms3dWriter.h"
#include "tools/writers/PngWriter.h"

#include <cmath>

using namespace ruv;
using namespace ruv::scene;
using kvtest::Ms3dModel;

namespace
{

typedef ISkinnedMesh::SJoint SJoint;

kvtest::Ms3dTriangle triangle(uint16_t a, uint16_t b, uint16_t c, uint8_t group = 0)
{
	kvtest::Ms3dTriangle t;
	const uint16_t v[3] = {a, b, c};
	for (int k = 0; k < 3; ++k)
	{
		t.vertices[k] = v[k];
		t.normals[k][2] = 1;
		t.u[k] = (float)k;
		t.v[k] = 0.5f;
	}
	t.group = group;
	return t;
}

//! Four vertices, the second at z = 5, and the triangles given in one group of material 0.
Ms3dModel model(std::vector<kvtest::Ms3dTriangle> triangles, size_t materials = 1)
{
	Ms3dModel m;
	for (int i = 0; i < 4; ++i)
	{
		kvtest::Ms3dVertex v;
		v.pos[0] = (float)i;
		v.pos[2] = i == 1 ? 5.f : 0.f;
		m.vertices.push_back(v);
	}
	kvtest::Ms3dGroup g;
	g.material = 0;
	for (size_t i = 0; i < triangles.size(); ++i)
		g.triangles.push_back((uint16_t)i);
	m.groups.push_back(g);
	m.triangles = triangles;
	m.materials.resize(materials);
	return m;
}

class MS3DMeshFileTest : public kvtest::MeshFileTest
{
protected:
	//! Textures that load without a GL context.
	void SetUp() override
	{
		kvtest::MeshFileTest::SetUp();
		Smgr->drop();
		Driver->drop();
		Driver = new (EMH_DEFAULT) kvtest::SoftwareTextureDriver(FileSystem, 64, 64);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	CSkinnedMesh* load(const Ms3dModel& m) { return load(kvtest::writeMs3d(m)); }
	CSkinnedMesh* load(const std::string& bytes)
	{
		CMS3DMeshFileLoader loader(Driver);
		return static_cast<CSkinnedMesh*>(loadWith(&loader, bytes, "mem.ms3d"));
	}
	bool logged(const std::string& text, ELOG_LEVEL level = ELL_ERROR) const
	{
		for (const auto& line : Log.lines())
			if (line.text.rfind(text, 0) == 0 && line.level == level)
				return true;
		return false;
	}
	kvtest::CapturingLogger Log;
};

const video::S3DVertex& vertexOf(CSkinnedMesh* mesh, u32 buffer, u32 i)
{
	return mesh->getMeshBuffers()[buffer]->StandardVertices[i];
}

} // namespace

TEST_F(MS3DMeshFileTest, OneTriangleReversedWithZNegatedThroughGetMesh)
{
	Ms3dModel m = model({triangle(0, 1, 2)});
	kvtest::Ms3dMaterial& mat = m.materials[0];
	const float diffuse[4] = {1.5f, -0.5f, 0.2f, 1.f};
	std::copy(diffuse, diffuse + 4, mat.diffuse);
	mat.ambient[0] = 0.5f;
	mat.shininess = 20;
	IAnimatedMesh* mesh = Smgr->getMesh(put("one.ms3d", kvtest::writeMs3d(m)).c_str());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), EAMT_SKINNED);
	CSkinnedMesh* skinned = static_cast<CSkinnedMesh*>(mesh);
	ASSERT_EQ(skinned->getMeshBuffers().size(), 1u);
	SSkinMeshBuffer* b = skinned->getMeshBuffers()[0];
	ASSERT_EQ(b->StandardVertices.size(), 3u);
	EXPECT_EQ(std::vector<u16>(b->Indices.pointer(), b->Indices.pointer() + 3), std::vector<u16>({0, 1, 2}));
	// corners 2, 1, 0: the winding turns with the negated z
	EXPECT_EQ(b->StandardVertices[0].Pos, core::vector3df(2, 0, 0));
	EXPECT_EQ(b->StandardVertices[1].Pos, core::vector3df(1, 0, -5));
	EXPECT_EQ(b->StandardVertices[1].Normal, core::vector3df(0, 0, -1));
	EXPECT_EQ(b->StandardVertices[0].TCoords, core::vector2df(2, 0.5f));
	// x 255 truncated, negative to 0, modulo 256: 382 -> 126
	const video::SColor colour(255, 126, 0, 51);
	EXPECT_EQ(b->Material.getDiffuseColor(), colour);
	EXPECT_EQ(b->StandardVertices[2].Color, colour);
	EXPECT_EQ(b->Material.getAmbientColor(), video::SColor(255, 127, 0, 0));
	EXPECT_EQ(b->Material.getShininess(), 20.f);
}

TEST_F(MS3DMeshFileTest, CornersShareBufferVerticesOnlyWhenAllEqual)
{
	struct Case
	{
		const char* name;
		void (*change)(Ms3dModel&);
		u32 vertices[2];
	} cases[] = {
		{"same corner data", [](Ms3dModel&) {}, {4, 0}},
		{"other texture coordinate", [](Ms3dModel& m) { m.triangles[1].u[0] = 9; }, {5, 0}},
		{"other normal", [](Ms3dModel& m) { m.triangles[1].normals[0][0] = 1; }, {5, 0}},
		{"other material", [](Ms3dModel& m) {
			 m.materials.resize(2);
			 m.groups[0].triangles.pop_back();
			 kvtest::Ms3dGroup g;
			 g.material = 1;
			 g.triangles = {1};
			 m.groups.push_back(g);
			 m.triangles[1].group = 1;
		 }, {3, 3}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// both triangles start at vertex 0 with corner 0's data
		Ms3dModel m = model({triangle(0, 1, 2), triangle(0, 2, 3)});
		m.triangles[1].u[1] = 2;
		m.triangles[1].u[2] = 3;
		c.change(m);
		CSkinnedMesh* mesh = load(m);
		ASSERT_NE(mesh, nullptr);
		for (u32 i = 0; i < mesh->getMeshBuffers().size(); ++i)
			EXPECT_EQ(mesh->getMeshBuffers()[i]->StandardVertices.size(), c.vertices[i]);
		mesh->drop();
	}
}

TEST_F(MS3DMeshFileTest, GroupsBuildTheirBuffersFromTheTrianglesTheyList)
{
	// the two groups' triangles interleaved in the file, the first group's listed out of
	// order; the triangles' own group bytes say nothing
	Ms3dModel m = model({triangle(0, 1, 2), triangle(1, 2, 3, 1), triangle(0, 2, 3, 7)}, 2);
	m.groups[0].triangles = {2, 0};
	kvtest::Ms3dGroup second;
	second.material = 1;
	second.triangles = {1};
	m.groups.push_back(second);
	CSkinnedMesh* mesh = load(m);
	ASSERT_NE(mesh, nullptr);
	auto& buffers = mesh->getMeshBuffers();
	ASSERT_EQ(buffers.size(), 2u);
	// the file's vertex i lies at x = i: each corner's x names its vertex, corners 2, 1, 0
	const auto cornerVertices = [](const SSkinMeshBuffer* b) {
		std::vector<f32> xs;
		for (u32 k = 0; k < b->Indices.size(); ++k)
		{
			const u16 i = b->Indices[k];
			xs.push_back(i < b->StandardVertices.size() ? b->StandardVertices[i].Pos.X : -1.f);
		}
		return xs;
	};
	EXPECT_EQ(cornerVertices(buffers[0]), (std::vector<f32>{3, 2, 0, 2, 1, 0}));
	EXPECT_EQ(cornerVertices(buffers[1]), (std::vector<f32>{3, 2, 1}));
	mesh->drop();
}

TEST_F(MS3DMeshFileTest, MaterialsTexturesAndBufferFallbacks)
{
	const std::string png = kvtest::writePng(2, 2, 2, std::vector<uint8_t>(12, 200));
	put("wood.png", png);
	put("mask.png", png);
	Ms3dModel m = model({triangle(0, 1, 2)}, 2);
	m.materials[0].texture = " \tC:\\art\\wood.png \r\n";
	m.materials[0].alphaMap = "maps/mask.png";
	m.materials[1].texture = "   ";
	IAnimatedMesh* mesh = Smgr->getMesh(put("tex.ms3d", kvtest::writeMs3d(m)).c_str());
	ASSERT_NE(mesh, nullptr);
	auto& buffers = static_cast<CSkinnedMesh*>(mesh)->getMeshBuffers();
	ASSERT_EQ(buffers.size(), 2u);
	ASSERT_NE(buffers[0]->Material.getTexture(0), nullptr);
	// the texture cache keeps its names in lower case
	core::stringc expected((Folder + "/wood.png").c_str());
	expected.makeLower();
	EXPECT_EQ(buffers[0]->Material.getTexture(0)->getName(), expected);
	ASSERT_NE(buffers[0]->Material.getTexture(2), nullptr);
	EXPECT_EQ(buffers[0]->Material.getTexture(1), nullptr);
	EXPECT_EQ(buffers[1]->Material.getTexture(0), nullptr);

	// no materials: one default buffer; a group without a material (255) or past the
	// materials uses buffer 0, its colour and its weights
	Ms3dModel none = model({triangle(0, 1, 2), triangle(1, 2, 3)}, 0);
	none.groups[0].material = 255;
	CSkinnedMesh* plain = load(none);
	ASSERT_NE(plain, nullptr);
	ASSERT_EQ(plain->getMeshBuffers().size(), 1u);
	EXPECT_EQ(plain->getMeshBuffers()[0]->Indices.size(), 6u);
	plain->drop();

	Ms3dModel past = model({triangle(0, 1, 2)});
	past.groups[0].material = 7;
	past.materials[0].diffuse[1] = 0;
	past.vertices[0].joint = 0;
	past.joints.resize(1);
	CSkinnedMesh* mapped = load(past);
	ASSERT_NE(mapped, nullptr);
	EXPECT_EQ(vertexOf(mapped, 0, 0).Color, video::SColor(255, 255, 0, 255));
	ASSERT_EQ(mapped->getAllJoints()[0]->Weights.size(), 1u);
	EXPECT_EQ(mapped->getAllJoints()[0]->Weights[0].BufferIndex, 0u);
	EXPECT_EQ(mapped->getAllJoints()[0]->Weights[0].VertexIndex, 2u);
	mapped->drop();
}

TEST_F(MS3DMeshFileTest, JointsKeysAndParentsByName)
{
	Ms3dModel m = model({triangle(0, 1, 2)});
	m.framesPerSecond = 0;
	kvtest::Ms3dJoint root;
	root.name = "root";
	root.parent = "root"; // never its own child
	root.position[0] = 1;
	root.position[1] = 2;
	root.position[2] = 3;
	root.positionKeys.push_back({2.f, {1, 0, 0}});
	root.rotationKeys.push_back({0.5f, {0, 0, 1.5707964f}});
	kvtest::Ms3dJoint arm;
	arm.name = "arm";
	arm.parent = "root";
	arm.position[2] = 1;
	kvtest::Ms3dJoint lost;
	lost.name = "lost";
	lost.parent = "nobody";
	m.joints = {arm, root, lost};
	CSkinnedMesh* mesh = load(m);
	ASSERT_NE(mesh, nullptr);
	const auto& joints = mesh->getAllJoints();
	ASSERT_EQ(joints.size(), 3u);
	SJoint* r = joints[1];
	EXPECT_EQ(r->LocalMatrix.getTranslation(), core::vector3df(1, 2, -3));
	ASSERT_EQ(r->Children.size(), 1u);
	EXPECT_EQ(r->Children[0], joints[0]);
	EXPECT_EQ(joints[2]->Children.size(), 0u);
	// frames per second below 1 count as 1; finalize fills each track to both ends
	ASSERT_EQ(r->PositionKeys.size(), 2u);
	EXPECT_EQ(r->PositionKeys[1].Frame, 2.f);
	EXPECT_EQ(r->PositionKeys[1].Position, core::vector3df(2, 2, -3));
	ASSERT_EQ(r->RotationKeys.size(), 3u);
	EXPECT_EQ(r->RotationKeys[1].Frame, 0.5f);
	// a quarter turn about z, taken back to a matrix, turns x onto the negated-z frame's y
	core::matrix4 back = r->RotationKeys[1].Rotation.getMatrix();
	core::vector3df x(1, 0, 0);
	back.rotateVect(x);
	EXPECT_NEAR(std::fabs(x.Y), 1.f, 1e-5f);
	EXPECT_NEAR(x.X, 0.f, 1e-5f);
	// finalize made the child's global matrix from its parent's
	EXPECT_EQ(joints[0]->GlobalMatrix.getTranslation(), core::vector3df(1, 2, -4));
	mesh->drop();
}

TEST_F(MS3DMeshFileTest, VersionFourWeightsAndTail)
{
	Ms3dModel m = model({triangle(0, 1, 2)});
	m.version = 4;
	m.joints.resize(3);
	m.joints[0].name = "a";
	m.joints[1].name = "b";
	m.joints[2].name = "c";
	for (auto& v : m.vertices)
		v.joint = 0;
	m.comments = true;
	m.commentLists[3].push_back({0, "model comment"});
	m.weights = true;
	m.weightRecords = {{1, -1, -1, 60, 40, 0}, {1, 2, -1, 0, 0, 0}, {1, 2, 5, 50, 20, 20}, {}};
	for (int32_t sub : {1, 2})
	{
		SCOPED_TRACE(sub);
		m.weightSubVersion = sub;
		m.jointExtraBytes = 36;
		CSkinnedMesh* mesh = load(m);
		ASSERT_NE(mesh, nullptr);
		// vertex v is buffer vertex 2 - v (corners 2, 1, 0)
		const auto& joints = mesh->getAllJoints();
		auto strength = [&](u32 joint, u32 vertex) {
			f32 s = 0;
			for (u32 i = 0; i < joints[joint]->Weights.size(); ++i)
				if (joints[joint]->Weights[i].VertexIndex == vertex)
					s += joints[joint]->Weights[i].Strength;
			return s;
		};
		EXPECT_FLOAT_EQ(strength(0, 2), 0.6f);
		EXPECT_FLOAT_EQ(strength(1, 2), 0.4f);
		EXPECT_FLOAT_EQ(strength(2, 2), 0.f);
		// nothing taken: the vertex's own joint whole
		EXPECT_FLOAT_EQ(strength(0, 1), 1.f);
		// 0.5, 0.2 and 0.2 taken; the third extra index (5) is no joint: the rest goes
		// nowhere, and finalize scales the three to a whole
		EXPECT_FLOAT_EQ(strength(0, 0), 0.5f / 0.9f);
		EXPECT_FLOAT_EQ(strength(1, 0), 0.2f / 0.9f);
		EXPECT_FLOAT_EQ(strength(2, 0), 0.2f / 0.9f);
		mesh->drop();
	}
	// a cut extra joint section fails with its own message
	m.jointExtraBytes = 35;
	EXPECT_EQ(load(m), nullptr);
	EXPECT_TRUE(logged("Loading failed. Corrupted data found: "));
	// ending right after the joints reads like version 3
	Ms3dModel plain = model({triangle(0, 1, 2)});
	plain.version = 4;
	CSkinnedMesh* mesh = load(plain);
	ASSERT_NE(mesh, nullptr);
	mesh->drop();
}

TEST_F(MS3DMeshFileTest, RefusesCorruptedFiles)
{
	const Ms3dModel good = [] {
		Ms3dModel m = model({triangle(0, 1, 2), triangle(1, 2, 3)});
		m.version = 4;
		m.comments = true;
		m.commentLists[1].push_back({0, "material"});
		return m;
	}();
	const std::string corrupted = "Loading failed. Corrupted data found.";
	struct Case
	{
		const char* name;
		void (*damage)(Ms3dModel&);
		const char* message;
	} cases[] = {
		{"magic", [](Ms3dModel&) {}, "Not a valid Milkshape3D Model File. Loading failed"},
		{"version 5", [](Ms3dModel& m) { m.version = 5; },
			"Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported. Loading failed"},
		{"corner past the vertices", [](Ms3dModel& m) { m.triangles[1].vertices[2] = 4; }, nullptr},
		{"group naming a triangle past the triangles", [](Ms3dModel& m) { m.groups[0].triangles.push_back(2); }, nullptr},
		{"negative comment length", [](Ms3dModel& m) { m.commentLists[1][0].length = -8; }, nullptr},
		{"comment past the file", [](Ms3dModel& m) { m.commentLists[1][0].length = 1000; }, nullptr},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Log.clear();
		Ms3dModel m = good;
		c.damage(m);
		std::string bytes = kvtest::writeMs3d(m);
		if (std::string(c.name) == "magic")
			bytes[9] = '1';
		EXPECT_EQ(load(bytes), nullptr);
		EXPECT_TRUE(logged(c.message ? c.message : corrupted));
	}
	// every cut of the file is refused but the one right after the joints
	const std::string bytes = kvtest::writeMs3d(good);
	Ms3dModel noTail = good;
	noTail.comments = false;
	const size_t jointsEnd = kvtest::writeMs3d(noTail).size();
	for (size_t n = 0; n < bytes.size(); n += 3)
	{
		if (n == jointsEnd)
			continue;
		Log.clear();
		CSkinnedMesh* cut = load(bytes.substr(0, n));
		EXPECT_EQ(cut, nullptr) << n;
		if (cut)
			cut->drop();
	}
	Log.clear();
	EXPECT_EQ(load(bytes.substr(0, 16 + 15 * 4 + 2 + 40)), nullptr);
	EXPECT_TRUE(logged(corrupted));
}

TEST_F(MS3DMeshFileTest, AGroupCountPastTheFileIsRefusedBeforeItsGroupsAreMade)
{
	if (!kvtest::LargestAllocation::available())
		GTEST_SKIP() << "the allocation hook comes with the address sanitizer";
	// two empty groups, but a count of 65,535: the rest of the file holds two
	Ms3dModel m;
	m.groups.resize(2);
	m.materials.resize(1);
	std::string bytes = kvtest::writeMs3d(m);
	const size_t countAt = 14 + 2 + 2;
	ASSERT_EQ(bytes.substr(countAt, 2), std::string("\x02\x00", 2));
	Log.clear();
	CSkinnedMesh* mesh = nullptr;
	size_t largest = 0;
	{
		kvtest::LargestAllocation watch;
		mesh = load(bytes.replace(countAt, 2, "\xff\xff"));
		largest = watch.bytes();
	}
	EXPECT_EQ(mesh, nullptr);
	EXPECT_TRUE(logged("Loading failed. Corrupted data found."));
	EXPECT_LT(largest, (size_t)16384) << "for a file of " << bytes.size() << " bytes";

	// the true count loads
	bytes.replace(countAt, 2, std::string("\x02\x00", 2));
	mesh = load(bytes);
	ASSERT_NE(mesh, nullptr);
	mesh->drop();
}

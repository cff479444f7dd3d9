// MD3 key-frame models: read through the scene manager, key frame selection under
// shifts and loops, the request cache, tags, and damaged files.
#include "engine/loaders/CAnimatedMeshMD3.h"
#include "engine/loaders/CMD3MeshFileLoader.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tools/writers/MeshFileWriters/Md3Writer.h"

using namespace ruv;
using namespace ruv::scene;
using kvtest::Md3Model;

namespace
{

class MD3MeshFileTest : public kvtest::MeshFileTest
{
protected:
	CAnimatedMeshMD3* load(const Md3Model& model) { return load(kvtest::writeMd3(model)); }
	CAnimatedMeshMD3* load(const std::string& bytes)
	{
		CMD3MeshFileLoader loader;
		return static_cast<CAnimatedMeshMD3*>(loadWith(&loader, bytes, "mem.md3"));
	}
	bool logged(const std::string& text) const
	{
		for (const auto& line : Log.lines())
			if (line.text.find(text) != std::string::npos)
				return true;
		return false;
	}
	kvtest::CapturingLogger Log;
};

const video::S3DVertex& vertex(IMesh* mesh, u32 i, u32 buffer = 0)
{
	return static_cast<const video::S3DVertex*>(mesh->getMeshBuffer(buffer)->getVertices())[i];
}

//! Key frame k keeps vertex 1 at X = 1 + k, so the X tells the key frames blended.
f32 keyVertexOneX(IMesh* mesh)
{
	return vertex(mesh, 1).Pos.X;
}

kvtest::Md3Tag tag(const std::string& name, float x, float y, float z, const float axis[3])
{
	kvtest::Md3Tag t;
	t.name = name;
	t.origin[0] = x;
	t.origin[1] = y;
	t.origin[2] = z;
	for (int i = 0; i < 3; ++i)
		t.axes[2][i] = axis[i];
	return t;
}

} // namespace

TEST_F(MD3MeshFileTest, ReadsSurfacesWithExchangedAxesThroughGetMesh)
{
	Md3Model m = kvtest::makeMd3(3, 1, 2);
	m.surfaces.push_back(m.surfaces[0]);
	m.surfaces[1].shaders = {"a", std::string(64, 'b')};
	m.surfaces[0].frames[0][2].x = 64;
	m.surfaces[0].frames[0][2].y = 128;
	m.surfaces[0].frames[0][2].z = -64;
	m.surfaces[0].frames[0][1].normal[0] = 64; // a quarter turn and a bit
	m.surfaces[0].triangles = {{2, 1, 0}};
	const std::string path = put("model.md3", kvtest::writeMd3(m));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), EAMT_MD3);
	EXPECT_EQ(mesh->getFrameCount(), 2u);
	EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
	// before the first request the box is that of a new mesh
	EXPECT_EQ(mesh->getBoundingBox().minCorner, core::vector3df(-1, -1, -1));

	IMesh* frame0 = mesh->getMesh(0, 255, 0, 1);
	ASSERT_EQ(frame0->getMeshBufferCount(), 2u);
	IMeshBuffer* b = frame0->getMeshBuffer(0);
	ASSERT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(std::vector<u16>(b->getIndices(), b->getIndices() + 3), std::vector<u16>({2, 1, 0}));
	EXPECT_EQ(vertex(frame0, 2).Pos, core::vector3df(1, -1, 2));
	EXPECT_EQ(vertex(frame0, 2).Normal, core::vector3df(0, 1, 0));
	const f32 angle = 64.f * 2.f * 3.1415927f / 255.f;
	EXPECT_NEAR(vertex(frame0, 1).Normal.X, std::sin(angle), 1e-6);
	EXPECT_NEAR(vertex(frame0, 1).Normal.Y, std::cos(angle), 1e-6);
	EXPECT_EQ(vertex(frame0, 2).TCoords, core::vector2df(0.5f, 0.25f));
	EXPECT_EQ(vertex(frame0, 2).Color, video::SColor(255, 255, 255, 255));
	EXPECT_EQ(b->getMaterial(), video::SMaterial());
	EXPECT_EQ(mesh->getBoundingBox(), frame0->getBoundingBox());
	EXPECT_EQ(frame0->getBoundingBox().maxCorner, core::vector3df(2, 0, 2));

	SMD3Mesh* original = static_cast<CAnimatedMeshMD3*>(mesh)->getOriginalMesh();
	EXPECT_STREQ(original->Name.c_str(), path.c_str());
	ASSERT_EQ(original->Surfaces.size(), 2u);
	ASSERT_EQ(original->Surfaces[1]->ShaderNames.size(), 2u);
	EXPECT_EQ(original->Surfaces[1]->ShaderNames[1], core::stringc(std::string(64, 'b').c_str()));
	EXPECT_EQ(original->Surfaces[0]->Vertices.size(), 6u);
}

TEST_F(MD3MeshFileTest, HeaderMustBeIdp3WhateverTheVersion)
{
	Md3Model m = kvtest::makeMd3(3, 1, 1);
	m.version = 99;
	CAnimatedMeshMD3* any = load(m);
	ASSERT_NE(any, nullptr);
	any->drop();
	m.magic = "IDP2";
	EXPECT_EQ(load(m), nullptr);
	EXPECT_TRUE(logged("MD3 Loader: invalid header"));
	EXPECT_EQ(load(kvtest::writeMd3(kvtest::makeMd3(3, 1, 1)).substr(0, 100)), nullptr);
}

TEST_F(MD3MeshFileTest, KeyFramesFollowShiftAndLoop)
{
	CAnimatedMeshMD3* mesh = load(kvtest::makeMd3(3, 1, 10));
	ASSERT_NE(mesh, nullptr);
	struct Case
	{
		u32 shift, looping;
		s32 frame, start, end;
		f32 x;
	} cases[] = {
		{0, 0, 3, 0, 9, 4.f},      // key frame 3 exactly
		{0, 0, 12, 0, 9, 10.f},    // clamped to the loop end
		{0, 0, 2, 5, 9, 6.f},      // raised to the loop start
		{0, 0, 4, -8, -1, 5.f},    // negative ends: the whole model
		{0, 0, 15, 0, 100, 10.f},  // a loop end past the model: its last key frame
		{0, 1, 100, 0, 9, 10.f},   // wrapping, past the end: held on the model
		{0, 1, 5, 50, 60, 10.f},   // a loop past the model: its last key frame
		{2, 1, 6, 0, 39, 2.f},     // key frame 1 at blend 0
		{2, 1, 8, 0, 39, 2.5f},    // key frames 1 and 2 at 0.5
		{2, 1, 0, 0, 39, 5.5f},    // key frames 9 and 0 at 0.5
		{2, 0, 0, 0, 39, 1.5f},    // clamped: 0 and 1 at 0.5
		{40, 0, 0x7FFFFFFF, 0, -1, 1.5f}, // a shift of 32 or more counts as 31
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.shift << "/" << c.looping << " frame " << c.frame);
		mesh->setInterpolationShift(c.shift, c.looping);
		EXPECT_FLOAT_EQ(keyVertexOneX(mesh->getMesh(c.frame, 255, c.start, c.end)), c.x);
	}
	mesh->setInterpolationShift(2, 0);
	EXPECT_EQ(mesh->getFrameCount(), 40u);
	mesh->drop();
}

TEST_F(MD3MeshFileTest, SameRequestReusesTheMeshUntilTheShiftChanges)
{
	CAnimatedMeshMD3* mesh = load(kvtest::makeMd3(3, 1, 4));
	ASSERT_NE(mesh, nullptr);
	IMeshBuffer* b = mesh->getMesh(1, 255, 0, 3)->getMeshBuffer(0);
	const u32 built = b->getChangedID_Vertex();
	EXPECT_EQ(mesh->getMesh(1, 0, 0, 3)->getMeshBuffer(0)->getChangedID_Vertex(), built);
	EXPECT_FLOAT_EQ(keyVertexOneX(mesh->getMesh(1, 255, 0, 2)), 2.f);
	EXPECT_GT(b->getChangedID_Vertex(), built);

	// the same numbers under a new shift name other key frames
	mesh->setInterpolationShift(1, 0);
	EXPECT_FLOAT_EQ(keyVertexOneX(mesh->getMesh(1, 255, 0, 2)), 1.f);
	mesh->setInterpolationShift(0, 0);
	EXPECT_FLOAT_EQ(keyVertexOneX(mesh->getMesh(1, 255, 0, 2)), 2.f);
	// the construction's request numbers are no request served
	CAnimatedMeshMD3* fresh = load(kvtest::makeMd3(3, 1, 4));
	ASSERT_NE(fresh, nullptr);
	EXPECT_FLOAT_EQ(keyVertexOneX(fresh->getMesh(-1, 255, -1, -1)), 1.f);
	fresh->drop();
	mesh->drop();
}

TEST_F(MD3MeshFileTest, TagsTurnTheirThirdAxisAndBlendBetweenKeyFrames)
{
	Md3Model m = kvtest::makeMd3(3, 1, 2);
	const float up[3] = {0, 0, 1};
	const float down[3] = {0, 0, -1};
	const float side[3] = {1, 0, 0};
	m.tags = {{tag("tag_head", 1, 2, 3, up), tag("tag_weapon", 0, 0, 0, down), tag("tag_torso", 0, 0, 0, up)},
		{tag("other", 3, 4, 5, up), tag("x", 0, 0, 0, down), tag("y", 0, 0, 0, side)}};
	m.tags[0][1].name = std::string(64, 'w');
	CAnimatedMeshMD3* mesh = load(m);
	ASSERT_NE(mesh, nullptr);

	SMD3QuaterionTagList* tags = mesh->getTagList(0, 255, 0, 1);
	ASSERT_NE(tags, nullptr);
	ASSERT_EQ(tags->Entries.size(), 3u);
	EXPECT_EQ(tags->Entries[0].Position, core::vector3df(1, 3, 2));
	EXPECT_EQ(tags->Entries[0].Rotation, core::quaternion(0, 0, 0, 1));
	// straight down is a half turn, not a division by zero
	EXPECT_EQ(tags->Entries[1].Rotation, core::quaternion(1, 0, 0, 0));
	EXPECT_EQ(tags->get("tag_torso"), &tags->Entries[2]);
	EXPECT_EQ(tags->get(std::string(64, 'w').c_str()), &tags->Entries[1]);
	EXPECT_EQ(tags->get("other"), nullptr);
	EXPECT_EQ(tags->get("tag_hea"), nullptr);

	// halfway: positions blend, rotations slerp, names stay key frame 0's
	mesh->setInterpolationShift(1, 0);
	tags = mesh->getTagList(2, 255, 0, 3);
	EXPECT_EQ(tags->Entries[0].Position, core::vector3df(2, 4, 3));
	EXPECT_STREQ(tags->Entries[0].Name.c_str(), "tag_head");
	// from no turn toward the quarter turn about Z that takes Y to X: an eighth turn
	const f32 h = std::sin(3.1415927f / 8);
	EXPECT_TRUE(tags->Entries[2].Rotation.equals(core::quaternion(0, 0, -h, std::cos(3.1415927f / 8)), 1e-6f));
	EXPECT_EQ(mesh->getTagList(2, 255, 0, 3), tags);
	mesh->drop();
}

TEST_F(MD3MeshFileTest, ModelWithoutKeyFramesGivesItsBuffersUntouched)
{
	Md3Model m = kvtest::makeMd3(3, 1, 0);
	m.numTags = 4;
	CAnimatedMeshMD3* mesh = load(m);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getFrameCount(), 0u);
	for (s32 f : {0, 1, -1, 7})
	{
		IMesh* frame = mesh->getMesh(f, 255, 0, -1);
		ASSERT_EQ(frame->getMeshBufferCount(), 1u);
		EXPECT_EQ(vertex(frame, 2).Pos, core::vector3df(0, 0, 0));
		EXPECT_EQ(mesh->getTagList(f, 255, 0, -1)->Entries.size(), 0u);
	}
	mesh->drop();
}

TEST_F(MD3MeshFileTest, DamagedCountsAndOffsetsAreRefusedOrCut)
{
	const Md3Model good = [] {
		Md3Model m = kvtest::makeMd3(4, 2, 2);
		m.surfaces.push_back(m.surfaces[0]);
		m.tags = {{kvtest::Md3Tag()}, {kvtest::Md3Tag()}};
		return m;
	}();
	struct Case
	{
		const char* name;
		void (*damage)(Md3Model&);
		int surfaces; // -1: refused
	} cases[] = {
		{"negative frames", [](Md3Model& m) { m.numFrames = 0xFFFFFFFF; }, -1},
		{"negative tags", [](Md3Model& m) { m.numTags = 0x80000000; }, -1},
		{"negative surfaces", [](Md3Model& m) { m.numSurfaces = 0xFFFFFFFF; }, -1},
		{"tags past the file", [](Md3Model& m) { m.numTags = 1000; }, -1},
		{"tag offset past the file", [](Md3Model& m) { m.offsetTags = 0x7FFFFFF0; }, -1},
		{"more surfaces than the file has", [](Md3Model& m) { m.numSurfaces = 50; }, 2},
		{"first surface past the file", [](Md3Model& m) { m.offsetSurfaces = 0x7FFFFFF0; }, 0},
		{"surface offset negative", [](Md3Model& m) { m.offsetSurfaces = 0xFFFFFF00; }, 0},
		{"surface not advancing", [](Md3Model& m) { m.surfaces[0].offsetEnd = 0; }, 0},
		{"surface advancing less than its header", [](Md3Model& m) { m.surfaces[0].offsetEnd = 107; }, 0},
		{"vertices past the file", [](Md3Model& m) { m.surfaces[1].numVertices = 0x10000000; }, 1},
		{"negative vertices", [](Md3Model& m) { m.surfaces[1].numVertices = 0xFFFFFFFF; }, 1},
		{"vertex table past the file", [](Md3Model& m) { m.surfaces[1].offsetVertices = 0x7FFFFF00; }, 1},
		{"triangles past the file", [](Md3Model& m) { m.surfaces[0].numTriangles = 0x40000000; }, 0},
		{"shaders past the file", [](Md3Model& m) { m.surfaces[0].numShaders = 70000; }, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Md3Model m = good;
		c.damage(m);
		CAnimatedMeshMD3* mesh = load(m);
		if (c.surfaces < 0)
		{
			EXPECT_EQ(mesh, nullptr);
			continue;
		}
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMesh(1)->getMeshBufferCount(), (u32)c.surfaces);
		mesh->drop();
	}
}

TEST_F(MD3MeshFileTest, SurfacesSharingTablesCopyNoMoreThanTheFileHolds)
{
	const auto le32At = [](const std::string& b, size_t at) {
		u32 v = 0;
		for (int i = 3; i >= 0; --i)
			v = v << 8 | (u8)b[at + i];
		return (s32)v;
	};
	const auto putLe32 = [](std::string& b, size_t at, s32 value) {
		for (int i = 0; i < 4; ++i)
			b[at + i] = (char)(((u32)value >> (8 * i)) & 0xFF);
	};
	// one surface of 2,000 vertices in 2 key frames, then headers that each point
	// back at its tables
	const u32 extra = 60;
	std::string bytes = kvtest::writeMd3(kvtest::makeMd3(2000, 3, 2));
	const size_t first = (size_t)le32At(bytes, 100);
	const std::string header = bytes.substr(first, 108);
	putLe32(bytes, 84, (s32)(1 + extra));
	for (u32 k = 0; k < extra; ++k)
	{
		const s32 back = (s32)(bytes.size() - first);
		std::string copy = header;
		for (size_t field : {88, 92, 96, 100})
			putLe32(copy, field, le32At(header, field) - back);
		putLe32(copy, 104, 108);
		bytes += copy;
	}
	// the shared tables take 2,000 x (8 + 2 x 8) bytes: the file has room for one copy
	ASSERT_LT(bytes.size(), 2u * 2000 * 24);
	CAnimatedMeshMD3* mesh = load(bytes);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getOriginalMesh()->Surfaces.size(), 1u);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 2000u);
	CAnimatedMeshMD3* plain = load(kvtest::makeMd3(2000, 3, 2));
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(vertex(mesh->getMesh(0), 7).Pos, vertex(plain->getMesh(0), 7).Pos);
	EXPECT_TRUE(logged("MD3 Loader: Surface does not fit the file."));
	plain->drop();
	mesh->drop();
}

TEST_F(MD3MeshFileTest, TrianglesNamingMissingVerticesAreDropped)
{
	Md3Model m = kvtest::makeMd3(4, 2, 1);
	m.surfaces[0].triangles = {{0, 1, 2}, {0, 4, 1}, {-1, 1, 2}, {3, 2, 1}, {0, 70000, 1}};
	CAnimatedMeshMD3* mesh = load(m);
	ASSERT_NE(mesh, nullptr);
	IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(0);
	EXPECT_EQ(std::vector<u16>(b->getIndices(), b->getIndices() + b->getIndexCount()),
		std::vector<u16>({0, 1, 2, 3, 2, 1}));
	mesh->drop();

	// a surface of more than 65,536 vertices keeps only the triangles 16 bits reach
	Md3Model big = kvtest::makeMd3(70000, 1, 1);
	big.surfaces[0].triangles = {{0, 1, 2}, {65535, 65534, 0}, {65536, 0, 1}};
	CAnimatedMeshMD3* wide = load(big);
	ASSERT_NE(wide, nullptr);
	EXPECT_EQ(wide->getMesh(0)->getMeshBuffer(0)->getIndexCount(), 6u);
	wide->drop();
}

TEST_F(MD3MeshFileTest, CutAndOversizedFilesStayInsideTheirBytes)
{
	Md3Model m = kvtest::makeMd3(4, 2, 3);
	const float up[3] = {0, 0, 1};
	m.tags = {{tag("a", 1, 2, 3, up)}, {tag("a", 1, 2, 3, up)}, {tag("a", 1, 2, 3, up)}};
	const std::string bytes = kvtest::writeMd3(m);
	for (size_t n = 0; n < bytes.size(); n += 5)
	{
		SCOPED_TRACE(n);
		CAnimatedMeshMD3* cut = load(bytes.substr(0, n));
		if (!cut)
			continue;
		// whatever survives the cut is whole
		for (s32 f : {0, 1, 2, 11, -1})
		{
			IMesh* frame = cut->getMesh(f, 255, 0, -1);
			for (u32 i = 0; i < frame->getMeshBufferCount(); ++i)
				for (u32 k = 0; k < frame->getMeshBuffer(i)->getIndexCount(); ++k)
					EXPECT_LT(frame->getMeshBuffer(i)->getIndices()[k], frame->getMeshBuffer(i)->getVertexCount());
		}
		cut->drop();
	}
	CAnimatedMeshMD3* longer = load(bytes + std::string(5000, '\x7f'));
	ASSERT_NE(longer, nullptr);
	EXPECT_EQ(longer->getMesh(0)->getMeshBufferCount(), 1u);
	longer->drop();
}

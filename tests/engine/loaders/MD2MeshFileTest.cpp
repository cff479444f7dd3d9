// MD2 key-frame models: read through the scene manager, frame numbering, loops and
// blending, frame-name animations, and the files the reader refuses.
#include "engine/loaders/CAnimatedMeshMD2.h"
#include "engine/loaders/CMD2MeshFileLoader.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tools/writers/MeshFileWriters/Md2Writer.h"

using namespace ruv;
using namespace ruv::scene;
using kvtest::Md2Model;

namespace
{

class MD2MeshFileTest : public kvtest::MeshFileTest
{
protected:
	CAnimatedMeshMD2* load(const Md2Model& model)
	{
		return load(kvtest::writeMd2(model));
	}
	CAnimatedMeshMD2* load(const std::string& bytes)
	{
		CMD2MeshFileLoader loader;
		return static_cast<CAnimatedMeshMD2*>(loadWith(&loader, bytes, "mem.md2"));
	}
	static const video::S3DVertex& vertex(IMesh* mesh, u32 i)
	{
		return static_cast<const video::S3DVertex*>(mesh->getMeshBuffer(0)->getVertices())[i];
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

//! Frame f keeps vertex 1 at file x = 1 + f, so its blended X tells the key frames mixed.
f32 vertexOneX(IMesh* mesh)
{
	return static_cast<const video::S3DVertex*>(mesh->getMeshBuffer(0)->getVertices())[1].Pos.X;
}

} // namespace

TEST_F(MD2MeshFileTest, ReadsTrianglesWithExchangedAxesThroughGetMesh)
{
	Md2Model m = kvtest::makeMd2(3, 1, 2);
	m.skinWidth = 8;
	m.skinHeight = 4;
	m.frames[0].scale[0] = 2;
	m.frames[0].translate[2] = 10;
	m.frames[0].vertices[2] = {3, 4, 5, 0};
	m.texcoords[2] = {-1, 3};
	const std::string path = put("model.md2", kvtest::writeMd2(m));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), EAMT_MD2);
	EXPECT_EQ(mesh->getFrameCount(), 8u);
	IMesh* frame0 = mesh->getMesh(0, 255, 0, 0);
	ASSERT_EQ(frame0->getMeshBufferCount(), 1u);
	IMeshBuffer* b = frame0->getMeshBuffer(0);
	ASSERT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(std::vector<u16>(b->getIndices(), b->getIndices() + 3), std::vector<u16>({0, 1, 2}));
	// file (3 * 2, 4, 5 + 10) becomes (x, z, y); the normal table's first entry likewise
	EXPECT_EQ(vertex(frame0, 2).Pos, core::vector3df(6, 15, 4));
	EXPECT_EQ(vertex(frame0, 2).Normal, core::vector3df(-0.525731f, 0.850651f, 0.f));
	EXPECT_EQ(vertex(frame0, 2).TCoords, core::vector2df(-0.5f / 8, 3.5f / 4));
	EXPECT_EQ(vertex(frame0, 2).Color, video::SColor(255, 255, 255, 255));
	EXPECT_EQ(mesh->getMeshBuffer(7), b);
}

TEST_F(MD2MeshFileTest, FrameNamesMakeAnimationsAtSevenFramesPerSecond)
{
	Md2Model m = kvtest::makeMd2(3, 1, 0);
	const char* names[] = {"stand01", "stand02", "run1", "run2", "pain", "pain2", "", "1a", "2b", "run3"};
	for (const char* name : names)
	{
		kvtest::Md2Frame f;
		f.name = name;
		f.vertices.assign(3, {0, 0, 0, 0});
		m.frames.push_back(f);
	}
	CAnimatedMeshMD2* mesh = load(m);
	ASSERT_NE(mesh, nullptr);
	// the empty name joins nothing, the digits-first names make one empty-named animation,
	// and run comes back as an animation of its own
	ASSERT_EQ(mesh->getAnimationCount(), 5);
	const char* expected[] = {"stand", "run", "pain", "", "run"};
	for (int i = 0; i < 5; ++i)
		EXPECT_STREQ(mesh->getAnimationName(i), expected[i]);
	EXPECT_EQ(mesh->getAnimationName(-1), nullptr);
	EXPECT_EQ(mesh->getAnimationName(5), nullptr);

	s32 begin = -7, end = -7, fps = -7;
	EXPECT_TRUE(mesh->getFrameLoop("run", begin, end, fps));
	EXPECT_EQ(begin, 8);
	EXPECT_EQ(end, 15);
	EXPECT_EQ(fps, 28);
	EXPECT_TRUE(mesh->getFrameLoop("pain", begin, end, fps));
	EXPECT_EQ(begin, 16);
	EXPECT_EQ(end, 23);
	begin = end = fps = -7;
	EXPECT_FALSE(mesh->getFrameLoop("Run", begin, end, fps));
	EXPECT_FALSE(mesh->getFrameLoop(nullptr, begin, end, fps));
	EXPECT_EQ(begin, -7);

	// the standard table whatever the file has
	mesh->getFrameLoop(EMAT_RUN, begin, end, fps);
	EXPECT_EQ(begin, 160);
	EXPECT_EQ(end, 183);
	EXPECT_EQ(fps, 40);
	begin = end = fps = -7;
	mesh->getFrameLoop((EMD2_ANIMATION_TYPE)21, begin, end, fps);
	mesh->getFrameLoop((EMD2_ANIMATION_TYPE)-1, begin, end, fps);
	EXPECT_EQ(begin, -7);
	mesh->drop();
}

TEST_F(MD2MeshFileTest, FramesBlendKeyFramesWithinTheirLoop)
{
	// ten key frames; vertex 1 of key frame k lies at X = 1 + k
	CAnimatedMeshMD2* mesh = load(kvtest::makeMd2(3, 1, 10));
	ASSERT_NE(mesh, nullptr);
	struct Case
	{
		s32 frame, start, end;
		f32 x;
	} cases[] = {
		{6, 0, 39, 2.5f},     // key frames 1 and 2 at 0.5
		{39, 0, 39, 1.f + 9 * 0.25f}, // 9 toward the loop's first key frame at 0.75
		{5, 8, 8, 2.f},       // equal ends: key frame 1 as it is
		{41, 0, 39, 1.25f},   // 41 mod 40 is frame 1
		{40, -1, -1, 10.f},   // key frame 10 held at the last, 9
		{40, 3, 3, 10.f},     // equal ends past the last key frame: the last
		{7, -9, 4, 1.25f},    // wraps to a negative loop start: key frame 0
		{-1, 0, 39, 4.75f},   // taken as unsigned: 0xFFFFFFFF mod 40 is 15
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.frame);
		EXPECT_FLOAT_EQ(vertexOneX(mesh->getMesh(c.frame, 255, c.start, c.end)), c.x);
	}
	// the box blends the key frames' boxes; after loading it held the origin
	mesh->getMesh(2, 255, 0, 39);
	EXPECT_FLOAT_EQ(mesh->getBoundingBox().maxCorner.X, 2.5f);
	EXPECT_FLOAT_EQ(mesh->getBoundingBox().minCorner.Y, 0.5f);
	mesh->drop();

	CAnimatedMeshMD2* away = load([] {
		Md2Model m = kvtest::makeMd2(3, 1, 2);
		for (auto& f : m.frames)
			f.translate[0] = 50;
		return m;
	}());
	ASSERT_NE(away, nullptr);
	EXPECT_EQ(away->getBoundingBox().minCorner, core::vector3df(0, 0, 0));
	EXPECT_EQ(away->getBoundingBox().maxCorner, core::vector3df(53, 1, 2));
	away->drop();
}

TEST_F(MD2MeshFileTest, SoundDefaultsForOddButReadableFiles)
{
	// no key frames: an empty buffer, never a division by zero
	CAnimatedMeshMD2* none = load(kvtest::makeMd2(3, 1, 0));
	ASSERT_NE(none, nullptr);
	EXPECT_EQ(none->getFrameCount(), 0u);
	for (s32 f : {0, 1, 7, -1})
	{
		EXPECT_EQ(none->getMesh(f)->getMeshBuffer(0)->getVertexCount(), 0u);
		EXPECT_EQ(none->getMesh(f)->getMeshBuffer(0)->getIndexCount(), 0u);
	}
	none->drop();

	// a normal index past the table gives the up normal; a skin side of 0 a scale of 1
	Md2Model m = kvtest::makeMd2(3, 1, 1);
	m.frames[0].vertices[0][3] = 200;
	m.skinWidth = 0;
	m.skinHeight = 0;
	m.texcoords[0] = {2, 3};
	CAnimatedMeshMD2* odd = load(m);
	ASSERT_NE(odd, nullptr);
	IMesh* f = odd->getMesh(0);
	EXPECT_EQ(vertex(f, 0).Normal, core::vector3df(0, 1, 0));
	EXPECT_EQ(vertex(f, 0).TCoords, core::vector2df(2.5f, 3.5f));
	odd->drop();
}

TEST_F(MD2MeshFileTest, RefusesDamagedFilesWithAMessage)
{
	const Md2Model good = kvtest::makeMd2(4, 2, 2);
	struct Case
	{
		const char* name;
		void (*damage)(Md2Model&);
		const char* message;
	} cases[] = {
		{"magic", [](Md2Model& m) { m.magic = "IDP3"; }, "MD2 Loader: Wrong file header"},
		{"version 7", [](Md2Model& m) { m.version = 7; }, "MD2 Loader: Wrong file header"},
		{"no texture coordinates", [](Md2Model& m) { m.texcoords.clear(); }, "MD2 Loader: Error reading TextureCoords."},
		{"no triangles", [](Md2Model& m) { m.triangles.clear(); }, "MD2 Loader: Error reading triangles."},
		{"frame over the buffer", [](Md2Model& m) { m.frameSize = 8324; }, "MD2 Loader: Counts"},
		{"frame too small", [](Md2Model& m) { m.frameSize = 40 + 4 * 3; }, "MD2 Loader: Counts"},
		{"negative vertices", [](Md2Model& m) { m.numVertices = 0xFFFFFFFF; }, "MD2 Loader: Counts"},
		{"vertices past the frame buffer, no frames", [](Md2Model& m) {
			 m.frames.clear();
			 m.numVertices = 0x7FFFFFFF;
		 }, "MD2 Loader: Counts"},
		{"negative frames", [](Md2Model& m) { m.numFrames = 0x80000000; }, "MD2 Loader: Counts"},
		{"frames past the file", [](Md2Model& m) { m.numFrames = 3; }, "MD2 Loader: Counts"},
		{"triangles past the file", [](Md2Model& m) { m.numTriangles = 1000; }, "MD2 Loader: Counts"},
		{"vertex index", [](Md2Model& m) { m.triangles[1][2] = 4; }, "MD2 Loader: Triangle index"},
		{"texture coordinate index", [](Md2Model& m) { m.triangles[0][5] = 9; }, "MD2 Loader: Triangle index"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Log.clear();
		Md2Model m = good;
		c.damage(m);
		EXPECT_EQ(load(m), nullptr);
		EXPECT_TRUE(logged(c.message));
	}
	// more triangles than 16-bit indices reach
	Md2Model many = kvtest::makeMd2(4, 21846, 1);
	EXPECT_EQ(load(many), nullptr);
	many.triangles.pop_back();
	CAnimatedMeshMD2* most = load(many);
	ASSERT_NE(most, nullptr);
	EXPECT_EQ(most->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 65535u);
	most->drop();

	// every cut of a good file is refused or read within its bytes
	const std::string bytes = kvtest::writeMd2(good);
	for (size_t n = 0; n < bytes.size(); n += 7)
	{
		CAnimatedMeshMD2* cut = load(bytes.substr(0, n));
		EXPECT_EQ(cut, nullptr) << n;
		if (cut)
			cut->drop();
	}
	CAnimatedMeshMD2* longer = load(bytes + std::string(5000, '\x7f'));
	ASSERT_NE(longer, nullptr);
	longer->drop();
}

// LMTS files: subsets into buffers with textures and lightmaps found by their ordinals,
// the texture path, damaged sections and ranges.
#include "engine/loaders/CLMTSMeshFileLoader.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/MeshFileWriters/LmtsWriter.h"
#include "tools/writers/TgaWriter.h"

#include <cctype>

using namespace ruv;
using namespace ruv::scene;
using namespace kvtest;

namespace
{

class LMTSMeshFileTest : public MeshFileTest
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Files.Path.empty());
		Folder = Files.Path;
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) SoftwareTextureDriver(FileSystem, 64, 64);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	IAnimatedMesh* load(const LmtsFile& f)
	{
		CLMTSMeshFileLoader loader(FileSystem, Driver, Smgr->getParameters());
		return loadWith(&loader, writeLmts(f), "mem.lmts");
	}
	static const video::S3DVertex2TCoords& vertex(IMeshBuffer* b, u32 i)
	{
		return static_cast<const video::S3DVertex2TCoords*>(b->getVertices())[i];
	}
	void setPath(const std::string& path) { Smgr->getParameters()->setAttribute("LMTS_TexturePath", path.c_str()); }
};

} // namespace

TEST_F(LMTSMeshFileTest, SubsetsTakeTexturesAndLightmapsByTheirOrdinals)
{
	for (const char* name : {"a.tga", "lm.tga", "b.tga"})
		put(name, tgaFile(2, 2, 60, 60, 60));
	setPath(Folder + "/");
	LmtsFile f;
	// ordinals: a 0, lm 0, b 1, gone 2
	f.textures = {{"a.tga", 0}, {"lm.tga", 1}, {"b.tga", 0}, {"gone.tga", 0}};
	const uint32_t first = addLmtsSquare(f, 0, 0, 1);
	addLmtsSquare(f, 5, 0, 1);
	f.vertices[0].pos[2] = 2; // a triangle off the plane
	f.subsets = {{first, 2, 0, 1}, {2, 2, 2, 9}, {2, 1, 1, 0}, {0, 1, 3, 1}, {1, 0, 0, 1}};
	CapturingLogger log;
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), EAMT_LMTS);
	EXPECT_TRUE(log.contains("LMTS WARNING: Texture does not exist: " + Folder + "/gone.tga", ELL_WARNING));
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 5u);
	const std::string a = lower(Folder + "/a.tga"), b = lower(Folder + "/b.tga"), lm = lower(Folder + "/lm.tga");
	const struct
	{
		std::string layer0, layer1;
		video::E_MATERIAL_TYPE type;
		u32 vertices;
	} expected[] = {
		{a, lm, video::EMT_LIGHTMAP, 6},
		// a lightmap index past the records: solid
		{b, "(none)", video::EMT_SOLID, 6},
		// indices naming a record of the other kind give nothing
		{"(none)", "(none)", video::EMT_SOLID, 3},
		// a texture that is not there leaves layer 0 empty
		{"(none)", lm, video::EMT_LIGHTMAP, 3},
		{a, lm, video::EMT_LIGHTMAP, 0},
	};
	for (u32 i = 0; i < 5; ++i)
	{
		IMeshBuffer* buf = m->getMeshBuffer(i);
		EXPECT_EQ(textureName(buf->getMaterial().getTexture(0)), expected[i].layer0) << i;
		EXPECT_EQ(textureName(buf->getMaterial().getTexture(1)), expected[i].layer1) << i;
		EXPECT_EQ(buf->getMaterial().getMaterialType(), expected[i].type) << i;
		EXPECT_FALSE(buf->getMaterial().getFlag(video::EMF_LIGHTING));
		EXPECT_EQ(buf->getVertexCount(), expected[i].vertices) << i;
	}
	IMeshBuffer* buf = m->getMeshBuffer(0);
	EXPECT_EQ(std::vector<u16>(buf->getIndices(), buf->getIndices() + 6), std::vector<u16>({0, 1, 2, 3, 4, 5}));
	for (u32 i = 0; i < 6; ++i)
	{
		const LmtsVertex& src = f.vertices[i];
		const video::S3DVertex2TCoords& v = vertex(buf, i);
		EXPECT_EQ(v.Pos, core::vector3df(src.pos[0], src.pos[1], src.pos[2]));
		EXPECT_EQ(v.TCoords, core::vector2df(src.tc[0], src.tc[1]));
		EXPECT_EQ(v.TCoords2, core::vector2df(src.lm[0], src.lm[1]));
		EXPECT_EQ(v.Color, video::SColor(255, 255, 255, 255));
	}
	// (p2 - p0) x (p1 - p0) of the flat, clockwise second triangle points up
	EXPECT_TRUE(vertex(buf, 3).Normal.equals(core::vector3df(0, 0, 1)));
	EXPECT_NEAR(vertex(buf, 0).Normal.getLength(), 1.f, 1e-6f);
	EXPECT_EQ(vertex(buf, 0).Normal, vertex(buf, 2).Normal);
	// the empty subset's zero box takes part in the union
	EXPECT_EQ(m->getMeshBuffer(4)->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	EXPECT_EQ(m->getBoundingBox(), core::aabbox3df(-1, -1, 0, 6, 1, 2));
	mesh->drop();
}

TEST_F(LMTSMeshFileTest, TexturePathIsPutBeforeTheNameAsItStands)
{
	LmtsFile f;
	f.textures = {{"wall.png", 0}};
	addLmtsSquare(f, 0, 0, 1);
	f.subsets = {{0, 2, 0, 0}};
	for (const std::pair<std::string, std::string>& c :
		{std::make_pair(std::string("textures/"), std::string("textures/wall.png")),
			std::make_pair(std::string("textures"), std::string("textureswall.png"))})
	{
		setPath(c.first);
		CapturingLogger log;
		IAnimatedMesh* mesh = load(f);
		ASSERT_NE(mesh, nullptr);
		EXPECT_TRUE(log.contains("LMTS WARNING: Texture does not exist: " + c.second, ELL_WARNING)) << c.second;
		mesh->drop();
	}
}

TEST_F(LMTSMeshFileTest, DegenerateAndEmptyFiles)
{
	LmtsFile f;
	IAnimatedMesh* empty = load(f);
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getMesh(0)->getMeshBufferCount(), 0u);
	EXPECT_EQ(empty->getMesh(0)->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	empty->drop();

	f.vertices.resize(3);
	for (LmtsVertex& v : f.vertices)
		v.pos[0] = v.pos[1] = v.pos[2] = 4;
	f.subsets = {{0, 1, 0, 0}};
	IAnimatedMesh* flat = load(f);
	ASSERT_NE(flat, nullptr);
	EXPECT_EQ(vertex(flat->getMesh(0)->getMeshBuffer(0), 0).Normal, core::vector3df(0, 0, 0));
	// no texture records: the indices name nothing, the buffer is solid
	EXPECT_EQ(flat->getMesh(0)->getMeshBuffer(0)->getMaterial().getMaterialType(), video::EMT_SOLID);
	flat->drop();

	// without a driver or file system nothing is looked up: the type stays
	CLMTSMeshFileLoader bare(nullptr, nullptr, nullptr);
	IAnimatedMesh* untextured = loadWith(&bare, writeLmts(f), "x.lmts");
	ASSERT_NE(untextured, nullptr);
	EXPECT_EQ(untextured->getMesh(0)->getMeshBuffer(0)->getMaterial().getMaterialType(), video::EMT_LIGHTMAP);
	untextured->drop();
}

TEST_F(LMTSMeshFileTest, WrongSectionsAndCountsPastTheFileFail)
{
	LmtsFile good;
	good.textures = {{"a.tga", 0}};
	addLmtsSquare(good, 0, 0, 1);
	good.subsets = {{0, 2, 0, 0}};
	std::vector<std::pair<LmtsFile, std::string>> cases;
	const char* messages[] = {"LMTS ERROR: wrong header magic id!", "LMTS ERROR: wrong texture magic id!",
		"LMTS ERROR: wrong subset magic id!", "LMTS ERROR: wrong triangle magic id!"};
	for (int i = 0; i < 4; ++i)
	{
		LmtsFile f = good;
		f.tags[i] = "XXXX";
		cases.push_back({f, messages[i]});
	}
	LmtsFile f = good;
	f.textureCount = 0xFFFF;
	cases.push_back({f, messages[2]});
	f = good;
	f.subsetCount = 0xFFFF;
	cases.push_back({f, messages[3]});
	for (const auto& c : cases)
	{
		CapturingLogger log;
		EXPECT_EQ(load(c.first), nullptr) << c.second;
		EXPECT_TRUE(log.contains(c.second, ELL_ERROR)) << c.second;
	}
	CLMTSMeshFileLoader loader(FileSystem, Driver, nullptr);
	CapturingLogger log;
	EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST_F(LMTSMeshFileTest, RangesAreClampedToTheTrianglesThere)
{
	LmtsFile f;
	addLmtsSquare(f, 0, 0, 1);
	addLmtsSquare(f, 3, 0, 1);
	// more triangles promised than stored; ranges past the end, also through 32-bit overflow
	f.triangleCount = 1000000;
	f.subsets = {{3, 5, 0, 0}, {0xFFFFFFFF, 2, 0, 0}, {9, 1, 0, 0}, {0, 0xFFFFFFFF, 0, 0}};
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 4u);
	const u32 expected[] = {3, 0, 0, 12};
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(m->getMeshBuffer(i)->getVertexCount(), expected[i]) << i;
	mesh->drop();
}

TEST_F(LMTSMeshFileTest, SubsetsNamingTheSameTrianglesCopyNoMoreThanTheFileHolds)
{
	LmtsFile f;
	f.vertices.resize(300 * 3);
	for (size_t i = 0; i < f.vertices.size(); ++i)
		f.vertices[i].pos[0] = (float)i;
	// 200 subsets of twelve bytes, each naming all 300 triangles
	f.subsets.assign(200, {0, 300, 0, 0});
	const std::string bytes = writeLmts(f);
	const u32 room = (u32)(bytes.size() / 84);
	ASSERT_LT(room, 2u * 300);
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	// every subset keeps its buffer; the copies end where the file's bytes do
	ASSERT_EQ(m->getMeshBufferCount(), 200u);
	u32 copied = 0;
	for (u32 i = 0; i < m->getMeshBufferCount(); ++i)
		copied += m->getMeshBuffer(i)->getVertexCount() / 3;
	EXPECT_EQ(copied, room);
	EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), 900u);
	EXPECT_EQ(vertex(m->getMeshBuffer(1), 5).Pos.X, 5.f);
	EXPECT_EQ(m->getMeshBuffer(2)->getVertexCount(), 0u);
	mesh->drop();
}

TEST_F(LMTSMeshFileTest, LargeSubsetsGoOnInFurtherBuffersWithTheSameMaterial)
{
	put("a.tga", tgaFile(2, 2, 60, 60, 60));
	put("l.tga", tgaFile(2, 2, 60, 60, 60));
	setPath(Folder + "/");
	LmtsFile f;
	f.textures = {{"a.tga", 0}, {"l.tga", 1}};
	f.vertices.resize(30000 * 3);
	f.subsets = {{0, 30000, 0, 1}};
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 2u);
	EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), 21845u * 3);
	EXPECT_EQ(m->getMeshBuffer(1)->getVertexCount(), (30000u - 21845u) * 3);
	for (u32 i = 0; i < 2; ++i)
	{
		IMeshBuffer* b = m->getMeshBuffer(i);
		EXPECT_EQ(b->getIndices()[b->getIndexCount() - 1], b->getVertexCount() - 1);
		EXPECT_EQ(textureName(b->getMaterial().getTexture(0)), lower(Folder + "/a.tga"));
		EXPECT_EQ(textureName(b->getMaterial().getTexture(1)), lower(Folder + "/l.tga"));
		EXPECT_EQ(b->getMaterial().getMaterialType(), video::EMT_LIGHTMAP);
	}
	mesh->drop();
}

TEST_F(LMTSMeshFileTest, CutFilesNeverReadPastTheirEnd)
{
	LmtsFile f;
	f.textures = {{"a.tga", 0}, {"l.tga", 1}};
	addLmtsSquare(f, 0, 0, 1);
	f.subsets = {{0, 2, 0, 1}, {1, 1, 1, 0}};
	const std::string bytes = writeLmts(f);
	CLMTSMeshFileLoader loader(FileSystem, Driver, Smgr->getParameters());
	CapturingLogger log;
	for (size_t n = 0; n <= bytes.size(); ++n)
	{
		IAnimatedMesh* mesh = loadWith(&loader, bytes.substr(0, n), "x.lmts");
		// a cut inside the triangles keeps the whole ones before it
		EXPECT_EQ(mesh != nullptr, n >= bytes.size() - 2 * 3 * 28) << n;
		if (mesh)
			mesh->drop();
	}
}

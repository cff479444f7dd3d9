// LightWave objects: the three variants, points, polygons and their fans, tags, UV maps,
// clips, surfaces with their colours, flags and textures, and damaged chunks.
#include "engine/loaders/CLWOMeshFileLoader.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/MeshFileWriters/LwoWriter.h"
#include "tools/writers/TgaWriter.h"

#include <cctype>
#include <sys/stat.h>

using namespace ruv;
using namespace ruv::scene;
using namespace kvtest;

namespace
{

const std::vector<std::vector<float>> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

class LWOMeshFileTest : public MeshFileTest
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Files.Path.empty());
		Folder = Files.Path;
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) SoftwareTextureDriver(FileSystem, 64, 64);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
		Loader = new (EMH_DEFAULT) CLWOMeshFileLoader(Smgr, FileSystem);
	}
	void TearDown() override
	{
		Loader->drop();
		MeshFileTest::TearDown();
	}
	IAnimatedMesh* load(const std::string& bytes, const std::string& name = "model.lwo")
	{
		const std::string path = put(name, bytes);
		io::IReadFile* file = FileSystem->createAndOpenFile(path.c_str());
		EXPECT_NE(file, nullptr);
		IAnimatedMesh* mesh = file ? Loader->createMesh(file) : nullptr;
		if (file)
			file->drop();
		return mesh;
	}
	static const video::S3DVertex& vertex(IMeshBuffer* b, u32 i)
	{
		return static_cast<const video::S3DVertex*>(b->getVertices())[i];
	}
	static std::vector<u16> indices(IMeshBuffer* b)
	{
		return std::vector<u16>(b->getIndices(), b->getIndices() + b->getIndexCount());
	}

	CLWOMeshFileLoader* Loader = nullptr;
};

} // namespace

TEST_F(LWOMeshFileTest, HeadersAndTheEmptySurface)
{
	IAnimatedMesh* mesh = load(writeLwo("LWO2", lwoTags({"only"})));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), EAMT_3DS);
	EXPECT_EQ(mesh->getFrameCount(), 1u);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 0u);
	EXPECT_EQ(mesh->getMesh(0)->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	mesh->drop();
	for (const std::string& bad : {writeLwo("LWO3", ""), std::string("FORX") + lwoBE32(4) + "LWO2", std::string("FO")})
		EXPECT_EQ(load(bad), nullptr);
	EXPECT_TRUE(Loader->isALoadableFileExtension("a.lwo.bak"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("MODEL.LWO"));
}

TEST_F(LWOMeshFileTest, Lwo2PolygonsBecomeFansWithTheirSurfaceAndUVs)
{
	// a quad, a triangle given with flag bits in its count word, a line, a second layer of
	// points replacing the first, and a UV map with one entry in the four-byte form and
	// one point without an entry; a later map of the same name keeps the first's number,
	// so its entry does not reach the surface bound to the name
	const std::string chunks = lwoTags({"first", "second"}) + lwoPoints({{9, 9, 9}}) + lwoPoints(square) +
		lwoChunk("VMAP", "TXUV" + lwoBE16(2) + lwoString("uv") + lwoVX(0) + lwoF32(0.5f) + lwoF32(0.25f) +
				lwoVX(2, true) + lwoF32(1) + lwoF32(1)) +
		lwoChunk("POLS", "FACE" + lwoBE16(4) + lwoVX(0) + lwoVX(1) + lwoVX(2) + lwoVX(3) + lwoBE16(0x8003) + lwoVX(0) +
				lwoVX(1) + lwoVX(3) + lwoBE16(2) + lwoVX(0) + lwoVX(2)) +
		lwoSurfaceTags({{0, 0}, {1, 1}, {2, 1}}) + lwoChunk("PTAG", "PART" + lwoVX(0) + lwoBE16(1)) +
		lwo2Surface("first", lwoSub("BLOK", lwoSub("IMAP", lwoString("\x80") + lwoSub("CHAN", "COLR")) +
				lwoSub("VMAP", lwoString("uv")))) +
		lwoChunk("VMAP", "TXUV" + lwoBE16(2) + lwoString("uv") + lwoVX(1, true) + lwoF32(0.75f) + lwoF32(0.5f));
	IAnimatedMesh* mesh = load(writeLwo("LWO2", chunks));
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 2u);
	IMeshBuffer* quad = m->getMeshBuffer(0);
	ASSERT_EQ(quad->getVertexCount(), 4u);
	EXPECT_EQ(indices(quad), std::vector<u16>({0, 1, 2, 0, 2, 3}));
	EXPECT_EQ(vertex(quad, 2).Pos, core::vector3df(1, 1, 0));
	// (c - a) x (b - a) of a counter-clockwise quad points down
	EXPECT_EQ(vertex(quad, 0).Normal, core::vector3df(0, 0, -1));
	EXPECT_EQ(vertex(quad, 0).TCoords, core::vector2df(0.5f, 0.25f));
	EXPECT_EQ(vertex(quad, 1).TCoords, core::vector2df(0, 0));
	EXPECT_EQ(vertex(quad, 2).TCoords, core::vector2df(1, 1));
	EXPECT_EQ(vertex(quad, 0).Color, video::SColor(255, 255, 255, 255));
	IMeshBuffer* second = m->getMeshBuffer(1);
	ASSERT_EQ(second->getVertexCount(), 5u);
	EXPECT_EQ(indices(second), std::vector<u16>({0, 1, 2}));
	EXPECT_EQ(m->getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 0));
	mesh->drop();

}

TEST_F(LWOMeshFileTest, LwobPolygonsWithDetailAndSurfaces)
{
	// polygon 1 on surface 2 announces one detail polygon, which follows as an entry of its own
	const std::string pols = lwoBE16(3) + lwoBE16(0) + lwoBE16(1) + lwoBE16(2) + lwoBE16((uint16_t)-2) + lwoBE16(1) +
		lwoBE16(3) + lwoBE16(0) + lwoBE16(2) + lwoBE16(3) + lwoBE16(1);
	const std::string surf = lwoChunk("SURF", lwoString("b") + lwoSub("COLR", std::string("\xFF\x00\x00\x07", 4)) +
			lwoSub("GLOS", lwoBE16(64)) + lwoSub("FLAG", lwoBE16(0x100)) + lwoSub("DIFF", lwoBE16(128)));
	const std::string culled = lwoChunk("SURF", lwoString("a") + lwoSub("SIDE", lwoBE16(1)));
	for (const char* variant : {"LWOB", "LWLO"})
	{
		IAnimatedMesh* mesh = load(writeLwo(variant, lwoChunk("SRFS", lwoString("a") + lwoString("b")) +
					lwoPoints(square) + lwoChunk("POLS", pols) + surf + culled));
		ASSERT_NE(mesh, nullptr) << variant;
		IMesh* m = mesh->getMesh(0);
		ASSERT_EQ(m->getMeshBufferCount(), 2u);
		EXPECT_EQ(m->getMeshBuffer(0)->getVertexCount(), 3u);
		EXPECT_EQ(m->getMeshBuffer(1)->getVertexCount(), 3u);
		const video::SMaterial& b = m->getMeshBuffer(1)->getMaterial();
		EXPECT_EQ(b.getDiffuseColor(), video::SColor(255, 255, 0, 0));
		EXPECT_EQ(b.getAmbientColor(), video::SColor(255, 255, 0, 0));
		EXPECT_EQ(b.getShininess(), 4.f);
		EXPECT_FALSE(b.getFlag(video::EMF_BACK_FACE_CULLING));
		EXPECT_EQ(vertex(m->getMeshBuffer(1), 0).Color, video::SColor(255, 255, 0, 0));
		EXPECT_TRUE(m->getMeshBuffer(0)->getMaterial().getFlag(video::EMF_BACK_FACE_CULLING));
		mesh->drop();
	}
}

TEST_F(LWOMeshFileTest, Lwo2SurfaceColoursFlagsAndSides)
{
	const struct
	{
		std::string subChunks;
		video::SColor diffuse;
		f32 shininess;
		bool culling;
		bool wireframe;
	} cases[] = {
		{lwoSub("COLR", lwoF32(1) + lwoF32(0.5f) + lwoF32(0) + lwoVX(0)) + lwoSub("GLOS", lwoF32(0.4f) + lwoVX(0)),
			video::SColor(255, 255, 127, 0), 0.4f, true, false},
		// components past 0..1 are clamped
		{lwoSub("COLR", lwoF32(1.5f) + lwoF32(-2) + lwoF32(0.5f) + lwoVX(0)) + lwoSub("SIDE", lwoBE16(3)),
			video::SColor(255, 255, 0, 127), 0.f, false, false},
		{lwoSub("SIDE", lwoBE16(3)) + lwoSub("SIDE", lwoBE16(2)), video::SColor(255, 255, 255, 255), 0.f, false,
			false},
		// a line of flags only, followed by another sub-chunk that must still be read
		{lwoSub("LINE", lwoBE16(1)) + lwoSub("SIDE", lwoBE16(3)), video::SColor(255, 255, 255, 255), 0.f, false, true},
		// sub-chunks declaring more than their handlers read are passed by their size
		{lwoSub("SIDE", lwoBE16(3) + "junk") + lwoSub("GLOS", lwoF32(2) + lwoVX(0) + "xx"),
			video::SColor(255, 255, 255, 255), 2.f, false, false},
	};
	for (const auto& c : cases)
	{
		const std::string chunks = lwoTags({"s", "unused"}) + lwoPoints(square) + lwoFaces({{0, 1, 2}}) +
			lwoSurfaceTags({{0, 0}}) + lwo2Surface("s", c.subChunks) +
			lwo2Surface("unused", lwoSub("SIDE", lwoBE16(3)));
		IAnimatedMesh* mesh = load(writeLwo("LWO2", chunks));
		ASSERT_NE(mesh, nullptr);
		const video::SMaterial& m = mesh->getMesh(0)->getMeshBuffer(0)->getMaterial();
		EXPECT_EQ(m.getDiffuseColor(), c.diffuse);
		EXPECT_EQ(m.getShininess(), c.shininess);
		EXPECT_EQ(m.getFlag(video::EMF_BACK_FACE_CULLING), c.culling);
		EXPECT_EQ(m.getFlag(video::EMF_WIREFRAME), c.wireframe);
		// a surface no polygon was tagged with is not read
		EXPECT_TRUE(mesh->getMesh(0)->getMeshBuffer(1)->getMaterial().getFlag(video::EMF_BACK_FACE_CULLING));
		mesh->drop();
	}
}

TEST_F(LWOMeshFileTest, ImageBlocksAttachTexturesBySlot)
{
	mkdir((Folder + "/models").c_str(), 0700);
	for (const char* n : {"colour.tga", "trans.tga", "bump.tga", "models/wood.tga"})
		put(n, tgaFile(2, 2, 9, 9, 9));
	const std::string clips = lwoClip(7, Folder + "/colour.tga") + lwoClip(3, Folder + "/trans.tga") +
		lwoClip(1, Folder + "/bump.tga") + lwoClip(2, "C:\\maps\\wood.tga");
	const std::string geometry = lwoTags({"s"}) + lwoPoints(square) + lwoFaces({{0, 1, 2}}) + lwoSurfaceTags({{0, 0}});
	const struct
	{
		std::string blocks;
		video::E_MATERIAL_TYPE type;
		std::string layer0, layer1;
	} cases[] = {
		{lwo2ImageBlock("COLR", 1), video::EMT_SOLID, Folder + "/colour.tga", "(none)"},
		{lwo2ImageBlock("DIFF", 1), video::EMT_SOLID, "(none)", "(none)"},
		{lwo2ImageBlock("COLR", 1) + lwo2ImageBlock("TRAN", 2), video::EMT_TRANSPARENT_ADD_COLOR,
			Folder + "/trans.tga", Folder + "/colour.tga"},
		// a clip reference of 0 or past the clips changes nothing
		{lwo2ImageBlock("COLR", 0) + lwo2ImageBlock("TRAN", 9), video::EMT_SOLID, "(none)", "(none)"},
		// found beside the model after its written folder and bare name failed
		{lwo2ImageBlock("COLR", 4), video::EMT_SOLID, Folder + "/models/wood.tga", "(none)"},
	};
	for (const auto& c : cases)
	{
		IAnimatedMesh* mesh = load(writeLwo("LWO2", clips + geometry + lwo2Surface("s", c.blocks)), "models/chair.lwo");
		ASSERT_NE(mesh, nullptr);
		const video::SMaterial& m = mesh->getMesh(0)->getMeshBuffer(0)->getMaterial();
		EXPECT_EQ(m.getMaterialType(), c.type);
		EXPECT_EQ(textureName(m.getTexture(0)), c.layer0 == "(none)" ? c.layer0 : lower(c.layer0));
		EXPECT_EQ(textureName(m.getTexture(1)), c.layer1 == "(none)" ? c.layer1 : lower(c.layer1));
		mesh->drop();
	}

	// a bump map makes the buffer one of tangent vertices
	IAnimatedMesh* mesh = load(writeLwo("LWO2", clips + geometry + lwo2Surface("s", lwo2ImageBlock("COLR", 1) +
		lwo2ImageBlock("BUMP", 3))));
	ASSERT_NE(mesh, nullptr);
	IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(0);
	EXPECT_EQ(b->getVertexType(), video::EVT_TANGENTS);
	EXPECT_EQ(b->getMaterial().getMaterialType(), video::EMT_NORMAL_MAP_SOLID);
	EXPECT_EQ(textureName(b->getMaterial().getTexture(1)), lower(Folder + "/bump.tga"));
	EXPECT_EQ(b->getVertexCount(), 3u);
	mesh->drop();

	// for a model without a folder the third try is left out
	CapturingLogger log;
	mesh = loadWith(Loader, writeLwo("LWO2", clips + geometry + lwo2Surface("s", lwo2ImageBlock("COLR", 4))), "chair.lwo");
	ASSERT_NE(mesh, nullptr);
	EXPECT_TRUE(log.contains("Could not load texture: C:\\maps\\wood.tga", ELL_WARNING));
	mesh->drop();
}

TEST_F(LWOMeshFileTest, NumbersNamingNothingAreSkipped)
{
	const std::string chunks = lwoTags({"s"}) + lwoPoints(square) + lwoUVMap("uv", {{40, {1, 1}}, {1, {0.5f, 0.5f}}}) +
		lwoFaces({{0, 1, 2}, {0, 1, 9}, {2, 3, 0}}) + lwoSurfaceTags({{0, 0}, {7, 0}, {2, 5}}) +
		lwo2Surface("s", lwoSub("VMAP", lwoString("uv")) + lwoSub("IMAG", lwoBE16(3)));
	IAnimatedMesh* mesh = load(writeLwo("LWO2", chunks));
	ASSERT_NE(mesh, nullptr);
	IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(0);
	// polygon 1 names point 9; polygon 2's tag 5 names no surface and it stays on surface 0
	EXPECT_EQ(b->getVertexCount(), 6u);
	EXPECT_EQ(vertex(b, 1).TCoords, core::vector2df(0.5f, 0.5f));
	mesh->drop();

	// LWOB surface 0 and surface numbers past the names
	const std::string pols = lwoBE16(3) + lwoBE16(0) + lwoBE16(1) + lwoBE16(2) + lwoBE16(0) + lwoBE16(3) + lwoBE16(0) +
		lwoBE16(1) + lwoBE16(2) + lwoBE16(5) + lwoBE16(3) + lwoBE16(0) + lwoBE16(1) + lwoBE16(2) + lwoBE16(1);
	mesh = load(writeLwo("LWOB", lwoChunk("SRFS", lwoString("a")) + lwoPoints(square) + lwoChunk("POLS", pols)));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 3u);
	mesh->drop();
}

TEST_F(LWOMeshFileTest, ChunkSizesThatLieNeverLoseTheReader)
{
	const std::string geometry = lwoTags({"s"}) + lwoPoints(square) + lwoFaces({{0, 1, 2}}) + lwoSurfaceTags({{0, 0}});
	// a handler reading less than its chunk declares, a string running to the chunk end,
	// a chunk past the file
	const std::string cases[] = {
		lwoChunk("TEXT", lwoString("note") + "more bytes") + geometry,
		geometry + lwoChunk("DESC", "no zero"),
		geometry + lwoChunk("SURF", lwoString("s") + lwoString("") + lwoSub("SIDE", lwoBE16(3), 0x7FFF)),
		geometry + lwoChunk("BBOX", "", 0x7FFFFFFF),
		geometry + lwoChunk("POLS", "FACE" + lwoBE16(3) + lwoVX(0), 0x40),
	};
	for (const std::string& c : cases)
	{
		IAnimatedMesh* mesh = load(writeLwo("LWO2", c));
		ASSERT_NE(mesh, nullptr);
		mesh->drop();
	}

	// every cut of a full object loads or not, never reading past the end
	const std::string bytes = lwo2Grid(3, 2);
	for (size_t n = 0; n < bytes.size(); n += 1 + n / 40)
	{
		IAnimatedMesh* mesh = loadWith(Loader, bytes.substr(0, n), "x.lwo");
		for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
		{
			IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(i);
			for (u32 k = 0; k < b->getIndexCount(); ++k)
				ASSERT_LT(b->getIndices()[k], b->getVertexCount());
		}
		if (mesh)
			mesh->drop();
	}
}

TEST_F(LWOMeshFileTest, LongNumbersAndEntriesCutByTheChunkEnd)
{
	// point and polygon numbers in the four-byte form wherever a number is read; then a
	// polygon, a tag and a UV entry each cut inside a four-byte number by their chunk's end
	const std::string head = lwoTags({"a", "b"}) + lwoPoints(square);
	const std::string uv = lwo2Surface("a", lwoSub("VMAP", lwoString("uv")));
	struct Case
	{
		std::string chunks;
		u32 first, second;
		core::vector3df pos1;
		core::vector2df uv1;
	};
	const Case cases[] = {
		{head +
				lwoChunk("VMAP", "TXUV" + lwoBE16(2) + lwoString("uv") + lwoVX(2, true) + lwoF32(0.5f) + lwoF32(1)) +
				lwoChunk("POLS", "FACE" + lwoBE16(3) + lwoVX(0) + lwoVX(2, true) + lwoVX(3) + lwoBE16(4) +
						lwoVX(0, true) + lwoVX(1) + lwoVX(2) + lwoVX(3, true)) +
				lwoChunk("PTAG", "SURF" + lwoVX(0, true) + lwoBE16(0) + lwoVX(1, true) + lwoBE16(1)) + uv,
			3, 4, {1, 1, 0}, {0.5f, 1}},
		{head +
				lwoChunk("VMAP", "TXUV" + lwoBE16(2) + lwoString("uv") + lwoVX(1) + lwoF32(0.25f) + lwoF32(0.75f) +
						lwoVX(2, true) + lwoF32(0.5f)) +
				lwoChunk("POLS", "FACE" + lwoBE16(3) + lwoVX(0) + lwoVX(1) + lwoVX(2) + lwoBE16(3) + lwoVX(0) +
						lwoVX(1) + std::string("\xFF\0", 2)) +
				lwoChunk("PTAG", "SURF" + lwoVX(0) + lwoBE16(0) + lwoVX(0, true)) + uv,
			3, 0, {1, 0, 0}, {0.25f, 0.75f}},
	};
	for (const Case& c : cases)
	{
		IAnimatedMesh* mesh = loadWith(Loader, writeLwo("LWO2", c.chunks), "x.lwo");
		ASSERT_NE(mesh, nullptr);
		IMeshBuffer* a = buffer(mesh, 0);
		IMeshBuffer* b = buffer(mesh, 1);
		ASSERT_EQ(a->getVertexCount(), c.first);
		EXPECT_EQ(b->getVertexCount(), c.second);
		EXPECT_EQ(vertex(a, 1).Pos, c.pos1);
		EXPECT_EQ(vertex(a, 1).TCoords, c.uv1);
		EXPECT_EQ(vertex(a, 2).TCoords, core::vector2df(0, 0));
		if (c.second)
		{
			EXPECT_EQ(indices(b), std::vector<u16>({0, 1, 2, 0, 2, 3}));
			EXPECT_EQ(vertex(b, 3).Pos, core::vector3df(0, 1, 0));
		}
		mesh->drop();
	}
}

TEST_F(LWOMeshFileTest, ManyUVMapsCostNoMoreThanTheFileHolds)
{
	// forty empty maps over 300 points would hold more pairs than the file has bytes: the
	// later maps keep only their entries, and a surface bound to one reads the same UVs
	std::vector<std::vector<float>> points;
	for (int i = 0; i < 300; ++i)
		points.push_back({(float)i, (float)(i % 7), 0});
	std::string fillers;
	for (int i = 0; i < 40; ++i)
		fillers += lwoUVMap("f" + std::to_string(i), {});
	const std::string uv = lwoChunk("VMAP", "TXUV" + lwoBE16(2) + lwoString("uv") + lwoVX(5) + lwoF32(0.5f) +
			lwoF32(0.25f) + lwoVX(299, true) + lwoF32(1) + lwoF32(2) + lwoVX(5) + lwoF32(0.75f) + lwoF32(0) +
			lwoVX(300) + lwoF32(9) + lwoF32(9) + lwoVX(2) + lwoF32(3) + lwoF32(4));
	const auto object = [&](const std::string& maps) {
		return writeLwo("LWO2", lwoTags({"s"}) + lwoPoints(points) + maps + lwoFaces({{5, 299, 2}, {2, 3, 5, 4}}) +
				lwoSurfaceTags({{0, 0}, {1, 0}}) + lwo2Surface("s", lwoSub("VMAP", lwoString("uv"))));
	};
	const std::vector<core::vector2df> expected = {{0.75f, 0}, {1, 2}, {3, 4}, {3, 4}, {0, 0}, {0.75f, 0}, {0, 0}};
	for (const std::string& maps : {uv, fillers + uv})
	{
		IAnimatedMesh* mesh = loadWith(Loader, object(maps), "x.lwo");
		ASSERT_NE(mesh, nullptr);
		IMeshBuffer* b = buffer(mesh, 0);
		ASSERT_EQ(b->getVertexCount(), expected.size());
		for (u32 i = 0; i < expected.size(); ++i)
			EXPECT_EQ(vertex(b, i).TCoords, expected[i]) << "vertex " << i << (maps == uv ? "" : " past the fillers");
		mesh->drop();
	}
}

TEST_F(LWOMeshFileTest, LoadsThroughTheSceneManagerOnceAdded)
{
	const std::string path = put("Grid.lwo", lwo2Grid(2, 2));
	Smgr->addExternalMeshLoader(Loader);
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getIndexCount(), 12u);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getMaterial().getDiffuseColor(), video::SColor(255, 255, 127, 63));
}

// CSM maps: surfaces into lightmapped buffers, the file's lightmaps as textures, both
// versions, and damaged counts, sizes and indices.
#include "engine/image/IImage.h"
#include "engine/loaders/CCSMLoader.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/MeshFileWriters/CsmWriter.h"
#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"
#include "tools/writers/TgaWriter.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace ruv;
using namespace ruv::scene;
using namespace kvtest;

namespace
{

//! Records the names textures are asked for and the images made into textures.
class CCsmDriver : public SoftwareTextureDriver
{
public:
	explicit CCsmDriver(io::IFileSystem* fs) : SoftwareTextureDriver(fs, 64, 64) {}
	using SoftwareTextureDriver::getTexture;
	video::ITexture* getTexture(const core::stringc& name) override
	{
		Asked.push_back(name.c_str());
		return SoftwareTextureDriver::getTexture(name);
	}
	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
	{
		if (std::strstr(name, "LMAP_"))
			Made.push_back({name, image->getColorFormat(), image->getPixel(0, 0)});
		return SoftwareTextureDriver::createDeviceDependentTexture(image, name);
	}
	struct SMade
	{
		std::string name;
		video::ECOLOR_FORMAT format;
		video::SColor first;
	};
	std::vector<std::string> Asked;
	std::vector<SMade> Made;
};

class CSMLoaderTest : public MeshFileTest
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Files.Path.empty());
		Folder = Files.Path;
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Csm = new (EMH_DEFAULT) CCsmDriver(FileSystem);
		Driver = Csm;
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	IAnimatedMesh* load(const CsmFile& f, const char* name = "maps/a.csm")
	{
		CCSMLoader loader(Smgr, FileSystem);
		return loadWith(&loader, writeCsm(f), name);
	}
	static const video::S3DVertex2TCoords& vertex(IMeshBuffer* b, u32 i)
	{
		return static_cast<const video::S3DVertex2TCoords*>(b->getVertices())[i];
	}
	static std::vector<u16> indices(IMeshBuffer* b)
	{
		return std::vector<u16>(b->getIndices(), b->getIndices() + b->getIndexCount());
	}

	CCsmDriver* Csm = nullptr;
};

} // namespace

TEST_F(CSMLoaderTest, SurfacesBecomeLightmappedBuffers)
{
	put("wall.tga", tgaFile(2, 2, 70, 70, 70));
	Smgr->getParameters()->setAttribute("CSM_TexturePath", Folder.c_str());
	for (int32_t version : {4, 5})
	{
		Driver->removeAllTextures();
		Csm->Made.clear();
		CsmFile f;
		f.version = version;
		f.lightmaps = {csmLightmap(2, 1, 200, 100, 50), csmLightmap(1, 1, 1, 2, 3)};
		CsmSurface lit = csmSquare("wall.tga", 2, 0, 0, 1);
		lit.vertices[0].color[0] = 10;
		lit.vertices[0].color[1] = 20;
		lit.vertices[0].color[2] = 30 + 256;
		lit.vertices[1].lm[1] = 0.25f;
		lit.lines = 2;
		CsmMesh first;
		first.surfaces = {lit, csmSquare("none.tga", 0, 3, 0, 1)};
		CsmMesh second;
		second.surfaces = {CsmSurface()};
		f.meshes = {first, second};
		IAnimatedMesh* mesh = load(f);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshType(), EAMT_CSM);
		ASSERT_EQ(Csm->Made.size(), 2u);
		EXPECT_EQ(Csm->Made[0].name, "maps/a.csmLMAP_1");
		EXPECT_EQ(Csm->Made[0].format, video::ECF_A8R8G8B8);
		EXPECT_EQ(Csm->Made[0].first, video::SColor(255, 200, 100, 50));
		EXPECT_EQ(Csm->Made[1].name, "maps/a.csmLMAP_2");

		IMesh* m = mesh->getMesh(0);
		ASSERT_EQ(m->getMeshBufferCount(), 3u);
		IMeshBuffer* b = m->getMeshBuffer(0);
		const video::SMaterial& mat = b->getMaterial();
		EXPECT_EQ(mat.getMaterialType(), video::EMT_LIGHTMAP_M4);
		EXPECT_FALSE(mat.getFlag(video::EMF_LIGHTING));
		EXPECT_EQ(textureName(mat.getTexture(0)), lower(Folder + "/wall.tga"));
		EXPECT_EQ(textureName(mat.getTexture(1)), "maps/a.csmlmap_2");
		EXPECT_EQ(indices(b), std::vector<u16>({0, 2, 1, 0, 3, 2}));
		EXPECT_EQ(vertex(b, 0).Color, video::SColor(255, 10, 20, 30));
		EXPECT_EQ(vertex(b, 1).TCoords2, core::vector2df(1.f, -0.25f));
		EXPECT_EQ(vertex(b, 1).TCoords, core::vector2df(1.f, 0.f));
		EXPECT_EQ(vertex(b, 2).Pos, core::vector3df(1, 1, 0));
		// lightmap 0 names no texture; the empty surface still gets its buffer
		EXPECT_EQ(m->getMeshBuffer(1)->getMaterial().getTexture(0), nullptr);
		EXPECT_EQ(m->getMeshBuffer(1)->getMaterial().getTexture(1), nullptr);
		EXPECT_EQ(m->getMeshBuffer(2)->getVertexCount(), 0u);
		EXPECT_EQ(m->getBoundingBox(), core::aabbox3df(-1, -1, 0, 4, 1, 0));
		mesh->drop();
	}
	const std::vector<std::string>& asked = Csm->Asked;
	EXPECT_NE(std::find(asked.begin(), asked.end(), "maps/a.csmLMAP_0"), asked.end());
	EXPECT_NE(std::find(asked.begin(), asked.end(), Folder + "/none.tga"), asked.end());
}

TEST_F(CSMLoaderTest, TextureRootIsJoinedWithASlash)
{
	CsmFile f;
	CsmMesh m;
	m.surfaces = {csmSquare("wall.bmp", 1, 0, 0, 1)};
	f.meshes = {m};
	for (const std::pair<const char*, const char*>& c : {std::make_pair("", "/wall.bmp"), std::make_pair("media", "media/wall.bmp")})
	{
		Smgr->getParameters()->setAttribute("CSM_TexturePath", c.first);
		Csm->Asked.clear();
		IAnimatedMesh* mesh = load(f);
		ASSERT_NE(mesh, nullptr);
		ASSERT_FALSE(Csm->Asked.empty());
		EXPECT_EQ(Csm->Asked[0], c.second);
		mesh->drop();
	}
}

TEST_F(CSMLoaderTest, SurfacesSharingANameShareItsTextureAskedOnce)
{
	put("wall.tga", tgaFile(2, 2, 70, 70, 70));
	Smgr->getParameters()->setAttribute("CSM_TexturePath", Folder.c_str());
	CsmFile f;
	f.lightmaps = {csmLightmap(1, 1, 1, 2, 3)};
	CsmMesh m;
	for (int i = 0; i < 3; ++i)
		m.surfaces.push_back(csmSquare(i == 1 ? "gone.tga" : "wall.tga", 1, 2.f * i, 0, 1));
	m.surfaces.push_back(csmSquare("gone.tga", 1, 8, 0, 1));
	f.meshes = {m};
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	IMesh* out = mesh->getMesh(0);
	ASSERT_EQ(out->getMeshBufferCount(), 4u);
	const auto texture = [&](u32 b, u32 layer) { return out->getMeshBuffer(b)->getMaterial().getTexture(layer); };
	ASSERT_NE(texture(0, 0), nullptr);
	EXPECT_EQ(texture(2, 0), texture(0, 0));
	// a name the driver cannot load stays missing on every surface that names it
	EXPECT_EQ(texture(1, 0), nullptr);
	EXPECT_EQ(texture(3, 0), nullptr);
	for (u32 b = 0; b < 4; ++b)
	{
		EXPECT_NE(texture(b, 1), nullptr);
		EXPECT_EQ(texture(b, 1), texture(0, 1));
	}
	std::vector<std::string> asked = Csm->Asked;
	std::sort(asked.begin(), asked.end());
	EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end());
	EXPECT_EQ(asked.size(), 3u);
	mesh->drop();
}

TEST_F(CSMLoaderTest, VersionDecidesTheFieldsRead)
{
	CsmFile f;
	f.version = 4;
	f.groups = 0;
	f.entities = 0;
	CsmMesh m;
	m.surfaces = {csmSquare("a.tga", 1, 0, 0, 1)};
	f.meshes = {m};
	std::string bytes = writeCsm(f);
	CCSMLoader loader(Smgr, FileSystem);
	IAnimatedMesh* four = loadWith(&loader, bytes, "x.csm");
	ASSERT_NE(four, nullptr);
	EXPECT_EQ(four->getMesh(0)->getMeshBufferCount(), 1u);
	four->drop();
	EXPECT_TRUE(Csm->Made.empty());
	// the same bytes as version 5 take the lightmap count for the visibility groups and
	// the mesh count for the lightmaps: a 1 x 2 lightmap from the mesh's first integers
	bytes[0] = 5;
	IAnimatedMesh* five = loadWith(&loader, bytes, "x.csm");
	ASSERT_NE(five, nullptr);
	ASSERT_EQ(Csm->Made.size(), 1u);
	EXPECT_EQ(Csm->Made[0].name, "x.csmLMAP_1");
	five->drop();

	// only zero counts: one frame without buffers
	const std::string zeros = le32(5) + std::string(5 * 4 + 20, '\0');
	IAnimatedMesh* empty = loadWith(&loader, zeros, "x.csm");
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getFrameCount(), 1u);
	EXPECT_EQ(empty->getMesh(0)->getMeshBufferCount(), 0u);
	EXPECT_EQ(empty->getMesh(0)->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	empty->drop();
	EXPECT_EQ(loader.createMesh(nullptr), nullptr);
}

TEST_F(CSMLoaderTest, LightmapsPastTheCapOrTheFileFailTheLoad)
{
	const CsmLightmap cases[] = {{0x10000, 0x10000, ""}, {-4, 4, ""}, {0, 0, ""}, {64, 64, std::string(16, 'p')}};
	for (size_t i = 0; i < 4; ++i)
	{
		CsmFile f;
		f.lightmaps = {cases[i]};
		std::string bytes = writeCsm(f);
		if (i == 3)
			bytes.resize(bytes.size() - 64 * 64 * 4 + 100); // the pixels cut short
		CCSMLoader loader(Smgr, FileSystem);
		CapturingLogger log;
		EXPECT_EQ(loadWith(&loader, bytes, "x.csm"), nullptr) << i;
		EXPECT_TRUE(
			log.contains("CCSMLoader: light map size not allowed or past the end of the file: x.csm", ELL_ERROR));
	}
}

TEST_F(CSMLoaderTest, CountsAndIndicesAreBoundedByWhatIsThere)
{
	CsmFile f;
	CsmSurface s = csmSquare("a.tga", 1, 0, 0, 1);
	s.triangles = {{0, 1, 2}, {0, 4, 1}, {-1, 1, 2}, {3, 2, 0}};
	CsmMesh m;
	m.surfaces = {s};
	f.meshes = {m};
	f.meshCount = 0x7FFFFFFF; // far more than the file holds
	CapturingLogger log;
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	IMeshBuffer* b = buffer(mesh);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(indices(b), std::vector<u16>({0, 2, 1, 3, 0, 2}));
	mesh->drop();

	// a surface of 70,000 vertices: indices past 16 bits are cut, with one warning
	CsmSurface big;
	big.vertices.resize(70000);
	big.triangles = {{65536, 65537, 2}, {69999, 0, 1}, {1, 2, 3}};
	m.surfaces = {big};
	f.meshes = {m};
	f.meshCount = -1;
	log.clear();
	mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(indices(buffer(mesh)), std::vector<u16>({0, 2, 1, 4463, 1, 0, 1, 3, 2}));
	size_t warnings = 0;
	for (const auto& line : log.lines())
		warnings += line.text == "CCSMLoader: vertex indices past 16 bits are cut";
	EXPECT_EQ(warnings, 1u);
	mesh->drop();
}

TEST_F(CSMLoaderTest, CutFilesStillGiveAMesh)
{
	CsmFile f;
	f.lightmaps = {csmLightmap(2, 2, 9, 9, 9)};
	CsmMesh m;
	m.surfaces = {csmSquare("a.tga", 1, 0, 0, 1), csmSquare("b.tga", 1, 2, 0, 1)};
	f.meshes = {m};
	const std::string bytes = writeCsm(f);
	CCSMLoader loader(Smgr, FileSystem);
	CapturingLogger log;
	for (size_t n = 0; n < bytes.size(); n += 1 + n / 50)
	{
		IAnimatedMesh* mesh = loadWith(&loader, bytes.substr(0, n), "x.csm");
		for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
		{
			IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(i);
			for (u32 k = 0; k < b->getIndexCount(); ++k)
				ASSERT_LT(b->getIndices()[k], b->getVertexCount());
		}
		if (mesh)
			mesh->drop();
	}
	// cut inside the second surface's vertices: the first surface is whole
	const size_t cut = bytes.find("b.tga") + 6 + 4 + 20 + 12 + 60 + 10;
	IAnimatedMesh* mesh = loadWith(&loader, bytes.substr(0, cut), "x.csm");
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getIndexCount(), 6u);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(1)->getVertexCount(), 1u);
	mesh->drop();
}

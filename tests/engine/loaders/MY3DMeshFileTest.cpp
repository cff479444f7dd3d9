// MY3D files: materials and the folder rules of their textures, embedded lightmaps in
// every form, buffers shared by material with their colours and fades, and damaged files.
#include "engine/core/rle.h"
#include "engine/image/IImage.h"
#include "engine/loaders/CMY3DMeshFileLoader.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tests/support/WorkMeter.h"
#include "tools/writers/MeshFileWriters/My3dWriter.h"
#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"
#include "tools/writers/TgaWriter.h"

#include <sys/stat.h>

using namespace ruv;
using namespace ruv::scene;
using namespace kvtest;

namespace
{

//! Records every texture made from an image, with the mip-map option then.
class CMy3dDriver : public SoftwareTextureDriver
{
public:
	explicit CMy3dDriver(io::IFileSystem* fs) : SoftwareTextureDriver(fs, 64, 64) {}
	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
	{
		Made.push_back({name, image->getColorFormat(), image->getPixel(0, 0), image->getPixel(image->getDimension().width - 1, image->getDimension().height - 1), getOption(video::EDO_CREATE_MIP_MAPS)});
		return SoftwareTextureDriver::createDeviceDependentTexture(image, name);
	}
	struct SMade
	{
		std::string name;
		video::ECOLOR_FORMAT format;
		video::SColor first, last;
		bool mipMaps;
	};
	std::vector<SMade> Made;
};

std::string rgbBytes(uint8_t r, uint8_t g, uint8_t b)
{
	return std::string({(char)r, (char)g, (char)b});
}

//! The number at the end of a generated lightmap name.
int lightmapNumber(const std::string& name)
{
	const std::string prefix = "My3D.Lightmap.";
	return name.compare(0, prefix.size(), prefix) ? -1 : std::atoi(name.c_str() + prefix.size());
}

My3dMaterial my3dMaterial(uint32_t index, const std::vector<My3dTexture>& textures, const std::string& name = "m")
{
	My3dMaterial m;
	m.name = name;
	m.index = index;
	m.textures = textures;
	return m;
}

//! An embedded image run-length coded by the codec.
My3dTexture rleTexture(const std::string& name, uint32_t width, uint32_t height, const std::string& pixels)
{
	My3dTexture t = my3dRaw(name, MY3D_FORMAT_24, width, height, "");
	t.method = MY3D_METHOD_RLE;
	std::vector<unsigned char> in(pixels.begin(), pixels.end());
	std::vector<unsigned char> out(in.size() * 2 + 16);
	const int n = core::rle_encode(in.data(), (int)in.size(), out.data(), (int)out.size());
	t.data.assign(out.begin(), out.begin() + n);
	t.rleDecoded = (uint32_t)pixels.size();
	return t;
}

My3dTexture simpleTexture(uint32_t width, uint32_t height, const std::string& runs)
{
	My3dTexture t = my3dRaw("runs", MY3D_FORMAT_24, width, height, runs);
	t.method = MY3D_METHOD_SIMPLE;
	return t;
}

class MY3DMeshFileTest : public MeshFileTest
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Files.Path.empty());
		Folder = Files.Path;
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		My3d = new (EMH_DEFAULT) CMy3dDriver(FileSystem);
		Driver = My3d;
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
		Loader = new (EMH_DEFAULT) CMY3DMeshFileLoader(Smgr, FileSystem);
	}
	void TearDown() override
	{
		Loader->drop();
		MeshFileTest::TearDown();
	}

	//! The file written into the folder and loaded from there, so that its folder counts.
	IAnimatedMesh* load(const My3dFile& file, const std::string& name = "scene.my3d")
	{
		const std::string path = put(name, writeMy3d(file));
		io::IReadFile* f = FileSystem->createAndOpenFile(path.c_str());
		EXPECT_NE(f, nullptr);
		IAnimatedMesh* mesh = f ? Loader->createMesh(f) : nullptr;
		if (f)
			f->drop();
		return mesh;
	}
	//! Loads, expects failure with the message given.
	void expectFailure(const My3dFile& file, const std::string& message)
	{
		CapturingLogger log;
		IAnimatedMesh* mesh = load(file);
		EXPECT_EQ(mesh, nullptr) << message;
		if (mesh)
			mesh->drop();
		EXPECT_TRUE(log.contains(message, ELL_ERROR)) << message;
	}
	static const video::S3DVertex2TCoords& vertex(IMeshBuffer* b, u32 i)
	{
		return static_cast<const video::S3DVertex2TCoords*>(b->getVertices())[i];
	}

	CMy3dDriver* My3d = nullptr;
	CMY3DMeshFileLoader* Loader = nullptr;
};

} // namespace

TEST_F(MY3DMeshFileTest, TexturesFollowTheFolderRules)
{
	mkdir((Folder + "/Lightmaps").c_str(), 0700);
	mkdir((Folder + "/tex").c_str(), 0700);
	mkdir((Folder + "/tex/Lightmaps").c_str(), 0700);
	for (const char* name : {"wall.tga", "b.tga", "c.tga", "Lightmaps/wall_lm.tga", "tex/Lightmaps/a_lm.tga",
			 "tex/c.tga"})
		put(name, tgaFile(2, 2, 90, 90, 90));
	const std::string dir = Folder + "/";
	struct Case
	{
		std::vector<std::string> names;
		std::string texturePath;
		std::string materialName;
		video::E_MATERIAL_TYPE type;
		std::string texture1, texture2;
	} cases[] = {
		{{"wall.tga", "wall_lm.tga"}, "", "m", video::EMT_LIGHTMAP_M2, dir + "wall.tga", dir + "Lightmaps/wall_lm.tga"},
		// an ordinary texture after a lightmap is ignored
		{{"wall_lm.tga", "wall.tga"}, "", "m", video::EMT_LIGHTMAP_M2, "null", dir + "Lightmaps/wall_lm.tga"},
		// the texture path serves lightmaps and later textures, never the first
		{{"b.tga", "a_lm.tga"}, dir + "tex/", "m", video::EMT_LIGHTMAP_M2, dir + "b.tga", dir + "tex/Lightmaps/a_lm.tga"},
		{{"b.tga", "c.tga"}, dir + "tex/", "m", video::EMT_REFLECTION_2_LAYER, dir + "b.tga", dir + "tex/c.tga"},
		// a third ordinary texture replaces the second
		{{"wall.tga", "b.tga", "c.tga"}, "", "m", video::EMT_REFLECTION_2_LAYER, dir + "wall.tga", dir + "c.tga"},
		// an empty name sets the name and the type and asks for nothing
		{{""}, "", "m", video::EMT_SOLID, dir, "null"},
		{{"wall.tga", "wall_lm.tga"}, "", "AlphaChannel-glass", video::EMT_TRANSPARENT_ALPHA_CHANNEL, dir + "wall.tga",
			dir + "Lightmaps/wall_lm.tga"},
		{{"wall.tga"}, "", "SphereMap-chrome", video::EMT_SPHERE_MAP, dir + "wall.tga", "null"},
	};
	for (const Case& c : cases)
	{
		Smgr->getParameters()->setAttribute("MY3D_TexturePath", c.texturePath.c_str());
		My3dFile f;
		std::vector<My3dTexture> textures;
		for (const std::string& n : c.names)
			textures.push_back(my3dNamed(n));
		f.materials = {my3dMaterial(7, textures, c.materialName)};
		IAnimatedMesh* mesh = load(f);
		ASSERT_NE(mesh, nullptr);
		const CMY3DMeshFileLoader::SMyMaterialEntry* e = Loader->getMaterialEntryByIndex(7);
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(e->MaterialType, c.type) << c.names[0];
		EXPECT_EQ(std::string(e->Texture1FileName.c_str()), c.texture1);
		EXPECT_EQ(std::string(e->Texture2FileName.c_str()), c.texture2);
		EXPECT_EQ(textureName(e->Texture1), c.texture1 == "null" || c.texture1 == dir ? "(none)" : lower(c.texture1));
		EXPECT_EQ(textureName(e->Texture2), c.texture2 == "null" ? "(none)" : lower(c.texture2));
		EXPECT_EQ(Loader->getMaterialEntryByIndex(8), nullptr);
		mesh->drop();
	}
}

TEST_F(MY3DMeshFileTest, LightmapNamesAreKnownByTheirEnding)
{
	const std::pair<const char*, bool> names[] = {{"LightingMap.bmp", true}, {"roomLightingMap.png", true},
		{"LightingMap", true}, {"x_lm.tga", true}, {"lightingmap.bmp", false}, {"room_LM.tga", false},
		{"_lm", false}, {"LightingMapX.png", false}, {"a.b_lm.c", true}};
	for (const auto& n : names)
	{
		My3dFile f;
		f.materials = {my3dMaterial(0, {my3dNamed(n.first)})};
		IAnimatedMesh* mesh = load(f);
		ASSERT_NE(mesh, nullptr);
		const CMY3DMeshFileLoader::SMyMaterialEntry* e = Loader->getMaterialEntryByIndex(0);
		EXPECT_EQ(std::string(e->Texture2FileName.c_str()) != "null", n.second) << n.first;
		EXPECT_EQ(std::string(e->Texture1FileName.c_str()) == "null", n.second) << n.first;
		mesh->drop();
	}
}

TEST_F(MY3DMeshFileTest, EmbeddedLightmapsOfEveryFormBecomeTextures)
{
	Driver->setOption(video::EDO_CREATE_MIP_MAPS, true);
	const std::string red = rgbBytes(200, 10, 20), blue = rgbBytes(5, 6, 250);
	// A1R5G5B5: opaque red, then opaque blue
	My3dTexture raw16 = my3dRaw("sixteen", MY3D_FORMAT_16, 1, 2, le16(0xFC00) + le16(0x801F));
	My3dFile f;
	f.materials = {
		my3dMaterial(0, {my3dRaw("raw", MY3D_FORMAT_24, 2, 1, red + blue)}),
		my3dMaterial(1, {raw16}),
		my3dMaterial(2, {rleTexture("coded", 3, 2, red + red + red + blue + blue + blue)}),
		my3dMaterial(3, {simpleTexture(2, 2, my3dRun(3, red) + my3dRun(1, blue))}),
		// a count of 0 consumes its pixel and writes nothing
		my3dMaterial(4, {simpleTexture(2, 2, my3dRun(0, blue) + my3dRun(4, red))}),
	};
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(My3d->Made.size(), 5u);
	const int first = lightmapNumber(My3d->Made[0].name);
	EXPECT_GE(first, 1);
	const video::SColor r(255, 200, 10, 20), b(255, 5, 6, 250);
	const struct
	{
		video::ECOLOR_FORMAT format;
		video::SColor first, last;
	} expected[] = {{video::ECF_R8G8B8, r, b}, {video::ECF_A1R5G5B5, video::SColor(255, 255, 0, 0), video::SColor(255, 0, 0, 255)},
		{video::ECF_R8G8B8, r, b}, {video::ECF_R8G8B8, r, b}, {video::ECF_R8G8B8, r, r}};
	for (u32 i = 0; i < 5; ++i)
	{
		const CMy3dDriver::SMade& made = My3d->Made[i];
		EXPECT_EQ(lightmapNumber(made.name), first + (int)i);
		EXPECT_EQ(made.format, expected[i].format) << i;
		EXPECT_EQ(made.first, expected[i].first) << i;
		EXPECT_EQ(made.last, expected[i].last) << i;
		EXPECT_FALSE(made.mipMaps);
		const CMY3DMeshFileLoader::SMyMaterialEntry* e = Loader->getMaterialEntryByIndex(i);
		EXPECT_EQ(e->MaterialType, video::EMT_LIGHTMAP_M2);
		EXPECT_EQ(textureName(e->Texture2), lower(made.name));
	}
	EXPECT_TRUE(Driver->getOption(video::EDO_CREATE_MIP_MAPS));
	mesh->drop();
}

TEST_F(MY3DMeshFileTest, BrokenEmbeddedLightmapsFailTheLoad)
{
	const std::string px = rgbBytes(1, 2, 3);
	My3dTexture wrongHead = my3dRaw("x", MY3D_FORMAT_24, 1, 1, px);
	wrongHead.headerId = 0x2500;
	My3dTexture wrongFormat = my3dRaw("x", 0x5F33325F, 1, 1, px);
	My3dTexture wrongMethod = my3dRaw("x", MY3D_FORMAT_24, 1, 1, px);
	wrongMethod.method = 0x5A495020;
	My3dTexture wrongRleId = rleTexture("x", 1, 1, px);
	wrongRleId.rleId = 0x2503;
	// a block decoding to other than the image's bytes, or reaching past the file
	My3dTexture shortRle = rleTexture("x", 2, 1, px + px);
	shortRle.rleDecoded = 3;
	My3dTexture shortStream = rleTexture("x", 2, 1, px + px);
	shortStream.data = std::string({(char)0x83, 1});
	My3dTexture pastFile = rleTexture("x", 1, 1, px);
	pastFile.rleCoded = 0x7FFFFFF0;
	My3dTexture huge = my3dRaw("x", MY3D_FORMAT_24, 0x10000, 0x10000, px);
	My3dTexture cutRaw = my3dRaw("x", MY3D_FORMAT_24, 4, 4, px);
	const struct
	{
		My3dTexture texture;
		std::string message;
	} cases[] = {
		{wrongHead, "Can not find MY3D_TEXDATA_HEADER_ID, loading failed!"},
		{wrongMethod, "Unknown method of compression image data, loading failed!"},
		{wrongRleId, "Can not find MY3D_TEXDATA_RLE_HEADER_ID, loading failed!"},
		{shortRle, "Error extracting data from RLE compression, loading failed!"},
		{shortStream, "Error extracting data from RLE compression, loading failed!"},
		{pastFile, "Error extracting data from RLE compression, loading failed!"},
		{huge, "Image data seems to be corrupted, loading failed!"},
		{cutRaw, "Image data seems to be corrupted, loading failed!"},
		// simple runs that pass the image, fall short, or lose their count
		{simpleTexture(2, 2, my3dRun(3, px) + my3dRun(2, px)), "Image data seems to be corrupted, loading failed!"},
		{simpleTexture(2, 2, my3dRun(0xFFFFFFFF, px)), "Image data seems to be corrupted, loading failed!"},
		{simpleTexture(2, 2, my3dRun(3, px)), "Image data seems to be corrupted, loading failed!"},
		{simpleTexture(2, 2, my3dRun(0, px) + my3dRun(0, px)), "Image data seems to be corrupted, loading failed!"},
	};
	for (const auto& c : cases)
	{
		My3dFile f;
		f.materials = {my3dMaterial(0, {c.texture})};
		f.endId = false;
		expectFailure(f, c.message);
	}

	// the counter moves for a head that then fails on its format
	const size_t before = My3d->Made.size();
	My3dFile bad;
	bad.materials = {my3dMaterial(0, {wrongFormat})};
	CapturingLogger log;
	EXPECT_EQ(load(bad), nullptr);
	My3dFile good;
	good.materials = {my3dMaterial(0, {my3dRaw("x", MY3D_FORMAT_24, 1, 1, px)})};
	IAnimatedMesh* mesh = load(good);
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(My3d->Made.size(), before + 1);
	const int n = lightmapNumber(My3d->Made.back().name);
	EXPECT_TRUE(log.contains("Unknown format of image data (My3D.Lightmap." + std::to_string(n - 1) +
		"), loading failed!", ELL_ERROR));
	mesh->drop();
}

TEST_F(MY3DMeshFileTest, BrokenStreamsFailWithTheMessageOfTheirStep)
{
	My3dFile good;
	good.materials = {my3dMaterial(0, {my3dNamed("a.tga")})};
	good.meshes = {my3dQuad(0, 0, 0, 1, 2)};
	std::vector<std::pair<My3dFile, std::string>> cases;
	My3dFile f = good;
	f.magic = 0x4D593345;
	cases.push_back({f, "Bad MY3D file header, loading failed!"});
	f = good;
	f.version = 2;
	cases.push_back({f, "Bad MY3D file header, loading failed!"});
	f = good;
	f.materialCount = 2;
	cases.push_back({f, "Cannot find MY3D_MAT_HEADER_ID, loading failed!"});
	// a texture count the file cannot hold ends at once, not in a loop
	f = good;
	f.materials[0].textureCount = 0xFFFFFFFF;
	cases.push_back({f, "Cannot find MY3D_MAT_HEADER_ID, loading failed!"});
	f = good;
	f.meshes[0].vertexCount = 0x10000000;
	cases.push_back({f, "Can not find MY3D_VERTS_ID, loading failed!"});
	f = good;
	f.meshes[0].faceCount = 0xFFFFFFFF;
	cases.push_back({f, "Can not find MY3D_FACES_ID, loading failed!"});
	f = good;
	f.meshes[0].channelCount = 3;
	cases.push_back({f, "Can not find MY3D_TVERTS_ID (2texture channel), loading failed!"});
	f = good;
	f.meshes[0].channels.resize(1);
	f.meshes[0].channelCount = 2;
	cases.push_back({f, "Can not find MY3D_TVERTS_ID (1texture channel), loading failed!"});
	for (const auto& c : cases)
		expectFailure(c.first, c.second);

	// the ids themselves: the scene head, the material list, the mesh list, a channel's faces
	const std::string bytes = writeMy3d(good);
	const size_t afterScene = 6 + 2 + 40;
	const size_t meshList = afterScene + 2 + 2 + 336 + 2 + 256;
	const size_t tfaces = meshList + 2 + 2 + 264 + 2 + 4 + 4 * 40 + 2 + 4 + 2 * 12 + 2 + 4 + 4 * 8;
	const std::pair<size_t, std::string> ids[] = {{6, "Cannot find MY3D_SCENE_HEADER_ID, loading failed!"},
		{afterScene, "Can not find MY3D_MAT_LIST_ID, loading failed!"},
		{meshList, "Can not find MY3D_MESH_LIST_ID, loading failed!"},
		{tfaces, "Can not find MY3D_TFACES_ID (0texture channel), loading failed!"}};
	for (const auto& id : ids)
	{
		std::string broken = bytes;
		ASSERT_LT(id.first + 1, broken.size());
		broken[id.first] ^= 0x55;
		CapturingLogger log;
		EXPECT_EQ(loadWith(Loader, broken, "x.my3d"), nullptr) << id.second;
		EXPECT_TRUE(log.contains(id.second, ELL_ERROR)) << id.second;
	}
}

TEST_F(MY3DMeshFileTest, MeshListEndsAtItsCountOrAtAnotherId)
{
	My3dFile f;
	f.meshes = {my3dQuad(0, 0, 0, 1, 0), my3dQuad(0, 0, 0, 1, 0)};
	f.meshCount = 1;
	{
		CapturingLogger log;
		IAnimatedMesh* mesh = load(f);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(buffer(mesh)->getVertexCount(), 6u);
		EXPECT_TRUE(log.contains("Loading finished, but can not find MY3D_FILE_END_ID token.", ELL_WARNING));
		mesh->drop();
	}
	f.meshCount = 5;
	{
		CapturingLogger log;
		IAnimatedMesh* mesh = load(f);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshType(), EAMT_UNKNOWN);
		EXPECT_EQ(buffer(mesh)->getVertexCount(), 12u);
		EXPECT_FALSE(log.contains("Loading finished, but can not find MY3D_FILE_END_ID token."));
		mesh->drop();
	}
	f.meshes.clear();
	IAnimatedMesh* empty = load(f);
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getMesh(0)->getMeshBufferCount(), 0u);
	EXPECT_EQ(empty->getMesh(0)->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	empty->drop();
}

TEST_F(MY3DMeshFileTest, FacesBecomeCornersInReverseOrderWithTheirChannels)
{
	My3dFile f;
	My3dMesh m = my3dQuad(3, 0, 0, 1, 3);
	m.vertices[2].normal[0] = 0.5f;
	m.channels[1].tverts[2] = {0.25f, 0.75f};
	f.meshes = {m};
	IAnimatedMesh* mesh = load(f, "levels.my3d");
	ASSERT_NE(mesh, nullptr);
	IMeshBuffer* b = buffer(mesh);
	// no material with index 3: solid, lit, untextured, white
	const video::SMaterial& mat = b->getMaterial();
	EXPECT_EQ(mat.getMaterialType(), video::EMT_SOLID);
	EXPECT_TRUE(mat.getFlag(video::EMF_LIGHTING));
	EXPECT_FALSE(mat.getFlag(video::EMF_WIREFRAME));
	EXPECT_EQ(mat.getTexture(0), nullptr);
	EXPECT_EQ(mat.getAmbientColor(), video::SColor(255, 255, 255, 255));
	EXPECT_EQ(mat.getDiffuseColor(), video::SColor(255, 255, 255, 255));
	EXPECT_EQ(mat.getEmissiveColor(), video::SColor(0, 0, 0, 0));
	EXPECT_EQ(mat.getSpecularColor(), video::SColor(0, 0, 0, 0));
	ASSERT_EQ(b->getVertexCount(), 6u);
	EXPECT_EQ(std::vector<u16>(b->getIndices(), b->getIndices() + 6), std::vector<u16>({0, 1, 2, 3, 4, 5}));
	// the first face is 0, 2, 1: its corners come as 1, 2, 0
	const u32 order[] = {1, 2, 0, 2, 3, 0};
	for (u32 i = 0; i < 6; ++i)
	{
		const My3dVertex& src = m.vertices[order[i]];
		const video::S3DVertex2TCoords& v = vertex(b, i);
		EXPECT_EQ(v.Pos, core::vector3df(src.pos[0], src.pos[1], src.pos[2])) << i;
		EXPECT_EQ(v.Normal, core::vector3df(src.normal[0], src.normal[1], src.normal[2])) << i;
		EXPECT_EQ(v.Color, video::SColor(255, 255, 255, 255));
		EXPECT_EQ(v.TCoords, core::vector2df(m.channels[0].tverts[order[i]].first, m.channels[0].tverts[order[i]].second));
		EXPECT_EQ(v.TCoords2, core::vector2df(m.channels[1].tverts[order[i]].first, m.channels[1].tverts[order[i]].second));
	}
	EXPECT_EQ(mesh->getMesh(0)->getBoundingBox(), core::aabbox3df(-1, -1, 0, 1, 1, 0));
	mesh->drop();
}

TEST_F(MY3DMeshFileTest, MaterialsSetColoursFadesAndTwoSidedFaces)
{
	put("a.tga", tgaFile(2, 2, 9, 9, 9));
	put("b.tga", tgaFile(2, 2, 9, 9, 9));
	struct Case
	{
		std::vector<std::string> textures;
		std::string name;
		float transparency;
		video::E_MATERIAL_TYPE type;
		bool lighting, culling;
		video::SColor vertexColor;
		u32 verticesPerFace;
	} cases[] = {
		{{}, "m", 0.5f, video::EMT_TRANSPARENT_VERTEX_ALPHA, false, false, video::SColor(127, 100, 50, 0), 3},
		{{}, "m", 1.f, video::EMT_TRANSPARENT_VERTEX_ALPHA, false, false, video::SColor(0, 0, 0, 0), 3},
		{{}, "m", -1.f, video::EMT_TRANSPARENT_VERTEX_ALPHA, false, false, video::SColor(255, 200, 100, 0), 3},
		{{"a.tga", "b.tga"}, "m", 0.5f, video::EMT_TRANSPARENT_REFLECTION_2_LAYER, true, true,
			video::SColor(127, 100, 50, 0), 3},
		// otherwise the default material's back-face culling stays
		{{"a.tga", "b.tga"}, "m", 0.f, video::EMT_REFLECTION_2_LAYER, true, true, video::SColor(255, 200, 100, 0), 3},
		// a lightmap that is not there: solid and lit
		{{"a.tga", "gone_lm.tga"}, "m", 0.f, video::EMT_SOLID, true, true, video::SColor(255, 200, 100, 0), 3},
		{{"a.tga"}, "AlphaChannel-glass", 0.f, video::EMT_TRANSPARENT_ALPHA_CHANNEL, true, true,
			video::SColor(255, 200, 100, 0), 6},
		{{}, "SphereMap-chrome", 0.f, video::EMT_SPHERE_MAP, true, true, video::SColor(255, 200, 100, 0), 3},
	};
	for (const Case& c : cases)
	{
		My3dMaterial mat = my3dMaterial(1, {}, c.name);
		for (const std::string& t : c.textures)
			mat.textures.push_back(my3dNamed(t));
		mat.diffuse = {255, 200, 100, 0};
		mat.ambient = {255, 1, 2, 3};
		mat.emissive = {0, 4, 5, 6};
		mat.specular = {9, 7, 8, 9};
		mat.transparency = c.transparency;
		My3dFile f;
		f.materials = {mat};
		f.meshes = {my3dQuad(1, 0, 0, 1, 1)};
		IAnimatedMesh* mesh = load(f);
		ASSERT_NE(mesh, nullptr);
		IMeshBuffer* b = buffer(mesh);
		const video::SMaterial& m = b->getMaterial();
		EXPECT_EQ(m.getMaterialType(), c.type) << c.transparency << " " << c.name;
		EXPECT_EQ(m.getFlag(video::EMF_LIGHTING), c.lighting) << c.type;
		EXPECT_EQ(m.getFlag(video::EMF_BACK_FACE_CULLING), c.culling) << c.type;
		EXPECT_EQ(m.getDiffuseColor(), video::SColor(255, 200, 100, 0));
		EXPECT_EQ(m.getAmbientColor(), video::SColor(255, 1, 2, 3));
		EXPECT_EQ(m.getEmissiveColor(), video::SColor(0, 4, 5, 6));
		EXPECT_EQ(m.getSpecularColor(), video::SColor(9, 7, 8, 9));
		ASSERT_EQ(b->getVertexCount(), 2 * c.verticesPerFace);
		EXPECT_EQ(vertex(b, 0).Color, c.vertexColor) << c.type;
		if (c.textures.size() == 2 && c.type != video::EMT_SOLID)
		{
			// the reflection types put the second texture first
			EXPECT_EQ(textureName(m.getTexture(0)), lower(Folder + "/b.tga"));
			EXPECT_EQ(textureName(m.getTexture(1)), lower(Folder + "/a.tga"));
		}
		if (c.verticesPerFace == 6)
		{
			// C, B, A as in the file, then A, B, C turned round
			for (u32 k = 0; k < 3; ++k)
			{
				EXPECT_EQ(vertex(b, 3 + k).Pos, vertex(b, 2 - k).Pos);
				EXPECT_EQ(vertex(b, 3 + k).Normal, -vertex(b, 2 - k).Normal);
			}
			EXPECT_EQ(b->getIndexCount(), 12u);
		}
		mesh->drop();
	}
}

TEST_F(MY3DMeshFileTest, RecordsShareABufferUntilSixteenBitIndicesRunOut)
{
	My3dFile f;
	f.materials = {my3dMaterial(0, {}), my3dMaterial(0, {}, "second of the same index")};
	f.materials[0].diffuse = {255, 10, 20, 30};
	// 21,000 faces: 63,000 vertices; then a small record that still fits the vertex-record
	// rule, then one more that does not
	My3dMesh big;
	big.material = 0;
	big.vertices.resize(3);
	big.faces.assign(21000, My3dFace{0, 1, 2});
	f.meshes = {big, my3dQuad(0, 0, 0, 1, 0), big, my3dQuad(1, 0, 0, 1, 0)};
	// one record of 22,000 faces (66,000 vertices) alone goes on in a further buffer
	My3dMesh huge = big;
	huge.faces.assign(22000, My3dFace{2, 1, 0});
	f.meshes.push_back(huge);
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	std::vector<u32> counts;
	for (u32 i = 0; i < m->getMeshBufferCount(); ++i)
	{
		IMeshBuffer* b = m->getMeshBuffer(i);
		counts.push_back(b->getVertexCount());
		ASSERT_EQ(b->getIndexCount(), b->getVertexCount());
		for (u32 k = 0; k < b->getIndexCount(); ++k)
			ASSERT_EQ(b->getIndices()[k], k);
		if (b->getMaterial().getDiffuseColor() != video::SColor(255, 255, 255, 255))
		{
			EXPECT_EQ(b->getMaterial().getDiffuseColor(), video::SColor(255, 10, 20, 30));
		}
	}
	// the first buffer takes 63,000 + 6 + what fits of the third record, which goes on in a
	// further buffer; material 1 has its own; the huge record fills its first buffer
	u32 total = 0;
	for (u32 c : counts)
	{
		EXPECT_LE(c, 65535u);
		total += c;
	}
	EXPECT_EQ(total, 63000u + 6 + 63000 + 6 + 66000);
	EXPECT_EQ(Loader->getMeshBufferByMaterialIndex(1)->getVertexCount(), 6u);
	EXPECT_EQ(Loader->getMeshBufferByMaterialIndex(2), nullptr);
	mesh->drop();
}

TEST_F(MY3DMeshFileTest, FacesNamingMissingCornersAreSkippedWithOneWarning)
{
	My3dMesh m = my3dQuad(0, 0, 0, 1, 2);
	m.faces.push_back({0, 1, 4}); // no vertex 4
	m.faces.push_back({0, 1, 2}); // channel 1 names texture vertex 9
	m.faces.push_back({3, 2, 1}); // channel 0 has no texture face for it
	m.channels[0].tfaces.push_back({0, 1, 2});
	m.channels[0].tfaces.push_back({0, 1, 2});
	m.channels[1].tfaces.push_back({0, 1, 2});
	m.channels[1].tfaces.push_back({0, 1, 9});
	m.channels[1].tfaces.push_back({0, 1, 2});
	My3dFile f;
	f.meshes = {m};
	CapturingLogger log;
	IAnimatedMesh* mesh = load(f);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(buffer(mesh)->getVertexCount(), 6u);
	size_t warnings = 0;
	for (const auto& line : log.lines())
		warnings += line.level == ELL_WARNING;
	EXPECT_EQ(warnings, 1u);
	mesh->drop();
}

TEST_F(MY3DMeshFileTest, CutAndOversizedFilesNeverReadPastTheirEnd)
{
	My3dFile f;
	f.materials = {my3dMaterial(0, {my3dNamed("a.tga"), rleTexture("c", 2, 2, std::string(12, 'x'))}),
		my3dMaterial(1, {simpleTexture(2, 1, my3dRun(2, rgbBytes(1, 2, 3)))})};
	f.meshes = {my3dQuad(0, 0, 0, 1, 2), my3dQuad(1, 0, 0, 1, 3)};
	const std::string bytes = writeMy3d(f);
	CapturingLogger log;
	IAnimatedMesh* whole = loadWith(Loader, bytes, "x.my3d");
	ASSERT_NE(whole, nullptr);
	whole->drop();
	for (size_t n = 0; n < bytes.size(); n += 1 + n / 64)
	{
		// a cut where an id is due may still give the records before it
		IAnimatedMesh* mesh = loadWith(Loader, bytes.substr(0, n), "x.my3d");
		for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
		{
			IMeshBuffer* b = mesh->getMesh(0)->getMeshBuffer(i);
			for (u32 k = 0; k < b->getIndexCount(); ++k)
				ASSERT_LT(b->getIndices()[k], b->getVertexCount());
		}
		if (mesh)
			mesh->drop();
	}
	IAnimatedMesh* longer = loadWith(Loader, bytes + std::string(1000, '\xFF'), "x.my3d");
	ASSERT_NE(longer, nullptr);
	longer->drop();
}

TEST_F(MY3DMeshFileTest, ManyOneFaceRecordsOfOneMaterialLoadInTimeLinearInTheFile)
{
	if (!kvtest::AllocationMeter::available())
		GTEST_SKIP() << "the allocation hook comes with the address sanitizer";
	// records of one face each fill one buffer; when each record made room for exactly
	// itself, each moved the whole buffer again: the bytes allocated grew with the
	// square of the records
	auto records = [](u32 n) {
		My3dFile f;
		f.materials = {my3dMaterial(0, {})};
		My3dMesh one;
		one.material = 0;
		one.vertices.resize(3);
		one.vertices[2].pos[0] = 5;
		one.faces = {My3dFace{0, 1, 2}};
		f.meshes.assign(n, one);
		return writeMy3d(f);
	};
	const u32 few = 250, many = 16 * few;
	const std::string small = records(few), large = records(many);
	IAnimatedMesh* mesh = nullptr;
	const size_t smallBytes = kvtest::allocatedBytes([&] { mesh = loadWith(Loader, small, "x.my3d"); });
	ASSERT_NE(mesh, nullptr);
	mesh->drop();
	const size_t largeBytes = kvtest::allocatedBytes([&] { mesh = loadWith(Loader, large, "x.my3d"); });
	ASSERT_NE(mesh, nullptr);
	IMesh* m = mesh->getMesh(0);
	ASSERT_EQ(m->getMeshBufferCount(), 1u);
	ASSERT_EQ(m->getMeshBuffer(0)->getVertexCount(), 3 * many);
	u32 fives = 0;
	for (u32 i = 0; i < 3 * many; ++i)
		fives += vertex(m->getMeshBuffer(0), i).Pos.X == 5.f ? 1 : 0;
	EXPECT_EQ(fives, many);
	// 16 times the records: about 16 times the bytes (twice that as storage doubles), not 256
	EXPECT_LT(largeBytes, 64 * smallBytes) << smallBytes << " bytes allocated for " << few << " records";
	mesh->drop();
}

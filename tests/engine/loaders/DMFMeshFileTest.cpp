// DMF maps: lines and fields, the header's checks and counts, materials with texture
// files, colours and lightmaps, faces split into triangles, versions that flip their
// textures, the scene parameters, water and lights, and counts that lie.
#include "engine/image/IImage.h"
#include "engine/loaders/CDMFLoader.h"
#include "engine/loaders/DMFSections.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/video/ITexture.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tests/support/WorkMeter.h"
#include "tools/writers/MeshFileWriters/DmfWriter.h"
#include "tools/writers/PngWriter.h"

using namespace ruv;
using namespace ruv::scene;
using kvtest::DmfMap;
using kvtest::DmfMaterialLine;

namespace
{

StringList linesOf(const std::vector<std::string>& lines)
{
	StringList out;
	for (const std::string& l : lines)
		out.Add(l.c_str());
	return out;
}

DmfMaterialLine colour(const std::string& argb, int blend = 0)
{
	DmfMaterialLine m;
	m.textureKind = 1;
	m.texture = argb;
	m.blend = blend;
	return m;
}

class DMFMeshFileTest : public kvtest::MeshFileTest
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
	void TearDown() override
	{
		if (Mesh)
			Mesh->drop();
		kvtest::MeshFileTest::TearDown();
	}
	IMesh* load(const std::string& bytes)
	{
		if (Mesh)
			Mesh->drop();
		CDMFLoader loader(Smgr, FileSystem);
		Mesh = loadWith(&loader, bytes, "mem.dmf");
		return Mesh ? Mesh->getMesh(0) : nullptr;
	}
	//! The map through the real scene manager from a file in the fixture folder.
	IMesh* loadFile(const DmfMap& map)
	{
		const std::string path = put("level.dmf", kvtest::writeDmf(map));
		IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
		return mesh ? mesh->getMesh(0) : nullptr;
	}
	static video::SColor texel(video::ITexture* t, u32 x, u32 y)
	{
		const u32* p = static_cast<const u32*>(t->lock());
		const video::SColor c = video::SColor::fromARGB(p[y * (t->getPitch() / 4) + x]);
		t->unlock();
		return c;
	}
	IAnimatedMesh* Mesh = nullptr;
};

} // namespace

TEST(DMFSections, FieldsHexAndHeaderChecks)
{
	const struct
	{
		const char* text;
		std::vector<std::string> pieces;
	} splits[] = {{"a;b;", {"a", "b"}}, {"a;;b", {"a", "", "b"}}, {";a", {"", "a"}}, {"", {}}, {" x ; y", {"x", "y"}}};
	for (const auto& s : splits)
	{
		const StringList l = SubdivideString(s.text, ";");
		ASSERT_EQ(l.size(), (s32)s.pieces.size()) << s.text;
		for (size_t i = 0; i < s.pieces.size(); ++i)
			EXPECT_STREQ(l[(s32)i].c_str(), s.pieces[i].c_str());
		EXPECT_STREQ(l[-1].c_str(), "");
	}
	EXPECT_EQ(axtoi("FF102030"), (s32)0xFF102030u);
	EXPECT_EQ(axtoi("zz"), 0);

	const struct
	{
		const char* first;
		const char* version;
		bool ok;
	} heads[] = {{"DeleD Map File;x", "Version 0.91;", true}, {"DeleD Map File", "Version 0.9;", false},
		{"DeleD Map File2;x", "Version 1.0;", false}, {"deled map file;x", "Version 2.0;", false},
		{"DeleD Map File", "Version 2.0;", true}};
	for (const auto& h : heads)
	{
		dmfHeader header;
		EXPECT_EQ(GetDMFHeader(linesOf({h.first, h.version, "m;FF102030;50", "0", "0", "0"}), header), h.ok)
			<< h.first << " " << h.version;
		if (h.ok)
		{
			EXPECT_EQ(header.dmfAmbient, video::SColor(255, 16, 32, 48));
			EXPECT_FLOAT_EQ(header.dmfShadow, 50.f);
		}
	}
}

TEST(DMFSections, CountsMaterialsGeometryLightsAndWater)
{
	DmfMap map;
	map.materials = {DmfMaterialLine(), DmfMaterialLine()};
	map.materials[0].texture = "tex\\wall.png";
	map.materials[1].hasLightmap = true;
	map.materials[1].lightmap = "maps\\level\\lm1.png";
	kvtest::DmfObjectLines tri;
	tri.vertices = {{0, 0, 1}, {1, 0, 0}, {1, 1, 0}};
	kvtest::DmfFaceLine f;
	f.material = 1;
	f.corners = {0, 1, 2};
	f.uv = {{0, 0}, {1, 0}, {1, 1}};
	f.lm = {{0.5f, 0.5f}, {0.6f, 0.6f}, {0.7f, 0.7f}};
	tri.faces = {f};
	kvtest::DmfObjectLines water = kvtest::dmfQuad(0, "water_pool");
	water.water = true;
	map.objects = {kvtest::dmfQuad(0), tri, water};
	map.lights = {kvtest::DmfLightLine(), kvtest::DmfLightLine(), kvtest::DmfLightLine()};
	map.lights[0].pos = {1, 2, 3};
	map.lights[0].diffuse = {255, 0, 51};
	map.lights[1].dynamic = false;
	map.lights[2].on = false;
	for (bool crlf : {true, false})
	{
		map.crlf = crlf;
		StringList lines;
		const std::string text = kvtest::writeDmf(map);
		size_t start = 0;
		for (size_t i = 0; i < text.size(); ++i)
			if (text[i] == '\n')
			{
				std::string line = text.substr(start, i - start);
				if (!line.empty() && line.back() == '\r')
					line.pop_back();
				lines.Add(line.c_str());
				start = i + 1;
			}
		dmfHeader h;
		ASSERT_TRUE(GetDMFHeader(lines, h));
		EXPECT_EQ(h.numMaterials, 2);
		EXPECT_EQ(h.numObjects, 3);
		EXPECT_EQ(h.numFaces, 2);
		EXPECT_EQ(h.numVertices, 7);
		EXPECT_EQ(h.numWatFaces, 1);
		EXPECT_EQ(h.numWatVertices, 4);
		EXPECT_EQ(h.numLights, 1);

		for (bool keep : {false, true})
		{
			std::vector<dmfMaterial> mats;
			ASSERT_TRUE(GetDMFMaterials(lines, mats, h.numMaterials, keep));
			ASSERT_EQ(mats.size(), 2u);
			EXPECT_STREQ(mats[0].textureName.c_str(), "tex/wall.png");
			EXPECT_EQ(mats[0].lightmapFlag, 1);
			EXPECT_STREQ(mats[1].lightmapName.c_str(), keep ? "maps\\level\\lm1.png" : "lm1.png");
		}
		std::vector<dmfVert> verts((size_t)h.numVertices);
		std::vector<dmfFace> faces((size_t)h.numFaces);
		ASSERT_TRUE(GetDMFVerticesFaces(lines, verts, faces));
		EXPECT_EQ(faces[1].firstVert, 4);
		EXPECT_EQ(faces[1].materialID, 1);
		EXPECT_EQ(verts[4].pos, core::vector3df(0, 0, -1));
		EXPECT_EQ(verts[6].tc, core::vector2df(1, 1));
		EXPECT_EQ(verts[5].lc, core::vector2df(0.6f, 0.6f));

		std::vector<dmfLight> lights;
		ASSERT_TRUE(GetDMFLights(lines, lights));
		ASSERT_EQ(lights.size(), 1u);
		EXPECT_EQ(lights[0].pos, core::vector3df(1, 2, -3));
		EXPECT_FLOAT_EQ(lights[0].diffuseColor.b, 0.2f);
		std::vector<dmfWaterPlane> planes;
		ASSERT_TRUE(GetDMFWaterPlanes(lines, planes, verts, faces));
		ASSERT_EQ(planes.size(), 1u);
		EXPECT_EQ(planes[0].waterID, 2);
		EXPECT_EQ(faces.size(), 1u);
		EXPECT_EQ(verts.size(), 4u);
		std::vector<dmfMaterial> waterMats;
		ASSERT_TRUE(GetDMFWaterMaterials(lines, waterMats, 8));
		ASSERT_EQ(waterMats.size(), 1u);
		EXPECT_EQ(waterMats[0].materialID, 0);
	}
}

TEST(DMFSections, CountsThatLieAreRefusedOrBounded)
{
	const std::vector<std::string> head = {"DeleD Map File", "Version 1.0;", "m;FF000000;0"};
	auto with = [&](std::vector<std::string> rest) {
		std::vector<std::string> l = head;
		l.insert(l.end(), rest.begin(), rest.end());
		return linesOf(l);
	};
	dmfHeader h;
	EXPECT_FALSE(GetDMFHeader(with({"-1", "0", "0"}), h));
	EXPECT_FALSE(GetDMFHeader(with({"5", "0"}), h));
	EXPECT_FALSE(GetDMFHeader(with({"0", "-2"}), h));
	EXPECT_FALSE(GetDMFHeader(with({"0", "1", "o;1;1", "900", "0"}), h));
	EXPECT_FALSE(GetDMFHeader(with({"0", "1", "o;1;1", "0", "-3"}), h));
	EXPECT_FALSE(GetDMFHeader(with({"0", "1", "o;1;1", "0", "2", "3;0;0;0;0"}), h));
	// lights past the end stop the walk; corner counts above the fields count nothing
	ASSERT_TRUE(GetDMFHeader(with({"0", "1", "o;1;1", "1", "0;0;0", "2", "999;0;0", "-4;0;0", "50"}), h));
	EXPECT_EQ(h.numVertices, 0);
	EXPECT_EQ(h.numFaces, 2);
	// a vertex number outside the object gives that face no corners
	ASSERT_TRUE(GetDMFHeader(with({"0", "1", "o;1;1", "1", "0;0;0", "1", "3;0;0;0;7;0;0;0;0;0;0;0;0;0;0;0;0", "0"}), h));
	std::vector<dmfVert> v((size_t)h.numVertices);
	std::vector<dmfFace> f((size_t)h.numFaces);
	GetDMFVerticesFaces(with({"0", "1", "o;1;1", "1", "0;0;0", "1", "3;0;0;0;7;0;0;0;0;0;0;0;0;0;0;0;0", "0"}), v, f);
	EXPECT_EQ(f[0].numVerts, 0);
}

TEST_F(DMFMeshFileTest, FacesBecomeTrianglesInTheirMaterialsBuffer)
{
	DmfMap map;
	map.materials = {colour("FF0000FF"), colour("FFFF0000")};
	kvtest::DmfObjectLines o;
	o.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}};
	kvtest::DmfFaceLine pent;
	pent.material = 1;
	pent.corners = {0, 1, 2, 3, 4};
	kvtest::DmfFaceLine two = pent;
	two.corners = {0, 1};
	kvtest::DmfFaceLine stray = pent;
	stray.material = 7;
	stray.corners = {0, 1, 2};
	o.faces = {two, pent, stray};
	map.objects = {o, kvtest::dmfQuad(1)};
	map.ambient = "FF336699";
	for (bool crlf : {true, false})
	{
		map.crlf = crlf;
		IMesh* mesh = load(kvtest::writeDmf(map));
		ASSERT_NE(mesh, nullptr);
		// material 0 has no faces and is removed; the stray material's face is left out
		ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
		const IMeshBuffer* b = mesh->getMeshBuffer(0);
		EXPECT_EQ(b->getVertexType(), video::EVT_2TCOORDS);
		EXPECT_EQ(b->getVertexCount(), 9u);
		const u16 expected[] = {4, 0, 1, 4, 1, 3, 3, 1, 2, 8, 5, 6, 8, 6, 7};
		ASSERT_EQ(b->getIndexCount(), 15u);
		for (u32 i = 0; i < 15; ++i)
			EXPECT_EQ(b->getIndices()[i], expected[i]) << i;
		const auto* v = static_cast<const video::S3DVertex2TCoords*>(b->getVertices());
		EXPECT_EQ(v[0].Normal, core::vector3df(0, 0, -1));
		EXPECT_EQ(b->getMaterial().getMaterialType(), (u32)video::EMT_SOLID);
		video::ITexture* t = b->getMaterial().getTexture(0);
		ASSERT_NE(t, nullptr);
		EXPECT_EQ(texel(t, 3, 3), video::SColor(255, 255, 0, 0));
		EXPECT_EQ(mesh->getBoundingBox().maxCorner, core::vector3df(1, 1, 0));
	}
}

TEST_F(DMFMeshFileTest, LinesWithBareLineFeedsLoseTheirLastCharacter)
{
	const std::string crlf = "DeleD Map File\r\nVersion 1.1;\r\nm;FF000000;0\r\n0\r\n0\r\n0\r\n";
	std::string lf = crlf;
	for (size_t p; (p = lf.find('\r')) != std::string::npos;)
		lf.erase(p, 1);
	EXPECT_NE(load(crlf), nullptr);
	EXPECT_EQ(Smgr->getAmbientLight().a, 1.f);
	// "DeleD Map Fil" is no header: the empty mesh
	IMesh* mesh = load(lf);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
	EXPECT_EQ(load(""), nullptr);
}

TEST_F(DMFMeshFileTest, TexturesLightmapsAmbientShadowAndParameters)
{
	// a picture white at its top row, black below
	std::vector<uint8_t> rows(2 * 2 * 4, 255);
	for (int i = 8; i < 16; ++i)
		rows[(size_t)i] = i % 4 == 3 ? 255 : 0;
	put("wall.png", kvtest::writePng(2, 2, 6, rows));
	put("lm.png", kvtest::writePng(2, 2, 6, rows));
	DmfMap map;
	map.version = "1.0";
	map.ambient = "FFC86432";
	map.shadow = "50";
	DmfMaterialLine wall;
	wall.texture = "textures\\wall.png"; // found by its base name in the map's folder
	wall.hasLightmap = true;
	wall.lightmap = "lm.png";
	DmfMaterialLine same = wall;
	same.hasLightmap = false;
	DmfMaterialLine glass = colour("800000FF", 4);
	map.materials = {wall, same, glass};
	map.objects = {kvtest::dmfQuad(0), kvtest::dmfQuad(1), kvtest::dmfQuad(2)};
	Smgr->getParameters()->setAttribute("DMF_AlphaRef", 0.25f);
	Smgr->getParameters()->setAttribute("DMF_FlipAlpha", true);
	IMesh* mesh = loadFile(map);
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 3u);
	EXPECT_FLOAT_EQ(Smgr->getAmbientLight().r, 200.f / 255.f);

	const video::SMaterial& lit = mesh->getMeshBuffer(0)->getMaterial();
	EXPECT_EQ(lit.getMaterialType(), (u32)video::EMT_LIGHTMAP_LIGHTING);
	ASSERT_NE(lit.getTexture(0), nullptr);
	ASSERT_NE(lit.getTexture(1), nullptr);
	// a version-1.0 map turns its pictures over, a texture two materials share only once
	EXPECT_EQ(texel(lit.getTexture(0), 0, 0).getRed(), 0u);
	EXPECT_EQ(texel(lit.getTexture(0), 0, 1).getRed(), 255u);
	EXPECT_EQ(texel(lit.getTexture(1), 0, 1).getRed(), 255u);

	const video::SMaterial& shaded = mesh->getMeshBuffer(1)->getMaterial();
	EXPECT_EQ(shaded.getMaterialType(), (u32)video::EMT_SOLID);
	EXPECT_EQ(shaded.getTexture(0), lit.getTexture(0));
	EXPECT_EQ(shaded.getAmbientColor(), video::SColor(255, 100, 50, 25));

	const IMeshBuffer* glassBuffer = mesh->getMeshBuffer(2);
	EXPECT_EQ(glassBuffer->getMaterial().getMaterialType(), (u32)video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	EXPECT_FLOAT_EQ(glassBuffer->getMaterial().getMaterialTypeParam(), 0.25f);
	EXPECT_TRUE(Driver->getOption(video::EDO_ALWAYS_32_BIT_TEXTURES));
	EXPECT_EQ(static_cast<const video::S3DVertex2TCoords*>(glassBuffer->getVertices())[2].TCoords.Y, -1.f);
	EXPECT_EQ(texel(glassBuffer->getMaterial().getTexture(0), 0, 0), video::SColor(128, 0, 0, 255));
}

TEST_F(DMFMeshFileTest, ShadowValuesAndNan)
{
	const struct
	{
		const char* shadow;
		video::SColor ambient;
	} cases[] = {{"100", video::SColor(255, 0, 0, 0)}, {"0", video::SColor(255, 200, 100, 50)},
		{"nan", video::SColor(255, 0, 0, 0)}, {"-50", video::SColor(255, 200, 100, 50)}};
	for (const auto& c : cases)
	{
		DmfMap map;
		map.ambient = "FFC86432";
		map.shadow = c.shadow;
		map.materials = {colour("FFFFFFFF")};
		map.objects = {kvtest::dmfQuad(0)};
		IMesh* mesh = load(kvtest::writeDmf(map));
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshBuffer(0)->getMaterial().getAmbientColor(), c.ambient) << c.shadow;
	}
}

TEST_F(DMFMeshFileTest, LargeMaterialsContinueInAnotherBuffer)
{
	DmfMap map;
	map.materials = {colour("FF00FF00")};
	kvtest::DmfObjectLines o = kvtest::dmfQuad(0);
	o.faces.assign(16385, o.faces[0]); // 65,540 corners
	map.objects = {o};
	IMesh* mesh = load(kvtest::writeDmf(map));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 65536u);
	EXPECT_EQ(mesh->getMeshBuffer(1)->getVertexCount(), 4u);
	EXPECT_EQ(mesh->getMeshBuffer(1)->getMaterial().getTexture(0), mesh->getMeshBuffer(0)->getMaterial().getTexture(0));
}

TEST_F(DMFMeshFileTest, CutAndOversizedMapsStayInside)
{
	DmfMap map;
	map.materials = {colour("FF00FF00"), colour("FF0000FF")};
	map.objects = {kvtest::dmfQuad(0), kvtest::dmfQuad(1)};
	map.lights = {kvtest::DmfLightLine()};
	const std::string full = kvtest::writeDmf(map);
	for (size_t cut = 0; cut < full.size(); cut += 5)
	{
		IMesh* mesh = load(full.substr(0, cut));
		if (!mesh)
			continue;
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
			for (u32 i = 0; i < mesh->getMeshBuffer(b)->getIndexCount(); ++i)
				ASSERT_LT(mesh->getMeshBuffer(b)->getIndices()[i], mesh->getMeshBuffer(b)->getVertexCount());
	}
	IMesh* mesh = load(full + std::string(5000, 'x') + "\r\n");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshBufferCount(), 2u);
}

TEST_F(DMFMeshFileTest, TexturePathAndMaterialsDirParameters)
{
	const std::string png = kvtest::writePng(2, 2, 2, std::vector<uint8_t>(12, 90));
	ASSERT_EQ(std::system(("mkdir -p '" + Folder + "/textures'").c_str()), 0);
	put("textures/wall.png", png);
	put("lm.png", png);
	DmfMap map;
	DmfMaterialLine wall;
	wall.texture = "wall.png";
	wall.hasLightmap = true;
	wall.lightmap = "maps\\lm.png";
	map.materials = {wall};
	map.objects = {kvtest::dmfQuad(0)};
	const struct
	{
		const char* texturePath; // null: not set
		bool keepDirs;
		bool texture;
		bool lightmap;
	} cases[] = {{nullptr, false, false, true}, {"textures", false, true, false}, {"", false, false, false},
		{nullptr, true, false, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.texturePath ? c.texturePath : "(none)");
		Driver->removeAllTextures();
		Smgr->getMeshCache()->clear();
		io::IAttributes* params = Smgr->getParameters();
		params->clear();
		if (c.texturePath)
			params->setAttribute("DMF_TexturePath", (Folder + (*c.texturePath ? "/" : "") + c.texturePath).c_str());
		if (c.texturePath && !*c.texturePath)
			params->setAttribute("DMF_TexturePath", "");
		params->setAttribute("DMF_MaterialsDir", c.keepDirs);
		IMesh* mesh = loadFile(map);
		ASSERT_NE(mesh, nullptr);
		const video::SMaterial& m = mesh->getMeshBuffer(0)->getMaterial();
		EXPECT_EQ(m.getTexture(0) != nullptr, c.texture);
		EXPECT_EQ(m.getTexture(1) != nullptr, c.lightmap);
	}
}

TEST_F(DMFMeshFileTest, CornersNamingALongVertexLineReadOnlyItsPosition)
{
	if (!kvtest::AllocationMeter::available())
		GTEST_SKIP() << "the allocation hook comes with the address sanitizer";
	// one face whose corners all name a vertex line that carries empty fields after its
	// position; splitting that whole line again for every corner cost corners x fields
	auto map = [](int corners, int emptyFields) {
		std::string face = std::to_string(corners) + ";0;";
		for (int k = 0; k < corners; ++k)
			face += "0;";
		for (int k = 0; k < 4 * corners; ++k)
			face += "0;";
		const std::vector<std::string> lines = {"DeleD Map File;", "Version 1.0;", "map;FF202020;0;", "1;",
			"0;material0;0;1;0;1,FF00FF00,0;0;0;", "1;", "obj;1;1;0.5;1;2;", "1;",
			" 1 ; 2;3;" + std::string(emptyFields, ';'), "1;", face, "0;"};
		std::string bytes;
		for (const std::string& l : lines)
			bytes += l + "\r\n";
		return bytes;
	};
	const int corners = 1000, fields = 10000;
	const std::string both = map(corners, fields), shortLine = map(corners, 0), fewCorners = map(3, fields);
	IMesh* mesh = nullptr;
	size_t bytes[3];
	int i = 0;
	for (const std::string* file : {&shortLine, &fewCorners, &both})
	{
		bytes[i++] = kvtest::allocatedBytes([&] { mesh = load(*file); });
		ASSERT_NE(mesh, nullptr);
	}
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	const IMeshBuffer* b = mesh->getMeshBuffer(0);
	ASSERT_EQ(b->getVertexCount(), (u32)corners);
	const video::S3DVertex2TCoords* v = static_cast<const video::S3DVertex2TCoords*>(b->getVertices());
	EXPECT_EQ(v[corners - 1].Pos, core::vector3df(1, 2, -3));
	// the long line and the many corners each cost their own length, not their product
	EXPECT_LT(bytes[2], 4 * (bytes[0] + bytes[1])) << "bytes allocated: " << bytes[0] << " for the corners, "
												 << bytes[1] << " for the line";
}

TEST_F(DMFMeshFileTest, VertexPositionsComeFromTheFirstThreeFieldsOfTheirLine)
{
	// fields trimmed, missing ones 0, the text after the last separator a field too
	const std::vector<std::string> lines = {"DeleD Map File;", "Version 1.0;", "map;FF202020;0;", "1;",
		"0;material0;0;1;0;1,FF00FF00,0;0;0;", "1;", "obj;1;1;0.5;1;2;", "4;", "1;2;3;", " 4 ; 5 ;6", "7;8",
		";;9;10;", "1;", "4;0;0;1;2;3;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", "0;"};
	std::string bytes;
	for (const std::string& l : lines)
		bytes += l + "\r\n";
	IMesh* mesh = load(bytes);
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	ASSERT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 4u);
	const video::S3DVertex2TCoords* v = static_cast<const video::S3DVertex2TCoords*>(mesh->getMeshBuffer(0)->getVertices());
	EXPECT_EQ(v[0].Pos, core::vector3df(1, 2, -3));
	EXPECT_EQ(v[1].Pos, core::vector3df(4, 5, -6));
	EXPECT_EQ(v[2].Pos, core::vector3df(7, 8, 0));
	EXPECT_EQ(v[3].Pos, core::vector3df(0, 0, -9));
}

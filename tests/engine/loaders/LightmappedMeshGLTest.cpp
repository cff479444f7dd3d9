// Lightmapped static mesh files drawn through the OpenGL ES driver and read back:
// embedded MY3D lightmaps of every form, LMTS lightmaps and a CSM map's own lightmaps
// modulate the texture under them; an Ogre script's ambient colour, added blending and
// texture fallback; LightWave surface colours, added transparency maps and bump-mapped
// surfaces drawn from tangent buffers.
#include "engine/core/rle.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "tests/engine/support/SceneGLTest.h"
#include "tools/writers/MeshFileWriters/CsmWriter.h"
#include "tools/writers/MeshFileWriters/LmtsWriter.h"
#include "tools/writers/MeshFileWriters/LwoWriter.h"
#include "engine/loaders/CLWOMeshFileLoader.h"
#include "tools/writers/MeshFileWriters/My3dWriter.h"
#include "tools/writers/MeshFileWriters/OgreWriter.h"
#include "engine/xml/IAttributes.h"
#include "tools/writers/TgaWriter.h"

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class LightmappedMeshGLTest : public SceneGLTest
{
protected:
	void draw(IMesh* mesh, video::SColor background = video::SColor(255, 0, 0, 0))
	{
		Driver->setClearColor(background);
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		const core::matrix4 identity;
		Driver->setTransform(video::ETS_PROJECTION, identity);
		Driver->setTransform(video::ETS_VIEW, identity);
		Driver->setTransform(video::ETS_WORLD, identity);
		Driver->setAmbientLight(video::SColorf(1, 1, 1, 1));
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		{
			video::SMaterial m = mesh->getMeshBuffer(i)->getMaterial();
			m.setFlag(video::EMF_BACK_FACE_CULLING, false);
			// lit by a white ambient light alone, a lit material shows its ambient colour
			m.setFlag(video::EMF_COLOR_MATERIAL, false);
			Driver->setMaterial(m);
			Driver->drawMeshBuffer(mesh->getMeshBuffer(i));
		}
		Driver->endScene();
	}
	//! The pixel at a place of the identity-projected screen, -1..1 on both axes.
	RGBA at(float x, float y) const
	{
		return pixel((int)((x + 1.f) * 0.5f * (float)surfaceWidth()), (int)((y + 1.f) * 0.5f * (float)surfaceHeight()));
	}
};

std::string rgb(uint8_t r, uint8_t g, uint8_t b)
{
	return std::string({(char)r, (char)g, (char)b});
}

My3dMaterial litMaterial(uint32_t index, const My3dTexture& lightmap)
{
	My3dMaterial m;
	m.index = index;
	m.textures = {my3dNamed("grey.tga"), lightmap};
	return m;
}

TEST_F(LightmappedMeshGLTest, My3dEmbeddedLightmapsModulateTheTexture)
{
	// four squares under one mid-grey texture, each with a lightmap of its own colour,
	// stored raw, run-length coded, in pixel runs, and raw in 16 bits; the material
	// doubles texture x lightmap
	Files.put("grey.tga", tgaFile(2, 2, 128, 128, 128));
	const std::string a = rgb(200, 100, 50);
	My3dTexture raw = my3dRaw("raw", MY3D_FORMAT_24, 2, 2, a + a + a + a);
	std::string b;
	for (int i = 0; i < 4; ++i)
		b += rgb(40, 180, 120);
	std::vector<unsigned char> in(b.begin(), b.end()), coded(64);
	const int n = core::rle_encode(in.data(), (int)in.size(), coded.data(), (int)coded.size());
	My3dTexture rle = my3dRaw("rle", MY3D_FORMAT_24, 2, 2, std::string(coded.begin(), coded.begin() + n));
	rle.method = MY3D_METHOD_RLE;
	rle.rleDecoded = (uint32_t)b.size();
	My3dTexture runs = my3dRaw("runs", MY3D_FORMAT_24, 2, 2, my3dRun(1, rgb(0, 0, 250)) + my3dRun(3, rgb(0, 0, 250)));
	runs.method = MY3D_METHOD_SIMPLE;
	// A1R5G5B5: alpha set, red 31, green 0, blue 16
	const std::string word = std::string({(char)0x10, (char)0xFC});
	My3dTexture sixteen = my3dRaw("sixteen", MY3D_FORMAT_16, 2, 2, word + word + word + word);

	My3dFile f;
	f.materials = {litMaterial(0, raw), litMaterial(1, rle), litMaterial(2, runs), litMaterial(3, sixteen)};
	f.meshes = {my3dQuad(0, -0.5f, 0.5f, 0.3f, 2), my3dQuad(1, 0.5f, 0.5f, 0.3f, 2), my3dQuad(2, -0.5f, -0.5f, 0.3f, 2),
		my3dQuad(3, 0.5f, -0.5f, 0.3f, 2)};
	const std::string path = Files.put("lit.my3d", writeMy3d(f));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 4u);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getMaterial().getMaterialType(), video::EMT_LIGHTMAP_M2);
	draw(mesh->getMesh(0));
	EXPECT_TRUE(near(at(-0.5f, 0.5f), (RGBA{200, 100, 50, 255}), 4)) << at(-0.5f, 0.5f);
	EXPECT_TRUE(near(at(0.5f, 0.5f), (RGBA{40, 180, 120, 255}), 4)) << at(0.5f, 0.5f);
	EXPECT_TRUE(near(at(-0.5f, -0.5f), (RGBA{0, 0, 250, 255}), 4)) << at(-0.5f, -0.5f);
	EXPECT_TRUE(near(at(0.5f, -0.5f), (RGBA{255, 0, 132, 255}), 6)) << at(0.5f, -0.5f);
	EXPECT_EQ(at(0.f, 0.f), (RGBA{0, 0, 0, 255}));
	expectNoGLError();
}

TEST_F(LightmappedMeshGLTest, LmtsTextureUnderItsLightmap)
{
	// left: texture x lightmap; right: the same texture alone, its lightmap index naming nothing
	Files.put("grey.tga", tgaFile(2, 2, 128, 128, 128));
	Files.put("lm.tga", tgaFile(2, 2, 200, 100, 50));
	Smgr->getParameters()->setAttribute("LMTS_TexturePath", (Files.Path + "/").c_str());
	LmtsFile f;
	f.textures = {{"grey.tga", 0}, {"lm.tga", 1}};
	const uint32_t left = addLmtsSquare(f, -0.5f, 0, 0.3f);
	const uint32_t right = addLmtsSquare(f, 0.5f, 0, 0.3f);
	f.subsets = {{left, 2, 0, 1}, {right, 2, 0, 7}};
	const std::string path = Files.put("lit.lmts", writeLmts(f));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	draw(mesh->getMesh(0));
	EXPECT_TRUE(near(at(-0.5f, 0.f), (RGBA{100, 50, 25, 255}), 3)) << at(-0.5f, 0.f);
	EXPECT_TRUE(near(at(0.5f, 0.f), (RGBA{128, 128, 128, 255}), 3)) << at(0.5f, 0.f);
	EXPECT_EQ(at(0.f, 0.8f), (RGBA{0, 0, 0, 255}));
	expectNoGLError();
}

TEST_F(LightmappedMeshGLTest, CsmLightmapTimesFourOverItsTexture)
{
	// a quarter-grey texture under the file's A8R8G8B8 lightmap, four times over; the second
	// square names no lightmap and stays black
	Files.put("quarter.tga", tgaFile(2, 2, 64, 64, 64));
	Smgr->getParameters()->setAttribute("CSM_TexturePath", Files.Path.c_str());
	CsmFile f;
	f.lightmaps = {csmLightmap(2, 2, 200, 100, 40)};
	CsmMesh m;
	m.surfaces = {csmSquare("quarter.tga", 1, -0.5f, 0, 0.3f), csmSquare("quarter.tga", 3, 0.5f, 0, 0.3f)};
	f.meshes = {m};
	const std::string path = Files.put("map.csm", writeCsm(f));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	draw(mesh->getMesh(0));
	EXPECT_TRUE(near(at(-0.5f, 0.f), (RGBA{200, 100, 40, 255}), 4)) << at(-0.5f, 0.f);
	EXPECT_EQ(at(0.f, 0.8f), (RGBA{0, 0, 0, 255}));
	expectNoGLError();
}

TEST_F(LightmappedMeshGLTest, OgreScriptAmbientAddAndTextureFallback)
{
	// left: a lit material whose script sets a red ambient colour; middle: a grey texture
	// added to the grey background; right: a texture found beside the mesh after its
	// written folder failed
	Files.put("grey.tga", tgaFile(2, 2, 100, 100, 100));
	Files.put("ship.material",
		"material red\n{\n technique\n {\n  pass\n  {\n   ambient 1 0 0\n  }\n }\n}\n"
		"material added\n{\n technique\n {\n  pass\n  {\n   lighting off\n   scene_blend add\n"
		"   texture_unit\n   {\n    texture " + Files.Path + "/grey.tga\n   }\n  }\n }\n}\n"
		"material found\n{\n technique\n {\n  pass\n  {\n   lighting off\n"
		"   texture_unit\n   {\n    texture elsewhere\\grey.tga\n   }\n  }\n }\n}\n");
	OgreMeshFile f;
	OgreMeshChunk m;
	const char* names[] = {"red", "added", "found"};
	for (int i = 0; i < 3; ++i)
	{
		OgreSubMesh s;
		s.material = names[i];
		s.indices = ogreSquareIndices();
		s.geometry = ogreSquare(-0.6f + 0.6f * (float)i, 0, 0.2f, 1);
		m.subMeshes.push_back(s);
	}
	f.meshes = {m};
	const std::string path = Files.put("ship.mesh", writeOgreMesh(f, true));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u);
	draw(mesh->getMesh(0), video::SColor(255, 50, 50, 50));
	EXPECT_TRUE(near(at(-0.6f, 0.f), (RGBA{255, 0, 0, 255}), 3)) << at(-0.6f, 0.f);
	EXPECT_TRUE(near(at(0.f, 0.f), (RGBA{150, 150, 150, 255}), 3)) << at(0.f, 0.f);
	EXPECT_TRUE(near(at(0.6f, 0.f), (RGBA{100, 100, 100, 255}), 3)) << at(0.6f, 0.f);
	EXPECT_EQ(at(0.f, 0.8f), (RGBA{50, 50, 50, 255}));
	expectNoGLError();
}

TEST_F(LightmappedMeshGLTest, LwoSurfaceColourAddedTransparencyAndBumpMap)
{
	// left: a lit surface showing its colour; middle: a grey transparency map added to the
	// grey background; right: a colour map under a bump map, drawn from tangent vertices
	Files.put("grey.tga", tgaFile(2, 2, 100, 100, 100));
	Files.put("green.tga", tgaFile(2, 2, 0, 200, 0));
	std::vector<std::vector<float>> points;
	std::vector<std::vector<uint32_t>> faces;
	for (int i = 0; i < 3; ++i)
	{
		const float x = -0.6f + 0.6f * (float)i;
		const uint32_t first = (uint32_t)points.size();
		for (const auto& c : {std::make_pair(-1.f, -1.f), std::make_pair(1.f, -1.f), std::make_pair(1.f, 1.f),
				 std::make_pair(-1.f, 1.f)})
			points.push_back({x + 0.2f * c.first, 0.2f * c.second, 0.f});
		faces.push_back({first, first + 1, first + 2, first + 3});
	}
	std::vector<std::pair<uint32_t, std::pair<float, float>>> uv;
	for (uint32_t i = 0; i < points.size(); ++i)
		uv.push_back({i, {(float)(i % 2), (float)((i / 2) % 2)}});
	const std::string chunks = lwoClip(1, Files.Path + "/grey.tga") + lwoClip(2, Files.Path + "/green.tga") +
		lwoTags({"coloured", "added", "bumped"}) + lwoPoints(points) + lwoUVMap("uv", uv) + lwoFaces(faces) +
		lwoSurfaceTags({{0, 0}, {1, 1}, {2, 2}}) +
		lwo2Surface("coloured", lwoSub("COLR", lwoF32(1) + lwoF32(0.5f) + lwoF32(0.25f) + lwoVX(0))) +
		lwo2Surface("added", lwo2ImageBlock("TRAN", 1, "uv")) +
		lwo2Surface("bumped", lwo2ImageBlock("COLR", 2, "uv") + lwo2ImageBlock("BUMP", 1, "uv"));
	const std::string path = Files.put("things.lwo", writeLwo("LWO2", chunks));
	scene::CLWOMeshFileLoader* loader = new (EMH_DEFAULT) scene::CLWOMeshFileLoader(Smgr, FileSystem);
	Smgr->addExternalMeshLoader(loader);
	loader->drop();
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(1)->getMaterial().getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(2)->getVertexType(), video::EVT_TANGENTS);
	draw(mesh->getMesh(0), video::SColor(255, 50, 50, 50));
	EXPECT_TRUE(near(at(-0.6f, 0.f), (RGBA{255, 127, 63, 255}), 3)) << at(-0.6f, 0.f);
	EXPECT_TRUE(near(at(0.f, 0.f), (RGBA{150, 150, 150, 255}), 3)) << at(0.f, 0.f);
	// the tangent buffer is drawn (how a bump map shows is the driver's own matter)
	EXPECT_FALSE(at(0.6f, 0.f) == (RGBA{50, 50, 50, 255})) << at(0.6f, 0.f);
	EXPECT_EQ(at(0.f, 0.8f), (RGBA{50, 50, 50, 255}));
	expectNoGLError();
}

} // namespace
} // namespace kvtest

#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CResFileManager.h"
#include "engine/io/CFileSystem.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"

#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/BdaeWriter.h"
#include "tests/support/GLTest.h"
#include "tools/writers/PngWriter.h"

#include <unistd.h>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;

namespace
{

// Asset materials drawn by the GL driver on a quad over the whole surface.
class AssetMaterialGLTest : public kvtest::GLTest
{
protected:
	int surfaceWidth() const override { return 64; }
	int surfaceHeight() const override { return 64; }
	void SetUp() override
	{
		GLTest::SetUp();
		if (!Context)
			return;
		Dir = kvtest::makeTempDir();
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		SVezirariCreationParameters p;
		p.WindowSize = core::dimension2d<s32>(surfaceWidth(), surfaceHeight());
		Driver = video::createOpenGLES1Driver(p, FileSystem);
		Cache = new (EMH_DEFAULT) CResFileManager(nullptr);
		Cache->setServices(FileSystem, Driver);
		// red, red, green, green from left to right; white; green
		kvtest::writeFileBytes(Dir + "/split.png",
			kvtest::writePng(4, 1, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0}));
		kvtest::writeFileBytes(Dir + "/white.png", kvtest::writePng(1, 1, 2, std::vector<uint8_t>{255, 255, 255}));
		kvtest::writeFileBytes(Dir + "/green.png", kvtest::writePng(1, 1, 2, std::vector<uint8_t>{0, 255, 0}));
	}
	void TearDown() override
	{
		Db = CColladaDatabase();
		if (Cache)
			Cache->drop();
		if (Driver)
			Driver->drop();
		if (FileSystem)
			FileSystem->drop();
		if (!Dir.empty())
		{
			EXPECT_EQ(chdir("/"), 0);
			kvtest::removeTree(Dir);
		}
		GLTest::TearDown();
	}

	CMaterial* make(const BdaeWriter::Effect& effect, const BdaeWriter::Material& material)
	{
		Db = CColladaDatabase();
		BdaeWriter w;
		w.images = {{"split", "split.png"}, {"white", "white.png"}, {"green", "green.png"}};
		w.effects = {effect};
		w.materials = {material};
		kvtest::writeFileBytes(Dir + "/m.bdae", [&] {
			const std::vector<uint8_t> b = w.build();
			return std::string(b.begin(), b.end());
		}());
		Db = CColladaDatabase("m.bdae", &CColladaDatabase::DefaultFactory);
		return Db.constructMaterial(0, nullptr);
	}

	// Draws the quad with the asset material (unlit, no depth test), its faces
	// turned away from the viewer when back is set.
	template <class Vertex>
	void draw(const CMaterial* asset, bool back = false, video::SColor color = video::SColor(255, 255, 255, 255))
	{
		core::CMatrix4<f32> p;
		p[0] = 2.f / surfaceWidth();
		p[5] = 2.f / surfaceHeight();
		p[10] = -1.f;
		p[12] = -1.f;
		p[13] = -1.f;
		Driver->setTransform(video::ETS_PROJECTION, p);
		Driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
		Driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
		scene::CMeshBuffer<Vertex>* mb = new scene::CMeshBuffer<Vertex>();
		const f32 w = static_cast<f32>(surfaceWidth()), h = static_cast<f32>(surfaceHeight());
		const f32 corners[4][4] = {{0, 0, 0, 1}, {w, 0, 1, 1}, {w, h, 1, 0}, {0, h, 0, 0}};
		for (const auto& c : corners)
		{
			Vertex v;
			v.Pos.set(c[0], c[1], 0);
			v.Normal.set(0, 0, 1);
			v.Color = color;
			v.TCoords.set(c[2], c[3]);
			mb->Vertices.push_back(v);
		}
		const u16 front[6] = {0, 1, 2, 0, 2, 3}, away[6] = {0, 2, 1, 0, 3, 2};
		for (u16 i : back ? away : front)
			mb->Indices.push_back(i);
		mb->Material = asset->getMaterial();
		mb->Material.setFlag(video::EMF_LIGHTING, false);
		mb->Material.setFlag(video::EMF_ZBUFFER, false);
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR);
		Driver->setMaterial(mb->Material);
		Driver->drawMeshBuffer(mb);
		Driver->endScene();
		mb->drop();
	}

	static BdaeWriter::Effect textured(uint32_t image, BdaeWriter::TextureEntry entry = {})
	{
		BdaeWriter::Effect e;
		e.id = "fx";
		e.images = {image, 2};
		e.samplers = {0, 1};
		e.diffuse.kind = 1;
		e.diffuse.textures = {entry};
		return e;
	}

	std::string Dir;
	io::IFileSystem* FileSystem = nullptr;
	video::IVideoDriver* Driver = nullptr;
	CResFileManager* Cache = nullptr;
	CColladaDatabase Db;
};

const kvtest::RGBA Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, White{255, 255, 255, 255}, Black{0, 0, 0, 255};


TEST_F(AssetMaterialGLTest, TheLayerZeroMatrixScalesTheTexture)
{
	CMaterial* plain = make(textured(0), {"m"});
	ASSERT_NE(nullptr, plain);
	draw<video::S3DVertex>(plain);
	EXPECT_TRUE(kvtest::near(Green, pixel(48, 32), 8)) << pixel(48, 32);
	EXPECT_TRUE(kvtest::near(Red, pixel(8, 32), 8)) << pixel(8, 32);
	plain->drop();

	BdaeWriter::TextureEntry half;
	half.scaleU = 0.5f;
	CMaterial* scaled = make(textured(0, half), {"m"});
	ASSERT_NE(nullptr, scaled->getMaterial().getTextureMatrix(0));
	draw<video::S3DVertex>(scaled);
	EXPECT_TRUE(kvtest::near(Red, pixel(48, 32), 8)) << pixel(48, 32);
	scaled->drop();
}

TEST_F(AssetMaterialGLTest, ATextureTransformValueScrollsTheTexture)
{
	CMaterial* m = make(textured(0), {"m"});
	ASSERT_NE(nullptr, m);
	// offset U by half: the green half of the picture moves to the left
	const f32 scroll[5] = {0.5f, 0, 0, 1, 1};
	animation_track::CTextureTransformEx::getInstance()->applyValue(scroll, &m->getMaterial());
	draw<video::S3DVertex>(m);
	EXPECT_TRUE(kvtest::near(Green, pixel(8, 32), 8)) << pixel(8, 32);
	m->drop();
}

TEST_F(AssetMaterialGLTest, DoubleSidedEffectsDrawFacesThatTheRecordWouldCull)
{
	BdaeWriter::Material culling{"m"};
	culling.backCulling = 1;
	BdaeWriter::Effect e = textured(1);
	CMaterial* culled = make(e, culling);
	draw<video::S3DVertex>(culled, true);
	EXPECT_TRUE(kvtest::near(Black, kvtest::RGBA{pixel(32, 32).r, pixel(32, 32).g, pixel(32, 32).b, 255}, 0))
		<< pixel(32, 32);
	draw<video::S3DVertex>(culled);
	EXPECT_EQ(White, pixel(32, 32));
	culled->drop();

	e.doubleSided = 1;
	CMaterial* both = make(e, culling);
	draw<video::S3DVertex>(both, true);
	EXPECT_EQ(White, pixel(32, 32));
	both->drop();
}

TEST_F(AssetMaterialGLTest, TransparencyScalesTheDiffuseAlphaThatTheQuadIsBlendedWith)
{
	BdaeWriter::Effect e;
	e.id = "fx";
	e.diffuse.color = 0xC8FFFFFFu; // white, alpha 200
	e.transparency = 0.5f;
	CMaterial* m = make(e, {"m"});
	ASSERT_NE(nullptr, m);
	ASSERT_EQ(video::EMT_TRANSPARENT_ALPHA_CHANNEL, m->getMaterial().getMaterialType());
	const video::SColor diffuse = m->getMaterial().getDiffuseColor();
	ASSERT_EQ(100u, diffuse.getAlpha());
	// the quad's colour is the material's: white at alpha 100 over black
	draw<video::S3DVertex>(m, false, diffuse);
	EXPECT_TRUE(kvtest::near(kvtest::RGBA{100, 100, 100, 255}, kvtest::RGBA{pixel(32, 32).r, pixel(32, 32).g,
		pixel(32, 32).b, 255}, 8)) << pixel(32, 32);
	m->drop();
}

TEST_F(AssetMaterialGLTest, ALightMapModulatesTheDiffuseTextureWithTheSecondLayer)
{
	BdaeWriter::Effect e = textured(1); // white on layer 0
	BdaeWriter::TextureEntry light;
	light.sampler = 1; // green
	e.ambient.kind = 1;
	e.ambient.textures = {light};
	CMaterial* m = make(e, {"m"});
	ASSERT_NE(nullptr, m);
	ASSERT_EQ(video::EMT_LIGHTMAP, m->getMaterial().getMaterialType());
	ASSERT_NE(nullptr, m->getMaterial().getTexture(1));
	draw<video::S3DVertex2TCoords>(m);
	EXPECT_TRUE(kvtest::near(Green, pixel(32, 32), 8)) << pixel(32, 32);
	m->drop();
}

} // namespace

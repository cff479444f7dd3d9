#include "game/graphics/OffsetMaterialRenderer.h"
#include "game/graphics/PolygonOffsetMaterial.h"

#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFileManager.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "tools/writers/BdaeWriter.h"
#include "tests/support/GLTest.h"

#include <GLES/gl.h>


using namespace ruv;
using namespace ruv::video;

namespace
{

class PolygonOffsetMaterialTest : public kvtest::GLTest
{
protected:
	void SetUp() override
	{
		GLTest::SetUp();
		if (Context)
			Driver = makeDriver();
		// one asset file holding a material of every name the tests use
		kvtest::BdaeWriter w;
		w.effects.push_back({"fx"});
		for (const char* name : {"decal_offset", "other_offset", "leaves_alphatest_offset", "a_offset",
				 "b_alphatest_offset", "c_offset", "d_offset", "b_offset"})
			w.materials.push_back({name});
		Bytes = w.build();
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Cache = new (EMH_DEFAULT) collada::CResFileManager(nullptr);
		Cache->setServices(FileSystem, nullptr);
		io::IReadFile* file = io::createMemoryReadFile(Bytes.data(), (long)Bytes.size(), "offsets.bdae", false);
		Database = new collada::CColladaDatabase(file, &collada::CColladaDatabase::DefaultFactory);
		file->drop();
	}
	void TearDown() override
	{
		delete Database;
		Cache->drop();
		FileSystem->drop();
		if (Driver)
			Driver->drop();
		GLTest::TearDown();
	}
	COpenGLESDriver* makeDriver()
	{
		SVezirariCreationParameters p;
		p.WindowSize = core::dimension2d<s32>(surfaceWidth(), surfaceHeight());
		return static_cast<COpenGLESDriver*>(createOpenGLES1Driver(p, nullptr));
	}
	// the asset's type comes from its effect: a plain colour, solid
	PolygonOffsetMaterial* make(const char* name, E_MATERIAL_TYPE base, f32 factor, f32 units,
		IVideoDriver* driver = nullptr)
	{
		(void)base;
		collada::SMaterial* record = Database->getMaterial(name);
		EXPECT_NE(nullptr, record) << name;
		return new PolygonOffsetMaterial(*Database, record, nullptr, factor, units, driver ? driver : Driver);
	}

	COpenGLESDriver* Driver = nullptr;
	std::vector<uint8_t> Bytes;
	io::IFileSystem* FileSystem = nullptr;
	collada::CResFileManager* Cache = nullptr;
	collada::CColladaDatabase* Database = nullptr;
};

TEST_F(PolygonOffsetMaterialTest, MaterialsOfOneBaseTypeShareOneOffsetRenderer)
{
	PolygonOffsetMaterial* a = make("decal_offset", EMT_SOLID, -1.f, -2.f);
	PolygonOffsetMaterial* b = make("other_offset", EMT_SOLID, -3.f, -4.f);
	EXPECT_EQ(27, a->getMaterial().getMaterialType());
	EXPECT_EQ(27, b->getMaterial().getMaterialType());
	EXPECT_EQ(28u, Driver->getMaterialRendererCount());
	EXPECT_EQ(-3.f, b->getMaterial().getPolygonOffsetFactor());
	EXPECT_EQ(-4.f, b->getMaterial().getPolygonOffsetUnits());

	// an alpha-tested asset material gets an offset renderer over the alpha reference type
	PolygonOffsetMaterial* c = make("leaves_alphatest_offset", EMT_SOLID, -1.f, -1.f);
	EXPECT_EQ(28, c->getMaterial().getMaterialType());
	const OffsetMaterialRenderer* r = dynamic_cast<const OffsetMaterialRenderer*>(Driver->getMaterialRenderer(28));
	ASSERT_NE(nullptr, r);
	EXPECT_EQ(EMT_TRANSPARENT_ALPHA_CHANNEL_REF, r->getBaseType());
	EXPECT_FALSE(r->isTransparent());
	EXPECT_EQ(0x15u, r->getVertexAttributeMask());
	a->drop();
	b->drop();
	c->drop();
}

TEST_F(PolygonOffsetMaterialTest, RenderersOfOtherKindsRegisteredLaterAreSkipped)
{
	PolygonOffsetMaterial* a = make("a_offset", EMT_SOLID, -1.f, -1.f);
	// another renderer after the offset ones (the SWF player registers its own there)
	IMaterialRenderer* other = new CCommonGLMaterialRenderer_SOLID(Driver);
	EXPECT_EQ(28, Driver->addMaterialRenderer(other, "swf"));
	other->drop();
	PolygonOffsetMaterial* b = make("b_alphatest_offset", EMT_SOLID, -1.f, -1.f);
	EXPECT_EQ(29, b->getMaterial().getMaterialType());
	PolygonOffsetMaterial* c = make("c_offset", EMT_SOLID, -1.f, -1.f);
	EXPECT_EQ(27, c->getMaterial().getMaterialType());
	a->drop();
	b->drop();
	c->drop();

	// the start id belongs to the driver: a new driver starts after its own built-in renderers
	COpenGLESDriver* second = makeDriver();
	PolygonOffsetMaterial* d = make("d_offset", EMT_SOLID, -1.f, -1.f, second);
	EXPECT_EQ(27, d->getMaterial().getMaterialType());
	EXPECT_EQ(27, second->getOffsetMaterialTypeStart());
	d->drop();
	second->drop();
}

TEST_F(PolygonOffsetMaterialTest, EveryApplicationSendsItsOwnOffsetsAndTheTypeChangeSwitchesThemOff)
{
	PolygonOffsetMaterial* a = make("a_offset", EMT_SOLID, -1.f, -2.f);
	PolygonOffsetMaterial* b = make("b_offset", EMT_SOLID, -3.f, -4.f);
	const u16 idx[3] = {0, 1, 2};
	const S3DVertex v[3] = {S3DVertex(0, 0, 0, 0, 0, 1, SColor(0xFFFFFFFF), 0, 0),
		S3DVertex(1, 0, 0, 0, 0, 1, SColor(0xFFFFFFFF), 0, 0), S3DVertex(0, 1, 0, 0, 0, 1, SColor(0xFFFFFFFF), 0, 0)};
	CGLCallCounter counter;
	for (PolygonOffsetMaterial* m : {a, b})
	{
		Driver->setMaterial(m->getMaterial());
		Driver->drawVertexPrimitiveList(v, idx, 0, 3, 1, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT, nullptr);
	}
	EXPECT_EQ(2u, counter.count(EGLF_PolygonOffset));
	EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
	GLfloat f = 0, u = 0;
	glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &f);
	glGetFloatv(GL_POLYGON_OFFSET_UNITS, &u);
	EXPECT_EQ(-3.f, f);
	EXPECT_EQ(-4.f, u);

	SMaterial plain;
	Driver->setMaterial(plain);
	Driver->drawVertexPrimitiveList(v, idx, 0, 3, 1, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT, nullptr);
	EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
	a->drop();
	b->drop();
}

TEST_F(PolygonOffsetMaterialTest, AnOffsetRendererOverAddColourIsTransparent)
{
	OffsetMaterialRenderer r(Driver, EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_TRUE(r.isTransparent());
	EXPECT_EQ(0x15u, r.getVertexAttributeMask());
	EXPECT_EQ(0, r.getRenderCapability());
}

} // namespace

#include "tests/engine/video/gl/GLDriverFixture.h"

#include "engine/video/gl/CCommonGLMaterialRenderer.h"

#include <GLES/gl.h>

using namespace ruv;
using namespace ruv::video;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class GLDriverMaterialTest : public GLDriverTest
{
protected:
	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		setPixelProjection();
		Tex = new CTestTexture(Driver, 4, 4);
		Tex->fill(0xFF808080);
		Tex2 = new CTestTexture(Driver, 4, 4);
		Tex2->fill(0x80FF0000);
	}
	void TearDown() override
	{
		if (Tex)
			Tex->drop();
		if (Tex2)
			Tex2->drop();
		GLDriverTest::TearDown();
	}

	void drawQuad(const SMaterial& m, f32 x1 = 0, f32 y1 = 0, f32 x2 = 64, f32 y2 = 64,
		SColor color = SColor(0xFFFFFFFF))
	{
		S3DVertex v[4];
		quad(v, x1, y1, x2, y2, 0.f, color);
		Driver->setMaterial(m);
		Driver->drawVertexPrimitiveList(v, QuadIdx, 0, 4, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT, nullptr);
	}

	GLint texEnv(u32 unit, GLenum p)
	{
		glActiveTexture(GL_TEXTURE0 + unit);
		GLint v = 0;
		glGetTexEnviv(GL_TEXTURE_ENV, p, &v);
		glActiveTexture(Driver->ExtensionShadow.ActiveTexture);
		return v;
	}
	GLfloat rgbScale(u32 unit)
	{
		glActiveTexture(GL_TEXTURE0 + unit);
		GLfloat v = 0;
		glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &v);
		glActiveTexture(Driver->ExtensionShadow.ActiveTexture);
		return v;
	}

	CTestTexture* Tex = nullptr;
	CTestTexture* Tex2 = nullptr;
};

TEST_F(GLDriverMaterialTest, EveryTypeAfterEveryOtherLeavesGLAsTheShadowSays)
{
	// each type after its predecessor and after a jump back to solid: onUnset restores what the next expects
	for (u32 type = 0; type < 27; ++type)
		for (u32 before : {0u, type == 0 ? 26u : type - 1})
		{
			SMaterial a = flatMaterial((E_MATERIAL_TYPE)before);
			a.setTexture(0, Tex);
			a.setTexture(1, Tex2);
			drawQuad(a);
			SMaterial b = flatMaterial((E_MATERIAL_TYPE)type);
			b.setTexture(0, Tex);
			b.setTexture(1, Tex2);
			b.setMaterialTypeParam(65793.f); // one-texture blend: (ONE, ONE), modulation 1
			drawQuad(b);
			SCOPED_TRACE(testing::Message() << "type " << type << " after " << before);
			expectShadowMatchesGL();
		}
}

TEST_F(GLDriverMaterialTest, TheSameMaterialAgainSendsNoState)
{
	SMaterial m = flatMaterial();
	m.setTexture(0, Tex);
	drawQuad(m);
	CGLCallCounter counter;
	drawQuad(m, 10, 10, 20, 20);
	EXPECT_EQ(0u, counter.count(EGLF_TexEnvi));
	EXPECT_EQ(0u, counter.count(EGLF_Materialfv));
	EXPECT_EQ(0u, counter.count(EGLF_Enable));
	EXPECT_EQ(0u, counter.count(EGLF_Disable));
	EXPECT_EQ(0u, counter.count(EGLF_BindTexture));
	EXPECT_EQ(1u, counter.drawCalls());
}

TEST_F(GLDriverMaterialTest, AMaterialDifferingOnlyInALaterFieldIsApplied)
{
	SMaterial m = flatMaterial();
	m.setFlag(EMF_LIGHTING, true);
	const auto emission = [] {
		GLfloat e[4];
		glGetMaterialfv(GL_FRONT, GL_EMISSION, e);
		return e[0];
	};
	// the same fields again, then one past the type, flags, diffuse colour and first
	// texture, then a second texture, each drawn with what it says
	drawQuad(m);
	drawQuad(m);
	EXPECT_EQ(0.f, emission());
	SMaterial glowing = m;
	glowing.setEmissiveColor(SColor(255, 51, 0, 0));
	drawQuad(glowing);
	EXPECT_NEAR(51 / 255.f, emission(), 1e-4);
	drawQuad(m);
	EXPECT_EQ(0.f, emission());
	SMaterial twoTextures = m;
	twoTextures.setTexture(1, Tex2);
	drawQuad(twoTextures);
	EXPECT_EQ(Tex2, Driver->getAppliedMaterial().getTexture(1));
	drawQuad(m);
	EXPECT_EQ(nullptr, Driver->getAppliedMaterial().getTexture(1));
}

TEST_F(GLDriverMaterialTest, LightmapScaleIsUndoneWhenTheTypeChanges)
{
	SMaterial m = flatMaterial(EMT_LIGHTMAP_M2);
	m.setTexture(0, Tex);
	m.setTexture(1, Tex2);
	drawQuad(m);
	EXPECT_EQ(2.f, rgbScale(1));
	EXPECT_EQ(GL_COMBINE, texEnv(1, GL_TEXTURE_ENV_MODE));
	EXPECT_EQ(GL_REPLACE, texEnv(0, GL_TEXTURE_ENV_MODE));
	drawQuad(flatMaterial(EMT_SOLID));
	EXPECT_EQ(1.f, rgbScale(1));
	EXPECT_EQ(GL_MODULATE, texEnv(1, GL_TEXTURE_ENV_MODE));
	EXPECT_EQ(GL_MODULATE, texEnv(0, GL_TEXTURE_ENV_MODE));
}

TEST_F(GLDriverMaterialTest, OneTextureBlendTakesItsSetupFromTheParameter)
{
	const struct
	{
		f32 param;
		GLint src, dst;
		f32 scale;
		GLint combineAlpha; // 0: left as it was
	} rows[] = {
		{(f32)0x10607, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 1.f, GL_REPLACE},
		{(f32)0x40101, GL_ONE, GL_ONE, 4.f, 0},
		{(f32)0x10C01, GL_ZERO, GL_ONE, 1.f, 0},
		// a scale GL refuses is sent as 1, so the shadow stays true
		{(f32)0x30101, GL_ONE, GL_ONE, 1.f, 0},
		// out of range parameters are clamped, not converted undefined
		{-5.f, GL_ZERO, GL_ZERO, 1.f, 0},
		{1e20f, GL_ZERO, GL_ZERO, 1.f, 0},
	};
	for (const auto& r : rows)
	{
		drawQuad(flatMaterial(EMT_SOLID));
		const GLint alphaBefore = texEnv(0, GL_COMBINE_ALPHA);
		SMaterial m = flatMaterial(EMT_ONETEXTURE_BLEND);
		m.setTexture(0, Tex);
		m.setMaterialTypeParam(r.param);
		drawQuad(m);
		SCOPED_TRACE(testing::Message() << "param " << r.param);
		GLint src = -1, dst = -1;
		glGetIntegerv(GL_BLEND_SRC, &src);
		glGetIntegerv(GL_BLEND_DST, &dst);
		EXPECT_EQ(r.src, src);
		EXPECT_EQ(r.dst, dst);
		EXPECT_TRUE(glIsEnabled(GL_BLEND));
		EXPECT_EQ(r.scale, rgbScale(0));
		EXPECT_EQ(r.combineAlpha ? r.combineAlpha : alphaBefore, texEnv(0, GL_COMBINE_ALPHA));
		expectShadowMatchesGL();
	}
	u32 s, d, mod;
	unpackTextureBlendFunc(s, d, mod, (f32)0x10607);
	EXPECT_EQ(6u, s);
	EXPECT_EQ(7u, d);
	EXPECT_EQ(1u, mod);
}

TEST_F(GLDriverMaterialTest, BatchLayoutFollowsLightingColourMaterialAndTextures)
{
	Driver->beginScene();
	SMaterial lit;
	lit.setFlag(EMF_COLOR_MATERIAL, false);
	lit.setTexture(0, Tex);
	lit.setDiffuseColor(SColor(255, 1, 2, 3));
	ASSERT_FALSE(lit.getFlag(EMF_COLOR_MATERIAL));
	Driver->setMaterial(lit);
	EXPECT_EQ(0x13u, Driver->getDynamicBatch()->getVertexAttributeMask());
	lit.setFlag(EMF_COLOR_MATERIAL, true);
	Driver->setMaterial(lit);
	EXPECT_EQ(0x17u, Driver->getDynamicBatch()->getVertexAttributeMask());

	SMaterial twoLayer = flatMaterial(EMT_SOLID_2_LAYER);
	twoLayer.setTexture(1, Tex2);
	Driver->setMaterial(twoLayer);
	EXPECT_EQ(0x25u, Driver->getDynamicBatch()->getVertexAttributeMask());
	EXPECT_EQ(512u, Driver->getCurrentSegmentLimit());
	Driver->endScene();
}

TEST_F(GLDriverMaterialTest, TexturesBindOncePerUnitAndOnlyTheirOwnDriversTextures)
{
	EXPECT_FALSE(Driver->setTexture(Driver->MaxTextureUnits, Tex));
	Driver->beginScene();
	{
		CGLCallCounter counter;
		EXPECT_TRUE(Driver->setTexture(0, Tex));
		EXPECT_TRUE(Driver->setTexture(0, Tex));
		EXPECT_EQ(1u, counter.count(EGLF_BindTexture));
	}
	Driver->endScene();
	EXPECT_EQ(1u, Driver->getTextureBindingCount());

	CTestTexture* foreign = new CTestTexture(Driver, 2, 2);
	foreign->DriverType = EDT_NULL;
	EXPECT_FALSE(Driver->setTexture(0, foreign));
	EXPECT_EQ(nullptr, Driver->getCurrentTexture(0));
	EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
	foreign->drop();
}

TEST_F(GLDriverMaterialTest, TransparentMaterialsWriteDepthOnlyWhenAllowed)
{
	SMaterial m = flatMaterial(EMT_TRANSPARENT_ADD_COLOR);
	ASSERT_TRUE(m.getFlag(EMF_ZWRITE_ENABLE));
	drawQuad(m);
	GLboolean mask = GL_TRUE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
	EXPECT_EQ(GL_FALSE, mask);
	Driver->setOption(EDO_ALLOW_ZWRITE_ON_TRANSPARENT, true);
	m.setThickness(2.f); // a different material, so it is applied again
	drawQuad(m);
	glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
	EXPECT_EQ(GL_TRUE, mask);
}

TEST_F(GLDriverMaterialTest, ZeroShininessNeverSendsTheSpecularColour)
{
	SMaterial m;
	m.setSpecularColor(SColor(255, 9, 9, 9));
	CGLCallCounter counter;
	Driver->setBasicRenderStates(m, Driver->getAppliedMaterial(), true);
	EXPECT_EQ(0u, counter.count(EGLF_Materialf));
	GLfloat specular[4];
	glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
	EXPECT_EQ(0.f, specular[0]);
	m.setShininess(8.f);
	Driver->setBasicRenderStates(m, Driver->getAppliedMaterial(), false);
	glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
	EXPECT_NEAR(9 / 255.f, specular[0], 1e-4);
}

TEST_F(GLDriverMaterialTest, RenderersCombineTexturesAndBlendAsTheirTypeSays)
{
	Driver->setClearColor(SColor(255, 0, 0, 100));
	Driver->clearBuffers(ECBF_COLOR);
	// solid: texture (grey 128) times vertex colour
	SMaterial solid = flatMaterial(EMT_SOLID);
	solid.setTexture(0, Tex);
	drawQuad(solid, 0, 0, 16, 16, SColor(255, 255, 0, 255));
	EXPECT_TRUE(near(RGBA({128, 0, 128, 255}), pixel(8, 8), 2));
	// add colour: texture added onto the blue background
	SMaterial add = flatMaterial(EMT_TRANSPARENT_ADD_COLOR);
	add.setTexture(0, Tex);
	drawQuad(add, 20, 0, 36, 16);
	EXPECT_TRUE(near(RGBA({128, 128, 228, 255}), pixel(28, 8), 2)) << pixel(28, 8);
	// alpha channel: red at alpha 128 over blue
	SMaterial alpha = flatMaterial(EMT_TRANSPARENT_ALPHA_CHANNEL);
	alpha.setTexture(0, Tex2);
	drawQuad(alpha, 40, 0, 56, 16);
	EXPECT_TRUE(near(RGBA({128, 0, 50, 191}), pixel(48, 8), 3)) << pixel(48, 8);
	// alpha reference: alpha 192 passes the test against 0.5, alpha 64 does not
	SMaterial ref = flatMaterial(EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
	ref.setTexture(0, Tex2);
	Tex2->fill(0xC0FF0000);
	drawQuad(ref, 60, 0, 76, 16);
	EXPECT_EQ(RGBA({255, 0, 0, 192}), pixel(68, 8));
	Tex2->fill(0x40FF0000);
	drawQuad(ref, 80, 0, 96, 16);
	EXPECT_EQ(RGBA({0, 0, 100, 255}), pixel(88, 8));
	// vertex alpha: vertex colour alpha 64, blend (ONE, ONE_MINUS_SRC_ALPHA)
	SMaterial va = flatMaterial(EMT_TRANSPARENT_VERTEX_ALPHA);
	va.setTexture(0, Tex);
	drawQuad(va, 100, 0, 116, 16, SColor(64, 255, 255, 255));
	EXPECT_TRUE(near(RGBA({128, 128, 128 + 75, 255}), pixel(108, 8), 3));
}

TEST_F(GLDriverMaterialTest, RenderTargetTexturesGetTheFlipAsTextureMatrix)
{
	Tex->setIsRenderTarget(true);
	SMaterial m = flatMaterial();
	m.setTexture(0, Tex);
	drawQuad(m);
	GLfloat t[16];
	glMatrixMode(GL_TEXTURE);
	glGetFloatv(GL_TEXTURE_MATRIX, t);
	glMatrixMode(GL_MODELVIEW);
	// (u, v) samples (u, 1 - v)
	EXPECT_EQ(1.f, t[0]);
	EXPECT_EQ(-1.f, t[5]);
	EXPECT_EQ(0.f, t[12]);
	EXPECT_EQ(1.f, t[13]);
	Tex->setIsRenderTarget(false);
}

TEST_F(GLDriverMaterialTest, Entering3DFrom2DSendsEveryStateAgain)
{
	SMaterial m = flatMaterial();
	drawQuad(m);
	Driver->beginScene();
	Driver->beginScene2D();
	Driver->draw2DRectangle(SColor(0xFFFFFFFF), core::rect<s32>(0, 0, 4, 4), nullptr);
	Driver->endScene2D();
	drawQuad(m);
	CGLCallCounter counter;
	drawQuad(m);
	EXPECT_EQ(0u, counter.count(EGLF_ShadeModel));
	Driver->beginScene2D();
	Driver->endScene2D();
	counter.reset();
	drawQuad(m);
	EXPECT_EQ(1u, counter.count(EGLF_ShadeModel));
	EXPECT_EQ(1u, counter.count(EGLF_DepthFunc));
	EXPECT_EQ(1u, counter.count(EGLF_LineWidth));
	Driver->endScene();
}

TEST_F(GLDriverMaterialTest, TwoDImagesAfterALightMapAreNotTintedByItsSecondTexture)
{
	SMaterial lightmap = flatMaterial(EMT_LIGHTMAP);
	lightmap.setTexture(0, Tex);
	lightmap.setTexture(1, Tex2);
	Driver->beginScene();
	drawQuad(lightmap, 0, 0, 16, 16);
	Driver->beginScene2D();
	// grey at full alpha, through the texture-alpha 2D material
	Driver->draw2DImage(Tex, core::position2d<s32>(20, 20), core::rect<s32>(0, 0, 4, 4), nullptr,
		SColor(0xFFFFFFFF), true);
	Driver->endScene2D();
	EXPECT_TRUE(near(RGBA({128, 128, 128, 255}), topPixel(22, 22), 2)) << topPixel(22, 22);
	Driver->endScene();
}

} // namespace
} // namespace kvtest

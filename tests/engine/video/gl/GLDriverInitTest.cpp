#include "tests/engine/video/gl/GLDriverFixture.h"

#include "engine/video/gl/CCommonGLMaterialRenderer.h"

#include <GLES/gl.h>

#include <algorithm>

using namespace ruv;
using namespace ruv::video;

namespace kvtest
{
namespace
{

class GLDriverInitTest : public GLDriverTest
{
};

TEST_F(GLDriverInitTest, RegistersTheBuiltInRenderersInTypeOrder)
{
	ASSERT_EQ(27u, Driver->getMaterialRendererCount());
	EXPECT_EQ(EDT_OPENGLES, Driver->getDriverType());
	for (u32 i = 4; i <= 9; ++i)
		EXPECT_EQ(Driver->getMaterialRenderer(3), Driver->getMaterialRenderer(i));
	EXPECT_EQ(Driver->getMaterialRenderer(18), Driver->getMaterialRenderer(23));
	EXPECT_EQ(1, Driver->getMaterialRenderer(18)->getRenderCapability());
	EXPECT_EQ(0u, Driver->getMaterialRenderer(18)->getVertexAttributeMask());
	EXPECT_NE(Driver->getMaterialRenderer(17), Driver->getMaterialRenderer(18));
	EXPECT_STREQ("lightmap_add", Driver->getMaterialRendererName(4));
	EXPECT_STREQ("2d_alpha", Driver->getMaterialRendererName(26));

	// table of (type, transparent, mask)
	const struct
	{
		u32 type;
		bool transparent;
		u32 mask;
	} rows[] = {{0, false, 0x15}, {1, false, 0x35}, {2, false, 0x35}, {3, false, 0x35}, {10, false, 0x35},
		{11, false, 0x17}, {12, false, 0x37}, {13, true, 0x15}, {14, true, 0x15}, {15, false, 0x15},
		{16, true, 0x15}, {17, true, 0x37}, {24, false, 0x15}, {25, true, 0x15}, {26, true, 0x15}};
	for (const auto& r : rows)
	{
		IMaterialRenderer* m = Driver->getMaterialRenderer(r.type);
		EXPECT_EQ(r.transparent, m->isTransparent()) << r.type;
		EXPECT_EQ(r.mask, m->getVertexAttributeMask()) << r.type;
	}

	CCommonGLMaterialRenderer_SOLID* extra = new CCommonGLMaterialRenderer_SOLID(Driver);
	EXPECT_EQ(27, Driver->addMaterialRenderer(extra));
	extra->drop();
}

TEST_F(GLDriverInitTest, ReportsGLTextsAndTheRenderersLimits)
{
	const char* version = (const char*)glGetString(GL_VERSION);
	ASSERT_NE(nullptr, version);
	core::stringw expected;
	for (const char* p = version; *p; ++p)
		expected.append((wchar_t)*p);
	EXPECT_TRUE(expected == core::stringw(Driver->getName()));
	EXPECT_STREQ((const char*)glGetString(GL_VENDOR), Driver->getVendorInfo().c_str());
	EXPECT_EQ(1u, Driver->getMaximalDynamicLightAmount());
	EXPECT_EQ(65535u, Driver->getMaximalPrimitiveCount());
	EXPECT_EQ(ECF_R8G8B8, Driver->getColorFormat());
	// the context's texture units, up to a material's four layers
	GLint units = 0;
	glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
	EXPECT_EQ(std::min<u32>((u32)units, MATERIAL_MAX_TEXTURES), Driver->MaxTextureUnits);
	EXPECT_LE(2u, Driver->MaxTextureUnits);
	EXPECT_EQ(0u, Driver->MaxUserClipPlanes);

	// Mesa offers NPOT and FBOs; the renderer keeps the phone's answers
	for (u32 f = 0; f < 30; ++f)
	{
		const bool expect = f == 0 || f == 2 || f == 3 || f == 4 || f == 5 || f == 23;
		EXPECT_EQ(expect, Driver->queryFeature((E_VIDEO_DRIVER_FEATURE)f)) << f;
	}
	EXPECT_STREQ("GL_OES_texture_npot", CCommonGLExtensionHandler::getFeatureString(339));
	EXPECT_STREQ("GL_QCOM_performance_monitor_global_mode", CCommonGLExtensionHandler::getFeatureString(356));
	EXPECT_STREQ("GL_OES_point_sprite", CCommonGLExtensionHandler::getFeatureString(316));
}

TEST_F(GLDriverInitTest, InitialisationLeavesGLAsItsShadowSaysAndTheScreenCleared)
{
	expectShadowMatchesGL();
	GLboolean depthWrites = GL_FALSE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
	EXPECT_EQ(GL_TRUE, depthWrites);
	EXPECT_EQ(RGBA({0, 0, 0, 0}), pixel(3, 3));
	GLint v[4];
	glGetIntegerv(GL_VIEWPORT, v);
	EXPECT_EQ(surfaceWidth(), v[2]);
	EXPECT_EQ(surfaceHeight(), v[3]);
	GLfloat fog = 0;
	glGetFloatv(GL_FOG_MODE, &fog);
	EXPECT_EQ((GLfloat)GL_LINEAR, fog);
	glGetFloatv(GL_FOG_END, &fog);
	EXPECT_EQ(100.f, fog);
	GLint alphaFunc = 0;
	glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
	EXPECT_EQ(GL_GREATER, alphaFunc);
}

TEST_F(GLDriverInitTest, StencilOperationsMakeNoGLCallWithoutAStencilBuffer)
{
	const core::vector3d<f32> tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
	CGLCallCounter counter;
	Driver->drawStencilShadowVolume(tri, 3, true);
	Driver->drawStencilShadowVolume(tri, 0, false);
	Driver->drawStencilShadow(true, SColor(0xFF000000), SColor(0xFF000000), SColor(0xFF000000), SColor(0xFF000000));
	EXPECT_EQ(0u, counter.total());
}

TEST_F(GLDriverInitTest, SwapBuffersClearsOnlyWithFlagsAndAnswersFalse)
{
	Driver->setClearColor(SColor(255, 0, 0, 255));
	CGLCallCounter counter;
	EXPECT_FALSE(Driver->swapBuffers(0));
	EXPECT_EQ(0u, counter.count(EGLF_Clear));
	EXPECT_FALSE(Driver->swapBuffers(ECBF_COLOR));
	EXPECT_EQ(1u, counter.count(EGLF_Clear));
	EXPECT_EQ(RGBA({0, 0, 255, 255}), pixel(10, 10));
}

} // namespace
} // namespace kvtest

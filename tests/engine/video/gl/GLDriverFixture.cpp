#include "tests/engine/video/gl/GLDriverFixture.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

using namespace ruv;
using namespace ruv::video;

namespace kvtest
{

CTestTexture::CTestTexture(CCommonGLDriver* driver, s32 w, s32 h, ECOLOR_FORMAT format, u32 pitch)
	: CCommonGLTexture("test", driver), Size(w, h), Format(format)
{
	const u32 bpp = format == ECF_A1R5G5B5 ? 2 : 4;
	Pitch = pitch ? pitch : (u32)w * bpp;
	Pixels.assign((size_t)Pitch * h, 0);
	glGenTextures(1, &TextureName);
	upload();
}

CTestTexture::~CTestTexture()
{
	glDeleteTextures(1, &TextureName);
}

void* CTestTexture::lock(bool)
{
	return Pixels.data();
}

void CTestTexture::unlock()
{
	upload();
}

void CTestTexture::fill(u32 word)
{
	for (s32 y = 0; y < Size.height; ++y)
		for (s32 x = 0; x < Size.width; ++x)
			setTexel(x, y, word);
	upload();
}

void CTestTexture::setTexel(u32 x, u32 y, u32 word)
{
	u8* p = Pixels.data() + (size_t)y * Pitch;
	if (Format == ECF_A1R5G5B5)
	{
		const u16 t = (u16)word;
		std::memcpy(p + x * 2, &t, 2);
	}
	else
		std::memcpy(p + x * 4, &word, 4);
}

u32 CTestTexture::texel(u32 x, u32 y) const
{
	const u8* p = Pixels.data() + (size_t)y * Pitch;
	if (Format == ECF_A1R5G5B5)
	{
		u16 t;
		std::memcpy(&t, p + x * 2, 2);
		return t;
	}
	u32 t;
	std::memcpy(&t, p + x * 4, 4);
	return t;
}

void CTestTexture::upload()
{
	std::vector<u8> rgba((size_t)Size.width * Size.height * 4);
	for (s32 y = 0; y < Size.height; ++y)
		for (s32 x = 0; x < Size.width; ++x)
		{
			u32 argb = texel(x, y);
			if (Format == ECF_A1R5G5B5)
				argb = A1R5G5B5toA8R8G8B8(argb);
			u8* o = &rgba[((size_t)y * Size.width + x) * 4];
			o[0] = (u8)(argb >> 16);
			o[1] = (u8)(argb >> 8);
			o[2] = (u8)argb;
			o[3] = (u8)(argb >> 24);
		}
	// the driver's binding of the active unit is put back afterwards
	GLint bound = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
	glBindTexture(GL_TEXTURE_2D, TextureName);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Size.width, Size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
	setMinFilter(ETF_NEAREST);
	setMagFilter(ETF_NEAREST);
}

void GLDriverTest::SetUp()
{
	GLTest::SetUp();
	if (!Context)
		return;
	SVezirariCreationParameters p;
	p.DriverType = EDT_OGLES1;
	p.WindowSize = core::dimension2d<s32>(surfaceWidth(), surfaceHeight());
	Driver = static_cast<COpenGLESDriver*>(createOpenGLES1Driver(p, nullptr));
	ASSERT_NE(nullptr, Driver);
}

void GLDriverTest::TearDown()
{
	if (Driver)
	{
		expectShadowMatchesGL();
		Driver->drop();
	}
	Driver = nullptr;
	GLTest::TearDown();
}

void GLDriverTest::expectShadowMatchesGL()
{
	const SShadowState& s = Driver->getShadowState();
	GLint active = 0, clientActive = 0;
	glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
	glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
	EXPECT_EQ((GLint)Driver->ExtensionShadow.ActiveTexture, active);
	EXPECT_EQ((GLint)Driver->ExtensionShadow.ClientActiveTexture, clientActive);

	for (u32 unit = 0; unit < 2; ++unit)
	{
		glActiveTexture(GL_TEXTURE0 + unit);
		const SShadowState::STexEnv& t = s.TexEnv[unit];
		auto env = [](GLenum p) {
			GLint v = 0;
			glGetTexEnviv(GL_TEXTURE_ENV, p, &v);
			return (u32)v;
		};
		auto envf = [](GLenum p) {
			GLfloat v = 0;
			glGetTexEnvfv(GL_TEXTURE_ENV, p, &v);
			return v;
		};
		SCOPED_TRACE(testing::Message() << "texture unit " << unit);
		EXPECT_EQ(t.Mode, env(GL_TEXTURE_ENV_MODE));
		EXPECT_EQ(t.CombineRGB, env(GL_COMBINE_RGB));
		EXPECT_EQ(t.CombineAlpha, env(GL_COMBINE_ALPHA));
		for (u32 i = 0; i < 3; ++i)
		{
			EXPECT_EQ(t.Source[i].RGB, env(GL_SRC0_RGB + i));
			EXPECT_EQ(t.Source[i].Alpha, env(GL_SRC0_ALPHA + i));
			EXPECT_EQ(t.Source[i].OperandRGB, env(GL_OPERAND0_RGB + i));
			EXPECT_EQ(t.Source[i].OperandAlpha, env(GL_OPERAND0_ALPHA + i));
		}
		EXPECT_EQ(t.RGBScale, envf(GL_RGB_SCALE));
		EXPECT_EQ(t.AlphaScale, envf(GL_ALPHA_SCALE));
	}
	glActiveTexture((GLenum)active);

	auto expectColor = [](GLenum p, SColor c) {
		GLfloat v[4];
		glGetMaterialfv(GL_FRONT, p, v);
		EXPECT_NEAR(c.getRed() / 255.f, v[0], 1e-3) << std::hex << p;
		EXPECT_NEAR(c.getGreen() / 255.f, v[1], 1e-3) << std::hex << p;
		EXPECT_NEAR(c.getBlue() / 255.f, v[2], 1e-3) << std::hex << p;
		EXPECT_NEAR(c.getAlpha() / 255.f, v[3], 1e-3) << std::hex << p;
	};
	EXPECT_EQ(s.ColorMaterial, glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE);
	// with colour material on, GL takes ambient and diffuse from the vertex colours
	if (!s.ColorMaterial)
	{
		expectColor(GL_AMBIENT, s.Material.Ambient);
		expectColor(GL_DIFFUSE, s.Material.Diffuse);
	}
	expectColor(GL_SPECULAR, s.Material.Specular);
	expectColor(GL_EMISSION, s.Material.Emission);
	GLfloat shininess = -1.f;
	glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
	EXPECT_EQ(s.Material.Shininess, shininess);

	GLboolean depthMask = GL_FALSE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
	EXPECT_EQ(s.DepthMask, depthMask == GL_TRUE);

	GLint buffer = -1;
	glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
	EXPECT_EQ((GLint)s.ArrayBuffer, buffer);
	glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &buffer);
	EXPECT_EQ((GLint)s.ElementArrayBuffer, buffer);

	const u32 arrays = Driver->getEnabledArrays();
	EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
	EXPECT_EQ((arrays & EVA_NORMAL) != 0, glIsEnabled(GL_NORMAL_ARRAY) == GL_TRUE);
	EXPECT_EQ((arrays & EVA_COLOR0) != 0, glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE);
	for (u32 unit = 0; unit < 2; ++unit)
	{
		glClientActiveTexture(GL_TEXTURE0 + unit);
		EXPECT_EQ((arrays & (EVA_TEXCOORD0 << unit)) != 0, glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE)
			<< "texture coordinates of unit " << unit;
	}
	glClientActiveTexture((GLenum)clientActive);
	expectNoGLError("shadow check");
}

void GLDriverTest::quad(S3DVertex* v, f32 x1, f32 y1, f32 x2, f32 y2, f32 z, SColor color)
{
	v[0] = S3DVertex(x1, y1, z, 0, 0, 1, color, 0, 1);
	v[1] = S3DVertex(x2, y1, z, 0, 0, 1, color, 1, 1);
	v[2] = S3DVertex(x2, y2, z, 0, 0, 1, color, 1, 0);
	v[3] = S3DVertex(x1, y2, z, 0, 0, 1, color, 0, 0);
}

void GLDriverTest::setPixelProjection()
{
	core::CMatrix4<f32> p;
	p[0] = 2.f / surfaceWidth();
	p[5] = 2.f / surfaceHeight();
	p[10] = -1.f;
	p[12] = -1.f;
	p[13] = -1.f;
	Driver->setTransform(ETS_PROJECTION, p);
	Driver->setTransform(ETS_VIEW, core::IdentityMatrix);
	Driver->setTransform(ETS_WORLD, core::IdentityMatrix);
}

SMaterial GLDriverTest::flatMaterial(E_MATERIAL_TYPE type)
{
	SMaterial m;
	m.setMaterialType(type);
	m.setFlag(EMF_LIGHTING, false);
	m.setFlag(EMF_ZBUFFER, false);
	m.setFlag(EMF_BACK_FACE_CULLING, false);
	return m;
}

} // namespace kvtest

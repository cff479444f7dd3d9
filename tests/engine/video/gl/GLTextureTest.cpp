#include "engine/image/CImage.h"
#include "engine/io/IReadFile.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/COpenGLESTexture.h"
#include "engine/video/gl/GLFunctions.h"
#include "engine/video/TextureLanguage.h"

#include "tests/engine/video/gl/GLDriverFixture.h"
#include "tests/engine/video/gl/NativeTextureBuilder.h"
#include "tests/engine/support/CapturingLogger.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::video;

namespace kvtest
{
namespace
{
const RGBA Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, White{255, 255, 255, 255};

// An image of the format whose pixels are red, green, blue, white, red... in row order.
IImage* patternImage(ECOLOR_FORMAT format, s32 w, s32 h)
{
	CImage* image = new CImage(format, core::dimension2d<s32>(w, h));
	const SColor colors[4] = {SColor(255, 255, 0, 0), SColor(255, 0, 255, 0), SColor(255, 0, 0, 255),
		SColor(255, 255, 255, 255)}; // alpha first
	for (s32 y = 0; y < h; ++y)
		for (s32 x = 0; x < w; ++x)
			image->setPixel((u32)x, (u32)y, colors[(y * w + x) % 4]);
	return image;
}

RGBA expectedAt(s32 w, s32 x, s32 y)
{
	const RGBA c[4] = {Red, Green, Blue, White};
	return c[(y * w + x) % 4];
}

class GLTextureTest : public GLDriverTest
{
protected:
	// The driver's shadow is not compared with GL here: the drawing below is raw GL.
	void TearDown() override
	{
		if (Driver)
			Driver->drop();
		Driver = nullptr;
		GLDriverTest::TearDown();
	}
	// Draws the texture's texels [0, w) x [0, h) onto pixels [0, dw) x [0, dh) at the
	// top left with raw GL, so that only the texture is under test.
	void drawTexture(ITexture* t, s32 w, s32 h, s32 dw = 0, s32 dh = 0)
	{
		if (!dw)
			dw = w, dh = h;
		COpenGLESTexture* gt = static_cast<COpenGLESTexture*>(t);
		glBindBuffer(GL_ARRAY_BUFFER, 0);
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
		glActiveTexture(GL_TEXTURE0);
		glClientActiveTexture(GL_TEXTURE0);
		glViewport(0, 0, surfaceWidth(), surfaceHeight());
		glMatrixMode(GL_PROJECTION);
		glLoadIdentity();
		glOrthof(0, (GLfloat)surfaceWidth(), 0, (GLfloat)surfaceHeight(), -1, 1);
		glMatrixMode(GL_TEXTURE);
		glLoadIdentity();
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
		for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_ALPHA_TEST, GL_FOG})
			glDisable(cap);
		glDisableClientState(GL_COLOR_ARRAY);
		glDisableClientState(GL_NORMAL_ARRAY);
		glEnableClientState(GL_VERTEX_ARRAY);
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		glEnable(GL_TEXTURE_2D);
		glBindTexture(GL_TEXTURE_2D, gt->getOpenGLTextureName());
		gt->updateParameters();
		glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
		glClearColor(0, 0, 0, 0);
		glClear(GL_COLOR_BUFFER_BIT);
		// the tests use power-of-two sizes: the texels are the whole GL texture
		const f32 u = 1.f, v = 1.f;
		const f32 top = (f32)surfaceHeight(), bottom = top - (f32)dh;
		const GLfloat pos[8] = {0, top, (f32)dw, top, 0, bottom, (f32)dw, bottom};
		const GLfloat uv[8] = {0, 0, u, 0, 0, v, u, v};
		glVertexPointer(2, GL_FLOAT, 0, pos);
		glTexCoordPointer(2, GL_FLOAT, 0, uv);
		glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		glFinish();
	}
	void expectPattern(ITexture* t, s32 w, s32 h, int tolerance, const char* what)
	{
		drawTexture(t, w, h);
		for (s32 y = 0; y < h; ++y)
			for (s32 x = 0; x < w; ++x)
				EXPECT_TRUE(near(topPixel(x, y), expectedAt(w, x, y), tolerance))
					<< what << " at " << x << "," << y << ": " << topPixel(x, y);
	}
	COpenGLESTexture* make(IImage* image, const char* name = "t")
	{
		return static_cast<COpenGLESTexture*>(Driver->createDeviceDependentTexture(image, name));
	}
};

struct UploadCase
{
	const char* what;
	ECOLOR_FORMAT source;
	u32 options; // set one by one after clearing the word
	GLenum internalFormat, pixelFormat, pixelType;
	ECOLOR_FORMAT textureFormat;
	s32 w, h;
	int tolerance;
};

TEST_F(GLTextureTest, UploadsEveryFormatUnderTheOptionsAndDrawsItsPixels)
{
	const UploadCase cases[] = {
		{"R8G8B8 default", ECF_R8G8B8, EDO_ALWAYS_32_BIT_TEXTURES | EDO_CREATE_MIP_MAPS, GL_RGBA, GL_BGRA_EXT,
			GL_UNSIGNED_BYTE, ECF_A8R8G8B8, 4, 2, 0},
		{"A8R8G8B8 16-bit", ECF_A8R8G8B8, EDO_ALWAYS_16_BIT_TEXTURES, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1,
			ECF_A1R5G5B5, 2, 2, 8},
		{"A8R8G8B8 speed, 1 wide", ECF_A8R8G8B8, EDO_OPTIMIZED_FOR_SPEED, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1,
			ECF_A1R5G5B5, 1, 4, 8},
		{"A8R8G8B8 16-bit no alpha", ECF_A8R8G8B8, EDO_ALWAYS_16_BIT_TEXTURES | EDO_NO_ALPHA_CHANNEL, GL_RGB, GL_RGB,
			GL_UNSIGNED_SHORT_5_6_5, ECF_R5G6B5, 1, 2, 8},
		{"A8R8G8B8 32-bit no alpha", ECF_A8R8G8B8, EDO_ALWAYS_32_BIT_TEXTURES | EDO_NO_ALPHA_CHANNEL, GL_RGB, GL_RGB,
			GL_UNSIGNED_BYTE, ECF_R8G8B8, 2, 2, 0},
		{"R8G8B8 no alpha, 1 wide", ECF_R8G8B8, EDO_NO_ALPHA_CHANNEL | EDO_CREATE_MIP_MAPS, GL_RGB, GL_RGB,
			GL_UNSIGNED_BYTE, ECF_R8G8B8, 1, 4, 0},
		{"R5G6B5 default", ECF_R5G6B5, 0, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, ECF_A1R5G5B5, 2, 2, 8},
		{"R5G6B5 32-bit", ECF_R5G6B5, EDO_ALWAYS_32_BIT_TEXTURES, GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
			ECF_A8R8G8B8, 2, 2, 8},
		{"A1R5G5B5 as is", ECF_A1R5G5B5, EDO_CREATE_MIP_MAPS, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1,
			ECF_A1R5G5B5, 4, 4, 8},
		{"A1R5G5B5 no alpha", ECF_A1R5G5B5, EDO_NO_ALPHA_CHANNEL, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
			ECF_R5G6B5, 2, 1, 8},
		{"R8G8B8A8", ECF_R8G8B8A8, 0, GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, ECF_A8R8G8B8, 2, 2, 0},
	};
	for (const UploadCase& c : cases)
	{
		Driver->setOption(0xFFFFFFFFu & ~(u32)EDO_BATCHING, false);
		for (u32 bit = 1; bit; bit <<= 1)
			if (c.options & bit)
				Driver->setOption(bit, true);
		IImage* image = patternImage(c.source, c.w, c.h);
		COpenGLESTexture* t = make(image);
		image->drop();
		ASSERT_NE(nullptr, t) << c.what;
		EXPECT_EQ((u32)c.internalFormat, t->getInternalFormat()) << c.what;
		EXPECT_EQ((u32)c.pixelFormat, t->getPixelFormat()) << c.what;
		EXPECT_EQ((u32)c.pixelType, t->getPixelType()) << c.what;
		EXPECT_EQ(c.textureFormat, t->getColorFormat()) << c.what;
		const bool mips = (c.options & EDO_CREATE_MIP_MAPS) != 0;
		EXPECT_EQ(mips ? ETF_LINEAR_MIPMAP_NEAREST : ETF_LINEAR, t->getMinFilter()) << c.what;
		EXPECT_EQ(ETF_LINEAR, t->getMagFilter()) << c.what;
		GLint unpack = 0;
		glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
		EXPECT_EQ(4, unpack) << c.what;
		// nearest sampling so that each texel shows as it is
		t->setMinFilter(ETF_NEAREST);
		t->setMagFilter(ETF_NEAREST);
		expectPattern(t, c.w, c.h, c.tolerance, c.what);
		expectNoGLError(c.what);
		t->drop();
	}
}

TEST_F(GLTextureTest, AlphaImagesStayAlpha)
{
	for (u32 option : {0u, (u32)EDO_ALWAYS_16_BIT_TEXTURES, (u32)EDO_NO_ALPHA_CHANNEL})
	{
		Driver->setOption(option, true);
		CImage* image = new CImage(ECF_A8, core::dimension2d<s32>(3, 1));
		const u8 alpha[3] = {0, 128, 255};
		memcpy(image->lock(), alpha, 3);
		COpenGLESTexture* t = make(image);
		image->drop();
		ASSERT_NE(nullptr, t);
		EXPECT_EQ((u32)GL_ALPHA, t->getInternalFormat());
		EXPECT_EQ(ECF_A8, t->getColorFormat());
		// rounded up to 4 wide: the point-sampled copy repeats the first texel
		const u8* locked = (const u8*)t->lock(true);
		ASSERT_NE(nullptr, locked);
		EXPECT_EQ(core::dimension2d<s32>(4, 1), t->getSize());
		const u8 expect[4] = {0, 0, 128, 255};
		EXPECT_EQ(0, memcmp(locked, expect, 4));
		t->unlock();
		t->drop();
	}
}

TEST_F(GLTextureTest, NonPowerOfTwoImagesAreScaledUpAndReportTheirSourceSize)
{
	IImage* image = patternImage(ECF_R8G8B8, 100, 60);
	COpenGLESTexture* t = make(image);
	image->drop();
	ASSERT_NE(nullptr, t);
	EXPECT_EQ(core::dimension2d<s32>(100, 60), t->getOriginalSize());
	EXPECT_EQ(core::dimension2d<s32>(100, 60), t->getSize());
	EXPECT_EQ(0u, t->getPitch());
	t->lock(true);
	EXPECT_EQ(core::dimension2d<s32>(128, 64), t->getSize());
	EXPECT_EQ(128u * 4, t->getPitch());
	t->unlock();
	t->drop();
}

TEST_F(GLTextureTest, LockHandsOutTheCurrentPixelsInTheTexturesFormat)
{
	Driver->setOption(EDO_ALWAYS_16_BIT_TEXTURES, true);
	Driver->setOption(EDO_NO_ALPHA_CHANNEL, true);
	IImage* image = patternImage(ECF_A8R8G8B8, 2, 2);
	COpenGLESTexture* t = make(image);
	image->drop();
	ASSERT_NE(nullptr, t);
	t->setMinFilter(ETF_NEAREST);
	t->setMagFilter(ETF_NEAREST);

	{
		CGLCallCounter counter;
		u16* px = (u16*)t->lock(true);
		ASSERT_NE(nullptr, px);
		EXPECT_EQ(0xF800, px[0]); // red in R5G6B5
		EXPECT_EQ(0x07E0, px[1]);
		t->unlock();
		EXPECT_EQ(0u, counter.count(EGLF_TexSubImage2D) + counter.count(EGLF_TexImage2D));
	}
	{
		CGLCallCounter counter;
		u16* px = (u16*)t->lock();
		px[0] = 0x001F; // blue
		t->unlock();
		EXPECT_EQ(1u, counter.count(EGLF_TexSubImage2D));
	}
	drawTexture(t, 2, 2);
	EXPECT_TRUE(near(topPixel(0, 0), Blue, 8)) << topPixel(0, 0);
	EXPECT_TRUE(near(topPixel(1, 0), Green, 8)) << topPixel(1, 0);
	// a second lock sees the written pixel
	EXPECT_EQ(0x001F, ((u16*)t->lock(true))[0]);
	t->unlock();
	t->drop();
}

TEST_F(GLTextureTest, WritingThroughALockChangesNeitherTheSourceImageNorItsOtherTextures)
{
	// power-of-two A8R8G8B8 needs no conversion: the case where the source could be kept as it is
	IImage* image = patternImage(ECF_A8R8G8B8, 2, 2);
	COpenGLESTexture* a = make(image, "a");
	COpenGLESTexture* b = make(image, "b");
	ASSERT_NE(nullptr, a);
	ASSERT_NE(nullptr, b);
	const u32 before = ((const u32*)image->lock())[0];
	image->unlock();

	u32* px = (u32*)a->lock();
	ASSERT_NE(nullptr, px);
	EXPECT_NE(image->lock(), (void*)px);
	image->unlock();
	px[0] = px[2]; // the blue of the second row
	a->unlock();

	EXPECT_EQ(before, ((const u32*)image->lock())[0]);
	image->unlock();
	EXPECT_EQ(before, ((const u32*)b->lock(true))[0]);
	b->unlock();
	drawTexture(b, 2, 2);
	EXPECT_TRUE(near(topPixel(0, 0), Red, 0)) << topPixel(0, 0);
	drawTexture(a, 2, 2);
	EXPECT_TRUE(near(topPixel(0, 0), Blue, 0)) << topPixel(0, 0);
	a->drop();
	b->drop();
	image->drop();
}

TEST_F(GLTextureTest, UnlockReSpecifiesTheWholeLevelUnderJapanese)
{
	IImage* image = patternImage(ECF_A8R8G8B8, 2, 2);
	COpenGLESTexture* t = make(image);
	image->drop();
	ASSERT_NE(nullptr, t);
	setLanguageQuery([]() -> s32 { return LANGUAGE_JAPANESE; });
	{
		CGLCallCounter counter;
		ASSERT_NE(nullptr, t->lock());
		t->unlock();
		EXPECT_EQ(0u, counter.count(EGLF_TexSubImage2D));
		EXPECT_GE(counter.count(EGLF_TexImage2D), 1u);
	}
	setLanguageQuery([]() -> s32 { return 1; });
	{
		CGLCallCounter counter;
		ASSERT_NE(nullptr, t->lock());
		t->unlock();
		EXPECT_EQ(1u, counter.count(EGLF_TexSubImage2D));
		EXPECT_EQ(0u, counter.count(EGLF_TexImage2D));
	}
	setLanguageQuery(nullptr);
	t->drop();
}

// Makes every glTexImage2D fail as GL does when it refuses an upload.
struct RefusingTexImage
{
	RefusingTexImage() : Saved(gl) { gl.TexImage2D = &refuse; }
	~RefusingTexImage() { gl = Saved; }
	static void GL_APIENTRY refuse(GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty,
		const GLvoid* p)
	{
		glTexImage2D(t, l, i, w, h, b, f, ty, p);
		glEnable(0xFFFF); // GL_INVALID_ENUM
	}
	SGLFunctions Saved;
};

TEST_F(GLTextureTest, RefusedUploadsGiveNoTexture)
{
	IImage* image = patternImage(ECF_A8R8G8B8, 2, 2);
	{
		RefusingTexImage refusing;
		EXPECT_EQ(nullptr, Driver->createDeviceDependentTexture(image, "refused"));
	}
	// an error left over from earlier is not taken for a refusal
	glEnable(0xFFFF);
	ITexture* t = Driver->createDeviceDependentTexture(image, "fine");
	EXPECT_NE(nullptr, t);
	if (t)
		t->drop();
	image->drop();

	CapturingLogger log;
	EXPECT_EQ(nullptr, Driver->createDeviceDependentTexture(nullptr, "none"));
	EXPECT_TRUE(log.contains("No image for OpenGL texture.", ELL_ERROR));
	CImage* empty = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(0, 4));
	EXPECT_EQ(nullptr, Driver->createDeviceDependentTexture(empty, "empty"));
	EXPECT_TRUE(log.contains("Invalid size of image for OpenGL Texture.", ELL_ERROR));
	empty->drop();
}

TEST_F(GLTextureTest, RenderTargetViewportIsItsOwnSize)
{
	CapturingLogger log;
	COpenGLESTexture* t = new COpenGLESTexture(core::dimension2d<s32>(64, 32), "rt", Driver, false);
	ASSERT_TRUE(t->isValid());
	EXPECT_TRUE(t->isRenderTarget());
	EXPECT_TRUE(log.contains("FBO error", ELL_ERROR));
	t->bindRTT();
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(64, viewport[2]);
	EXPECT_EQ(32, viewport[3]);
	t->drop();
}

class NativeFile
{
public:
	explicit NativeFile(const NativeTextureBuilder& b) : Bytes(b.build())
	{
		File = io::createMemoryReadFile(Bytes.data(), (long)Bytes.size(), "native.btex", false);
	}
	~NativeFile() { File->drop(); }
	std::vector<uint8_t> Bytes;
	io::IReadFile* File;
};

TEST_F(GLTextureTest, NativeUncompressedTexturesUploadEveryLevel)
{
	struct Case
	{
		const char* what;
		u32 type, bpp, w, h, mips;
		bool mipOption;
		ECOLOR_FORMAT format;
	} cases[] = {
		{"565", 0x13, 16, 4, 4, 0, true, ECF_R5G6B5},
		{"8888 with mips", 0x12, 32, 4, 2, 2, true, ECF_A8R8G8B8},
		{"8888 mips unwanted", 0x12, 32, 4, 4, 2, false, ECF_A8R8G8B8},
		{"1555", 0x01, 16, 2, 2, 0, false, ECF_A1R5G5B5},
		{"888 one wide", 0x15, 24, 1, 4, 2, true, ECF_R8G8B8},
		{"4444", 0x10, 16, 2, 2, 0, false, ECF_UNKNOWN},
		{"luminance", 0x16, 8, 2, 2, 1, false, ECF_UNKNOWN},
		{"luminance alpha", 0x17, 16, 2, 2, 0, false, ECF_UNKNOWN},
	};
	for (const Case& c : cases)
	{
		Driver->setOption(EDO_CREATE_MIP_MAPS, c.mipOption);
		NativeTextureBuilder b;
		b.PixelType = c.type;
		b.BitsPerPixel = c.bpp;
		b.Width = c.w;
		b.Height = c.h;
		b.MipCount = c.mips;
		// level 0 red, the other levels green, in each layout
		b.fillLevels([&c](uint32_t level, uint32_t i) -> uint8_t {
			switch (c.type)
			{
			case 0x13: return (uint8_t)(i % 2 ? 0xF8 : 0x00);               // 565 red
			case 0x01: return (uint8_t)(i % 2 ? 0xFC : 0x00);               // 1555 red, alpha set
			case 0x15: return (uint8_t)(i % 3 == 0 ? 0xFF : 0);             // 888 red
			case 0x12: return (uint8_t)((i % 4 == (level ? 1u : 0u)) || i % 4 == 3 ? 0xFF : 0); // 8888
			default: return 0xFF;
			}
		});
		NativeFile f(b);
		ITexture* t = Driver->createDeviceDependentNativeTextureFromFile(f.File, 0, false);
		ASSERT_NE(nullptr, t) << c.what;
		EXPECT_EQ(core::dimension2d<s32>((s32)c.w, (s32)c.h), t->getOriginalSize()) << c.what;
		EXPECT_EQ(c.format, t->getColorFormat()) << c.what;
		const bool mips = c.mipOption && c.mips > 0;
		EXPECT_EQ(mips, (t->getTextureFlags() & ETF_WANT_MIPMAPS) != 0) << c.what;
		EXPECT_EQ(mips ? ETF_LINEAR_MIPMAP_NEAREST : ETF_LINEAR, t->getMinFilter()) << c.what;
		EXPECT_EQ(0u, t->getTextureFlags() & 0xFF) << c.what; // sent at once
		EXPECT_EQ(nullptr, t->lock()) << c.what;
		GLint unpack = 0;
		glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
		EXPECT_EQ(4, unpack);
		expectNoGLError(c.what);
		if (c.type == 0x13 || c.type == 0x01 || c.type == 0x15 || c.type == 0x12)
		{
			t->setMinFilter(ETF_NEAREST);
			t->setMagFilter(ETF_NEAREST);
			drawTexture(t, (s32)c.w, (s32)c.h);
			EXPECT_TRUE(near(topPixel(0, 0), Red, 8)) << c.what << ": " << topPixel(0, 0);
			EXPECT_TRUE(near(topPixel((int)c.w - 1, (int)c.h - 1), Red, 8)) << c.what;
		}
		t->drop();
	}
}

TEST_F(GLTextureTest, NativeMipLevelsAreSampledWhenMinified)
{
	Driver->setOption(EDO_CREATE_MIP_MAPS, true);
	NativeTextureBuilder b;
	b.Width = b.Height = 4;
	b.MipCount = 2;
	b.fillLevels([](uint32_t level, uint32_t i) -> uint8_t {
		return (uint8_t)((i % 4 == (level ? 1u : 0u)) || i % 4 == 3 ? 0xFF : 0); // level 0 red, then green
	});
	NativeFile f(b);
	ITexture* t = Driver->createDeviceDependentNativeTextureFromFile(f.File, "n", false);
	ASSERT_NE(nullptr, t);
	t->setMinFilter(ETF_NEAREST_MIPMAP_NEAREST);
	drawTexture(t, 4, 4, 1, 1); // 4x4 texels onto one pixel: the 1x1 level
	EXPECT_TRUE(near(topPixel(0, 0), Green, 8)) << topPixel(0, 0);
	t->drop();
}

TEST_F(GLTextureTest, NativePvrtcIsRefusedWhenGLListsNoPvrtcFormat)
{
	GLint count = 0;
	glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
	std::vector<GLint> formats((size_t)count + 1);
	glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, formats.data());
	for (GLint i = 0; i < count; ++i)
		if (formats[(size_t)i] >= 0x8C00 && formats[(size_t)i] <= 0x8C03)
			GTEST_SKIP() << "this GL takes PVRTC";

	CapturingLogger log;
	NativeTextureBuilder b;
	b.Width = b.Height = 16;
	b.PixelType = 0x19;
	b.BitsPerPixel = 4;
	b.Alpha = true;
	b.MipCount = 4;
	b.fillLevels();
	NativeFile f(b);
	EXPECT_EQ(nullptr, Driver->createDeviceDependentNativeTextureFromFile(f.File, "pvrtc", false));
	EXPECT_TRUE(log.contains(
		"PVRTC texture refused: the GL implementation lists no PVRTC format: native.btex", ELL_ERROR));
	expectNoGLError();
}

TEST_F(GLTextureTest, NativeFilesThatFailTheirChecksGiveNoTexture)
{
	NativeTextureBuilder lying;
	lying.fillLevels();
	lying.DataSizeError = 1;
	NativeTextureBuilder badSignature;
	badSignature.fillLevels();
	badSignature.Signature = "BTEXpvx";
	NativeTextureBuilder wrongBits;
	wrongBits.fillLevels();
	wrongBits.BitsPerPixel = 16;
	for (const NativeTextureBuilder* b : {&lying, &badSignature, &wrongBits})
	{
		NativeFile f(*b);
		CGLCallCounter counter;
		EXPECT_EQ(nullptr, Driver->createDeviceDependentNativeTextureFromFile(f.File, "bad", false));
		EXPECT_EQ(0u, counter.count(EGLF_TexImage2D));
	}
	std::vector<uint8_t> cut = lying.build();
	cut.resize(5);
	io::IReadFile* file = io::createMemoryReadFile(cut.data(), (long)cut.size(), "cut", false);
	EXPECT_EQ(nullptr, Driver->createDeviceDependentNativeTextureFromFile(file, "cut", false));
	file->drop();
}

TEST_F(GLTextureTest, PushingToVideoMemoryPutsTheStateBack)
{
	IImage* image = patternImage(ECF_A8R8G8B8, 2, 2);
	ITexture* t = make(image);
	image->drop();
	ASSERT_NE(nullptr, t);
	static const GLfloat verts[6] = {0, 0, 1, 1, 2, 2};
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(3, GL_FLOAT, 8, verts);
	glEnableClientState(GL_COLOR_ARRAY);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glDisable(GL_TEXTURE_2D);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glClearColor(0.2f, 0.4f, 0.6f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT);
	const RGBA before = pixel(0, 0);

	forceCommitToVRAM();

	GLint v = 0;
	void* p = 0;
	glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &v);
	EXPECT_EQ(3, v);
	glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &v);
	EXPECT_EQ(8, v);
	glGetPointerv(GL_VERTEX_ARRAY_POINTER, &p);
	EXPECT_EQ((const void*)verts, p);
	EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
	EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
	EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
	EXPECT_TRUE(glIsEnabled(GL_BLEND));
	glGetIntegerv(GL_BLEND_SRC, &v);
	EXPECT_EQ(GL_SRC_ALPHA, v);
	glGetIntegerv(GL_BLEND_DST, &v);
	EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, v);
	EXPECT_EQ(before, pixel(0, 0)); // the point drawn left the colour buffer as it was
	expectNoGLError();
	t->drop();
}

TEST_F(GLTextureTest, TheCacheLoadsNativeFilesIntoGLTextures)
{
	NativeTextureBuilder b;
	b.fillLevels();
	NativeFile f(b);
	ITexture* t = Driver->getTexture(f.File, false);
	ASSERT_NE(nullptr, t);
	EXPECT_EQ(EDT_OPENGLES, t->getDriverType());
	EXPECT_EQ(1u, Driver->getTextureCount());
	EXPECT_EQ(t, Driver->findTexture("NATIVE.btex"));
	EXPECT_EQ(1, t->getReferenceCount());
}

} // namespace
} // namespace kvtest

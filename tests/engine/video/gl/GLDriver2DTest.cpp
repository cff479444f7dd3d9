#include "tests/engine/video/gl/GLDriverFixture.h"

#include <GLES/gl.h>

#include <climits>

using namespace ruv;
using namespace ruv::video;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

class GLDriver2DTest : public GLDriverTest
{
protected:
	int surfaceWidth() const override { return 320; }
	int surfaceHeight() const override { return 480; }

	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		TexA = new CTestTexture(Driver, 128, 128);
		TexA->fill(0xFFFF0000);
		TexB = new CTestTexture(Driver, 8, 8);
		TexB->fill(0xFF0000FF);
	}
	void TearDown() override
	{
		if (TexA)
			TexA->drop();
		if (TexB)
			TexB->drop();
		GLDriverTest::TearDown();
	}

	// texture coordinate i of the batch's vertex v
	f32 batchUV(u32 v, u32 i) const
	{
		const core::vector2d<f32>* t = Driver->getDynamicBatch()->getTCoords(v, 0);
		return i ? t->Y : t->X;
	}

	CTestTexture* TexA = nullptr;
	CTestTexture* TexB = nullptr;
};

TEST_F(GLDriver2DTest, ImagesOfOneTextureBecomeOneDraw)
{
	Driver->beginScene();
	Driver->beginScene2D();
	CGLCallCounter counter;
	GLsizei indices = 0;
	for (u32 i = 0; i < 50; ++i)
		Driver->draw2DImage(TexA, core::position2d<s32>(i * 6, 10), core::rect<s32>(0, 0, 4, 4), nullptr,
			SColor(0xFFFFFFFF), false);
	EXPECT_EQ(0u, counter.drawCalls());
	EXPECT_EQ(300u, Driver->getDynamicBatch()->getIndexCount());
	(void)indices;
	Driver->endScene2D();
	EXPECT_EQ(1u, counter.count(EGLF_DrawElements));
	Driver->endScene();
	EXPECT_EQ(1u, Driver->getDrawCall2DCount());
	EXPECT_EQ(RGBA({255, 0, 0, 255}), topPixel(6 * 49 + 2, 12));
	expectShadowMatchesGL();

	// alternating textures flush at every change
	Driver->beginScene();
	Driver->beginScene2D();
	counter.reset();
	for (u32 i = 0; i < 50; ++i)
		Driver->draw2DImage(i % 2 ? TexA : TexB, core::position2d<s32>(i * 6, 10), core::rect<s32>(0, 0, 4, 4),
			nullptr, SColor(0xFFFFFFFF), false);
	Driver->endScene2D();
	Driver->endScene();
	EXPECT_EQ(50u, counter.drawCalls());
	EXPECT_EQ(RGBA({0, 0, 255, 255}), topPixel(2, 12));
	EXPECT_EQ(RGBA({255, 0, 0, 255}), topPixel(8, 12));
}

TEST_F(GLDriver2DTest, TheSameTextureAndFlagSetAgainDoesNotFlush)
{
	Driver->beginScene();
	Driver->beginScene2D();
	Driver->draw2DImage(TexA, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 4, 4), nullptr,
		SColor(0xFFFFFFFF), true);
	CGLCallCounter counter;
	Driver->set2DTexture(TexA, true);
	EXPECT_EQ(0u, counter.total());
	EXPECT_EQ(6u, Driver->getDynamicBatch()->getIndexCount());
	Driver->set2DTexture(TexA, false);
	EXPECT_EQ(1u, counter.drawCalls());
	Driver->endScene2D();
	Driver->endScene();
}

TEST_F(GLDriver2DTest, SourceRectanglesBecomeTextureCoordinatesFlippedForRenderTargets)
{
	Driver->beginScene();
	Driver->beginScene2D();
	Driver->draw2DImage(TexA, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 64, 32), nullptr,
		SColor(0xFFFFFFFF), false);
	// vertex 0 is the lower right, vertex 3 the upper left
	EXPECT_FLOAT_EQ(0.5f, batchUV(0, 0));
	EXPECT_FLOAT_EQ(0.25f, batchUV(0, 1));
	EXPECT_FLOAT_EQ(0.f, batchUV(3, 0));
	EXPECT_FLOAT_EQ(0.f, batchUV(3, 1));
	Driver->flush();
	TexA->setIsRenderTarget(true);
	Driver->draw2DImage(TexA, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 64, 32), nullptr,
		SColor(0xFFFFFFFF), false);
	EXPECT_FLOAT_EQ(0.75f, batchUV(0, 1));
	EXPECT_FLOAT_EQ(1.f, batchUV(3, 1));
	Driver->endScene2D();
	Driver->endScene();
	TexA->setIsRenderTarget(false);
}

TEST_F(GLDriver2DTest, SpriteRowsStopAtAnInvertedRectangle)
{
	core::array<core::rect<s32> > rects;
	rects.push_back(core::rect<s32>(0, 0, 4, 4));
	rects.push_back(core::rect<s32>(5, 0, 1, 4));
	core::array<s32> idx;
	idx.push_back(0);
	idx.push_back(1);
	idx.push_back(0);
	Driver->beginScene();
	Driver->beginScene2D();
	Driver->draw2DImage(TexA, core::position2d<s32>(0, 0), rects, idx, nullptr, SColor(0xFFFFFFFF), false);
	EXPECT_EQ(6u, Driver->getDynamicBatch()->getIndexCount());
	// an index outside the rectangles ends the row as well
	idx[1] = 7;
	Driver->draw2DImage(TexA, core::position2d<s32>(0, 0), rects, idx, nullptr, SColor(0xFFFFFFFF), false);
	EXPECT_EQ(12u, Driver->getDynamicBatch()->getIndexCount());
	Driver->endScene2D();
	Driver->endScene();
}

TEST_F(GLDriver2DTest, ClippingDropsTexturedImagesOutsideButSubmitsEmptyRectangles)
{
	const core::rect<s32> clip(100, 100, 200, 200);
	Driver->beginScene();
	Driver->beginScene2D();
	Driver->draw2DImage(TexA, core::position2d<s32>(0, 0), core::rect<s32>(0, 0, 16, 16), &clip,
		SColor(0xFFFFFFFF), false);
	EXPECT_EQ(0u, Driver->getDynamicBatch()->getIndexCount());
	Driver->draw2DRectangle(SColor(0xFFFFFFFF), core::rect<s32>(0, 0, 16, 16), &clip);
	EXPECT_EQ(6u, Driver->getDynamicBatch()->getIndexCount());
	// a rectangle half inside is cut at the clip edge
	Driver->draw2DRectangle(SColor(255, 0, 255, 0), core::rect<s32>(150, 150, 250, 160), &clip);
	Driver->endScene2D();
	Driver->endScene();
	EXPECT_EQ(RGBA({0, 255, 0, 255}), topPixel(190, 155));
	EXPECT_EQ(RGBA({0, 0, 0, 0}), topPixel(210, 155));
}

TEST_F(GLDriver2DTest, SourceRectanglesSpanningTheIntegersAreClippedNotWrapped)
{
	// rectangles of any 32-bit corners, as GUI files and sprite banks hold them
	const core::rect<s32> huge(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
	const core::rect<s32> screen(0, 0, 320, 480);
	core::array<core::rect<s32> > rects;
	rects.push_back(core::rect<s32>(0, 0, INT_MAX, 4));
	core::array<s32> idx;
	idx.push_back(0);
	idx.push_back(0);
	Driver->beginScene();
	Driver->beginScene2D();
	Driver->draw2DImage(TexA, core::position2d<s32>(INT_MAX - 10, 0), huge, &screen, SColor(0xFFFFFFFF), false);
	EXPECT_EQ(0u, Driver->getDynamicBatch()->getIndexCount()) << "starts right of the screen";
	Driver->draw2DImage(TexA, core::position2d<s32>(-10, -10), huge, &screen, SColor(0xFFFFFFFF), false);
	EXPECT_EQ(6u, Driver->getDynamicBatch()->getIndexCount()) << "covers the screen";
	Driver->draw2DImage(TexA, core::position2d<s32>(10, 10), rects, idx, &screen, SColor(0xFFFFFFFF), false);
	Driver->endScene2D();
	Driver->endScene();
	expectNoGLError("huge source rectangles");
}

TEST_F(GLDriver2DTest, BeginScene2DLoadsThePixelProjectionAndA2DMaterial)
{
	Driver->beginScene();
	Driver->beginScene2D();
	const core::CMatrix4<f32>& p = Driver->getTransform(ETS_PROJECTION);
	EXPECT_FLOAT_EQ(0.00625f, p[0]);
	EXPECT_FLOAT_EQ(-2.f / 480.f, p[5]);
	EXPECT_FLOAT_EQ(-0.99765625f, p[12]);
	EXPECT_FLOAT_EQ(0.9984375f, p[13]);
	EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
	EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
	EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

	SMaterial lit;
	ASSERT_TRUE(lit.getFlag(EMF_ZBUFFER));
	Driver->set2DMaterial(lit);
	EXPECT_FALSE(lit.getFlag(EMF_ZBUFFER));
	EXPECT_FALSE(lit.getFlag(EMF_ZWRITE_ENABLE));
	EXPECT_FALSE(lit.getFlag(EMF_LIGHTING));
	EXPECT_FALSE(lit.getFlag(EMF_BACK_FACE_CULLING));
	EXPECT_TRUE(lit.getFlag(EMF_COLOR_MATERIAL));

	// a world matrix set in 2D mode moves batched quads (they are transformed when appended)
	// but does not reach GL's modelview, which would move them twice
	core::CMatrix4<f32> w;
	w.setTranslation(core::vector3d<f32>(100, 0, 0));
	Driver->setTransform(ETS_WORLD, w);
	Driver->draw2DRectangle(SColor(0xFFFFFFFF), core::rect<s32>(0, 0, 10, 10), nullptr);
	Driver->endScene2D();
	Driver->endScene();
	EXPECT_EQ(RGBA({255, 255, 255, 255}), topPixel(105, 5));
	EXPECT_EQ(RGBA({0, 0, 0, 0}), topPixel(5, 5));
	EXPECT_EQ(RGBA({0, 0, 0, 0}), topPixel(205, 5));
}

TEST_F(GLDriver2DTest, RectangleCornersTakeTheirOwnColours)
{
	Driver->beginScene();
	Driver->beginScene2D();
	const SColor red(255, 255, 0, 0), green(255, 0, 255, 0), blue(255, 0, 0, 255), white(255, 255, 255, 255);
	Driver->draw2DRectangle(core::rect<s32>(0, 0, 100, 100), red, green, blue, white, nullptr);
	Driver->endScene2D();
	Driver->endScene();
	EXPECT_TRUE(near(RGBA({255, 0, 0, 255}), topPixel(0, 0), 8)) << topPixel(0, 0);
	EXPECT_TRUE(near(RGBA({0, 255, 0, 255}), topPixel(0, 99), 8)) << topPixel(0, 99);
	EXPECT_TRUE(near(RGBA({0, 0, 255, 255}), topPixel(99, 0), 8)) << topPixel(99, 0);
	EXPECT_TRUE(near(RGBA({255, 255, 255, 255}), topPixel(99, 99), 8)) << topPixel(99, 99);
}

TEST_F(GLDriver2DTest, QuadsLandWhereTheOrientationPutsThemAlsoAfterAForcedResend)
{
	// a 20 x 10 quad at (40, 30) of the held screen; W x H = 320 x 480 is the framebuffer
	const s32 W = 320, H = 480;
	const struct
	{
		E_ORTHO_ORIENTATION o;
		s32 x, y; // the framebuffer pixel (top-left origin) inside the quad's image
	} rows[] = {{EOO_0, 45, 35}, {EOO_90, 35, H - 45}, {EOO_180, W - 45, H - 35}, {EOO_270, W - 35, 45}};
	for (const auto& r : rows)
	{
		Driver->setOrthoOrientation(r.o);
		for (int pass = 0; pass < 2; ++pass)
		{
			Driver->beginScene();
			Driver->clearBuffers(ECBF_COLOR);
			Driver->beginScene2D();
			if (pass == 1)
			{
				// a resend of every matrix before the draw must not turn the picture again
				Driver->draw2DRectangle(SColor(255, 0, 0, 255), core::rect<s32>(0, 0, 1, 1), nullptr);
				Driver->flush();
				Driver->applyMatricesChanges(true);
				Driver->applyMatricesChanges(true);
			}
			Driver->draw2DRectangle(SColor(255, 255, 255, 0), core::rect<s32>(40, 30, 60, 40), nullptr);
			Driver->endScene2D();
			Driver->endScene();
			SCOPED_TRACE(testing::Message() << "orientation " << r.o << " pass " << pass);
			EXPECT_EQ(RGBA({255, 255, 0, 255}), topPixel(r.x, r.y));
		}
	}
}

TEST_F(GLDriver2DTest, LinesAreDrawnOverQuadsBatchedBeforeThem)
{
	Driver->beginScene();
	Driver->beginScene2D();
	Driver->draw2DRectangle(SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 50, 50), nullptr);
	Driver->draw2DLine(core::position2d<s32>(0, 20), core::position2d<s32>(50, 20), SColor(255, 0, 255, 0));
	Driver->endScene2D();
	Driver->endScene();
	EXPECT_EQ(RGBA({0, 255, 0, 255}), topPixel(25, 20));
	EXPECT_EQ(RGBA({255, 0, 0, 255}), topPixel(25, 30));
	EXPECT_EQ(2u, Driver->getDrawCall2DCount());
}

TEST_F(GLDriver2DTest, StandardVerticesDrawLikeComponentArrays)
{
	// one quad from standard vertices beside one from component arrays: batched, in a list too
	// long for a batch segment (drawn at once) and with batching off
	const u16 idx[6] = {0, 1, 2, 0, 2, 3};
	const struct
	{
		const char* name;
		bool batching;
		u32 count;
	} rows[] = {{"batched", true, 4}, {"longer than a segment", true, 600}, {"unbatched", false, 4}};
	for (const auto& row : rows)
	{
		SCOPED_TRACE(row.name);
		std::vector<S3DVertex> v(row.count), w(row.count);
		quad(v.data(), 10, 10, 50, 50, 0, SColor(255, 0, 255, 0));
		quad(w.data(), 60, 10, 100, 50, 0, SColor(255, 0, 0, 255));
		for (u32 i = 4; i < row.count; ++i)
			v[i] = w[i] = v[0];
		S3DVertexComponentArrays arrays;
		arrays.assign(w.data(), EVT_STANDARD);
		Driver->beginScene();
		Driver->clearBuffers(ECBF_COLOR);
		Driver->beginScene2D();
		Driver->setOption(EDO_BATCHING, row.batching);
		Driver->set2DTexture(nullptr, false);
		Driver->drawVertexPrimitiveList(v.data(), idx, 0, row.count, 2, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT,
			nullptr);
		Driver->drawVertexPrimitiveList(&arrays, idx, 0, row.count, 2, EVT_COMPONENT_ARRAYS, EPT_TRIANGLES,
			EIT_16BIT, nullptr);
		Driver->endScene2D();
		Driver->endScene();
		EXPECT_EQ(RGBA({0, 255, 0, 255}), topPixel(30, 30));
		EXPECT_EQ(RGBA({0, 0, 255, 255}), topPixel(80, 30));
		EXPECT_EQ(RGBA({0, 0, 0, 0}), topPixel(55, 30));
	}
}

} // namespace
} // namespace kvtest

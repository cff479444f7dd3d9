#include "tests/engine/video/gl/GLDriverFixture.h"

#include <GLES/gl.h>

using namespace ruv;
using namespace ruv::video;

namespace kvtest
{
namespace
{

class GLDriverFrameTest : public GLDriverTest
{
protected:
	// 320 x 480: the phone's portrait screen, as the scissor table is written for it
	int surfaceWidth() const override { return 320; }
	int surfaceHeight() const override { return 480; }
};

TEST_F(GLDriverFrameTest, ClearBuffersClearsWhatTheFlagsAskAndSwitchesDepthWritesOn)
{
	Driver->setClearColor(SColor(255, 10, 200, 30));
	Driver->setClearDepth(0.25f);
	{
		CGLCallCounter counter;
		Driver->clearBuffers(0);
		EXPECT_EQ(0u, counter.total());
	}
	glDepthMask(GL_FALSE);
	Driver->getShadowState().DepthMask = false;
	Driver->clearBuffers(ECBF_COLOR | ECBF_DEPTH);
	EXPECT_EQ(RGBA({10, 200, 30, 255}), pixel(5, 5));
	GLboolean depthWrites = GL_FALSE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
	EXPECT_EQ(GL_TRUE, depthWrites);
	EXPECT_TRUE(Driver->getAppliedMaterial().getFlag(EMF_ZWRITE_ENABLE));
	GLfloat clearDepth = 0;
	glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
	EXPECT_FLOAT_EQ(0.25f, clearDepth);
}

TEST_F(GLDriverFrameTest, ScissorRectanglesFollowTheOrientation)
{
	// (10, 20)-(110, 70) on a 320 x 480 target: w 100, h 50
	const struct
	{
		E_ORTHO_ORIENTATION o;
		GLint box[4];
	} rows[] = {{EOO_0, {10, 410, 100, 50}}, {EOO_90, {20, 10, 50, 100}}, {EOO_180, {210, 20, 100, 50}},
		{EOO_270, {250, 370, 50, 100}}};
	for (const auto& r : rows)
	{
		Driver->setOrientation3D(r.o);
		Driver->setScissor(core::rect<s32>(10, 20, 110, 70));
		GLint box[4];
		glGetIntegerv(GL_SCISSOR_BOX, box);
		EXPECT_EQ(std::vector<GLint>(r.box, r.box + 4), std::vector<GLint>(box, box + 4)) << r.o;
		EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
	}
	Driver->resetScissor();
	EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

	// only the scissored part of a clear lands
	Driver->setOrientation3D(EOO_0);
	Driver->setScissor(core::rect<s32>(10, 20, 110, 70));
	Driver->setClearColor(SColor(255, 255, 255, 255));
	Driver->clearBuffers(ECBF_COLOR);
	Driver->resetScissor();
	EXPECT_EQ(RGBA({255, 255, 255, 255}), topPixel(50, 40));
	EXPECT_EQ(RGBA({0, 0, 0, 0}), topPixel(5, 40));
	EXPECT_EQ(RGBA({0, 0, 0, 0}), topPixel(50, 75));
}

TEST_F(GLDriverFrameTest, ViewportIsClippedToTheTargetAndStoredEvenWhenEmpty)
{
	Driver->setViewPort(core::rect<s32>(-20, 100, 200, 600));
	GLint v[4];
	glGetIntegerv(GL_VIEWPORT, v);
	EXPECT_EQ(0, v[0]);
	EXPECT_EQ(0, v[1]);
	EXPECT_EQ(200, v[2]);
	EXPECT_EQ(380, v[3]);
	EXPECT_EQ(core::rect<s32>(0, 100, 200, 480), Driver->getViewPort());

	CGLCallCounter counter;
	Driver->setViewPort(core::rect<s32>(400, 10, 500, 20));
	EXPECT_EQ(0u, counter.count(EGLF_Viewport));
	EXPECT_EQ(0, Driver->getViewPort().getWidth());
}

TEST_F(GLDriverFrameTest, TextureMatricesWithinAMillionthOfIdentityCountAsIdentity)
{
	core::CMatrix4<f32> m;
	m[0] = 1.0000005f;
	m[13] = 0.0000008f;
	ASSERT_FALSE(m.getKnownIdentity());
	Driver->setTransform(ETS_TEXTURE_0, m);
	EXPECT_TRUE(m.getKnownIdentity());
	EXPECT_TRUE(Driver->getTransform(ETS_TEXTURE_0).getKnownIdentity());

	core::CMatrix4<f32> n;
	n[12] = 0.5f;
	Driver->setTransform(ETS_TEXTURE_0, n);
	EXPECT_FALSE(n.getKnownIdentity());
	EXPECT_FALSE(Driver->getTransform(ETS_TEXTURE_0).getKnownIdentity());
}

TEST_F(GLDriverFrameTest, MatricesReachGLOnlyWithTheNextDrawAndOnlyWhenChanged)
{
	Driver->applyMatricesChanges(false); // what initialisation left pending
	core::CMatrix4<f32> view, world;
	view.setTranslation(core::vector3d<f32>(1, 2, 3));
	world.setTranslation(core::vector3d<f32>(10, 0, 0));
	Driver->setTransform(ETS_VIEW, view);
	Driver->setTransform(ETS_WORLD, world);
	{
		CGLCallCounter counter;
		Driver->applyMatricesChanges(false);
		EXPECT_EQ(1u, counter.count(EGLF_LoadMatrixf));
		counter.reset();
		Driver->applyMatricesChanges(false);
		EXPECT_EQ(0u, counter.total());
	}
	GLfloat mv[16];
	glGetFloatv(GL_MODELVIEW_MATRIX, mv);
	EXPECT_FLOAT_EQ(11.f, mv[12]);
	EXPECT_FLOAT_EQ(2.f, mv[13]);
	EXPECT_FLOAT_EQ(3.f, mv[14]);
}

TEST_F(GLDriverFrameTest, BeginSceneLendsTheBatchAtMostSixtyFiveThousandWideVertices)
{
	Driver->setDynamicBatchCapatity(4000000, 1000);
	Driver->beginScene();
	const CBatchBuffer::CBuffers& b = Driver->getDynamicBatch()->Buffers;
	EXPECT_EQ(2883540, b.VertexCapacityEnd - b.VertexBegin);
	EXPECT_EQ(500, b.IndexCapacityEnd - b.IndexBegin);
	Driver->endScene();
	EXPECT_EQ(nullptr, Driver->getDynamicBatch()->Buffers.VertexBegin);
	EXPECT_EQ(nullptr, Driver->getDynamicBatch()->Buffers.IndexBegin);
}

} // namespace
} // namespace kvtest

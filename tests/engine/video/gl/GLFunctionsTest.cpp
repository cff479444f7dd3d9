#include "engine/video/gl/GLFunctions.h"

#include "tests/support/GLTest.h"

using namespace ruv::video;

namespace
{

class GLFunctionsTest : public kvtest::GLTest
{
};

TEST_F(GLFunctionsTest, CounterCountsCallsThatStillReachGL)
{
	{
		CGLCallCounter counter;
		gl.ClearColor(0.f, 1.f, 0.f, 1.f);
		gl.Clear(GL_COLOR_BUFFER_BIT);
		gl.Enable(GL_BLEND);
		gl.Disable(GL_BLEND);
		EXPECT_EQ(1u, counter.count(EGLF_Clear));
		EXPECT_EQ(1u, counter.count(EGLF_Enable));
		EXPECT_EQ(4u, counter.total());
		EXPECT_EQ(4u, counter.stateCalls());
		EXPECT_EQ(0u, counter.drawCalls());
		counter.reset();
		EXPECT_EQ(0u, counter.total());
	}
	EXPECT_EQ(kvtest::RGBA({0, 255, 0, 255}), pixel(5, 5));
	// the library's entry points are back
	EXPECT_EQ(getLibraryGLFunctions().Clear, gl.Clear);
}

TEST_F(GLFunctionsTest, CounterWithoutExecutionKeepsGLUntouched)
{
	glClearColor(0.f, 0.f, 1.f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT);
	{
		CGLCallCounter counter(false);
		gl.ClearColor(1.f, 0.f, 0.f, 1.f);
		gl.Clear(GL_COLOR_BUFFER_BIT);
		gl.DrawArrays(GL_TRIANGLES, 0, 3);
		EXPECT_EQ(0u, gl.GetError());
		EXPECT_EQ(nullptr, gl.GetString(GL_VERSION));
		EXPECT_EQ(1u, counter.drawCalls());
		EXPECT_EQ(2u, counter.stateCalls());
	}
	EXPECT_EQ(kvtest::RGBA({0, 0, 255, 255}), pixel(5, 5));
	EXPECT_STREQ("DrawElements", getGLFunctionName(EGLF_DrawElements));
}

} // namespace

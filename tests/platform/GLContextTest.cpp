#include "tests/support/GLTest.h"

#include <cstring>

namespace
{

class GLSmoke : public kvtest::GLTest
{
};

const GLfloat kTriangle[] = {-1.f, -1.f, 3.f, -1.f, -1.f, 3.f}; // covers the whole viewport

TEST_F(GLSmoke, ReportsOpenGLES11)
{
	const char* version = (const char*)glGetString(GL_VERSION);
	ASSERT_NE(version, nullptr);
	EXPECT_NE(std::strstr(version, "OpenGL ES-CM 1.1"), nullptr) << version;
	const char* ext = (const char*)glGetString(GL_EXTENSIONS);
	ASSERT_NE(ext, nullptr);
	EXPECT_NE(std::strstr(ext, "GL_OES_fixed_point"), nullptr);
}

TEST_F(GLSmoke, DrawsTriangleAndReadsItBack)
{
	glViewport(0, 0, 480, 320);
	glClearColor(0.f, 0.f, 1.f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	// a triangle over the lower-left half only
	const GLfloat half[] = {-1.f, -1.f, 1.f, -1.f, -1.f, 1.f};
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(2, GL_FLOAT, 0, half);
	glColor4f(1.f, 0.f, 0.f, 1.f);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	glDisableClientState(GL_VERTEX_ARRAY);
	glFinish();

	EXPECT_EQ(pixel(10, 10), (kvtest::RGBA{255, 0, 0, 255}));
	EXPECT_EQ(pixel(470, 310), (kvtest::RGBA{0, 0, 255, 255}));
}

class GLSmoke565Portrait : public kvtest::GLTest
{
protected:
	int surfaceWidth() const override { return 320; }
	int surfaceHeight() const override { return 480; }
	Format surfaceFormat() const override { return RGB565; }
};

TEST_F(GLSmoke565Portrait, HasExactChannelSizesAndRendersFixedPoint)
{
	GLint r = 0, g = 0, b = 0, a = 0;
	glGetIntegerv(GL_RED_BITS, &r);
	glGetIntegerv(GL_GREEN_BITS, &g);
	glGetIntegerv(GL_BLUE_BITS, &b);
	glGetIntegerv(GL_ALPHA_BITS, &a);
	EXPECT_EQ(r, 5);
	EXPECT_EQ(g, 6);
	EXPECT_EQ(b, 5);
	EXPECT_EQ(a, 0);

	glViewport(0, 0, 320, 480);
	glClearColorx(0, 0x10000, 0, 0x10000);
	glClear(GL_COLOR_BUFFER_BIT);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrthox(0, 320 << 16, 0, 480 << 16, -(1 << 16), 1 << 16);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(2, GL_FLOAT, 0, kTriangle);
	glScalef(100.f, 100.f, 1.f); // the triangle now covers x, y < 200 roughly
	glColor4f(1.f, 1.f, 1.f, 1.f);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	glDisableClientState(GL_VERTEX_ARRAY);
	glFinish();

	EXPECT_EQ(pixel(5, 5), (kvtest::RGBA{255, 255, 255, 255}));
	EXPECT_EQ(pixel(315, 475), (kvtest::RGBA{0, 255, 0, 255}));
}

} // namespace

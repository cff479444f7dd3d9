#include "tests/support/GLTest.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

namespace kvtest
{

std::ostream& operator<<(std::ostream& os, const RGBA& c)
{
	return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

bool near(const RGBA& a, const RGBA& b, int tol)
{
	return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
		std::abs(a.a - b.a) <= tol;
}

bool glRequired()
{
	const char* v = std::getenv("REQUIRE_GL");
	return v && std::strcmp(v, "1") == 0;
}

std::unique_ptr<platform::GLContext> openHeadless(int w, int h, GLTest::Format f, int stencilBits)
{
	platform::GLContextConfig c;
	c.width = w;
	c.height = h;
	c.stencilBits = stencilBits;
	if (f == GLTest::RGBA8888)
	{
		c.redBits = c.greenBits = c.blueBits = c.alphaBits = 8;
	}
	else
	{
		c.redBits = 5;
		c.greenBits = 6;
		c.blueBits = 5;
		c.alphaBits = 0;
	}
	return std::unique_ptr<platform::GLContext>(platform::GLContext::createHeadless(c));
}

void GLTest::SetUp()
{
	Context = openHeadless(surfaceWidth(), surfaceHeight(), surfaceFormat(), surfaceStencilBits());
	if (!Context)
	{
		if (glRequired())
			FAIL() << "no headless OpenGL ES 1.1 context: " << platform::GLContext::lastError();
		else
			GTEST_SKIP() << "no headless OpenGL ES 1.1 context: " << platform::GLContext::lastError();
	}
	while (glGetError() != GL_NO_ERROR)
	{
	}
}

void GLTest::TearDown()
{
	if (Context)
		expectNoGLError("after the test");
	Context.reset();
}

RGBA GLTest::pixel(int x, int y) const
{
	RGBA p{0, 0, 0, 0};
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
	return p;
}

std::vector<RGBA> GLTest::readPixels() const
{
	std::vector<RGBA> v((size_t)surfaceWidth() * surfaceHeight());
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, surfaceWidth(), surfaceHeight(), GL_RGBA, GL_UNSIGNED_BYTE, v.data());
	return v;
}

void GLTest::expectNoGLError(const char* where)
{
	GLenum e = glGetError();
	EXPECT_EQ(e, (GLenum)GL_NO_ERROR) << "GL error " << where;
}

} // namespace kvtest

#ifndef KV_TESTS_GLTEST_H_INCLUDED
#define KV_TESTS_GLTEST_H_INCLUDED

// A fresh headless OpenGL ES 1.1 context for each test, with pixel read-back.
// Without a context the test is skipped with the reason; under REQUIRE_GL=1
// (./test.sh sets it) that is a failure instead.

#include "platform/gl/GLContext.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kvtest
{

struct RGBA
{
	uint8_t r, g, b, a;
	bool operator==(const RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
::std::ostream& operator<<(::std::ostream& os, const RGBA& c);

//! Whether two colours differ by at most tol in every channel.
bool near(const RGBA& a, const RGBA& b, int tol);

class GLTest : public ::testing::Test
{
public:
	enum Format
	{
		RGBA8888,
		RGB565
	};

protected:
	//! Override to choose the surface: landscape 480x320 RGBA8888 by default.
	virtual int surfaceWidth() const { return 480; }
	virtual int surfaceHeight() const { return 320; }
	virtual Format surfaceFormat() const { return RGBA8888; }
	//! Stencil bits asked of the context: none by default.
	virtual int surfaceStencilBits() const { return 0; }

	void SetUp() override;
	void TearDown() override;

	//! One pixel, origin at the bottom left as GL counts it.
	RGBA pixel(int x, int y) const;
	//! The whole surface, bottom row first.
	std::vector<RGBA> readPixels() const;
	//! Fails the test when GL reports an error.
	void expectNoGLError(const char* where = "");

	std::unique_ptr<platform::GLContext> Context;
};

//! Opens a headless context, or reports why not (for tests that manage their own).
std::unique_ptr<platform::GLContext> openHeadless(int w, int h, GLTest::Format f, int stencilBits = 0);
//! True when REQUIRE_GL=1 is set in the environment.
bool glRequired();

} // namespace kvtest

#endif

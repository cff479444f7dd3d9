#ifndef KV_TESTS_COMMUNITY_VIDOGLTEST_H_INCLUDED
#define KV_TESTS_COMMUNITY_VIDOGLTEST_H_INCLUDED

// The community UI's drawing context on a fresh headless GL ES 1.1 context of
// the phone's 320 x 480 portrait framebuffer, read back in the UI's landscape
// coordinates.

#include "community/graphics/CVidoGraphicsGL.h"
#include "tests/support/GLTest.h"

#include <memory>
#include <string>

namespace vido
{
class CGLImage;
}

namespace kvtest
{

class VidoGLTest : public GLTest
{
protected:
	int surfaceWidth() const override { return 320; }
	int surfaceHeight() const override { return 480; }

	void SetUp() override;
	void TearDown() override;

	//! The framebuffer pixel under the UI pixel (x, y) of the 480 x 320 page.
	RGBA ui(int x, int y) const;
	//! Clears to an opaque colour.
	void clear(uint8_t r, uint8_t g, uint8_t b);
	//! A texture image from ".gtx" bytes.
	vido::CGLImage* gtx(const std::string& bytes, bool flip = false);
	//! A 16 x 16 RGBA texture whose texel (x, y) of the UI's source space is
	//! (16x + 8, 16y + 8, 77, 255); data row 0 is source row 15.
	vido::CGLImage* gradient();
	static RGBA gradientTexel(int sx, int sy);

	std::unique_ptr<vido::CVidoGraphicsGL> G;
};

} // namespace kvtest

#endif

#ifndef KV_TESTS_SWF_GL_TEST_H_INCLUDED
#define KV_TESTS_SWF_GL_TEST_H_INCLUDED

// Movies played on the real GL ES driver of a headless context: the render
// handler over the driver is registered, and pixels are read back counted
// from the top left as the movie counts them.

#include "swf/playback/root.h"
#include "tests/support/GLTest.h"
#include "tests/swf/support/MovieTestSupport.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
}
} // namespace ruv

namespace vqswf
{
class render_handler;
}

namespace kvtest
{

//! Pixels in twips.
inline int tw(int pixels) { return pixels * 20; }

class SwfGLTest : public GLTest
{
protected:
	// the stage of the writer's movies
	int surfaceWidth() const override { return 320; }
	int surfaceHeight() const override { return 240; }

	void SetUp() override;
	void TearDown() override;

	//! The movie's first frame placed; null when it cannot be read.
	vqswf::root* play(const std::string& movie_bytes);
	//! Clears to black and draws the root.
	void draw(vqswf::root* r);
	//! The pixel at (x, y) from the top left.
	RGBA at(int x, int y) const { return pixel(x, surfaceHeight() - 1 - y); }

	MovieFiles Files;
	ruv::video::IVideoDriver* Driver = nullptr;
	vqswf::render_handler* Handler = nullptr;
	vqswf::smart_ptr<vqswf::root> Root;
};

//! A movie of the surface's size (320 by 240 pixels) on black, over the given
//! tags; the last frame's ShowFrame is added.
std::string stageMovie(const std::string& tags, int frame_count = 1);

} // namespace kvtest

#endif

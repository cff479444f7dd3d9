#include "tests/swf/support/SwfGLTest.h"

#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/render/render_handler.h"
#include "tools/writers/SwfWriter.h"

#include <GLES/gl.h>

#include <string>

namespace kvtest
{

std::string stageMovie(const std::string& tags, int frame_count)
{
	return swfMovie(swfBackground(0, 0, 0) + tags + swfShowFrame() + swfTag(0, ""), false, 8, frame_count);
}

void SwfGLTest::SetUp()
{
	GLTest::SetUp();
	if (!Context)
		return;
	ruv::SVezirariCreationParameters p;
	p.DriverType = ruv::video::EDT_OGLES1;
	p.WindowSize = ruv::core::dimension2d<ruv::s32>(surfaceWidth(), surfaceHeight());
	Driver = ruv::video::createOpenGLES1Driver(p, nullptr);
	ASSERT_NE(nullptr, Driver);
	Handler = vqswf::create_render_handler_vezirari(Driver);
	vqswf::set_render_handler(Handler);
}

void SwfGLTest::TearDown()
{
	Root = nullptr;
	Files.Player->set_root(nullptr);
	vqswf::set_render_handler(nullptr);
	delete Handler;
	Handler = nullptr;
	if (Driver)
		Driver->drop();
	Driver = nullptr;
	GLTest::TearDown();
}

vqswf::root* SwfGLTest::play(const std::string& movie_bytes)
{
	// the player's library keeps movies by path: each gets its own
	static int s_count = 0;
	vqswf::movie_def_impl* def = Files.load("movie" + std::to_string(++s_count) + ".swf", movie_bytes);
	if (!def)
		return nullptr;
	Root = def->create_instance();
	return Root.get_ptr();
}

void SwfGLTest::draw(vqswf::root* r)
{
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	r->display();
	glFinish();
}

} // namespace kvtest

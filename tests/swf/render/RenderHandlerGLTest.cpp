#include "engine/video/ITexture.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"
#include "swf/render/texture_cache.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/SwfGLTest.h"

#include <GLES/gl.h>

using namespace kvtest;
using namespace vqswf;

namespace
{
const RGBA kRed{255, 0, 0, 255};


// a red square from (40, 40) to (100, 100) pixels, placed at depth 1
std::string redSquare()
{
	SwfShape s;
	s.solidFill(SwfColor{255, 0, 0, 255}).change(1, -1, -1).rectangle(tw(40), tw(40), tw(100), tw(100));
	SwfPlace p;
	p.character_id = 1;
	p.depth = 1;
	p.matrix = swfTranslation(0, 0);
	return s.tag(1, tw(40), tw(100), tw(40), tw(100)) + swfPlaceObject2(p);
}
} // namespace

class RenderHandlerGL : public SwfGLTest
{
};

TEST_F(RenderHandlerGL, RecordedCallsReplayAloneAndAreValidForTheSamePlaceOnly)
{
	root* r = play(stageMovie(redSquare()));
	ASSERT_TRUE(r);
	character* movie = r->get_root_movie();
	render_cache cache;
	// the first look takes the object's state for the recording that follows
	EXPECT_FALSE(cache.is_valid(movie));
	Handler->set_render_cache(&cache);
	draw(r);
	Handler->set_render_cache(nullptr);
	EXPECT_GT(cache.get_entry_count(), 0);
	EXPECT_TRUE(cache.is_valid(movie));

	// the recording alone draws the square again (a clear background this time)
	r->set_background_color(rgba(0, 0, 0, 0));
	glClearColor(0, 0, 1, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	r->begin_display();
	Handler->draw(&cache);
	r->end_display();
	glFinish();
	EXPECT_EQ(at(70, 70), kRed);
	EXPECT_EQ(at(20, 20), (RGBA{0, 0, 255, 255})); // the frame's background is no object's
	expectNoGLError("replay");

	// a moved object, or one marked stale, needs a new recording
	matrix moved;
	moved.m_[0][2] = tw(5);
	movie->set_matrix(moved);
	EXPECT_FALSE(cache.is_valid(movie));
	Handler->set_render_cache(&cache);
	Handler->set_render_cache(nullptr);
	EXPECT_TRUE(cache.is_valid(movie));
	cache.invalidate();
	EXPECT_FALSE(cache.is_valid(movie));
	// an unfinished recording is not replayed
	Handler->set_render_cache(&cache);
	EXPECT_FALSE(cache.is_valid(movie));
	Handler->set_render_cache(nullptr);
}

TEST_F(RenderHandlerGL, ARenderTargetCacheTakesItsTextureFromTheDriver)
{
	texture_cache target(64, 32, 4, true);
	ASSERT_NE(target.get_bitmap_info(), nullptr);
	ruv::video::ITexture* texture = target.get_bitmap_info()->get_texture();
	ASSERT_NE(texture, nullptr);
	EXPECT_TRUE(texture->isRenderTarget());
	EXPECT_EQ(target.get_width(), 64);
	EXPECT_EQ(target.get_height(), 32);
	EXPECT_NE(target.find_available_region(64, 32), nullptr);

	// without a render handler there is no driver to make it
	set_render_handler(nullptr);
	texture_cache none(64, 32, 4, true);
	set_render_handler(Handler);
	EXPECT_EQ(none.get_bitmap_info(), nullptr);
	EXPECT_EQ(none.find_available_region(16, 16), nullptr);
}

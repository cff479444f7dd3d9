#include "swf/movie/definition_loaders.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/movie/sprite_definition.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/execute_tag.h"
#include "tests/support/SwfFixtures.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
sprite_definition* spriteOf(movie_def_impl* m, int id)
{
	character_def* ch = m->get_character_def(id);
	return ch && ch->is(10) ? static_cast<sprite_definition*>(ch) : nullptr;
}
} // namespace

TEST(SpriteDefinition, HasItsOwnFramesAndForwardsLookupsToItsMovie)
{
	MovieFiles files;
	const std::string sprite = swfDefineSprite(
	    2, 2,
	    swfPlaceObject(1, 1, swfTranslation(0, 0)) + showFrame() + swfTag(5, SwfBits().u16(1).u16(1).bytes()) + showFrame() + endTag());
	smart_ptr<movie_def_impl> m =
	    files.load("sprite.swf", swfMovie(swfDefineShape(1, 0, 10, 0, 10) + sprite + showFrame() + endTag(), false, 6, 1, 0x0C00));
	ASSERT_TRUE(m);
	sprite_definition* s = spriteOf(m.get_ptr(), 2);
	ASSERT_NE(s, nullptr);
	EXPECT_TRUE(s->is(8) && s->is(9) && s->is(10) && !s->is(7));
	EXPECT_EQ(s->get_frame_count(), 2);
	EXPECT_EQ(s->get_playlist(0).size(), 1);
	EXPECT_TRUE(s->get_playlist(1)[0]->is_remove_tag());
	EXPECT_EQ(m->get_playlist(0).size(), 0); // the sprite's tags are its own
	EXPECT_EQ(s->get_character_def(1), m->get_character_def(1));
	EXPECT_EQ(s->get_version(), 6);
	EXPECT_FLOAT_EQ(s->get_frame_rate(), 12.0f);
	EXPECT_EQ(s->get_init_actions(0), nullptr);
	EXPECT_FALSE(s->has_init_actions());
	EXPECT_FALSE(s->is_multithread());
}

TEST(SpriteDefinition, FrameCountZeroGivesOneEmptyFrame)
{
	MovieFiles files;
	smart_ptr<movie_def_impl> m = files.load("zero.swf", swfMovie(swfDefineSprite(3, 0, "") + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	sprite_definition* s = spriteOf(m.get_ptr(), 3);
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->get_frame_count(), 1);
	EXPECT_EQ(s->get_playlist(0).size(), 0);
}

TEST(SpriteDefinition, TagsAfterAnInnerEndTagAreStillRead)
{
	MovieFiles files;
	const std::string sprite = swfDefineSprite(3, 1, endTag() + swfPlaceObject(1, 1, swfTranslation(0, 0)) + showFrame() + endTag());
	smart_ptr<movie_def_impl> m = files.load("inner_end.swf", swfMovie(sprite + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	sprite_definition* s = spriteOf(m.get_ptr(), 3);
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->get_playlist(0).size(), 1);
	EXPECT_EQ(m->get_loading_frame(), 1);
}

TEST(SpriteDefinition, RefusesDefinitionsAndInitActionsWithTheirMessages)
{
	SwfLog log;
	MovieFiles files;
	const std::string inner = swfDefineShape(9, 0, 10, 0, 10) + swfDefineBitsLossless(36, 10, 5, 1, 1, std::string(4, '\x7F')) +
	                          swfDefineFont2(48, 11, 0, "f") + swfExportAssets({{9, "nine"}}) +
	                          swfTag(59, SwfBits().u16(3).raw(swfAction(0)).bytes()) + showFrame() + endTag();
	smart_ptr<movie_def_impl> m = files.load("refused.swf", swfMovie(swfDefineSprite(3, 1, inner) + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	EXPECT_EQ(log.count("add_character tag appears in sprite tags!\n"), 1);
	EXPECT_EQ(log.count("add_bc appears in sprite tags!\n"), 1);
	EXPECT_EQ(log.count("add_font tag appears in sprite tags!\n"), 1);
	EXPECT_EQ(log.count("sprite_definition::add_init_action called!  Ignored.\n"), 1);
	EXPECT_EQ(m->get_character_def(9), nullptr);
	EXPECT_EQ(m->get_bitmap_character(10), nullptr);
	EXPECT_EQ(m->get_font(11), nullptr);
	EXPECT_EQ(m->get_bitmap_info_count(), 0);
	EXPECT_FALSE(m->has_init_actions());
	// "nine" names nothing the movie holds
	EXPECT_EQ(log.count("export error: don't know how to export resource 'nine'\n"), 1);
}

TEST(SpriteDefinition, ARepeatedFrameNameMovesToTheLaterFrame)
{
	SwfLog log;
	MovieFiles files;
	const std::string label = swfTag(43, SwfBits().str("loop").bytes());
	const std::string inner = showFrame() + label + showFrame() + showFrame() + showFrame() + label + showFrame() + endTag();
	smart_ptr<movie_def_impl> m = files.load("labels.swf", swfMovie(swfDefineSprite(3, 5, inner) + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	EXPECT_EQ(log.count("add_frame_name(4, 'loop') -- frame name already assigned to frame 1; overriding\n"), 1);
	int frame = 0;
	EXPECT_TRUE(spriteOf(m.get_ptr(), 3)->get_labeled_frame("LOOP", &frame));
	EXPECT_EQ(frame, 4);
}

TEST(SpriteDefinition, AnEmptyClipIsCompleteWithOneInertFrame)
{
	smart_ptr<sprite_definition> s = new sprite_definition(nullptr, nullptr);
	EXPECT_EQ(s->get_frame_count(), 1);
	EXPECT_EQ(s->get_loading_frame(), 1);
	ASSERT_EQ(s->get_playlist(0).size(), 1);
	EXPECT_FALSE(s->get_playlist(0)[0]->is_place_tag());
	EXPECT_EQ(s->get_character_def(1), nullptr);
	EXPECT_FLOAT_EQ(s->get_frame_rate(), 0.0f);
	EXPECT_EQ(s->get_version(), 0);
}

TEST(SpriteDefinition, ManyFramesAnnouncedCostNothingUntilTagsArrive)
{
	// 65535 announced frames each; lists for them all would need gigabytes
	MovieFiles files;
	std::string tags;
	for (int id = 1; id <= 3000; ++id)
		tags += swfDefineSprite(id, 65535, swfPlaceObject(1, 1, swfTranslation(0, 0)) + showFrame() + endTag());
	smart_ptr<movie_def_impl> m = files.load("many.swf", swfMovie(tags + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	sprite_definition* s = spriteOf(m.get_ptr(), 3000);
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->get_frame_count(), 65535);
	EXPECT_EQ(s->get_playlist(0).size(), 1);
	// frames that never received a tag share one empty list
	EXPECT_EQ(&s->get_playlist(1), &s->get_playlist(65534));
	EXPECT_EQ(s->get_playlist(65534).size(), 0);
}

TEST(SpriteDefinition, NestingDeeperThanTheCapIsSkipped)
{
	SwfLog log;
	MovieFiles files;
	const auto movies = swfFixtureMovies();
	ASSERT_EQ(movies[4].first, "nested_sprites.swf");
	smart_ptr<movie_def_impl> m = files.load("nested.swf", movies[4].second);
	ASSERT_TRUE(m);
	EXPECT_EQ(log.countContaining("nests deeper than 32 sprites"), 1);
	EXPECT_NE(spriteOf(m.get_ptr(), 1), nullptr);
	EXPECT_EQ(m->get_loading_frame(), 1);
}

TEST(SpriteDefinition, InstancesAreSpriteInstancesUnderTheParentsRoot)
{
	MovieFiles files;
	smart_ptr<movie_def_impl> m =
	    files.load("inst.swf", swfMovie(swfDefineSprite(3, 1, showFrame() + endTag()) + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	smart_ptr<root> r = m->create_root();
	smart_ptr<character> clip = spriteOf(m.get_ptr(), 3)->create_character_instance(r->get_root_movie(), 12);
	ASSERT_TRUE(clip);
	EXPECT_TRUE(clip->is(2));
	EXPECT_EQ(clip->get_id(), 12);
	EXPECT_EQ(clip->get_root(), r.get_ptr());
	EXPECT_EQ(clip->get_parent(), r->get_root_movie());
}

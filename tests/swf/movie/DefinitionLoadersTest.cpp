#include "swf/io/vq_file.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/definition_loaders.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/movie/sound.h"
#include "swf/movie/sprite_definition.h"
#include "swf/playback/button_character_definition.h"
#include "swf/render/shape_character_def.h"
#include "swf/text/font.h"
#include "tests/support/SwfFixtures.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
std::string movieOf(const std::string& tags) { return swfMovie(tags + showFrame() + endTag(), false); }

// Sounds need a handler to be kept; this one hands out ids and does nothing.
struct QuietSoundHandler : sound_handler
{
	int create_sound(void*, int, int, format_type, int, bool) override { return ++Last; }
	void append_sound(int, void*, int) override {}
	void play_sound(int, int) override {}
	void stop_sound(int) override {}
	void delete_sound(int) override {}
	bool is_open() override { return true; }
	int Last = 0;
};
} // namespace

TEST(DefinitionLoaders, EveryLoaderFixtureFillsTheDictionaries)
{
	SwfLog log;
	MovieFiles files;
	const auto movies = swfFixtureMovies();
	smart_ptr<movie_def_impl> m = files.load("every.swf", movies[0].second);
	ASSERT_TRUE(m);
	EXPECT_TRUE(m->get_character_def(1)->is(9));
	EXPECT_NE(dynamic_cast<shape_character_def*>(m->get_character_def(1)), nullptr);
	EXPECT_NE(dynamic_cast<morph2_character_def*>(m->get_character_def(2)), nullptr);
	EXPECT_NE(dynamic_cast<button_character_definition*>(m->get_character_def(6)), nullptr);
	EXPECT_NE(m->get_character_def(4), nullptr); // static text
	EXPECT_NE(m->get_character_def(5), nullptr); // text field
	EXPECT_TRUE(m->get_character_def(20)->is(10));
	ASSERT_NE(m->get_font(3), nullptr);
	EXPECT_EQ(m->get_font(3)->get_name(), "Sans Bold");
	for (int id : {8, 9, 10, 11, 12, 13, 14})
		EXPECT_NE(m->get_bitmap_character(id), nullptr) << id;
	EXPECT_EQ(m->get_bitmap_info_count(), 7);
	EXPECT_TRUE(m->get_is_as3());
	EXPECT_TRUE(m->get_has_metadata());
	EXPECT_EQ(m->get_exported_resource("font"), m->get_font(3));
	EXPECT_EQ(m->get_exported_resource("clip"), m->get_character_def(20));
	EXPECT_EQ(m->get_exported_resource("bitmap"), m->get_bitmap_character(11));
	int frame = -1;
	EXPECT_TRUE(m->get_labeled_frame("start", &frame));
	EXPECT_EQ(frame, 0);
	EXPECT_EQ(m->get_playlist(0).size(), 5);  // background, two places, a place with filters, an action
	EXPECT_EQ(m->get_playlist(1).size(), 2);  // a move and a remove
	EXPECT_EQ(m->get_init_actions(0)->size(), 1);
	EXPECT_EQ(log.count("*** no tag loader for type 87\n"), 1);
	EXPECT_EQ(log.count("export error: don't know how to export resource 'missing'\n"), 1);
	// without a sound handler the sounds are read and dropped
	EXPECT_EQ(log.count("export error: don't know how to export resource 'sound'\n"), 1);
}

TEST(DefinitionLoaders, ExportsTakeFontsFirstThenCharactersBitmapsAndSounds)
{
	SwfLog log;
	QuietSoundHandler sounds;
	set_sound_handler(&sounds);
	MovieFiles files;
	const std::string tags = swfDefineFont2(48, 4, 0, "font four") + swfDefineShape(4, 0, 1, 0, 1) +
	                         swfDefineSound(6, 3, 0, false, false, 2, "ab") +
	                         swfExportAssets({{4, "four"}, {5, "nothing"}, {6, "sound"}});
	smart_ptr<movie_def_impl> m = files.load("exports.swf", movieOf(tags));
	ASSERT_TRUE(m);
	EXPECT_EQ(m->get_exported_resource("four"), m->get_font(4));
	EXPECT_EQ(log.count("export error: don't know how to export resource 'nothing'\n"), 1);
	ASSERT_NE(m->get_exported_resource("sound"), nullptr);
	EXPECT_TRUE(m->get_exported_resource("sound")->is(12));
	m = nullptr;
	set_sound_handler(nullptr);
}

TEST(DefinitionLoaders, ImportsResolveAgainstTheWorkingFolderWhenNeeded)
{
	SwfLog log;
	MovieFiles files;
	const std::string lib = swfMovie(swfDefineShape(1, 0, 40, 0, 40) + swfDefineFont2(48, 2, 0, "lib font") +
	                                     swfExportAssets({{1, "box"}, {2, "font"}}) + showFrame() + endTag(),
	                                 false);
	files.Dir.write("lib.swf", lib);
	const std::string importer = movieOf(swfImportAssets("lib.swf", {{10, "box"}, {11, "font"}, {12, "absent"}}));

	// with no working folder the import is abandoned after the first try
	smart_ptr<movie_def_impl> lost = files.load("importer.swf", importer);
	ASSERT_TRUE(lost);
	EXPECT_EQ(lost->get_character_def(10), nullptr);
	EXPECT_EQ(log.count("can't import movie from url lib.swf\n"), 1);

	files.Player = new player(nullptr);
	files.Player->set_workdir((files.Dir.path() + "/").c_str());
	smart_ptr<movie_def_impl> m = files.load("importer.swf", importer);
	ASSERT_TRUE(m);
	movie_def_impl* source = files.Player->create_movie((files.Dir.path() + "/lib.swf").c_str());
	ASSERT_NE(source, nullptr);
	EXPECT_EQ(m->get_character_def(10), source->get_character_def(1));
	EXPECT_EQ(m->get_font(11), source->get_font(2));
	EXPECT_EQ(m->get_font(11)->get_owning_movie(), source);
	EXPECT_EQ(m->get_character_def(12), nullptr);

	// the importer keeps its source alive without the player's library
	const int held = source->get_ref_count();
	files.Player = nullptr;
	EXPECT_EQ(source->get_ref_count(), held - 1);
	EXPECT_GE(source->get_ref_count(), 1);
}

TEST(DefinitionLoaders, ImportsOfAMovieBeingReadAreRefused)
{
	SwfLog log;
	MovieFiles files;
	files.Player->set_workdir((files.Dir.path() + "/").c_str());

	// a movie importing itself
	const auto movies = swfFixtureMovies();
	ASSERT_EQ(movies[3].first, "imports_self.swf");
	smart_ptr<movie_def_impl> self = files.load("imports_self.swf", movies[3].second);
	ASSERT_TRUE(self);
	EXPECT_EQ(log.count("can't import movie from url imports_self.swf\n"), 1);
	EXPECT_EQ(self->get_character_def(2), nullptr);
	EXPECT_NE(self->get_character_def(1), nullptr);

	// two movies importing each other: the inner import of the first is refused
	log.clear();
	files.Dir.write("b.swf", movieOf(swfDefineShape(5, 0, 1, 0, 1) + swfExportAssets({{5, "b"}}) + swfImportAssets("a.swf", {{6, "a"}})));
	smart_ptr<movie_def_impl> a =
	    files.load("a.swf", movieOf(swfDefineShape(1, 0, 1, 0, 1) + swfExportAssets({{1, "a"}}) + swfImportAssets("b.swf", {{2, "b"}})));
	ASSERT_TRUE(a);
	EXPECT_EQ(log.count("can't import movie from url a.swf\n"), 1);
	EXPECT_NE(a->get_character_def(2), nullptr);
}

TEST(DefinitionLoaders, LoadersNeedingThePlayerSkipWithoutOne)
{
	SwfLog log;
	registerMovieOpener();
	TempDir dir;
	const std::string path = dir.write("orphan.swf", movieOf(swfImportAssets("other.swf", {{1, "x"}})));
	ensure_loaders_registered();
	smart_ptr<movie_def_impl> m = new movie_def_impl(nullptr, DO_LOAD_BITMAPS, DO_LOAD_FONT_SHAPES);
	m->read(new vq_file(path.c_str(), "rb"));
	EXPECT_EQ(log.countContaining("no player to import 'other.swf'"), 1);
	EXPECT_EQ(m->get_loading_frame(), 1);
}

TEST(DefinitionLoaders, FontSideTagsChangeOnlyTheirFont)
{
	SwfLog log;
	MovieFiles files;
	const std::string tags = swfDefineFont2(75, 3, 0x03, "Plain") + swfTag(88, SwfBits().u16(3).str("Renamed").str("(c)").bytes()) +
	                         swfTag(88, SwfBits().u16(9).str("Nobody").str("").bytes()) +
	                         swfTag(13, SwfBits().u16(8).bytes()) + swfTag(73, SwfBits().u16(8).bytes()) +
	                         swfTag(74, SwfBits().u16(8).bytes());
	smart_ptr<movie_def_impl> m = files.load("fonts.swf", movieOf(tags));
	ASSERT_TRUE(m);
	font* f = m->get_font(3);
	ASSERT_NE(f, nullptr);
	EXPECT_TRUE(f->is(18) && f->is(9));
	EXPECT_EQ(f->get_name(), "Renamed");
	EXPECT_FALSE(f->is_bold());
	EXPECT_FALSE(f->is_italic());
	EXPECT_EQ(f->get_owning_movie(), m.get_ptr());
	EXPECT_EQ(log.count("define_font_info_loader: can't find font w/ id 8\n"), 1);
	EXPECT_EQ(log.count("define_font_alignzones: can't find font w/ id 8\n"), 1);
	EXPECT_EQ(log.countContaining("define_csm_textsetting_loader: can't find character w/ id 8"), 1);
}

TEST(DefinitionLoaders, FontFlagsOfDefineFont2)
{
	MovieFiles files;
	smart_ptr<movie_def_impl> m = files.load("flags.swf", movieOf(swfDefineFont2(48, 1, 0x02, "Slanted") + swfDefineFont2(48, 2, 0x01, "Heavy")));
	ASSERT_TRUE(m);
	EXPECT_TRUE(m->get_font(1)->is_italic());
	EXPECT_FALSE(m->get_font(1)->is_bold());
	EXPECT_TRUE(m->get_font(2)->is_bold());
	EXPECT_EQ(m->get_font(2)->get_name(), "Heavy");
}

TEST(DefinitionLoaders, ButtonSoundsGoOnlyToButtons)
{
	MovieFiles files;
	const std::string sound_body = SwfBits().u16(0).u16(0).u16(0).u16(0).bytes();
	const std::string tags = swfTag(7, SwfBits().u16(1).u8(0).bytes()) + swfDefineShape(2, 0, 1, 0, 1) +
	                         swfTag(17, SwfBits().u16(1).raw(sound_body).bytes()) +
	                         swfTag(17, SwfBits().u16(2).raw(sound_body).bytes()) + swfTag(17, SwfBits().u16(3).raw(sound_body).bytes());
	smart_ptr<movie_def_impl> m = files.load("buttons.swf", movieOf(tags));
	ASSERT_TRUE(m);
	button_character_definition* button = dynamic_cast<button_character_definition*>(m->get_character_def(1));
	ASSERT_NE(button, nullptr);
	EXPECT_EQ(button->get_button_reads(), 1);
	EXPECT_EQ(button->get_sound_reads(), 1);
}

TEST(DefinitionLoaders, ButtonConditionsEndAtASizeThatLeavesTheirTag)
{
	// two condition records; the first one's size field is replaced
	const std::string block = swfAction(0x07) + swfAction(0);
	struct Case
	{
		int size;
		size_t kept;
		bool logged;
	} cases[] = {{4 + 2, 2, false}, {0, 1, false}, {2, 1, true}, {400, 1, true}};
	for (const Case& c : cases)
	{
		std::string tag = swfDefineButton2(1, {{8, 2, 1, ""}}, {{0x04, block}, {0x08, block}});
		// after the tag's header come id, menu flag and the offset, which counts from
		// its own field to the first condition
		const size_t h = (static_cast<uint8_t>(tag[0]) & 0x3F) == 0x3F ? 6 : 2;
		const size_t at = h + 3 + static_cast<uint8_t>(tag[h + 3]) + (static_cast<uint8_t>(tag[h + 4]) << 8);
		tag[at] = static_cast<char>(c.size & 0xFF);
		tag[at + 1] = static_cast<char>(c.size >> 8);
		MovieFiles files;
		SwfLog log;
		smart_ptr<movie_def_impl> m = files.load("conditions.swf", movieOf(swfDefineShape(2, 0, 1, 0, 1) + tag));
		ASSERT_TRUE(m) << c.size;
		button_character_definition* button = dynamic_cast<button_character_definition*>(m->get_character_def(1));
		ASSERT_NE(button, nullptr);
		EXPECT_EQ(button->get_actions().size(), c.kept) << c.size;
		EXPECT_EQ(log.countContaining("leaves its tag") == 1, c.logged) << c.size;
		EXPECT_EQ(button->get_actions()[0].m_conditions, 0x04);
	}
}

TEST(DefinitionLoaders, FileAttributesSetTheirFlags)
{
	struct Case
	{
		int byte;
		bool as3;
		bool metadata;
	};
	for (const Case c : {Case{0x18, true, true}, Case{0x08, true, false}, Case{0x10, false, true}, Case{0x00, false, false}})
	{
		MovieFiles files;
		smart_ptr<movie_def_impl> m = files.load("attrs.swf", movieOf(swfTag(69, SwfBits().u8(c.byte).ub(24, 0).bytes())));
		ASSERT_TRUE(m);
		EXPECT_EQ(m->get_is_as3(), c.as3) << c.byte;
		EXPECT_EQ(m->get_has_metadata(), c.metadata) << c.byte;
	}
}

TEST(DefinitionLoaders, SceneAndLabelCountsStopAtTheTagEnd)
{
	MovieFiles files;
	// zero scenes, then two labels; then a tag whose counts claim millions
	const std::string scenes = swfTag(86, SwfBits().u8(0).u8(2).u8(0).str("intro").u8(3).str("outro").bytes());
	const std::string huge = swfTag(86, SwfBits().raw("\xFF\xFF\xFF\x7F").u8(0).str("s").bytes());
	smart_ptr<movie_def_impl> m = files.load("scenes.swf", movieOf(scenes + huge + swfTag(43, SwfBits().str("after").bytes())));
	ASSERT_TRUE(m);
	int frame = -1;
	EXPECT_TRUE(m->get_labeled_frame("after", &frame));
	EXPECT_EQ(m->get_loading_frame(), 1);
}

TEST(DefinitionLoaders, VerboseSwitchesStartOffExceptDebug)
{
	EXPECT_FALSE(get_verbose_parse());
	EXPECT_FALSE(get_verbose_action());
	EXPECT_FALSE(get_verbose_dlist());
	EXPECT_TRUE(get_verbose_debug());
	set_verbose_parse(true);
	set_verbose_action(true);
	set_verbose_dlist(true);
	EXPECT_TRUE(get_verbose_parse() && get_verbose_action() && get_verbose_dlist());
}

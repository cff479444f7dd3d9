#include "swf/movie/bitmap_character.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/root.h"
#include "swf/script/abc_def.h"
#include "swf/render/bitmap_info.h"
#include "swf/script/as_function.h"
#include "swf/script/execute_tag.h"
#include "swf/text/font.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
smart_ptr<movie_def_impl> emptyMovie() { return new movie_def_impl(nullptr, DO_LOAD_BITMAPS, DO_LOAD_FONT_SHAPES); }

struct UrlVisitor : movie_definition::import_visitor
{
	void visit(const char* url) override { Urls.push_back(url); }
	std::vector<std::string> Urls;
};
} // namespace

TEST(MovieDictionary, TheNewerDefinitionUnderAnIdIsFoundAndBothStayHeld)
{
	SwfLog log;
	smart_ptr<movie_def_impl> m = emptyMovie();
	smart_ptr<character_def> a = new character_def(nullptr);
	smart_ptr<character_def> b = new character_def(nullptr);
	m->add_character(5, a.get_ptr());
	m->add_character(5, b.get_ptr());
	EXPECT_EQ(m->get_character_def(5), b.get_ptr());
	EXPECT_EQ(a->get_ref_count(), 2);
	EXPECT_EQ(b->get_ref_count(), 2);
	EXPECT_EQ(m->get_character_def(6), nullptr);
	EXPECT_TRUE(log.lines().empty());
	m = nullptr;
	EXPECT_EQ(a->get_ref_count(), 1);
}

TEST(MovieDictionary, ExportsCompareWithoutLetterCase)
{
	smart_ptr<movie_def_impl> m = emptyMovie();
	smart_ptr<character_def> a = new character_def(nullptr);
	smart_ptr<character_def> b = new character_def(nullptr);
	m->export_resource("Button", a.get_ptr());
	m->export_resource("BUTTON", b.get_ptr());
	EXPECT_EQ(m->get_exported_resource("button"), b.get_ptr());
	EXPECT_EQ(a->get_ref_count(), 1); // the one entry let go of a
	EXPECT_EQ(m->get_exported_resource("other"), nullptr);
}

TEST(MovieDictionary, FrameNamesAndInitActionsGoToTheLoadingFrame)
{
	MovieFiles files;
	const std::string tags = swfTag(43, SwfBits().str("Start").bytes()) + showFrame() + showFrame() +
	                         swfTag(59, SwfBits().u16(5).raw(swfAction(0x06) + swfAction(0)).bytes()) + showFrame() +
	                         swfTag(43, SwfBits().str("start").bytes()) + showFrame() + endTag();
	smart_ptr<movie_def_impl> m = files.load("frames.swf", swfMovie(tags, false, 8, 4));
	ASSERT_TRUE(m);
	int frame = -1;
	EXPECT_TRUE(m->get_labeled_frame("START", &frame));
	EXPECT_EQ(frame, 3);
	frame = 42;
	EXPECT_FALSE(m->get_labeled_frame("middle", &frame));
	EXPECT_EQ(frame, 42);
	EXPECT_TRUE(m->has_init_actions());
	EXPECT_EQ(m->get_init_actions(2)->size(), 1);
	EXPECT_TRUE((*m->get_init_actions(2))[0]->is_action_tag());
	EXPECT_EQ(m->get_init_actions(0)->size(), 0);
}

TEST(MovieDictionary, BitmapInfosFollowTheBitmapCharactersInLoadOrder)
{
	smart_ptr<movie_def_impl> m = emptyMovie();
	bitmap_info* infos[3];
	for (int i = 0; i < 3; ++i)
	{
		infos[i] = render::create_bitmap_info_empty();
		smart_ptr<bitmap_character> ch = new bitmap_character(nullptr, infos[i]);
		m->add_bitmap_character(10 - i, ch.get_ptr());
	}
	ASSERT_EQ(m->get_bitmap_info_count(), 3);
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(m->get_bitmap_info(i), infos[i]);
	EXPECT_EQ(m->get_bitmap_character(9)->get_bitmap_info(), infos[1]);
}

TEST(MovieDictionary, ImportTableEntriesAreVisitedOncePerSource)
{
	SwfLog log;
	smart_ptr<movie_def_impl> m = emptyMovie();
	UrlVisitor none;
	m->visit_imported_movies(&none);
	EXPECT_TRUE(none.Urls.empty());

	m->add_import("a.swf", 1, "x");
	m->add_import("b.swf", 2, "y");
	m->add_import("A.SWF", 3, "z");
	UrlVisitor v;
	m->visit_imported_movies(&v);
	EXPECT_EQ(v.Urls, (std::vector<std::string>{"a.swf", "b.swf"}));
	EXPECT_TRUE(m->in_import_table(2));
	EXPECT_EQ(m->get_character_def(2), nullptr);
	EXPECT_EQ(log.count("get_character_def(): character_id 2 is still waiting to be imported\n"), 1);
	EXPECT_EQ(m->get_font(3), nullptr);
	EXPECT_EQ(log.count("get_font(): font_id 3 is still waiting to be imported\n"), 1);
}

TEST(MovieDictionary, OwnedFontsLeaveImportedOnesOutAndSortById)
{
	MovieFiles files;
	const std::string font_tags = swfDefineFont2(48, 7, 0, "seven") + swfDefineFont2(48, 2, 0, "two") + endTag();
	smart_ptr<movie_def_impl> own = files.load("own.swf", swfMovie(font_tags, false));
	smart_ptr<movie_def_impl> lender = files.load("lender.swf", swfMovie(swfDefineFont2(48, 3, 0, "three") + endTag(), false));
	ASSERT_TRUE(own && lender);
	own->add_font(3, lender->get_font(3));
	array<font*> out;
	own->get_owned_fonts(&out);
	ASSERT_EQ(out.size(), 2);
	EXPECT_EQ(out[0]->get_name(), "two");
	EXPECT_EQ(out[1]->get_name(), "seven");
}

TEST(MovieDictionary, ClassOfTheRootMovieGetsItsTraitsFromTheByteCodeBlock)
{
	MovieFiles files;
	SwfAbc abc;
	abc.strings = {"Main", "x", "run", "k"};
	abc.method_count = 1;
	// slot x, method run, constant k; a trait naming no multiname and one
	// naming a method beyond the table are left out
	abc.instances = {{{2, 0, 0}, {3, 1, 0}, {4, 6, 0}, {50, 0, 0}, {2, 2, 9}}};
	const std::string tags = swfDoAbc("main", swfAbcBlock(abc)) +
	                         swfTag(76, SwfBits().u16(2).u16(0).str("Main").u16(7).str("Far").bytes()) + showFrame() + endTag();
	smart_ptr<movie_def_impl> m = files.load("as3.swf", swfMovie(tags, false));
	ASSERT_TRUE(m);
	smart_ptr<root> r = m->create_root();
	character* movie = r->get_root_movie();
	// the constructor is the first class's initialiser (method 0)
	EXPECT_EQ(m->instanciate_class(movie), m->get_abc()->get_class_constructor("Main"));
	EXPECT_NE(m->instanciate_class(movie), nullptr);
	as_value v;
	ASSERT_TRUE(movie->get_member("x", &v));
	EXPECT_EQ(v.get_type(), as_value::NUMBER);
	EXPECT_EQ(v.to_number(), 0.0);
	ASSERT_TRUE(movie->get_member("k", &v));
	EXPECT_EQ(v.get_type(), as_value::NUMBER);
	ASSERT_TRUE(movie->get_member("run", &v));
	EXPECT_NE(v.to_object(), nullptr);

	// an id with a class but no instance record gets no members, and one
	// without a class no constructor
	smart_ptr<character> far = new character(nullptr, nullptr, 7);
	EXPECT_NE(m->instanciate_class(far.get_ptr()), nullptr);
	EXPECT_FALSE(far->get_member("x", &v));
	smart_ptr<character> plain = new character(nullptr, nullptr, 3);
	EXPECT_EQ(m->instanciate_class(plain.get_ptr()), nullptr);
	EXPECT_FALSE(plain->get_member("x", &v));
}

#include "swf/base/vq_random.h"
#include "swf/base/vq_timer.h"
#include "swf/builtins/as_color.h"
#include "swf/movie/sprite_definition.h"
#include "swf/playback/display_list.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/as_function.h"
#include "swf/script/as_object.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace vqswf;

namespace
{
std::string shape(int id) { return swfDefineShape(id, 0, 20, 0, 20); }

std::string place(int id, int depth)
{
	SwfPlace p;
	p.character_id = id;
	p.depth = depth;
	p.matrix = swfTranslation(0, 0);
	return swfPlaceObject2(p);
}

// frames frames, each showing
std::string framesMovie(int frames, unsigned rate_8_8 = 0x0A00)
{
	std::string tags = shape(1) + place(1, 1);
	for (int i = 0; i < frames; ++i)
		tags += swfShowFrame();
	return swfMovie(tags + swfTag(0, ""), false, 8, frames, rate_8_8);
}

sprite_instance* movieOf(root* r) { return static_cast<sprite_instance*>(r->get_root_movie()); }
} // namespace

TEST(FrameClock, AdvancesOneFrameAPeriodUnlessCatchingUp)
{
	MovieFiles files;
	movie_def_impl* def = files.load("clock.swf", framesMovie(10)); // 10 frames a second
	ASSERT_TRUE(def);
	smart_ptr<root> r = def->create_instance();
	EXPECT_FLOAT_EQ(r->get_frame_period(), 0.1f);

	r->advance(0.05f, false);
	EXPECT_EQ(r->get_current_frame(), 0);
	r->advance(0.35f, false); // four periods owed, one taken
	EXPECT_EQ(r->get_current_frame(), 1);
	r->advance(0.0f, false);
	EXPECT_EQ(r->get_current_frame(), 2);

	r->advance(0.35f, true); // the rest owed and these: all of them
	EXPECT_EQ(r->get_current_frame(), 7);

	r->set_play_state(STOPPED);
	r->advance(1.0f, true);
	EXPECT_EQ(r->get_current_frame(), 7);
	r->set_play_state(PLAYING);
	r->advance(0.1f, false);
	EXPECT_EQ(r->get_current_frame(), 8);
}

TEST(FrameClock, RatesOutsideOneTo120AreIgnoredAndZeroNeverAdvances)
{
	MovieFiles files;
	smart_ptr<root> still = files.load("still.swf", framesMovie(3, 0))->create_instance();
	still->advance(100.0f, true);
	EXPECT_EQ(still->get_current_frame(), 0);

	smart_ptr<root> r = files.load("rate.swf", framesMovie(3))->create_instance();
	for (float rate : {0.0f, 0.5f, 121.0f, -5.0f})
	{
		r->set_frame_rate(rate);
		EXPECT_FLOAT_EQ(r->get_frame_period(), 0.1f) << rate;
	}
	r->set_frame_rate(120.0f);
	EXPECT_FLOAT_EQ(r->get_frame_period(), 1.0f / 120.0f);
	EXPECT_FLOAT_EQ(r->get_movie_definition()->get_frame_rate(), 120.0f);
	// a huge step catching up does not hang: it runs a bounded number of frames
	r->advance(1e30f, true);
}

TEST(FrameClock, TheRootTellsItsPerFrameListFirst)
{
	struct Ticker : as_object
	{
		explicit Ticker(player* p)
		    : as_object(p)
		{
		}
		void advance(float dt) override { Seconds += dt; }
		float Seconds = 0;
	};
	MovieFiles files;
	smart_ptr<root> r = files.load("list.swf", framesMovie(2))->create_instance();
	smart_ptr<Ticker> kept = new Ticker(files.Player.get_ptr());
	{
		// made without a player: no registry holds it
		smart_ptr<Ticker> gone = new Ticker(nullptr);
		r->get_listener().add(gone.get_ptr());
	}
	r->get_listener().add(kept.get_ptr());
	r->advance(0.25f, false);
	EXPECT_FLOAT_EQ(kept->Seconds, 0.25f);
	EXPECT_EQ(r->get_listener().size(), 1);
}

TEST(Timeline, GotoOutsideTheFramesDoesNothing)
{
	MovieFiles files;
	smart_ptr<root> r = files.load("goto.swf", framesMovie(3))->create_instance();
	r->goto_frame(2);
	for (int frame : {-1, 3, 1000})
	{
		r->goto_frame(frame);
		EXPECT_EQ(r->get_current_frame(), 2) << frame;
	}
}

TEST(Timeline, FramesTheFileNeverDeliveredPlayEmpty)
{
	MovieFiles files;
	// the header announces 5 frames; the file ends after the first
	const std::string tags = shape(1) + place(1, 1) + swfShowFrame() + place(1, 2);
	movie_def_impl* def = files.load("cut.swf", swfMovie(tags + swfTag(0, ""), false, 8, 5));
	ASSERT_TRUE(def);
	smart_ptr<root> r = def->create_instance();
	sprite_instance* movie = movieOf(r.get_ptr());
	r->goto_frame(4);
	EXPECT_EQ(r->get_current_frame(), 4);
	// the unshown tag of frame 1 never ran
	EXPECT_EQ(movie->get_character_at_depth(2), nullptr);
	EXPECT_NE(movie->get_character_at_depth(1), nullptr);
}

TEST(Timeline, PlacingAnUnknownIdPlacesNothingAndLogsOnce)
{
	SwfLog log;
	MovieFiles files;
	const std::string tags = place(9, 1) + swfShowFrame() + place(9, 1) + swfShowFrame();
	smart_ptr<root> r = files.load("missing.swf", swfMovie(tags + swfTag(0, ""), false, 8, 2))->create_instance();
	r->goto_frame(1);
	r->goto_frame(0);
	r->goto_frame(1);
	EXPECT_EQ(movieOf(r.get_ptr())->get_character_at_depth(1), nullptr);
	EXPECT_EQ(log.countContaining("unknown cid = 9"), 1);
}

TEST(DisplayList, KeepsDepthOrderThroughMovesAndSwaps)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<sprite_definition> def = new sprite_definition(p.get_ptr(), nullptr);
	smart_ptr<sprite_instance> clip = new sprite_instance(p.get_ptr(), def.get_ptr(), nullptr, nullptr, -1);
	sprite_instance* a = clip->add_empty_movieclip("a", 5);
	sprite_instance* b = clip->add_empty_movieclip("b", 1);
	sprite_instance* c = clip->add_empty_movieclip("c", 3);
	display_list& list = clip->get_display_list();
	const auto order = [&list]() {
		std::string names;
		for (int i = 0; i < list.size(); ++i)
			names += list.get_character(i)->get_name().c_str();
		return names;
	};
	EXPECT_EQ(order(), "bca");
	EXPECT_EQ(clip->get_character_at_depth(3), c);
	EXPECT_EQ(clip->get_highest_depth(), 16384);

	clip->change_character_depth(b, 9);
	EXPECT_EQ(order(), "cab");
	clip->change_character_depth(b, 3); // taken by c: the two change places
	EXPECT_EQ(order(), "bac");
	EXPECT_EQ(c->get_depth(), 9);
	clip->swap_characters(a, c);
	EXPECT_EQ(order(), "bca");
	EXPECT_EQ(a->get_depth(), 9);

	clip->add_empty_movieclip("high", 20000);
	EXPECT_EQ(clip->get_highest_depth(), 20001);
	// a new object at a taken depth replaces the old one
	clip->add_empty_movieclip("again", 9);
	EXPECT_EQ(clip->get_character_at_depth(9)->get_name(), "again");
	clip->clear_display_objects();
	EXPECT_EQ(list.size(), 0);
}

TEST(DisplayList, RemovalDuringItsAdvanceWaitsForTheWalkToEnd)
{
	struct Remover : sprite_instance
	{
		Remover(player* p, movie_definition_sub* d, sprite_instance* parent)
		    : sprite_instance(p, d, nullptr, parent, -1), Parent(parent)
		{
		}
		void advance(float dt) override
		{
			++Advances;
			// removes itself and its right neighbour
			Parent->remove_display_object(2, -1);
			Parent->remove_display_object(1, -1);
			SizeDuringWalk = Parent->get_display_list().size();
		}
		sprite_instance* Parent;
		int Advances = 0;
		int SizeDuringWalk = 0;
	};
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<sprite_definition> def = new sprite_definition(p.get_ptr(), nullptr);
	smart_ptr<sprite_instance> clip = new sprite_instance(p.get_ptr(), def.get_ptr(), nullptr, nullptr, -1);
	smart_ptr<Remover> first = new Remover(p.get_ptr(), def.get_ptr(), clip.get_ptr());
	smart_ptr<Remover> second = new Remover(p.get_ptr(), def.get_ptr(), clip.get_ptr());
	first->set_depth(1);
	second->set_depth(2);
	clip->get_display_list().add(first.get_ptr());
	clip->get_display_list().add(second.get_ptr());
	clip->get_display_list().advance(0.1f);
	EXPECT_EQ(first->Advances, 1);
	EXPECT_EQ(second->Advances, 0); // removed before its turn
	EXPECT_EQ(first->SizeDuringWalk, 2);
	EXPECT_EQ(clip->get_display_list().size(), 0);
	EXPECT_EQ(clip->get_character_at_depth(1), nullptr);
}

TEST(DisplayList, ObjectsTakenOutOfTheListHaveDepthZero)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<sprite_definition> def = new sprite_definition(p.get_ptr(), nullptr);
	smart_ptr<sprite_instance> clip = new sprite_instance(p.get_ptr(), def.get_ptr(), nullptr, nullptr, -1);
	const struct
	{
		const char* how;
		void (*remove)(sprite_instance* clip, character* child);
	} cases[] = {
	    {"by depth", [](sprite_instance* c, character*) { c->remove_display_object(7, -1); }},
	    {"by depth and id", [](sprite_instance* c, character* ch) { c->remove_display_object(7, ch->get_id()); }},
	    {"by object", [](sprite_instance* c, character* ch) { c->remove_display_object(ch); }},
	    {"by clearing", [](sprite_instance* c, character*) { c->clear_display_objects(); }},
	    {"by a new object at its depth", [](sprite_instance* c, character*) { c->add_empty_movieclip("new", 7); }},
	};
	for (const auto& c : cases)
	{
		smart_ptr<character> child = clip->add_empty_movieclip("child", 7);
		clip->add_empty_movieclip("other", 9);
		c.remove(clip.get_ptr(), child.get_ptr());
		EXPECT_EQ(child->get_depth(), 0) << c.how;
		EXPECT_NE(clip->get_character_at_depth(7), child.get_ptr()) << c.how;
		clip->clear_display_objects();
	}
	// an id that does not match leaves the object in place and at its depth
	smart_ptr<character> kept = clip->add_empty_movieclip("kept", 4);
	clip->remove_display_object(4, kept->get_id() + 1);
	EXPECT_EQ(kept->get_depth(), 4);
	// adding the object that is already there keeps it there
	clip->get_display_list().add(kept.get_ptr());
	EXPECT_EQ(clip->get_character_at_depth(4), kept.get_ptr());
	EXPECT_EQ(kept->get_depth(), 4);
}

TEST(Player, RandomNumbersMoveOnWithTheClockAndEveryAdvance)
{
	MovieFiles files;
	smart_ptr<root> r = files.load("random.swf", framesMovie(2))->create_instance();
	// a new player skips as many values as the clock's seconds give in their low byte
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		vq_random::seed_random(4242);
		const int64_t before = vq_timer::get_systime();
		smart_ptr<player> p = new player(nullptr);
		if (vq_timer::get_systime() != before)
			continue; // a second passed meanwhile: try again
		vq_random::generator expected;
		expected.seed_random(4242);
		for (int64_t i = 0; i < (before & 0xFF); ++i)
			expected.next_random();
		EXPECT_EQ(vq_random::next_random(), expected.next_random());
		break;
	}
	// the root draws one value a step, whether a frame passes or not
	vq_random::seed_random(99);
	r->advance(0.01f, false);
	r->advance(0.2f, false);
	vq_random::generator expected;
	expected.seed_random(99);
	expected.next_random();
	expected.next_random();
	EXPECT_EQ(vq_random::next_random(), expected.next_random());
}

TEST(Player, StandardMembersAndBuiltinTables)
{
	const struct
	{
		const char* name;
		int id;
	} cases[] = {{"_x", 0}, {"_Y", 1}, {"_parent", 21}, {"TEXT", 22}, {"backgroundColor", 31}, {".", 35},
	             {"..", 36}, {"_global", 38}, {"enabled", 39}, {"_z", -1}, {"", -1}};
	for (int round = 0; round < 2; ++round)
	{
		for (const auto& c : cases)
			EXPECT_EQ(get_standard_member(c.name), c.id) << c.name;
		// the table is built again on the next lookup
		clear_standard_property_map();
	}

	as_value slot(7);
	EXPECT_FALSE(get_builtin(1, "gotoAndPlay", &slot));
	EXPECT_EQ(slot.to_number(), 7);
	add_builtin(1, "gotoAndPlay", as_value(3));
	EXPECT_TRUE(get_builtin(1, "GOTOANDPLAY", &slot));
	EXPECT_EQ(slot.to_number(), 3);
	EXPECT_TRUE(get_builtin(1, "gotoandplay", nullptr));
	EXPECT_FALSE(get_builtin(8, "gotoAndPlay", &slot));
	EXPECT_FALSE(get_builtin(-1, "gotoAndPlay", &slot));
	clear_standard_method_map();
	EXPECT_FALSE(get_builtin(1, "gotoAndPlay", &slot));
}

TEST(Player, BuiltinsAddedOrReplacedAtAnyTimeAreFoundUnderEveryLetterCase)
{
	// Many names, added in turns to tables already in use, so that a lookup
	// that rejects names from what the tables held earlier misses most of them.
	const int kNames = 300;
	auto name_of = [](int i, bool upper) {
		vq_string n = string_printf("later%dName", i * 7919);
		return vq_stringi(upper ? n.utf8_to_upper().c_str() : n.c_str());
	};
	for (int round = 0; round < 2; ++round)
	{
		for (int i = 0; i < kNames; ++i)
		{
			as_value slot(-1);
			EXPECT_FALSE(get_builtin(2, name_of(i, true), &slot)) << i;
			EXPECT_EQ(slot.to_number(), -1);
			add_builtin(2, name_of(i, false), as_value(i));
			// every name added so far, the new one included, in the other letter case
			for (int j = 0; j <= i; j += (i / 16) + 1)
			{
				ASSERT_TRUE(get_builtin(2, name_of(j, true), &slot)) << round << " " << i << " " << j;
				EXPECT_EQ(slot.to_number(), j);
			}
			EXPECT_TRUE(get_builtin(2, name_of(i, true), nullptr));
			// the other tables do not hold it
			EXPECT_FALSE(get_builtin(3, name_of(i, false), nullptr));
		}
		// a replaced entry answers with its new value
		add_builtin(2, name_of(5, true), as_value(1000));
		as_value slot;
		ASSERT_TRUE(get_builtin(2, name_of(5, false), &slot));
		EXPECT_EQ(slot.to_number(), 1000);
		// emptied tables hold nothing, and fill again from the start
		clear_standard_method_map();
		for (int i = 0; i < kNames; ++i)
			EXPECT_FALSE(get_builtin(2, name_of(i, false), nullptr)) << i;
	}

	// an object's own member is hidden by a built-in added after it was read
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<as_object> o = new as_object(p.get_ptr());
	o->set_member("shadowedLater", as_value(1));
	as_value v;
	ASSERT_TRUE(o->get_member("shadowedLater", &v));
	EXPECT_EQ(v.to_number(), 1);
	add_builtin(0, "SHADOWEDLATER", as_value(2));
	ASSERT_TRUE(o->get_member("shadowedlater", &v));
	EXPECT_EQ(v.to_number(), 2);
}

TEST(Player, ContextListsItsPlayersAndThePlayerItsServices)
{
	player_context context;
	{
		smart_ptr<player> a = new player(&context);
		smart_ptr<player> b = new player(&context);
		EXPECT_EQ(context.m_players.size(), 2);
		EXPECT_EQ(context.m_glyph_provider, nullptr);
		EXPECT_NE(a->get_global(), nullptr);
		EXPECT_NE(a->get_function_prototype().to_object(), nullptr);
		EXPECT_GT(a->get_start_time(), 0u);
		EXPECT_FALSE(a->get_use_render_cache());
		int user = 0;
		a->set_userdata(&user);
		EXPECT_EQ(a->get_userdata(), &user);
	}
	EXPECT_EQ(context.m_players.size(), 0);
}

TEST(Player, CollectorDropsTheCyclesOfUnreachedObjects)
{
	smart_ptr<player> p = new player(nullptr);
	weak_ptr<as_object> watch_a;
	weak_ptr<as_object> watch_kept;
	{
		smart_ptr<as_object> a = new as_object(p.get_ptr());
		smart_ptr<as_object> b = new as_object(p.get_ptr());
		a->set_member("other", as_value(b.get_ptr()));
		b->set_member("other", as_value(a.get_ptr()));
		smart_ptr<as_object> kept = new as_object(p.get_ptr());
		p->get_global()->set_member("kept", as_value(kept.get_ptr()));
		watch_a = a.get_ptr();
		watch_kept = kept.get_ptr();
	}
	EXPECT_TRUE(watch_a.get_ptr()); // the cycle holds itself
	p->set_as_garbage();
	p->clear_garbage();
	EXPECT_FALSE(watch_a.get_ptr());
	EXPECT_TRUE(watch_kept.get_ptr());
	// what was reached stays registered: the global object, its built-in
	// objects (Selection, Math, Key, AsBroadcaster, the flash package with
	// geom, Events and MouseEvent) and kept
	EXPECT_EQ(p->get_registered_object_count(), 10);
}

TEST(Player, TheRootCollectsEveryTwoSecondsKeepingWhatItsClipsHold)
{
	MovieFiles files;
	smart_ptr<root> r = files.load("collect.swf", framesMovie(1))->create_instance();
	sprite_instance* movie = movieOf(r.get_ptr());
	sprite_instance* child = movie->add_empty_movieclip("child", 3);
	weak_ptr<as_object> watch;
	{
		smart_ptr<as_object> held = new as_object(files.Player.get_ptr());
		smart_ptr<as_object> loose = new as_object(files.Player.get_ptr());
		child->set_member("held", as_value(held.get_ptr()));
		loose->set_member("self", as_value(loose.get_ptr()));
		watch = loose.get_ptr();
	}
	const int registered = files.Player->get_registered_object_count();
	r->advance(1.9f, false);
	EXPECT_TRUE(watch.get_ptr());
	r->advance(0.2f, false);
	EXPECT_FALSE(watch.get_ptr());
	as_value held;
	ASSERT_TRUE(child->get_member("held", &held));
	EXPECT_NE(held.to_object(), nullptr);
	// objects register when made; the pass drops what it did not reach
	EXPECT_LT(files.Player->get_registered_object_count(), registered);
}

TEST(Player, TheCollectorTakesEachClipOnceHoweverDeepOrWideTheClipsLie)
{
	// the objects one pass takes from its work list, less those of the movie with one
	// clip (the first clip also makes the clips' shared prototype): one for each clip
	struct Case
	{
		const char* what;
		int depth, width;
	};
	const Case cases[] = {
		{"a path 40 deep", 40, 1}, {"clips nested 300 deep", 300, 1}, {"a wide tree", 2, 40}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		MovieFiles files;
		smart_ptr<root> r = files.load("collect.swf", framesMovie(1))->create_instance();
		sprite_instance* movie = movieOf(r.get_ptr());
		player* p = files.Player.get_ptr();
		auto pass = [&] {
			p->set_as_garbage();
			movie->alive();
			p->clear_garbage();
			return p->get_mark_visits();
		};
		movie->add_empty_movieclip("first", 100);
		const int64_t bare = pass();
		// depth levels below the movie: width clips on the first, each the top of a chain
		int clips = 0;
		std::vector<sprite_instance*> level = {movie};
		for (int d = 0; d < c.depth; ++d)
		{
			std::vector<sprite_instance*> next;
			for (sprite_instance* parent : level)
				for (int w = 0; w < (d == 0 ? c.width : 1); ++w, ++clips)
					next.push_back(parent->add_empty_movieclip(("c" + std::to_string(w)).c_str(), w + 10));
			level = next;
		}
		EXPECT_EQ(pass() - bare, clips);
		// the pass reached the last level: what its clips hold keeps its links
		std::vector<weak_ptr<as_object> > held;
		for (sprite_instance* clip : level)
		{
			smart_ptr<as_object> o = new as_object(p);
			o->set_member("self", as_value(o.get_ptr()));
			clip->set_member("held", as_value(o.get_ptr()));
			held.push_back(o.get_ptr());
		}
		pass();
		for (weak_ptr<as_object>& o : held)
		{
			as_value self;
			ASSERT_TRUE(o.get_ptr() && o->get_member("self", &self));
			EXPECT_EQ(self.to_object(), o.get_ptr());
		}
	}
}

TEST(Player, EveryHolderOfObjectsOutsideTheMembersKeepsTheirLinksThroughACollection)
{
	// each holder keeps an object that nothing else reaches, and that object links to
	// itself: a pass whose mark missed the holder cut that link
	struct Case
	{
		const char* what;
		// the held object, made and handed to its holder
		as_object* (*hold)(root* r, sprite_instance* movie);
	};
	const Case cases[] = {
		{"a clip with the focus, taken off the stage",
		    [](root* r, sprite_instance* movie) -> as_object* {
			    sprite_instance* clip = movie->add_empty_movieclip("focused", 5);
			    r->set_active_entity(clip);
			    movie->remove_display_object(clip);
			    return clip;
		    }},
		{"a clip's drawing, its depth emptied",
		    [](root*, sprite_instance* movie) -> as_object* {
			    sprite_instance* clip = movie->add_empty_movieclip("drawn", 5);
			    if (!clip->get_canvas())
				    return nullptr;
			    character* drawing = clip->get_canvas_instance();
			    clip->remove_display_object(drawing);
			    return drawing;
		    }},
		{"a Transform's clip, taken off the stage",
		    [](root*, sprite_instance* movie) -> as_object* {
			    sprite_instance* clip = movie->add_empty_movieclip("transformed", 5);
			    smart_ptr<as_transform> t = new as_transform(movie->get_player(), clip);
			    movie->set_member("t", as_value(t.get_ptr()));
			    movie->remove_display_object(clip);
			    return clip;
		    }},
		{"a Transform's ColorTransform",
		    [](root*, sprite_instance* movie) -> as_object* {
			    smart_ptr<as_transform> t = new as_transform(movie->get_player(), movie);
			    smart_ptr<as_color_transform> c = new as_color_transform(movie->get_player());
			    t->set_member("colorTransform", as_value(c.get_ptr()));
			    movie->set_member("t", as_value(t.get_ptr()));
			    return c.get_ptr();
		    }},
		{"a frame's script",
		    [](root*, sprite_instance* movie) -> as_object* {
			    smart_ptr<as_c_function> script = new as_c_function(movie->get_player(), [](const fn_call&) {});
			    movie->add_script(0, script.get_ptr());
			    return script.get_ptr();
		    }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		MovieFiles files;
		smart_ptr<root> r = files.load("collect.swf", framesMovie(1))->create_instance();
		sprite_instance* movie = movieOf(r.get_ptr());
		as_object* held = c.hold(r.get_ptr(), movie);
		ASSERT_NE(held, nullptr);
		weak_ptr<as_object> watch = held;
		held->set_member("self", as_value(held));
		// the root collects every two seconds
		r->advance(2.1f, false);
		ASSERT_TRUE(watch.get_ptr());
		as_value self;
		ASSERT_TRUE(watch->get_member("self", &self));
		EXPECT_EQ(self.to_object(), watch.get_ptr());
	}
}

TEST(Player, LoadFileMakesTheMovieTheCurrentRoot)
{
	MovieFiles files;
	const std::string path = files.Dir.write("load.swf", framesMovie(2));
	root* r = files.Player->load_file(path.c_str());
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(files.Player->get_root(), r);
	EXPECT_EQ(r->get_movie_version(), 8);
	SwfLog log;
	EXPECT_EQ(files.Player->load_file((files.Dir.path() + "/none.swf").c_str()), nullptr);
}

TEST(Timeline, ClipsPlacingTheNextManyTimesOverStopAtABoundOfLiveObjects)
{
	SwfLog log;
	const int before = character::live_count();
	{
		MovieFiles files;
		// sprite k places sprite k + 1 at four depths: 4^11 objects from 12 small sprites
		const int levels = 12;
		std::string tags = swfDefineSprite(levels + 1, 1, swfShowFrame() + swfTag(0, ""));
		for (int k = levels; k >= 2; --k)
		{
			std::string body;
			for (int depth = 1; depth <= 4; ++depth)
				body += place(k + 1, depth);
			tags += swfDefineSprite(k, 1, body + swfShowFrame() + swfTag(0, ""));
		}
		const std::string movie = swfMovie(tags + place(2, 1) + swfShowFrame() + swfTag(0, ""), false, 8, 1);
		smart_ptr<root> r = files.load("lattice.swf", movie)->create_instance();
		EXPECT_EQ(character::live_count(), character::kMaxLiveCharacters);
		EXPECT_GE(log.countContaining("display objects alive"), 1);
		EXPECT_EQ(log.countContaining("would contain itself"), 0);
		r->advance(1.0f, true);
	}
	// the bound is of objects alive: once the movie and its player go, objects can be made again
	EXPECT_EQ(character::live_count(), before);
}

TEST(Timeline, AClipPlacingItselfIsRefused)
{
	SwfLog log;
	MovieFiles files;
	// sprite 2 places sprite 3, which places sprite 2 again
	const std::string s2 = place(3, 1) + swfShowFrame() + swfTag(0, "");
	const std::string s3 = place(2, 1) + swfShowFrame() + swfTag(0, "");
	const std::string tags = swfDefineSprite(2, 1, s2) + swfDefineSprite(3, 1, s3) + place(2, 1) + swfShowFrame();
	smart_ptr<root> r = files.load("self.swf", swfMovie(tags + swfTag(0, ""), false, 8, 1))->create_instance();
	sprite_instance* outer = static_cast<sprite_instance*>(movieOf(r.get_ptr())->get_character_at_depth(1));
	ASSERT_NE(outer, nullptr);
	sprite_instance* inner = static_cast<sprite_instance*>(outer->get_character_at_depth(1));
	ASSERT_NE(inner, nullptr);
	EXPECT_EQ(inner->get_character_at_depth(1), nullptr);
	EXPECT_EQ(log.countContaining("would contain itself"), 1);
	r->advance(1.0f, true);
}

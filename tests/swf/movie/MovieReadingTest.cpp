#include "swf/io/vq_file.h"
#include "swf/movie/definition_loaders.h"
#include "swf/movie/execute_tags.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/movie/tag_loaders.h"
#include "swf/playback/root.h"
#include "tests/support/SwfFixtures.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/CountingFile.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace vqswf;
using namespace kvtest;

namespace
{
const char* kEndWarning = "warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n";
CountingFile* s_counting = nullptr;
} // namespace

TEST(MovieReading, ReadsPlainAndCompressedMoviesToTheirEnd)
{
	for (const bool compressed : {false, true})
	{
		SCOPED_TRACE(compressed ? "CWS" : "FWS");
		SwfLog log;
		MovieFiles files;
		const std::string bytes = swfMovie(showFrame() + showFrame() + endTag(), compressed, 7, 2);
		smart_ptr<movie_def_impl> m = files.load("movie.swf", bytes);
		ASSERT_TRUE(m);
		EXPECT_EQ(m->get_version(), 7);
		EXPECT_EQ(m->get_frame_count(), 2);
		EXPECT_EQ(m->get_loading_frame(), 2);
		EXPECT_FLOAT_EQ(m->get_frame_rate(), 30.0f);
		EXPECT_FLOAT_EQ(m->get_width_pixels(), 320.0f);
		EXPECT_FLOAT_EQ(m->get_height_pixels(), 240.0f);
		EXPECT_TRUE(m->is_multithread());
		EXPECT_TRUE(m->is(7) && m->is(8) && m->is(9) && !m->is(10));
		// a compressed movie counts inflated bytes from the end of its header
		const int length = static_cast<int>(bytes.size());
		const int uncompressed = static_cast<int>(swfMovie(showFrame() + showFrame() + endTag(), false).size());
		EXPECT_EQ(m->get_file_bytes(), compressed ? uncompressed - 8 : length);
		EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
		EXPECT_EQ(log.count(kEndWarning), 0);
	}
}

TEST(MovieReading, FrameRateAndCountComeFromTheHeader)
{
	struct Case
	{
		unsigned rate;
		int frames;
		float fps;
		int count;
	};
	for (const Case c : {Case{0x1800, 3, 24.0f, 3}, Case{0x0C80, 1, 12.5f, 1}, Case{0, 0, 0.0f, 1}})
	{
		MovieFiles files;
		smart_ptr<movie_def_impl> m = files.load("rate.swf", swfMovie(endTag(), false, 8, c.frames, c.rate));
		ASSERT_TRUE(m);
		EXPECT_FLOAT_EQ(m->get_frame_rate(), c.fps);
		EXPECT_EQ(m->get_frame_count(), c.count);
		EXPECT_EQ(m->get_playlist(c.count - 1).size(), 0);
	}
}

TEST(MovieReading, WidthInPixelsRoundsUp)
{
	MovieFiles files;
	SwfBits body;
	body.rect(0, 6390, 0, 10).u16(0x1E00).u16(1).raw(endTag());
	const std::string rest = body.bytes();
	const std::string bytes = SwfBits().raw("FWS").u8(8).u32(static_cast<uint32_t>(8 + rest.size())).raw(rest).bytes();
	smart_ptr<movie_def_impl> m = files.load("wide.swf", bytes);
	ASSERT_TRUE(m);
	EXPECT_FLOAT_EQ(m->get_width_pixels(), 320.0f);
	EXPECT_FLOAT_EQ(m->get_height_pixels(), 1.0f);
}

TEST(MovieReading, MovieInsideALargerFileEndsAtItsOwnLength)
{
	SwfLog log;
	registerMovieOpener();
	TempDir dir;
	const std::string movie = swfMovie(showFrame() + endTag(), false);
	const std::string prefix(37, 'p');
	const std::string path = dir.write("embedded.bin", prefix + movie + "trailing bytes");
	FILE* fp = std::fopen(path.c_str(), "rb");
	ASSERT_NE(fp, nullptr);
	ASSERT_EQ(std::fseek(fp, 37, SEEK_SET), 0);
	smart_ptr<movie_def_impl> m = new movie_def_impl(nullptr, DO_LOAD_BITMAPS, DO_LOAD_FONT_SHAPES);
	ensure_loaders_registered();
	m->read(new vq_file(fp, true));
	EXPECT_EQ(m->get_file_bytes(), 37 + static_cast<int>(movie.size()));
	EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
	EXPECT_EQ(m->get_loading_frame(), 1);
	EXPECT_EQ(log.count(kEndWarning), 0);
}

TEST(MovieReading, RefusesAFileWithoutASignature)
{
	SwfLog log;
	MovieFiles files;
	std::string bytes = swfMovie(showFrame() + endTag(), false, 9);
	bytes[0] = 'G';
	smart_ptr<movie_def_impl> m = files.load("bad.swf", bytes);
	ASSERT_TRUE(m); // the definition is returned all the same
	EXPECT_EQ(log.count("vqswf::movie_def_impl::read() -- file does not start with a SWF header!\n"), 1);
	EXPECT_EQ(m->get_frame_count(), 0);
	EXPECT_EQ(m->get_version(), 9);
	EXPECT_FALSE(m->is_multithread());
}

TEST(MovieReading, SkipsTagsWithoutALoaderAndGoesOn)
{
	SwfLog log;
	MovieFiles files;
	smart_ptr<movie_def_impl> m =
	    files.load("unknown.swf", swfMovie(swfTag(1000, "abc") + swfPlaceObject(1, 1, swfTranslation(0, 0)) + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	EXPECT_EQ(log.count("*** no tag loader for type 1000\n"), 1);
	EXPECT_EQ(m->get_playlist(0).size(), 1);
	EXPECT_EQ(m->get_loading_frame(), 1);
}

TEST(MovieReading, EndTagBeforeTheEndOfTheDataStopsReading)
{
	const std::string head = showFrame() + showFrame();
	for (const bool longer_length : {false, true})
	{
		SCOPED_TRACE(longer_length ? "length beyond the data" : "tags after the end tag");
		SwfLog log;
		MovieFiles files;
		const std::string tags = longer_length ? head + endTag() : head + endTag() + showFrame() + endTag();
		const std::string exact = swfMovie(head + endTag(), false, 8, 3);
		const std::string bytes = swfMovie(tags, false, 8, 3, 0x1E00, longer_length ? static_cast<int64_t>(exact.size()) + 100 : -1);
		smart_ptr<movie_def_impl> m = files.load("early_end.swf", bytes);
		ASSERT_TRUE(m);
		EXPECT_EQ(log.count(kEndWarning), 1);
		EXPECT_EQ(m->get_loading_frame(), 2);
		// loaded bytes stop before the end tag
		EXPECT_EQ(m->get_loaded_bytes(), static_cast<int>(exact.size()) - 2);
	}
}

TEST(MovieReading, ShowFramesBeyondTheHeaderCountDropLaterTags)
{
	SwfLog log;
	MovieFiles files;
	smart_ptr<movie_def_impl> m = files.load("beyond.swf", swfFixtureMovies()[6].second);
	ASSERT_EQ(swfFixtureMovies()[6].first, "frames_beyond_count.swf");
	ASSERT_TRUE(m);
	EXPECT_EQ(m->get_frame_count(), 1);
	EXPECT_EQ(m->get_loading_frame(), 3);
	ASSERT_EQ(m->get_playlist(0).size(), 1);
	EXPECT_EQ(log.countContaining("are dropped"), 1);
	// the dropped tag left no pointer behind: the depth still names frame 0's matrix
	const place_object_2* first = static_cast<const place_object_2*>(m->get_playlist(0)[0]);
	EXPECT_EQ(m->get_depth_matrix(1), first->get_matrix());
	EXPECT_EQ(m->get_playlist(1).size(), 0);
}

TEST(MovieReading, FewerShowFramesThanTheHeaderLeaveLaterFramesEmpty)
{
	MovieFiles files;
	smart_ptr<movie_def_impl> m =
	    files.load("short.swf", swfMovie(swfPlaceObject(1, 1, swfTranslation(0, 0)) + showFrame() + endTag(), false, 8, 4));
	ASSERT_TRUE(m);
	EXPECT_EQ(m->get_loading_frame(), 1);
	EXPECT_EQ(m->get_playlist(0).size(), 1);
	EXPECT_EQ(m->get_playlist(3).size(), 0);
	// frames that never received a tag share one empty list
	EXPECT_EQ(&m->get_playlist(1), &m->get_playlist(3));
	EXPECT_EQ(m->get_init_actions(3)->size(), 0);
}

namespace
{
bool s_multithread_seen = true;
void probeLoader(stream*, int, movie_definition_sub* m) { s_multithread_seen = m->is_multithread(); }
} // namespace

TEST(MovieReading, IsMultithreadOnlyOnceTheTagLoopHasRun)
{
	ensure_loaders_registered();
	register_tag_loader(1000, probeLoader);
	MovieFiles files;
	smart_ptr<movie_def_impl> m = files.load("probe.swf", swfMovie(swfTag(1000, "") + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	EXPECT_FALSE(s_multithread_seen);
	EXPECT_TRUE(m->is_multithread());
}

TEST(TagLoaderRegistry, RegistersEveryLoaderOnceAndForgetsThemOnClear)
{
	EXPECT_FALSE(is_tag_loaders_initialized());
	ensure_loaders_registered();
	EXPECT_TRUE(is_tag_loaders_initialized());
	const int table[] = {0,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21,
	                     22, 24, 26, 28, 32, 33, 34, 35, 36, 37, 39, 43, 45, 46, 48, 56, 57, 58, 59,
	                     60, 61, 62, 64, 66, 69, 70, 73, 74, 75, 76, 77, 82, 83, 84, 86, 88, 200};
	loader_function first[sizeof(table) / sizeof(table[0])];
	for (size_t i = 0; i < sizeof(table) / sizeof(table[0]); ++i)
		EXPECT_TRUE(get_tag_loader(table[i], &first[i])) << table[i];
	for (const int absent : {1, 71, 78, 87, 1000})
		EXPECT_FALSE(get_tag_loader(absent, nullptr)) << absent;

	// a second call changes nothing
	ensure_loaders_registered();
	for (size_t i = 0; i < sizeof(table) / sizeof(table[0]); ++i)
	{
		loader_function again = nullptr;
		ASSERT_TRUE(get_tag_loader(table[i], &again));
		EXPECT_EQ(again, first[i]);
	}

	clears_tag_loaders();
	EXPECT_FALSE(is_tag_loaders_initialized());
	EXPECT_FALSE(get_tag_loader(2, nullptr));
	ensure_loaders_registered();
	EXPECT_TRUE(get_tag_loader(2, nullptr));
}

TEST(MovieReading, CutAndDamagedMoviesEndCleanly)
{
	SwfLog log;
	MovieFiles files;
	for (const auto& fixture : swfFixtureMovies())
	{
		const std::string& full = fixture.second;
		std::vector<std::pair<std::string, std::string> > variants;
		for (size_t cut = 0; cut < full.size(); cut += 1 + full.size() / 40)
			variants.push_back({"cut " + std::to_string(cut), full.substr(0, cut)});
		const bool compressed = full[0] == 'C';
		const std::string tail = full.substr(8);
		const uint32_t length = static_cast<uint32_t>(full[4] & 0xFF) | (static_cast<uint32_t>(full[5] & 0xFF) << 8) |
		                        (static_cast<uint32_t>(full[6] & 0xFF) << 16) |
		                        (static_cast<uint32_t>(full[7] & 0xFF) << 24);
		for (const uint32_t field : {length - 1, length + 1, length + 100000, 0u, 4u, 0xFFFFFFFFu})
			variants.push_back({"length " + std::to_string(field), SwfBits().raw(full.substr(0, 4)).u32(field).raw(tail).bytes()});
		variants.push_back({"padded", full + std::string(5000, '\0')});
		if (compressed)
			variants.push_back({"compressed data cut", full.substr(0, full.size() - 9)});

		for (const auto& v : variants)
		{
			SCOPED_TRACE(fixture.first + ": " + v.first);
			smart_ptr<movie_def_impl> m = files.load("variant.swf", v.second);
			if (!m)
				continue;
			EXPECT_LE(m->get_loading_frame(), 65535);
			smart_ptr<root> r = m->create_instance();
			EXPECT_TRUE(r);
			// the library would hand the next variant this one
			files.Player = new player(nullptr);
		}
	}
}

TEST(MovieReading, GlyphOffsetsPointingBackInACompressedMovieEndWithinBoundedWork)
{
	// DefineFont2 with wide offsets: glyphs alternate between one right after
	// the table and one 200 KB further on, past what the inflater keeps for a
	// seek back; the movie declares a length of 1 GB
	const int count = 2000;
	const uint32_t table = 4 * count + 4;
	const std::string glyph("\x10\x00", 2);
	const std::string filler(200000, '\0');
	SwfBits body;
	body.u16(1).u8(0x08).u8(0).u8(0).u16(count);
	for (int i = 0; i < count; ++i)
		body.u32(i % 2 ? table : table + 2 + static_cast<uint32_t>(filler.size()));
	body.u32(table + 4 + static_cast<uint32_t>(filler.size()));
	body.raw(glyph + filler + glyph + std::string(count, 'a'));
	std::string movie = swfMovie(swfTag(48, body.bytes(), true) + showFrame() + endTag(), true);
	movie = movie.substr(0, 4) + SwfBits().u32(1u << 30).bytes() + movie.substr(8);

	SwfLog log;
	CountingFile file(movie);
	register_file_opener_callback([](const char*) -> vq_file* { return s_counting->open(); });
	s_counting = &file;
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<movie_def_impl> m = p->create_movie("font.swf");
	register_file_opener_callback(nullptr);
	ASSERT_TRUE(m);
	// the compressed bytes are read a few times over, not once for every glyph
	EXPECT_LT(file.BytesRead, 20 * static_cast<int64_t>(movie.size()));
	EXPECT_EQ(log.countContaining("read back from its start too often"), 1);
}

#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/render/render_handler.h"
#include "swf/render/shape_character_def.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

using namespace vqswf;
using namespace kvtest;

namespace
{
// counts the triangles shapes hand over
struct TriangleCounter : render_handler
{
	void draw_triangle_list(const float*, int vertex_count) override { Vertices += vertex_count; }
	void draw_bitmap(const matrix&, bitmap_info*, const rect&, const rect&, const rgba&) override {}
	int Vertices = 0;
};

struct HandlerScope
{
	HandlerScope() { set_render_handler(&Handler); }
	~HandlerScope() { set_render_handler(nullptr); }
	TriangleCounter Handler;
};

std::string square(int id, int x0, SwfColor c)
{
	SwfShape s;
	s.solidFill(c).change(1, -1, -1).rectangle(x0, 0, x0 + 400, 400);
	return s.tag(id, x0, x0 + 400, 0, 400);
}

// shapes 1 and 3 placed side by side, a sprite 2 between them
std::string twoShapesMovie()
{
	const std::string tags = square(1, 0, {255, 0, 0, 255}) + swfDefineSprite(2, 1, swfShowFrame() + swfTag(0, "")) +
	                         square(3, 1000, {0, 255, 0, 255}) + swfPlaceObject(1, 1, swfTranslation(0, 0)) +
	                         swfPlaceObject(3, 2, swfTranslation(0, 0)) + swfShowFrame() + swfTag(0, "");
	return swfMovie(tags, false);
}

shape_character_def* shapeOf(movie_def_impl* m, int id) { return static_cast<shape_character_def*>(m->get_character_def(id)); }

std::string bytesOf(vq_file& f)
{
	const int size = f.get_position();
	std::string bytes(static_cast<size_t>(size), '\0');
	f.set_position(0);
	f.read_bytes(&bytes[0], size);
	return bytes;
}

std::string cacheOf(movie_def_impl* m)
{
	vq_file out(vq_file::memory_buffer);
	m->output_cached_data(&out, cache_options());
	return bytesOf(out);
}

std::string shapeRecord(shape_character_def* s)
{
	vq_file out(vq_file::memory_buffer);
	s->output_cached_data(&out, cache_options());
	return bytesOf(out);
}

// one empty mesh set
std::string oneMeshSet() { return SwfBits().u32(1).f32(10.0f).u32(0).u32(0).bytes(); }
} // namespace

TEST(ShapeCacheFile, HoldsTheHeaderEachCharactersRecordAndTheEndMarker)
{
	MovieFiles files;
	smart_ptr<movie_def_impl> m = files.load("two.swf", twoShapesMovie());
	ASSERT_TRUE(m);
	EXPECT_EQ(cacheOf(m.get_ptr()).size(), 4u + 3 * 2 + 2 * 4 + 2) << "the records of shapes without meshes";

	// two mesh sets on shape 1, at two precisions
	HandlerScope scope;
	shape_character_def* one = shapeOf(m.get_ptr(), 1);
	one->display(matrix::identity, cxform::identity, 1.0f / 20, one->get_fill_styles(), one->get_line_styles());
	one->display(matrix::identity, cxform::identity, 1.0f, one->get_fill_styles(), one->get_line_styles());
	ASSERT_EQ(one->get_mesh_set_count(), 2);
	const std::string record1 = shapeRecord(one);
	ASSERT_EQ(record1.substr(0, 4), std::string("\x02\x00\x00\x00", 4));

	const std::string file = cacheOf(m.get_ptr());
	EXPECT_EQ(file.substr(0, 4), std::string("gsc\x06", 4));
	EXPECT_EQ(file.substr(file.size() - 2), std::string("\xFF\xFF", 2));
	// every record once, in some dictionary order, each an id and its data
	const std::string records = file.substr(4, file.size() - 6);
	EXPECT_EQ(records.size(), 6 + record1.size() + 4 + 0);
	EXPECT_NE(records.find(std::string("\x01\x00", 2) + record1), std::string::npos);
	EXPECT_NE(records.find(std::string("\x03\x00\x00\x00\x00\x00", 6)), std::string::npos);

	// a movie without characters: the header and the end marker
	smart_ptr<movie_def_impl> empty = files.load("empty.swf", swfMovie(swfShowFrame() + swfTag(0, ""), false));
	ASSERT_TRUE(empty);
	EXPECT_EQ(cacheOf(empty.get_ptr()), std::string("gsc\x06\xFF\xFF", 6));
}

TEST(ShapeCacheFile, AFreshMovieReadsItThroughTheSwitchAndDrawsWithoutTriangulating)
{
	MovieFiles files;
	HandlerScope scope;
	smart_ptr<movie_def_impl> first = files.load("first.swf", twoShapesMovie());
	ASSERT_TRUE(first);
	smart_ptr<root> r = first->create_instance();
	r->display();
	const int vertices = scope.Handler.Vertices;
	ASSERT_GT(vertices, 0);
	ASSERT_EQ(shapeOf(first.get_ptr(), 1)->get_triangulation_count(), 1);
	files.Dir.write("second.swf.gsc", cacheOf(first.get_ptr()));

	SwfLog log;
	set_use_cache_files(true);
	smart_ptr<movie_def_impl> second = files.load("second.swf", twoShapesMovie());
	set_use_cache_files(false);
	ASSERT_TRUE(second);
	EXPECT_TRUE(log.lines().empty());
	EXPECT_EQ(shapeOf(second.get_ptr(), 1)->get_mesh_set_count(), 1);
	EXPECT_EQ(shapeOf(second.get_ptr(), 3)->get_mesh_set_count(), 1);
	scope.Handler.Vertices = 0;
	smart_ptr<root> again = second->create_instance();
	again->display();
	EXPECT_EQ(scope.Handler.Vertices, vertices);
	EXPECT_EQ(shapeOf(second.get_ptr(), 1)->get_triangulation_count(), 0);
	EXPECT_EQ(shapeOf(second.get_ptr(), 3)->get_triangulation_count(), 0);

	// with the switch off the file beside the movie is not read
	files.Dir.write("third.swf.gsc", cacheOf(first.get_ptr()));
	smart_ptr<movie_def_impl> third = files.load("third.swf", twoShapesMovie());
	EXPECT_EQ(shapeOf(third.get_ptr(), 1)->get_mesh_set_count(), 0);
}

TEST(ShapeCacheFile, DamagedFilesStopWithOneLineAndKeepTheRecordsBefore)
{
	const std::string header("gsc\x06", 4);
	const std::string end("\xFF\xFF", 2);
	const std::string id1("\x01\x00", 2);
	const std::string id3("\x03\x00", 2);
	const std::string eof = "unexpected eof reading cache file (characters); skipping\n";
	const std::string sync = "sync error in cache file (reading characters)!  Skipping rest of cache data.\n";
	const struct
	{
		const char* what;
		std::string bytes;
		std::string line;
		int sets1;
		int sets3;
	} cases[] = {
	    {"complete", header + id1 + oneMeshSet() + id3 + oneMeshSet() + end, "", 1, 1},
	    {"empty file", "", "cache file does not have the correct format; skipping\n", 0, 0},
	    {"wrong magic", std::string("gsd\x06", 4) + end, "cache file does not have the correct format; skipping\n", 0, 0},
	    {"older version", std::string("gsc\x05", 4) + id1 + oneMeshSet() + end,
	     "cached data is version 5, but we require version 6; skipping\n", 0, 0},
	    {"no end marker", header + id1 + oneMeshSet(), eof, 1, 0},
	    {"half an id", header + id1 + oneMeshSet() + "\x03", eof, 1, 0},
	    {"an id the movie lacks", header + id1 + oneMeshSet() + "\x07\x00" + id3 + oneMeshSet() + end, sync, 1, 0},
	    {"id 32768", header + std::string("\x00\x80", 2) + id1 + oneMeshSet() + end, sync, 0, 0},
	    {"id 65535 is the end", header + end + id1 + oneMeshSet(), "", 0, 0},
	    {"more mesh sets than bytes", header + id1 + SwfBits().u32(100000).bytes() + id3 + oneMeshSet() + end, eof, 0, 0},
	    {"a cut mesh set", header + id3 + oneMeshSet() + id1 + SwfBits().u32(1).f32(10.0f).u32(5).bytes() + id3 + end +
	                           std::string(12, '\0'),
	     eof, 0, 1},
	};
	MovieFiles files;
	int n = 0;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string name = "case" + std::to_string(++n) + ".swf";
		files.Dir.write(name + ".gsc", c.bytes);
		SwfLog log;
		set_use_cache_files(true);
		smart_ptr<movie_def_impl> m = files.load(name, twoShapesMovie());
		set_use_cache_files(false);
		ASSERT_TRUE(m);
		if (c.line.empty())
			EXPECT_TRUE(log.lines().empty());
		else
			EXPECT_EQ(log.count(c.line), 1);
		EXPECT_EQ(shapeOf(m.get_ptr(), 1)->get_mesh_set_count(), c.sets1);
		EXPECT_EQ(shapeOf(m.get_ptr(), 3)->get_mesh_set_count(), c.sets3);
	}
}

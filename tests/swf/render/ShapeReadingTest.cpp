#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/render/canvas.h"
#include "swf/render/render_handler.h"
#include "swf/render/shape_character_def.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace kvtest;
using namespace vqswf;

namespace
{
// counts what shapes ask of the handler
struct CountingHandler : render_handler
{
	void fill_style_color(int side, const rgba& color) override { Colors.push_back(color); }
	void draw_triangle_list(const float* coords, int vertex_count) override
	{
		++Meshes;
		Vertices += vertex_count;
	}
	void draw_line_strip(const float* coords, int vertex_count) override { ++Lines; }
	void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv, const rgba& color) override
	{
	}
	float get_pixel_scale() const override { return 1.0f / 20.0f; }
	std::vector<rgba> Colors;
	int Meshes = 0;
	int Vertices = 0;
	int Lines = 0;
};

struct CountingScope
{
	CountingScope() { set_render_handler(&Handler); }
	~CountingScope() { set_render_handler(nullptr); }
	CountingHandler Handler;
};

// a tag's body in memory, read as the loader does (after the id)
struct TagReader
{
	explicit TagReader(const std::string& tag)
	    : Bytes(tag), File(vq_file::memory_buffer, static_cast<int>(Bytes.size()), &Bytes[0]), In(&File)
	{
		Type = In.open_tag();
		In.read_u16();
	}
	std::string Bytes;
	vq_file File;
	stream In;
	int Type = 0;
};

std::unique_ptr<shape_character_def> readShape(const std::string& tag)
{
	TagReader r(tag);
	std::unique_ptr<shape_character_def> s(new shape_character_def(nullptr));
	s->add_ref(); // held by the test, never dropped to zero by the reader
	s->read(&r.In, r.Type, true, nullptr);
	return s;
}

SwfShape redSquare()
{
	SwfShape s;
	s.solidFill(SwfColor{255, 0, 0, 255}).change(1, -1, -1).rectangle(0, 0, 400, 400);
	return s;
}
} // namespace

TEST(ShapeReading, StyleIndexesBeyondTheArraysDrawNothing)
{
	// styles of a shape with one fill, records of one that names fill 3
	SwfShape three;
	three.solidFill({}).solidFill({}).solidFill({}).change(3, -1, -1).rectangle(0, 0, 400, 400);
	const std::string body = SwfBits().u16(1).rect(0, 400, 0, 400).raw(redSquare().styleBytes()).raw(three.recordBytes()).bytes();
	CountingScope scope;
	std::unique_ptr<shape_character_def> shape = readShape(swfTag(32, body));
	ASSERT_EQ(shape->get_fill_styles().size(), 1);
	shape->display(matrix::identity, cxform::identity, 1.0f, shape->get_fill_styles(), shape->get_line_styles());
	EXPECT_EQ(scope.Handler.Meshes, 0);

	// the glyph form has no styles: the caller's arrays fill it
	std::unique_ptr<shape_character_def> glyph(new shape_character_def(nullptr));
	glyph->add_ref();
	SwfShape g;
	g.solidFill({}).change(1, -1, -1).rectangle(0, 0, 400, 400);
	const std::string records = g.recordBytes();
	TagReader r(swfTag(2, SwfBits().u16(0).raw(records).bytes()));
	glyph->read(&r.In, 2, false, nullptr);
	array<fill_style> none;
	array<line_style> no_lines;
	glyph->display(matrix::identity, cxform::identity, 1.0f, none, no_lines);
	EXPECT_EQ(scope.Handler.Meshes, 0);
	array<fill_style> one;
	fill_style white;
	one.push_back(white);
	glyph->display(matrix::identity, cxform::identity, 1.0f, one, no_lines);
	EXPECT_EQ(scope.Handler.Meshes, 1);
	rect b;
	glyph->get_bound(&b);
	EXPECT_EQ(b.x_max, 400.0f);
}

TEST(ShapeReading, StyleCountsAreBoundedByTheTagsBytes)
{
	SwfLog log;
	const struct
	{
		const char* what;
		std::string styles;
	} cases[] = {
	    {"fills", SwfBits().u8(255).u16(60000).bytes()},
	    {"lines", SwfBits().u8(0).u8(255).u16(60000).bytes()},
	    {"gradient stops", SwfBits().u8(1).u8(0x10).raw(swfTranslation(0, 0)).u8(15).bytes()},
	};
	for (const auto& c : cases)
	{
		std::unique_ptr<shape_character_def> shape =
		    readShape(swfTag(32, SwfBits().u16(1).rect(0, 20, 0, 20).raw(c.styles).bytes()));
		EXPECT_EQ(shape->get_fill_styles().size(), 0) << c.what;
		EXPECT_EQ(shape->get_line_styles().size(), 0) << c.what;
		EXPECT_TRUE(shape->get_paths().empty()) << c.what;
	}
	EXPECT_GE(log.countContaining("do not fit in the tag"), 2);
}

TEST(ShapeReading, CutRecordsKeepTheEdgesReadBeforeTheCut)
{
	const std::string whole = redSquare().tag(1, 0, 400, 0, 400);
	for (size_t cut = 8; cut < whole.size(); ++cut)
	{
		std::string body = whole.substr(2, cut - 2);
		std::unique_ptr<shape_character_def> shape = readShape(swfTag(32, body));
		size_t edges = 0;
		for (const path& p : shape->get_paths())
			edges += p.m_edges.size();
		EXPECT_LE(edges, 4u) << cut;
	}
}

TEST(ShapeReading, MeshSetsGoThroughTheCacheFileUnchanged)
{
	CountingScope scope;
	SwfShape s = redSquare();
	s.lineStyle(20, SwfColor{0, 0, 255, 255}).change(-1, -1, 1, true, 0, 0).curveTo(200, -200, 400, 0);
	std::unique_ptr<shape_character_def> shape = readShape(s.tag(1, 0, 400, -200, 400));
	shape->display(matrix::identity, cxform::identity, 1.0f, shape->get_fill_styles(), shape->get_line_styles());
	const int meshes = scope.Handler.Meshes;
	const int vertices = scope.Handler.Vertices;
	ASSERT_EQ(meshes, 1);
	ASSERT_EQ(scope.Handler.Lines, 1);

	vq_file out(vq_file::memory_buffer);
	shape->output_cached_data(&out, cache_options());
	const int size = out.get_position();
	std::string bytes(static_cast<size_t>(size), '\0');
	out.set_position(0);
	out.read_bytes(&bytes[0], size);

	std::unique_ptr<shape_character_def> again = readShape(s.tag(1, 0, 400, -200, 400));
	vq_file in(vq_file::memory_buffer, size, &bytes[0]);
	again->input_cached_data(&in);
	EXPECT_EQ(in.get_position(), size);
	EXPECT_EQ(again->get_mesh_set_count(), 1);
	again->display(matrix::identity, cxform::identity, 1.0f, again->get_fill_styles(), again->get_line_styles());
	EXPECT_EQ(scope.Handler.Meshes, 2 * meshes);
	EXPECT_EQ(scope.Handler.Vertices, 2 * vertices);
	EXPECT_EQ(scope.Handler.Lines, 2);
}

TEST(ShapeReading, CacheCountsBeyondTheFilesBytesAreRefused)
{
	SwfLog log;
	const struct
	{
		const char* what;
		std::string bytes;
	} cases[] = {
	    {"mesh sets", SwfBits().u32(0x7FFFFFFF).bytes()},
	    {"meshes", SwfBits().u32(1).f32(1.0f).u32(0x40000000).bytes()},
	    {"coordinates", SwfBits().u32(1).f32(1.0f).u32(1).u32(1).u32(0xFFFFFFF0).bytes()},
	    {"strips", SwfBits().u32(1).f32(1.0f).u32(0).u32(0x10000000).bytes()},
	    {"cut", SwfBits().u32(2).f32(1.0f).u32(0).u32(0).bytes()},
	};
	for (const auto& c : cases)
	{
		std::string bytes = c.bytes;
		std::unique_ptr<shape_character_def> shape = readShape(redSquare().tag(1, 0, 400, 0, 400));
		vq_file in(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
		shape->input_cached_data(&in);
		EXPECT_LE(shape->get_mesh_set_count(), 1) << c.what;
	}
}

TEST(Canvas, DrawingCallsBuildFilledAndStrokedPaths)
{
	CountingScope scope;
	std::unique_ptr<canvas> c(new canvas(nullptr));
	c->add_ref();
	EXPECT_TRUE(c->is(19));
	c->begin_fill(rgba(0, 255, 0, 255));
	c->move_to(0, 0);
	c->line_to(400, 0);
	c->curve_to(500, 200, 400, 400);
	c->line_to(0, 400);
	c->end_fill(); // closes back to (0, 0)
	EXPECT_TRUE(c->point_test_local(200, 200));
	EXPECT_FALSE(c->point_test_local(600, 200));
	c->set_line_style(40, rgba(0, 0, 255, 255));
	EXPECT_EQ(c->m_current_line, 1);
	c->move_to(0, 600);
	c->line_to(400, 600);
	c->display(matrix::identity, cxform::identity, 1.0f, c->get_fill_styles(), c->get_line_styles());
	EXPECT_EQ(scope.Handler.Meshes, 1);
	EXPECT_EQ(scope.Handler.Lines, 1);
	ASSERT_EQ(scope.Handler.Colors.size(), 1u);
	EXPECT_EQ(scope.Handler.Colors[0].g, 255);
	rect b;
	c->get_bound(&b);
	EXPECT_EQ(b.x_max, 500.0f);
	EXPECT_EQ(b.y_max, 600.0f);
}

TEST(ShapeReading, ManyPartsAndLongStripsComeBackFromTheCacheAsWritten)
{
	CountingScope scope;
	// one fill and six line styles: more parts than a mesh set holds in place, and a
	// strip of 301 points, longer than the reader's first window
	SwfShape s;
	s.solidFill(SwfColor{255, 0, 0, 255});
	for (int k = 0; k < 6; ++k)
		s.lineStyle(20 + k, SwfColor{0, 0, static_cast<int>(40 * k), 255});
	s.change(1, -1, 1, true, 0, 0).rectangle(0, 0, 400, 400);
	for (int k = 2; k <= 5; ++k)
		s.change(-1, -1, k, true, 10 * k, 0).curveTo(10 * k + 50, 200, 10 * k, 400);
	s.change(-1, -1, 6, true, 0, 0);
	for (int i = 1; i <= 300; ++i)
		s.lineTo(i, (i % 2) * 40);
	const std::string tag = s.tag(1, 0, 400, 0, 400);
	std::unique_ptr<shape_character_def> shape = readShape(tag);
	shape->display(matrix::identity, cxform::identity, 1.0f, shape->get_fill_styles(), shape->get_line_styles());
	ASSERT_EQ(scope.Handler.Lines, 6);

	const auto cacheOf = [](shape_character_def* sh) {
		vq_file out(vq_file::memory_buffer);
		sh->output_cached_data(&out, cache_options());
		std::string bytes(static_cast<size_t>(out.get_position()), '\0');
		out.set_position(0);
		out.read_bytes(&bytes[0], static_cast<int>(bytes.size()));
		return bytes;
	};
	const std::string written = cacheOf(shape.get());
	ASSERT_GT(written.size(), 2400u);

	// a next record after the set: the reader must leave the file right before it
	std::string bytes = written + "\xAB\xCD";
	for (const bool onDisk : {false, true})
	{
		SCOPED_TRACE(onDisk ? "stdio file" : "memory file");
		std::unique_ptr<vq_file> in;
		if (onDisk)
		{
			FILE* f = std::tmpfile();
			ASSERT_NE(f, nullptr);
			std::fwrite(bytes.data(), 1, bytes.size(), f);
			std::rewind(f);
			in.reset(new vq_file(f, true));
		}
		else
			in.reset(new vq_file(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]));
		std::unique_ptr<shape_character_def> again = readShape(tag);
		again->input_cached_data(in.get());
		EXPECT_EQ(in->get_position(), static_cast<int>(written.size()));
		EXPECT_EQ(in->read_byte(), 0xAB);
		ASSERT_EQ(again->get_mesh_set_count(), 1);
		EXPECT_EQ(cacheOf(again.get()), written);
		const int lines = scope.Handler.Lines;
		again->display(matrix::identity, cxform::identity, 1.0f, again->get_fill_styles(), again->get_line_styles());
		EXPECT_EQ(scope.Handler.Lines, lines + 6);
		EXPECT_EQ(again->get_triangulation_count(), 0);
	}
}

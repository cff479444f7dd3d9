// The SWF offline tools and shape cache files. No library does these jobs, so
// the figures are instructions under callgrind, one job at a time:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_swf_tools --instructions
// dumps "dump_<n>_tags" and "copy_<n>_tags" (the tag dump tool's loop and the
// copier over the load benchmark's 2 MB movie), and "triangulate_<n>_shapes",
// "cache_write_<n>_shapes" and "cache_read_<n>_shapes" (a movie of curved
// shapes flattened for drawing, its cache file written, and read back into a
// fresh load of the movie). Without the option the same jobs are timed, with
// reading a cache file reported as a ratio to triangulating the same shapes
// ("shapes/cache_read" beside "shapes/triangulate").
#include "bench/support/RatioReporter.h"
#include "bench/support/SwfBigMovie.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/render/render_handler.h"
#include "swf/render/shape_character_def.h"
#include "swf/tools/vqswf_parser.h"
#include "swf/tools/vqswf_tools.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
using namespace kvtest;
using namespace kvbench;
using namespace vqswf;

const int kShapes = 200;

// the dump's lines are made as the tool makes them, then dropped
void dropLine(bool, const char* message)
{
	char line[512];
	parser::format_line(line, sizeof(line), parser::get_indentation(), message);
	benchmark::DoNotOptimize(line[0]);
}

void quiet(bool, const char*) {}

// shape i: a ring of eight curves around a square hole, with an outline
std::string shapeTag(int i)
{
	const int x = (i % 20) * 300;
	const int y = (i / 20) * 300;
	SwfShape s;
	s.solidFill({static_cast<int>(i & 255), 128, 64, 255})
	    .lineStyle(20, {0, 0, 0, 255})
	    .change(1, -1, 1, true, x + 150, y)
	    .curveTo(x + 256, y + 44, x + 300, y + 150)
	    .curveTo(x + 256, y + 256, x + 150, y + 300)
	    .curveTo(x + 44, y + 256, x, y + 150)
	    .curveTo(x + 44, y + 44, x + 150, y)
	    .change(1, -1, -1)
	    .rectangle(x + 100, y + 100, x + 200, y + 200);
	return s.tag(1 + i, x, x + 300, y, y + 300);
}

const std::string& shapesMovie()
{
	static const std::string movie = [] {
		std::string tags;
		for (int i = 0; i < kShapes; ++i)
			tags += shapeTag(i);
		return swfMovie(tags + swfShowFrame() + swfTag(0, ""), false);
	}();
	return movie;
}

const std::string* s_served = nullptr;
vq_file* serve(const char*)
{
	return new vq_file(vq_file::memory_buffer, static_cast<int>(s_served->size()), const_cast<char*>(s_served->data()));
}

// a handler that takes what shapes draw, at the stage's scale
struct NullHandler : render_handler
{
	void draw_bitmap(const matrix&, bitmap_info*, const rect&, const rect&, const rgba&) override {}
};

smart_ptr<movie_def_impl> loadShapes(player* p)
{
	s_served = &shapesMovie();
	return p->create_movie("shapes.swf");
}

void triangulate(movie_def_impl* m)
{
	for (int i = 0; i < kShapes; ++i)
	{
		shape_character_def* s = static_cast<shape_character_def*>(m->get_character_def(1 + i));
		s->display(matrix::identity, cxform::identity, 1.0f / 20, s->get_fill_styles(), s->get_line_styles());
	}
}

std::string writeCache(movie_def_impl* m)
{
	vq_file out(vq_file::memory_buffer);
	m->output_cached_data(&out, cache_options());
	const int size = out.get_position();
	std::string bytes(static_cast<size_t>(size), '\0');
	out.set_position(0);
	out.read_bytes(&bytes[0], size);
	return bytes;
}

void readCache(movie_def_impl* m, std::string& bytes)
{
	vq_file in(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
	m->input_cached_data(&in);
}

void dumpMovie(const std::string& movie)
{
	std::string bytes = movie;
	vq_file in(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
	vqswf::register_log_callback(dropLine);
	parser::dump_swf(&in);
	vqswf::register_log_callback(quiet);
}

int copyMovie(const std::string& movie)
{
	std::string bytes = movie;
	vq_file in(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
	// into a file, as the copier's program writes: a memory file's block grows
	// 256 bytes at a time, which would be measured in place of the copier
	vq_file out(std::tmpfile(), true);
	return tools::process_swf(&out, &in, tools::process_options());
}

void BM_Dump(benchmark::State& state)
{
	for (auto _ : state)
		dumpMovie(bigMovie());
	state.counters["tags"] = tagCount();
}

void BM_Copy(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(copyMovie(bigMovie()));
	state.counters["tags"] = tagCount();
}

void BM_Triangulate(benchmark::State& state)
{
	smart_ptr<player> p;
	smart_ptr<movie_def_impl> m;
	for (auto _ : state)
	{
		// a fresh load each time: a shape keeps the mesh sets it made
		state.PauseTiming();
		m = nullptr;
		p = new player(nullptr);
		m = loadShapes(p.get_ptr());
		state.ResumeTiming();
		triangulate(m.get_ptr());
	}
}

void BM_CacheRead(benchmark::State& state)
{
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<movie_def_impl> m = loadShapes(p.get_ptr());
	triangulate(m.get_ptr());
	std::string cache = writeCache(m.get_ptr());
	for (auto _ : state)
	{
		state.PauseTiming();
		m = nullptr;
		p = new player(nullptr);
		m = loadShapes(p.get_ptr());
		state.ResumeTiming();
		readCache(m.get_ptr(), cache);
	}
}

int countInstructions()
{
	const std::string& movie = bigMovie();
	const std::string tags = std::to_string(tagCount());
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	dumpMovie(movie);
	CALLGRIND_STOP_INSTRUMENTATION;
	const std::string dumpLabel = "dump_" + tags + "_tags";
	CALLGRIND_DUMP_STATS_AT(dumpLabel.c_str());
	CALLGRIND_START_INSTRUMENTATION;
	const int copied = copyMovie(movie);
	CALLGRIND_STOP_INSTRUMENTATION;
	const std::string copyLabel = "copy_" + tags + "_tags";
	CALLGRIND_DUMP_STATS_AT(copyLabel.c_str());

	const std::string shapes = std::to_string(kShapes);
	smart_ptr<player> p = new player(nullptr);
	smart_ptr<movie_def_impl> first = loadShapes(p.get_ptr());
	CALLGRIND_START_INSTRUMENTATION;
	triangulate(first.get_ptr());
	CALLGRIND_STOP_INSTRUMENTATION;
	const std::string triangulateLabel = "triangulate_" + shapes + "_shapes";
	CALLGRIND_DUMP_STATS_AT(triangulateLabel.c_str());
	CALLGRIND_START_INSTRUMENTATION;
	std::string cache = writeCache(first.get_ptr());
	CALLGRIND_STOP_INSTRUMENTATION;
	const std::string cacheWriteLabel = "cache_write_" + shapes + "_shapes";
	CALLGRIND_DUMP_STATS_AT(cacheWriteLabel.c_str());
	smart_ptr<player> q = new player(nullptr);
	smart_ptr<movie_def_impl> second = loadShapes(q.get_ptr());
	CALLGRIND_START_INSTRUMENTATION;
	readCache(second.get_ptr(), cache);
	CALLGRIND_STOP_INSTRUMENTATION;
	const std::string cacheReadLabel = "cache_read_" + shapes + "_shapes";
	CALLGRIND_DUMP_STATS_AT(cacheReadLabel.c_str());
	std::printf("copy %d, cache file of %zu bytes for %d shapes\n", copied, cache.size(), kShapes);
	return 0;
}
} // namespace

BENCHMARK(BM_Dump)->Name("tools/dump")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy)->Name("tools/copy")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Triangulate)->Name("shapes/triangulate")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CacheRead)->Name("shapes/cache_read")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
	vqswf::register_log_callback(quiet);
	vqswf::register_file_opener_callback(serve);
	NullHandler handler;
	set_render_handler(&handler);
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		return countInstructions();
	std::printf("movie of %zu bytes, %d tags; %d shapes\n", bigMovie().size(), tagCount(), kShapes);
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	kvbench::RatioReporter reporter("cache_read");
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	set_render_handler(nullptr);
	return 0;
}

// Loading SWF movies. A generated compressed movie of about 2 MB (400 sprites,
// 20,000 place tags, 200 lossless bitmaps) read through the player beside
// zlib inflating the same bytes, the floor of any reader ("movie/vqswf",
// "movie/zlib"), and beside zlib inflating the movie and then the bitmaps'
// own zlib data inside it, all the inflating a reader must do
// ("movie/zlib_all"); and the lossless bitmap tags of an uncompressed movie beside
// libpng decoding the same pixels from PNG files ("lossless/vqswf",
// "lossless/libpng"). After the run the program prints vqswf/peer time ratios.
// With "--load-once" it reads the big movie once and exits, for counting
// instructions per tag under callgrind.

#include "bench/support/RatioReporter.h"
#include "bench/support/SwfBigMovie.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "tools/writers/PngWriter.h"
#include "tools/writers/SwfWriter.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace kvtest;
using namespace kvbench;

const std::string& bitmapMovie()
{
	static const std::string movie = swfMovie(bitmapTags() + swfTag(1, "") + swfTag(0, ""), false);
	return movie;
}

const std::vector<std::string>& pngFiles()
{
	static const std::vector<std::string> files = [] {
		std::vector<std::string> out;
		std::string argb;
		std::vector<uint8_t> rgba;
		for (int i = 0; i < kBitmaps; ++i)
		{
			pixels(i, &argb, &rgba);
			out.push_back(writePng(kBitmapSide, kBitmapSide, PNG_COLOR_TYPE_RGB_ALPHA, rgba));
		}
		return out;
	}();
	return files;
}

// The bytes the player reads, whatever path it asks for.
const std::string* s_served = nullptr;
vqswf::vq_file* serve(const char*)
{
	return new vqswf::vq_file(vqswf::vq_file::memory_buffer, static_cast<int>(s_served->size()),
	                          const_cast<char*>(s_served->data()));
}
void quiet(bool, const char*) {}

int loadMovie(const std::string& bytes)
{
	s_served = &bytes;
	vqswf::smart_ptr<vqswf::player> p = new vqswf::player(nullptr);
	vqswf::smart_ptr<vqswf::movie_def_impl> m = p->create_movie("movie.swf");
	return m ? m->get_loading_frame() : -1;
}

void BM_MovieVqswf(benchmark::State& state)
{
	const std::string& movie = bigMovie();
	for (auto _ : state)
		benchmark::DoNotOptimize(loadMovie(movie));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(movie.size()));
	state.counters["tags"] = tagCount();
}

void BM_MovieZlib(benchmark::State& state)
{
	const std::string& movie = bigMovie();
	const size_t length = (movie[4] & 0xFF) | ((movie[5] & 0xFF) << 8) | ((movie[6] & 0xFF) << 16) | (static_cast<size_t>(movie[7] & 0xFF) << 24);
	std::vector<unsigned char> out(length);
	for (auto _ : state)
	{
		uLongf size = static_cast<uLongf>(out.size());
		uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(movie.data() + 8), static_cast<uLong>(movie.size() - 8));
		benchmark::DoNotOptimize(out.data());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(movie.size()));
}

// The bitmaps' zlib data as the movie holds it.
const std::vector<std::string>& bitmapStreams()
{
	static const std::vector<std::string> streams = [] {
		std::vector<std::string> out;
		std::string argb;
		std::vector<uint8_t> rgba;
		for (int i = 0; i < kBitmaps; ++i)
		{
			pixels(i, &argb, &rgba);
			out.push_back(zlibCompress(argb));
		}
		return out;
	}();
	return streams;
}

void BM_MovieZlibAll(benchmark::State& state)
{
	const std::string& movie = bigMovie();
	const std::vector<std::string>& streams = bitmapStreams();
	const size_t length = (movie[4] & 0xFF) | ((movie[5] & 0xFF) << 8) | ((movie[6] & 0xFF) << 16) | (static_cast<size_t>(movie[7] & 0xFF) << 24);
	std::vector<unsigned char> out(length);
	std::vector<unsigned char> pixels_out(kBitmapSide * kBitmapSide * 4);
	for (auto _ : state)
	{
		uLongf size = static_cast<uLongf>(out.size());
		uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(movie.data() + 8), static_cast<uLong>(movie.size() - 8));
		for (const std::string& stream : streams)
		{
			uLongf n = static_cast<uLongf>(pixels_out.size());
			uncompress(pixels_out.data(), &n, reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
		}
		benchmark::DoNotOptimize(out.data());
		benchmark::DoNotOptimize(pixels_out.data());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(movie.size()));
}

void BM_LosslessVqswf(benchmark::State& state)
{
	const std::string& movie = bitmapMovie();
	for (auto _ : state)
		benchmark::DoNotOptimize(loadMovie(movie));
}

struct PngSource
{
	const std::string* bytes;
	size_t at;
};

void pngRead(png_structp png, png_bytep out, png_size_t n)
{
	PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
	std::memcpy(out, src->bytes->data() + src->at, n);
	src->at += n;
}

void BM_LosslessLibpng(benchmark::State& state)
{
	const std::vector<std::string>& files = pngFiles();
	std::vector<uint8_t> image(kBitmapSide * kBitmapSide * 4);
	std::vector<png_bytep> rows(kBitmapSide);
	for (int y = 0; y < kBitmapSide; ++y)
		rows[y] = image.data() + y * kBitmapSide * 4;
	for (auto _ : state)
		for (const std::string& file : files)
		{
			png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
			png_infop info = png_create_info_struct(p);
			PngSource src = {&file, 0};
			png_set_read_fn(p, &src, pngRead);
			png_read_info(p, info);
			png_read_image(p, rows.data());
			png_read_end(p, nullptr);
			png_destroy_read_struct(&p, &info, nullptr);
			benchmark::DoNotOptimize(image.data());
		}
}
} // namespace

BENCHMARK(BM_MovieVqswf)->Name("movie/vqswf")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieZlib)->Name("movie/zlib")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieZlibAll)->Name("movie/zlib_all")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LosslessVqswf)->Name("lossless/vqswf")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LosslessLibpng)->Name("lossless/libpng")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
	vqswf::register_log_callback(quiet);
	vqswf::register_file_opener_callback(serve);
	if (argc > 1 && std::strcmp(argv[1], "--load-once") == 0)
	{
		const std::string& movie = bigMovie();
		const int frames = loadMovie(movie);
		std::printf("movie of %zu bytes, %d tags, %d frames loaded\n", movie.size(), tagCount(), frames);
		return 0;
	}
	std::printf("movie of %zu bytes, %d tags\n", bigMovie().size(), tagCount());
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	kvbench::RatioReporter reporter("vqswf");
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	return 0;
}

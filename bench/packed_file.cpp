// Opening a packed data file (4 MB unpacked, text-like content) through the
// game's file stream, which falls back to the packed copy and unpacks it whole,
// beside decoding the same raw LZMA stream with liblzma directly from memory.
#include "bench/support/RatioReporter.h"
#include "bench/support/TextContent.h"
#include "game/io/FileStream.h"
#include "tools/writers/GameDataWriter.h"

#include <benchmark/benchmark.h>
#include <lzma.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const size_t UnpackedSize = 4u << 20;

struct Packed
{
	std::string folder;
	std::string path; // the name the game opens; only its packed copy exists
	std::string file; // the packed copy's bytes
	std::string name; // where the copy lies, below folder
};

const Packed& packed()
{
	static Packed p = [] {
		Packed p;
		p.folder = "/tmp/kv_bench_packed_" + std::to_string(getpid());
		mkdir(p.folder.c_str(), 0755);
		mkdir((p.folder + "/data").c_str(), 0755);
		if (chdir(p.folder.c_str()) != 0)
			std::perror("chdir");
		p.path = "level.bin";
		unsigned seed = 12345;
		p.file = kvtest::packedFile(kvbench::textContent(UnpackedSize, seed));
		p.name = "data/"
			+ std::to_string(FileStream::fletcher32((const unsigned char*)p.path.data(), (int)p.path.size())) + ".obfs";
		FILE* f = std::fopen(p.name.c_str(), "wb");
		std::fwrite(p.file.data(), 1, p.file.size(), f);
		std::fclose(f);
		return p;
	}();
	return p;
}

void BM_PackedOpenGame(benchmark::State& state)
{
	const Packed& p = packed();
	int size = 0;
	for (auto _ : state)
	{
		FileStream stream(p.path.c_str(), 1);
		size = stream.Size();
		benchmark::DoNotOptimize(size);
	}
	if (size != (int)UnpackedSize)
		state.SkipWithError("did not unpack");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * UnpackedSize);
}

// The same stream and properties, decoded in one call from memory into a new block.
void BM_PackedOpenLiblzma(benchmark::State& state)
{
	const Packed& p = packed();
	size_t produced = 0;
	for (auto _ : state)
	{
		lzma_options_lzma options;
		std::memset(&options, 0, sizeof(options));
		options.dict_size = UnpackedSize;
		options.lc = 3;
		options.lp = 0;
		options.pb = 2;
		options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
		lzma_set_ext_size(options, UnpackedSize);
		lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
		// a block that is not zero-filled first
		std::unique_ptr<uint8_t[]> out(new uint8_t[UnpackedSize]);
		size_t inPos = 8;
		produced = 0;
		lzma_raw_buffer_decode(filters, nullptr, (const uint8_t*)p.file.data(), &inPos, p.file.size(), out.get(),
			&produced, UnpackedSize);
		benchmark::DoNotOptimize(out.get());
	}
	if (produced != UnpackedSize)
		state.SkipWithError("did not decode");
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * UnpackedSize);
}

BENCHMARK(BM_PackedOpenGame)->Name("PackedOpen/game")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PackedOpenLiblzma)->Name("PackedOpen/liblzma")->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
	packed(); // written before any timing starts
	const int result = kvbench::runWithRatios(argc, argv, "game");
	std::remove(packed().name.c_str());
	std::remove("data");
	std::remove(packed().folder.c_str());
	return result;
}

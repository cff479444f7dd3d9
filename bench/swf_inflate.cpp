// The SWF player's inflating file beside zlib's one-shot uncompress and
// libdeflate on one 4 MB zlib stream, and the stream reader's byte reads over
// the inflating file. Jobs are "<job>/<side>"; the program ends with swf/peer
// ratios.
//
// With --callgrind-read-u8 the program instead reads 4 MB with read_u8
// through a buffered file over memory, instrumenting only that loop, so that
//   valgrind --tool=callgrind --instr-atstart=no bench_swf_inflate --callgrind-read-u8
// gives the instructions per byte (total Ir / 4194304).

#include "bench/support/RatioReporter.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/io/zlib_adapter.h"

#include <libdeflate.h>
#include <valgrind/callgrind.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

namespace
{
using namespace vqswf;

const int kSize = 4 << 20;

// Movie-like data: runs, repeated records and noise, about 3:1 under zlib.
const std::string& plain()
{
	static const std::string p = [] {
		std::mt19937 rng(3);
		std::string s;
		s.reserve(kSize);
		while (static_cast<int>(s.size()) < kSize)
		{
			switch (rng() % 3)
			{
			case 0: s.append(1 + rng() % 40, static_cast<char>(rng())); break;
			case 1: s += "\x3F\x03\x10\x00\x00\x00shape record with edges "; break;
			default:
				for (int i = 0; i < 24; ++i)
					s.push_back(static_cast<char>(rng()));
			}
		}
		s.resize(kSize);
		return s;
	}();
	return p;
}

const std::string& zipped()
{
	static const std::string z = [] {
		uLongf size = compressBound(kSize);
		std::string out(size, '\0');
		compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(plain().data()), kSize, 6);
		out.resize(size);
		return out;
	}();
	return z;
}

void Inflate_swf(benchmark::State& state)
{
	std::string source = zipped();
	std::string out(kSize, '\0');
	for (auto _ : state)
	{
		vq_file in(vq_file::memory_buffer, static_cast<int>(source.size()), &source[0]);
		vq_file* f = zlib_adapter::make_inflater(&in);
		int at = 0;
		while (at < kSize)
		{
			const int got = f->read_bytes(&out[at], 65536);
			if (got <= 0)
				break;
			at += got;
		}
		delete f;
		benchmark::DoNotOptimize(out.data());
	}
	if (out != plain())
		state.SkipWithError("inflated bytes differ");
	state.SetBytesProcessed(state.iterations() * kSize);
}

void Inflate_zlib(benchmark::State& state)
{
	std::string out(kSize, '\0');
	for (auto _ : state)
	{
		uLongf size = kSize;
		uncompress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(zipped().data()),
		           static_cast<uLong>(zipped().size()));
		benchmark::DoNotOptimize(out.data());
	}
	state.SetBytesProcessed(state.iterations() * kSize);
}

void Inflate_libdeflate(benchmark::State& state)
{
	std::string out(kSize, '\0');
	libdeflate_decompressor* d = libdeflate_alloc_decompressor();
	for (auto _ : state)
	{
		size_t size = 0;
		libdeflate_zlib_decompress(d, zipped().data(), zipped().size(), &out[0], kSize, &size);
		benchmark::DoNotOptimize(out.data());
	}
	libdeflate_free_decompressor(d);
	state.SetBytesProcessed(state.iterations() * kSize);
}

// The stream reads a compressed movie byte by byte from the inflating file.
void StreamBytes_swf(benchmark::State& state)
{
	std::string source = zipped();
	for (auto _ : state)
	{
		vq_file in(vq_file::memory_buffer, static_cast<int>(source.size()), &source[0]);
		vq_file* f = zlib_adapter::make_inflater(&in);
		uint32_t sum = 0;
		{
			stream s(f);
			for (int i = 0; i < kSize; ++i)
				sum += s.read_u8();
		}
		delete f;
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * kSize);
}

void StreamBytes_zlib(benchmark::State& state) { Inflate_zlib(state); }

int readU8UnderCallgrind()
{
	std::string bytes = plain();
	vq_file in(vq_file::memory_buffer, kSize, &bytes[0]);
	vq_file* f = get_buffered_file(&in);
	uint32_t sum = 0;
	{
		stream s(f);
		CALLGRIND_START_INSTRUMENTATION;
		for (int i = 0; i < kSize; ++i)
			sum += s.read_u8();
		CALLGRIND_STOP_INSTRUMENTATION;
	}
	delete f;
	std::printf("read %d bytes (sum %u)\n", kSize, sum);
	return 0;
}
} // namespace

BENCHMARK(Inflate_swf)->Name("Inflate/swf");
BENCHMARK(Inflate_zlib)->Name("Inflate/zlib");
BENCHMARK(Inflate_libdeflate)->Name("Inflate/libdeflate");
BENCHMARK(StreamBytes_swf)->Name("StreamBytes/swf");
BENCHMARK(StreamBytes_zlib)->Name("StreamBytes/zlib");

int main(int argc, char** argv)
{
	if (argc > 1 && std::strcmp(argv[1], "--callgrind-read-u8") == 0)
		return readU8UnderCallgrind();
	return kvbench::runWithRatios(argc, argv, "swf");
}

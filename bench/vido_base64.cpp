// Base64 of the community UI (pictures in replies, message texts) beside libb64,
// encoding and decoding the same 64 KiB of bytes and the same text.
#include "community/graphics/Base64.h"
#include "bench/support/RatioReporter.h"

extern "C" {
#include <b64/cdecode.h>
#include <b64/cencode.h>
}

#include <string>
#include <vector>

namespace
{

const int kBytes = 64 * 1024;

const std::string& input()
{
	static const std::string s = [] {
		std::string r(kBytes, '\0');
		unsigned seed = 7;
		for (char& c : r)
		{
			seed = seed * 1103515245u + 12345u;
			c = static_cast<char>(seed >> 16);
		}
		return r;
	}();
	return s;
}

const std::string& text()
{
	static const std::string s = [] {
		char* out = nullptr;
		int n = 0;
		vido::base64_encode(input().data(), kBytes, out, n);
		std::string r(out, static_cast<size_t>(n));
		delete[] out;
		return r;
	}();
	return s;
}

void BM_EncodeVido(benchmark::State& state)
{
	for (auto _ : state)
	{
		char* out = nullptr;
		int n = 0;
		vido::base64_encode(input().data(), kBytes, out, n);
		benchmark::DoNotOptimize(out);
		delete[] out;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_EncodeLibb64(benchmark::State& state)
{
	for (auto _ : state)
	{
		// the same allocation per call as ours; libb64 also breaks lines
		char* out = new char[kBytes * 2];
		base64_encodestate st;
		base64_init_encodestate(&st);
		int n = base64_encode_block(input().data(), kBytes, out, &st);
		n += base64_encode_blockend(out + n, &st);
		benchmark::DoNotOptimize(out);
		delete[] out;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_DecodeVido(benchmark::State& state)
{
	for (auto _ : state)
	{
		char* out = nullptr;
		int n = 0;
		vido::base64_decode(text().data(), static_cast<int>(text().size()), out, n);
		if (n != kBytes)
			state.SkipWithError("wrong length");
		benchmark::DoNotOptimize(out);
		delete[] out;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_DecodeLibb64(benchmark::State& state)
{
	for (auto _ : state)
	{
		char* out = new char[kBytes + 4];
		base64_decodestate st;
		base64_init_decodestate(&st);
		const int n = base64_decode_block(text().data(), static_cast<int>(text().size()), out, &st);
		if (n != kBytes)
			state.SkipWithError("wrong length");
		benchmark::DoNotOptimize(out);
		delete[] out;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

BENCHMARK(BM_EncodeVido)->Name("encode_64k/vido");
BENCHMARK(BM_EncodeLibb64)->Name("encode_64k/libb64");
BENCHMARK(BM_DecodeVido)->Name("decode_64k/vido");
BENCHMARK(BM_DecodeLibb64)->Name("decode_64k/libb64");

} // namespace

int main(int argc, char** argv)
{
	text();
	return kvbench::runWithRatios(argc, argv, "vido");
}

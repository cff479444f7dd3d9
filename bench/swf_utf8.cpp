// The SWF player's UTF-8 functions beside utf8proc on 1 MB of mixed text
// (ASCII, Latin, Cyrillic, CJK and emoji): decoding, counting and lower-casing.
// Jobs are "<job>/<side>"; the program ends with swf/utf8proc ratios.

#include "bench/support/RatioReporter.h"
#include "swf/base/utf8.h"
#include "swf/base/vq_string.h"

#include <utf8proc.h>

#include <random>
#include <string>

namespace
{
using namespace vqswf;

const std::string& text()
{
	static const std::string t = [] {
		const char* const pieces[] = {"Score ", "Mission ", "h\xC3\xA9ros ", "\xC3\x9C" "ber ", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ",
		                              "\xE6\x97\xA5\xE6\x9C\xAC ", "\xF0\x9F\x98\x80 ", "LEVEL 12: ", "Ready? "};
		std::mt19937 rng(7);
		std::string s;
		while (s.size() < (1u << 20))
			s += pieces[rng() % 9];
		return s;
	}();
	return t;
}

void Decode_swf(benchmark::State& state)
{
	for (auto _ : state)
	{
		uint32_t sum = 0;
		const char* p = text().c_str();
		while (uint32_t c = decode_next_unicode_character(&p))
			sum += c;
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text().size()));
}

// Calls f with every code point of the text, through utf8proc's decoder.
template <class F>
void forEachUtf8proc(F f)
{
	const utf8proc_uint8_t* begin = reinterpret_cast<const utf8proc_uint8_t*>(text().data());
	const utf8proc_ssize_t size = static_cast<utf8proc_ssize_t>(text().size());
	utf8proc_ssize_t at = 0;
	while (at < size)
	{
		utf8proc_int32_t c;
		const utf8proc_ssize_t n = utf8proc_iterate(begin + at, size - at, &c);
		if (n <= 0)
			break;
		f(c);
		at += n;
	}
}

void Decode_utf8proc(benchmark::State& state)
{
	for (auto _ : state)
	{
		uint32_t sum = 0;
		forEachUtf8proc([&sum](utf8proc_int32_t c) { sum += static_cast<uint32_t>(c); });
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text().size()));
}

void Count_swf(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(vq_string::utf8_char_count(text().c_str(), static_cast<int>(text().size())));
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text().size()));
}

void Count_utf8proc(benchmark::State& state)
{
	for (auto _ : state)
	{
		int count = 0;
		forEachUtf8proc([&count](utf8proc_int32_t) { ++count; });
		benchmark::DoNotOptimize(count);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text().size()));
}

void Lower_swf(benchmark::State& state)
{
	const vq_string s(text().c_str());
	for (auto _ : state)
	{
		vq_string lower = s.utf8_to_lower();
		benchmark::DoNotOptimize(lower.c_str());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text().size()));
}

void Lower_utf8proc(benchmark::State& state)
{
	std::string out;
	for (auto _ : state)
	{
		// decode, map and encode into a buffer sized once, as the player does
		out.resize(text().size() + 16);
		utf8proc_uint8_t* dst = reinterpret_cast<utf8proc_uint8_t*>(&out[0]);
		utf8proc_ssize_t written = 0;
		forEachUtf8proc([&](utf8proc_int32_t c) { written += utf8proc_encode_char(utf8proc_tolower(c), dst + written); });
		out.resize(static_cast<size_t>(written));
		benchmark::DoNotOptimize(out.data());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text().size()));
}
} // namespace

BENCHMARK(Decode_swf)->Name("Decode/swf");
BENCHMARK(Decode_utf8proc)->Name("Decode/utf8proc");
BENCHMARK(Count_swf)->Name("Count/swf");
BENCHMARK(Count_utf8proc)->Name("Count/utf8proc");
BENCHMARK(Lower_swf)->Name("Lower/swf");
BENCHMARK(Lower_utf8proc)->Name("Lower/utf8proc");

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "swf"); }

// The community UI's sprite font: UTF-8 decoding of 64 KiB of mixed text
// (ASCII, accented letters, euro and trade mark signs, bullets, stray bytes)
// beside utf8proc's iterator on the same bytes, and the page layout of 4 KiB of
// words (no peer; its instructions per byte are counted under callgrind):
//   valgrind --tool=callgrind --instr-atstart=no ./bench_vido_text --instructions
// The dump "init_page_4k_x100" holds 100 layouts of the 4,096 bytes.
#include "bench/support/RatioReporter.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "tools/writers/VidoResourceWriter.h"

#include <utf8proc.h>
#include <valgrind/callgrind.h>

#include <cstring>
#include <string>

namespace
{

const std::string& mixed(size_t size)
{
	static std::string s;
	if (s.size() == size)
		return s;
	static const char* const pieces[] = {"plain words ", "\xC3\xA9t\xC3\xA9 ", "\xE2\x82\xAC" "5 ", "\xE2\x84\xA2 ",
		"\xE2\x80\xA2 ", "na\xC3\xAFve ", "\xC3\x9F", "\xE4\xB8\xAD\xE6\x96\x87 ", "x\xE9y "};
	s.clear();
	unsigned seed = 11;
	while (s.size() < size)
	{
		seed = seed * 1103515245u + 12345u;
		s += pieces[(seed >> 16) % 9];
	}
	s.resize(size);
	// a cut sequence at the end would read past it in neither decoder
	while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0x80))
		s.pop_back();
	return s;
}

CVidoFont& font()
{
	static CVidoFont f;
	static bool made = false;
	if (!made)
	{
		static const std::string bytes = kvtest::vidoFontSprite();
		f.InitFont(new CVidoASprite(bytes.data(), static_cast<int>(bytes.size()), 0), nullptr);
		made = true;
	}
	return f;
}

void BM_DecodeVido(benchmark::State& state)
{
	const std::string& text = mixed(64 * 1024);
	const CVidoFont& f = font();
	for (auto _ : state)
	{
		long sum = 0;
		const int n = static_cast<int>(text.size());
		for (int i = 0; i < n; ++i)
			sum += f.GetChar(text.c_str(), i);
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_DecodeUtf8proc(benchmark::State& state)
{
	const std::string& text = mixed(64 * 1024);
	for (auto _ : state)
	{
		long sum = 0;
		const utf8proc_uint8_t* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
		utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
		while (left > 0)
		{
			utf8proc_int32_t c;
			utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
			if (n <= 0)
				n = 1;
			sum += c;
			p += n;
			left -= n;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

std::string page(size_t size)
{
	std::string s;
	unsigned seed = 5;
	while (s.size() < size)
	{
		seed = seed * 1103515245u + 12345u;
		s += std::string(2 + (seed >> 16) % 9, static_cast<char>('a' + (seed >> 8) % 26));
		s += (seed >> 20) % 23 == 0 ? '\n' : ' ';
	}
	s.resize(size);
	return s;
}

void BM_InitPage(benchmark::State& state)
{
	const std::string text = page(4096);
	CVidoFont& f = font();
	for (auto _ : state)
		benchmark::DoNotOptimize(f.InitPage(text.c_str(), 300));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}

BENCHMARK(BM_DecodeVido)->Name("utf8_decode_64k/vido");
BENCHMARK(BM_DecodeUtf8proc)->Name("utf8_decode_64k/utf8proc");
BENCHMARK(BM_InitPage)->Name("init_page_4k/vido");

int countInstructions()
{
	const std::string text = page(4096);
	CVidoFont& f = font();
	f.InitPage(text.c_str(), 300);
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	int lines = 0;
	for (int i = 0; i < 100; ++i)
		lines += f.InitPage(text.c_str(), 300);
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("init_page_4k_x100");
	std::printf("%d lines\n", lines / 100);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		return countInstructions();
	return kvbench::runWithRatios(argc, argv, "vido");
}

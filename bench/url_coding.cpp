// URL coding of the script built-ins beside liburiparser: 64 KB of random
// bytes encoded and decoded, and a form of 200 pairs decoded into a LoadVars
// object and written back as text. Jobs are "<job>/<side>"; the program ends
// with swf/uriparser ratios.

#include "bench/support/RatioReporter.h"
#include "swf/base/vq_string.h"
#include "swf/builtins/as_loadvars.h"
#include "swf/builtins/url_coding.h"
#include "swf/playback/player.h"

#include <uriparser/Uri.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace vqswf;

const std::string& bytes()
{
	static const std::string b = [] {
		std::mt19937 rng(11);
		std::string s(64 * 1024, '\0');
		for (char& c : s)
			c = static_cast<char>(1 + rng() % 255);
		return s;
	}();
	return b;
}

const std::string& encodedBytes()
{
	static const std::string e = [] {
		vq_string s(bytes().c_str());
		url_encode(&s);
		return std::string(s.c_str());
	}();
	return e;
}

const std::string& form()
{
	static const std::string f = [] {
		std::string s;
		for (int i = 0; i < 200; ++i)
		{
			if (i)
				s += '&';
			s += "name" + std::to_string(i) + "=value%20" + std::to_string(i * 7) + "%c3%a9+x";
		}
		return s;
	}();
	return f;
}

void Encode_swf(benchmark::State& state)
{
	const vq_string source(bytes().c_str());
	for (auto _ : state)
	{
		vq_string s(source);
		url_encode(&s);
		benchmark::DoNotOptimize(s.c_str());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes().size()));
}

void Encode_uriparser(benchmark::State& state)
{
	std::vector<char> out(bytes().size() * 6 + 1);
	for (auto _ : state)
	{
		uriEscapeExA(bytes().data(), bytes().data() + bytes().size(), out.data(), URI_FALSE, URI_FALSE);
		benchmark::DoNotOptimize(out.data());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes().size()));
}

void Decode_swf(benchmark::State& state)
{
	const vq_string source(encodedBytes().c_str());
	for (auto _ : state)
	{
		vq_string s(source);
		url_decode(&s);
		benchmark::DoNotOptimize(s.c_str());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(encodedBytes().size()));
}

void Decode_uriparser(benchmark::State& state)
{
	std::string s;
	for (auto _ : state)
	{
		s = encodedBytes();
		uriUnescapeInPlaceExA(&s[0], URI_TRUE, URI_BR_DONT_TOUCH);
		benchmark::DoNotOptimize(s.data());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(encodedBytes().size()));
}

void Form_swf(benchmark::State& state)
{
	smart_ptr<player> p = new player(nullptr);
	const vq_string text(form().c_str());
	for (auto _ : state)
	{
		smart_ptr<as_loadvars> vars = new as_loadvars(p.get_ptr());
		vars->decode(text);
		benchmark::DoNotOptimize(vars->override_to_string().c_str());
	}
}

void Form_uriparser(benchmark::State& state)
{
	for (auto _ : state)
	{
		UriQueryListA* list = nullptr;
		int count = 0;
		uriDissectQueryMallocA(&list, &count, form().data(), form().data() + form().size());
		char* out = nullptr;
		uriComposeQueryMallocA(&out, list);
		benchmark::DoNotOptimize(out);
		free(out);
		uriFreeQueryListA(list);
	}
}
} // namespace

BENCHMARK(Encode_swf)->Name("Encode/swf");
BENCHMARK(Encode_uriparser)->Name("Encode/uriparser");
BENCHMARK(Decode_swf)->Name("Decode/swf");
BENCHMARK(Decode_uriparser)->Name("Decode/uriparser");
BENCHMARK(Form_swf)->Name("Form/swf");
BENCHMARK(Form_uriparser)->Name("Form/uriparser");

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "swf"); }

// The request encoding of the online client beside libb64 and OpenSSL's
// EVP_EncodeBlock, on the same 64-byte and 2 KiB request texts, encoding and
// decoding. Every side allocates its output per call, as ours does.
#include "bench/support/RatioReporter.h"
#include "online/port/SSEncDec.h"

extern "C" {
#include <b64/cdecode.h>
#include <b64/cencode.h>
}
#include <openssl/evp.h>

#include <string>

namespace
{
// A request text of the web service's shape, n bytes long.
std::string requestText(size_t n)
{
	std::string s = "f|15|i|77|u|bob|p|secret|";
	while (s.size() < n)
		s += "k" + std::to_string(s.size()) + "|value-" + std::to_string(s.size() * 7) + "|";
	s.resize(n);
	return s;
}

const std::string& text(size_t n)
{
	static const std::string small = requestText(64);
	static const std::string large = requestText(2048);
	return n == 64 ? small : large;
}

// Each side's encoding of the text, the input of its decoding.
const std::string& ours(size_t n)
{
	static std::string e[2];
	std::string& s = e[n == 64 ? 0 : 1];
	if (s.empty())
	{
		char* blob = SSEncDec_String2Blob(text(n).c_str());
		s = blob;
		delete[] blob;
	}
	return s;
}

const std::string& base64(size_t n)
{
	static std::string e[2];
	std::string& s = e[n == 64 ? 0 : 1];
	if (s.empty())
	{
		std::string out(text(n).size() * 2 + 4, '\0');
		const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
			reinterpret_cast<const unsigned char*>(text(n).data()), static_cast<int>(text(n).size()));
		out.resize(static_cast<size_t>(written));
		s = out;
	}
	return s;
}

void encodeOurs(benchmark::State& state, size_t n)
{
	const std::string& t = text(n);
	for (auto _ : state)
	{
		char* blob = SSEncDec_String2Blob(t.c_str());
		benchmark::DoNotOptimize(blob);
		delete[] blob;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

void encodeLibb64(benchmark::State& state, size_t n)
{
	const std::string& t = text(n);
	for (auto _ : state)
	{
		char* out = new char[n * 2 + 8];
		base64_encodestate st;
		base64_init_encodestate(&st);
		int written = base64_encode_block(t.data(), static_cast<int>(n), out, &st);
		written += base64_encode_blockend(out + written, &st);
		out[written] = 0;
		benchmark::DoNotOptimize(out);
		delete[] out;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

void encodeOpenssl(benchmark::State& state, size_t n)
{
	const std::string& t = text(n);
	for (auto _ : state)
	{
		unsigned char* out = new unsigned char[n * 2 + 8];
		EVP_EncodeBlock(out, reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(n));
		benchmark::DoNotOptimize(out);
		delete[] out;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

void decodeOurs(benchmark::State& state, size_t n)
{
	const std::string& e = ours(n);
	for (auto _ : state)
	{
		char* back = SSEncDec_Blob2String(e.c_str());
		benchmark::DoNotOptimize(back);
		delete[] back;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

void decodeLibb64(benchmark::State& state, size_t n)
{
	const std::string& e = base64(n);
	for (auto _ : state)
	{
		char* out = new char[e.size() + 1];
		base64_decodestate st;
		base64_init_decodestate(&st);
		const int written = base64_decode_block(e.data(), static_cast<int>(e.size()), out, &st);
		out[written] = 0;
		benchmark::DoNotOptimize(out);
		delete[] out;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

void decodeOpenssl(benchmark::State& state, size_t n)
{
	const std::string& e = base64(n);
	for (auto _ : state)
	{
		unsigned char* out = new unsigned char[e.size() + 1];
		const int written =
			EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(e.data()), static_cast<int>(e.size()));
		out[written] = 0;
		benchmark::DoNotOptimize(out);
		delete[] out;
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

#define KV_ONLINE_SIDES(job, n)                                                                    \
	BENCHMARK_CAPTURE(job##Ours, n, n)->Name(#job "_" #n "/quillon");                             \
	BENCHMARK_CAPTURE(job##Libb64, n, n)->Name(#job "_" #n "/libb64");                            \
	BENCHMARK_CAPTURE(job##Openssl, n, n)->Name(#job "_" #n "/openssl")

KV_ONLINE_SIDES(encode, 64);
KV_ONLINE_SIDES(encode, 2048);
KV_ONLINE_SIDES(decode, 64);
KV_ONLINE_SIDES(decode, 2048);

} // namespace

int main(int argc, char** argv)
{
	for (size_t n : {64, 2048})
	{
		ours(n);
		base64(n);
	}
	return kvbench::runWithRatios(argc, argv, "quillon");
}

// Decoding an IMA ADPCM WAV file (60 s of stereo at 22,050 Hz, written by
// libsndfile) to 16-bit PCM: the game's WAV decoder beside libsndfile reading
// the same file.
#include "bench/support/RatioReporter.h"
#include "game/sound/CSoundDecoderMSWAV.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

const int Frames = 60 * 22050;

const std::string& wavPath()
{
	static const std::string path = [] {
		const std::string p = "/tmp/kv_bench_sound_" + std::to_string(getpid()) + ".wav";
		SF_INFO info = {};
		info.samplerate = 22050;
		info.channels = 2;
		info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
		SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
		std::vector<short> samples((size_t)Frames * 2);
		for (size_t i = 0; i < samples.size(); ++i)
			samples[i] = (short)(12000 * std::sin(i * 0.031) + 9000 * std::sin(i * 0.17) + (int)(i % 13) * 200);
		sf_writef_short(f, samples.data(), Frames);
		sf_close(f);
		return p;
	}();
	return path;
}

void BM_GameImaAdpcm(benchmark::State& state)
{
	long long frames = 0;
	for (auto _ : state)
	{
		CSoundDecoderMSWAV decoder(wavPath().c_str());
		const int count = decoder.GetNumSamplesPerDecode(4096);
		std::vector<short> buffer((size_t)count * 2);
		frames = 0;
		for (int n; (n = decoder.Decode(buffer.data(), count, false)) > 0;)
			frames += n;
		benchmark::DoNotOptimize(buffer.data());
	}
	if (frames < Frames)
		state.SkipWithError("did not decode every frame");
	state.SetItemsProcessed(state.iterations() * (int64_t)Frames);
}

void BM_LibsndfileImaAdpcm(benchmark::State& state)
{
	long long frames = 0;
	for (auto _ : state)
	{
		SF_INFO info = {};
		SNDFILE* f = sf_open(wavPath().c_str(), SFM_READ, &info);
		std::vector<short> buffer(4096 * 2);
		frames = 0;
		for (sf_count_t n; (n = sf_readf_short(f, buffer.data(), 4096)) > 0;)
			frames += n;
		sf_close(f);
		benchmark::DoNotOptimize(buffer.data());
	}
	if (frames < Frames)
		state.SkipWithError("did not decode every frame");
	state.SetItemsProcessed(state.iterations() * (int64_t)Frames);
}

BENCHMARK(BM_GameImaAdpcm)->Name("ImaAdpcm/game")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibsndfileImaAdpcm)->Name("ImaAdpcm/libsndfile")->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
	wavPath(); // written before any timing starts
	const int result = kvbench::runWithRatios(argc, argv, "game");
	std::remove(wavPath().c_str());
	return result;
}

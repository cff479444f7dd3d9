// One frame of the application (Application::Update) in a menu state without a
// scene, on a real device (SDL dummy video, headless OpenGL ES), and one sound
// manager update with 100 playing instances (SDL_mixer's dummy audio driver).
// No library of Debian does these jobs; the figures stand alone.
//
// Instructions per operation under callgrind:
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
//   valgrind --tool=callgrind --instr-atstart=no ./bench_app_frame --instructions
// Each case runs with instrumentation on and is dumped under a name that ends
// with its operation count. The figures outside SDL, SDL_mixer, GL and the frame
// pacing sleep are the dump's total less the inclusive cost of the calls into
// them, as callgrind_annotate --inclusive=yes lists them (SDL_*, Mix_*, gl*,
// egl*); bench/app_frame_outside.py does that subtraction.
#include "engine/device/VezirariDevice.h"
#include "engine/os/ITimer.h"
#include "engine/video/EDriverTypes.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/Tarn.h"
#include "game/sound/SoundManagerOpenAL.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <SDL/SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const int Sounds = 100;
const int Frames = 100;

struct Content
{
	std::string folder;
	ruv::VezirariDevice* device = nullptr;
	Tarn* game = nullptr;
	CustomRuvFactory* factory = nullptr;
};

Content& content()
{
	static Content c = [] {
		Content c;
		c.folder = kvtest::makeTempDir();
		if (chdir(c.folder.c_str()) != 0)
			std::perror("chdir");
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", c.folder.c_str());
		mkdir("data", 0755);
		mkdir("data/audio", 0755);
		mkdir("data/audio/sfx", 0755);

		kvtest::ResourceTableWriter table;
		table.at(1619, "data/flow.bin");
		std::vector<int16_t> samples(22050 * 2, 1000);
		for (int i = 0; i < Sounds; ++i)
		{
			const std::string path = "data/audio/sfx/sfx_loop" + std::to_string(1000 + i) + ".wav";
			table.at(2647 + i, path);
			kvtest::writeFileBytes(path, kvtest::wavFile(22050, 2, samples));
		}
		kvtest::writeFileBytes("data/Res.array", table.build());
		kvtest::StateDataWriter flow;
		kvtest::StateDataWriter::State menu;
		menu.type = 7;
		menu.extra = {4};
		flow.state(menu);
		kvtest::writeFileBytes("data/flow.bin", flow.build());

		c.factory = new CustomRuvFactory();
		c.device = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(320, 480), 16, false,
			false, false, nullptr);
		if (!c.device)
		{
			std::fprintf(stderr, "no device\n");
			std::exit(1);
		}
		c.game = new Tarn();
		c.game->InitRiruPre(c.device, 0, 0, 320, 480);
		return c;
	}();
	return c;
}

//! One frame whose step needs no pacing sleep.
void frame()
{
	Content& c = content();
	c.game->SetLastFrameTime(c.device->getTimer()->getRealTime() - 40);
	c.game->Update();
}

void frames()
{
	for (int i = 0; i < Frames; ++i)
		frame();
}

void startSounds()
{
	SoundManager* sound = SoundManager::s_instance;
	for (int i = 0; i < Sounds; ++i)
		sound->PlayEx(2647 + i, nullptr, true, 1.0f, 1.0f, 0, false);
}

void soundUpdates()
{
	for (int i = 0; i < Frames; ++i)
		SoundManager::s_instance->Update(30);
}

void BM_ApplicationFrame(benchmark::State& state)
{
	for (auto _ : state)
		frame();
	state.SetItemsProcessed(state.iterations());
}

void BM_SoundUpdate100Playing(benchmark::State& state)
{
	startSounds();
	for (auto _ : state)
		SoundManager::s_instance->Update(30);
	state.SetItemsProcessed(state.iterations());
	SoundManager::s_instance->StopAllSounds(-1, false);
}

BENCHMARK(BM_ApplicationFrame);
BENCHMARK(BM_SoundUpdate100Playing);

int countInstructions()
{
	auto measure = [](const std::string& name, size_t count, const std::function<void()>& f) {
		f(); // warm
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		f();
		CALLGRIND_STOP_INSTRUMENTATION;
		const std::string dump = name + "_x" + std::to_string(count);
		CALLGRIND_DUMP_STATS_AT(dump.c_str());
	};
	measure("application_update", Frames, frames);
	startSounds();
	if (Mix_Playing(-1) < Sounds)
		std::fprintf(stderr, "only %d of %d sounds play\n", Mix_Playing(-1), Sounds);
	measure("sound_update_100_playing", Frames, soundUpdates);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	content(); // made before any timing starts
	int result = 0;
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		result = countInstructions();
	else
	{
		benchmark::Initialize(&argc, argv);
		benchmark::RunSpecifiedBenchmarks();
		benchmark::Shutdown();
	}
	Content& c = content();
	c.game->Quit();
	delete c.game;
	delete c.factory;
	kvtest::removeTree(c.folder);
	return result;
}

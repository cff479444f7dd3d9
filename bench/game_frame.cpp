// The game on its own content pack, as a player sees it after start-up: one
// frame of the main menu (the front end's start page, no finger down) on a
// real device (SDL's dummy video, headless OpenGL ES); and the pack's
// generation, in memory and onto the disk, with its size. No library of
// Debian does these jobs; the figures stand alone.
//
// Instructions per main-menu frame under callgrind:
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
//   valgrind --tool=callgrind --instr-atstart=no ./bench_game_frame --instructions
// dumps 100 frames as "main_menu_frame_x100"; the figure outside SDL,
// SDL_mixer, GL and EGL is what bench/app_frame_outside.py gives for it.
#include "engine/device/VezirariDevice.h"
#include "engine/os/ITimer.h"
#include "engine/video/EDriverTypes.h"
#include "game/app/GameEngineFactory.h"
#include "game/app/Tarn.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/MenuManager.h"
#include "game/menu/MenuFX.h"
#include "tools/content/ContentPack.h"
#include "tools/content/MenuMovie.h"
#include "tools/writers/ArchiveWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{

const int Frames = 100;

struct Game
{
	std::string folder;
	ruv::VezirariDevice* device = nullptr;
	Tarn* game = nullptr;
	GameEngineFactory* factory = nullptr;
};

//! A frame 40 ms after the last: no pacing sleep.
void frame(Game& g)
{
	g.device->run();
	g.game->SetLastFrameTime(g.device->getTimer()->getRealTime() - 40);
	g.game->Update();
}

bool onStartPage()
{
	MenuManager* menus = MenuManager::s_instance;
	MenuFX* movie = menus ? menus->GetMenuFX() : nullptr;
	MenuFX::State* top = movie ? movie->GetCurrentState() : nullptr;
	return FlashMenu::s_instance && top && std::strcmp(top->GetName(), kvcontent::menu::StartPage) == 0;
}

//! The game started on a fresh pack and run until its start page has shown.
Game& game()
{
	static Game g = [] {
		Game g;
		g.folder = kvtest::makeTempDir();
		std::string error;
		if (!kvcontent::ContentPack().write(g.folder, &error) || chdir(g.folder.c_str()) != 0)
		{
			std::fprintf(stderr, "no content: %s\n", error.c_str());
			std::exit(1);
		}
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", g.folder.c_str());
		g.factory = new GameEngineFactory();
		g.device = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(320, 480), 16, false,
			false, false, nullptr);
		if (!g.device)
		{
			std::fprintf(stderr, "no device\n");
			std::exit(1);
		}
		g.game = new Tarn();
		g.game->InitRiruPre(g.device, 0, 0, 320, 480);
		// logo, intro, the logo page, then the start page and its show animation
		int left = 2000;
		while (left-- > 0 && !onStartPage())
			frame(g);
		for (int i = 0; i < 30; ++i)
			frame(g);
		if (!onStartPage())
		{
			std::fprintf(stderr, "the main menu was not reached\n");
			std::exit(1);
		}
		return g;
	}();
	return g;
}

void BM_MainMenuFrame(benchmark::State& state)
{
	Game& g = game();
	for (auto _ : state)
		frame(g);
	state.SetItemsProcessed(state.iterations());
}

void BM_GeneratePack(benchmark::State& state)
{
	size_t bytes = 0, files = 0;
	for (auto _ : state)
	{
		const kvcontent::ContentPack pack;
		bytes = 0;
		for (const kvcontent::ContentPack::File& f : pack.files())
			bytes += f.bytes.size();
		files = pack.files().size();
		benchmark::DoNotOptimize(bytes);
	}
	state.counters["files"] = (double)files;
	state.counters["bytes"] = (double)bytes;
}

void BM_WritePack(benchmark::State& state)
{
	const std::string folder = kvtest::makeTempDir();
	for (auto _ : state)
	{
		const kvcontent::ContentPack pack;
		if (!pack.write(folder))
			state.SkipWithError("the pack could not be written");
	}
	kvtest::removeTree(folder);
}

BENCHMARK(BM_MainMenuFrame);
BENCHMARK(BM_GeneratePack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePack)->Unit(benchmark::kMillisecond);

int countInstructions()
{
	Game& g = game();
	for (int i = 0; i < 10; ++i)
		frame(g);
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < Frames; ++i)
		frame(g);
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT(("main_menu_frame_x" + std::to_string(Frames)).c_str());
	return onStartPage() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
	game(); // started before any timing
	int result = 0;
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		result = countInstructions();
	else
	{
		benchmark::Initialize(&argc, argv);
		benchmark::RunSpecifiedBenchmarks();
		benchmark::Shutdown();
	}
	Game& g = game();
	g.game->Quit();
	delete g.game;
	delete g.factory;
	kvtest::removeTree(g.folder);
	return result;
}

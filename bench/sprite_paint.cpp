// Sprite painting: 1,000 frame modules a frame (a frame of 50 modules painted
// 20 times, mirrored and cut to a clip rectangle) through the null video
// driver, which counts the images it is asked to draw. No peer: SDL2's
// renderer, the library that would do this job, cannot link beside SDL 1.2.
//
// Instructions per module, repeatable, under callgrind:
//   SDL_VIDEODRIVER=dummy valgrind --tool=callgrind --instr-atstart=no ./bench_sprite_paint --instructions
// dumps "paint_100": 100 frames of 1,000 modules; divide by 100,000.
#include "bench/support/CountingDevice.h"
#include "game/app/Application.h"
#include "game/app/GameEngineFactory.h"
#include "game/app/GameState.h"
#include "game/io/FileManager.h"
#include "game/sprites/ASprite.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/SpriteWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const int ModulesPerFrame = 50;
const int Paints = 20;

class Shell : public Application
{
public:
	GameState* GetCurrentState() override { return nullptr; }
};

struct Painter
{
	Painter()
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		Folder = kvtest::makeTempDir();
		if (chdir(Folder.c_str()) != 0)
			std::perror("chdir");
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", Folder.c_str());
		mkdir("data", 0755);
		kvtest::SpriteWriter w = kvtest::SpriteWriter::cells(ModulesPerFrame, 8);
		kvtest::SpriteWriter::Frame big;
		for (int i = 0; i < ModulesPerFrame; ++i)
			big.fmodules.push_back({(uint16_t)i, (int16_t)(i % 10 * 8), (int16_t)(i / 10 * 8), (uint8_t)(i % 4)});
		w.frames.resize(29);
		w.anims.clear();
		w.frames.push_back(big);
		kvtest::ResourceTableWriter table;
		table.add("data/big.sprite").add("data/big.tga");
		kvtest::writeFileBytes("data/Res.array", table.build());
		kvtest::writeFileBytes("data/big.sprite", w.build(true));
		std::vector<std::array<uint8_t, 3>> colours(ModulesPerFrame, {{90, 180, 30}});
		kvtest::writeFileBytes("data/big.tga", kvtest::SpriteWriter::cellAtlas(colours, 8));
		// the game's factory makes the device open files as resources
		Factory = new GameEngineFactory();
		Device = new kvbench::CountingDevice();
		App = new Shell();
		App->InitRiruPre(Device, 0, 0, 320, 480);
		FileManager::Init();
		Sprite.Load(0, -1);
		Sprite.SetClip(ruv::core::rect<int>(20, 20, 460, 300));
	}
	~Painter()
	{
		FileManager::s_mgr->_Unload(Sprite.GetData());
		delete App;
		FileManager::Destroy();
		delete Factory;
		ruv::CRuvFactory::s_instance = nullptr;
		kvtest::removeTree(Folder);
	}
	void frame()
	{
		for (int i = 0; i < Paints; ++i)
			Sprite.PaintFrame(29, (i * 23) % 440, (i * 31) % 280, (i % 4) << 4);
	}

	std::string Folder;
	GameEngineFactory* Factory;
	kvbench::CountingDevice* Device;
	Shell* App;
	ASprite Sprite;
};

void BM_Paint(benchmark::State& state)
{
	Painter p;
	const uint64_t images = p.Device->Driver->Images;
	for (auto _ : state)
		p.frame();
	state.counters["draws/frame"] =
		static_cast<double>(p.Device->Driver->Images - images) / static_cast<double>(state.iterations());
	state.SetItemsProcessed(state.iterations() * ModulesPerFrame * Paints);
}

int countInstructions()
{
	Painter p;
	if (!p.Sprite.GetTexture())
		return 1;
	p.frame();
	const uint64_t images = p.Device->Driver->Images;
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
		p.frame();
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("paint_100");
	std::printf("100 frames of %d frame modules, %.0f images drawn a frame\n", ModulesPerFrame * Paints,
	            static_cast<double>(p.Device->Driver->Images - images) / 100.0);
	return 0;
}
} // namespace

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions();
	benchmark::RegisterBenchmark("Paint/ASprite", BM_Paint);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}

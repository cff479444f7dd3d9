// Sprite painting: 1,000 frame modules a frame (a frame of 50 modules painted
// 20 times, mirrored and cut to a clip rectangle) through the null video
// driver, which counts the images it is asked to draw. No peer: SDL2's
// renderer, the library that would do this job, cannot link beside SDL 1.2.
//
// Instructions per module, repeatable, under callgrind:
//   SDL_VIDEODRIVER=dummy valgrind --tool=callgrind --instr-atstart=no ./bench_sprite_paint --instructions
// dumps "paint_100": 100 frames of 1,000 modules; divide by 100,000.
#include "bench/support/GameShell.h"
#include "game/sprites/ASprite.h"
#include "tools/writers/SpriteWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

namespace
{

const int ModulesPerFrame = 50;
const int Paints = 20;

kvtest::SpriteWriter bigFrame()
{
	kvtest::SpriteWriter w = kvtest::SpriteWriter::cells(ModulesPerFrame, 8);
	kvtest::SpriteWriter::Frame big;
	for (int i = 0; i < ModulesPerFrame; ++i)
		big.fmodules.push_back({(uint16_t)i, (int16_t)(i % 10 * 8), (int16_t)(i / 10 * 8), (uint8_t)(i % 4)});
	w.frames.resize(29);
	w.anims.clear();
	w.frames.push_back(big);
	return w;
}

struct Painter
{
	Painter()
	    : Game({{-1, "data/big.sprite", bigFrame().build(true)},
	           {-1, "data/big.tga", kvtest::SpriteWriter::cellAtlas({ModulesPerFrame, {{90, 180, 30}}}, 8)}})
	{
		Sprite.Load(0, -1);
		Sprite.SetClip(ruv::core::rect<int>(20, 20, 460, 300));
	}
	~Painter() { FileManager::s_mgr->_Unload(Sprite.GetData()); }
	void frame()
	{
		for (int i = 0; i < Paints; ++i)
			Sprite.PaintFrame(29, (i * 23) % 440, (i * 31) % 280, (i % 4) << 4);
	}

	kvbench::GameShell Game;
	ASprite Sprite;
};

void BM_Paint(benchmark::State& state)
{
	Painter p;
	const uint64_t images = p.Game.Images();
	for (auto _ : state)
		p.frame();
	state.counters["draws/frame"] =
		static_cast<double>(p.Game.Images() - images) / static_cast<double>(state.iterations());
	state.SetItemsProcessed(state.iterations() * ModulesPerFrame * Paints);
}

int countInstructions()
{
	Painter p;
	if (!p.Sprite.GetTexture())
		return 1;
	p.frame();
	const uint64_t images = p.Game.Images();
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
		p.frame();
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("paint_100");
	std::printf("100 frames of %d frame modules, %.0f images drawn a frame\n", ModulesPerFrame * Paints,
	            static_cast<double>(p.Game.Images() - images) / 100.0);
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

// A HUD-like tree of 120 touch controls (buttons with state machines, digit
// counters, a stick, a pad, the reticle's arrows and pictures) held by 4
// fingers: MenuEngine::Update and Render over the null video driver, which
// counts the images it is asked to draw; and the reading of the tree.
// No library of Debian does this job; the figures stand alone.
//
// Instructions, repeatable, under callgrind:
//   SDL_VIDEODRIVER=dummy valgrind --tool=callgrind --instr-atstart=no ./bench_touch_controls --instructions
// runs 10 warm frames, then dumps "frames_100" (100 frames) and "reads_100"
// (the tree read 100 times); divide by 100 and by the 120 controls.
#include "bench/support/GameShell.h"
#include "game/hud/MenuEngine.h"
#include "game/input/TouchScreenRiruPre.h"
#include "tools/writers/ControlTreeWriter.h"
#include "tools/writers/SpriteWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace
{

using kvtest::ControlRecord;
using kvtest::ControlState;

const int TreeId = 1;
const int StatesId = 2;
const int SpriteId = 3;
const int Controls = 120;

ControlRecord picture(const std::string& name, int x, int y, int anim)
{
	ControlRecord c;
	c.name = name;
	c.x = x;
	c.y = y;
	c.spriteId = SpriteId;
	c.defaultAnim = anim;
	return c;
}

ControlRecord group(const std::string& name)
{
	ControlRecord g = picture(name, 0, 0, 0);
	g.spriteId = -1;
	return g;
}

// The root; groups of 30 buttons, 20 counters and 57 pictures; a stick of base
// and tip, a pad, the reticle with 4 arrows: 120 controls.
std::string hudTree()
{
	ControlRecord root = group("hud");
	ControlRecord buttons = group("buttons"), counters = group("counters"), pictures = group("pictures");
	int n = 4;
	for (int i = 0; i < 30; ++i, ++n)
	{
		ControlRecord b = picture("button" + std::to_string(i), 20 + (i % 10) * 44, 40 + (i / 10) * 40, 10);
		b.acceptsTouch = 1;
		b.width = b.height = 40;
		b.automatonId = StatesId;
		buttons.child(b);
	}
	for (int i = 0; i < 20; ++i, ++n)
	{
		ControlRecord d = ControlRecord::digits(12, i % 2, 3, 100 + i * 7);
		d.name = "count" + std::to_string(i);
		d.x = 20 + (i % 10) * 44;
		d.y = 200 + (i / 10) * 20;
		d.spriteId = SpriteId;
		counters.child(d);
	}
	root.child(buttons).child(counters);
	ControlRecord stick = ControlRecord::ofType(4);
	stick.name = "stick";
	stick.x = 70;
	stick.y = 270;
	stick.rows = {{0, "base", "tip", 40, 0, 0}};
	ControlRecord base = ControlRecord::stickBase("tip", 40, 5, 64);
	base.name = "base";
	base.width = base.height = 80;
	base.zoneShape = 1;
	base.acceptsTouch = 1;
	base.spriteId = SpriteId;
	ControlRecord tip = ControlRecord::stickTip("base");
	tip.name = "tip";
	tip.followTouch = tip.snapBack = 1;
	tip.touchSourceName = "base";
	tip.spriteId = SpriteId;
	stick.child(base.child(tip));
	root.child(stick);
	n += 3;
	ControlRecord pad = ControlRecord::pad("", 3);
	pad.name = "pad";
	pad.x = 360;
	pad.y = 270;
	pad.width = 200;
	pad.height = 100;
	pad.acceptsTouch = 1;
	root.child(pad);
	++n;
	ControlRecord reticle = ControlRecord::reticle();
	reticle.name = "reticle";
	reticle.x = 240;
	reticle.y = 160;
	for (const char* arrow : {"reticle_up", "reticle_down", "reticle_left", "reticle_right"})
		reticle.child(picture(arrow, 0, 0, 11));
	root.child(reticle);
	n += 5;
	for (int i = 0; n < Controls; ++i, ++n)
		pictures.child(picture("picture" + std::to_string(i), (i * 37) % 480, (i * 53) % 320, i % 13));
	root.child(pictures);
	return kvtest::controlTree(root);
}

std::string buttonStates()
{
	ControlState rest, held, released;
	rest.animation = 10;
	rest.transitions = {{230, 1}};
	held.animation = 12;
	held.transitions = {{0, 230, 2}};
	released.enterOp = 0;
	released.enterArg = 3;
	released.transitions = {{250, 0}};
	return kvtest::controlStates({rest, held, released});
}

struct Hud
{
	Hud()
	    : Game({{TreeId, "data/hud.bin", hudTree()}, {StatesId, "data/states.bin", buttonStates()},
	           {SpriteId, "data/hud.sprite", kvtest::SpriteWriter::cells(13, 16).build(true)},
	           {-1, "data/hud.tga", kvtest::SpriteWriter::cellAtlas({13, {{200, 100, 50}}}, 16)}}),
	      App(Game.App)
	{
		Engine = new MenuEngine();
		Engine->Push(TreeId, 0);
		// four fingers: two buttons, the stick and the pad
		const int points[4][2] = {{20, 40}, {64, 80}, {70, 270}, {360, 270}};
		for (int f = 0; f < 4; ++f)
			App->touchBegan((ruv::s16)points[f][0], (ruv::s16)points[f][1], f);
		App->GetTouchScreen()->update(Now);
	}
	~Hud() { delete Engine; }
	void frame()
	{
		const int d = (Frame++ % 8) - 4;
		App->touchMoved((ruv::s16)(70 + d * 5), (ruv::s16)270, 2);
		App->touchMoved((ruv::s16)(360 + d), (ruv::s16)(270 - d), 3);
		App->GetTouchScreen()->update(Now += 33);
		Engine->Update(33);
		Engine->Render(0, false);
	}

	kvbench::GameShell Game;
	Application* App;
	MenuEngine* Engine;
	int Now = 1000;
	int Frame = 0;
};

void BM_Frame(benchmark::State& state)
{
	Hud hud;
	const uint64_t images = hud.Game.Images();
	for (auto _ : state)
		hud.frame();
	state.counters["draws/frame"] =
		static_cast<double>(hud.Game.Images() - images) / static_cast<double>(state.iterations());
	state.counters["controls"] = Controls;
	state.SetItemsProcessed(state.iterations() * Controls);
}

void BM_ReadTree(benchmark::State& state)
{
	Hud hud;
	for (auto _ : state)
		delete hud.Engine->CreateAndLoadControl(TreeId, 0);
	state.SetItemsProcessed(state.iterations() * Controls);
}

int countInstructions()
{
	Hud hud;
	if (hud.Engine->Size() != 1)
		return 1;
	for (int i = 0; i < 10; ++i)
		hud.frame();
	const uint64_t images = hud.Game.Images();
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
		hud.frame();
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("frames_100");
	const uint64_t drawn = hud.Game.Images() - images;
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
		delete hud.Engine->CreateAndLoadControl(TreeId, 0);
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("reads_100");
	std::printf("100 frames of %d controls, %.1f images drawn a frame; 100 reads of the tree\n", Controls,
	            static_cast<double>(drawn) / 100.0);
	return 0;
}
} // namespace

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions();
	benchmark::RegisterBenchmark("Frame/MenuEngine", BM_Frame);
	benchmark::RegisterBenchmark("ReadTree/MenuEngine", BM_ReadTree);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}

// A menu movie of 40 pages of 10 buttons and 5 text fields (200 in all) run by
// the menu manager over the engine's null driver, which counts the draw
// calls and executes none: one frame is an update with a finger moving over
// the top page's buttons, then the drawing. Beside it the same movie advanced
// and drawn by the player alone, the pointer handed straight to its root; and
// 100 lookups of buttons by dotted path through the name index ("menus")
// beside the breadth-first Find.
//
// Instructions per frame, repeatable, under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_menu_frame --instructions
// runs 10 warm frames, then 100 instrumented ones dumped as "frames_100"; the
// menu layer's share is the inclusive cost of DudodeZU::UpdateCursor and of
// MenuFX::Update less vqswf::root::advance in callgrind_annotate --inclusive=yes.
#include "bench/support/RatioReporter.h"
#include "engine/device/VezirariDevice.h"
#include "engine/video/EDriverTypes.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/Application.h"
#include "game/app/GameEngineFactory.h"
#include "game/app/GameState.h"
#include "game/hud/MenuManager.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/io/FileManager.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "swf/playback/root.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/SwfWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace kvtest;

namespace
{
const int kPages = 40;
const int kButtons = 10;
const int kTexts = 5;
const int kLookups = 100;

std::string pageName(int p)
{
	char name[16];
	std::snprintf(name, sizeof(name), "menu_p%02d", p);
	return name;
}

std::string buttonName(int p, int b)
{
	char name[24];
	std::snprintf(name, sizeof(name), "btn_p%02d_%02d", p, b);
	return name;
}

std::string menuMovie()
{
	SwfMenuMovie m;
	for (int p = 0; p < kPages; ++p)
	{
		SwfMenuPage page;
		page.name = pageName(p);
		page.background = SwfColor{20, 20, 40, 255};
		for (int b = 0; b < kButtons; ++b)
		{
			SwfMenuButton button;
			button.name = buttonName(p, b);
			button.x = 20 + (b % 5) * 90;
			button.y = 60 + (b / 5) * 120;
			button.width = 80;
			button.height = 50;
			SwfMenuCommand sound;
			sound.command = "PlaySound";
			sound.argument = "click";
			button.onClicked = {sound};
			page.buttons.push_back(button);
		}
		for (int t = 0; t < kTexts; ++t)
		{
			SwfMenuText text;
			text.name = "text_" + std::to_string(t);
			text.x = 20 + t * 90;
			text.y = 10;
			text.width = 80;
			text.text = "Label " + std::to_string(t);
			page.texts.push_back(text);
		}
		m.pages.push_back(page);
	}
	return m.build();
}

class BenchApplication : public Application
{
public:
	GameState* GetCurrentState() override { return nullptr; }
};

// A content folder with the movie at 3151 and DejaVu Sans at 412, and the
// game's application on a device of the null driver.
struct Menus
{
	Menus()
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		Dir = makeTempDir();
		if (Dir.empty() || chdir(Dir.c_str()) != 0)
			std::abort();
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", Dir.c_str());
		mkdir("data", 0755);
		if (symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "data/font.ttf") != 0)
			std::abort();
		ResourceTableWriter table;
		table.at(412, "data/font.ttf").at(3151, "data/menu.swf");
		writeFileBytes("data/Res.array", table.build());
		writeFileBytes("data/menu.swf", menuMovie());
		Factory = new GameEngineFactory();
		ruv::VezirariDevice* device = ruv::createDevice(ruv::video::EDT_NULL, ruv::core::dimension2d<ruv::s32>(320, 480),
		                                                16, false, false, false, nullptr);
		if (!device)
			std::abort();
		App = new BenchApplication();
		App->InitRiruPre(device, 0, 0, 320, 480);
		FileManager::Init();
		Manager = new MenuManager();
		Manager->LoadSWF(MenuManager::kFrontEndMovie);
		Manager->PushMenu(Manager->GetMenuByName(pageName(0).c_str()));
		Manager->PreloadGlyphs();
	}
	~Menus()
	{
		delete Manager;
		FileManager::Destroy();
		delete App;
		delete Factory;
		ruv::CRuvFactory::s_instance = nullptr;
		removeTree(Dir);
	}

	//! A finger going round the top page's buttons: down on one, moved,
	//! lifted, the next one.
	void frame()
	{
		const int step = Step++;
		const short x = (short)(60 + (step / 3 % 5) * 90);
		const short y = (short)(85 + (step / 15 % 2) * 120);
		switch (step % 3)
		{
		case 0:
			App->touchBegan(x, y, 1);
			break;
		case 1:
			App->touchMoved((short)(x + 4), y, 1);
			break;
		default:
			App->touchEnded((short)(x + 4), y, 1);
			break;
		}
		App->GetTouchScreen()->update(1000 + step * 34);
		Manager->Update(34);
		// the frame around the menus, as the application draws it
		driver()->beginScene();
		Manager->Draw(0, 0, 320, 480);
		driver()->endScene();
	}

	//! Draw calls of the last frame.
	unsigned draws() const { return driver()->getDrawCallCount() + driver()->getDrawCall2DCount(); }

	ruv::video::IVideoDriver* driver() const { return App->GetDevice()->getVideoDriver(); }

	std::string Dir;
	GameEngineFactory* Factory = nullptr;
	BenchApplication* App = nullptr;
	MenuManager* Manager = nullptr;
	int Step = 0;
};

Menus& menus()
{
	static Menus m;
	return m;
}

void BM_FrameMenus(benchmark::State& state)
{
	Menus& m = menus();
	uint64_t draws = 0;
	for (auto _ : state)
	{
		m.frame();
		draws += m.draws();
	}
	state.counters["draws/frame"] = (double)draws / (double)state.iterations();
}

// The same movie played by its root alone: the pointer goes straight to it.
void BM_FramePlayer(benchmark::State& state)
{
	Menus& m = menus();
	vqswf::root* r = m.Manager->GetMenuFX()->GetRoot();
	int step = 0;
	for (auto _ : state)
	{
		const int x = 60 + (step / 3 % 5) * 90;
		const int y = 85 + (step / 15 % 2) * 120;
		r->notify_mouse_state(x, y, step % 3 == 2 ? 0 : 1);
		++step;
		r->advance(0.034f, false);
		m.driver()->beginScene();
		r->display();
		m.driver()->endScene();
	}
}

std::vector<std::string> lookups()
{
	std::vector<std::string> paths;
	for (int i = 0; i < kLookups; ++i)
	{
		const int p = (i * 7) % kPages;
		paths.push_back(pageName(p) + "." + buttonName(p, i % kButtons));
	}
	return paths;
}

void BM_LookupFind(benchmark::State& state)
{
	MenuFX* movie = menus().Manager->GetMenuFX();
	const std::vector<std::string> paths = lookups();
	for (auto _ : state)
		for (const std::string& p : paths)
			benchmark::DoNotOptimize(movie->Find(p.c_str(), movie->GetFlashRoot()));
	state.SetItemsProcessed(state.iterations() * kLookups);
}

void BM_LookupIndex(benchmark::State& state)
{
	MenuFX* movie = menus().Manager->GetMenuFX();
	vqswf::character* context = movie->GetContext();
	movie->SetContext(movie->GetFlashRoot());
	DudodeZU::SearchIndex& index = movie->GetSearchIndex();
	movie->SetContext(context);
	const std::vector<std::string> paths = lookups();
	for (auto _ : state)
		for (const std::string& p : paths)
			benchmark::DoNotOptimize(index.Find(p.c_str()));
	state.SetItemsProcessed(state.iterations() * kLookups);
}

int countInstructions()
{
	Menus& m = menus();
	for (int i = 0; i < 10; ++i)
		m.frame();
	uint64_t draws = 0;
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
	{
		m.frame();
		draws += m.draws();
	}
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("frames_100");
	std::printf("100 frames of %d pages, %d buttons and %d text fields, %.1f draw calls a frame; divide the dump's "
	            "instructions by 100\n",
	            kPages, kPages * kButtons, kPages * kTexts, (double)draws / 100.0);
	return 0;
}
} // namespace

int main(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i)
		if (std::strcmp(argv[i], "--instructions") == 0)
			return countInstructions();
	benchmark::RegisterBenchmark("Frame/menus", BM_FrameMenus);
	benchmark::RegisterBenchmark("Frame/player", BM_FramePlayer);
	benchmark::RegisterBenchmark("Lookup/menus", BM_LookupIndex);
	benchmark::RegisterBenchmark("Lookup/find", BM_LookupFind);
	return kvbench::runWithRatios(argc, argv, "menus");
}

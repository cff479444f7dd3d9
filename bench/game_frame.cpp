// The game on its own content pack, as a player sees it after start-up: one
// frame of the main menu (the front end's start page, no finger down) on a
// real device (SDL's dummy video, headless OpenGL ES); and the pack's
// generation, in memory and onto the disk, with its size. No library of
// Debian does these jobs; the figures stand alone.
//
// Then the campaign's first level, entered from the menus as a player does, its
// three enemies awake: one frame of it, and its load beside reading its files.
//
// Instructions per main-menu frame under callgrind:
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
//   valgrind --tool=callgrind --instr-atstart=no ./bench_game_frame --instructions
// (LP_NUM_THREADS=0 keeps the software GL's raster threads out: theirs would be
// counted as our own)
// dumps 100 frames as "main_menu_frame_x100"; the figure outside SDL,
// SDL_mixer, GL and EGL is what bench/app_frame_outside.py gives for it.
// With --level-instructions [training|depot|yard|match] it dumps 100 frames of
// that level (the campaign's first, THE DEPOT, when none is named; the match
// map hosted from the local page, run under scripts/netns-run) as
// "level_frame_x100" instead, and prints what they drew: the rooms the room
// walk reached, the driver's draw calls and primitives. Seeded, the runs
// repeat to 0.02%. Per frame, before and after the levels became rooms with
// walls and doorways (own instructions; rooms drawn; 3D draw calls;
// primitives; all instructions, GL's raster among them):
//   training 623.1k -> 606.6k; 8 of 9 -> 7 of 9; 9 -> 6; 812 -> 980; 19.9M -> 26.1M
//   depot    589.8k -> 556.1k; 6 of 9 -> 1 of 9; 8 -> 4; 518 -> 454; 18.5M -> 16.8M
//   yard     623.6k -> 568.2k; 5 of 8 -> 1 of 8; 9 -> 6; 648 -> 482; 21.5M -> 18.3M
//   match    493.6k -> 477.1k; 9 of 9 -> 4 of 4; 4 -> 2;  80 -> 188; 14.8M -> 21.1M
// The walls stop the walk at the doorways out of sight, so fewer rooms'
// objects are animated and drawn; where it still reaches most rooms (training,
// the match's four) their walls' primitives cost the software GL's raster
// (endScene) more.
// With --load-instructions three loads of the
// level as "level_load_x3". The loading page is drawn at most every 50 ms of
// the wall clock, which runs on while callgrind slows the load down, so the
// load's own figure is Gameplay::LoadWorld's less its loading refreshes.
#include "engine/device/VezirariDevice.h"
#include "engine/os/FixedRealTime.h"
#include "engine/os/ITimer.h"
#include "engine/video/EDriverTypes.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/InputScript.h"
#include "game/app/LoadingState.h"
#include "game/app/Tarn.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/MenuManager.h"
#include "game/menu/MenuFX.h"
#include "tests/game/support/NetTest.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/MultiplayerContent.h"
#include "tools/writers/ArchiveWriter.h"

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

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
	CustomRuvFactory* factory = nullptr;
};

//! A frame 40 ms after the last on the virtual clock: no pacing sleep, and
//! the same frames under callgrind as at full speed.
void frame(Game& g)
{
	ruv::os::advanceFixedRealTime(40);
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
		ruv::os::setFixedRealTime(true);
		g.factory = new CustomRuvFactory();
		g.device = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(320, 480), 16, false,
			false, false, nullptr);
		if (!g.device)
		{
			std::fprintf(stderr, "no device\n");
			std::exit(1);
		}
		g.game = new Tarn();
		g.game->InitRiruPre(g.device, 0, 0, 320, 480);
		// the random picks seeded as the program seeds them on virtual time (a match's class and
		// spawn point among them), so that runs draw alike
		std::srand(InputScript::FixedRandomSeed);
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

//! A finger down and up on the middle of a menu button, a frame each; the
//! mouse on the portrait window stands for the finger on the landscape screen.
void tap(Game& g, const kvcontent::menu::Button& b)
{
	const int x = b.x + b.width / 2, y = b.y + b.height / 2;
	for (Uint8 type : {(Uint8)SDL_MOUSEBUTTONDOWN, (Uint8)SDL_MOUSEBUTTONUP})
	{
		SDL_Event e{};
		e.type = type;
		e.button.button = SDL_BUTTON_LEFT;
		e.button.x = (Uint16)(320 - y);
		e.button.y = (Uint16)x;
		SDL_PushEvent(&e);
		frame(g);
	}
}

template <class T>
T* current(Game& g)
{
	return dynamic_cast<T*>(g.game->GetCurrentState());
}

bool onPage(const char* name)
{
	MenuManager* menus = MenuManager::s_instance;
	MenuFX* movie = menus ? menus->GetMenuFX() : nullptr;
	MenuFX::State* top = movie ? movie->GetCurrentState() : nullptr;
	return top && std::strcmp(top->GetName(), name) == 0;
}

//! The enemies of the running level that are active and alive.
int awakeEnemies()
{
	World* world = Gameplay::s_instance ? Gameplay::s_instance->m_world : nullptr;
	int awake = 0;
	for (GameObject* o = world ? world->GetObjects()->GetHead() : nullptr; o; o = o->Next)
		if (o->GetType() == GameObject::TYPE_CHARACTER && o != Gameplay::GetPlayer() && o->IsActive() &&
			static_cast<Character*>(o)->GetHealth() > 0)
			++awake;
	return awake;
}

//! The level measured: -1 the training level (the start page's play button), 0
//! and 1 the campaign's levels from its level choice, MatchMap the match map,
//! hosted from the local page alone.
const int MatchMap = 2;
int g_level = 0;

//! From the start page into the level measured, started and past its first
//! frames.
Game& level()
{
	static Game& g = [&]() -> Game& {
		Game& g = game();
		if (g_level < 0)
			tap(g, kvcontent::menu::Play);
		else if (g_level == MatchMap)
		{
			namespace mp = kvcontent::multiplayer;
			// a host tells the network of its match: only where nothing but lo can hear it
			if (!kvtest::LoopbackOnly())
			{
				std::fprintf(stderr, "the match map needs a network namespace holding only lo (scripts/netns-run)\n");
				std::exit(1);
			}
			tap(g, mp::Multiplayer);
			for (int i = 0; i < 60 && !onPage(mp::LocalPage); ++i)
				frame(g);
			for (int i = 0; i < 10; ++i)
				frame(g);
			tap(g, mp::Host);
			// the match loads without waiting for a tap, then asks for a class
			for (int i = 0; i < 120 && !(current<Gameplay>(g) && onPage(mp::ClassPage)); ++i)
				frame(g);
			for (int i = 0; i < 10; ++i)
				frame(g);
			tap(g, mp::ClassChoice);
			for (int i = 0; i < 60 && onPage(mp::ClassPage); ++i)
				frame(g);
			if (onPage(mp::ClassPage))
			{
				std::fprintf(stderr, "the match's class page stays\n");
				std::exit(1);
			}
		}
		else
		{
			tap(g, kvcontent::campaign::Campaign);
			for (int i = 0; i < 60 && !onPage(kvcontent::campaign::LevelChoicePage); ++i)
				frame(g);
			for (int i = 0; i < 10; ++i)
				frame(g);
			tap(g, kvcontent::campaign::LevelButtons[g_level]);
		}
		if (g_level != MatchMap)
		{
			LoadingState* loading = nullptr;
			for (int i = 0; i < 60 && !(loading = current<LoadingState>(g)); ++i)
				frame(g);
			if (!loading)
			{
				std::fprintf(stderr, "the level did not load\n");
				std::exit(1);
			}
			frame(g);
			loading->SetReady();
		}
		auto running = [&g] {
			return current<Gameplay>(g) && Gameplay::s_instance->m_world && Gameplay::s_instance->m_world->IsReallyStarted();
		};
		for (int i = 0; i < 60 && !running(); ++i)
			frame(g);
		for (int i = 0; i < 30; ++i)
			frame(g);
		// the first campaign level has three enemies awake, the others at least one; the host of a
		// match stands alone in it
		if (!running() || awakeEnemies() < (g_level == 0 ? 3 : g_level == MatchMap ? 0 : 1))
		{
			std::fprintf(stderr, "the level does not run with its enemies awake (%s, %d awake)\n",
				current<Gameplay>(g) ? "running" : "not running", awakeEnemies());
			std::exit(1);
		}
		return g;
	}();
	return g;
}

void BM_LevelFrame(benchmark::State& state)
{
	Game& g = level();
	for (auto _ : state)
		frame(g);
	state.counters["enemies"] = (double)awakeEnemies();
	state.SetItemsProcessed(state.iterations());
}

//! The files the level's load opens, as the pack lays them out: its own folder,
//! the HUD's controls, and what it shares with the first level and the campaign.
std::vector<std::string> levelFiles()
{
	const std::string own = std::string("data/levels/") + kvcontent::campaign::LevelNames[0] + "/";
	const char* const prefixes[] = {own.c_str(), "data/hud/", "data/levels/campaign/", "data/levels/level0/animations/"};
	const char* const shared[] = {"data/levels/level0/level0_animations.dope", "data/levels/level0/metatypes.bin",
		"data/levels/level0/pointer.bdae", "data/menus/hud.swf", "data/models/fp_arms.bdae", "data/textures/preload.tga",
		"data/fonts/font_menu.fnt", "data/audio/sfx/mus_menu.wav"};
	std::vector<std::string> out;
	const kvcontent::ContentPack pack;
	for (const kvcontent::ContentPack::File& f : pack.files())
	{
		bool opened = false;
		for (const char* p : prefixes)
			opened = opened || f.path.compare(0, std::strlen(p), p) == 0;
		for (const char* p : shared)
			opened = opened || f.path == p;
		if (opened)
			out.push_back(f.path);
	}
	return out;
}

//! Bytes the process has read through read() so far (/proc/self/io's rchar).
long long bytesRead()
{
	std::ifstream io("/proc/self/io");
	std::string key;
	long long value = 0;
	while (io >> key >> value)
		if (key == "rchar:")
			return value;
	return 0;
}

// The level built again in place, as a restart does: its files read, parsed and
// turned into the world, its HUD and objects.
void BM_LevelLoad(benchmark::State& state)
{
	level();
	long long bytes = 0;
	for (auto _ : state)
	{
		const long long before = bytesRead();
		Gameplay::s_instance->LoadWorld();
		bytes = bytesRead() - before;
	}
	state.counters["bytes_read"] = (double)bytes;
}

// The peer of the load: the same level's files read whole into memory.
void BM_LevelReadBytes(benchmark::State& state)
{
	level();
	const std::vector<std::string> files = levelFiles();
	size_t bytes = 0;
	for (auto _ : state)
	{
		bytes = 0;
		for (const std::string& path : files)
		{
			std::ifstream in(path, std::ios::binary);
			std::ostringstream all;
			all << in.rdbuf();
			bytes += all.str().size();
		}
		benchmark::DoNotOptimize(bytes);
	}
	state.counters["files"] = (double)files.size();
	state.counters["bytes"] = (double)bytes;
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
BENCHMARK(BM_LevelFrame);
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratePack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePack)->Unit(benchmark::kMillisecond);

//! What the level's frames drew, summed: the rooms the room walk reached (each is drawn), and the
//! driver's own statistics of each frame (its 3D and 2D draw calls and its primitives, the HUD's
//! among them).
struct Drawn
{
	long long rooms = 0, drawCalls = 0, drawCalls2D = 0, primitives = 0;
	int fewestRooms = 1 << 30, mostRooms = 0;

	void add(Game& g)
	{
		const CustomSceneManager* scene = Gameplay::s_instance && Gameplay::s_instance->m_world
			? Gameplay::s_instance->m_world->GetSceneManager()
			: nullptr;
		const int seen = scene ? (int)scene->GetSeenRooms().size() : 0;
		rooms += seen;
		fewestRooms = std::min(fewestRooms, seen);
		mostRooms = std::max(mostRooms, seen);
		ruv::video::IVideoDriver* driver = g.device->getVideoDriver();
		drawCalls += driver->getDrawCallCount();
		drawCalls2D += driver->getDrawCall2DCount();
		primitives += driver->getPrimitiveCountDrawn(0);
	}

	void print(int frames) const
	{
		const CustomSceneManager* scene = Gameplay::s_instance->m_world->GetSceneManager();
		std::fprintf(stderr, "%.2f rooms of %d drawn per frame (%d to %d), %.1f draw calls, %.1f 2D draw calls, %.0f primitives per frame\n",
			(double)rooms / frames, scene->GetNumRooms(), fewestRooms, mostRooms, (double)drawCalls / frames,
			(double)drawCalls2D / frames, (double)primitives / frames);
		// the rooms by their place in the scene's list (the pack's rooms are unnamed)
		const auto index = [scene](const SceneRoom* r) {
			for (int i = 0; i < scene->GetNumRooms(); ++i)
				if (scene->GetRooms()[i] == r)
					return i;
			return -1;
		};
		std::string seen;
		for (const SceneRoom* r : scene->GetSeenRooms())
			seen += (seen.empty() ? "" : " ") + std::to_string(index(r));
		const Character* player = Gameplay::GetPlayer();
		std::fprintf(stderr, "the camera in room %d, the player at %.0f, %.0f facing %.2f; the last frame drew rooms %s\n",
			index(scene->GetCameraRoom()), player ? player->GetPosition().X : 0.0f,
			player ? player->GetPosition().Z : 0.0f, player ? player->GetRotation().Y : 0.0f, seen.c_str());
	}
};

int countInstructions(bool inLevel)
{
	Game& g = inLevel ? level() : game();
	for (int i = 0; i < 10; ++i)
		frame(g);
	Drawn drawn;
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < Frames; ++i)
	{
		frame(g);
		// the summary is read between frames and counted nowhere
		CALLGRIND_TOGGLE_COLLECT;
		if (inLevel)
			drawn.add(g);
		CALLGRIND_TOGGLE_COLLECT;
	}
	CALLGRIND_STOP_INSTRUMENTATION;
	const std::string label = (inLevel ? "level_frame_x" : "main_menu_frame_x") + std::to_string(Frames);
	CALLGRIND_DUMP_STATS_AT(label.c_str());
	if (inLevel)
	{
		drawn.print(Frames);
		std::fprintf(stderr, "%d enemies awake after the frames\n", awakeEnemies());
		return current<Gameplay>(g) && (g_level == MatchMap || awakeEnemies() > 0) ? 0 : 1;
	}
	return onStartPage() ? 0 : 1;
}

int countLoadInstructions()
{
	const int loads = 3;
	level();
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < loads; ++i)
		Gameplay::s_instance->LoadWorld();
	CALLGRIND_STOP_INSTRUMENTATION;
	const std::string label = "level_load_x" + std::to_string(loads);
	CALLGRIND_DUMP_STATS_AT(label.c_str());
	return Gameplay::s_instance->m_world ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
	game(); // started before any timing
	int result = 0;
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		result = countInstructions(false);
	else if (argc > 1 && std::strcmp(argv[1], "--level-instructions") == 0)
	{
		if (argc > 2)
			g_level = std::strcmp(argv[2], "training") == 0 ? -1
				: std::strcmp(argv[2], "yard") == 0       ? 1
				: std::strcmp(argv[2], "match") == 0      ? MatchMap
														  : 0;
		result = countInstructions(true);
	}
	else if (argc > 1 && std::strcmp(argv[1], "--load-instructions") == 0)
		result = countLoadInstructions();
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

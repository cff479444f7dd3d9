// The game's data layer on a 5,000-entry resource table: short-name lookups,
// prefix lookups and folder listings, updates of 1,000 state machines whose
// transitions hold six-token conditions, and loading a language file.
//
// Instructions per operation under callgrind:
//   valgrind --tool=callgrind --instr-atstart=no ./bench_game_data --instructions
// Each case runs once with instrumentation on and is dumped under a name that
// ends with its operation count (divide the dump's total by it).
#include "game/app/Application.h"
#include "game/app/GameState.h"
#include "game/io/FileManager.h"
#include "game/state/StateAutomat.h"
#include "game/text/StringMgr.h"
#include "tools/writers/GameDataWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

//! The application base with no states of its own: paths and the file system.
class ContentApplication : public Application
{
public:
	GameState* GetCurrentState() override { return nullptr; }
};

const int Entries = 5000;
const int Machines = 1000;
const int Frames = 10;
const int StringsPerTable = 500;
const int Tables = 4;

struct Content
{
	std::string folder;
	std::vector<std::string> names;
	std::vector<std::string> prefixes;
	std::vector<std::string> files;
	Application* app = nullptr;
};

void writeFile(Content& c, const std::string& path, const std::string& bytes)
{
	for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
		mkdir(path.substr(0, slash).c_str(), 0755);
	FILE* f = std::fopen(path.c_str(), "wb");
	std::fwrite(bytes.data(), 1, bytes.size(), f);
	std::fclose(f);
	c.files.push_back(path);
}

Content& content()
{
	static Content c = [] {
		Content c;
		c.folder = "/tmp/kv_bench_game_data_" + std::to_string(getpid());
		mkdir(c.folder.c_str(), 0755);
		if (chdir(c.folder.c_str()) != 0)
			std::perror("chdir");
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", c.folder.c_str());

		kvtest::ResourceTableWriter table;
		table.add("data/state/objects.bin");
		table.add("data/text/text_en_lang");
		const char* walks[] = {"us_walk", "us_walkback", "us_walkfront", "us_walkleft", "us_walkright", "us_walk_hurt",
			"us_walk_aim", "us_walk_crouch"};
		for (const char* w : walks)
			table.add(std::string("data/anim/") + w + ".bdae");
		unsigned seed = 7;
		while (table.count() < Entries)
		{
			seed = seed * 1664525u + 1013904223u;
			const int i = table.count();
			const std::string name = "obj" + std::to_string(seed % 97) + "_part" + std::to_string(i) + ".bdae";
			table.add("data/f" + std::to_string(i % 50) + "/" + name);
			if (i % 5 == 0)
			{
				c.names.push_back(kvtest::ResourceTableWriter::shortNameOf(name));
				c.prefixes.push_back(c.names.back().substr(0, c.names.back().size() - 5));
			}
		}
		writeFile(c, "data/Res.array", table.build());

		// four states, each with two transitions of six-token conditions that read
		// every token and never hold
		kvtest::StateDataWriter states;
		for (int s = 0; s < 4; ++s)
			states.add({{2, 7, 12, 1000249, 0, 250, (s + 1) % 4}, {3, 4, 13, 249, 0, 250, (s + 2) % 4}});
		writeFile(c, "data/state/objects.bin", states.build());

		kvtest::LanguageFileWriter language;
		for (int t = 0; t < Tables; ++t)
		{
			language.table("table" + std::to_string(t));
			for (int i = 0; i < StringsPerTable; ++i)
				language.string("key_" + std::to_string(i),
					kvtest::LanguageFileWriter::text8("The text of string " + std::to_string(i) + " in its table"));
		}
		writeFile(c, "data/text/text_en_lang", language.build());

		c.app = new ContentApplication();
		c.app->InitRiruPre(nullptr, 0, 0, 320, 480);
		FileManager::Init();
		return c;
	}();
	return c;
}

class Owner : public StateAutomat::Interface
{
};

struct MachineSet
{
	MachineSet()
	{
		for (int i = 0; i < Machines; ++i)
		{
			All.push_back(new StateAutomat(Callbacks, nullptr));
			All.back()->Load(0);
			All.back()->Enter(true);
		}
	}
	~MachineSet()
	{
		for (StateAutomat* m : All)
			delete m;
	}
	void frame()
	{
		for (StateAutomat* m : All)
			m->Update(30);
	}
	Owner Callbacks;
	std::vector<StateAutomat*> All;
};

int lookups()
{
	int sum = 0;
	for (const std::string& n : content().names)
		sum += FileManager::s_mgr->_GetId(n.c_str());
	return sum;
}

int prefixLookups()
{
	int sum = 0;
	for (const std::string& p : content().prefixes)
		sum += FileManager::s_mgr->_GetShortestIdFromPrefix(p.c_str());
	return sum;
}

int prefixListing()
{
	int ids[32];
	return FileManager::s_mgr->_GetResIdsFromDvdFolderAndPrefix("data/anim", "us_walk", ids, 32);
}

int folderListing()
{
	int ids[128];
	return FileManager::s_mgr->_GetResIdsFromDvdFolder("data/f7", ids, 128);
}

void loadLanguage()
{
	StringMgr strings(0);
	strings.SetLanguage(LANGUAGE_EN);
	benchmark::DoNotOptimize(strings.GetTableCount());
}

void BM_GetId(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(lookups());
	state.SetItemsProcessed(state.iterations() * (int64_t)content().names.size());
}

void BM_ShortestIdFromPrefix(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(prefixLookups());
	state.SetItemsProcessed(state.iterations() * (int64_t)content().prefixes.size());
}

void BM_FolderListingByPrefix(benchmark::State& state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(prefixListing());
	state.SetItemsProcessed(state.iterations());
}

void BM_MachineUpdates(benchmark::State& state)
{
	MachineSet set;
	for (auto _ : state)
		set.frame();
	state.SetItemsProcessed(state.iterations() * Machines);
}

void BM_LanguageLoad(benchmark::State& state)
{
	for (auto _ : state)
		loadLanguage();
	state.SetItemsProcessed(state.iterations() * Tables * StringsPerTable);
}

BENCHMARK(BM_GetId);
BENCHMARK(BM_ShortestIdFromPrefix);
BENCHMARK(BM_FolderListingByPrefix);
BENCHMARK(BM_MachineUpdates);
BENCHMARK(BM_LanguageLoad)->Unit(benchmark::kMillisecond);

int countInstructions()
{
	auto measure = [](const std::string& name, size_t count, const std::function<void()>& f) {
		f(); // warm
		CALLGRIND_ZERO_STATS;
		CALLGRIND_START_INSTRUMENTATION;
		f();
		CALLGRIND_STOP_INSTRUMENTATION;
		// the dump's name must outlive the request
		const std::string dump = name + "_x" + std::to_string(count);
		CALLGRIND_DUMP_STATS_AT(dump.c_str());
	};
	measure("get_id", content().names.size(), [] { benchmark::DoNotOptimize(lookups()); });
	measure("shortest_prefix", content().prefixes.size(), [] { benchmark::DoNotOptimize(prefixLookups()); });
	measure("listing_by_prefix", 1, [] { benchmark::DoNotOptimize(prefixListing()); });
	measure("listing_100_files", 1, [] { benchmark::DoNotOptimize(folderListing()); });
	MachineSet set;
	measure("machine_update", Machines, [&] { set.frame(); });
	measure("string_load", Tables * StringsPerTable, loadLanguage);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	content(); // written before any timing starts
	int result = 0;
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		result = countInstructions();
	else
	{
		benchmark::Initialize(&argc, argv);
		benchmark::RunSpecifiedBenchmarks();
		benchmark::Shutdown();
	}
	FileManager::Destroy();
	delete content().app;
	for (const std::string& f : content().files)
		std::remove(f.c_str());
	for (const char* d : {"data/state", "data/text", "data"})
		std::remove(d);
	std::remove(content().folder.c_str());
	return result;
}

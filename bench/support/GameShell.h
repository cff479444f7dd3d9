// The game application for the game's 2D benchmarks: a temporary content
// folder as the working folder, a resource table of the files a benchmark
// writes, and the application on a CountingDevice.
#ifndef KV_BENCH_SUPPORT_GAMESHELL_H_INCLUDED
#define KV_BENCH_SUPPORT_GAMESHELL_H_INCLUDED

#include "bench/support/CountingDevice.h"
#include "game/app/Application.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/GameState.h"
#include "game/io/FileManager.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kvbench
{

class GameShell
{
public:
	//! files: (resource id, path, bytes) in increasing id order; -1 adds at the next id.
	struct File
	{
		int id;
		std::string path;
		std::string bytes;
	};

	explicit GameShell(const std::vector<File>& files)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		Folder = kvtest::makeTempDir();
		if (chdir(Folder.c_str()) != 0)
			std::perror("chdir");
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", Folder.c_str());
		mkdir("data", 0755);
		kvtest::ResourceTableWriter table;
		for (const File& f : files)
		{
			if (f.id < 0)
				table.add(f.path);
			else
				table.at(f.id, f.path);
			kvtest::writeFileBytes(f.path, f.bytes);
		}
		kvtest::writeFileBytes("data/Res.array", table.build());
		// the game's factory makes the device open files as resources
		Factory = new CustomRuvFactory();
		Device = new CountingDevice();
		App = new Shell();
		App->InitRiruPre(Device, 0, 0, 320, 480);
		FileManager::Init();
	}
	~GameShell()
	{
		delete App;
		FileManager::Destroy();
		delete Factory;
		ruv::CRuvFactory::s_instance = nullptr;
		kvtest::removeTree(Folder);
	}
	GameShell(const GameShell&) = delete;
	GameShell& operator=(const GameShell&) = delete;

	uint64_t Images() const { return Device->Driver->Images; }

	class Shell : public Application
	{
	public:
		GameState* GetCurrentState() override { return nullptr; }
	};

	std::string Folder;
	CustomRuvFactory* Factory;
	CountingDevice* Device;
	Shell* App;
};

} // namespace kvbench

#endif

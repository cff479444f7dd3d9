// Shared by the game data fuzz targets: a temporary content folder as the
// working directory, with the application's file system on it and a resource
// table of a few files that each run rewrites with its input.
#ifndef KV_FUZZ_GAMECONTENTFUZZ_H_INCLUDED
#define KV_FUZZ_GAMECONTENTFUZZ_H_INCLUDED

#include "fuzz/TempFolder.h"
#include "game/app/Application.h"
#include "game/app/GameState.h"
#include "game/io/FileManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kvfuzz
{

//! The application base with no states of its own: paths and the file system.
class ContentApplication : public Application
{
public:
	GameState* GetCurrentState() override { return nullptr; }
};

class GameContent
{
public:
	//! The resources "data/r0" to "data/r<Count - 1>" (ids 0 to Count - 1) and
	//! the English language file "data/text_en_lang".
	static GameContent& get()
	{
		static GameContent content;
		return content;
	}

	//! Writes bytes at a path relative to the content folder.
	void write(const std::string& path, const uint8_t* data, size_t size)
	{
		FILE* f = std::fopen(path.c_str(), "wb");
		if (!f)
			std::abort();
		if (size)
			std::fwrite(data, 1, size, f);
		std::fclose(f);
	}

	static const int Count = 3;

private:
	GameContent()
	{
		const std::string dir = kvfuzz::makeTempFolder("/tmp/kvfuzz-XXXXXX");
		if (dir.empty() || chdir(dir.c_str()) != 0)
			std::abort();
		mkdir("data", 0755);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", dir.c_str());
		std::string table("\0\0\0", 3);
		table += (char)(Count + 1);
		for (int i = 0; i <= Count; ++i)
		{
			const std::string name = i < Count ? "r" + std::to_string(i) : "text_en_lang";
			const std::string path = "data/" + name;
			table += std::string("\0\0\0", 3) + (char)path.size() + path;
			table += std::string("\0\0\0", 3) + (char)name.size() + name;
		}
		write("data/Res.array", (const uint8_t*)table.data(), table.size());
		App = new ContentApplication();
		App->InitRiruPre(nullptr, 0, 0, 320, 480);
		FileManager::Init();
	}

	ContentApplication* App;
};

} // namespace kvfuzz

#endif

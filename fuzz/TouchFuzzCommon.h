// Shared by the touch-control and sprite fuzz targets: a temporary content
// folder as the working directory with a resource table of a control tree
// (id 0), control states (id 1), a sprite "fz_sprite" (id 2) and its image
// "fz_tga" (id 3), and the game application on a device with the null video
// driver, so that pictures are painted through a driver.
#ifndef KV_FUZZ_TOUCHFUZZCOMMON_H_INCLUDED
#define KV_FUZZ_TOUCHFUZZCOMMON_H_INCLUDED

#include "engine/device/VezirariDevice.h"
#include "engine/video/EDriverTypes.h"
#include "fuzz/TempFolder.h"
#include "game/app/Application.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/GameState.h"
#include "game/io/FileManager.h"
#include "game/input/TouchScreenRiruPre.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kvfuzz
{

class TouchContent
{
public:
	static TouchContent& get()
	{
		static TouchContent content;
		return content;
	}

	void write(const char* path, const uint8_t* data, size_t size)
	{
		FILE* f = std::fopen(path, "wb");
		if (!f)
			std::abort();
		if (size)
			std::fwrite(data, 1, size, f);
		std::fclose(f);
	}

	//! Drops what earlier runs loaded, so that each run reads its own bytes.
	void reset()
	{
		FileManager::Destroy();
		FileManager::Init();
	}

	Application* App;

private:
	class Shell : public Application
	{
	public:
		GameState* GetCurrentState() override { return nullptr; }
	};

	TouchContent()
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		setenv("SDL_AUDIODRIVER", "dummy", 0);
		const std::string dir = kvfuzz::makeTempFolder("/tmp/kvfuzz-touch-XXXXXX");
		if (dir.empty() || chdir(dir.c_str()) != 0)
			std::abort();
		mkdir("data", 0755);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", dir.c_str());
		const char* paths[] = {"data/r0", "data/r1", "data/fz.sprite", "data/fz.tga"};
		const char* names[] = {"r0", "r1", "fz_sprite", "fz_tga"};
		std::string table("\0\0\0\4", 4);
		for (int i = 0; i < 4; ++i)
		{
			table += std::string("\0\0\0", 3) + (char)std::strlen(paths[i]) + paths[i];
			table += std::string("\0\0\0", 3) + (char)std::strlen(names[i]) + names[i];
		}
		write("data/Res.array", (const uint8_t*)table.data(), table.size());
		// an uncompressed 24-bit image of 64 by 64 pixels
		std::string tga(18, '\0');
		tga[2] = 2;
		tga[12] = 64;
		tga[14] = 64;
		tga[16] = 24;
		tga[17] = 0x20;
		tga += std::string(64 * 64 * 3, '\x7F');
		write("data/fz.tga", (const uint8_t*)tga.data(), tga.size());
		for (const char* p : {"data/r0", "data/r1", "data/fz.sprite"})
			write(p, nullptr, 0);
		// the game's factory makes the device open files as resources
		new CustomRuvFactory();
		ruv::VezirariDevice* device = ruv::createDevice(ruv::video::EDT_NULL,
			ruv::core::dimension2d<ruv::s32>(480, 320), 16, false, false, false, nullptr);
		App = new Shell();
		App->InitRiruPre(device, 0, 0, 320, 480);
		FileManager::Init();
	}
};

} // namespace kvfuzz

#endif

#ifndef KV_TESTS_GAME_SUPPORT_GAMECONTENT_H_INCLUDED
#define KV_TESTS_GAME_SUPPORT_GAMECONTENT_H_INCLUDED

// A temporary content folder as the working directory, with the application's
// platform file system on it (so resource paths are formed as on the phone),
// and the game log captured.

#include "game/app/Application.h"
#include "game/app/GameState.h"
#include "game/io/FileManager.h"
#include "game/io/FileStream.h"
#include "game/memory/Logger.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameDataWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kvtest
{

//! The application base with no states of its own: paths and the file system.
class ContentApplication : public Application
{
public:
	GameState* GetCurrentState() override { return nullptr; }
};

class GameContent : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Logged().clear();
		logger::register_log_callback(capture);
		ASSERT_NE(getcwd(OldDir, sizeof(OldDir)), nullptr);
		Dir = makeTempDir();
		ASSERT_FALSE(Dir.empty());
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", Dir.c_str());
		App = new ContentApplication();
		App->InitRiruPre(nullptr, 0, 0, 320, 480);
	}

	void TearDown() override
	{
		FileManager::Destroy();
		delete App;
		logger::register_log_callback(nullptr);
		EXPECT_EQ(chdir(OldDir), 0);
		removeTree(Dir);
	}

	//! Writes a file at a path relative to the content folder, making its folders.
	static void write(const std::string& path, const std::string& bytes)
	{
		for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
			mkdir(path.substr(0, slash).c_str(), 0755);
		writeFileBytes(path, bytes);
	}

	//! The packed copy's name of a path listed in the resource table.
	std::string packedName(const std::string& listedPath) const
	{
		const std::string full = std::string(recieved_string) + listedPath;
		return "data/" + std::to_string(FileStream::fletcher32((const unsigned char*)full.data(), (int)full.size()))
			+ ".obfs";
	}

	//! Writes only the packed copy of a listed resource.
	void writePacked(const std::string& listedPath, const std::string& bytes, bool endMarker = false)
	{
		write(packedName(listedPath), packedFile(bytes, endMarker));
	}

	//! Writes the resource table and starts the resource manager on it.
	static void startTable(const ResourceTableWriter& table)
	{
		write("data/Res.array", table.build());
		FileManager::Init();
	}

	static bool loggedContaining(const std::string& part)
	{
		for (const std::string& line : Logged())
			if (line.find(part) != std::string::npos)
				return true;
		return false;
	}

	static std::vector<std::string>& Logged()
	{
		static std::vector<std::string> lines;
		return lines;
	}

	std::string Dir;
	ContentApplication* App = nullptr;

private:
	static void capture(logger::log_type, const char* text) { Logged().push_back(text); }

	char OldDir[1024];
};

} // namespace kvtest

#endif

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
#include "game/net/Comms.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/BitmapFontWriter.h"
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
	GameState* GetCurrentState() override { return State; }
	//! Hands the application a transport of the test's (it deletes it).
	void SetTransport(Comms* transport)
	{
		delete Transport;
		Transport = transport;
	}
	GameState* State = nullptr;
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

	//! The menus' resources: the front-end movie at 3151, DejaVu Sans as the
	//! default font 412 and, under another name, as the Japanese and Russian
	//! font 413, the ".fnt" bitmap font "Pixel" ("pixel_ttf", the letters A to
	//! C), and the given entries between the fonts and the movie. The table
	//! goes on with the caller's entries.
	static void writeMenuResources(ResourceTableWriter& table, const std::string& movie,
		const std::vector<std::pair<int, std::string>>& between = {})
	{
		table.at(MenuFontId, "data/fonts/dejavu.ttf").at(LanguageFontId, "data/fonts/dejavu_lang.ttf");
		table.add("data/fonts/pixel.fnt", "pixel_ttf");
		for (const auto& entry : between)
			table.at(entry.first, entry.second);
		table.at(MenuMovieId, "data/menus/front.swf");
		write("data/menus/front.swf", movie);
		mkdir("data/fonts", 0755);
		EXPECT_EQ(symlink(DejaVuSans, "data/fonts/dejavu.ttf"), 0);
		EXPECT_EQ(symlink(DejaVuSans, "data/fonts/dejavu_lang.ttf"), 0);
		BitmapFont pixel;
		for (int i = 0; i < 3; ++i)
		{
			BitmapFontGlyph g;
			g.right = 8;
			g.pixels.assign(64, 0xFFFFFFFFu);
			pixel.glyphs.push_back(g);
		}
		write("data/fonts/pixel.fnt", bitmapFontFile(pixel));
	}

	static constexpr int MenuFontId = 412;
	static constexpr int LanguageFontId = 413;
	static constexpr int MenuMovieId = 3151;
	static constexpr const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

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

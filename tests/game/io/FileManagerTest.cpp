#include "game/io/FileManager.h"
#include "tests/game/support/GameContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using kvtest::GameContent;
using kvtest::ResourceTableWriter;

class FileManagerTest : public GameContent
{
protected:
	FileManager& mgr() { return *FileManager::s_mgr; }
	std::vector<int> list(const char* folder, const char* prefix = nullptr, int capacity = 64)
	{
		std::vector<int> ids(64, -7);
		const int n = prefix ? mgr()._GetResIdsFromDvdFolderAndPrefix(folder, prefix, ids.data(), capacity)
							 : mgr()._GetResIdsFromDvdFolder(folder, ids.data(), capacity);
		EXPECT_EQ(ids[n], -7);
		ids.resize(n);
		return ids;
	}
};

ResourceTableWriter gameTable()
{
	ResourceTableWriter t;
	t.add("data/ui/Menu.SWF");                       // 0
	t.add("data/anim/us_walkback.bdae");             // 1
	t.add("data/anim/us_walkfront.bdae");            // 2
	t.add("data/anim/us_walk.bdae");                 // 3
	t.add("data/anim/us_walk.BDAE", "us_walk_bdaf"); // 4
	t.add("data/audio/sfx/sfx_zap.wav");             // 5
	t.add("data/audio/sfx/mus_theme.ogg");           // 6
	t.add("data/audio/sfx/extra/sfx_deep.wav");      // 7
	t.add("data/audio/sfx2/sfx_other.wav");          // 8
	t.add("root.txt");                               // 9
	t.at(1619, "data/state/app_states.bin");
	return t;
}

TEST_F(FileManagerTest, LooksUpIdsNamesAndPaths)
{
	startTable(gameTable());
	ASSERT_NE(FileManager::s_mgr, nullptr);
	EXPECT_EQ(mgr()._GetNumMappings(), 1620);
	EXPECT_STREQ(mgr()._GetName(0), "menu_swf");
	EXPECT_STREQ(mgr()._GetDvdName(5), "data/audio/sfx/sfx_zap.wav");
	EXPECT_STREQ(mgr()._GetMapping(9)->shortName, "root_txt");
	EXPECT_EQ(mgr()._GetId("app_states_bin"), 1619);
	EXPECT_EQ(mgr()._GetId("menu_swf"), 0);
	EXPECT_EQ(mgr()._GetId("us_walk"), -1);
	EXPECT_EQ(mgr()._GetId("zzzz"), -1);
	EXPECT_EQ(mgr()._GetIdFromDvdName("data/anim/us_walk.bdae"), 3);
	EXPECT_EQ(mgr()._GetIdFromDvdName("us_walk.bdae"), -1);

	EXPECT_EQ(mgr()._GetShortestIdFromPrefix("us_walk"), 3);
	// of two equally long candidates the one that sorts first
	EXPECT_EQ(mgr()._GetShortestIdFromPrefix("us_walk_"), 3);
	EXPECT_EQ(mgr()._GetShortestIdFromPrefix("us_walkf"), 2);
	EXPECT_EQ(mgr()._GetShortestIdFromPrefix("xx"), -1);

	char folder[256];
	EXPECT_STREQ(mgr()._GetDvdFolder(0, folder, sizeof(folder)), "data/ui");
	EXPECT_STREQ(mgr()._GetDvdFolder(7, folder, sizeof(folder)), "data/audio/sfx/extra");
	EXPECT_STREQ(mgr()._GetDvdFolder(9, folder, sizeof(folder)), "");
	char small[6] = "#####";
	EXPECT_STREQ(mgr()._GetDvdFolder(7, small, 5), "data");
	EXPECT_EQ(small[5], 0);
}

TEST_F(FileManagerTest, ShortNamesLowerLettersAndTurnDotsIntoUnderscores)
{
	char name[] = "Menu.SWF_1-x.\xC9t\xE9";
	FileManager::StringToShortName(name);
	EXPECT_STREQ(name, "menu_swf_1-x_\xC9t\xE9");
}

TEST_F(FileManagerTest, ListsTheFilesDirectlyInAFolderInShortNameOrder)
{
	startTable(gameTable());
	EXPECT_EQ(mgr()._GetResIdsFromDvdFolder("data/audio/sfx", nullptr, 0), 2);
	EXPECT_EQ(list("data/audio/sfx"), (std::vector<int>{6, 5}));
	EXPECT_EQ(list("data/audio/sfx2"), (std::vector<int>{8}));
	EXPECT_EQ(list("data/audio"), std::vector<int>());
	EXPECT_EQ(list(""), (std::vector<int>{9}));
	EXPECT_EQ(list("data/nothing"), std::vector<int>());
	EXPECT_EQ(list("data/anim", "us_walk"), (std::vector<int>{3, 4, 1, 2}));
	EXPECT_EQ(list("data/anim", "us_walkb"), (std::vector<int>{1}));
	EXPECT_EQ(mgr()._GetResIdsFromDvdFolderAndPrefix("data/anim", "us_", nullptr, 0), 4);

	// the array's capacity bounds what is written
	EXPECT_EQ(list("data/anim", "us_walk", 2), (std::vector<int>{3, 4}));
	EXPECT_EQ(list("data/audio/sfx", nullptr, 1), (std::vector<int>{6}));
	EXPECT_EQ(list("data/audio/sfx", nullptr, 0), std::vector<int>());

	const FileManager::Folder& sfx = mgr()._GetFolder("data/audio/sfx");
	ASSERT_EQ(sfx.folders.size(), 1u);
	EXPECT_EQ(std::string(sfx.folders[0].name, sfx.folders[0].nameLength), "extra");
	const FileManager::Folder& audio = mgr()._GetFolder("data/audio");
	ASSERT_EQ(audio.folders.size(), 2u);
	EXPECT_EQ(audio.folders[0].nameLength, 3);
	EXPECT_EQ(audio.folders[1].nameLength, 4);
}

TEST_F(FileManagerTest, LoadsAreSharedUntilTheLastUnload)
{
	ResourceTableWriter t = gameTable();
	t.add("data/packed.bin");
	startTable(t);
	write("data/ui/Menu.SWF", "movie bytes");
	writePacked("data/packed.bin", "unpacked bytes");

	int size = 0;
	void* a = mgr()._Load(0, &size);
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(std::string((const char*)a, size), "movie bytes");
	EXPECT_EQ(mgr()._Load(0, nullptr), a);
	EXPECT_EQ(mgr()._GetFileSize(0), 11);
	mgr()._Unload(a);
	int other = 0;
	void* p = mgr()._Load(1620, &other);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(std::string((const char*)p, other), "unpacked bytes");
	mgr()._Unload(p);

	EXPECT_EQ(mgr()._Debug_GetLoadedRessourcesCount(), 2);
	int ids[4];
	EXPECT_EQ(mgr()._Debug_GetLoadedRessources(ids), 2);
	EXPECT_EQ(ids[1], 1620);
	mgr()._Unload(a);
	mgr()._Unload(a);
	mgr()._Unload((void*)nullptr);
	EXPECT_EQ(mgr()._GetFileSize(0), 11);
	mgr()._Debug_ClearLoadedRessources();
	EXPECT_EQ(mgr()._Debug_GetLoadedRessourcesCount(), 0);

	// unloading by id at count 0 is ignored; a missing file takes no reference
	mgr()._Unload(0);
	EXPECT_EQ(mgr()._Load(2, &size), nullptr);
	EXPECT_EQ(size, 0);
	write("data/anim/us_walkfront.bdae", "late");
	void* late = mgr()._Load(2, &size);
	ASSERT_NE(late, nullptr);
	EXPECT_EQ(size, 4);
	mgr()._Unload(2);
}

TEST_F(FileManagerTest, IdsOutsideTheTableAnswerNothingAndAreLogged)
{
	startTable(gameTable());
	char folder[16] = "x";
	int size = 3;
	for (int id : {-1, 1620, 1 << 30})
	{
		Logged().clear();
		EXPECT_EQ(mgr()._GetName(id), nullptr);
		EXPECT_EQ(mgr()._GetDvdName(id), nullptr);
		EXPECT_EQ(mgr()._GetMapping(id), nullptr);
		EXPECT_EQ(mgr()._GetFileSize(id), 0);
		EXPECT_EQ(mgr()._GetDvdFolder(id, folder, sizeof(folder)), nullptr);
		EXPECT_EQ(mgr()._Load(id, &size), nullptr);
		EXPECT_EQ(size, 0);
		mgr()._Unload(id);
		EXPECT_EQ(Logged().size(), 7u);
	}
}

TEST_F(FileManagerTest, AnEmptyTableAnswersEveryLookupWithNothing)
{
	startTable(ResourceTableWriter());
	EXPECT_EQ(mgr()._GetNumMappings(), 0);
	EXPECT_EQ(mgr()._GetId("a"), -1);
	EXPECT_EQ(mgr()._GetShortestIdFromPrefix(""), -1);
	EXPECT_EQ(mgr()._GetResIdsFromDvdFolder("", nullptr, 0), 0);
	EXPECT_TRUE(mgr()._GetFolder("").folders.empty());
}

TEST_F(FileManagerTest, ThePackedCopyOfTheTableIsReadWhenTheFileIsAbsent)
{
	writePacked("data/Res.array", gameTable().build());
	FileManager::Init();
	EXPECT_EQ(mgr()._GetId("app_states_bin"), 1619);
}

TEST_F(FileManagerTest, DamagedTablesAreRefused)
{
	const std::string good = gameTable().build();
	std::string overlong = good;
	overlong[4] = 0x7F; // the first path's length
	std::string emptyName = ResourceTableWriter().add("a/b.txt", "x").build();
	emptyName[emptyName.size() - 2] = 0; // the short name's length becomes 0
	emptyName.resize(emptyName.size() - 1);
	std::string deep;
	for (int i = 0; i < 65; ++i)
		deep += "d/";
	const std::string cases[] = {
		std::string(),
		good.substr(0, 3),
		good.substr(0, good.size() - 1),
		std::string("\xFF\xFF\xFF\xFF", 4),
		std::string("\x10\0\0\0", 4) + good.substr(4),
		overlong,
		emptyName,
		ResourceTableWriter().add(deep + "f.bin").build(),
	};
	for (const std::string& bytes : cases)
		EXPECT_EQ(FileManager::FromBlock(bytes.data(), (int)bytes.size()), nullptr) << bytes.size();

	FileManager* ok = FileManager::FromBlock(good.data(), (int)good.size());
	ASSERT_NE(ok, nullptr);
	EXPECT_EQ(ok->_GetNumMappings(), 1620);
	delete ok;
}

TEST_F(FileManagerTest, TheProgramStopsWithoutItsTable)
{
	EXPECT_EXIT(FileManager::Init(), ::testing::ExitedWithCode(1), "cannot read the resource table");
	write("data/Res.array", std::string("\0\0\0\x05", 4));
	EXPECT_EXIT(FileManager::Init(), ::testing::ExitedWithCode(1), "cannot read the resource table");
}

} // namespace

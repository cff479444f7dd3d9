#include "engine/io/CFileSystem.h"
#include "engine/io/CZipReader.h"
#include "engine/io/IFileList.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace ruv;
using namespace ruv::io;

namespace
{
class FileSystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		ASSERT_FALSE(Dir.empty());
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		fs = createFileSystem();
	}
	void TearDown() override
	{
		fs->drop();
		EXPECT_EQ(chdir("/"), 0);
		kvtest::removeTree(Dir);
	}

	std::string read(const char* name)
	{
		IReadFile* f = fs->createAndOpenFile(name);
		if (!f)
			return "<null>";
		std::string s(static_cast<size_t>(f->getSize()), '\0');
		const s32 n = s.empty() ? 0 : f->read(&s[0], static_cast<u32>(s.size()));
		s.resize(n > 0 ? static_cast<size_t>(n) : 0);
		f->drop();
		return s;
	}

	std::string Dir;
	IFileSystem* fs = nullptr;
};
} // namespace

TEST_F(FileSystemTest, SearchesZipThenPakThenFoldersThenPlainFiles)
{
	kvtest::writeFileBytes("first.zip", kvtest::ZipWriter().stored("shared", "zip1").stored("zip2only", "x").build());
	kvtest::writeFileBytes("second.zip", kvtest::ZipWriter().stored("shared", "zip2").stored("zip2only", "zip2").build());
	kvtest::writeFileBytes("a.pak", kvtest::PakWriter().add("shared", "pak").add("pakonly", "pak").build());
	mkdir("folder", 0755);
	kvtest::writeFileBytes("folder/shared", "folder");
	kvtest::writeFileBytes("folder/pakonly", "folder");
	kvtest::writeFileBytes("folder/folderonly", "folder");
	kvtest::writeFileBytes("plainonly", "plain");
	kvtest::writeFileBytes("shared", "plain");

	ASSERT_TRUE(fs->addZipFileArchive("first.zip"));
	ASSERT_TRUE(fs->addZipFileArchive("second.zip"));
	ASSERT_TRUE(fs->addPakFileArchive("a.pak"));
	ASSERT_TRUE(fs->addFolderFileArchive("folder"));

	EXPECT_EQ(read("shared"), "zip1");
	EXPECT_EQ(read("zip2only"), "x");
	EXPECT_EQ(read("pakonly"), "pak");
	EXPECT_EQ(read("folderonly"), "folder");
	EXPECT_EQ(read("plainonly"), "plain");
	EXPECT_EQ(read("nowhere"), "<null>");

	for (const char* name : {"shared", "pakonly", "folderonly", "plainonly"})
		EXPECT_TRUE(fs->existFile(name)) << name;
	EXPECT_TRUE(fs->existFile(core::stringc("shared")));
	EXPECT_FALSE(fs->existFile("nowhere"));
}

TEST_F(FileSystemTest, MountingFailsOnlyForMissingFiles)
{
	EXPECT_FALSE(fs->addZipFileArchive("missing.zip"));
	EXPECT_FALSE(fs->addPakFileArchive("missing.pak"));
	EXPECT_TRUE(fs->addFolderFileArchive("missing-folder"));
	kvtest::writeFileBytes("notzip", "plain text");
	EXPECT_TRUE(fs->addZipFileArchive("notzip"));
	EXPECT_TRUE(fs->addPakFileArchive("notzip"));
	EXPECT_EQ(read("notzip"), "plain text");
}

TEST_F(FileSystemTest, FolderArchivePrefixesItsPath)
{
	mkdir("data", 0755);
	kvtest::writeFileBytes("data/x.txt", "x");
	CUnZipReader folder(fs, "data", true, true);
	IReadFile* f = folder.openFile("x.txt");
	ASSERT_NE(f, nullptr);
	EXPECT_STREQ(f->getFileName(), "x.txt");
	f->drop();
	EXPECT_EQ(folder.findFile("x.txt"), 1);
	EXPECT_EQ(folder.findFile("y.txt"), -1);
	EXPECT_EQ(folder.openFile("X.TXT"), nullptr); // no case folding on disk

	CUnZipReader slash(fs, "data/", true, true);
	EXPECT_EQ(slash.findFile("x.txt"), 1);

	// an empty folder name means the root
	CUnZipReader root(fs, "", true, true);
	const std::string fromRoot = Dir.substr(1) + "/data/x.txt";
	EXPECT_EQ(root.findFile(fromRoot.c_str()), 1);
}

TEST_F(FileSystemTest, MemoryAndWriteFiles)
{
	char block[4] = {'a', 'b', 'c', 'd'};
	EXPECT_EQ(fs->createMemoryReadFile(nullptr, 4, "m", false), nullptr);
	IReadFile* m = fs->createMemoryReadFile(block, 4, "m", false);
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->getSize(), 4);
	m->drop();

	IWriteFile* w = fs->createAndWriteFile("out.bin");
	ASSERT_NE(w, nullptr);
	w->write("data", 4);
	w->drop();
	EXPECT_EQ(read("out.bin"), "data");
}

TEST_F(FileSystemTest, WorkingDirectoryIsReadOnlyHere)
{
	char cwd[1024];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	EXPECT_STREQ(fs->getWorkingDirectory(), cwd);
	EXPECT_FALSE(fs->changeWorkingDirectoryTo("/"));
	EXPECT_STREQ(fs->getWorkingDirectory(), cwd);
}

TEST_F(FileSystemTest, PathHelpers)
{
	struct DirCase
	{
		const char* in;
		const char* out;
	} dirs[] = {{"a/b/c.txt", "a/b"}, {"dir/", "dir"}, {"/x", ""}, {"file", "."}, {"a\\b/c", "a\\b"}, {"a/b\\c", "a/b"}};
	for (const DirCase& c : dirs)
		EXPECT_STREQ(fs->getFileDir(c.in).c_str(), c.out) << c.in;

	struct BaseCase
	{
		const char* in;
		bool keepExtension;
		const char* out;
	} bases[] = {
		{"dir/file.tar.gz", false, "file.tar"},
		{"dir/file.tar.gz", true, "file.tar.gz"},
		{"c\\d.e", false, "d"},
		{"noext", false, "noext"},
		{"x/", true, ""},
		{"x/.txt", false, ""},
		{"file.txt", false, "file"},
		{".txt", false, ""},
		{"a.b/c", false, "c"},
		{"a.b\\c", false, "c"},
	};
	for (const BaseCase& c : bases)
		EXPECT_STREQ(fs->getFileBasename(c.in, c.keepExtension).c_str(), c.out) << c.in << " " << c.keepExtension;

	EXPECT_STREQ(fs->getAbsolutePath("does/not/exist").c_str(), "does/not/exist");
	kvtest::writeFileBytes("real", "");
	char resolved[4100];
	ASSERT_NE(realpath((Dir + "/real").c_str(), resolved), nullptr);
	EXPECT_STREQ(fs->getAbsolutePath("./real").c_str(), resolved);
}

TEST_F(FileSystemTest, FileListSortsFoldersFirstIgnoringCase)
{
	kvtest::writeFileBytes("b", "bb");
	kvtest::writeFileBytes("A", "a");
	mkdir("Z", 0755);
	IFileList* list = fs->createFileList();
	ASSERT_EQ(list->getFileCount(), 4u);
	const char* expected[] = {"..", "Z", "A", "b"};
	const bool isDir[] = {true, true, false, false};
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_STREQ(list->getFileName(i), expected[i]) << i;
		EXPECT_EQ(list->isDirectory(i), isDir[i]) << i;
	}
	char cwd[1024];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	EXPECT_EQ(std::string(list->getFullFileName(3)), std::string(cwd) + "/b");
	EXPECT_EQ(list->getFileName(4), nullptr);
	EXPECT_EQ(list->getFullFileName(4), nullptr);
	EXPECT_FALSE(list->isDirectory(4));
	list->drop();
}

TEST_F(FileSystemTest, FileListPutsTheShorterNameFirstAndHighBytesAfterAscii)
{
	for (const char* name : {"caf\xC3\xA9", "\xC3\xA9t\xC3\xA9", "cafe", "caf"})
		kvtest::writeFileBytes(name, "x");
	IFileList* list = fs->createFileList();
	ASSERT_EQ(list->getFileCount(), 5u);
	const char* expected[] = {"..", "caf", "cafe", "caf\xC3\xA9", "\xC3\xA9t\xC3\xA9"};
	for (u32 i = 0; i < 5; ++i)
		EXPECT_STREQ(list->getFileName(i), expected[i]) << i;
	list->drop();
}

TEST_F(FileSystemTest, AFolderDoesNotOpenAsAFile)
{
	// the kernel gives a folder's stream the largest offset there is for its end
	ASSERT_EQ(mkdir("folder", 0755), 0);
	EXPECT_EQ(fs->createAndOpenFile("folder"), nullptr);
	EXPECT_EQ(fs->createAndOpenFile(Dir.c_str()), nullptr);
	EXPECT_EQ(createReadFile("folder"), nullptr);
	EXPECT_FALSE(fs->addZipFileArchive("folder"));
	kvtest::writeFileBytes("folder/inside", "in");
	EXPECT_EQ(read("folder/inside"), "in");
}

TEST_F(FileSystemTest, FileListJoinsShortDirectoriesWithASeparator)
{
	ASSERT_EQ(chdir("/"), 0);
	IFileList* root = fs->createFileList();
	ASSERT_GE(root->getFileCount(), 2u);
	EXPECT_EQ(std::string(root->getFullFileName(1)), std::string("/") + root->getFileName(1));
	root->drop();

	// a three-character directory ("/ab") still gets its separator
	const std::string shortDir = "/kv" + std::to_string(getpid() % 10);
	if (mkdir(shortDir.c_str(), 0755) == 0)
	{
		ASSERT_EQ(chdir(shortDir.c_str()), 0);
		kvtest::writeFileBytes("x", "");
		IFileList* list = fs->createFileList();
		ASSERT_EQ(list->getFileCount(), 2u);
		EXPECT_EQ(std::string(list->getFullFileName(1)), shortDir + "/x");
		list->drop();
		EXPECT_EQ(chdir("/"), 0);
		kvtest::removeTree(shortDir);
	}
}

TEST_F(FileSystemTest, VanishedWorkingDirectoryGivesEmptyPathAndBareList)
{
	EXPECT_NE(std::string(fs->getWorkingDirectory()), "");
	mkdir("gone", 0755);
	ASSERT_EQ(chdir("gone"), 0);
	ASSERT_EQ(rmdir((Dir + "/gone").c_str()), 0);

	// getcwd fails now: no stale path is left in the shared buffer
	EXPECT_STREQ(fs->getWorkingDirectory(), "");
	IFileList* list = fs->createFileList();
	ASSERT_EQ(list->getFileCount(), 1u);
	EXPECT_STREQ(list->getFileName(0), "..");
	EXPECT_STREQ(list->getFullFileName(0), "..");
	list->drop();
}

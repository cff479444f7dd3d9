#include "engine/io/CPakReader.h"
#include "engine/io/IReadFile.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace ruv;
using namespace ruv::io;
using kvtest::PakWriter;

namespace
{
struct Mounted
{
	std::string bytes;
	IReadFile* file;
	CPakReader* pak;

	Mounted(const std::string& archive, bool foldCase = true, bool stripPaths = true)
		: bytes(archive)
	{
		file = createMemoryReadFile(bytes.empty() ? nullptr : &bytes[0], static_cast<long>(bytes.size()), "test.pak", false);
		pak = new CPakReader(file, foldCase, stripPaths);
	}
	~Mounted()
	{
		pak->drop();
		file->drop();
	}

	std::string read(const char* name)
	{
		IReadFile* f = pak->openFile(name);
		if (!f)
			return "<null>";
		std::string s(static_cast<size_t>(f->getSize()), '\0');
		const s32 n = s.empty() ? 0 : f->read(&s[0], static_cast<u32>(s.size()));
		s.resize(n > 0 ? static_cast<size_t>(n) : 0);
		f->drop();
		return s;
	}
};

std::string dirEntry(const std::string& name, uint32_t offset, uint32_t length)
{
	std::string e = name.substr(0, 56);
	e.resize(56, '\0');
	kvtest::putLE32(e, offset);
	kvtest::putLE32(e, length);
	return e;
}
} // namespace

TEST(PakArchive, ReadsEntriesByName)
{
	Mounted m(PakWriter().add("textures/Wall.png", "wall").add("a.txt", "A").add("empty", "").build());
	EXPECT_EQ(m.pak->getFileCount(), 3);
	EXPECT_EQ(m.read("wall.png"), "wall");
	EXPECT_EQ(m.read("A.TXT"), "A");
	EXPECT_EQ(m.read("empty"), "");
	EXPECT_EQ(m.read("missing"), "<null>");

	IReadFile* f = m.pak->openFile("x/wall.png");
	ASSERT_NE(f, nullptr);
	EXPECT_STREQ(f->getFileName(), "wall.png");
	f->drop();
}

TEST(PakArchive, TagMustBeginWithPA)
{
	const std::string body = PakWriter().add("a", "1").build().substr(4);
	EXPECT_EQ(Mounted("PAxy" + body).pak->getFileCount(), 1);
	EXPECT_EQ(Mounted("PK\x03\x04" + body).pak->getFileCount(), 0);
	EXPECT_EQ(Mounted("").pak->getFileCount(), 0);
	EXPECT_EQ(Mounted("PA").pak->getFileCount(), 0);
	CPakReader* none = new CPakReader(nullptr, true, true);
	EXPECT_EQ(none->getFileCount(), 0);
	none->drop();
}

TEST(PakArchive, DirectoryLengthCountsWholeEntries)
{
	std::string data = "DATA";
	std::string dir = dirEntry("one", 12, 4) + dirEntry("two", 12, 4);
	// directory at 16, after the data
	EXPECT_EQ(Mounted(kvtest::pakWithDirectory(16, 100, data + dir)).pak->getFileCount(), 1);
	EXPECT_EQ(Mounted(kvtest::pakWithDirectory(16, 128, data + dir)).pak->getFileCount(), 2);
	EXPECT_EQ(Mounted(kvtest::pakWithDirectory(16, 0, data + dir)).pak->getFileCount(), 0);
}

TEST(PakArchive, HostileDirectoriesAreCappedToTheFile)
{
	std::string data = "DATA";
	std::string dir = dirEntry("one", 12, 4);
	// a directory claiming millions of entries holds only what the file has room for
	Mounted over(kvtest::pakWithDirectory(16, 0xFFFFFFC0u, data + dir + "partial entry"));
	EXPECT_EQ(over.pak->getFileCount(), 1);
	EXPECT_EQ(over.read("one"), "DATA");

	// a directory past the end of the file gives no entries
	EXPECT_EQ(Mounted(kvtest::pakWithDirectory(0xFFFFFF00u, 64, data + dir)).pak->getFileCount(), 0);

	// entries pointing outside the file are cut to it
	Mounted clamp(kvtest::pakWithDirectory(16, 192,
		data + dirEntry("long", 14, 1000) + dirEntry("past", 0xFFFFFFF0u, 10) + dirEntry("zero", 12, 0)));
	EXPECT_EQ(clamp.read("long"), "TA" + dirEntry("long", 14, 1000).substr(0, 64) +
									  dirEntry("past", 0xFFFFFFF0u, 10) + dirEntry("zero", 12, 0));
	EXPECT_EQ(clamp.read("past"), "");
	EXPECT_EQ(clamp.read("zero"), "");
}

TEST(PakArchive, FullLengthNamesAndBackslashes)
{
	const std::string name56(56, 'q');
	Mounted m(PakWriter().add(name56 + "ignored", "full").add("dir\\b.txt", "B").build(), true, true);
	const s32 i = m.pak->findFile(name56.c_str());
	ASSERT_GE(i, 0);
	EXPECT_EQ(m.pak->getFileInfo(i)->fullName.size(), 56u);
	EXPECT_EQ(m.read("dir\\b.txt"), "<null>"); // the search is cut after its backslash
	Mounted keep(PakWriter().add("dir\\b.txt", "B").build(), true, false);
	EXPECT_EQ(keep.read("dir\\b.txt"), "B");
	EXPECT_EQ(keep.read("textures/dir\\b.txt"), "<null>");
}

TEST(PakArchive, DuplicatesAreKeptAndWindowsAreIndependent)
{
	Mounted m(PakWriter().add("a/same", "1111").add("b/same", "2222").add("other", "3333").build());
	EXPECT_EQ(m.pak->getFileCount(), 3);
	const std::string same = m.read("same");
	EXPECT_TRUE(same == "1111" || same == "2222");

	IReadFile* o = m.pak->openFile("other");
	IReadFile* s = m.pak->openFile("same");
	char buf[2];
	ASSERT_EQ(o->read(buf, 2), 2);
	EXPECT_EQ(std::string(buf, 2), "33");
	ASSERT_EQ(s->read(buf, 2), 2);
	ASSERT_EQ(o->read(buf, 2), 2);
	EXPECT_EQ(std::string(buf, 2), "33");
	o->drop();
	s->drop();
}

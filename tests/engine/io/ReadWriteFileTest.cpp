#include "engine/core/ruvMemory.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace ruv;
using namespace ruv::io;

namespace
{
class TempDir : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		ASSERT_FALSE(Dir.empty());
	}
	void TearDown() override { kvtest::removeTree(Dir); }
	std::string path(const char* name) const { return Dir + "/" + name; }

	std::string Dir;
};

std::string readAll(IReadFile* f)
{
	std::string s(static_cast<size_t>(f->getSize()), '\0');
	const s32 n = f->read(&s[0], static_cast<u32>(s.size()));
	s.resize(n > 0 ? static_cast<size_t>(n) : 0);
	return s;
}

std::string bytes100()
{
	std::string s;
	for (int i = 0; i < 100; ++i)
		s += static_cast<char>(i);
	return s;
}
} // namespace

using StdioFile = TempDir;

TEST_F(StdioFile, MissingOrUnnamedFilesDoNotOpen)
{
	EXPECT_EQ(createReadFile(""), nullptr);
	EXPECT_EQ(createReadFile(nullptr), nullptr);
	EXPECT_EQ(createReadFile(path("missing").c_str()), nullptr);
	EXPECT_EQ(createWriteFile("", false), nullptr);
	EXPECT_EQ(createWriteFile(path("no/such/folder/x").c_str(), false), nullptr);
}

TEST_F(StdioFile, ReadsAndKeepsTheSizeMeasuredAtOpen)
{
	kvtest::writeFileBytes(path("a"), "hello");
	IReadFile* f = createReadFile(path("a").c_str());
	ASSERT_NE(f, nullptr);
	EXPECT_EQ(f->getSize(), 5);
	EXPECT_STREQ(f->getFileName(), path("a").c_str());

	FILE* grow = fopen(path("a").c_str(), "ab");
	fputs(" world", grow);
	fclose(grow);
	EXPECT_EQ(f->getSize(), 5);

	char buf[4] = {};
	EXPECT_EQ(f->read(buf, 3), 3);
	EXPECT_EQ(std::string(buf, 3), "hel");
	EXPECT_EQ(f->getPos(), 3);
	EXPECT_TRUE(f->seek(-2, true));
	EXPECT_EQ(f->getPos(), 1);
	long pos = 99;
	EXPECT_EQ(f->getBuffer(&pos), nullptr);
	EXPECT_EQ(f->getExternalBuffer("x", &pos), nullptr);
	EXPECT_FALSE(f->isAllInMemory());
	f->drop();
}

TEST_F(StdioFile, WriteTruncatesOrAppends)
{
	kvtest::writeFileBytes(path("w"), "old");
	IWriteFile* w = createWriteFile(path("w").c_str(), true);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->getPos(), 0);
	EXPECT_EQ(w->write("+new", 4), 4);
	w->drop();
	IReadFile* r = createReadFile(path("w").c_str());
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(readAll(r), "old+new");
	r->drop();

	w = createWriteFile(path("w").c_str(), false);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->write("x", 1), 1);
	w->drop();
	r = createReadFile(path("w").c_str());
	EXPECT_EQ(readAll(r), "x");
	r->drop();
}

TEST(MemoryFile, ReadsAreCutAtTheEnd)
{
	std::string data = bytes100();
	IReadFile* f = createMemoryReadFile(&data[0], 100, "mem", false);
	ASSERT_TRUE(f->seek(95));
	char buf[10];
	EXPECT_EQ(f->read(buf, 10), 5);
	EXPECT_EQ(buf[0], 95);
	EXPECT_EQ(f->getPos(), 100);
	EXPECT_EQ(f->read(buf, 10), 0);
	f->drop();
}

TEST(MemoryFile, HugeCountsDoNotOverflowTheBoundsCheck)
{
	std::string data = bytes100();
	IReadFile* f = createMemoryReadFile(&data[0], 100, "mem", false);
	ASSERT_TRUE(f->seek(60));
	std::string buf(100, '\0');
	// position + count passes 2^31 here; the amount is still what is left
	EXPECT_EQ(f->read(&buf[0], 0xFFFFFFF0u), 40);
	EXPECT_EQ(buf[0], 60);
	EXPECT_EQ(f->getPos(), 100);
	f->drop();
}

TEST(MemoryFile, SeeksStayInsideTheBlock)
{
	std::string data = bytes100();
	IReadFile* f = createMemoryReadFile(&data[0], 100, "mem", false);
	struct Case
	{
		long from;
		long to;
		bool relative;
		bool ok;
		long after;
	} cases[] = {
		{10, 100, false, true, 100}, {10, 101, false, false, 10}, {10, -1, false, false, 10},
		{10, -11, true, false, 10},  {10, -10, true, true, 0},    {10, 90, true, true, 100},
		{10, 91, true, false, 10},   {10, 0x7fffffffL, true, false, 10},
	};
	for (const Case& c : cases)
	{
		ASSERT_TRUE(f->seek(c.from));
		EXPECT_EQ(f->seek(c.to, c.relative), c.ok) << c.to << (c.relative ? " relative" : "");
		EXPECT_EQ(f->getPos(), c.after) << c.to;
	}
	f->drop();
}

TEST(MemoryFile, GivesItsBlockInPlace)
{
	std::string data = bytes100();
	IReadFile* f = createMemoryReadFile(&data[0], 100, "mem", false);
	f->seek(40);
	long pos = 0;
	EXPECT_EQ(f->getBuffer(&pos), &data[0]);
	EXPECT_EQ(pos, 40);
	EXPECT_TRUE(f->isAllInMemory());
	EXPECT_STREQ(f->getFileName(), "mem");
	f->drop();
	// not owned: the block is still ours
	EXPECT_EQ(data[99], 99);
}

TEST(MemoryFile, FreesAnOwnedBlock)
{
	// the sanitizer's leak check fails this test if the block is not freed
	c8* block = new (EMH_DEFAULT) c8[64];
	IReadFile* f = createMemoryReadFile(block, 64, "owned", true);
	f->drop();
}

TEST(LimitFile, WindowIsBoundedAndPositionedFromItsStart)
{
	std::string data(300, '\0');
	for (size_t i = 0; i < data.size(); ++i)
		data[i] = static_cast<char>(i & 0x7F);
	IReadFile* base = createMemoryReadFile(&data[0], 300, "base", false);
	base->seek(200);
	IReadFile* w = createLimitReadFile("win", base, 50);
	EXPECT_EQ(w->getPos(), 0);
	EXPECT_EQ(w->getSize(), 50);
	EXPECT_STREQ(w->getFileName(), "win");

	char buf[80];
	EXPECT_EQ(w->read(buf, 80), 50);
	EXPECT_EQ(buf[0], static_cast<char>(200 & 0x7F));
	EXPECT_EQ(w->read(buf, 80), 0);

	EXPECT_FALSE(w->seek(60));
	EXPECT_TRUE(w->seek(10));
	EXPECT_TRUE(w->seek(60, true));
	EXPECT_EQ(w->getPos(), 50);
	// never before the window's start
	EXPECT_FALSE(w->seek(-1));
	EXPECT_FALSE(w->seek(-51, true));
	EXPECT_EQ(w->getPos(), 50);
	w->drop();
	base->drop();
}

TEST(LimitFile, WindowsOverOneFileKeepTheirOwnPositions)
{
	std::string data = "AAAAABBBBB";
	IReadFile* base = createMemoryReadFile(&data[0], 10, "base", false);
	IReadFile* a = createLimitReadFile("a", base, 5);
	base->seek(5);
	IReadFile* b = createLimitReadFile("b", base, 5);

	char buf[3];
	ASSERT_EQ(b->read(buf, 2), 2);
	EXPECT_EQ(std::string(buf, 2), "BB");
	ASSERT_EQ(a->read(buf, 3), 3);
	EXPECT_EQ(std::string(buf, 3), "AAA");
	ASSERT_EQ(b->read(buf, 3), 3);
	EXPECT_EQ(std::string(buf, 3), "BBB");
	EXPECT_EQ(a->getPos(), 3);
	EXPECT_EQ(b->getPos(), 5);
	a->drop();
	b->drop();
	base->drop();
}

TEST(LimitFile, WindowPastTheEndOfItsFileIsCut)
{
	std::string data = "0123456789";
	IReadFile* base = createMemoryReadFile(&data[0], 10, "base", false);
	base->seek(8);
	IReadFile* w = createLimitReadFile("w", base, 1000);
	EXPECT_EQ(w->getSize(), 2);
	char buf[16];
	EXPECT_EQ(w->read(buf, 16), 2);
	w->drop();
	base->drop();
}

#include "community/graphics/CVidoResFile.h"

#include "community/graphics/CVidoResourceManager.h"
#include "community/graphics/CVidoStream.h"
#include "tests/community/support/VidoTestFiles.h"
#include "tools/writers/VidoResourceWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace vido;
using kvtest::VidoPackWriter;

namespace
{

class CVidoResFileTest : public kvtest::VidoFilesTest
{
protected:
	std::string read(CVidoResourceManager& m, const char* name)
	{
		std::unique_ptr<CVidoMemoryStream> s(m.GetResourceAsStream(name));
		if (!s)
			return "<null>";
		return std::string(reinterpret_cast<char*>(s->GetBuffer()), static_cast<size_t>(s->GetLength()));
	}
};

TEST(CVidoResFileHash, IgnoresCaseAndSeparatorKind)
{
	EXPECT_EQ(3105u, CVidoResFile::ComputeHash("ab"));
	EXPECT_EQ(CVidoResFile::ComputeHash("font/Menu.GTX"), CVidoResFile::ComputeHash("FONT\\menu.gtx"));
	EXPECT_EQ(0u, CVidoResFile::ComputeHash(""));
	// bytes from 128 count as negative
	EXPECT_EQ(static_cast<unsigned>(-1), CVidoResFile::ComputeHash("\xFF"));
	for (const std::string& n : {std::string("a"), std::string(127, 'Q'), std::string(300, 'z') + "/x"})
		EXPECT_EQ(kvtest::vidoNameHash(n), CVidoResFile::ComputeHash(n.c_str())) << n.size();
	char text[] = "MiXeD/Case";
	strlwr(text);
	EXPECT_STREQ("mixed/case", text);
}

TEST_F(CVidoResFileTest, FindsStoredAndZlibRecordsByName)
{
	std::string big(5000, 'k');
	for (size_t i = 0; i < big.size(); ++i)
		big[i] = static_cast<char>('a' + i * 7 % 26);
	for (int method : {0, 1})
	{
		VidoPackWriter w(method);
		for (int i = 0; i < 40; ++i)
			w.add("rec" + std::to_string(i) + ".bin", "data " + std::to_string(i));
		w.add("Sprites/Menu.bsprite", big);
		write("p.pak", w.build());

		CVidoResFile pack;
		ASSERT_TRUE(pack.Open("p.pak"));
		EXPECT_EQ(41, pack.GetCount());
		EXPECT_EQ(method, pack.GetMethod());
		for (int i = 0; i < 40; ++i)
		{
			const std::string name = "REC" + std::to_string(i) + ".BIN";
			VidoResRecord* r = pack.FindRecord(name.c_str());
			ASSERT_NE(nullptr, r) << name;
			const std::string want = "data " + std::to_string(i);
			ASSERT_EQ(static_cast<int>(want.size()), pack.GetRecordSize(r));
			std::string got(want.size(), '\0');
			EXPECT_EQ(0, pack.ReadRecord(r, &got[0], static_cast<unsigned>(got.size())));
			EXPECT_EQ(want, got);
		}
		VidoResRecord* r = pack.FindRecord("sprites\\menu.bsprite");
		ASSERT_NE(nullptr, r);
		EXPECT_EQ(5000, pack.GetRecordSize(r));
		if (method == 1)
			EXPECT_LT(pack.GetRecordPackedSize(r), 1000);
		else
			EXPECT_EQ(5004, pack.GetRecordPackedSize(r));
		EXPECT_EQ(nullptr, pack.FindRecord("rec40.bin"));

		CVidoResourceManager m;
		m.AddResFile(&pack);
		EXPECT_EQ(big, read(m, "sprites/menu.bsprite"));
		pack.Close();
		EXPECT_EQ(nullptr, pack.FindRecord("rec1.bin"));
		EXPECT_EQ(0, pack.GetCount());
	}
}

TEST_F(CVidoResFileTest, RefusesTablesTheFileCannotHold)
{
	CVidoResFile pack;
	EXPECT_FALSE(pack.Open("missing.pak"));

	std::string p = VidoPackWriter(0).add("a", "1").add("b", "2").build();
	std::string more = p;
	kvtest::setLE32(more, 0, 1000); // more records than the file holds
	write("more.pak", more);
	EXPECT_FALSE(pack.Open("more.pak"));
	EXPECT_EQ(0, pack.GetCount());
	EXPECT_EQ(nullptr, pack.FindRecord("a"));

	// negative and overflowing counts are refused before anything is allocated
	for (uint32_t count : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x20000000u})
	{
		std::string bad = p;
		kvtest::setLE32(bad, 0, count);
		write("bad.pak", bad);
		EXPECT_FALSE(pack.Open("bad.pak")) << count;
	}
	write("cut.pak", p.substr(0, 6));
	EXPECT_FALSE(pack.Open("cut.pak"));

	// opening again over an open pack releases the first
	write("good.pak", p);
	ASSERT_TRUE(pack.Open("good.pak"));
	ASSERT_TRUE(pack.Open("good.pak"));
	EXPECT_NE(nullptr, pack.FindRecord("b"));
}

TEST_F(CVidoResFileTest, AnEmptyPackFindsNothing)
{
	// count 0 with only the closing entry, whose hash happens to match the name
	std::string p;
	p.append(8, '\0');
	std::string entry(8, '\0');
	kvtest::setLE32(entry, 0, CVidoResFile::ComputeHash("x"));
	kvtest::setLE32(entry, 4, 16);
	write("empty.pak", p + entry + "zzzzzzzz");
	CVidoResFile pack;
	ASSERT_TRUE(pack.Open("empty.pak"));
	EXPECT_EQ(nullptr, pack.FindRecord("x"));
	EXPECT_EQ(nullptr, pack.FindRecord(""));
}

TEST_F(CVidoResFileTest, RecordsOutsideTheFileOrTooLargeReadAsAbsent)
{
	const std::string p = VidoPackWriter(0).add("a", "one").add("b", "two").add("c", "three").build();
	// the table holds a, b, c (in hash order) and the closing entry; the records
	// start at 40: a at 40, b at 47, c at 54, the end at 63
	const size_t endOfA = VidoPackWriter::tableEntryOffset(1) + 4, endOfB = VidoPackWriter::tableEntryOffset(2) + 4;
	const struct
	{
		const char* what;
		size_t offset;
		uint32_t value;
		const char* name;
	} cases[] = {
		{"end past the file", VidoPackWriter::tableEntryOffset(3) + 4, 0x7FFFFFF0u, "c"},
		{"end before the start", endOfA, 2, "a"},
		{"packed size below 4", endOfB, 47 + 2, "b"},
		{"start past the file", VidoPackWriter::tableEntryOffset(0) + 4, 0xFFFFFF00u, "a"},
	};
	for (const auto& c : cases)
	{
		std::string bad = p;
		kvtest::setLE32(bad, c.offset, c.value);
		write("bad.pak", bad);
		CVidoResFile pack;
		ASSERT_TRUE(pack.Open("bad.pak")) << c.what;
		EXPECT_EQ(nullptr, pack.FindRecord(c.name)) << c.what;
		CVidoResourceManager m;
		m.AddResFile(&pack);
		EXPECT_EQ("<null>", read(m, c.name)) << c.what;
	}

	// an unpacked size above 64 MiB is never allocated
	write("huge.pak", VidoPackWriter(1).addRaw(CVidoResFile::ComputeHash("h"), 0x7FFFFFFF, "x").build());
	CVidoResFile pack;
	ASSERT_TRUE(pack.Open("huge.pak"));
	EXPECT_EQ(nullptr, pack.FindRecord("h"));
	write("cap.pak", VidoPackWriter(0).addRaw(CVidoResFile::ComputeHash("h"), 64 * 1024 * 1024, "x").build());
	ASSERT_TRUE(pack.Open("cap.pak"));
	EXPECT_NE(nullptr, pack.FindRecord("h"));
}

TEST_F(CVidoResFileTest, DamagedOrOversizedZlibGivesAnEmptyStream)
{
	const uint32_t h = CVidoResFile::ComputeHash("z");
	write("damaged.pak", VidoPackWriter(1).addRaw(h, 100, std::string("\x78\x9c garbage", 10)).build());
	// a record that unpacks to more than it announced must not write past its block
	std::string real = VidoPackWriter(1).add("z", std::string(4000, 'q')).build();
	kvtest::setLE32(real, 8 + 8 * 2, 16);
	write("liar.pak", real);
	for (const char* file : {"damaged.pak", "liar.pak"})
	{
		CVidoResFile pack;
		ASSERT_TRUE(pack.Open(file));
		CVidoResourceManager m;
		m.AddResFile(&pack);
		std::unique_ptr<CVidoMemoryStream> s(m.GetResourceAsStream("z"));
		ASSERT_NE(nullptr, s) << file;
		EXPECT_EQ(0, s->GetLength()) << file;
		EXPECT_EQ(0, s->ReadIntLE());
	}
}

TEST_F(CVidoResFileTest, StoredRecordsLargerThanTheRoomAreNotRead)
{
	write("s.pak", VidoPackWriter(0).add("s", "abcdef").build());
	CVidoResFile pack;
	ASSERT_TRUE(pack.Open("s.pak"));
	VidoResRecord* r = pack.FindRecord("s");
	ASSERT_NE(nullptr, r);
	char dest[6] = {'-', '-', '-', '-', '-', '-'};
	EXPECT_EQ(-1, pack.ReadRecord(r, dest, 5));
	EXPECT_EQ(0, std::memcmp("------", dest, 6));
	VidoResRecord foreign = *r;
	EXPECT_EQ(-1, pack.ReadRecord(&foreign, dest, 6)); // not an entry of this pack
	EXPECT_EQ(0, std::memcmp("------", dest, 6));

	// method 2 is read but not decoded
	write("m2.pak", VidoPackWriter(2).add("s", "abcdef").build());
	ASSERT_TRUE(pack.Open("m2.pak"));
	r = pack.FindRecord("s");
	ASSERT_NE(nullptr, r);
	EXPECT_EQ(0, pack.ReadRecord(r, dest, 6));
	EXPECT_EQ(0, std::memcmp("------", dest, 6));
}

TEST_F(CVidoResFileTest, RecordsWhoseSizeWordDisagreesWithTheirBytesGiveNothing)
{
	// the size word says how much the caller allocates; a record holding more or
	// fewer bytes than that came out cut or zero-padded
	const uint32_t h = CVidoResFile::ComputeHash("r");
	const struct
	{
		const char* what;
		std::string pack;
	} cases[] = {
		{"stored, fewer bytes", VidoPackWriter(0).addRaw(h, 9, "abc").build()},
		{"stored, more bytes", VidoPackWriter(0).addRaw(h, 2, "abcdef").build()},
		{"stored, no bytes", VidoPackWriter(0).addRaw(h, 4, "").build()},
		{"zlib, fewer bytes", [] {
			 std::string p = VidoPackWriter(1).add("r", "abc").build();
			 kvtest::setLE32(p, VidoPackWriter::tableEntryOffset(2), 9); // the record's size word
			 return p;
		 }()},
	};
	for (const auto& c : cases)
	{
		write("r.pak", c.pack);
		CVidoResFile pack;
		ASSERT_TRUE(pack.Open("r.pak")) << c.what;
		CVidoResourceManager m;
		m.AddResFile(&pack);
		std::unique_ptr<CVidoMemoryStream> s(m.GetResourceAsStream("r"));
		ASSERT_NE(nullptr, s) << c.what;
		EXPECT_EQ(0, s->GetLength()) << c.what;
		EXPECT_EQ(nullptr, s->GetBuffer()) << c.what;
	}
	// agreeing records of both kinds still read whole
	for (int method : {0, 1})
	{
		write("r.pak", VidoPackWriter(method).add("r", "abc").build());
		CVidoResFile pack;
		ASSERT_TRUE(pack.Open("r.pak"));
		CVidoResourceManager m;
		m.AddResFile(&pack);
		EXPECT_EQ("abc", read(m, "r")) << method;
	}
}

TEST_F(CVidoResFileTest, ManagerKeepsTwoSlotsAndPrefersTheFirst)
{
	write("one.pak", VidoPackWriter(0).add("same", "first").add("only1", "x").build());
	write("two.pak", VidoPackWriter(1).add("same", "second").add("only2", "y").build());
	write("three.pak", VidoPackWriter(0).add("only3", "z").build());
	write("loose.txt", "file");
	CVidoResFile one, two, three;
	ASSERT_TRUE(one.Open("one.pak"));
	ASSERT_TRUE(two.Open("two.pak"));
	ASSERT_TRUE(three.Open("three.pak"));

	CVidoResourceManager m;
	m.AddResFile(&one);
	m.AddResFile(&one);
	m.AddResFile(&two);
	m.AddResFile(&three); // both slots taken: no effect
	EXPECT_EQ("first", read(m, "same"));
	EXPECT_EQ("y", read(m, "only2"));
	EXPECT_EQ("<null>", read(m, "only3"));
	EXPECT_EQ("file", read(m, "loose.txt"));
	EXPECT_EQ("<null>", read(m, "none.txt"));

	VidoResRecord* rec = nullptr;
	CVidoResFile* pack = nullptr;
	int size = -1;
	m.FindRecord("only2", &rec, &pack, size);
	EXPECT_NE(nullptr, rec);
	EXPECT_EQ(&two, pack);
	EXPECT_EQ(1, size);

	m.RemoveResFile(&one);
	EXPECT_EQ("second", read(m, "same"));
	m.AddResFile(&three); // the freed slot 0 is taken again
	EXPECT_EQ("z", read(m, "only3"));
	m.FindRecord("nowhere", &rec, &pack, size);
	EXPECT_EQ(nullptr, rec);
	EXPECT_EQ(0, size);
}

} // namespace

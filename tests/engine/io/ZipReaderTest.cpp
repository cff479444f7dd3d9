#include "engine/io/CZipReader.h"
#include "engine/io/IReadFile.h"
#include "tools/writers/ArchiveWriter.h"
#include "tests/engine/support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::io;
using kvtest::ZipEntry;
using kvtest::ZipWriter;

namespace
{
std::string readEntry(IReadFile* f)
{
	std::string s(static_cast<size_t>(f->getSize()), '\0');
	const s32 n = s.empty() ? 0 : f->read(&s[0], static_cast<u32>(s.size()));
	s.resize(n > 0 ? static_cast<size_t>(n) : 0);
	return s;
}

std::string pattern(size_t n, unsigned seed)
{
	std::string s(n, '\0');
	for (size_t i = 0; i < n; ++i)
	{
		seed = seed * 1103515245u + 12345u;
		// compressible but not trivial
		s[i] = static_cast<char>('a' + ((seed >> 16) % 7));
	}
	return s;
}

// A zip reader over archive bytes held in memory; the archive outlives it.
struct MountedZip
{
	std::string bytes;
	IReadFile* file;
	CZipReader* zip;

	MountedZip(const std::string& archive, bool foldCase = true, bool stripPaths = true)
		: bytes(archive)
	{
		file = createMemoryReadFile(bytes.empty() ? nullptr : &bytes[0], static_cast<long>(bytes.size()), "test.zip", false);
		zip = new CZipReader(file, foldCase, stripPaths);
	}
	~MountedZip()
	{
		zip->drop();
		file->drop();
	}

	// The entry's bytes, or "<null>" when it does not open.
	std::string read(const char* name)
	{
		IReadFile* f = zip->openFile(name);
		if (!f)
			return "<null>";
		std::string s = readEntry(f);
		f->drop();
		return s;
	}
};
} // namespace

TEST(ZipArchive, ReadsStoredAndDeflatedEntries)
{
	const std::string big = pattern(100000, 7);
	MountedZip m(ZipWriter().stored("a.txt", "stored bytes").deflated("dir/b.bin", big).build());
	ASSERT_EQ(m.zip->getFileCount(), 2);
	EXPECT_EQ(m.read("a.txt"), "stored bytes");
	EXPECT_EQ(m.read("dir/b.bin"), big);

	// a stored entry is a window named by its lookup name, a deflated one a
	// memory file named by its full name
	IReadFile* a = m.zip->openFile("a.txt");
	IReadFile* b = m.zip->openFile("b.bin");
	ASSERT_TRUE(a && b);
	EXPECT_STREQ(a->getFileName(), "a.txt");
	EXPECT_STREQ(b->getFileName(), "dir/b.bin");
	EXPECT_FALSE(a->isAllInMemory());
	EXPECT_TRUE(b->isAllInMemory());
	a->drop();
	b->drop();
}

TEST(ZipArchive, ReadsEntriesWrittenByTheSystemZipProgram)
{
	if (std::system("command -v zip >/dev/null 2>&1") != 0)
		GTEST_FAIL() << "the zip program is not installed (scripts/install-deps installs it)";

	const std::string dir = kvtest::makeTempDir();
	ASSERT_FALSE(dir.empty());
	const std::string big = pattern(50000, 3);
	kvtest::writeFileBytes(dir + "/small.txt", "tiny");
	ASSERT_EQ(std::system(("mkdir -p " + dir + "/Sub").c_str()), 0);
	kvtest::writeFileBytes(dir + "/Sub/Big.dat", big);
	kvtest::writeFileBytes(dir + "/empty", "");

	// one archive from files, one written to a pipe (sizes in data descriptors)
	ASSERT_EQ(std::system(("cd " + dir + " && zip -q -r files.zip small.txt Sub empty").c_str()), 0);
	ASSERT_EQ(std::system(("cd " + dir + " && zip -q -r - small.txt Sub empty > piped.zip").c_str()), 0);

	for (const char* archive : {"/files.zip", "/piped.zip"})
	{
		SCOPED_TRACE(archive);
		IReadFile* file = createReadFile((dir + archive).c_str());
		ASSERT_NE(file, nullptr);
		CZipReader* zip = new CZipReader(file, true, false);
		file->drop();

		EXPECT_EQ(zip->getFileCount(), 4); // small.txt, sub/, sub/big.dat, empty
		for (auto expected : std::vector<std::pair<const char*, std::string>>{
				 {"small.txt", "tiny"}, {"Sub/Big.dat", big}, {"empty", ""}})
		{
			IReadFile* f = zip->openFile(expected.first);
			ASSERT_NE(f, nullptr) << expected.first;
			EXPECT_EQ(readEntry(f), expected.second) << expected.first;
			f->drop();
		}
		zip->drop();
	}
	kvtest::removeTree(dir);
}

TEST(ZipArchive, NameMatchingFollowsFoldCaseAndStripPaths)
{
	const std::string archive = ZipWriter()
									.stored("Data/A.txt", "A")
									.stored("/lead.txt", "L")
									.stored("dir\\back.txt", "B")
									.build();
	struct Case
	{
		bool foldCase;
		bool stripPaths;
		const char* name;
		const char* expected;
	} cases[] = {
		{true, true, "a.txt", "A"},
		{true, true, "x/a.txt", "A"},
		{true, true, "x\\A.TXT", "A"},
		{true, false, "data/a.txt", "A"},
		{true, false, "DATA/A.TXT", "A"},
		{true, false, "a.txt", "<null>"},
		{false, false, "Data/A.txt", "A"},
		{false, false, "data/a.txt", "<null>"},
		{false, true, "A.txt", "A"},
		{false, true, "a.txt", "<null>"},
		// a leading separator stays part of the name on both sides
		{true, true, "/lead.txt", "L"},
		{true, false, "/lead.txt", "L"},
		// a backslash is no folder separator in stored names
		{true, false, "dir\\back.txt", "B"},
		{true, true, "dir\\back.txt", "<null>"},
		{true, true, "back.txt", "<null>"},
	};
	for (const Case& c : cases)
	{
		MountedZip m(archive, c.foldCase, c.stripPaths);
		EXPECT_EQ(m.read(c.name), c.expected)
			<< c.name << " foldCase=" << c.foldCase << " stripPaths=" << c.stripPaths;
	}

	MountedZip m(archive, true, true);
	const s32 i = m.zip->findFile("a.txt");
	ASSERT_GE(i, 0);
	EXPECT_STREQ(m.zip->getFileInfo(i)->fullName.c_str(), "data/a.txt");
	EXPECT_STREQ(m.zip->getFileInfo(i)->folder.c_str(), "data/");
}

TEST(ZipArchive, FolderAndDuplicateEntriesAreKept)
{
	MountedZip m(ZipWriter().stored("dir/", "").stored("one/same.txt", "1").stored("two/same.txt", "2").build());
	EXPECT_EQ(m.zip->getFileCount(), 3);
	// the folder entry has an empty lookup name under stripPaths
	EXPECT_GE(m.zip->findFile(""), 0);
	EXPECT_GE(m.zip->findFile("x/"), 0);
	const std::string same = m.read("same.txt");
	EXPECT_TRUE(same == "1" || same == "2") << same;
}

TEST(ZipArchive, LongNamesAreKeptWhole)
{
	const std::string longName = std::string(1990, 'n') + "/file.txt" + std::string(1, 'x');
	MountedZip m(ZipWriter().stored(longName, "long").stored("after.txt", "next").build(), false, false);
	ASSERT_EQ(m.zip->getFileCount(), 2);
	EXPECT_EQ(m.read(longName.c_str()), "long");
	EXPECT_EQ(m.read("after.txt"), "next");
}

TEST(ZipArchive, UnsupportedMethodIsListedButFailsToOpen)
{
	kvtest::CapturingLogger log;
	ZipEntry e;
	e.name = "odd.bin";
	e.data = "xyz";
	e.method = 12;
	MountedZip m(ZipWriter().add(e).build());
	EXPECT_EQ(m.zip->getFileCount(), 1);
	EXPECT_EQ(m.zip->findFile("odd.bin"), 0);
	EXPECT_EQ(m.read("odd.bin"), "<null>");
	EXPECT_TRUE(log.contains("file has unsupported compression method.: odd.bin", ELL_ERROR));
}

TEST(ZipArchive, EmptyEntriesOpenAsEmptyFiles)
{
	ZipEntry deflatedEmpty;
	deflatedEmpty.name = "d";
	deflatedEmpty.method = 8;
	MountedZip m(ZipWriter().stored("s", "").add(deflatedEmpty).build());
	for (const char* name : {"s", "d"})
	{
		IReadFile* f = m.zip->openFile(name);
		ASSERT_NE(f, nullptr) << name;
		EXPECT_EQ(f->getSize(), 0);
		char c;
		EXPECT_EQ(f->read(&c, 1), 0);
		f->drop();
	}
}

TEST(ZipArchive, DamagedDeflateStreamsFailToOpen)
{
	kvtest::CapturingLogger log;
	const std::string data = pattern(5000, 11);
	const std::string good = kvtest::rawDeflate(data);

	std::vector<ZipEntry> bad;
	{
		ZipEntry e; // flipped bytes in the middle of the stream
		e.name = "flipped";
		e.data = data;
		e.method = 8;
		e.rawOverride = true;
		e.raw = good;
		for (size_t i = good.size() / 3; i < good.size() / 3 + 8; ++i)
			e.raw[i] = static_cast<char>(e.raw[i] ^ 0x5A);
		bad.push_back(e);
	}
	{
		ZipEntry e; // stream cut short: it never reaches its end
		e.name = "short";
		e.data = data;
		e.method = 8;
		e.rawOverride = true;
		e.raw = good.substr(0, good.size() / 2);
		bad.push_back(e);
	}
	{
		ZipEntry e; // header promises more than the stream holds
		e.name = "bigger";
		e.data = data;
		e.method = 8;
		e.sizeOverride = true;
		e.uncompressedSize = 6000;
		bad.push_back(e);
	}
	{
		ZipEntry e; // wrong checksum
		e.name = "crc";
		e.data = data;
		e.method = 8;
		e.crcOverride = true;
		e.crc = 0x12345678;
		bad.push_back(e);
	}
	{
		ZipEntry e; // the stream runs on past the promised size, whose bytes' checksum is right
		e.name = "longer";
		e.data = data;
		e.method = 8;
		e.sizeOverride = true;
		e.uncompressedSize = static_cast<uint32_t>(data.size() - 100);
		e.crcOverride = true;
		e.crc = kvtest::crc32Of(data.substr(0, data.size() - 100));
		bad.push_back(e);
	}
	{
		ZipEntry e; // an impossible size must not drive an allocation
		e.name = "huge";
		e.data = "x";
		e.method = 8;
		e.sizeOverride = true;
		e.uncompressedSize = 0xFFFFFFF0u;
		bad.push_back(e);
	}

	for (const ZipEntry& e : bad)
	{
		log.clear();
		MountedZip m(ZipWriter().add(e).build());
		EXPECT_EQ(m.read(e.name.c_str()), "<null>") << e.name;
		EXPECT_TRUE(log.contains("Error decompressing: " + e.name, ELL_ERROR)) << e.name;
	}
}

// One reader opens deflated entry after entry: after a damaged one, after one
// too big for the buffer it keeps for compressed bytes, each reads whole.
TEST(ZipArchive, OneReaderInflatesEntryAfterEntry)
{
	kvtest::CapturingLogger log;
	std::string noise(100000, '\0');
	unsigned seed = 3;
	for (char& c : noise)
	{
		seed = seed * 1103515245u + 12345u;
		c = static_cast<char>(seed >> 16);
	}
	ZipEntry damaged;
	damaged.name = "damaged";
	damaged.data = pattern(4000, 8);
	damaged.method = 8;
	damaged.rawOverride = true;
	damaged.raw = kvtest::rawDeflate(damaged.data).substr(0, 300);
	const std::string a = pattern(5000, 6), b = pattern(700, 7), c = pattern(9000, 9);
	MountedZip m(ZipWriter().deflated("a", a).add(damaged).deflated("b", b).deflated("noise", noise).deflated("c", c).build());
	ASSERT_GT(kvtest::rawDeflate(noise).size(), 64u * 1024u) << "more than the reader keeps a buffer for";
	for (int pass = 0; pass < 2; ++pass)
	{
		EXPECT_EQ(m.read("a"), a) << pass;
		EXPECT_EQ(m.read("damaged"), "<null>") << pass;
		EXPECT_EQ(m.read("b"), b) << pass;
		EXPECT_EQ(m.read("noise"), noise) << pass;
		EXPECT_EQ(m.read("c"), c) << pass;
	}
}

// Lookups in an archive of many names that share long beginnings, some with
// bytes above 127 (which sort before ASCII) and some the beginning of others:
// the entries stand in the engine string's order, every name is found (with
// foldCase, in capitals too), and no beginning or lengthening of one is.
TEST(ZipArchive, ManyNamesWithLongSharedBeginningsAreEachFound)
{
	std::vector<std::string> names;
	for (int i = 0; i < 300; ++i)
		names.push_back("data/textures/level/part" + std::to_string(i * 7919 % 1000) + (i % 3 ? ".png" : ".tga"));
	for (const char* extra :
		{"data/textures/level/part", "data/textures/level/part1", "data/textures/level/\xE9t\xE9.png",
			"data/textures/level/\xC3\xA9t\xC3\xA9.png", "data/textures/level/~.png", "data/textures/level/0.png", "d"})
		names.push_back(extra);
	ZipWriter writer;
	for (const std::string& n : names)
		writer.stored(n, n);
	const std::string archive = writer.build();

	for (const bool foldCase : {false, true})
	{
		MountedZip m(archive, foldCase, false);
		ASSERT_EQ(m.zip->getFileCount(), static_cast<s32>(names.size()));
		for (s32 i = 0; i + 1 < m.zip->getFileCount(); ++i)
			EXPECT_FALSE(m.zip->getFileInfo(i + 1)->lookupName < m.zip->getFileInfo(i)->lookupName)
				<< m.zip->getFileInfo(i)->lookupName.c_str();
		for (const std::string& n : names)
		{
			EXPECT_EQ(m.read(n.c_str()), n) << foldCase;
			std::string capitals = n;
			for (char& c : capitals)
				c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
			EXPECT_EQ(m.read(capitals.c_str()), foldCase ? n : "<null>") << capitals;
		}
		for (const char* absent : {"data/textures/level/par", "data/textures/level/part1.png.", "data/textures/level/\xE9",
				 "data/textures/level/part1000.png", "", "e"})
			EXPECT_EQ(m.zip->findFile(absent), -1) << absent;
	}
}

TEST(ZipArchive, SizesInDataDescriptorsComeFromTheCentralDirectory)
{
	const std::string big = pattern(20000, 5);
	ZipEntry d1;
	d1.name = "deflated.bin";
	d1.data = big;
	d1.method = 8;
	d1.dataDescriptor = true;
	ZipEntry d2;
	d2.name = "stored.txt";
	d2.data = "stored with descriptor";
	d2.dataDescriptor = true;
	d2.descriptorSignature = false;

	MountedZip m(ZipWriter().add(d1).add(d2).stored("last.txt", "last").build());
	ASSERT_EQ(m.zip->getFileCount(), 3);
	EXPECT_EQ(m.read("deflated.bin"), big);
	EXPECT_EQ(m.read("stored.txt"), "stored with descriptor");
	EXPECT_EQ(m.read("last.txt"), "last");

	// without a central directory the end of such an entry is unknown: the
	// scan stops before it instead of guessing
	MountedZip cut(ZipWriter().stored("first.txt", "1").add(d1).stored("last.txt", "last").build(false));
	EXPECT_EQ(cut.zip->getFileCount(), 1);
	EXPECT_EQ(cut.read("first.txt"), "1");
}

TEST(ZipArchive, NoEntriesWithoutLeadingLocalHeader)
{
	const std::string archive = ZipWriter().stored("a", "a").build();
	for (const std::string& bytes : {std::string(), std::string("not a zip at all"), "JUNK" + archive})
	{
		MountedZip m(bytes);
		EXPECT_EQ(m.zip->getFileCount(), 0);
		EXPECT_EQ(m.zip->findFile("a"), -1);
		EXPECT_EQ(m.zip->openFile("a"), nullptr);
	}
	CZipReader* none = new CZipReader(nullptr, true, true);
	EXPECT_EQ(none->getFileCount(), 0);
	none->drop();
}

TEST(ZipArchive, TruncatedArchivesGiveRightBytesOrClearFailures)
{
	kvtest::CapturingLogger log;
	const std::string s1 = pattern(300, 1), d1 = pattern(3000, 2), s2 = "tail";
	const std::string archive = ZipWriter().stored("s1", s1).deflated("d1", d1).stored("s2", s2).build();

	for (size_t cut = 0; cut <= archive.size(); ++cut)
	{
		MountedZip m(archive.substr(0, cut));
		for (s32 i = 0; i < m.zip->getFileCount(); ++i)
		{
			const std::string name = m.zip->getFileInfo(i)->fullName.c_str();
			const std::string got = m.read(name.c_str());
			const std::string& full = name == "s1" ? s1 : name == "d1" ? d1 : s2;
			if (name == "d1")
				EXPECT_TRUE(got == "<null>" || got == full) << "cut " << cut;
			else // a cut stored entry is clamped to what the file holds
				EXPECT_EQ(got, full.substr(0, got.size())) << "cut " << cut << " " << name;
		}
	}
}

TEST(ZipArchive, WindowsOfOneArchiveReadIndependently)
{
	MountedZip m(ZipWriter().stored("a", "AAAAAAAA").stored("b", "BBBBBBBB").deflated("c", "CCCCCCCC").build());
	IReadFile* a = m.zip->openFile("a");
	IReadFile* b = m.zip->openFile("b");
	ASSERT_TRUE(a && b);
	char buf[4];
	ASSERT_EQ(a->read(buf, 4), 4);
	EXPECT_EQ(std::string(buf, 4), "AAAA");
	IReadFile* c = m.zip->openFile("c");
	ASSERT_EQ(b->read(buf, 4), 4);
	EXPECT_EQ(std::string(buf, 4), "BBBB");
	ASSERT_EQ(a->read(buf, 4), 4);
	EXPECT_EQ(std::string(buf, 4), "AAAA");
	EXPECT_EQ(a->read(buf, 4), 0);
	c->drop();
	a->drop();
	b->drop();
}

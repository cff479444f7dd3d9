#include "community/graphics/CVidoStream.h"

#include "community/CVido.h"
#include "community/graphics/CVidoResFile.h"
#include "community/graphics/CVidoResourceManager.h"
#include "tests/community/support/VidoTestFiles.h"
#include "tools/writers/VidoResourceWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <string>

using namespace vido;

namespace
{

class CVidoStreamTest : public kvtest::VidoFilesTest
{
};

TEST(CVidoMemoryStream, TypedReadsFollowTheirByteOrderAndSign)
{
	unsigned char b[] = {0xFF, 0x7F, 0xFF, 0x7F, 0x80, 0x80, 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04};
	CVidoMemoryStream s(b, sizeof(b));
	EXPECT_EQ(32767, s.ReadShortLE());
	EXPECT_EQ(-129, s.ReadShortBE());
	EXPECT_EQ(-128, s.ReadByte());
	EXPECT_EQ(128, s.ReadUByte());
	EXPECT_EQ(0x04030201, s.ReadIntLE());
	EXPECT_EQ(0x01020304, s.ReadIntBE());
	EXPECT_EQ(14, s.GetPosition());

	unsigned char u[] = {0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF};
	CVidoMemoryStream t(u, sizeof(u));
	EXPECT_EQ(0xFFFE, t.ReadUShortLE());
	EXPECT_EQ(0xFFFE, t.ReadUShortBE());
	EXPECT_EQ(-1, t.ReadUIntLE()); // 32-bit reads give the same bits either way
}

TEST(CVidoMemoryStream, WritesStoreTheLowBitsAndAdvance)
{
	CVidoMemoryStream s(12);
	EXPECT_FALSE(s.IsReadOnly());
	EXPECT_EQ(2, s.WriteShortBE(0x12345));
	EXPECT_EQ(2, s.GetPosition());
	s.WriteShortLE(0xABCD);
	s.WriteIntLE(0x11223344);
	s.WriteIntBE(0x11223344);
	const unsigned char want[] = {0x23, 0x45, 0xCD, 0xAB, 0x44, 0x33, 0x22, 0x11, 0x11, 0x22, 0x33, 0x44};
	EXPECT_EQ(0, std::memcmp(want, s.GetBuffer(), sizeof(want)));
}

TEST(CVidoMemoryStream, StaysInsideItsBlock)
{
	unsigned char b[] = {1, 2, 3, 4, 5, 6};
	CVidoMemoryStream s(b, sizeof(b));
	ASSERT_TRUE(s.SetPosition(4));
	EXPECT_EQ(0x0605, s.ReadIntLE()); // the missing bytes read as 0
	EXPECT_EQ(6, s.GetPosition());
	EXPECT_EQ(0, s.ReadByte());
	EXPECT_EQ(6, s.GetPosition());

	unsigned char out[8];
	std::memset(out, 0xEE, sizeof(out));
	s.SetPosition(3);
	EXPECT_EQ(3, s.Read(out, 8)); // what remains, and its count
	EXPECT_EQ(4, out[0]);
	EXPECT_EQ(6, out[2]);
	EXPECT_EQ(0, out[3]);

	s.SetPosition(5);
	EXPECT_EQ(0, s.WriteShortLE(0x7777)); // does not fit: refused whole
	EXPECT_EQ(0, s.Write(out, 2));
	EXPECT_EQ(6, b[5]);
	EXPECT_EQ(5, s.GetPosition());
	EXPECT_EQ(1, s.WriteByte(9));
	EXPECT_EQ(9, b[5]);

	EXPECT_FALSE(s.SetPosition(7));
	EXPECT_EQ(6, s.GetPosition());
	EXPECT_FALSE(s.SetPosition(-1));
	EXPECT_EQ(0, s.GetPosition());
	EXPECT_TRUE(s.Skip(6));
	EXPECT_FALSE(s.Skip(1));
	EXPECT_EQ(6, s.GetPosition());
	EXPECT_FALSE(s.Skip(-100));
	EXPECT_EQ(0, s.GetPosition());
	EXPECT_FALSE(s.Skip(0x7FFFFFFF));
	EXPECT_EQ(6, s.GetPosition());
}

TEST(CVidoMemoryStream, NegativeSizesAndClosedStreamsAreEmpty)
{
	CVidoMemoryStream owned(-5);
	EXPECT_EQ(0, owned.GetLength());
	EXPECT_EQ(0, owned.ReadIntBE());
	EXPECT_EQ(0, owned.WriteByte(1));

	unsigned char b[4] = {1, 2, 3, 4};
	CVidoMemoryStream wrapped(b, -1);
	EXPECT_EQ(0, wrapped.GetLength());
	EXPECT_EQ(0, wrapped.ReadByte());

	CVidoMemoryStream s(b, 4);
	s.Close();
	EXPECT_EQ(nullptr, s.GetBuffer());
	EXPECT_EQ(0, s.GetLength());
	EXPECT_EQ(0, s.ReadIntLE());
	EXPECT_EQ(1, b[0]); // a caller's block is never freed
}

TEST_F(CVidoStreamTest, FileStreamModesAndTypedReadsPastTheEnd)
{
	write("data.bin", std::string("\x01\x02\x03", 3));
	CVidoFileStream r;
	ASSERT_TRUE(r.Open("data.bin", 1));
	EXPECT_TRUE(r.IsReadOnly());
	EXPECT_EQ(3, r.GetLength());
	EXPECT_EQ(0x0201, r.ReadUShortLE());
	EXPECT_EQ(0x03, r.ReadIntLE()); // the missing bytes read as 0, not as leftovers
	EXPECT_EQ(0, r.ReadShortBE());
	EXPECT_FALSE(r.SetPosition(-4));
	r.Close();
	EXPECT_EQ(0, r.GetLength());

	CVidoFileStream w;
	ASSERT_TRUE(w.Open("data.bin", 3));
	EXPECT_FALSE(w.IsReadOnly());
	EXPECT_EQ(0, w.GetLength()); // "wb" truncated it
	EXPECT_EQ(4, w.WriteIntBE(0x0A0B0C0D));
	EXPECT_EQ(2, w.WriteShortLE(0x1234));
	w.Close();
	CVidoMemoryStream m("data.bin");
	ASSERT_EQ(6, m.GetLength());
	EXPECT_EQ(0x0A0B0C0D, m.ReadIntBE());
	EXPECT_EQ(0x1234, m.ReadShortLE());

	CVidoFileStream a;
	ASSERT_TRUE(a.Open("data.bin", 8)); // append
	a.WriteByte(0x55);
	a.Close();
	EXPECT_EQ(7, CVidoMemoryStream("data.bin").GetLength());

	CVidoFileStream missing;
	EXPECT_FALSE(missing.Open("nothing.bin", 1));
}

TEST_F(CVidoStreamTest, RawFileSeeksOnlyFromItsThreeOrigins)
{
	write("seek.bin", "abcdefgh");
	CVidoRawFile f;
	EXPECT_EQ(0, f.GetLength());
	EXPECT_FALSE(f.Seek(0, 0));
	ASSERT_TRUE(f.Open("seek.bin", 1));
	EXPECT_TRUE(f.Seek(2, 0));
	EXPECT_TRUE(f.Seek(3, 1));
	EXPECT_EQ(5, f.GetPosition());
	EXPECT_FALSE(f.Seek(1, 3));
	EXPECT_EQ(5, f.GetPosition());
	EXPECT_TRUE(f.Seek(-1, 2));
	char c = 0;
	EXPECT_EQ(1u, f.Read(&c, 1));
	EXPECT_EQ('h', c);
	EXPECT_EQ(8, f.GetLength());
	EXPECT_EQ(8, f.GetPosition());
}

int openDescriptors()
{
	int n = 0;
	if (DIR* d = opendir("/proc/self/fd"))
	{
		while (readdir(d))
			++n;
		closedir(d);
	}
	return n;
}

TEST_F(CVidoStreamTest, OpenClosesTheFileItHeldAndRefusesPathsThatDoNotFit)
{
	write("a.bin", "A");
	write("b.bin", "B");
	CVidoRawFile f;
	ASSERT_TRUE(f.Open("a.bin", 1));
	const int before = openDescriptors();
	ASSERT_TRUE(f.Open("b.bin", 1));
	EXPECT_EQ(before, openDescriptors());
	char c = 0;
	f.Read(&c, 1);
	EXPECT_EQ('B', c);

	// 255 characters fit the 256-byte buffer; 256 do not and fail instead of being cut
	const std::string fits(255, 'x');
	write(fits, "ok");
	EXPECT_TRUE(f.Open(fits.c_str(), 1));
	const std::string over(256, 'x');
	EXPECT_FALSE(f.Open(over.c_str(), 1));
	EXPECT_FALSE(f.IsOpen());

	std::snprintf(g_kvoSavePath, sizeof(g_kvoSavePath), "%s/", Dir.c_str());
	EXPECT_TRUE(f.OpenMacOtherPath("a.bin", 1));
	const std::string longName(511 - std::strlen(g_kvoSavePath), 'y');
	EXPECT_FALSE(f.OpenMacOtherPath((longName + "z").c_str(), 1));
	EXPECT_FALSE(f.IsOpen());
	g_kvoSavePath[0] = 0;
}

TEST_F(CVidoStreamTest, NamedStreamsReadPackRecordsBeforeFiles)
{
	write("kvo_test.pak", kvtest::VidoPackWriter(1).add("Menu.gtx", "from the pack").build());
	write("menu.gtx", "from the file");
	write("other.bin", "plain file");

	CVidoMemoryStream beforeRoot("menu.gtx");
	EXPECT_EQ(13, beforeRoot.GetLength()); // no root: only files

	CVido root(nullptr, nullptr, nullptr, 0, nullptr, false);
	CVidoMemoryStream beforeStartUp("menu.gtx");
	EXPECT_EQ(13, beforeStartUp.GetLength()); // no manager before the start-up
	// the staged start-up's first two steps: the display, then the manager
	root.Loading();
	root.Loading();
	CVidoResFile pack;
	ASSERT_TRUE(pack.Open("kvo_test.pak"));
	ASSERT_NE(GetResourceManager(), nullptr);
	GetResourceManager()->AddResFile(&pack);

	CVidoMemoryStream a("MENU.GTX");
	ASSERT_EQ(13, a.GetLength());
	EXPECT_EQ(0, std::memcmp("from the pack", a.GetBuffer(), 13));
	CVidoMemoryStream b("other.bin");
	ASSERT_EQ(10, b.GetLength());
	EXPECT_EQ(0, std::memcmp("plain file", b.GetBuffer(), 10));
	CVidoMemoryStream c("absent.bin");
	EXPECT_EQ(0, c.GetLength());
	GetResourceManager()->RemoveResFile(&pack);
}

TEST_F(CVidoStreamTest, AFolderIsNotAFile)
{
	// a folder opens under stdio and its end reports 2^63 - 1: taken for a length,
	// that made a 2 GiB stream of zeros
	ASSERT_EQ(0, mkdir("sub", 0700));
	CVidoMemoryStream named("sub");
	EXPECT_EQ(0, named.GetLength());
	EXPECT_EQ(nullptr, named.GetBuffer());
	CVidoRawFile raw;
	EXPECT_FALSE(raw.Open("sub", VIDO_FILE_READ));
	EXPECT_FALSE(raw.IsOpen());
	CVidoFileStream file;
	EXPECT_FALSE(file.Open("sub", VIDO_FILE_READ));
	CVidoResFile pack;
	EXPECT_FALSE(pack.Open("sub"));
	CVidoResourceManager m;
	EXPECT_EQ(nullptr, m.GetResourceAsStream("sub"));
}

} // namespace

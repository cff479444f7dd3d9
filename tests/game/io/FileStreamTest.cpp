#include "game/io/FileStream.h"
#include "game/io/FileSystemRiruPre.h"
#include "game/menu/SwfFileFunctions.h"
#include "tests/game/support/GameContent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace
{

using kvtest::GameContent;

class FileStreamTest : public GameContent
{
protected:
	// the name of a path's packed copy, relative to the content folder
	static std::string packedOf(const std::string& path)
	{
		return "data/" + std::to_string(FileStream::fletcher32((const unsigned char*)path.data(), (int)path.size()))
			+ ".obfs";
	}
	static std::string readAll(FileStream& s)
	{
		std::string out(s.Size(), '\0');
		EXPECT_EQ(s.Read(&out[0], (int)out.size()), (int)out.size());
		return out;
	}
};

TEST(FileStreamChecksum, FoldsEvery360Bytes)
{
	struct Case
	{
		std::string bytes;
		unsigned sum;
	};
	const Case cases[] = {
		{"", 4294967295u},
		{"abc", 38404390u},
		{std::string(360, '\xFF'), 3609749145u},
		{std::string(361, '\xFF'), 1052862360u},
		{std::string(361, 'z'), 2743839754u},
	};
	for (const Case& c : cases)
		EXPECT_EQ(FileStream::fletcher32((const unsigned char*)c.bytes.data(), (int)c.bytes.size()), c.sum)
			<< c.bytes.size();
}

TEST_F(FileStreamTest, FileModeReadsWritesAndSeeks)
{
	FileStream out("notes.bin", 32);
	ASSERT_TRUE(out.IsValid());
	EXPECT_EQ(out.Write("hello world", 11), 11);
	out.Close();
	EXPECT_FALSE(out.IsValid());

	FileStream in("notes.bin", 1);
	ASSERT_TRUE(in.IsValid());
	EXPECT_EQ(in.Size(), 11);
	EXPECT_EQ(in.Seek(6, 0), 0);
	char text[8] = {};
	EXPECT_EQ(in.Read(text, 5), 5);
	EXPECT_STREQ(text, "world");
	EXPECT_TRUE(in.IsAtEnd());
	EXPECT_EQ(in.Write("x", 1), 0);

	EXPECT_TRUE(FileStream::Exist("notes.bin"));
	EXPECT_TRUE(FileStream::Delete("notes.bin"));
	EXPECT_FALSE(FileStream::Exist("notes.bin"));
	EXPECT_TRUE(FileStream::Create("empty.bin"));
	EXPECT_TRUE(FileStream::Exist("empty.bin"));
}

TEST_F(FileStreamTest, FlagsWithoutAModeAreRefused)
{
	write("present.bin", "data");
	for (int flags : {4, 5, 9, 64})
	{
		FileStream s;
		EXPECT_EQ(s.Open("present.bin", flags), 0) << flags;
		EXPECT_FALSE(s.IsValid());
	}
	FileStream update("present.bin", 2);
	EXPECT_TRUE(update.IsValid());
	FileStream append("present.bin", 10);
	EXPECT_TRUE(append.IsValid());
}

TEST_F(FileStreamTest, APathWithOnlyAPackedCopyOpensItUnpacked)
{
	std::string content;
	for (int i = 0; i < 3000; ++i)
		content += "line " + std::to_string(i) + "\n";
	for (bool endMarker : {false, true})
	{
		write(packedOf("level.dat"), kvtest::packedFile(content, endMarker));
		FileStream s("level.dat", 1);
		ASSERT_TRUE(s.IsValid()) << endMarker;
		EXPECT_EQ(s.Size(), (int)content.size());
		EXPECT_TRUE(readAll(s) == content);
		EXPECT_TRUE(FileStream::Exist("level.dat"));
	}
	// a path that cannot be created falls back too, and the copy is read-only
	write(packedOf("missing/level.dat"), kvtest::packedFile(content));
	{
		FileStream w("missing/level.dat", 32);
		ASSERT_TRUE(w.IsValid());
		EXPECT_EQ(w.Write("x", 1), 0);
		EXPECT_EQ(w.Size(), (int)content.size());
	}

	// a plain file always wins
	write("level.dat", "plain");
	FileStream plain("level.dat", 1);
	EXPECT_EQ(readAll(plain), "plain");
}

TEST_F(FileStreamTest, MemoryModeReadsOnlyWithinTheBlock)
{
	write(packedOf("ten.bin"), kvtest::packedFile("0123456789"));
	FileStream s("ten.bin", 1);
	ASSERT_TRUE(s.IsValid());
	char out[16];
	s.Seek(6, 0);
	EXPECT_EQ(s.Read(out, 10), 0);
	EXPECT_EQ(s.Tell(), 6);
	EXPECT_EQ(s.Read(out, 4), 4);
	EXPECT_TRUE(s.IsAtEnd());
	s.Seek(-20, 1);
	EXPECT_EQ(s.Read(out, 1), 0);
	s.Seek(-3, 2);
	EXPECT_EQ(s.Read(out, 3), 3);
	EXPECT_EQ(std::string(out, 3), "789");
	s.Seek(1000, 0);
	EXPECT_EQ(s.Read(out, 1), 0);

	// an empty packed file opens with size 0
	write(packedOf("none.bin"), kvtest::packedFile(""));
	FileStream empty("none.bin", 1);
	ASSERT_TRUE(empty.IsValid());
	EXPECT_EQ(empty.Size(), 0);
	EXPECT_EQ(empty.Read(out, 1), 0);
}

TEST_F(FileStreamTest, DamagedPackedCopiesDoNotOpen)
{
	const std::string content(5000, 'k');
	const std::string good = kvtest::packedFile(content + "tail");
	std::string corrupt = good;
	corrupt[20] ^= 0x55;
	corrupt[40] ^= 0x55;
	std::string moreAnnounced = kvtest::packedFile(content);
	moreAnnounced[1] = 0x20; // 8192 + 136 bytes announced, 5000 packed
	std::string huge = good;
	huge.replace(0, 4, std::string("\x01\x00\x00\x10", 4)); // 256 MiB + 1
	const std::string cases[] = {
		good.substr(0, 7),
		good.substr(0, good.size() / 2),
		corrupt,
		moreAnnounced,
		huge,
	};
	for (const std::string& bytes : cases)
	{
		Logged().clear();
		write(packedOf("bad.bin"), bytes);
		FileStream s("bad.bin", 1);
		EXPECT_FALSE(s.IsValid()) << bytes.size();
		EXPECT_FALSE(Logged().empty()) << bytes.size();
		int size = -1;
		EXPECT_EQ(FileStream::Load("bad.bin", &size), nullptr);
		EXPECT_EQ(size, 0);
	}
}

TEST_F(FileStreamTest, LoadHandsOverTheWholeFile)
{
	write("plain", "plain bytes");
	write(packedOf("packed"), kvtest::packedFile("packed bytes"));
	for (const std::string name : {"plain", "packed"})
	{
		int size = 0;
		void* block = FileStream::Load(name.c_str(), &size);
		ASSERT_NE(block, nullptr) << name;
		EXPECT_EQ(std::string((const char*)block, size), name + " bytes");
		FileStream::Unload(block);
	}
	int size = 5;
	EXPECT_EQ(FileStream::Load("missing.bin", &size), nullptr);
	EXPECT_EQ(size, 0);
}

// Bytes this process has read through read() so far.
long long bytesRead()
{
	std::ifstream io("/proc/self/io");
	std::string key;
	long long value = 0;
	while (io >> key >> value)
		if (key == "rchar:")
			return value;
	return -1;
}

TEST_F(FileStreamTest, RecordReadersAskingTheSizeReadTheFileOnce)
{
	// a record reader asks what remains before every field
	std::string bytes(20000, '\0');
	for (size_t i = 0; i < bytes.size(); ++i)
		bytes[i] = (char)(i * 7);
	write("records.bin", bytes);
	FileStream in("records.bin", 1);
	ASSERT_TRUE(in.IsValid());
	const long long before = bytesRead();
	std::string got;
	while (in.Remaining() >= 4)
	{
		char field[4];
		ASSERT_EQ(in.Read(field, 4), 4);
		got.append(field, 4);
	}
	EXPECT_EQ(got, bytes);
	EXPECT_TRUE(in.IsAtEnd());
	EXPECT_LT(bytesRead() - before, 2 * (long long)bytes.size());

	// a stream that writes sees what it has written and not yet flushed
	FileStream update("records.bin", 2);
	ASSERT_EQ(update.Seek(0, 2), 0);
	EXPECT_EQ(update.Write("tail", 4), 4);
	EXPECT_EQ(update.Size(), (int)bytes.size() + 4);
}

TEST_F(FileStreamTest, AFolderIsNotAFile)
{
	// stdio opens a folder for reading, and its end lies at 2^63 - 1: every
	// opener of the game's files refuses it instead of taking that for a size
	ASSERT_EQ(mkdir("sub", 0700), 0);
	FileStream s;
	EXPECT_EQ(s.Open("sub", 1), 0);
	EXPECT_FALSE(FileStream::Exist("sub"));
	int size = 5;
	EXPECT_EQ(FileStream::Load("sub", &size), nullptr);
	EXPECT_EQ(size, 0);

	FileSystemRiruPre fs;
	EXPECT_EQ(fs.openFile("sub"), nullptr);
	EXPECT_EQ(fs_open_func("sub", "rb"), nullptr);
}

} // namespace

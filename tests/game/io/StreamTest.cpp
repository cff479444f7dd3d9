#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/memory/MemoryHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// A read-only stream over a copy of bytes.
struct Bytes
{
	explicit Bytes(const std::string& b) : Data(b), Stream(BufferStream::MODE_READ, (int)Data.size(), &Data[0]) {}
	std::string Data;
	BufferStream Stream;
};

TEST(DataStream, ReadsInTheStreamsByteOrder)
{
	const std::string bytes("\x00\x00\x01\x02", 4);
	Bytes big(bytes);
	EXPECT_EQ(DataStream(big.Stream, DataStream::ENDIAN_BIG).ReadInt(), 258);
	Bytes little(bytes);
	EXPECT_EQ(DataStream(little.Stream, DataStream::ENDIAN_LITTLE).ReadInt(), 33619968);

	Bytes shorts(std::string("\xFF\xFE\xFF\xFE", 4));
	DataStream in(shorts.Stream, DataStream::ENDIAN_BIG);
	EXPECT_EQ(in.ReadShort(), -2);
	EXPECT_EQ(in.ReadUnsignedShort(), 65534);

	// floats and peeks: the bytes of 1.5f big-endian
	Bytes f(std::string("\x3F\xC0\x00\x00\x7F", 5));
	DataStream fin(f.Stream, DataStream::ENDIAN_BIG);
	EXPECT_EQ(fin.Peek4(), 0x3FC00000);
	EXPECT_EQ(fin.Peek2(), 0x3FC0);
	EXPECT_EQ(fin.Peek1(), 0x3F);
	EXPECT_EQ(fin.ReadFloat(), 1.5f);
	EXPECT_EQ(fin.ReadByte(), 127);
}

TEST(DataStream, ReadsAtTheEndGiveZero)
{
	Bytes one(std::string("\x81", 1));
	DataStream in(one.Stream, DataStream::ENDIAN_BIG);
	EXPECT_EQ(in.Peek4(), 0);
	EXPECT_EQ(in.Peek2(), 0);
	EXPECT_EQ(in.Tell(), 0);
	EXPECT_EQ(in.Read(), -127);
	EXPECT_EQ(in.Peek1(), 0);
	EXPECT_EQ(in.Read(), 0);
	EXPECT_EQ(in.ReadInt(), 0);
	EXPECT_EQ(in.ReadShort(), 0);
	EXPECT_TRUE(in.IsAtEnd());
}

TEST(DataStream, WritesRoundTripInBothOrders)
{
	for (DataStream::Endian e : {DataStream::ENDIAN_BIG, DataStream::ENDIAN_LITTLE})
	{
		BufferStream buffer(BufferStream::MODE_WRITE, 0, nullptr);
		DataStream out(buffer, e);
		out.WriteInt(-123456);
		out.WriteShort(0x12345);
		out.WriteByte(0x1FF);
		out.WriteBoolean(true);
		out.WriteFloat(-2.25f);
		out.WriteUTF("hello");
		EXPECT_EQ(buffer.Size(), 4 + 2 + 1 + 1 + 4 + 7);

		buffer.Seek(0, 0);
		DataStream in(buffer, e);
		EXPECT_EQ(in.ReadInt(), -123456);
		EXPECT_EQ(in.ReadShort(), 0x2345);
		EXPECT_EQ(in.ReadUnsignedByte(), 0xFF);
		EXPECT_TRUE(in.ReadBoolean());
		EXPECT_EQ(in.ReadFloat(), -2.25f);
		char text[16];
		EXPECT_STREQ(in.ReadUTF(text, sizeof(text)), "hello");
	}
	BufferStream buffer(BufferStream::MODE_WRITE, 0, nullptr);
	DataStream(buffer, DataStream::ENDIAN_BIG).WriteInt(0x01020304);
	EXPECT_EQ(std::memcmp(buffer.GetPtr() - 4, "\x01\x02\x03\x04", 4), 0);
}

TEST(DataStream, StringsKeepWhatFitsTheBufferAndSkipTheRest)
{
	struct Case
	{
		std::string bytes;
		int capacity;
		bool utf;
		std::string expected;
		int consumed;
	};
	const Case cases[] = {
		{std::string("\0\0\0\3abcX", 8), 16, false, "abc", 7},
		// longer than the buffer: cut, the rest skipped
		{std::string("\0\0\0\5abcdeX", 10), 3, false, "ab", 9},
		{std::string("\0\0\0\0X", 5), 4, false, "", 4},
		// a length past the data reads nothing more
		{std::string("\0\0\0\x09" "abc", 7), 16, false, "", 4},
		{std::string("\x7F\xFF\xFF\xFF" "abc", 7), 16, false, "", 4},
		{std::string("\0\0", 2), 4, true, "", 2},
		{std::string("\0\4abcdX", 7), 3, true, "ab", 6},
		{std::string("\xFF\xFF" "ab", 4), 4, true, "", 2},
	};
	for (const Case& c : cases)
	{
		Bytes b(c.bytes);
		DataStream in(b.Stream, DataStream::ENDIAN_BIG);
		char text[24];
		std::memset(text, 'z', sizeof(text));
		const char* got = c.utf ? in.ReadUTF(text, c.capacity) : in.ReadString(text, c.capacity);
		EXPECT_EQ(got, text);
		EXPECT_EQ(std::string(text), c.expected) << c.bytes.size();
		EXPECT_EQ(in.Tell(), c.consumed) << c.bytes.size();
		EXPECT_EQ(text[c.capacity], 'z');
	}
}

TEST(DataStream, AllocatedStringsAreTerminatedAndRefuseImpossibleLengths)
{
	Bytes b(std::string("\0\0\0\2hi\0\0\0\0\xFF\xFF\xFF\xFFrest", 18));
	DataStream in(b.Stream, DataStream::ENDIAN_BIG);
	char* s = in.ReadAndAllocateString();
	ASSERT_NE(s, nullptr);
	EXPECT_STREQ(s, "hi");
	CustomFree(s);
	EXPECT_EQ(in.ReadAndAllocateString(), nullptr);
	EXPECT_EQ(in.Tell(), 10);
	// 0xFFFFFFFF would wrap its block size to 0
	EXPECT_EQ(in.ReadAndAllocateString(), nullptr);
	EXPECT_EQ(in.Tell(), 14);
}

TEST(BufferStream, ReadsWhatIsLeftAndSeeksWithinItsSize)
{
	Bytes b("0123456789");
	BufferStream& s = b.Stream;
	char out[16];
	s.Seek(6, 0);
	EXPECT_EQ(s.Read(out, 10), 4);
	EXPECT_TRUE(s.IsAtEnd());
	s.Seek(-5, 0);
	EXPECT_EQ(s.Tell(), 0);
	s.Seek(0, 2);
	EXPECT_EQ(s.Tell(), 10);
	s.Seek(3, 0);
	s.Seek(20, 0);
	EXPECT_EQ(s.Tell(), 3);
	s.Seek(2, 1);
	EXPECT_EQ(s.Tell(), 5);
	EXPECT_EQ(s.Peek(out, 2), 2);
	EXPECT_EQ(s.Tell(), 5);

	// in place: GetBytes passes over bytes; past the end it gives null and stays
	EXPECT_EQ(std::string((const char*)s.GetBytes(3), 3), "567");
	EXPECT_EQ(s.GetBytes(3), nullptr);
	EXPECT_EQ(s.GetBytes(-1), nullptr);
	EXPECT_EQ(s.Tell(), 8);
	EXPECT_EQ(s.GetBytes(2), (unsigned char*)&b.Data[8]);
}

TEST(BufferStream, AnOwnedBlockGrowsAndASeekPastTheEndReservesRoom)
{
	BufferStream s(BufferStream::MODE_WRITE, 0, nullptr);
	EXPECT_EQ(s.Write("abc", 3), 3);
	EXPECT_EQ(s.Write("de", 2), 2);
	EXPECT_EQ(s.Size(), 5);
	s.Seek(100, 0);
	EXPECT_EQ(s.Tell(), 5);
	EXPECT_EQ(s.Size(), 5);
	EXPECT_EQ(std::string((const char*)s.GetPtr() - 5, 5), "abcde");
	s.Close();
	EXPECT_EQ(s.Size(), 0);
	EXPECT_FALSE(s.IsOpen());

	// a read-mode stream of its own keeps its position
	BufferStream r(BufferStream::MODE_READ, 4, nullptr);
	r.Seek(9, 0);
	EXPECT_EQ(r.Tell(), 0);
	EXPECT_EQ(r.Size(), 4);
}

TEST(BufferStream, ACallersBlockTakesOnlyWhatFits)
{
	char block[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
	char guard[4] = {'g', 'g', 'g', 'g'};
	{
		BufferStream s(BufferStream::MODE_WRITE, 6, block);
		s.Seek(4, 0);
		EXPECT_EQ(s.Write("12345", 5), 2);
		EXPECT_EQ(s.Size(), 6);
		EXPECT_EQ(s.Write("x", 1), 0);
	}
	EXPECT_EQ(std::string(block, 8), "----12--");
	EXPECT_EQ(std::string(guard, 4), "gggg");

	// copying from another stream stops at what the source delivers
	Bytes src("xyz");
	BufferStream s(BufferStream::MODE_WRITE, 0, nullptr);
	EXPECT_EQ(s.Write(src.Stream, 10), 3);
	EXPECT_EQ(s.Size(), 3);
	EXPECT_EQ(s.Tell(), 3);
}

TEST(BufferStream, LengthPrefixedStringsRefuseNegativeAndOverlongLengths)
{
	Bytes ok(std::string("\x03" "abcZ", 5));
	char* text = nullptr;
	EXPECT_EQ(ok.Stream.ReadString(&text), 4);
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text, "abc");
	EXPECT_EQ(ok.Stream.Tell(), 4);
	CustomFree(text);

	for (const std::string& bad : {std::string("\x80" "abc", 4), std::string("\xC8" "abc", 4), std::string("\x05" "ab", 3)})
	{
		Bytes b(bad);
		text = (char*)1;
		EXPECT_EQ(b.Stream.ReadString(&text), 0);
		EXPECT_EQ(text, nullptr);
		EXPECT_EQ(b.Stream.Tell(), 0);
	}
}

TEST(Stream, CopyingStopsAtAShortRead)
{
	Bytes source("abc");
	char block[8] = {};
	BufferStream target(BufferStream::MODE_WRITE, 8, block);
	EXPECT_EQ(target.Stream::Write(source.Stream, 6), 3);
	EXPECT_EQ(target.Tell(), 3);
	EXPECT_EQ(std::string(block, 4), std::string("abc\0", 4));
}

} // namespace

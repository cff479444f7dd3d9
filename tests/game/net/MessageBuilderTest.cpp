#include "game/net/CLobbyMessage.h"
#include "game/net/SimpleDataPacket.h"
#include "tools/writers/LobbyFrameWriter.h"

#include <gtest/gtest.h>

#include <string>

using kvtest::LobbyFrameWriter;

namespace
{

std::string bytes(CMessage& m)
{
	return std::string(reinterpret_cast<char*>(m.getMessageBody()), static_cast<size_t>(m.getMessageLen()));
}

} // namespace

TEST(DefaultMessage, PackedLayoutIsBigEndianWithTheLengthOfTheRest)
{
	CDefaultMessage empty;
	empty.packMessage();
	EXPECT_EQ(empty.getMessageLen(), 0);
	EXPECT_EQ(empty.getMessageBody()[0], 0);
	EXPECT_EQ(empty.getMessageBody()[1], 0);

	CDefaultMessage one;
	one.addByte(7);
	one.packMessage();
	EXPECT_EQ(bytes(one), std::string("\x00\x01\x07", 3));

	CLobbyMessage m;
	m.InitMessage(0x01020304);
	char text[] = "hey";
	m.addShort(static_cast<short>(-2));
	m.addString(text, 3);
	m.addBlob(nullptr, 5);
	m.addInt(-1);
	m.packMessage();
	const std::string expected =
		LobbyFrameWriter(0x01020304).i16(-2).text("hey").i16(0).i32(-1).frame();
	EXPECT_EQ(bytes(m), expected);
	m.addFloat(1.0f);
	m.packMessage();
	EXPECT_EQ(bytes(m).substr(bytes(m).size() - 4), std::string("\x3f\x80\x00\x00", 4));

	// read back what was built
	CLobbyMessage in(&m);
	EXPECT_EQ(in.getBaseType(), 1);
	EXPECT_EQ(in.getSubType(), 2);
	EXPECT_EQ(in.getType(), 0x01020304);
	short s = 0;
	EXPECT_EQ(in.getShort(s), 1);
	EXPECT_EQ(s, -2);
	char* got = nullptr;
	short length = 0;
	EXPECT_EQ(in.getString(got, length), 1);
	EXPECT_EQ(std::string(got), "hey");
	delete[] got;
	EXPECT_EQ(in.getBlob(got, length), 1);
	EXPECT_EQ(length, 0);
	delete[] got;
	int i = 0;
	float f = 0;
	EXPECT_EQ(in.getInt(i), 1);
	EXPECT_EQ(in.getFloat(f), 1);
	EXPECT_EQ(f, 1.0f);
	// past the end: 0, zeroed, and an unsigned short left alone
	unsigned char b = 9;
	EXPECT_EQ(in.getByte(b), 0);
	EXPECT_EQ(b, 0);
	unsigned short u = 77;
	EXPECT_EQ(in.getShort(u), 0);
	EXPECT_EQ(u, 77);
}

TEST(DefaultMessage, GrowsByDoublingUpTo10240)
{
	std::string blob(1100, 'b');
	CDefaultMessage m;
	EXPECT_EQ(m.addBlob(&blob[0], 1100), 1);
	EXPECT_EQ(m.WillBeOverflow(2048 - 1104 + 1), true);
	EXPECT_EQ(m.WillBeOverflow(2048 - 1104), false);

	std::string big(3000, 'c');
	CDefaultMessage n;
	EXPECT_EQ(n.addBlob(&big[0], 3000), 0);
	EXPECT_EQ(n.addBlob(&big[0], 3000), 1); // 2,048 became 4,096
	EXPECT_EQ(n.addBlob(&big[0], 3000), 1); // 8,192
	EXPECT_EQ(n.addBlob(&big[0], 3000), 1); // 10,240
	EXPECT_EQ(n.addBlob(&big[0], 3000), 0); // never beyond
	EXPECT_FALSE(n.AllocateMoreMomery());
	EXPECT_EQ(n.addBlob(&big[0], 1000), 1);
	n.packMessage();
	EXPECT_LE(n.getMessageLen(), 10240);
}

TEST(DefaultMessage, SetMessageBodyRefusesBodiesWhosePrefixDoesNotMatch)
{
	struct Case
	{
		const char* what;
		std::string body;
		bool taken;
	} cases[] = {
		{"matching", std::string("\x00\x03" "abc", 5), true},
		{"prefix too long", std::string("\x00\x09" "abc", 5), false},
		{"prefix too short", std::string("\x00\x01" "abc", 5), false},
		{"negative prefix", std::string("\xff\xff" "abc", 5), false},
		{"one byte", std::string("\x00", 1), false},
		{"bare prefix", std::string("\x00\x00", 2), true},
	};
	for (const Case& k : cases)
	{
		CDefaultMessage m;
		std::string copy = k.body;
		EXPECT_EQ(m.setMessageBody(reinterpret_cast<unsigned char*>(&copy[0]), static_cast<short>(copy.size())), k.taken ? 1 : 0)
			<< k.what;
		// the message stays consistent either way
		m.getMessageLen();
	}
	// a blob claiming more than remains fails without passing its length field
	std::string body("\x00\x04\x00\x09xy", 6);
	CDefaultMessage m;
	ASSERT_EQ(m.setMessageBody(reinterpret_cast<unsigned char*>(&body[0]), 6), 1);
	char* out = reinterpret_cast<char*>(1);
	short length = 5;
	EXPECT_EQ(m.getBlob(out, length), 0);
	EXPECT_EQ(out, nullptr);
	EXPECT_EQ(length, 0);
	unsigned char b = 0;
	EXPECT_EQ(m.getByte(b), 1);
	EXPECT_EQ(b, 'x');
	// a body bigger than the buffer grows it to fit
	std::string large(3000, 'z');
	large[0] = static_cast<char>((2998 >> 8) & 0xFF);
	large[1] = static_cast<char>(2998 & 0xFF);
	EXPECT_EQ(m.setMessageBody(reinterpret_cast<unsigned char*>(&large[0]), 3000), 1);
	EXPECT_EQ(m.getMessageLen(), 3000);
}

TEST(SimpleDataPacket, LayoutAndBounds)
{
	SimpleDataPacket p(9);
	EXPECT_EQ(p.addInt(0x01020304), 1);
	EXPECT_EQ(p.addString("hi", 3), 1);
	EXPECT_EQ(p.addString("toolong", 7), 0); // does not fit
	EXPECT_EQ(p.addString("", 0), 0);
	EXPECT_EQ(p.addByte(9), 1);
	EXPECT_EQ(p.addByte(9), 0); // full
	EXPECT_EQ(p.addInt(1), 0);
	p.packMessage();
	EXPECT_EQ(std::string(reinterpret_cast<char*>(p.getMessageBody()), p.getMessageLen()),
		std::string("\x01\x02\x03\x04\x03hi\x00\x09", 9));

	SimpleDataPacket q(9);
	ASSERT_EQ(q.setMessageBody(p.getMessageBody(), 9), 1);
	int v = 0;
	EXPECT_EQ(q.getInt(v), 1);
	EXPECT_EQ(v, 0x01020304);
	char text[256];
	int length = 0;
	EXPECT_EQ(q.getString(text, length), 1);
	EXPECT_EQ(length, 3);
	EXPECT_STREQ(text, "hi");
	EXPECT_EQ(q.getInt(v), 0); // one byte left
	EXPECT_EQ(v, 0);

	// bytes that claim more than the packet holds
	const unsigned char lying[] = {200, 'a', 'b'};
	SimpleDataPacket r(3);
	ASSERT_EQ(r.setMessageBody(lying, 3), 1);
	EXPECT_EQ(r.getString(text, length), 0);
	EXPECT_STREQ(text, "");
	unsigned char big[9] = {};
	EXPECT_EQ(r.setMessageBody(big, 9), 0);
	unsigned char b = 1;
	r.m_pos = 3;
	EXPECT_EQ(r.getByte(b), 0);
	EXPECT_EQ(b, 0);
}

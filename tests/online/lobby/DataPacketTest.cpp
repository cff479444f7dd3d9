// The lobby's packets exist in the game's build only.
#include "tests/online/support/OnlineTest.h"

#if !QUILLON_VIDO
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/DefaultDataPacket.h"

#include <memory>
#include <string>

using QLT_NS::hex;

namespace
{
std::string bytesOf(DataPacket& p) { return std::string(p.getMessageBody(), static_cast<size_t>(p.getMessageLen())); }

//! A received packet holding the given message.
std::unique_ptr<DataPacketLobby> received(const std::string& message)
{
	auto p = std::make_unique<DataPacketLobby>();
	p->setMessageBody(reinterpret_cast<unsigned char*>(const_cast<char*>(message.data())), static_cast<int>(message.size()));
	return p;
}
} // namespace

QL_TEST(LobbyPacket, BuildsFramesInTheProtocolsByteOrders)
{
	struct Case
	{
		const char* name;
		void (*build)(DataPacketLobby&);
		const char* frame;
	};
	const Case cases[] = {
		{"int", [](DataPacketLobby& p) { p.InitMessage(22); p.addInt(7); }, "00 0A 01 02 00 00 00 16 00 00 00 07"},
		{"no fields", [](DataPacketLobby& p) { p.InitMessage(9); }, "00 06 01 02 00 00 00 09"},
		{"float little-endian, short big-endian",
			[](DataPacketLobby& p) { p.addFloat(1.0f); p.addShort(-2); }, "00 06 00 00 80 3F FF FE"},
		{"absent blob", [](DataPacketLobby& p) { EXPECT_TRUE(p.addBlob(nullptr, 5)); }, "00 02 00 00"},
		{"text", [](DataPacketLobby& p) { p.addShortLenString("abc", 3); p.addByte(0xFF); }, "00 06 00 03 61 62 63 FF"},
		{"nested", [](DataPacketLobby& p) {
			 DataPacketLobby inner;
			 inner.addByte(7);
			 inner.packMessage();
			 p.addPacket(&inner);
		 }, "00 05 00 03 00 01 07"},
	};
	for (const Case& c : cases)
	{
		DataPacketLobby p;
		c.build(p);
		p.packMessage();
		EXPECT_EQ(hex(bytesOf(p)), c.frame) << c.name;
	}
	EXPECT_FALSE(DataPacketLobby().addQueryString(nullptr, 3));
	EXPECT_FALSE(DataPacketLobby().addQueryString("abc", 0));
}

QL_TEST(LobbyPacket, ReadsFieldsUpToTheMessageEndOnly)
{
	auto p = received(std::string("\x01\x02\x00\x00\x00\x06\x00\x00\x00\x00", 10));
	unsigned char b = 0;
	int v = -1;
	EXPECT_TRUE(p->getByte(b));
	EXPECT_EQ(b, 1);
	EXPECT_TRUE(p->getByte(b));
	EXPECT_EQ(b, 2);
	EXPECT_EQ(p->GetMessageType(), 6);
	EXPECT_TRUE(p->getInt(v));
	EXPECT_EQ(v, 0);
	v = 5;
	EXPECT_FALSE(p->getInt(v));
	EXPECT_EQ(v, 0);
	EXPECT_EQ(p->getPosition(), 10);
	short s = 9;
	float f = 1;
	EXPECT_FALSE(p->getShort(s));
	EXPECT_EQ(s, 0);
	EXPECT_FALSE(p->getFloat(f));
	EXPECT_EQ(f, 0.0f);
	EXPECT_FALSE(p->getByte(b));

	auto fl = received(std::string("\x00\x00\x80\x3F\xFF\xFE", 6));
	EXPECT_TRUE(fl->getFloat(f));
	EXPECT_EQ(f, 1.0f);
	EXPECT_TRUE(fl->getShort(s));
	EXPECT_EQ(s, -2);
}

QL_TEST(LobbyPacket, ShortLengthStringsAndBlobsFailOnCutOrEmptyFields)
{
	char* text = reinterpret_cast<char*>(1);
	short n = 0;
	auto empty = received(std::string("\x00\x00", 2));
	EXPECT_FALSE(empty->getShortLenString(text, n));
	EXPECT_EQ(text, nullptr);
	EXPECT_EQ(empty->getPosition(), 2);

	auto cut = received(std::string("\x00\x05" "abc", 5));
	text = nullptr;
	EXPECT_FALSE(cut->getShortLenString(text, n));
	EXPECT_EQ(text, nullptr);
	EXPECT_EQ(cut->getPosition(), 2);

	// one byte left: too little for a length, nothing is read
	auto lone = received(std::string("\x00", 1));
	EXPECT_FALSE(lone->getShortLenString(text, n));
	EXPECT_EQ(lone->getPosition(), 0);

	auto high = received(std::string("\x80\x00", 2));
	EXPECT_FALSE(high->getShortLenString(text, n));

	auto good = received(std::string("\x00\x02" "hi", 4));
	ASSERT_TRUE(good->getShortLenString(text, n));
	EXPECT_STREQ(text, "hi");
	delete[] text;

	char* blob = reinterpret_cast<char*>(1);
	auto zero = received(std::string("\x00\x00", 2));
	ASSERT_TRUE(zero->getBlob(blob, n));
	EXPECT_EQ(n, 0);
	ASSERT_NE(blob, nullptr);
	EXPECT_EQ(blob[0], 0);
	delete[] blob;

	auto cutBlob = received(std::string("\x00\x05" "abc", 5));
	n = 3;
	EXPECT_FALSE(cutBlob->getBlob(blob, n));
	EXPECT_EQ(blob, nullptr);
	EXPECT_EQ(n, 0);
	EXPECT_EQ(cutBlob->getPosition(), 2);
}

QL_TEST(LobbyPacket, NestedPacketPastTheMessageEndIsRefused)
{
	DataPacket* out = reinterpret_cast<DataPacket*>(1);
	auto past = received(std::string("\x00\x09" "abc", 5));
	past->getPacket(out);
	EXPECT_EQ(out, nullptr);

	auto fits = received(std::string("\x00\x03" "abcZ", 6));
	fits->getPacket(out);
	ASSERT_NE(out, nullptr);
	EXPECT_EQ(bytesOf(*out), "abc");
	unsigned char b = 0;
	EXPECT_TRUE(fits->getByte(b));
	EXPECT_EQ(b, 'Z');
	delete out;
}

QL_TEST(LobbyPacket, GrowsUntilALargeFieldFits)
{
	DataPacketLobby p;
	const std::string q(3000, 'q');
	EXPECT_TRUE(p.addQueryString(q.data(), static_cast<short>(q.size())));
	EXPECT_EQ(p.getBufferSize(), 4096);
	// more than one doubling's worth in one add
	const std::string big(20000, 'b');
	EXPECT_TRUE(p.addBlob(const_cast<char*>(big.data()), static_cast<short>(big.size())));
	EXPECT_EQ(p.getBufferSize(), 32768);
	p.packMessage();
	EXPECT_EQ(p.getMessageLen(), 2 + 3000 + 2 + 20000);
	EXPECT_EQ(bytesOf(p).substr(3002, 2), std::string("\x4E\x20", 2));
	EXPECT_EQ(bytesOf(p).back(), 'b');
}

QL_TEST(LobbyPacket, AFrameTooLongForItsLengthIsNotPacked)
{
	DataPacketLobby p;
	const std::string piece(30000, 'x');
	for (int i = 0; i < 3; ++i)
		ASSERT_TRUE(p.addBlob(const_cast<char*>(piece.data()), static_cast<short>(piece.size())));
	p.packMessage();
	EXPECT_EQ(p.getMessageLen(), 0);

	DataPacketLobby edge;
	const std::string most(65535, 'e');
	for (size_t at = 0; at < most.size(); at += 30000)
		edge.addQueryString(most.data() + at, static_cast<short>(std::min<size_t>(30000, most.size() - at)));
	edge.packMessage();
	EXPECT_EQ(edge.getMessageLen(), 65537);
	EXPECT_EQ(hex(bytesOf(edge).substr(0, 2)), "FF FF");
}

QL_TEST(LobbyPacket, LongMessagesAreCopiedWhole)
{
	std::string message(5000, 'm');
	message[4999] = 'E';
	auto p = received(message);
	EXPECT_EQ(bytesOf(*p), message);
	DataPacketLobby copy(p.get());
	EXPECT_EQ(bytesOf(copy), message);

	std::string framed = std::string("\x13\x88", 2) + message + "tail";
	DataPacketLobby fromText;
	EXPECT_EQ(fromText.String2Packet(&framed[0], static_cast<int>(framed.size())), 5002);
	EXPECT_EQ(bytesOf(fromText), message);
	EXPECT_EQ(fromText.String2Packet(&framed[0], 4000), -1);

	std::string out(5002, 0);
	int outLength = 0;
	fromText.Packet2String(&out[0], outLength);
	EXPECT_EQ(outLength, 5002);
	EXPECT_EQ(out, framed.substr(0, 5002));

	DefaultDataPacket cut(p.get());
	EXPECT_EQ(cut.getMessageLen(), 2048);
}

QL_TEST(LobbyPacket, GetStringCopiesFromTheStartWithinItsRoom)
{
	auto p = received(std::string("ab\0cd", 5));
	unsigned char b;
	p->getByte(b);
	char dst[8];
	EXPECT_TRUE(p->getString(dst, 7));
	EXPECT_STREQ(dst, "ab");
	char small[2];
	p->getString(small, 1);
	EXPECT_STREQ(small, "a");
}

QL_TEST(LobbyPacket, RoutingAttributesAndStringForms)
{
	DataPacketLobby p;
	EXPECT_TRUE(p.IsSendByTcp());
	p.setDataType(2);
	EXPECT_TRUE(p.IsSendByUdp());
	char ip[] = "10.0.0.1";
	p.setIP(ip);
	ip[0] = 'X';
	EXPECT_STREQ(p.getIP(), "10.0.0.1");
	char* text = nullptr;
	unsigned char n = 0;
	EXPECT_FALSE(p.addByteLenString("a", 1));
	EXPECT_FALSE(p.getByteLenString(text, n));
	DefaultDataPacket d;
	EXPECT_FALSE(d.addShortLenString("a", 1));
	EXPECT_FALSE(d.addQueryString("a", 1));
}

QL_TEST(DefaultPacket, FixedBufferAndByteLengthStrings)
{
	DefaultDataPacket p;
	const std::string filler(2044, 'f');
	for (char c : filler)
		p.addByte(static_cast<unsigned char>(c));
	EXPECT_TRUE(p.addInt(1));
	EXPECT_EQ(p.getMessageLen(), 2048);
	DefaultDataPacket q;
	for (int i = 0; i < 2045; ++i)
		q.addByte(0);
	EXPECT_FALSE(q.addInt(1));
	EXPECT_EQ(q.getMessageLen(), 2045);

	DefaultDataPacket s;
	EXPECT_TRUE(s.addByteLenString("abc", 3));
	EXPECT_EQ(hex(bytesOf(s)), "03 61 62 63");
	DefaultDataPacket z;
	EXPECT_TRUE(z.addByteLenString(nullptr, 2));
	EXPECT_EQ(hex(bytesOf(z)), "02 00 00");

	DefaultDataPacket w;
	const wchar_t wide[] = L"A\x263A";
	EXPECT_TRUE(w.addByteLenWideString(wide, 2));
	EXPECT_EQ(hex(bytesOf(w)), "02 41 00 00 00 3A 26 00 00");
	wchar_t* back = nullptr;
	unsigned char n = 0;
	ASSERT_TRUE(w.getByteLenWideString(back, n));
	EXPECT_EQ(std::wstring(back), std::wstring(wide));
	delete[] back;

	// a count that passes the end is refused and leaves the text alone
	DefaultDataPacket cut;
	cut.addByte(9);
	cut.addByte('a');
	char* text = nullptr;
	EXPECT_FALSE(cut.getByteLenString(text, n));
	EXPECT_EQ(text, nullptr);
}
#endif

#include "online/port/QuillonAlphabet.h"
#include "online/port/SSEncDec.h"
#include "tests/online/support/OnlineTest.h"
#include "tests/support/HttpTestServer.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace QLT_NS;

namespace
{
std::string encode(const std::string& bytes)
{
	std::unique_ptr<char[]> blob(
		SSEncDec_ByteArray2Blob(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size())));
	return blob.get();
}

std::vector<int> values(const std::string& blob)
{
	std::vector<int> v;
	for (char c : blob)
		v.push_back(SSEncDec_GetKeyFromChar(c));
	return v;
}

std::string decode(const std::string& blob)
{
	unsigned char* bytes = nullptr;
	const int n = SSEncDec_Blob2ByteArray(&bytes, blob.c_str());
	std::unique_ptr<unsigned char[]> owned(bytes);
	const int count = QUILLON_VIDO ? n - 1 : n;
	EXPECT_EQ(bytes[count], 0); // the extra byte terminates the text
	return std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(count));
}
} // namespace

QL_TEST(Encoding, PacksBitsLeastSignificantFirst)
{
	struct
	{
		std::string bytes;
		std::vector<int> symbols;
	} cases[] = {
		{"\xFF", {63, 3}},
		{std::string("\x00\xFF", 2), {0, 60, 15}},
		{"\x01\x02\x03", QUILLON_VIDO ? std::vector<int>{1, 8, 48, 0} : std::vector<int>{1, 8, 48, 0, 0}},
		{"\xC3\xA9", {3, 39, 10}}, // bytes above 0x7F by their unsigned value
	};
	for (const auto& c : cases)
		EXPECT_EQ(values(encode(c.bytes)), c.symbols);
}

QL_TEST(Encoding, SymbolCountsFollowTheInputLength)
{
	// the game's build adds one symbol when the input ends on a group boundary
	const size_t expected[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, QUILLON_VIDO ? 4u : 5u}, {4, 6}, {6, QUILLON_VIDO ? 8u : 9u}};
	for (const auto& e : expected)
		EXPECT_EQ(encode(std::string(e[0], 'x')).size(), e[1]) << e[0];
	std::unique_ptr<char[]> empty(SSEncDec_String2Blob(""));
	EXPECT_STREQ(empty.get(), "");
	EXPECT_EQ(decode("01234").size(), 3u);
	EXPECT_EQ(decode("01").size(), 1u);
	EXPECT_EQ(decode("").size(), 0u);
}

QL_TEST(Encoding, DecodesWhatItEncodesAndWhatTheServiceDecodesAlike)
{
	std::mt19937 random(7);
	for (size_t length = 0; length < 40; ++length)
	{
		std::string bytes(length, '\0');
		for (char& b : bytes)
			b = static_cast<char>(random() & 0xFF);
		const std::string blob = encode(bytes);
		EXPECT_EQ(decode(blob), bytes);
		EXPECT_EQ(kvtest::HttpTestServer::decode(blob), bytes);
	}
	std::unique_ptr<char[]> text(SSEncDec_Blob2String(encode("f|15|i|7|").c_str()));
	EXPECT_STREQ(text.get(), "f|15|i|7|");
}

QL_TEST(Encoding, EverySymbolHasItsValueAndEveryOtherCharacterZero)
{
	const std::string alphabet = QL_BLOB_ALPHABET;
	for (int v = 0; v < 64; ++v)
	{
#if QUILLON_VIDO
		const char symbol = Vido_SSEncDec_GetCharFromKeyByIndex(v);
#else
		const char symbol = SSEncDec_GetCharFromKeyByIndex(v);
#endif
		EXPECT_EQ(symbol, alphabet[static_cast<size_t>(v)]);
		EXPECT_EQ(SSEncDec_GetKeyFromChar(symbol), v);
	}
	for (int c = -128; c < 128; ++c)
	{
		if (alphabet.find(static_cast<char>(c)) == std::string::npos)
		{
			EXPECT_EQ(SSEncDec_GetKeyFromChar(static_cast<char>(c)), 0) << c;
		}
	}
}

#include "engine/core/CharacterEncoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace ruv;
using namespace ruv::core;

namespace
{
std::string str(const stringc& s)
{
	return std::string(s.c_str(), s.size());
}

// 'a', e with acute accent, 'b'
const char* const AEB = "a\xC3\xA9" "b";
} // namespace

TEST(CharacterEncoding, SingleByteIsTheDefaultAndSignExtends)
{
	EXPECT_EQ(getCharacterEncoding(), ENCODING_SINGLE_BYTE);
	const char* s = "\xE9z";
	EXPECT_EQ(getCharValue(s), -23);
	EXPECT_EQ(getValueFromCharIndex(s, 0), -23);
	const char* cursor = s;
	EXPECT_EQ(iterateString(cursor), -23);
	EXPECT_EQ(cursor, s + 1);
	EXPECT_EQ(encodedStrlen(AEB), 4);
	EXPECT_EQ(getNextCharIndex(AEB, 3), 3);
	EXPECT_EQ(getPrevCharIndex(AEB, 0), 0);
	EXPECT_EQ(str(encodeChar(0x141)), "\x41");
	EXPECT_EQ(str(encodeChar(0x100)), "");
	EXPECT_EQ(str(encodedSubstr("hello", 1, 3)), "ell");
	EXPECT_EQ(str(encodedSubstr("hello", 1, 0)), "ello");
}

TEST(CharacterEncoding, Utf8IndexesWalkWholeCharacters)
{
	setCharacterEncoding(ENCODING_UTF8);
	EXPECT_EQ(encodedStrlen(AEB), 3);

	const int charFromByte[] = {0, 1, 2, 2};
	for (int b = 0; b < 4; ++b)
		EXPECT_EQ(getCharIndexFromByteIndex(AEB, b), charFromByte[b]) << b;
	EXPECT_EQ(getCharIndexFromByteIndex(AEB, 4), -1);

	const int byteFromChar[] = {0, 1, 3, -1};
	for (int c = 0; c < 4; ++c)
		EXPECT_EQ(getByteIndexFromCharIndex(AEB, c), byteFromChar[c]) << c;

	EXPECT_EQ(getValueFromCharIndex(AEB, 1), 0xE9);
	EXPECT_EQ(getNextCharIndex(AEB, 1), 3);
	EXPECT_EQ(getNextCharIndex(AEB, 3), 3);
	EXPECT_EQ(getPrevCharIndex(AEB, 3), 1);
	EXPECT_EQ(getPrevCharIndex(AEB, 0), 0);

	EXPECT_EQ(str(encodedSubstr(AEB, 1, 0)), "\xC3\xA9" "b");
	EXPECT_EQ(str(encodedSubstr(AEB, 1, 1)), "\xC3\xA9");
	EXPECT_EQ(str(encodedSubstr(AEB, 3, 1)), "");
	EXPECT_EQ(str(encodedSubstr(AEB, 0, -1)), "");
}

TEST(CharacterEncoding, Utf8DecodesOneCharacterAtATime)
{
	setCharacterEncoding(ENCODING_UTF8);
	// the first character only, not the whole text as one group
	EXPECT_EQ(getCharValue("abc"), 'a');
	EXPECT_EQ(getCharValue("\xE2\x82\xAC!"), 0x20AC);
	EXPECT_EQ(getCharValue("\xF0\x9F\x98\x80"), 0x1F600);

	const char* text = "a\xC3\xA9\x80\xE2\x82\xAC";
	const char* cursor = text;
	EXPECT_EQ(iterateString(cursor), 'a');
	EXPECT_EQ(iterateString(cursor), 0xE9);
	EXPECT_EQ(iterateString(cursor), 0); // a stray continuation byte
	EXPECT_EQ(cursor, text + 4);
	EXPECT_EQ(iterateString(cursor), 0x20AC);
	EXPECT_EQ(*cursor, 0);

	// stray bytes are not counted; a walk that ends on one gives its low bits
	EXPECT_EQ(encodedStrlen("\x80" "ab"), 2);
	EXPECT_EQ(getValueFromCharIndex("a\x85" "b", 1), 0x05);
}

TEST(CharacterEncoding, Utf8EncodesTheWholeCodeSpace)
{
	setCharacterEncoding(ENCODING_UTF8);
	struct Case
	{
		unsigned code;
		const char* bytes;
	} cases[] = {
		{0, ""},
		{0x41, "A"},
		{0xE9, "\xC3\xA9"},
		{0x7FF, "\xDF\xBF"},
		{0x20AC, "\xE2\x82\xAC"},
		{0xD800, "\xED\xA0\x80"},
		{0x1F600, "\xF0\x9F\x98\x80"},
		{0x10FFFF, "\xF4\x8F\xBF\xBF"},
		{0x110000, ""},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(str(encodeChar(c.code)), c.bytes) << std::hex << c.code;
		if (c.code && c.code <= 0x10FFFF)
		{
			EXPECT_EQ(static_cast<unsigned>(getCharValue(encodeChar(c.code).c_str())), c.code) << std::hex << c.code;
		}
	}
}

TEST(CharacterEncoding, CutCharactersNeverReadPastTheTerminator)
{
	setCharacterEncoding(ENCODING_UTF8);
	// each text ends inside a multi-byte character
	for (const char* s : {"\xE2", "a\xE2\x82", "\xF0\x9F", "ab\xC3"})
	{
		const std::string copy(s); // exact-size heap copy, so the sanitizer sees any overread
		const char* p = copy.c_str();
		const s32 n = encodedStrlen(p);
		EXPECT_GE(n, 1);
		for (s32 c = 0; c < n; ++c)
		{
			getValueFromCharIndex(p, c);
			getByteIndexFromCharIndex(p, c);
		}
		for (s32 b = 0; b < static_cast<s32>(copy.size()); ++b)
		{
			EXPECT_LE(getNextCharIndex(p, b), static_cast<s32>(copy.size()));
			getPrevCharIndex(p, b);
		}
		const char* cursor = p;
		while (*cursor)
			iterateString(cursor);
		EXPECT_EQ(cursor, p + copy.size());
		EXPECT_LE(encodedSubstr(p, 0, 0).size(), copy.size());
	}
}

TEST(CharacterEncoding, OtherSelectionsGiveEmptyResults)
{
	setCharacterEncoding(static_cast<Encoding>(7));
	EXPECT_EQ(getCharacterEncoding(), static_cast<Encoding>(7));
	EXPECT_EQ(encodedStrlen("abc"), 0);
	EXPECT_EQ(getCharIndexFromByteIndex("abc", 1), -1);
	EXPECT_EQ(getNextCharIndex("abc", 1), -1);
	EXPECT_EQ(getPrevCharIndex("abc", 1), -1);
	EXPECT_EQ(getCharValue("abc"), 0);
	const char* cursor = "abc";
	const char* before = cursor;
	EXPECT_EQ(iterateString(cursor), 0);
	EXPECT_EQ(cursor, before);
	EXPECT_EQ(encodeChar('a').size(), 0u);
	EXPECT_EQ(encodedSubstr("abc", 0, 1).size(), 0u);
}

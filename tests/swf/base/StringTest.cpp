#include "swf/base/utf8.h"
#include "swf/base/vq_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vqswf;

namespace
{
bool isInline(const vq_string& s)
{
	const char* p = s.c_str();
	const char* o = reinterpret_cast<const char*>(&s);
	return p >= o && p < o + sizeof(vq_string);
}

std::string bytes(const vq_string& s) { return std::string(s.c_str(), static_cast<size_t>(s.size())); }
} // namespace

TEST(SwfString, FourteenBytesStayInsideLongerTextsMoveToTheHeapAndBack)
{
	vq_string s("abcdefghijklmn");
	EXPECT_TRUE(isInline(s));
	s += "o";
	EXPECT_FALSE(isInline(s));
	EXPECT_EQ(bytes(s), "abcdefghijklmno");
	const char* heap = s.c_str();
	s += "p"; // 16 bytes: capacity 32, a new block
	EXPECT_NE(s.c_str(), heap);
	EXPECT_EQ(bytes(s), "abcdefghijklmnop");
	s.resize(14);
	EXPECT_TRUE(isInline(s));
	EXPECT_EQ(bytes(s), "abcdefghijklmn");
	vq_string empty;
	EXPECT_EQ(empty.size(), 0);
	EXPECT_STREQ(empty.c_str(), "");
}

TEST(SwfString, HashesFollowTheirWorkedValues)
{
	EXPECT_EQ(vq_string("").get_hashi(), 5381u);
	EXPECT_EQ(vq_string("").get_hash(), 5381u);
	EXPECT_EQ(vq_string("abc").get_hash(), 0x0B874B05u);
	EXPECT_EQ(vq_string("ABC").get_hashi(), 0x0B874B05u);
	EXPECT_EQ(vq_string("ABC").get_hash(), 0x0B87CF25u);
	EXPECT_TRUE(vq_stringi("ABC") == vq_stringi("abc"));
	EXPECT_FALSE(vq_string("ABC") == vq_string("abc"));
}

TEST(SwfString, TextChangesForgetTheCachedHashButCopiesCarryIt)
{
	vq_string s("Name");
	EXPECT_EQ(s.get_hashi(), vq_string("name").get_hashi());
	s = "other";
	EXPECT_EQ(s.get_hashi(), vq_string("OTHER").get_hashi());
	s += "X";
	EXPECT_EQ(s.get_hashi(), vq_string("otherx").get_hashi());
	vq_string copy(s);
	EXPECT_EQ(copy.get_hashi(), s.get_hashi());
	vq_string assigned;
	assigned = copy;
	EXPECT_EQ(bytes(assigned), "otherX");
	assigned = assigned;
	EXPECT_EQ(bytes(assigned), "otherX");
}

TEST(SwfString, CopiesBetweenInlineAndHeapFormsKeepTheirOwnTextAndHash)
{
	const char* const texts[] = {"", "Short", "fourteen bytes", "a text long enough for the heap"};
	for (const char* from : texts)
		for (const char* over : texts)
			for (const bool hashed : {false, true})
			{
				SCOPED_TRACE(std::string(from) + " over " + over + (hashed ? ", hashed" : ""));
				vq_string source(from);
				if (hashed)
					source.get_hashi();
				vq_string copy(source);
				vq_string assigned(over);
				assigned.get_hashi();
				assigned = source;
				// the source changes after the copies: they keep the text and hash of their own
				source += "Z";
				for (const vq_string* s : {&copy, &assigned})
				{
					EXPECT_EQ(bytes(*s), from);
					EXPECT_EQ(isInline(*s), std::strlen(from) <= 14);
					EXPECT_EQ(s->get_hashi(), vq_stringi(from).get_hashi());
				}
				EXPECT_EQ(source.get_hashi(), vq_string((std::string(from) + "z").c_str()).get_hashi());
				copy += "!";
				EXPECT_EQ(bytes(copy), std::string(from) + "!");
			}
}

TEST(SwfString, AssigningOrAppendingItsOwnTextIsSafe)
{
	// texts inside the string's own buffer, before a resize moves or frees it
	vq_string heap("a text long enough for the heap");
	heap = heap.c_str() + 2;
	EXPECT_EQ(bytes(heap), "text long enough for the heap");
	heap += heap.c_str();
	EXPECT_EQ(bytes(heap), "text long enough for the heaptext long enough for the heap");
	vq_string shrink("0123456789abcdefghij");
	shrink = shrink.c_str() + 10; // heap to inline frees the block it reads
	EXPECT_EQ(bytes(shrink), "abcdefghij");
	vq_string grow("0123456789");
	grow += grow.c_str(); // inline to heap
	EXPECT_EQ(bytes(grow), "01234567890123456789");
}

TEST(SwfString, NullTextsAreEmpty)
{
	vq_string s(static_cast<const char*>(nullptr));
	EXPECT_EQ(s.size(), 0);
	s = "kept";
	s = static_cast<const char*>(nullptr);
	EXPECT_EQ(bytes(s), "kept");
	s += static_cast<const char*>(nullptr);
	EXPECT_EQ(bytes(s), "kept");
	vq_stringi i(nullptr);
	EXPECT_EQ(i.size(), 0);
}

TEST(SwfString, PrintfKeepsAtMost499Bytes)
{
	EXPECT_EQ(bytes(string_printf("%d-%s", 7, "x")), "7-x");
	const std::string long_text(700, 'q');
	EXPECT_EQ(bytes(string_printf("%s", long_text.c_str())), std::string(499, 'q'));
}

TEST(SwfUtf8, DecodesValidAndRejectsBadSequences)
{
	const struct
	{
		const char* bytes;
		uint32_t code;
		int advance;
	} cases[] = {
	    {"A", 'A', 1},
	    {"\xC3\xA9", 0xE9, 2},
	    {"\xE2\x82\xAC", 0x20AC, 3},
	    {"\xF0\x9F\x98\x80", 0x1F600, 4},
	    {"\xF7\xBF\xBF\xBF", 0x1FFFFF, 4},         // 4-byte values up to 0x1FFFFF pass
	    {"\xC0\x80", 0xFFFD, 2},                   // overlong
	    {"\xED\xA0\x80", 0xFFFD, 3},               // surrogate
	    {"\xEF\xBF\xBE", 0xFFFD, 3},               // not a character
	    {"\x80", 0xFFFD, 1},                       // lone continuation
	    {"\xFE", 0xFFFD, 1},
	    {"\xE2\x82", 0, 2},                        // cut by the terminator: stays on it
	    {"\xC3\x41", 0xFFFD, 1},                   // a non-continuation is not consumed
	    {"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
	    {"", 0, 0},
	};
	for (const auto& c : cases)
	{
		const char* p = c.bytes;
		EXPECT_EQ(decode_next_unicode_character(&p), c.code) << c.bytes;
		EXPECT_EQ(p - c.bytes, c.advance) << c.bytes;
	}
}

TEST(SwfUtf8, EncodesUpToSixBytesAndNothingFromBit31)
{
	const struct
	{
		uint32_t code;
		int length;
	} cases[] = {{0x41, 1}, {0x7FF, 2}, {0xD800, 3}, {0x10FFFF, 4}, {0x3FFFFFF, 5}, {0x7FFFFFFF, 6}, {0x80000000u, 0}};
	for (const auto& c : cases)
	{
		char buffer[8] = {};
		int index = 1;
		encode_unicode_character(buffer, &index, c.code);
		EXPECT_EQ(index, 1 + c.length) << std::hex << c.code;
		if (c.length == 0)
			continue;
		const char* p = buffer + 1;
		// surrogates encode but do not decode
		EXPECT_EQ(decode_next_unicode_character(&p), c.code == 0xD800 ? 0xFFFDu : c.code);
	}
}

TEST(SwfUtf8, CountsIndexesAndCutsByCharacter)
{
	vq_string s("h\xC3\xA9llo \xE2\x82\xAC!");
	EXPECT_EQ(vq_string::utf8_char_count(s.c_str(), s.size()), 8);
	EXPECT_EQ(vq_string::utf8_char_count(s.c_str(), 2), 2); // the character crossing the limit counts
	EXPECT_EQ(vq_string::utf8_char_count(s.c_str(), 0), 0);
	EXPECT_EQ(s.utf8_char_at(1), 0xE9u);
	EXPECT_EQ(s.utf8_char_at(6), 0x20ACu);
	EXPECT_EQ(s.utf8_char_at(8), 0u);
	EXPECT_EQ(bytes(s.utf8_substring(1, 4)), "\xC3\xA9ll");
	EXPECT_EQ(bytes(s.utf8_substring(6, 100)), "\xE2\x82\xAC!");
	EXPECT_EQ(bytes(s.utf8_substring(2, 2)), "");
	EXPECT_EQ(bytes(s.utf8_substring(20, 30)), "h\xC3\xA9llo \xE2\x82\xAC!"); // start never reached
	EXPECT_EQ(bytes(s.utf8_substring(5, 3)), "h\xC3\xA9l"); // a start past the end is never reached
}

TEST(SwfUtf8, CaseMapsChangeAsciiLettersOnlyAndReencode)
{
	vq_string s("Ab\xC3\x89z\x80");
	EXPECT_EQ(bytes(s.utf8_to_lower()), "ab\xC3\x89z\xEF\xBF\xBD");
	EXPECT_EQ(bytes(s.utf8_to_upper()), "AB\xC3\x89Z\xEF\xBF\xBD");
	vq_string long_text("0123456789 ABCDEFGHIJ abcdefghij");
	EXPECT_EQ(bytes(long_text.utf8_to_upper()), "0123456789 ABCDEFGHIJ ABCDEFGHIJ");
}

TEST(SwfUtf8, WideTextsAndCharactersEncodeAsUtf8)
{
	const uint16_t wide16[] = {'A', 0xE9, 0x20AC, 0};
	const uint32_t wide32[] = {0x1F600, 'z', 0};
	vq_string out("old");
	vq_string::encode_utf8_from_wchar(&out, wide16);
	EXPECT_EQ(bytes(out), "A\xC3\xA9\xE2\x82\xAC");
	vq_string::encode_utf8_from_wchar(&out, wide32);
	EXPECT_EQ(bytes(out), "\xF0\x9F\x98\x80z");
	out.append_wide_char(static_cast<uint16_t>(0xE9));
	out.append_wide_char(static_cast<uint32_t>(0x7FFFFFFF));
	EXPECT_EQ(bytes(out), "\xF0\x9F\x98\x80z\xC3\xA9\xFD\xBF\xBF\xBF\xBF\xBF");
}

TEST(SwfUtf8, FormatUtfTextGuardsPunctuationAndStaysInItsBuffer)
{
	const struct
	{
		const char* src;
		int size;
		const char* out;
	} cases[] = {
	    {"Quoi ?", 64, "Quoi\xC2\xA0?"},
	    {"a b!c :d", 64, "a b!c\xC2\xA0:d"},
	    {"x|y", 64, "x\x11y"},
	    {"x|y", 3, "x\x11"},
	    {"ab ?", 4, "ab"},       // the no-break space is never cut in two
	    {"ab ?", 5, "ab\xC2\xA0"},
	    {"abc", 1, ""},
	};
	for (const auto& c : cases)
	{
		char dst[64];
		std::memset(dst, 'Z', sizeof(dst));
		format_utf_text(c.src, dst, c.size, '|');
		EXPECT_STREQ(dst, c.out) << c.src << " in " << c.size;
		if (c.size < 64)
		{
			EXPECT_EQ(dst[c.size], 'Z'); // nothing written past the buffer
		}
	}
	char dst[16];
	format_utf_text("a b ?", dst, sizeof(dst), ' ');
	EXPECT_STREQ(dst, "a b\xC2\xA0?"); // a space never becomes 0x11
}

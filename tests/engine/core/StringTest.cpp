#include "engine/core/ruvString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using ruv::core::string;
using ruv::core::stringc;
using ruv::core::stringw;

template <class S>
bool isInline(const S& s)
{
	const char* p = reinterpret_cast<const char*>(s.c_str());
	const char* o = reinterpret_cast<const char*>(&s);
	return p >= o && p < o + sizeof(S);
}

TEST(EngineString, DefaultIsEmptyInline)
{
	stringc s;
	EXPECT_EQ(s.size(), 0u);
	EXPECT_EQ(s.allocated_size(), 1u);
	EXPECT_TRUE(isInline(s));
	EXPECT_STREQ(s.c_str(), "");
}

TEST(EngineString, FourteenCharactersStayInlineFifteenGoToAnExactHeapBlock)
{
	struct Case
	{
		const char* text;
		unsigned capacity;
		bool inlined;
	} cases[] = {
		{"abcdefghijklmn", 15, true},
		{"abcdefghijklmno", 16, false},
		{"abcdefghijklmnopqrstuvwxyz", 27, false},
	};
	for (const Case& c : cases)
	{
		stringc s(c.text);
		EXPECT_EQ(s.allocated_size(), c.capacity) << c.text;
		EXPECT_EQ(isInline(s), c.inlined) << c.text;
		EXPECT_STREQ(s.c_str(), c.text);

		stringw w(c.text);
		EXPECT_EQ(w.allocated_size(), c.capacity) << c.text;
		EXPECT_EQ(isInline(w), c.inlined) << c.text;

		stringc copy(s);
		EXPECT_EQ(isInline(copy), c.inlined);
		EXPECT_NE(copy.c_str(), s.c_str());
		EXPECT_TRUE(copy == s);
	}
}

TEST(EngineString, AppendingAcrossTheInlineLimitMovesToTheHeap)
{
	stringc s("abcdefghijklm"); // 13
	s.append('n');
	EXPECT_TRUE(isInline(s));
	EXPECT_EQ(s.allocated_size(), 15u);
	s.append('o');
	EXPECT_FALSE(isInline(s));
	EXPECT_EQ(s.allocated_size(), 16u);
	EXPECT_STREQ(s.c_str(), "abcdefghijklmno");
	s += "pq";
	EXPECT_EQ(s.allocated_size(), 18u);
	EXPECT_STREQ(s.c_str(), "abcdefghijklmnopq");
}

TEST(EngineString, AssigningNullKeepsTheHeapBufferAndEmptiesTheText)
{
	stringc s("a text that is surely longer than fifteen");
	const unsigned cap = s.allocated_size();
	const char* before = s.c_str();
	s = static_cast<const char*>(nullptr);
	EXPECT_EQ(s.size(), 0u);
	EXPECT_EQ(s.c_str(), before);
	EXPECT_EQ(s.allocated_size(), cap);
	// the kept buffer is reused by an append that fits
	s += "short";
	EXPECT_EQ(s.c_str(), before);
	EXPECT_STREQ(s.c_str(), "short");
}

TEST(EngineString, AppendingOrAssigningItsOwnTextCopiesBeforeReleasing)
{
	// heap -> larger heap
	stringc a("0123456789abcdefghij");
	a.append(a);
	EXPECT_STREQ(a.c_str(), "0123456789abcdefghij0123456789abcdefghij");
	EXPECT_EQ(a.size(), 40u);

	// inline -> heap
	stringc b("0123456789");
	b.append(b);
	EXPECT_STREQ(b.c_str(), "01234567890123456789");
	EXPECT_FALSE(isInline(b));

	// inline, staying inline
	stringc c("abc");
	c += c;
	EXPECT_STREQ(c.c_str(), "abcabc");
	EXPECT_EQ(c.size(), 6u);

	// spare capacity, no reallocation: the copy runs within one buffer
	stringc d("a long text to leave room");
	d = "xy";
	d.reallocate(40);
	d.append(d);
	EXPECT_STREQ(d.c_str(), "xyxy");
	EXPECT_EQ(d.size(), 4u);

	// a zero-terminated tail of its own buffer, appended with growth
	stringc e("0123456789abcdefghij");
	e.append(e.c_str() + 10);
	EXPECT_STREQ(e.c_str(), "0123456789abcdefghijabcdefghij");

	// assigning a tail of its own heap buffer
	stringc f("0123456789abcdefghijklmnopqrstuvwxyz");
	f = f.c_str() + 3;
	EXPECT_STREQ(f.c_str(), "3456789abcdefghijklmnopqrstuvwxyz");
	f = f.c_str() + 20; // heap -> inline
	EXPECT_STREQ(f.c_str(), "nopqrstuvwxyz");
	EXPECT_TRUE(isInline(f));
	f = f.c_str() + 1; // within the inline buffer
	EXPECT_STREQ(f.c_str(), "opqrstuvwxyz");
	f = f.c_str(); // its own text: no change
	EXPECT_STREQ(f.c_str(), "opqrstuvwxyz");

	stringw w(L"wide text beyond the inline limit");
	w += w;
	EXPECT_EQ(w.size(), 66u);
	EXPECT_TRUE(w == stringw(L"wide text beyond the inline limitwide text beyond the inline limit"));
}

TEST(EngineString, AssignmentSizesExactlyAndSelfAssignmentKeepsTheText)
{
	stringc s("a rather long text for the heap");
	stringc t("short");
	s = t;
	EXPECT_STREQ(s.c_str(), "short");
	EXPECT_EQ(s.allocated_size(), 6u);
	EXPECT_TRUE(isInline(s));

	const stringc& same = s;
	s = same;
	EXPECT_STREQ(s.c_str(), "short");
}

TEST(EngineString, NumbersFormatInDecimal)
{
	struct Case
	{
		stringc value;
		const char* text;
	} cases[] = {
		{stringc(-5), "-5"},
		{stringc(0), "0"},
		{stringc(2147483647), "2147483647"},
		{stringc(-2147483647 - 1), "-2147483648"},
		{stringc(4294967295u), "4294967295"},
		{stringc(0u), "0"},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(c.value.c_str(), c.text);

	stringw w(-12);
	EXPECT_TRUE(w == L"-12");

	stringc s("n=");
	s += -7;
	s += 8u;
	EXPECT_STREQ(s.c_str(), "n=-78");
}

TEST(EngineString, FloatsAppendWithSixDecimals)
{
	stringc s;
	s += 1.5f;
	EXPECT_STREQ(s.c_str(), "1.500000");
	s += -0.25f;
	EXPECT_STREQ(s.c_str(), "1.500000-0.250000");

	stringw w(L"f=");
	w += 3.0f;
	EXPECT_TRUE(w == L"f=3.000000");
}

TEST(EngineString, ComparesAndOrders)
{
	EXPECT_TRUE(stringc("abc") == "abc");
	EXPECT_FALSE(stringc("abc") == "abcd");
	EXPECT_FALSE(stringc("abcd") == "abc");
	EXPECT_FALSE(stringc("abc") == static_cast<const char*>(nullptr));
	EXPECT_TRUE(stringc("abc") == stringc("abc"));
	EXPECT_TRUE(stringc("abc") != stringc("abd"));
	EXPECT_FALSE(stringc("ab") == stringc("abc"));

	EXPECT_TRUE(stringc("ab") < stringc("abc"));
	EXPECT_FALSE(stringc("abc") < stringc("ab"));
	EXPECT_TRUE(stringc("abc") < stringc("abd"));
	EXPECT_FALSE(stringc("abc") < stringc("abc"));
	// bytes from 0x80 are negative: they sort before ASCII on every platform
	EXPECT_TRUE(stringc("\xE9t\xE9") < stringc("a"));
	EXPECT_FALSE(stringc("a") < stringc("\xE9t\xE9"));
}

TEST(EngineString, IgnoringCaseFoldsOnlyAsciiLetters)
{
	EXPECT_TRUE(stringc("ABC").equals_ignore_case(stringc("abc")));
	EXPECT_FALSE(stringc("abc").equals_ignore_case(stringc("abcd")));
	EXPECT_FALSE(stringc("[").equals_ignore_case(stringc("{")));
	const wchar_t upper[] = {0xC9, 0};
	const wchar_t lower[] = {0xE9, 0};
	EXPECT_FALSE(stringw(upper).equals_ignore_case(stringw(lower)));

	stringc s("MiXeD \xC9[Z]@");
	s.makeLower();
	EXPECT_STREQ(s.c_str(), "mixed \xC9[z]@");
}

TEST(EngineString, SubStringClampsAndTrimRemovesOnlyFourSpaces)
{
	const stringc hello("hello");
	EXPECT_STREQ(hello.subString(2, 100).c_str(), "llo");
	EXPECT_STREQ(hello.subString(1, 3).c_str(), "ell");
	EXPECT_EQ(hello.subString(5, 1).size(), 0u);
	EXPECT_EQ(hello.subString(0, 0).size(), 0u);
	EXPECT_EQ(hello.subString(0, -1).size(), 0u);
	EXPECT_STREQ(hello.subString(4, 0x7FFFFFFF).c_str(), "o");
	EXPECT_EQ(hello.subString(2, 2).allocated_size(), 3u);

	stringc t(" \t a b\r\n");
	EXPECT_STREQ(t.trim().c_str(), "a b");
	stringc spaces("   ");
	EXPECT_EQ(spaces.trim().size(), 0u);
	stringc other("\v x \f");
	EXPECT_STREQ(other.trim().c_str(), "\v x \f");
	stringc empty;
	EXPECT_EQ(empty.trim().size(), 0u);
}

TEST(EngineString, ConvertsBetweenWidthsCharacterByCharacter)
{
	const wchar_t euro[] = {0x20AC, 'a', 0};
	stringc narrow(euro);
	EXPECT_EQ(static_cast<unsigned char>(narrow[0]), 0xACu);
	EXPECT_EQ(narrow[1], 'a');

	stringw wide("\xE9z");
	EXPECT_EQ(static_cast<unsigned>(wide[0]), 0xFFFFFFE9u);
	EXPECT_EQ(wide[1], L'z');

	string<char16_t> w16("\xE9");
	EXPECT_EQ(static_cast<unsigned>(w16[0]), 0xFFE9u);
	string<char32_t> w32("\x80");
	EXPECT_EQ(static_cast<unsigned>(w32[0]), 0xFFFFFF80u);

	// unsigned bytes (as plain char is on the phone) widen with their sign too
	const unsigned char bytes[] = {0xE9, 0};
	stringw fromUnsigned(bytes);
	EXPECT_EQ(static_cast<unsigned>(fromUnsigned[0]), 0xFFFFFFE9u);

	stringw appended(L"x");
	appended += "\xFF";
	EXPECT_EQ(static_cast<unsigned>(appended[1]), 0xFFFFFFFFu);

	stringc fromWideString(stringw(L"plain"));
	EXPECT_STREQ(fromWideString.c_str(), "plain");
}

TEST(EngineString, TextAndLengthKeepsInnerZeros)
{
	const char bytes[] = {'a', 0, 'b'};
	stringc s(bytes, 3);
	EXPECT_EQ(s.size(), 3u);
	EXPECT_EQ(s[0], 'a');
	EXPECT_EQ(s[1], 0);
	EXPECT_EQ(s[2], 'b');
	EXPECT_EQ(s.allocated_size(), 4u);
	stringc copy(s);
	EXPECT_EQ(copy.size(), 3u);
	EXPECT_EQ(copy[2], 'b');
	EXPECT_EQ(stringc(static_cast<const char*>(nullptr), 5).size(), 0u);
}

TEST(EngineString, PlusBuildsANewString)
{
	const stringc a("left");
	const stringc b = a + "-right";
	EXPECT_STREQ(a.c_str(), "left");
	EXPECT_STREQ(b.c_str(), "left-right");
	EXPECT_STREQ((b + a).c_str(), "left-rightleft");
	stringc c(a);
	c += static_cast<const char*>(nullptr);
	EXPECT_STREQ(c.c_str(), "left");
}
} // namespace

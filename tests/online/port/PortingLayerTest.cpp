#include "online/port/QuillonCharset.h"
#include "online/port/QuillonConfigFile.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFile.h"
#include "online/port/QuillonPort.h"
#include "tests/online/support/OnlineTest.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace QLT_NS;

namespace
{
struct ParseCase
{
	const char* text;
	int index;
	const char* field;
	int offset;
};

std::string captured(void (*print)())
{
	QL_DEBUG_SET_ENABLED(true);
	testing::internal::CaptureStdout();
	print();
	QL_DEBUG_SET_ENABLED(false);
	return testing::internal::GetCapturedStdout();
}
} // namespace

QL_TEST(PortingLayer, ParseDataNumbersFieldsFromZeroAndReportsEmptyOnes)
{
	const ParseCase cases[] = {
		{"f|15|r|s|", 1, "15", 2},
		{"f|15|r|s|", 3, "s", 7},
		{"f|15|r|s|", 4, "", -1},
		{"|a", 0, "", -1},
		{"a||b", 1, "", -1},
		{"a||b", 2, "b", 3},
		{"a|b", -1, "", -1},
	};
	for (const ParseCase& c : cases)
	{
		char out[16] = "garbage";
		EXPECT_EQ(QL_API_PARSE_DATA(c.text, out, sizeof(out), c.index, '|'), c.offset) << c.text << " " << c.index;
		EXPECT_STREQ(out, c.field) << c.text << " " << c.index;
		char value[16] = "garbage";
		EXPECT_EQ(getValue(c.text, value, sizeof(value), c.index, '|'), 0);
		EXPECT_STREQ(value, c.field);
	}
	char* copy = nullptr;
	EXPECT_EQ(QL_API_PARSE_DATA_NEW("a|bc", &copy, 1, '|'), 2);
	EXPECT_STREQ(copy, "bc");
	delete[] copy;
	EXPECT_EQ(QL_API_PARSE_DATA_NEW("a|bc", &copy, 5, '|'), -1);
	EXPECT_STREQ(copy, "");
	delete[] copy;
}

QL_TEST(PortingLayer, ParseDataCutsALongFieldToTheBufferAndKeepsItsOffset)
{
	// the buffer sits between guards that must stay untouched
	struct
	{
		char before[8];
		char out[5];
		char after[8];
	} b;
	std::memset(&b, 'G', sizeof(b));
	EXPECT_EQ(QL_API_PARSE_DATA("ab|0123456789|c", b.out, sizeof(b.out), 1, '|'), 3);
	EXPECT_STREQ(b.out, "0123");
	EXPECT_EQ(std::string(b.before, 8), "GGGGGGGG");
	EXPECT_EQ(std::string(b.after, 8), "GGGGGGGG");
	EXPECT_EQ(getValue("ab|0123456789", b.out, sizeof(b.out), 1, '|'), 0);
	EXPECT_STREQ(b.out, "0123");
}

QL_TEST(PortingLayer, StringHelpersFollowTheirRules)
{
	char text[] = "  a b ";
	EXPECT_STREQ(QL_API_STRTRIM(text), "a b ");
	const char* dots = "a.b.c";
	EXPECT_EQ(QL_API_STRCHRFIND(dots, '.', 2), dots + 4);
	EXPECT_EQ(QL_API_STRCHRFIND(dots, '.', 3), nullptr);
	EXPECT_EQ(QL_API_STRCHRFIND(dots, '.', 0), dots);
	EXPECT_EQ(QL_API_STRCHR(dots, '.', 1), dots + 1);
	EXPECT_EQ(QL_API_STRCHR(dots, '.', 0), dots + 3);
	char* copy = QL_API_STRNEW("abc");
	EXPECT_STREQ(copy, "abc");
	delete[] copy;
#if QUILLON_VIDO
	EXPECT_EQ(QL_API_ATOI(nullptr), 0);
	EXPECT_EQ(QL_API_STRICMP("ABC", "abd", 2), 0);
	EXPECT_LT(QL_API_STRICMP("ABC", "abd", -1), 0);
	EXPECT_EQ(QL_API_STRICMP(nullptr, "a", -1), -1);
	char secret[] = "hunter2";
	EXPECT_STREQ(QL_API_STRSET(secret, '*'), "*******");
#else
	EXPECT_EQ(QL_API_STRCASECMP("Content-LENGTH", "content-length"), 0);
	char lower[16];
	QL_API_TOLOWER("AbZ-9", lower);
	EXPECT_STREQ(lower, "abz-9");
#endif
}

QL_TEST(PortingLayer, ItoaWritesEveryIntInEveryRadix)
{
	struct
	{
		int value;
		int radix;
		const char* text;
	} cases[] = {{-255, 16, "-FF"}, {0, 10, "0"}, {255, 2, "11111111"}, {35, 36, "Z"}, {INT_MIN, 10, "-2147483648"},
		{INT_MAX, 10, "2147483647"}, {INT_MIN, 2, "-10000000000000000000000000000000"}};
	for (const auto& c : cases)
	{
		char buffer[40];
		EXPECT_STREQ(QL_API_ITOA(c.value, buffer, c.radix), c.text);
	}
}

QL_TEST(PortingLayer, AddressesTravelLowestByteFirst)
{
	const int loopback = 127 | 0 << 8 | 0 << 16 | 1 << 24;
	char text[16];
	EXPECT_STREQ(QL_API_IP_INT2STR(loopback, text), "127.0.0.1");
	EXPECT_EQ(QL_API_IP_STR2INT("127.0.0.1"), loopback);
	EXPECT_EQ(QL_API_IP_STR2INT("10.1.2.3.4"), 10 | 1 << 8 | 2 << 16 | 3 << 24);
	EXPECT_EQ(QL_API_IP_STR2INT("300"), 300 & 0xFF);
	// a part is cut at 15 characters: the "12" beyond them never counts
	EXPECT_EQ(QL_API_IP_STR2INT("0000000000000000000012.5"), 5 << 8);
}

QL_TEST(PortingLayer, DebugOutExpandsOnlyIntsAndTexts)
{
	const std::string out = captured([] {
		QL_DEBUG_OUT("%d|%s|%x\n", -5, static_cast<const char*>(nullptr));
		QL_DEBUG_OUT("%%d=%s\n", 7, "t");
		QL_DEBUG_OUT("as is %s %d\n");
	});
	EXPECT_EQ(out, "-5||x\n7=t\nas is %s %d\n");
}

QL_TEST(PortingLayer, DebugOutPrintsAMessageLongerThanItsBufferWhole)
{
	static std::string longText;
	longText.assign(3 * kQlDebugBufferSize + 17, 'x');
	for (size_t i = 0; i < longText.size(); i += 97)
		longText[i] = static_cast<char>('a' + i % 26);
	const std::string out = captured([] { QL_DEBUG_OUT("<%s|%d>", longText.c_str(), 42); });
	EXPECT_EQ(out, "<" + longText + "|42>");
}

QL_TEST(PortingLayer, FileTableHoldsEightFilesAndRefusesHandlesItDoesNotHold)
{
	TempFolder folder;
	folder.write("data.txt", "0123456789");
	std::vector<int> handles;
	for (int i = 0; i < kQlFileSlots; ++i)
		handles.push_back(QL_API_FILE_OPEN("data.txt", "r"));
	EXPECT_EQ(handles, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
	EXPECT_EQ(QL_API_FILE_OPEN("data.txt", "r"), 0);
	EXPECT_EQ(QL_API_FILE_CLOSE(3), 0);
	EXPECT_EQ(QL_API_FILE_OPEN("data.txt", "r"), 3);

	char buffer[16] = {};
	EXPECT_EQ(QL_API_FILE_READ(buffer, 1, 4, 1), 4);
	EXPECT_EQ(QL_API_FILE_GET_LENGTH(1), 10);
	EXPECT_EQ(QL_API_FILE_READ(buffer, 1, 4, 1), 4);
	EXPECT_EQ(std::string(buffer, 4), "0123");
	EXPECT_EQ(QL_API_FILE_READ(buffer, 4, 3, 2), 2);

	for (int h : handles)
		QL_API_FILE_CLOSE(h);
	EXPECT_EQ(QL_API_FILE_OPEN("missing.txt", "r"), 0);
	for (int bad : {0, -1, 9, 1})
	{
		EXPECT_EQ(QL_API_FILE_READ(buffer, 1, 4, bad), 0);
		EXPECT_EQ(QL_API_FILE_WRITE(buffer, 1, 4, bad), 0);
		EXPECT_EQ(QL_API_FILE_GET_LENGTH(bad), 0);
		EXPECT_EQ(QL_API_FILE_CLOSE(bad), -1);
	}
}

QL_TEST(PortingLayer, AFolderIsNotAFile)
{
	// stdio opens a folder for reading, and its end lies at 2^63 - 1
	TempFolder folder;
	ASSERT_EQ(mkdir("sub", 0700), 0);
	EXPECT_EQ(QL_API_FILE_OPEN("sub", "r"), 0);
	EXPECT_EQ(QL_API_FILE_OPEN("sub", "rb"), 0);
	EXPECT_EQ(QL_API_FILE_OPEN(nullptr, "r"), 0);
	// the table stays free for real files
	folder.write("data.txt", "x");
	const int h = QL_API_FILE_OPEN("data.txt", "r");
	EXPECT_EQ(h, 1);
	EXPECT_EQ(QL_API_FILE_GET_LENGTH(h), 1);
	QL_API_FILE_CLOSE(h);
}

QL_TEST(PortingLayer, ClockTakesATestOffsetAndCanBeFrozen)
{
	FrozenClock clock;
	const unsigned t0 = QL_API_GET_TIME();
	EXPECT_EQ(QL_API_GET_TIME(), t0);
	clock.advance(9999);
	EXPECT_EQ(QL_API_GET_TIME() - t0, 9999u);
	// an unsigned difference stays right across the wrap
	const unsigned before = 0xFFFFFFF0u;
	EXPECT_EQ(before + 21u - before, 21u);
}

QL_TEST(PortingLayer, RandomIsReseededFromTheSecond)
{
	for (int attempt = 0; attempt < 5; ++attempt)
	{
		const std::time_t second = std::time(nullptr);
		const int a = QL_API_GET_RANDOM("abc");
		const int b = QL_API_GET_RANDOM("abc");
		if (std::time(nullptr) != second)
			continue;
		EXPECT_EQ(a, b);
		return;
	}
	FAIL() << "the second never held still";
}

#if !QUILLON_VIDO
QL_TEST(Charset, Ucs2AndUtf8ConvertUnitByUnit)
{
	const unsigned short units[] = {'A', 0xE9, 0x20AC, 0};
	char utf8[16];
	EXPECT_EQ(ConvertUnicodeToUTF8_(utf8, units), 6);
	EXPECT_STREQ(utf8, "A\xC3\xA9\xE2\x82\xAC");
	EXPECT_EQ(ConvertUnicodeToUTF8_Old(nullptr, units), 7);
	// a source at an odd address is read byte by byte, low byte first
	unsigned char odd[9] = {0, 'A', 0, 0xE9, 0, 0xAC, 0x20, 0, 0};
	EXPECT_EQ(ConvertUnicodeToUTF8_Old(utf8, odd + 1), 6);
	EXPECT_STREQ(utf8, "A\xC3\xA9\xE2\x82\xAC");

	unsigned short back[8];
	EXPECT_EQ(ConvertUTF8ToUnicode(back, "A\xC3\xA9\xE2\x82\xAC\x85", 7), 4);
	EXPECT_EQ(std::vector<unsigned short>(back, back + 5), (std::vector<unsigned short>{'A', 0xE9, 0x20AC, 0xFF85, 0}));
	// a sequence cut by the length takes nothing beyond it
	const std::vector<char> cut = {'\xE2', '\x82'};
	EXPECT_EQ(ConvertUTF8ToUnicode(back, cut.data(), 2), 1);
	EXPECT_EQ(back[0], 0x2080);

	unsigned short old[8] = {};
	EXPECT_EQ(UTF8ToUnicode_Old(old, "\xF0\x9F\x98\x80\xFF"), 2);
	EXPECT_EQ(old[0], 0xF600); // U+1F600 keeps its low 16 bits
	EXPECT_EQ(old[1], 0xFFFF);

	char* made = nullptr;
	EXPECT_EQ(TranslateUnicode2Utf8(&made, units, 3, true), 6);
	EXPECT_STREQ(made, "A\xC3\xA9\xE2\x82\xAC");
	delete[] made;
}
#else
QL_TEST(Charset, Ucs2ConvertsFromAnyAddress)
{
	unsigned char odd[9] = {0, 'A', 0, 0xE9, 0, 0xAC, 0x20, 0, 0};
	char utf8[16];
	EXPECT_EQ(ConvertUnicodeToUTF8(nullptr, odd + 1), 7);
	EXPECT_EQ(ConvertUnicodeToUTF8(utf8, odd + 1), 6);
	EXPECT_STREQ(utf8, "A\xC3\xA9\xE2\x82\xAC");
}
#endif

QL_TEST(ConfigFile, ReadsKeyValueLinesByTheFileRules)
{
	TempFolder folder;
	folder.write("oconf.bar", "KGI : 5\r\n  QuillonURL:  http://h:81/a/b\nnocolon\n" + std::string(40, 'K') + ":" +
			std::string(300, 'v') + "\nlast:1");
	QuillonConfigFile file;
	ASSERT_TRUE(file.Open("oconf.bar"));
	char key[kQlConfigKeySize];
	char value[kQlConfigValueSize];
	std::vector<std::string> read;
	while (file.Next(key, value))
		read.push_back(std::string(key) + "=" + value);
	EXPECT_EQ(read, (std::vector<std::string>{"KGI =5", "QuillonURL=http://h:81/a/b", "nocolon=",
						std::string(31, 'K') + "=" + std::string(255, 'v'), "last=1"}));
}

QL_TEST(ConfigFile, StopsAtTheFirstEmptyLineAndANulByte)
{
	struct
	{
		const char* content;
		bool skipCr;
		int lines;
	} cases[] = {
		{"a:1\n\nb:2\n", false, 1},
		{"a:1\r\n\r\nb:2\r\n", false, 1},
		{"a:1\r\n\r\nb:2\r\n", true, 2},
		{"a:1\r\n\r\n\nb:2\r\n", true, 1},
		{"", false, 0},
	};
	TempFolder folder;
	for (const auto& c : cases)
	{
		folder.write("f", c.content);
		QuillonConfigFile file;
		file.SkipCarriageReturnLines(c.skipCr);
		ASSERT_TRUE(file.Open("f"));
		char key[kQlConfigKeySize];
		char value[kQlConfigValueSize];
		int lines = 0;
		while (file.Next(key, value))
			++lines;
		EXPECT_EQ(lines, c.lines) << c.content;
	}
	folder.write("nul", std::string("a:1\nb:2", 5) + std::string("\0c:3\n", 5));
	QuillonConfigFile file;
	ASSERT_TRUE(file.Open("nul"));
	char key[kQlConfigKeySize];
	char value[kQlConfigValueSize];
	EXPECT_TRUE(file.Next(key, value));
	EXPECT_TRUE(file.Next(key, value));
	EXPECT_STREQ(key, "b");
	EXPECT_FALSE(file.Next(key, value));
}

QL_TEST(ConfigFile, RefusesMissingAndOversizedFiles)
{
	TempFolder folder;
	folder.write("huge", std::string(kQlMaxConfigFile + 1, 'a'));
	QuillonConfigFile file;
	EXPECT_FALSE(file.Open("missing"));
	EXPECT_FALSE(file.Open("huge"));
	char key[kQlConfigKeySize];
	char value[kQlConfigValueSize];
	EXPECT_FALSE(file.Next(key, value));
}

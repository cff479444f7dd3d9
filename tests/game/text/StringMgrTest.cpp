#include "game/text/StringIterator.h"
#include "game/text/StringMgr.h"
#include "tests/game/support/GameContent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using kvtest::GameContent;
using kvtest::LanguageFileWriter;
using kvtest::ResourceTableWriter;

class StringMgrTest : public GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		ResourceTableWriter t;
		t.add("data/text/text_en_lang");
		t.add("data/text/text_fr_lang");
		t.add("data/text/text_de_lang");
		startTable(t);
	}

	static LanguageFileWriter english()
	{
		LanguageFileWriter w;
		w.table("menu")
			.string("PLAY", LanguageFileWriter::text8("Play"))
			.string("quit", LanguageFileWriter::text8("Quit"))
			.string("play", LanguageFileWriter::text8("Second play"));
		w.table("hud").string("ammo", LanguageFileWriter::text16(u"AB")).string("empty", LanguageFileWriter::text8(""));
		return w;
	}

	StringMgr& strings() { return *App->GetStringMgr(); }
};

TEST_F(StringMgrTest, LoadsTheTablesOfALanguage)
{
	write("data/text/text_en_lang", english().build());
	EXPECT_EQ(StringMgr::Get(), &strings());
	EXPECT_EQ(strings().GetTableCount(), -1);
	App->LoadLanguage(LANGUAGE_EN);
	EXPECT_EQ(strings().getCurrentLanguage(), LANGUAGE_EN);
	ASSERT_EQ(strings().GetTableCount(), 2);

	EXPECT_EQ(strings().GetTableIndex("menu"), 0);
	EXPECT_EQ(strings().GetTableIndex("str_menu"), 0);
	EXPECT_EQ(strings().GetTableIndex("MENU"), 0);
	EXPECT_EQ(strings().GetTableIndex("Str_hud"), -1);
	EXPECT_EQ(strings().GetTableIndex("str_HUD"), 1);
	EXPECT_EQ(strings().GetNumberOfStrings(0), 3);

	EXPECT_STREQ(strings().GetString(0, 1), "Quit");
	EXPECT_STREQ(strings().GetString((1 << 16) | 1), "");
	EXPECT_STREQ(strings().GetStringIdx(0, 2), "play");
	// keys are found without case; the first of equal keys wins
	EXPECT_STREQ(strings().GetString(0, "play"), "Play");
	EXPECT_STREQ(strings().GetString("str_menu", "QUIT"), "Quit");
	EXPECT_EQ(strings().GetString("menu", "none"), nullptr);
	EXPECT_EQ(strings().GetString("none", "play"), nullptr);
	EXPECT_EQ(strings().GetStringId("menu", "Play"), 0);
	EXPECT_EQ(strings().GetStringId("hud", "empty"), (1 << 16) | 1);
	EXPECT_EQ(strings().GetStringId("hud", "none"), -1);

	const char* ammo = strings().GetString(1 << 16);
	EXPECT_TRUE(StringIterator::IsUnicode(ammo));
	EXPECT_EQ(StringIterator::Length(ammo), 2);
}

TEST_F(StringMgrTest, TheCurrentLanguageIsNotLoadedAgain)
{
	write("data/text/text_en_lang", english().build());
	strings().SetLanguage(LANGUAGE_EN);
	LanguageFileWriter other;
	other.table("menu").string("play", LanguageFileWriter::text8("Other"));
	write("data/text/text_en_lang", other.build());
	strings().SetLanguage(LANGUAGE_EN);
	EXPECT_STREQ(strings().GetString(0, "play"), "Play");

	// a language without its file, and no language at all, load no table
	strings().SetLanguage(LANGUAGE_JP);
	EXPECT_EQ(strings().GetTableCount(), -1);
	EXPECT_TRUE(loggedContaining("text_jp_lang"));
	strings().SetLanguage(LANGUAGE_EN);
	EXPECT_STREQ(strings().GetString(0, "play"), "Other");
	strings().SetLanguage(LANGUAGE_NONE);
	EXPECT_EQ(strings().GetTableCount(), -1);
}

TEST_F(StringMgrTest, LookupsWithoutTheTextAnswerEmptyOrNothing)
{
	EXPECT_STREQ(strings().GetString(0), "");
	EXPECT_STREQ(strings().GetString(3, 4), "");
	EXPECT_STREQ(strings().GetStringIdx(0, 0), "");
	EXPECT_EQ(strings().GetNumberOfStrings(0), 0);
	EXPECT_EQ(strings().GetString(0, "play"), nullptr);
	EXPECT_EQ(strings().GetStringId("menu", "play"), -1);

	write("data/text/text_en_lang", english().build());
	strings().SetLanguage(LANGUAGE_EN);
	for (int id : {-1, 3, (2 << 16), (0 << 16) | 3, (1 << 16) | 0xFFFF, 0x7FFFFFFF})
		EXPECT_STREQ(strings().GetString(id), "") << id;
	EXPECT_STREQ(strings().GetString(-1, 0), "");
	EXPECT_STREQ(strings().GetStringIdx(0, 7), "");
}

TEST_F(StringMgrTest, DamagedLanguageFilesLoadNoTable)
{
	const std::string good = english().build();
	LanguageFileWriter longName;
	longName.table(std::string(32, 'n')).string("k", LanguageFileWriter::text8("v"));
	LanguageFileWriter badKey = english();
	badKey.last().keyOffsets = {0, 400};
	LanguageFileWriter negativeKey = english();
	negativeKey.last().keyOffsets = {-2, 0};
	LanguageFileWriter smallText = english();
	smallText.last().textBlockSize = 5;
	LanguageFileWriter smallKeys = english();
	smallKeys.last().keyBlockSize = 6; // cuts the last key's terminator
	LanguageFileWriter unended;
	unended.table("hud").string("ammo", std::string("\xFF\xFE" "A\0B\0\0", 7));
	const std::string cases[] = {
		good.substr(0, 3),
		good.substr(0, good.size() - 1),
		std::string("\xFF\xFF\xFF\x7F", 4) + good.substr(4),
		longName.build(),
		badKey.build(),
		negativeKey.build(),
		smallText.build(),
		smallKeys.build(),
		unended.build(),
	};
	int n = 0;
	for (const std::string& bytes : cases)
	{
		Logged().clear();
		write("data/text/text_fr_lang", bytes);
		strings().SetLanguage(LANGUAGE_FR);
		EXPECT_EQ(strings().GetTableCount(), -1) << n;
		EXPECT_TRUE(loggedContaining("text_fr_lang is damaged")) << n;
		EXPECT_STREQ(strings().GetString(0), "") << n;
		strings().SetLanguage(LANGUAGE_NONE);
		++n;
	}

	// a name of 31 bytes is the longest
	LanguageFileWriter longest;
	longest.table(std::string(31, 'n')).string("k", LanguageFileWriter::text8("v"));
	write("data/text/text_de_lang", longest.build());
	strings().SetLanguage(LANGUAGE_DE);
	EXPECT_EQ(strings().GetTableIndex(std::string(31, 'N').c_str()), 0);
}

TEST_F(StringMgrTest, MoneyIsWrittenInTheLanguagesForm)
{
	struct Case
	{
		TypeLanguage language;
		int value;
		const char* text;
	};
	const Case cases[] = {
		{LANGUAGE_EN, 999, "$999"},
		{LANGUAGE_EN, 1500, "$1,500"},
		{LANGUAGE_EN, 1000005, "$1000,005"},
		{LANGUAGE_FR, 9999, "9999$"},
		{LANGUAGE_FR, 12345, "12 345$"},
		{LANGUAGE_DE, 999, "999 $"},
		{LANGUAGE_DE, 1050, "1.050 $"},
		{LANGUAGE_IT, 2000, "2.000 $"},
		{LANGUAGE_SP, 9999, "$9999"},
		{LANGUAGE_SP, 10001, "$10 001"},
		{LANGUAGE_RU, 1500, "$1,500"},
		{LANGUAGE_NONE, 1500, "$1,500"},
	};
	for (const Case& c : cases)
	{
		strings().SetLanguage(c.language);
		char text[StringMgr::MoneyTextSize];
		strings().ValueToMoney(text, c.value);
		EXPECT_STREQ(text, c.text) << c.language << " " << c.value;
	}
}

TEST(StringText, BackslashesDropTheCharacterAfterThem)
{
	struct Case
	{
		const char* src;
		const char* dst;
	};
	const Case cases[] = {{"a\\nb", "ab"}, {"\\\\x", "x"}, {"plain", "plain"}, {"end\\", "end"}, {"", ""}};
	for (const Case& c : cases)
	{
		char dst[16];
		std::memset(dst, '#', sizeof(dst));
		StringMgr::processString(c.src, dst);
		EXPECT_STREQ(dst, c.dst) << c.src;
	}
	// a trailing backslash ends the copy: nothing after the terminator is read
	const char trailing[] = {'a', '\\', '\0', 'Z', 'Z', '\0'};
	char dst[8];
	StringMgr::processString(trailing, dst);
	EXPECT_STREQ(dst, "a");
}

TEST(StringText, IteratorsStepThroughBothWidths)
{
	const char wide[] = "\xFF\xFE" "A\0B\0\0";
	EXPECT_TRUE(StringIterator::IsUnicode(wide));
	EXPECT_EQ(StringIterator::Length(wide), 2);
	EXPECT_EQ(StringIterator::Start(wide), wide + 2);
	StringIterator it(wide);
	EXPECT_EQ(*it++, 'A');
	EXPECT_EQ(*it, 'B');

	// a high byte of 2 reads as the low byte alone; others count
	const char marked[] = "\xFF\xFE" "\x41\x02" "\x10\x04\0";
	StringIterator m(marked);
	EXPECT_EQ(*m++, 0x41);
	EXPECT_EQ(*m, 0x410);
	EXPECT_EQ(StringIterator::StrChr(marked, 0x410), 1);

	const char narrow[] = "h\xE9llo";
	EXPECT_FALSE(StringIterator::IsUnicode(narrow));
	EXPECT_EQ(StringIterator::Length(narrow), 5);
	EXPECT_EQ(*++StringIterator(narrow), 0xE9);
	EXPECT_EQ(StringIterator::StrChr(narrow, 'l'), 2);
	EXPECT_EQ(StringIterator::StrChr(narrow, 'z'), -1);

	const char forced[] = "A\0B\0\0";
	EXPECT_EQ(*++StringIterator(forced, true), 'B');

	EXPECT_EQ(findLast(L"a b c", L' '), 3);
	EXPECT_EQ(findLast(L"abc", L' '), -1);
}

} // namespace

#include "game/menu/FontFile.h"
#include "game/text/StringMgr.h"
#include "tests/game/support/GameContent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

class FontFile : public kvtest::GameContent
{
protected:
	//! The path the hook answers for name, or "false".
	std::string answer(const char* name, int size = 256)
	{
		std::string out((size_t)(size > 0 ? size : 1), '\0');
		if (!get_fontfile(name, true, false, &out[0], size))
			return "false";
		return out.c_str();
	}
	std::string path(const char* listed) const { return Dir + "/" + listed; }
};

TEST_F(FontFile, NamesFindTheirLowerCaseResourceElseTheDefaultFont)
{
	kvtest::ResourceTableWriter table;
	writeMenuResources(table, "movie");
	table.add("data/fonts/Arial Bold.ttf", "arial bold_ttf");
	startTable(table);
	struct Case
	{
		const char* name;
		const char* listed;
	};
	const std::string sixty(60, 'a');
	const Case cases[] = {
	    {"Arial Bold", "data/fonts/Arial Bold.ttf"},
	    {"ARIAL BOLD", "data/fonts/Arial Bold.ttf"},
	    {"Pixel", "data/fonts/pixel.fnt"},
	    {"Courier", "data/fonts/dejavu.ttf"},
	    {"", "data/fonts/dejavu.ttf"},
	    // a key that does not fit the 64 bytes has no resource of its own
	    {sixty.c_str(), "data/fonts/dejavu.ttf"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(answer(c.name), path(c.listed)) << c.name;
	EXPECT_EQ(answer(nullptr), "false");

	// Japanese and Russian use 413 for every font that has a resource
	StringMgr::Get()->SetLanguage(LANGUAGE_JP);
	EXPECT_EQ(answer("Arial Bold"), path("data/fonts/dejavu_lang.ttf"));
	EXPECT_EQ(answer("Courier"), path("data/fonts/dejavu.ttf"));
}

TEST_F(FontFile, PathThatDoesNotFitOrIsNotListedAnswersFalse)
{
	kvtest::ResourceTableWriter table;
	table.add("data/a.ttf", "a_ttf");
	startTable(table);
	EXPECT_EQ(answer("Courier"), "false") << "no 412 in the table";
	EXPECT_EQ(answer("A", 256), path("data/a.ttf"));
	EXPECT_EQ(answer("A", (int)path("data/a.ttf").size()), "false") << "no room for the terminator";
	EXPECT_EQ(answer("A", (int)path("data/a.ttf").size() + 1), path("data/a.ttf"));
	EXPECT_EQ(answer("A", 0), "false");
}

} // namespace

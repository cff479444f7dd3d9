#include "community/graphics/StringManager.h"

#include "community/CVido.h"
#include "community/graphics/CVidoResFile.h"
#include "community/graphics/CVidoResourceManager.h"
#include "tests/community/support/VidoTestFiles.h"
#include "tools/writers/VidoResourceWriter.h"

#include <string>
#include <vector>

using namespace vido;

namespace
{

std::string u16(int v)
{
	return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

struct Table
{
	std::string off, bin;
	int load(StringManager& m, int slot) const
	{
		return m.loadData(slot, reinterpret_cast<const unsigned char*>(off.data()), static_cast<int>(off.size()),
			reinterpret_cast<const unsigned char*>(bin.data()), static_cast<int>(bin.size()));
	}
};

Table table(const std::vector<std::string>& texts)
{
	const kvtest::VidoStringTable t = kvtest::vidoStringTable(texts);
	return {t.off, t.bin};
}

class StringManagerFiles : public kvtest::VidoFilesTest
{
};

} // namespace

// The tables come from the string pack while it is registered: every slot is
// loaded, slots 0 and 1 share the English files, "|" becomes a line break.
TEST_F(StringManagerFiles, LoadsEverySlotFromTheRegisteredPack)
{
	write("kvo_str.pak", kvtest::vidoCommunityPacks()["kvo_str.pak"]);
	CVido root(nullptr, nullptr, nullptr, 2, nullptr, false);
	// the staged start-up's first two steps: the display, then the manager
	root.Loading();
	root.Loading();
	CVidoResFile pack;
	ASSERT_TRUE(pack.Open("kvo_str.pak"));
	StringManager strings;
	// the root's manager is the one the name-based streams use
	root.GetResourceManager()->AddResFile(&pack);
	EXPECT_EQ(strings.load(), 0);
	root.GetResourceManager()->RemoveResFile(&pack);
	EXPECT_STREQ(strings.getString(0, 2), "DE 0");
	EXPECT_STREQ(strings.getString(0, 0), "EN 0");
	EXPECT_STREQ(strings.getString(7, 1), strings.getString(7, 0));
	EXPECT_STREQ(strings.getString(11, 5), "SP 11\nline two");
	EXPECT_STREQ(strings.getString(244, 3), "FR 244");
	EXPECT_STREQ(strings.getString(12, 4), "IT 12 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
	EXPECT_EQ(strings.GetSlotCount(2), 245);
}

TEST_F(StringManagerFiles, ReadsPlainFilesAndTheRootsLanguage)
{
	const Table fr = table({"zero", "un|deux"});
	write("FR.off", fr.off);
	write("FR.bin", fr.bin);
	CVido root(nullptr, nullptr, nullptr, 3, nullptr, false);
	StringManager strings;
	EXPECT_EQ(strings.load(3), 0);
	EXPECT_STREQ(strings.getString(1, -1), "un\ndeux");
	EXPECT_STREQ(strings.getString(1, 3), "un\ndeux");
	EXPECT_STREQ(strings.getString(1, 0), "?") << "slot 0 found no files";
}

// Ids, languages and offsets that lead outside what a slot holds answer "?",
// never a pointer outside the block.
TEST(StringManager, AnswersUnknownOutsideWhatASlotHolds)
{
	StringManager m;
	ASSERT_EQ(table({"a", "bb", "ccc"}).load(m, 0), 0);
	// a table that announces a negative count
	ASSERT_EQ((Table{u16(0xFFFF) + u16(1), std::string("x\0y\0", 4)}).load(m, 1), 0);
	// offsets beyond the block, and a block without final zero
	ASSERT_EQ((Table{u16(3) + u16(3) + u16(400) + u16(5), std::string("ab\0cdefg", 8)}).load(m, 2), 0);
	// more offsets announced than the table holds
	ASSERT_EQ((Table{u16(200) + u16(2), std::string("p\0q\0", 4)}).load(m, 4), 0);

	struct Case
	{
		int id, language;
		const char* text;
	} const cases[] = {
		{0, 0, "a"}, {2, 0, "ccc"}, {3, 0, "?"}, {244, 0, "?"}, {245, 0, "?"}, {-1, 0, "?"},
		{0, 1, "x"}, {1, 1, "?"},                       // negative count: no offsets
		{1, 2, "cdefg"}, {2, 2, "?"}, {3, 2, "efg"},    // 400 lies outside; the last text is ended
		{1, 4, "q"}, {2, 4, "?"},                       // one offset in the table, not 200
		{0, 3, "?"},                                    // never loaded
		{0, 6, "?"}, {0, -2, "?"}, {0, 99, "?"},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(m.getString(c.id, c.language), c.text) << c.id << " in " << c.language;
	EXPECT_EQ(m.GetSlotCount(0), 3);
	EXPECT_EQ(m.GetSlotCount(1), 0);
	EXPECT_EQ(m.GetSlotCount(4), 1);
	EXPECT_STREQ(GetString(0, 0), "?") << "no root, no manager";
}

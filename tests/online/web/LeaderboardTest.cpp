#include "tests/online/support/ComponentRig.h"

// the leaderboard belongs to the game's build only
#if !QUILLON_VIDO
#include "online/web/QuillonLeaderboard.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace QLT_NS;
using kvtest::OnlineReplyWriter;

namespace
{
typedef ComponentRig<QuillonLeaderboard> BoardRig;
const int kNone = QuillonLeaderboard::kNone;

std::string orNone(const char* t) { return t ? std::string(t) : std::string("<none>"); }

// Every entry as "position name country score", then the own entry.
std::string ranking(const QuillonLeaderboard& b)
{
	std::string s = std::to_string(b.getLeaderboardSize()) + ":";
	for (int i = 0; i < b.getLeaderboardSize(); ++i)
		s += " [" + std::to_string(b.getLeaderboardEntryPlayerPosition(i)) + " " +
			orNone(b.getLeaderboardEntryPlayerName(i)) + " " + orNone(b.getLeaderboardEntryPlayerCountry(i)) + " " +
			std::to_string(b.getLeaderboardEntryPlayerScore(i)) + "]";
	return s + " own " + std::to_string(b.getCurrentPlayerLeaderboardPosition()) + " " +
		std::to_string(b.getCurrentPlayerLeaderboardScore()) + " " + orNone(b.getCurrentPlayerLeaderboardCountry());
}
} // namespace

QL_TEST(Leaderboard, Requests)
{
	BoardRig rig;
	QuillonLeaderboard& b = rig.component;
	char entries[256] = {};
	int values[] = {20, 30};
	ASSERT_TRUE(QuillonLeaderboard::addScoreEntry(entries, sizeof(entries), 500, 3, 1, values, 2));
	EXPECT_STREQ(entries, "l|3|t|1|sl|0|s|500|l|3|t|1|sl|1|s|20|l|3|t|1|sl|2|s|30|");
	const struct
	{
		std::function<int()> call;
		const char* sent;
	} cases[] = {
		{[&] { return b.sendHighScore(1200, -1, 2); }, "GET f|0|i|77|u|42|t|2|s|1200|"},
		{[&] { return b.sendHighScore(1200, 0, 2); }, "GET f|0|i|77|u|42|l|0|t|2|s|1200|"},
		{[&] { return b.sendHighScore(entries); },
			"GET f|0|i|77|u|42|l|3|t|1|sl|0|s|500|l|3|t|1|sl|1|s|20|l|3|t|1|sl|2|s|30|"},
		{[&] { return b.sendRankGet(-1, 0, 1, 2, true); }, "GET f|12|i|77|u|42|p|1|t|2|x|0|c|1|"},
		{[&] { return b.sendRankGet(4, 5, 1, 2, false); }, "GET f|12|i|77|u|42|p|1|t|2|x|5|c|0|l|4|"},
		{[&] { return b.sendRankGetFriends(-1, 1, 2); }, "GET f|12|i|77|u|42|p|1|t|2|"},
		{[&] { return b.sendRankGetAroundPlayer(0, 1, 2); }, "GET f|13|i|77|u|42|p|1|t|2|l|0|"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(rig.exchange("f|1|r|s|", c.call), c.sent);
}

QL_TEST(Leaderboard, AddScoreEntryAppendsOnlyWhatFits)
{
	const int values[] = {20, 30};
	const char entry[] = "l|3|t|1|sl|0|s|500|";
	const struct
	{
		int size;
		const char* start;
		bool appended;
	} cases[] = {
		{sizeof(entry), "", true},
		{sizeof(entry) - 1, "", false},
		{sizeof(entry) + 2, "ab", true},
		{sizeof(entry) + 1, "ab", false},
		// a buffer without its terminator inside the given size takes nothing
		{2, "ab", false},
	};
	for (const auto& c : cases)
	{
		char buffer[64];
		std::memset(buffer, 'X', sizeof(buffer));
		std::strcpy(buffer, c.start);
		EXPECT_EQ(QuillonLeaderboard::addScoreEntry(buffer, c.size, 500, 3, 1, values, 0), c.appended) << c.size;
		EXPECT_EQ(std::string(buffer), c.appended ? std::string(c.start) + entry : std::string(c.start));
		EXPECT_EQ(buffer[c.size], c.appended ? 'X' : buffer[c.size]);
	}
	char buffer[8] = {};
	EXPECT_FALSE(QuillonLeaderboard::addScoreEntry(buffer, sizeof(buffer), 1, 1, 1, nullptr, 2));
	EXPECT_FALSE(QuillonLeaderboard::addScoreEntry(nullptr, 8, 1, 1, 1, nullptr, 0));
}

QL_TEST(Leaderboard, ReadsRankings)
{
	BoardRig rig;
	QuillonLeaderboard& b = rig.component;
	EXPECT_EQ(ranking(b), "-1: own -666666 -666666 <none>");
	EXPECT_EQ(b.getLeaderboardEntryPlayerScore(0), kNone);
	char* name = nullptr;
	int position = 0, score = 0, n = 5;
	int* data = nullptr;
	EXPECT_EQ(b.getLeaderboardEntry(0, name, position, score, data, n), 0);
	EXPECT_EQ(n, 5);

	const struct
	{
		int fid;
		const char* payload;
		const char* expected;
	} cases[] = {
		{12, "y|5|x|FR|900|1|Ann|FR|1500|2|Bob|DE|1400|", "2: [1 Ann FR 1500] [2 Bob DE 1400] own 5 900 FR"},
		{12, "n|1|Ann|FR|1500|", "1: [1 Ann FR 1500] own -666666 -666666 <none>"},
		{8888, "y|3|x|700|1|Ann|1500|", "1: [1 Ann <none> 1500] own 3 700 <none>"},
		{13, "1|Ann|1500|2|Bob|1400|", "2: [1 Ann <none> 1500] [2 Bob <none> 1400] own -666666 -666666 <none>"},
		{12, "y|-1|x|y|", "-1: own -666666 -666666 <none>"},
		{12, "y|-1|x|z|1|Ann|FR|1500|", "1: [1 Ann FR 1500] own -666666 -666666 <none>"},
		{13, "", "-1: own -666666 -666666 <none>"},
		{12, "maybe|1|Ann|FR|1500|", "-1: own -666666 -666666 <none>"},
		// fewer fields than the '|' count promises: empty names and zero numbers
		{13, "1||||||", "2: [1  <none> 0] [0  <none> 0] own -666666 -666666 <none>"},
	};
	for (const auto& c : cases)
	{
		rig.receive(OnlineReplyWriter::success(c.fid, c.payload));
		EXPECT_EQ(ranking(b), c.expected) << c.fid << " " << c.payload;
	}

	rig.receive(OnlineReplyWriter::success(12, OnlineReplyWriter::rankPage({{1, "Ann", "FR", 1500}}, true, 5, "FR", 900)));
	ASSERT_EQ(b.getLeaderboardEntry(0, name, position, score, data, n), 1);
	EXPECT_STREQ(name, "Ann");
	EXPECT_EQ(position, 1);
	EXPECT_EQ(score, 1500);
	EXPECT_EQ(n, 0);
	EXPECT_EQ(b.getLeaderboardEntryPlayerScoreData(0), nullptr);
	EXPECT_EQ(b.getLeaderboardEntryPlayerPosition(-1), -1);
	EXPECT_EQ(b.getLeaderboardEntryPlayerScore(1), kNone);

	// a high-score reply moves the own position and keeps the ranking
	rig.receive(OnlineReplyWriter::success(0, "a|b|c|17|"));
	EXPECT_EQ(ranking(b), "1: [1 Ann FR 1500] own 17 900 FR");
	// so does a failure
	rig.receive(OnlineReplyWriter::failure(12, 2));
	EXPECT_EQ(ranking(b), "1: [1 Ann FR 1500] own 17 900 FR");
	b.clearLeaderboard();
	EXPECT_EQ(ranking(b), "-1: own -666666 -666666 <none>");
}

QL_TEST(Leaderboard, RankingFieldsAndCountsAreBounded)
{
	BoardRig rig;
	QuillonLeaderboard& b = rig.component;
	const std::string name(100, 'N');
	rig.receive(OnlineReplyWriter::success(13, "1|" + name + "|5|"));
	EXPECT_EQ(std::string(b.getLeaderboardEntryPlayerName(0)), name.substr(0, 63));
	rig.receive(OnlineReplyWriter::success(0, "a|b|c|17" + std::string(400, 'x') + "|"));
	EXPECT_EQ(b.getCurrentPlayerLeaderboardPosition(), 17);
	// a ranking of more entries than a list keeps: cut at the cap
	std::vector<OnlineReplyWriter::Rank> ranks(5000, {1, "A", "", 2});
	rig.receive(OnlineReplyWriter::success(13, OnlineReplyWriter::rankAround(ranks)));
	EXPECT_EQ(b.getLeaderboardSize(), kQlMaxListCount);
	EXPECT_STREQ(b.getLeaderboardEntryPlayerName(kQlMaxListCount - 1), "A");
}
#endif

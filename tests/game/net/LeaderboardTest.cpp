// The game's leaderboard: its three game requests as the web test server decodes
// them, its two ranking replies through the component, and the ranking layouts.
#include "game/net/KelvaraLeaderboard.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Character.h"
#include "game/settings/GameSettings.h"
#include "online/port/QuillonBuild.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonObserver.h"
#include "online/web/QuillonSereverConfig.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/GameContent.h"
#include "tests/game/support/NetTest.h"
#include "tests/support/HttpTestServer.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <chrono>
#include <thread>

using kvtest::HttpReply;
using kvtest::OnlineReplyWriter;
typedef OnlineReplyWriter::GameRank Rank;

namespace
{

class Heard : public QuillonObserver
{
public:
	void OnNetworkError() override { calls.push_back("network"); }
	void OnRequestTimeout(int fid) override { calls.push_back("timeout " + std::to_string(fid)); }
	void OnRequestSuccess(int fid, char*, int) override { calls.push_back("success " + std::to_string(fid)); }
	void OnRequestFailure(int fid, int error) override
	{
		calls.push_back("failure " + std::to_string(fid) + " " + std::to_string(error));
	}
	std::vector<std::string> calls;
};

Rank rank(int position, const std::string& name, int base)
{
	Rank r;
	r.rank = position;
	r.name = name;
	r.matches = base;
	r.kills = base + 1;
	r.deaths = base + 2;
	r.headshots = base + 3;
	r.efficiency = base + 4;
	r.points = base + 5;
	r.variation = base + 6;
	return r;
}

std::string rowNames(const KelvaraLeaderboard& board)
{
	std::string s;
	for (const KelvaraLeaderboard::Entry& e : board.Rows)
		s += (s.empty() ? "" : " ") + std::to_string(e.position) + ":" + e.name;
	return s;
}

class Leaderboard : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		QL_DEBUG_SET_ENABLED(false);
	}
	void TearDown() override
	{
		QuillonSereverConfig::ResetForTests();
		GameContent::TearDown();
	}
	//! The service's configuration aimed at the test server, as a cached configuration gives it.
	void configure(const kvtest::HttpTestServer& server)
	{
		write("oconf.bar", "KGI: 77\n");
		write("serverConfig.sav", "QuillonURL: " + server.url("/svc/ws.php") + "\r\ntype: 1\r\nQLPHPVerNo: 3\r\n");
		QuillonSereverConfig::ResetForTests();
		QuillonSereverConfig::SetConfigURL(server.url("/ope/ServerConfig.php").c_str());
		QuillonSereverConfig config("1.1.0");
		ASSERT_EQ(config.loadConfigFromLocal(), 1);
	}
	static bool settle(KelvaraLeaderboard& board)
	{
		for (int i = 0; i < 1000 && board.IsBusy(); ++i)
		{
			board.Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return !board.IsBusy();
	}
};

TEST_F(Leaderboard, GameRequestsGoOutAsTextsAndRankingRepliesFillTheEntries)
{
	kvtest::HttpTestServer server;
	configure(server);
	Heard heard;
	KelvaraLeaderboard board;
	board.RegisterObserver(&heard);
	board.SetUID("42");
	const Rank own = rank(7, "", 1);
	server.push(HttpReply(OnlineReplyWriter::success(112,
		OnlineReplyWriter::gameRankPage({rank(1, "ann", 10), rank(2, "bob", 20)}, &own), 'g')));
	server.push(HttpReply(OnlineReplyWriter::success(113, OnlineReplyWriter::gameRankAround({rank(6, "cy", 0)}), 'g')));
	server.push(HttpReply("g|101|r|s|"));
	server.push(HttpReply("g|112|r|e|9|"));

	board.customSendRankGet(0, 10);
	EXPECT_FALSE(board.ReplyReceived);
	ASSERT_TRUE(settle(board));
	EXPECT_TRUE(board.ReplyReceived);
	EXPECT_EQ(rowNames(board), "1:ann 2:bob");
	EXPECT_EQ(board.Rows[1].rankVariation, 26);
	EXPECT_EQ(board.OwnEntry.position, 7);
	EXPECT_EQ(board.OwnEntry.points, 6);

	board.customSendRankGetAroundPlayer(2, 5);
	ASSERT_TRUE(settle(board));
	EXPECT_EQ(rowNames(board), "6:cy") << "the next reply replaces the entries";

	KelvaraLeaderboard::Entry score;
	score.matches = 1;
	score.kills = 2;
	score.deaths = 3;
	score.headshots = 4;
	score.points = 5;
	board.customSendScore(0, score);
	ASSERT_TRUE(settle(board));
	EXPECT_TRUE(board.ReplyReceived) << "a score leaves the ready flag";

	board.customSendRankGet(3, 10);
	ASSERT_TRUE(settle(board));
	EXPECT_FALSE(board.ReplyReceived) << "a failed ranking request stays unanswered";
	EXPECT_EQ(rowNames(board), "6:cy");

	ASSERT_EQ(server.requestCount(), 4u);
	EXPECT_EQ(server.decoded(0), "g|112|i|77|u|42|p|10|c|1|l|0|");
	EXPECT_EQ(server.decoded(1), "g|113|i|77|u|42|p|5|c|1|l|0|sl|2|");
	EXPECT_EQ(server.decoded(2), "g|101|i|77|u|42|l|0|sl|0|mp|1|kill|2|death|3|hs|4|point|5");
	EXPECT_EQ(server.decoded(3), "g|112|i|77|u|42|p|10|c|1|l|0|sl|3|");
	EXPECT_EQ(heard.calls, (std::vector<std::string>{"success 612", "success 613", "success 601", "failure 612 9"}));
}

TEST_F(Leaderboard, RankingLayoutsFollowTheHeaderAndTheFieldCount)
{
	KelvaraLeaderboard board;
	const std::string two = OnlineReplyWriter::gameRankPage({rank(1, "ann", 0), rank(2, "bob", 0)}, nullptr).substr(2);
	struct Case
	{
		std::string text;
		bool around;
		std::string entries;
		int ownRank;
	};
	const Case cases[] = {
		{"y|-1|" + two, false, "1:ann 2:bob", KelvaraLeaderboard::kNone},
		{"y|7|x|1|2|3|4|5|6|7|" + two, false, "1:ann 2:bob", 7},
		// the own rank of the previous reply stands, and still takes its nine fields off the count
		{"n|" + two, false, "1:ann", 7},
		{"y|n|" + two, false, "1:ann 2:bob", KelvaraLeaderboard::kNone},
		{"n|" + two, false, "1:ann 2:bob", KelvaraLeaderboard::kNone},
		{"x|" + two, false, "", KelvaraLeaderboard::kNone},
		{"n|1|a|2|", false, "", KelvaraLeaderboard::kNone},
		{OnlineReplyWriter::gameRankAround({rank(3, "cy", 0)}, false), true, "3:cy", KelvaraLeaderboard::kNone},
		{"1|a|", true, "", KelvaraLeaderboard::kNone},
	};
	for (const Case& c : cases)
	{
		board.Rows.clear();
		if (c.around)
			board.customProcessRankingAround(c.text.c_str());
		else
			board.customProcessRanking(c.text.c_str());
		EXPECT_EQ(rowNames(board), c.entries) << c.text;
		EXPECT_EQ(board.OwnEntry.position, c.ownRank) << c.text;
	}
	EXPECT_EQ(board.OwnEntry.rankVariation, 7);

	// names longer than the name field are cut; numbers that are no numbers read as 0
	board.Rows.clear();
	board.customProcessRankingAround((std::string("4|") + std::string(300, 'n') + "|x|2|3|4|5|6|7").c_str());
	ASSERT_EQ(board.Rows.size(), 1u);
	EXPECT_EQ(board.Rows[0].name, std::string(127, 'n'));
	EXPECT_EQ(board.Rows[0].matches, 0);
	EXPECT_EQ(board.Rows[0].rankVariation, 7);

	// a reply of more entries than a list keeps is cut at the bound
	std::string many;
	for (int i = 0; i < kQlMaxListCount + 100; ++i)
		many += "1|a|1|1|1|1|1|1|1|";
	board.Rows.clear();
	board.customProcessRankingAround(many.c_str());
	EXPECT_EQ(board.Rows.size(), static_cast<size_t>(kQlMaxListCount));
}

// The score of a finished online match goes out through the bridge's leaderboard
// as the local player's line; outside an online match, or for a player who joined
// it finished, nothing is posted.
TEST_F(Leaderboard, AFinishedOnlineMatchPostsTheLocalPlayersScore)
{
	kvtest::HttpTestServer server;
	configure(server);
	server.setDefault(HttpReply("g|101|r|s|"));
	QuillonManager bridge;
	bridge.MakeSureConfigIsLoaded();
	ASSERT_NE(bridge.Leaderboard, nullptr);
	bridge.Leaderboard->SetUID("42");

	MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	m = MultiplayerMatchSettings();
	m.worldId = 2627;
	kvtest::ObjectLevel level;
	kvtest::RecordingComms comms;
	comms.m_connectionType = NetworkCst::ONLINE;
	comms.m_connectionId = 1;
	WorldSynchronizer sync(level.Level, &comms);
	ASSERT_EQ(sync.GetLocalNetworkId(), 1);
	sync.SetNetworkObject(0, level.add("rival", GameObject::TYPE_CHARACTER), "rival");
	sync.SetNetworkObject(1, level.add("me", GameObject::TYPE_CHARACTER), "me");
	WorldSynchronizer::MatchState& state = sync.EditMatchState();
	state.players[0] = {-1, 1, 0, 3};
	state.players[1] = {-1, 3, 1, 2};
	state.finished = 1;

	EXPECT_NE(sync.SendOnlineScore(), 0);
	ASSERT_TRUE(settle(*bridge.Leaderboard));
	ASSERT_EQ(server.requestCount(), 1u);
	// points: twice the kills less the deaths, and the winner's 4; the second map is sublevel 2
	EXPECT_EQ(server.decoded(0), "g|101|i|77|u|42|l|0|sl|2|mp|1|kill|3|death|2|hs|1|point|8");

	// a world outside the three maps is sublevel 0; a match still running has no bonus
	m.worldId = 5;
	sync.EditMatchState().finished = 0;
	sync.SendOnlineScore();
	ASSERT_TRUE(settle(*bridge.Leaderboard));
	ASSERT_EQ(server.requestCount(), 2u);
	EXPECT_EQ(server.decoded(1), "g|101|i|77|u|42|l|0|sl|0|mp|1|kill|3|death|2|hs|1|point|4");

	sync.SetJoinState(1);
	EXPECT_EQ(sync.SendOnlineScore(), 0) << "joined the match already finished";
	sync.SetJoinState(2);
	comms.m_connectionType = NetworkCst::WIFI;
	EXPECT_EQ(sync.SendOnlineScore(), 0) << "a local-network match";
	comms.m_connectionType = NetworkCst::ONLINE;
	KelvaraLeaderboard* board = bridge.Leaderboard;
	bridge.Leaderboard = nullptr;
	EXPECT_EQ(sync.SendOnlineScore(), 0) << "no leaderboard";
	bridge.Leaderboard = board;
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_EQ(server.requestCount(), 2u);
}

} // namespace

#include "game/net/WorldSynchronizer.h"

#include "game/app/Application.h"
#include "game/net/DeviceDetails.h"
#include "game/objects/Character.h"
#include "game/hud/Hud.h"
#include "game/objects/GameObject.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Grenade.h"
#include "game/settings/GameSettings.h"
#include "tests/game/objects/ObjectFixture.h"
#include "game/world/WorldDescriptor.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "tests/game/support/LevelContent.h"
#include "tests/game/support/NetTest.h"
#include "tools/writers/MpDatagramWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using kvtest::MpDatagramWriter;
using kvtest::RecordingComms;

namespace
{

// A level holding four unspawned network characters of model 0 and a transport that records.
class Match : public ::testing::Test
{
protected:
	void SetUp() override
	{
		GameSettings::GetInstance()->MatchSettings = MultiplayerMatchSettings();
		for (int i = 0; i < 4; ++i)
		{
			GameObject* c = level.add("pool" + std::to_string(i), GameObject::TYPE_CHARACTER);
			ASSERT_NE(c, nullptr);
			c->Metatype = WorldSynchronizer::FirstCharacterMetatype;
			c->Unspawn();
			pool[i] = static_cast<Character*>(c);
		}
	}
	//! The four pooled characters as players 0 to 3, alive, with the given team, kills and deaths.
	void players(WorldSynchronizer& sync, const WorldSynchronizer::PlayerStats (&stats)[4])
	{
		const char* names[4] = {"zero", "one", "two", "three"};
		WorldSynchronizer::MatchState& state = sync.EditMatchState();
		for (int i = 0; i < 4; ++i)
		{
			sync.SetNetworkObject(i, pool[i], names[i]);
			pool[i]->Health = 100;
			pool[i]->MaxHealth = 100;
			state.players[i] = stats[i];
		}
	}
	void host(int peers)
	{
		comms.m_isServer = true;
		for (int s = 0; s < peers; ++s)
		{
			comms.AddDevice(DeviceDetails::Create(), s, false);
			comms.Connected(s);
		}
	}
	void client(int id)
	{
		comms.m_connectionId = id;
		comms.AddDevice(DeviceDetails::Create(), 0, false);
		comms.Connected(0);
	}
	void receive(const std::string& payload, unsigned char slot = 0)
	{
		std::string copy = payload;
		comms.RequeueCustomMessage(copy.empty() ? nullptr : reinterpret_cast<unsigned char*>(&copy[0]),
			(unsigned)copy.size(), slot);
	}
	// The payloads sent since the last call, with their addressee.
	std::vector<std::pair<std::string, unsigned>> sent()
	{
		std::vector<std::pair<std::string, unsigned>> out;
		for (const RecordingComms::Sent& s : comms.take())
			if (s.bytes.size() > 15 && s.bytes[13] == '\x06')
				out.push_back({s.bytes.substr(15), s.slot});
		return out;
	}

	kvtest::ObjectLevel level;
	RecordingComms comms;
	Character* pool[4] = {};
};

//! A running level state whose characters route hits, respawns and throws through the synchroniser.
struct Running
{
	explicit Running(WorldSynchronizer& sync)
	{
		record.subAutomat = -1;
		State = new Gameplay(Machine, record);
		State->m_hud = new Hud();
		State->m_sync = &sync;
	}
	~Running()
	{
		State->m_sync = nullptr;
		delete State;
	}
	StateAutomat::Interface Owner;
	StateAutomat Machine{Owner, nullptr};
	Structs::Gameplay record{};
	Gameplay* State;
};

using Stats = WorldSynchronizer::PlayerStats;

TEST(MatchMaps, ThreeMapsAndNothingElse)
{
	const int cases[][2] = {{0, 2625}, {1, 2627}, {2, 2632}, {3, -1}, {-1, -1}, {-5, -1}, {2147483647, -1}};
	for (const auto& c : cases)
		EXPECT_EQ(WorldSynchronizer::MapIndexToWorldId(c[0]), c[1]) << c[0];
	EXPECT_EQ(WorldSynchronizer::WorldIdToMapIndex(2627), 1);
	EXPECT_EQ(WorldSynchronizer::WorldIdToMapIndex(2626), -1);
	EXPECT_EQ(WorldSynchronizer::WorldIdToMapIndex(-1), -1);
}

TEST_F(Match, HostAnswersAJoiningClientWithTheWirePayloads)
{
	host(1);
	MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	m.matchState = 4;
	m.worldId = 2627;
	m.matchMode = 1;
	m.flags[0] = true;
	WorldSynchronizer sync(level.Level, &comms);
	EXPECT_EQ(sync.GetLocalNetworkId(), 0);
	receive(MpDatagramWriter::playerInfoPair(1, "guest", 0).insert(0, 1, '\x02'), 0);
	receive(std::string(1, '\0'), 0);
	sync.UpdateIncoming(16);
	ASSERT_NE(sync.GetNetworkGameObject(1), nullptr);
	EXPECT_STREQ(static_cast<Character*>(sync.GetNetworkGameObject(1))->GetCharacterName(), "guest");
	EXPECT_TRUE(sync.GetNetworkGameObject(1)->IsRemote()) << "another device's player";
	EXPECT_EQ(sync.GetNetworkObjectCount(), 2);

	const auto out = sent();
	ASSERT_EQ(out.size(), 3u);
	EXPECT_EQ(out[0].first, MpDatagramWriter::matchSettings(4, 1, 1, 10, 5, 0x3)) << "to the asking slot";
	EXPECT_EQ(out[0].second, 0u);
	EXPECT_EQ(out[1].first, std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(1, "guest", 0));
	// a team match: the joining player is dealt a team
	const int team = sync.GetMatchState().players[1].team;
	EXPECT_TRUE(team == 0 || team == 1);
	MpDatagramWriter::MatchStats stats[4] = {{-1, 0, 0, 0}, {team, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}};
	EXPECT_EQ(out[2].first, MpDatagramWriter::matchState(stats, -1, 0));

	// the world state carries a record per occupied entry, 50 ms apart
	sync.SendWorldState(49);
	EXPECT_TRUE(sent().empty());
	sync.SendWorldState(1);
	const auto world = sent();
	ASSERT_EQ(world.size(), 1u);
	const int size = sync.GetNetworkObject(1).syncStateSize;
	ASSERT_GT(size, 0);
	EXPECT_EQ(world[0].first.size(), 1u + 1 + size);
	EXPECT_EQ(world[0].first[1], '\x01');

	sync.SendDisconnect();
	EXPECT_EQ(sent()[0].first, MpDatagramWriter::matchDisconnect(0));
}

TEST_F(Match, ClientTakesSettingsStateAndPlayersFromTheHost)
{
	client(2);
	WorldSynchronizer sync(level.Level, &comms);
	receive(MpDatagramWriter::matchSettings(3, 2, 0, 20, 7, 0x4));
	MpDatagramWriter::MatchStats stats[4] = {{0, 5, 1, 2}, {1, 0, 0, 0}, {1, 3, 0, 1}, {-1, 0, 0, 0}};
	receive(MpDatagramWriter::matchState(stats, 30000, 0));
	// a name of sixteen characters loses its last one to the terminator
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(0, "boss", 0) +
		MpDatagramWriter::playerInfoPair(1, "", 0).replace(1, 16, "ABCDEFGHIJKLMNOP"));
	sync.UpdateIncoming(16);
	EXPECT_EQ(sync.GetNetworkGameObject(1), nullptr) << "behind a new match number the rest waits a frame";
	sync.UpdateIncoming(16);
	const MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	EXPECT_EQ(m.matchState, 3);
	EXPECT_EQ(m.worldId, 2632);
	EXPECT_EQ(m.secondValue, 20);
	EXPECT_EQ(m.thirdValue, 7);
	EXPECT_FALSE(m.flags[1]);
	EXPECT_TRUE(m.flags[2]);
	EXPECT_EQ(sync.GetMatchState().players[2].kills, 3);
	EXPECT_EQ(sync.GetMatchState().timeLeft, 30000);
	ASSERT_NE(sync.GetNetworkGameObject(1), nullptr);
	EXPECT_STREQ(sync.GetNetworkObject(1).info.name, "ABCDEFGHIJKLMNO");

	// the same number only updates; a map past the table is no world
	receive(MpDatagramWriter::matchSettings(3, 7, 0, 20, 7, 0));
	// a list without player 1 removes it
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(0, "boss", 0));
	sync.UpdateIncoming(16);
	EXPECT_EQ(sync.GetMatchState().players[2].kills, 3) << "no next match: the state stays";
	EXPECT_EQ(m.worldId, -1);
	EXPECT_EQ(sync.GetNetworkGameObject(1), nullptr);
	EXPECT_NE(sync.GetNetworkGameObject(0), nullptr);
}

TEST_F(Match, CutMessagesAndForeignDisconnectsChangeNothing)
{
	host(2);
	WorldSynchronizer sync(level.Level, &comms);
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(1, "one", 0), 0);
	sync.UpdateIncoming(16);
	ASSERT_NE(sync.GetNetworkGameObject(1), nullptr);
	const int size = sync.GetNetworkObject(1).syncStateSize;
	ASSERT_GT(size, 0);
	sent();

	MpDatagramWriter::MatchStats stats[4] = {{0, 9, 9, 9}, {1, 9, 9, 9}, {0, 9, 9, 9}, {1, 9, 9, 9}};
	const std::string full = MpDatagramWriter::matchState(stats, 1000, 1);
	const std::string settings = MpDatagramWriter::matchSettings(8, 0, 1, 1, 1, 0);
	const std::string pair2 = MpDatagramWriter::playerInfoPair(2, "two", 0);
	const struct
	{
		std::string payload;
		unsigned char slot;
		const char* what;
	} cases[] = {
		{"", 0, "empty"},
		{settings.substr(0, 21), 0, "settings one byte short"},
		{full.substr(0, 69), 0, "match state one byte short"},
		{std::string(1, '\x02') + pair2 + pair2.substr(0, 5), 1, "second pair cut"},
		{std::string{'\x04', '\x01'} + std::string((size_t)size - 1, 'x'), 0, "record cut"},
		{std::string(1, '\x05') + "abc", 0, "hit short"},
		{std::string(1, '\x09') + std::string(32, '\0'), 0, "grenade short"},
		{MpDatagramWriter::matchDisconnect(0), 0, "id 0 on the host is slot -1"},
		{MpDatagramWriter::matchDisconnect(2), 0, "another sender's slot"},
		{MpDatagramWriter::matchDisconnect(200), 0, "slot past the peers"},
	};
	for (const auto& c : cases)
	{
		receive(c.payload, c.slot);
		sync.UpdateIncoming(16);
		EXPECT_EQ(sync.GetNetworkGameObject(2), nullptr) << c.what;
		EXPECT_EQ(sync.GetMatchState().timeLeft, -1) << c.what;
		EXPECT_EQ(GameSettings::GetInstance()->MatchSettings.matchState, -1) << c.what;
		EXPECT_TRUE(comms.IsConnected(0) && comms.IsConnected(1)) << c.what;
		EXPECT_TRUE(sent().empty()) << c.what;
	}
	// the sender's own disconnect closes its slot; the host then drops the player
	receive(MpDatagramWriter::matchDisconnect(1), 0);
	sync.UpdateIncoming(16);
	EXPECT_FALSE(comms.IsConnected(0));
	EXPECT_EQ(sync.GetNetworkGameObject(1), nullptr);
	EXPECT_EQ(sync.GetNetworkObjectCount(), 0);
}

// A device that leaves and another that joins its slot within one frame of the transport: the
// slot is connected all along, yet the player who left goes, and the newcomer plays its own
// character, under its own name, whether its player info comes in a later frame or the same.
TEST_F(Match, APlayerWhoseSlotAnotherDeviceTookInOneFrameLeaves)
{
	for (bool sameFrame : {false, true})
	{
		SCOPED_TRACE(sameFrame ? "the newcomer's info in the same frame" : "the newcomer's info later");
		host(1);
		WorldSynchronizer sync(level.Level, &comms);
		receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(1, "bee", 0), 0);
		sync.UpdateIncoming(16);
		GameObject* bee = sync.GetNetworkGameObject(1);
		ASSERT_NE(bee, nullptr);
		sent();
		// the transport closes slot 0 and gives it to another device before the synchroniser looks
		comms.ConnectionClosedWith(0);
		comms.RemoveDevice(0);
		comms.AddDevice(DeviceDetails::Create(), 0, false);
		comms.Connected(0);
		ASSERT_TRUE(comms.IsConnected(0));
		if (!sameFrame)
		{
			sync.UpdateIncoming(16);
			EXPECT_EQ(sync.GetNetworkGameObject(1), nullptr) << "bee left";
			EXPECT_FALSE(sent().empty()) << "the others are told";
		}
		receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(1, "ay", 0), 0);
		sync.UpdateIncoming(16);
		GameObject* ay = sync.GetNetworkGameObject(1);
		ASSERT_NE(ay, nullptr);
		EXPECT_STREQ(static_cast<Character*>(ay)->GetCharacterName(), "ay");
		// and ay stays while its device does
		sync.UpdateIncoming(16);
		EXPECT_EQ(sync.GetNetworkGameObject(1), ay);
		sync.UnspawnNetworkObject(1);
		comms.ConnectionClosedWith(0);
		comms.RemoveDevice(0);
	}
}

TEST_F(Match, ConnectionIdPastFourPlayersLeavesNoLocalPlayer)
{
	client(7);
	WorldSynchronizer sync(level.Level, &comms);
	EXPECT_EQ(sync.GetLocalNetworkId(), -1);
	sync.Init();
	EXPECT_EQ(sync.GetNetworkObjectCount(), 0);
	const auto out = sent();
	ASSERT_EQ(out.size(), 1u);
	EXPECT_EQ(out[0].first, std::string(1, '\x02')) << "the player info of nobody";
}

TEST_F(Match, ADeletedCharacterLeavesItsEntryBeforeTheNextFrames)
{
	host(3);
	WorldSynchronizer sync(level.Level, &comms);
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(1, "a", 0), 0);
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(3, "c", 0), 2);
	sync.UpdateIncoming(16);
	ASSERT_EQ(sync.GetNetworkObjectCount(), 4);
	GameObject* last = sync.GetNetworkGameObject(3);
	ASSERT_NE(last, nullptr);
	const int size = sync.GetNetworkObject(3).syncStateSize;

	last->RequestDelete();
	level.objects().UpdateGameObjects(30);
	EXPECT_EQ(sync.GetNetworkObjectCount(), 2) << "down to the highest occupied id";
	EXPECT_EQ(sync.GetNetworkId(last), -1);
	EXPECT_TRUE(sync.IsResultDirty());

	// frames after: a record for the freed id and the world state touch nothing freed
	receive(std::string{'\x04', '\x03'} + std::string((size_t)size, '\x01'), 2);
	sync.UpdateIncoming(16);
	sync.SendWorldState(60);
	const auto out = sent();
	ASSERT_FALSE(out.empty());
	EXPECT_EQ(out.back().first.size(), 1u + 1 + sync.GetNetworkObject(1).syncStateSize);

	// with the pool spent, a player is not given a character another id holds (the pool hands
	// out a spawned one that was not updated last frame)
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(2, "b", 0), 1);
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(3, "c", 0), 2);
	sync.UpdateIncoming(16);
	for (int i = 1; i < 4; ++i)
		if (GameObject* o = sync.GetNetworkGameObject(i))
			o->LastUpdateTime = -1;
	sync.SpawnNetworkObject(0, false);
	EXPECT_NE(sync.GetNetworkGameObject(3), nullptr);
	EXPECT_EQ(sync.GetNetworkGameObject(0), nullptr);
	for (int i = 1; i < 4; ++i)
		EXPECT_EQ(sync.GetNetworkId(sync.GetNetworkGameObject(i)), i);
}

TEST_F(Match, SettingsAreAskedOnceAndKeptForTheMatchOnceKnown)
{
	client(1);
	WorldSynchronizer::s_requestedMatchSettings = false;
	EXPECT_FALSE(WorldSynchronizer::UpdateMultiplayerMatchSettings(&comms, true));
	EXPECT_FALSE(WorldSynchronizer::UpdateMultiplayerMatchSettings(&comms, true));
	auto out = sent();
	ASSERT_EQ(out.size(), 1u) << "asked once";
	EXPECT_EQ(out[0].first, std::string(1, '\0'));

	receive(MpDatagramWriter::matchSettings(0, 0, 1, 10, 5, 2).substr(0, 21));
	EXPECT_FALSE(WorldSynchronizer::UpdateMultiplayerMatchSettings(&comms, true)) << "a cut settings message";
	receive(MpDatagramWriter::matchSettings(0, 0, 1, 10, 5, 2));
	receive(MpDatagramWriter::matchSettings(1, 1, 1, 10, 5, 2));
	EXPECT_TRUE(WorldSynchronizer::UpdateMultiplayerMatchSettings(&comms, true));
	EXPECT_EQ(GameSettings::GetInstance()->MatchSettings.worldId, 2625);
	// the second waits in the queue for the match
	unsigned length = 0;
	unsigned char slot = 0;
	const unsigned char* kept = comms.GetCustomMessageInQueue(length, slot);
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept), length), MpDatagramWriter::matchSettings(1, 1, 1, 10, 5, 2));
	EXPECT_TRUE(comms.QueueIsEmpty());

	EXPECT_FALSE(WorldSynchronizer::UpdateMultiplayerMatchSettings(&comms, false));
	EXPECT_EQ(GameSettings::GetInstance()->MatchSettings.matchState, -1);
	EXPECT_FALSE(WorldSynchronizer::s_requestedMatchSettings);
}

TEST_F(Match, KillsCountByTheRules)
{
	host(3);
	WorldSynchronizer sync(level.Level, &comms);
	GameObject* outsider = level.add("outsider", GameObject::TYPE_CHARACTER);
	const struct
	{
		int mode, killer, victim;
		bool head;
		Stats killerAfter, victimAfter;
		const char* what;
	} cases[] = {
		{0, 1, 1, false, {0, -1, 0, 1}, {0, -1, 0, 1}, "a suicide loses a kill"},
		{0, 0, 1, true, {0, 1, 1, 0}, {0, 0, 0, 1}, "a head shot"},
		{1, 0, 1, true, {0, -1, 0, 0}, {0, 0, 0, 1}, "a team kill loses a kill and counts no head shot"},
		{1, 0, 2, false, {0, 1, 0, 0}, {1, 0, 0, 1}, "the other team"},
		{0, -1, 1, false, {0, 0, 0, 0}, {0, 0, 0, 0}, "a killer outside the match"},
	};
	for (const auto& c : cases)
	{
		GameSettings::GetInstance()->MatchSettings.matchMode = c.mode;
		players(sync, {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}});
		sync.CountKill(c.killer < 0 ? outsider : pool[c.killer], pool[c.victim], c.head);
		const WorldSynchronizer::MatchState& st = sync.GetMatchState();
		const Stats& k = st.players[c.killer < 0 ? 0 : c.killer];
		const Stats& v = st.players[c.victim];
		if (c.killer >= 0)
		{
			EXPECT_EQ((std::vector<int>{k.kills, k.headShots, k.deaths}),
				(std::vector<int>{c.killerAfter.kills, c.killerAfter.headShots, c.killerAfter.deaths}))
				<< c.what;
		}
		EXPECT_EQ((std::vector<int>{v.kills, v.deaths}), (std::vector<int>{c.victimAfter.kills, c.victimAfter.deaths}))
			<< c.what;
	}
	// after the end nothing counts
	sync.EditMatchState().finished = 1;
	sync.CountKill(pool[0], pool[1], false);
	EXPECT_EQ(sync.GetMatchState().players[1].deaths, 0);
}

TEST_F(Match, TheHostEndsOnTheTeamSumOrOnTheKillThatBreaksATieAfterTheTime)
{
	host(3);
	MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	m.matchMode = 1;
	m.secondValue = 10;
	WorldSynchronizer sync(level.Level, &comms);
	// team 0 sums 6 + 3 (the negative count adds nothing) = 9
	players(sync, {{0, 6, 0, 0}, {0, 3, 0, 0}, {1, -2, 0, 0}, {0, -1, 0, 0}});
	EXPECT_FALSE(sync.IsMatchFinished());
	EXPECT_EQ(sync.GetLeaderKills(), 9);
	sync.CountKill(pool[1], pool[2], false);
	EXPECT_TRUE(sync.IsMatchFinished()) << "the score limit on the team's sum";
	EXPECT_EQ(sync.GetMatchState().players[2].kills, 0) << "negative counts end at 0";
	EXPECT_EQ(sync.GetMatchState().players[3].kills, 0);

	// free-for-all, time up at 2 : 2 : sudden death until a kill breaks the tie
	m.matchMode = 0;
	m.secondValue = 0;
	m.thirdValue = 5;
	WorldSynchronizer tied(level.Level, &comms);
	players(tied, {{-1, 2, 0, 0}, {-1, 2, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}});
	tied.EditMatchState().timeLeft = 0;
	EXPECT_TRUE(tied.IsTie());
	EXPECT_TRUE(tied.IsSuddenDeath());
	EXPECT_FALSE(tied.IsMatchFinished());
	tied.CountKill(pool[2], pool[2], false);
	EXPECT_FALSE(tied.IsMatchFinished()) << "a third player's suicide keeps the tie";
	tied.CountKill(pool[0], pool[1], false);
	EXPECT_TRUE(tied.GetMatchState().finished);
	// a client only reports what the host sent
	WorldSynchronizer client(level.Level, nullptr);
	players(client, {{-1, 20, 0, 0}, {-1, 2, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}});
	m.secondValue = 10;
	EXPECT_FALSE(client.IsMatchFinished());
}

TEST_F(Match, TheResultSortsTeamsAndPlayersAndGivesTheWinnersTheirBonus)
{
	host(3);
	MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	WorldSynchronizer sync(level.Level, &comms);
	// free-for-all: two players on 5 each both win
	players(sync, {{-1, 3, 0, 1}, {-1, 5, 0, 2}, {-1, 5, 0, 0}, {-1, -1, 0, 4}});
	sync.EditMatchState().finished = 1;
	const WorldSynchronizer::MatchResult& r = sync.GetMatchResult();
	ASSERT_EQ(r.playerCount, 4);
	EXPECT_EQ(r.teamCount, 0);
	EXPECT_STREQ(r.players[0].info->name, "two") << "equal kills: fewer deaths first";
	EXPECT_STREQ(r.players[1].info->name, "one");
	EXPECT_STREQ(r.players[3].info->name, "three");
	EXPECT_EQ(r.localIndex, 2) << "the host's player 0";
	EXPECT_TRUE(sync.IsTie());
	const Stats& s = sync.GetMatchState().players[1];
	EXPECT_EQ(sync.GetMatchPoints(s), 4);
	EXPECT_EQ(sync.GetMatchPoints(sync.GetMatchState().players[2]), 4);
	EXPECT_EQ(sync.GetMatchPoints(sync.GetMatchState().players[0]), 0);
	EXPECT_EQ(WorldSynchronizer::GetPlayerPoints(s), 8);
	EXPECT_EQ(WorldSynchronizer::GetPlayerPoints(sync.GetMatchState().players[3]), 0);
	sync.SetJoinState(1);
	EXPECT_EQ(sync.GetMatchPoints(s), 0) << "joined after the end";

	// a team match with equal team kills: fewer deaths wins and lists its players first
	m.matchMode = 1;
	WorldSynchronizer teams(level.Level, &comms);
	players(teams, {{0, 4, 0, 3}, {1, 1, 0, 1}, {0, 0, 0, 0}, {1, 3, 0, 0}});
	teams.EditMatchState().finished = 1;
	const WorldSynchronizer::MatchResult& t = teams.GetMatchResult();
	ASSERT_EQ(t.teamCount, 2);
	EXPECT_EQ((std::vector<int>{t.teams[0].team, t.teams[0].kills, t.teams[0].deaths, t.teams[0].players}),
		(std::vector<int>{1, 4, 1, 2}));
	std::vector<std::string> order;
	for (int i = 0; i < t.playerCount; ++i)
		order.push_back(t.players[i].info->name);
	EXPECT_EQ(order, (std::vector<std::string>{"three", "one", "zero", "two"}));
	EXPECT_TRUE(teams.IsTie());
	EXPECT_EQ(teams.GetMatchPoints(teams.GetMatchState().players[1]), 4);
	EXPECT_EQ(teams.GetMatchPoints(teams.GetMatchState().players[0]), 0);
}

TEST_F(Match, NewPlayersJoinTheSmallerTeamAndSeeTheirTeamMatesAsFriends)
{
	host(3);
	MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	WorldSynchronizer sync(level.Level, &comms);
	players(sync, {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {-1, 0, 0, 0}});
	EXPECT_EQ(sync.DistributeNextTeam(), -1) << "free-for-all";
	m.matchMode = 1;
	EXPECT_EQ(sync.DistributeNextTeam(), 1);
	sync.EditMatchState().players[1].team = 1;
	for (int i = 0; i < 20; ++i)
	{
		const int t = sync.DistributeNextTeam();
		EXPECT_TRUE(t == 0 || t == 1);
	}
	sync.RefreshFactionFromTeams();
	EXPECT_EQ((std::vector<int>{pool[1]->Faction, pool[2]->Faction, pool[3]->Faction}), (std::vector<int>{2, 2, 2}));
	sync.EditMatchState().players[2].team = 0;
	sync.RefreshFactionFromTeams();
	EXPECT_EQ(pool[2]->Faction, Character::FACTION_GOOD);
	EXPECT_EQ(pool[2]->TeamMate, 1);
	EXPECT_EQ(pool[1]->TeamMate, 0);
	m.matchMode = 0;
	sync.EditMatchState().players[3].team = 0;
	sync.RefreshFactionFromTeams();
	EXPECT_EQ(pool[2]->Faction, Character::FACTION_BAD) << "in a free-for-all everybody is an enemy";

	// no local player: no team name, no score
	client(7);
	WorldSynchronizer nobody(level.Level, &comms);
	comms.m_connectionType = NetworkCst::ONLINE;
	m.matchMode = 1;
	EXPECT_EQ(nobody.GetLocalTeamName(), nullptr);
	EXPECT_EQ(nobody.SendOnlineScore(), 0);
	EXPECT_EQ(WorldSynchronizer::GetTeamName(2), nullptr);
}

TEST_F(Match, TheHostsNextMatchRenumbersResetsAndDealsTeams)
{
	host(3);
	MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	m.matchState = 4;
	m.matchMode = 1;
	m.thirdValue = 2;
	WorldSynchronizer sync(level.Level, &comms);
	players(sync, {{0, 7, 1, 1}, {0, 3, 0, 1}, {1, 9, 2, 2}, {1, 1, 0, 0}});
	sync.EditMatchState().finished = 1;
	sent();
	sync.StartNextMatch();
	EXPECT_EQ(m.matchState, 5);
	const auto out = sent();
	ASSERT_GE(out.size(), 2u);
	EXPECT_EQ(out.front().first, MpDatagramWriter::matchSettings(5, -1, 1, 10, 2, 2)) << "to every client";
	int teams[2] = {0, 0};
	MpDatagramWriter::MatchStats stats[4];
	for (int i = 0; i < 4; ++i)
	{
		const Stats& s = sync.GetMatchState().players[i];
		ASSERT_TRUE(s.team == 0 || s.team == 1);
		++teams[s.team];
		EXPECT_EQ(s.kills + s.deaths + s.headShots, 0);
		stats[i] = {s.team, 0, 0, 0};
	}
	EXPECT_EQ(teams[0], 2) << "dealt two and two";
	EXPECT_EQ(out.back().first, MpDatagramWriter::matchState(stats, 120000, 0));

	// a time limit from the wire past what milliseconds hold
	m.thirdValue = 1936680960;
	sync.StartNextMatch();
	EXPECT_EQ(sync.GetMatchState().timeLeft, INT_MAX / 60000 * 60000);
}

TEST_F(Match, HitsGoToTheHostWhichAppliesThemWithTheirSource)
{
	RecordingComms clientComms;
	clientComms.m_connectionId = 1;
	clientComms.AddDevice(DeviceDetails::Create(), 0, false);
	clientComms.Connected(0);
	WorldSynchronizer remote(level.Level, &clientComms);
	players(remote, {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}});
	{
		Running running(remote);
		EXPECT_FALSE(pool[0]->DamageHealth(pool[1], 12.5f, true, false));
		EXPECT_EQ(pool[0]->Health, 100) << "a client applies no damage of its own accord";
	}
	const auto asked = clientComms.take();
	ASSERT_EQ(asked.size(), 1u);
	EXPECT_EQ(asked[0].bytes.substr(15), MpDatagramWriter::matchHit(0, 1, 125, 1));
	EXPECT_EQ(asked[0].slot, 0u);

	// the host: the client in peer slot k plays network id k + 1
	host(3);
	WorldSynchronizer sync(level.Level, &comms);
	players(sync, {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}});
	Running running(sync);
	level.throwables({{69, GameObject::TYPE_GRENADE}}, 1);
	GameObject* spare = level.Level.GetAvailableGrenade(69);
	ASSERT_NE(spare, nullptr);
	auto hit = [&](const std::string& payload, unsigned char slot) {
		receive(payload, slot);
		sync.UpdateIncoming(16);
	};
	hit(MpDatagramWriter::matchHit(1, 2, 300, 0), 1);
	EXPECT_EQ(pool[1]->Health, 70);
	EXPECT_EQ(pool[1]->LastAttacker, pool[2]);
	// a client reports only its own player's hits: one naming another attacker, or none, is
	// dropped, so no client kills for another or credits a kill to a player who never fired
	const struct
	{
		std::string payload;
		unsigned char slot;
		const char* what;
	} foreign[] = {
		{MpDatagramWriter::matchHit(1, 2, 300, 0), 0, "another client's player as the attacker"},
		{MpDatagramWriter::matchHit(0, 3, 30000, 1), 0, "a head shot on the host's player by a third"},
		{MpDatagramWriter::matchHit(1, 0, 300, 0), 2, "the host's player as the attacker"},
		{MpDatagramWriter::matchHit(1, -1, 300, 2), 2, "no attacker"},
	};
	for (const auto& f : foreign)
	{
		hit(f.payload, f.slot);
		EXPECT_EQ(pool[1]->Health, 70) << f.what;
		EXPECT_EQ(pool[0]->Health, 100) << f.what;
		EXPECT_EQ(pool[1]->LastAttacker, pool[2]) << f.what;
	}
	// a dead gunman's bullet is dropped, his grenade under way is not
	pool[2]->Health = 0;
	hit(MpDatagramWriter::matchHit(1, 2, 100, 0), 1);
	EXPECT_EQ(pool[1]->Health, 70);
	hit(MpDatagramWriter::matchHit(1, 2, 100, 2), 1);
	EXPECT_EQ(pool[1]->Health, 60);
	EXPECT_EQ(pool[1]->HitKind, 2) << "the free grenade is the source";
	EXPECT_EQ(static_cast<Grenade*>(spare)->Thrower, pool[2]);
	// no free grenade left: the attacker is the source
	spare->SetOwner(pool[0]);
	pool[3]->HitKind = 3;
	hit(MpDatagramWriter::matchHit(3, 1, 100, 2), 0);
	EXPECT_EQ(pool[3]->Health, 90);
	EXPECT_EQ(pool[3]->LastAttacker, pool[1]);
	EXPECT_EQ(pool[3]->HitKind, 0);
}

TEST_F(Match, ARespawnGoesThroughTheHostAndIsConfirmedByItsOwner)
{
	host(3);
	WorldSynchronizer sync(level.Level, &comms);
	players(sync, {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}});
	int size = 0;
	pool[1]->MP_CreateSyncState(size);
	pool[1]->DataFlags |= GameObject::FLAG_REMOTE;
	pool[1]->Flags |= GameObject::FLAG_REMOTE;
	pool[1]->SetPosition(ruv::core::vector3df(40, 0, -8));
	pool[1]->Health = 0;
	{
		Running running(sync);
		receive(MpDatagramWriter::matchRequestRespawn(1), 0);
		sync.UpdateIncoming(16);
		auto out = sent();
		ASSERT_EQ(out.size(), 3u) << "to every client";
		EXPECT_EQ(out[0].first, MpDatagramWriter::matchRespawn(1, 40, 0, -8, 0));
		EXPECT_TRUE(pool[1]->State & GameObject::STATE_FORCE_MP_SYNC) << "the host writes its place until confirmed";
		receive(MpDatagramWriter::matchConfirmRespawn(1), 0);
		sync.UpdateIncoming(16);
		EXPECT_FALSE(pool[1]->State & GameObject::STATE_FORCE_MP_SYNC);
	}

	// the owner's side: it asks, waits, then takes the host's place and confirms
	RecordingComms clientComms;
	clientComms.m_connectionId = 2;
	clientComms.AddDevice(DeviceDetails::Create(), 0, false);
	clientComms.Connected(0);
	WorldSynchronizer client(level.Level, &clientComms);
	players(client, {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, 0, 0, 0}});
	pool[2]->MP_CreateSyncState(size);
	Running running(client);
	pool[2]->Health = 0;
	EXPECT_FALSE(pool[2]->RespawnCharacter());
	auto asked = clientComms.take();
	ASSERT_EQ(asked.size(), 1u);
	EXPECT_EQ(asked[0].bytes.substr(15), MpDatagramWriter::matchRequestRespawn(2));
	std::string respawn = MpDatagramWriter::matchRespawn(2, 5, 6, 7, 1.5f);
	clientComms.RequeueCustomMessage(reinterpret_cast<unsigned char*>(&respawn[0]), (unsigned)respawn.size(), 0);
	client.UpdateIncoming(16);
	EXPECT_EQ(pool[2]->Health, pool[2]->MaxHealth);
	EXPECT_EQ(pool[2]->GetRotation().Y, 1.5f);
	EXPECT_EQ(client.GetMatchState().players[2].kills, 0) << "a negative count ends with the respawn";
	asked = clientComms.take();
	ASSERT_EQ(asked.size(), 1u);
	EXPECT_EQ(asked[0].bytes.substr(15), MpDatagramWriter::matchConfirmRespawn(2));
	// a remote copy neither asks nor throws of its own accord
	EXPECT_FALSE(client.RequestRespawn(*pool[1]));
	EXPECT_FALSE(client.RequestThrowGrenade(69, pool[1], {}, {}, -1));
	EXPECT_TRUE(clientComms.take().empty());
}

// A respawn restores full health: the host grants a client's request only when the game would
// respawn that player, dead, or at the match's end, when the result page respawns every player.
// Granted at will, a client asking at each hit could only be killed by one shot. A throw, likewise,
// comes only from a player alive on the host.
TEST_F(Match, TheHostGrantsWhatAClientAsksOnlyWhenTheGameWould)
{
	host(3);
	WorldSynchronizer sync(level.Level, &comms);
	players(sync, {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}});
	Running running(sync);
	// the client in peer slot k plays network id k + 1
	const auto asks = [&](const std::string& payload, int id) {
		receive(payload, (unsigned char)(id - 1));
		sync.UpdateIncoming(16);
		return sent().size();
	};
	pool[1]->Health = 40;
	EXPECT_EQ(asks(MpDatagramWriter::matchRequestRespawn(1), 1), 0u) << "alive in a running match: refused";
	EXPECT_EQ(pool[1]->Health, 40);
	pool[1]->Health = 0;
	EXPECT_EQ(asks(MpDatagramWriter::matchRequestRespawn(1), 1), 3u) << "dead: the respawn goes to every client";
	EXPECT_EQ(pool[1]->Health, 100);

	level.throwables({{69, GameObject::TYPE_GRENADE}, {2366, GameObject::TYPE_ROCKET}}, 1);
	const float at[3] = {10, 20, 30}, velocity[3] = {0, 5, 0};
	pool[2]->Health = 0;
	EXPECT_EQ(asks(MpDatagramWriter::matchThrowGrenade(69, 2, at, velocity, -1), 2), 0u) << "a dead player's grenade";
	EXPECT_EQ(asks(MpDatagramWriter::matchThrowRocket(2366, 2, at, velocity), 2), 0u) << "a dead player's rocket";
	EXPECT_NE(level.Level.GetAvailableGrenade(69), nullptr);
	EXPECT_NE(level.Level.GetAvailableRocket(2366), nullptr);

	// the match ends at its score limit: the result page respawns the living player
	GameSettings::GetInstance()->MatchSettings.secondValue = 1;
	sync.EditMatchState().players[3].kills = 1;
	ASSERT_TRUE(sync.IsMatchFinished());
	pool[3]->Health = 40;
	EXPECT_EQ(asks(MpDatagramWriter::matchRequestRespawn(3), 3), 3u) << "at the match's end";
	EXPECT_EQ(pool[3]->Health, 100);
}

TEST_F(Match, TheHostRelaysAThrowToEveryOtherDevice)
{
	host(3);
	WorldSynchronizer sync(level.Level, &comms);
	players(sync, {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}});
	pool[3]->SetPosition(ruv::core::vector3df(1, 2, 3));
	level.throwables({{69, GameObject::TYPE_GRENADE}}, 1);
	GameObject* grenade = level.Level.GetAvailableGrenade(69);
	ASSERT_NE(grenade, nullptr);
	const float at[3] = {10, 20, 30}, velocity[3] = {0, 5, 0};
	const std::string throwFromTwo = MpDatagramWriter::matchThrowGrenade(69, 2, at, velocity, 1500);
	const struct
	{
		std::string payload;
		std::vector<unsigned> relayedTo;
		const char* what;
	} cases[] = {
		{throwFromTwo, {0, 2}, "all but the sender's slot"},
		// a character's metatype from the wire: no player is taken for a grenade
		{MpDatagramWriter::matchThrowGrenade(WorldSynchronizer::FirstCharacterMetatype, 2, at, velocity, 1), {0, 2},
			"no grenade of that metatype"},
		{MpDatagramWriter::matchThrowRocket(2366, 2, at, velocity), {0, 2}, "a rocket"},
		{MpDatagramWriter::matchThrowGrenade(69, 9, at, velocity, 1), {}, "an unknown thrower"},
	};
	for (const auto& c : cases)
	{
		receive(c.payload, 1);
		sync.UpdateIncoming(16);
		std::vector<unsigned> slots;
		for (const auto& s : sent())
		{
			EXPECT_EQ(s.first, c.payload) << c.what;
			slots.push_back(s.second);
		}
		EXPECT_EQ(slots, c.relayedTo) << c.what;
		for (int i = 0; i < 4; ++i)
			EXPECT_EQ(sync.GetNetworkGameObject(i), pool[i]) << c.what;
	}
	EXPECT_FALSE(grenade->IsUnspawned());
	EXPECT_TRUE(grenade->Flags & GameObject::FLAG_REMOTE);
	EXPECT_EQ(static_cast<Grenade*>(grenade)->Thrower, pool[2]);
}

// Quitting a match from its menus deletes the application's transport while the level, and its
// synchroniser, still run a frame: the synchroniser takes the transport anew at each use and,
// finding none, plays on alone.
TEST_F(Match, TheApplicationsTransportEndedUnderARunningMatchIsNotUsedAgain)
{
	struct Shell : Application
	{
		GameState* GetCurrentState() override { return nullptr; }
	} app;
	app.StartNetCommunication(NetworkCst::WIFI, true, nullptr, 0);
	ASSERT_NE(app.GetComms(), nullptr);
	WorldSynchronizer sync(level.Level);
	EXPECT_TRUE(sync.IsServer());
	app.EndNetCommunication(true);
	sync.UpdateIncoming(16);
	sync.SendWorldState(60);
	sync.SendMatchState();
	EXPECT_FALSE(sync.IsServer());
	EXPECT_TRUE(sync.RequestHit(*pool[0], pool[1], 10, 0)) << "alone, a hit is applied here";
}

// A grenade's fuse from the wire lasts at most the grenade's own (3,000 ms here), as no thrower's
// is longer: a client's grenade that never went off would hold the pool on every device.
TEST_F(Match, AFuseFromTheWireLastsNoLongerThanTheGrenadesOwn)
{
	host(3);
	WorldSynchronizer sync(level.Level, &comms);
	players(sync, {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}});
	level.throwables({{69, GameObject::TYPE_GRENADE}}, 5);
	const float at[3] = {10, 20, 30}, velocity[3] = {0, 5, 0};
	const struct
	{
		int fuse, explodesAfter;
	} cases[] = {{1500, 1500}, {-1, 3000}, {0, 3000}, {3001, 3000}, {INT_MAX, 3000}};
	for (const auto& c : cases)
	{
		Grenade* next = static_cast<Grenade*>(level.Level.GetAvailableGrenade(69));
		ASSERT_NE(next, nullptr) << c.fuse;
		receive(MpDatagramWriter::matchThrowGrenade(69, 2, at, velocity, c.fuse), 1);
		sync.UpdateIncoming(16);
		EXPECT_EQ(next->Thrower, pool[2]) << c.fuse;
		EXPECT_EQ(next->GetExplodeTime(), c.explodesAfter) << c.fuse;
	}
}

// The host takes from each client only what a client may send, and only for the client's own
// player (the client in peer slot k plays network id k + 1): the rest is dropped, and nothing of
// it is applied or sent on.
TEST_F(Match, TheHostTakesFromAClientOnlyWhatItMaySendForItsOwnPlayer)
{
	host(3);
	MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	m.matchState = 2;
	WorldSynchronizer sync(level.Level, &comms);
	const char* names[4] = {"zero", "one", "two", "three"};
	for (int i = 1; i < 4; ++i)
		receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(i, names[i], 0), i - 1);
	sync.UpdateIncoming(16);
	for (Character* c : pool)
		if (sync.GetNetworkId(c) == -1)
			sync.SetNetworkObject(0, c, "zero");
	for (int i = 0; i < 4; ++i)
		ASSERT_NE(sync.GetNetworkGameObject(i), nullptr) << i;
	Character* own = static_cast<Character*>(sync.GetNetworkGameObject(0));
	Character* two = static_cast<Character*>(sync.GetNetworkGameObject(2));
	Character* three = static_cast<Character*>(sync.GetNetworkGameObject(3));
	level.throwables({{69, GameObject::TYPE_GRENADE}}, 1);
	own->SetPosition(ruv::core::vector3df(20, 0, 20));
	two->SetPosition(ruv::core::vector3df(10, 0, 10));
	three->SetPosition(ruv::core::vector3df(30, 0, 30));
	two->State |= GameObject::STATE_FORCE_MP_SYNC;
	two->Health = 0;
	sent();
	const int size = sync.GetNetworkObject(2).syncStateSize;
	ASSERT_EQ(size, 11);
	const float at[3] = {1, 2, 3}, still[3] = {0, 0, 0};
	MpDatagramWriter::MatchStats over[4] = {{-1, 99, 0, 0}, {-1, 99, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}};
	const struct
	{
		std::string payload;
		const char* what;
	} cases[] = {
		{MpDatagramWriter::matchState(over, 0, 1), "a match state: ending the match, setting every score"},
		{MpDatagramWriter::matchRespawn(0, 900, 0, 900, 1), "a respawn of the host's player"},
		{MpDatagramWriter::matchRespawn(2, 900, 0, 900, 1), "a respawn of another client's player"},
		{MpDatagramWriter::matchSettings(7, 0, 1, 10, 5, 0), "settings: the next match on a local host"},
		{std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(2, "renamed", 0), "another player's name"},
		{std::string{'\x04', '\x03'} + MpDatagramWriter::characterRecord(3000, 3000, 90, 0, 0, 0, 0),
			"another player's place"},
		{MpDatagramWriter::matchConfirmRespawn(2), "another player's respawn confirmation"},
		{MpDatagramWriter::matchRequestRespawn(2), "another player's respawn request"},
		{MpDatagramWriter::matchThrowGrenade(69, 2, at, still, -1), "another player's grenade"},
		{MpDatagramWriter::matchThrowRocket(2366, 0, at, still), "the host's player's rocket"},
	};
	for (const auto& c : cases)
	{
		receive(c.payload, 0);
		sync.UpdateIncoming(16);
		EXPECT_TRUE(sent().empty()) << c.what;
		EXPECT_EQ(sync.GetMatchState().finished, 0) << c.what;
		EXPECT_EQ(sync.GetMatchState().players[0].kills, 0) << c.what;
		EXPECT_EQ(m.matchState, 2) << c.what;
		EXPECT_EQ(two->GetPosition(), ruv::core::vector3df(10, 0, 10)) << c.what;
		EXPECT_EQ(own->GetPosition(), ruv::core::vector3df(20, 0, 20)) << c.what;
		EXPECT_EQ(three->GetPosition(), ruv::core::vector3df(30, 0, 30)) << c.what;
		EXPECT_EQ(two->Health, 0) << c.what;
		EXPECT_STREQ(sync.GetNetworkObject(2).info.name, "two") << c.what;
		EXPECT_TRUE(two->State & GameObject::STATE_FORCE_MP_SYNC) << c.what;
		EXPECT_NE(level.Level.GetAvailableGrenade(69), nullptr) << c.what;
	}
	// the same for its own player, alive, is taken: a pair naming another is passed over
	static_cast<Character*>(sync.GetNetworkGameObject(1))->Health = 100;
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(2, "renamed", 0) +
			MpDatagramWriter::playerInfoPair(1, "uno", 0),
		0);
	receive(MpDatagramWriter::matchThrowGrenade(69, 1, at, still, -1), 0);
	sync.UpdateIncoming(16);
	EXPECT_STREQ(sync.GetNetworkObject(1).info.name, "uno");
	EXPECT_STREQ(sync.GetNetworkObject(2).info.name, "two");
	EXPECT_EQ(level.Level.GetAvailableGrenade(69), nullptr) << "its own grenade is thrown";
}

// A respawn or a throw whose position, heading, velocity or direction is not finite, or lies
// beyond any level, is dropped: nothing moves, respawns or is thrown.
TEST_F(Match, FloatsOfNoPlaceDropTheirMessage)
{
	client(1);
	WorldSynchronizer sync(level.Level, &comms);
	players(sync, {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}});
	level.throwables({{69, GameObject::TYPE_GRENADE}, {2366, GameObject::TYPE_ROCKET}}, 1);
	pool[0]->SetPosition(ruv::core::vector3df(5, 0, 5));
	pool[0]->Health = 0;
	const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
	const float at[3] = {1, 2, 3}, still[3] = {0, 0, 0};
	const float badAt[3] = {1, nan, 3}, badVelocity[3] = {0, inf, 0}, far[3] = {1e30f, 0, 0};
	const struct
	{
		std::string payload;
		const char* what;
	} cases[] = {
		{MpDatagramWriter::matchRespawn(0, nan, 0, 0, 0), "a position x of NaN"},
		{MpDatagramWriter::matchRespawn(0, 0, 0, -inf, 0), "a position z of -inf"},
		{MpDatagramWriter::matchRespawn(0, 0, 0, 0, inf), "an infinite heading"},
		{MpDatagramWriter::matchRespawn(0, 0, 0, 0, 1e30f), "a heading of whole turns past the int range"},
		{MpDatagramWriter::matchRespawn(0, 3e9f, 0, 0, 0), "a place past the int range"},
		{MpDatagramWriter::matchThrowGrenade(69, 0, badAt, still, -1), "a grenade at NaN"},
		{MpDatagramWriter::matchThrowGrenade(69, 0, at, badVelocity, -1), "a grenade of infinite speed"},
		{MpDatagramWriter::matchThrowRocket(2366, 0, at, badAt), "a rocket toward NaN"},
		{MpDatagramWriter::matchThrowRocket(2366, 0, far, still), "a rocket from far away"},
	};
	for (const auto& c : cases)
	{
		receive(c.payload);
		sync.UpdateIncoming(16);
		EXPECT_EQ(pool[0]->GetPosition(), ruv::core::vector3df(5, 0, 5)) << c.what;
		EXPECT_EQ(pool[0]->Health, 0) << c.what << ": no respawn";
		EXPECT_NE(level.Level.GetAvailableGrenade(69), nullptr) << c.what;
		EXPECT_NE(level.Level.GetAvailableRocket(2366), nullptr) << c.what;
	}
	receive(MpDatagramWriter::matchRespawn(0, 40, 0, 50, 1));
	sync.UpdateIncoming(16);
	EXPECT_EQ(pool[0]->GetPosition(), ruv::core::vector3df(40, 0, 50)) << "a usable one is taken";
}

// A broken or hostile host may send any counters: a team is 0, 1 or none and every counter is
// held where the points and team sums made of it stay ints.
TEST_F(Match, CountersFromTheHostAreBoundedAndSummedWide)
{
	client(1);
	GameSettings::GetInstance()->MatchSettings.matchMode = 1;
	WorldSynchronizer sync(level.Level, &comms);
	players(sync, {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}});
	const int big = WorldSynchronizer::MaxCounter;
	MpDatagramWriter::MatchStats stats[4] = {
		{0, INT_MAX, INT_MAX, INT_MIN}, {0, INT_MAX, 0, INT_MAX}, {12345, 5, 0, 0}, {INT_MIN, INT_MIN, 0, 0}};
	receive(MpDatagramWriter::matchState(stats, 1000, 0));
	sync.UpdateIncoming(16);
	const WorldSynchronizer::MatchState& s = sync.GetMatchState();
	EXPECT_EQ((std::vector<int>{s.players[0].kills, s.players[0].headShots, s.players[0].deaths}),
		(std::vector<int>{big, big, -big}));
	EXPECT_EQ((std::vector<int>{s.players[2].team, s.players[3].team, s.players[3].kills}),
		(std::vector<int>{-1, -1, -big}));
	EXPECT_EQ(WorldSynchronizer::GetPlayerPoints(s.players[0]), 3 * big);
	int kills[2], deaths[2];
	sync.GetTeamKills(kills, deaths);
	EXPECT_EQ(kills[0], 2 * big);
	EXPECT_EQ(deaths[0], 0);
	// counting on from there stays within the bound
	sync.CountKill(pool[0], pool[2], true);
	EXPECT_EQ((std::vector<int>{s.players[0].kills, s.players[0].headShots, s.players[2].deaths}),
		(std::vector<int>{big, big, 1}));
	sync.CountKill(pool[2], pool[1], false);
	EXPECT_EQ(s.players[1].deaths, big);
	// points are taken wide whatever the counters hold
	EXPECT_EQ(WorldSynchronizer::GetPlayerPoints({0, INT_MAX, 0, INT_MIN}), INT_MAX);
	EXPECT_EQ(WorldSynchronizer::GetPlayerPoints({0, INT_MIN, 0, INT_MAX}), 0);
	const WorldSynchronizer::MatchResult& r = sync.GetMatchResult();
	EXPECT_EQ(r.playerCount, 4);
}

// A player the host has no character for is told it cannot play: the host's disconnect goes to
// its device, which closes its match and tells its user (the level's lost-connection message).
TEST_F(Match, APlayerWithoutACharacterIsToldItCannotPlay)
{
	host(3);
	WorldSynchronizer sync(level.Level, &comms);
	// the level pools characters of model 0 only
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(2, "nobody", 5), 1);
	sync.UpdateIncoming(16);
	EXPECT_EQ(sync.GetNetworkGameObject(2), nullptr);
	EXPECT_EQ(sync.GetNetworkObjectCount(), 0) << "an entry without a player counts no player";
	bool told = false;
	for (const RecordingComms::Sent& s : comms.take())
		told = told || (s.slot == 1 && s.reliable && s.bytes.size() > 15 && s.bytes.substr(15, 1) == "\x0b");
	EXPECT_TRUE(told) << "a disconnect to its slot";

	RecordingComms clientComms;
	clientComms.m_connectionId = 2;
	clientComms.AddDevice(DeviceDetails::Create(), 0, false);
	clientComms.Connected(0);
	WorldSynchronizer refused(level.Level, &clientComms);
	std::string disconnect = MpDatagramWriter::matchDisconnect(0);
	clientComms.RequeueCustomMessage(reinterpret_cast<unsigned char*>(&disconnect[0]), (unsigned)disconnect.size(), 0);
	refused.UpdateIncoming(16);
	EXPECT_FALSE(clientComms.IsConnected(0)) << "the client's match is closed";
}

// The written level's rooms in a match, over the null driver. A frame runs as the program runs it:
// the messages received, the update from the player's room into the rooms drawing woke, the world
// state sent, the models placed and the scene drawn from the player's eye, which wakes the rooms
// it draws. Nothing else wakes a room.
class MatchInRooms : public kvtest::LevelContent
{
protected:
	void SetUp() override
	{
		LevelContent::SetUp();
		GameSettings::GetInstance()->MatchSettings = MultiplayerMatchSettings();
		ASSERT_TRUE(start(ruv::video::EDT_NULL));
	}
	void TearDown() override
	{
		Level.reset();
		LevelContent::TearDown();
	}
	//! A fresh level and a transport of this role: the host with one client in slot 0, or client 1.
	bool load(RecordingComms& comms, bool host)
	{
		Level.reset();
		WorldDescriptor d(Ids.descriptor);
		Level.reset(new World(d, -1));
		if (!Level->IsLoaded())
			return false;
		Level->Start();
		comms.m_isServer = host;
		comms.m_connectionId = host ? 0 : 1;
		comms.AddDevice(DeviceDetails::Create(), 0, false);
		comms.Connected(0);
		return Level->GetSceneManager() != nullptr;
	}
	void frame(WorldSynchronizer& sync)
	{
		sync.UpdateIncoming(33);
		Level->Update(33);
		sync.SendWorldState(33);
		Level->PrepareRender();
		Smgr->update(33, false);
		Smgr->drawAll();
	}
	static void receive(RecordingComms& comms, std::string payload)
	{
		comms.RequeueCustomMessage(reinterpret_cast<unsigned char*>(&payload[0]), (unsigned)payload.size(), 0);
	}
	std::unique_ptr<World> Level;
};

// The other phone's player, moved by its position updates, is listed in the room where it stands:
// walking from the rooms the player's eye draws through two it never draws and back into view, it is
// listed in a room the frame draws, and updated there, from the frame it arrives, on the host and on
// a client alike. Left listed where it was, it would be neither drawn nor updated until that room is.
TEST_F(MatchInRooms, AnotherPhonesPlayerIsListedInTheRoomWhereItsUpdatesPutIt)
{
	namespace lf = kvtest::levelfiles;
	// from the far corner room down the side the eye does not see, then across into the player's
	const int path[][2] = {{250, 250}, {250, 220}, {250, 180}, {250, 140}, {250, 110}, {250, 80}, {230, 60},
		{200, 55}, {170, 50}, {140, 50}, {110, 50}, {90, 60}};
	for (const bool host : {true, false})
	{
		SCOPED_TRACE(host ? "host" : "client");
		RecordingComms comms;
		ASSERT_TRUE(load(comms, host));
		CustomSceneManager* scene = Level->GetSceneManager();
		WorldSynchronizer sync(*Level, &comms);
		Running running(sync);
		const int id = host ? 1 : 0;
		receive(comms, std::string(1, '\x02') + MpDatagramWriter::playerInfoPair((int8_t)id, "other", 0));
		frame(sync);
		// the host keeps a new player out of play until its device asks to come in
		if (host)
		{
			receive(comms, MpDatagramWriter::matchRequestRespawn((int8_t)id));
			receive(comms, MpDatagramWriter::matchConfirmRespawn((int8_t)id));
			frame(sync);
		}
		GameObject* other = sync.GetNetworkGameObject(id);
		ASSERT_NE(other, nullptr);
		ASSERT_TRUE(other->IsRemote());
		int unseen = 0, seen = 0;
		for (const auto& p : path)
		{
			receive(comms, std::string{'\x04', (char)id} +
					MpDatagramWriter::characterRecord((int16_t)p[0], (int16_t)p[1], 0, 0, 1000, 0, 0));
			frame(sync);
			SceneRoom* room = other->GetRoom();
			ASSERT_NE(room, nullptr);
			EXPECT_EQ(room, scene->PickRoom(other->GetPosition())) << "at " << p[0] << ", " << p[1];
			if (!room->WasRendered((int)scene->GetFrameId()))
			{
				++unseen;
				continue;
			}
			++seen;
			EXPECT_TRUE(other->WasUpdatedLastFrame()) << "at " << p[0] << ", " << p[1];
		}
		EXPECT_EQ(unseen, 5) << "the rooms along the far side are never drawn";
		EXPECT_EQ(seen, 7);
		EXPECT_EQ(other->GetRoom(), scene->PickRoom(ruv::core::vector3df((float)lf::PlayerX, 0, (float)lf::PlayerZ)))
			<< "in the player's own room";
	}
}

} // namespace

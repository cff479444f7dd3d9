#include "game/net/WorldSynchronizer.h"

#include "game/net/DeviceDetails.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/settings/GameSettings.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/NetTest.h"
#include "tools/writers/MpDatagramWriter.h"

#include <gtest/gtest.h>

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
};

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
	EXPECT_EQ(sync.GetNetworkObjectCount(), 2);

	const auto out = sent();
	ASSERT_EQ(out.size(), 3u);
	EXPECT_EQ(out[0].first, MpDatagramWriter::matchSettings(4, 1, 1, 10, 5, 0x3)) << "to the asking slot";
	EXPECT_EQ(out[0].second, 0u);
	EXPECT_EQ(out[1].first, std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(1, "guest", 0));
	MpDatagramWriter::MatchStats stats[4] = {{-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}};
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
	const MultiplayerMatchSettings& m = GameSettings::GetInstance()->MatchSettings;
	EXPECT_EQ(m.matchState, 3);
	EXPECT_EQ(m.worldId, 2632);
	EXPECT_EQ(m.secondValue, 20);
	EXPECT_EQ(m.thirdValue, 7);
	EXPECT_FALSE(m.flags[1]);
	EXPECT_TRUE(m.flags[2]);
	EXPECT_EQ(sync.NextMatchesStarted, 1) << "a new match number starts the next match";
	EXPECT_EQ(sync.GetMatchState().players[2].kills, 3);
	EXPECT_EQ(sync.GetMatchState().timeLeft, 30000);
	ASSERT_NE(sync.GetNetworkGameObject(1), nullptr);
	EXPECT_STREQ(sync.GetNetworkObject(1).info.name, "ABCDEFGHIJKLMNO");

	// the same number only updates; a map past the table is no world
	receive(MpDatagramWriter::matchSettings(3, 7, 0, 20, 7, 0));
	// a list without player 1 removes it
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(0, "boss", 0));
	sync.UpdateIncoming(16);
	EXPECT_EQ(sync.NextMatchesStarted, 1);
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
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(2, "b", 0) +
		MpDatagramWriter::playerInfoPair(3, "c", 0), 1);
	sync.UpdateIncoming(16);
	for (int i = 1; i < 4; ++i)
		if (GameObject* o = sync.GetNetworkGameObject(i))
			o->LastUpdateTime = -1;
	receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair(0, "d", 0), 1);
	sync.UpdateIncoming(16);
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

} // namespace

// The script commands of the multiplayer set-up, the online screens, the
// match settings, the game flow and the options, sent by real menu movies to
// their top page.
#include "game/app/LoadingState.h"
#include "game/hud/Hud.h"
#include "game/io/FileManager.h"
#include "game/memory/Logger.h"
#include "game/menu/MenuBase.h"
#include "game/net/DeviceDetails.h"
#include "game/net/KelvaraLeaderboard.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/sound/CSound.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundManagerOpenAL.h"
#include "game/state/StateAutomat.h"
#include "game/text/StringMgr.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonSereverConfig.h"
#include "online/web/QuillonUserFriend.h"
#include "swf/playback/sprite_instance.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/ManualTimer.h"
#include "tests/game/support/MenuFixture.h"
#include "tests/game/support/NetTest.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LobbyTestServer.h"
#include "tools/writers/LobbyFrameWriter.h"
#include "tools/writers/MenuCommandFixtures.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{

using kvtest::commandmenus::commandMenu;
using kvtest::SwfMenuMovie;
using vqswf::as_value;
using vqswf::character;
typedef std::vector<std::string> Lines;

//! A transport whose discovery, connection and sends are recorded.
class TestComms : public kvtest::RecordingComms
{
public:
	bool DiscoverServers() override
	{
		++Probes;
		return true;
	}
	bool Connect(int slot) override
	{
		Connects.push_back(slot);
		return true;
	}
	using Comms::Connect;
	//! A device named name in the slot.
	void device(int slot, const std::string& name)
	{
		DeviceDetails* d = DeviceDetails::Create();
		d->SetName(name.c_str(), (unsigned)name.size());
		AddDevice(d, slot, true);
	}
	int Probes = 0;
	std::vector<int> Connects;
};

class Commands : public kvtest::MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		MenuBase::s_subMenuState = 0;
		MenuBase::s_timer = 0;
		MenuBase::s_counter = 0;
		MenuBase::s_needClearRoomData = MenuBase::s_needOnlineDisconnect = MenuBase::s_onlineErrorOccured = false;
		MenuBase::s_clock = &Clock;
	}
	void TearDown() override
	{
		MenuBase::s_clock = nullptr;
		App->SetTransport(nullptr);
		delete Play;
		Play = nullptr;
		MenuFixture::TearDown();
	}

	//! The command movie with the string table "Menu" (table 1) whose entry i is "s<i hex>".
	void startMenu(SwfMenuMovie menu = commandMenu(), const std::vector<std::pair<int, std::string>>& between = {})
	{
		kvtest::ResourceTableWriter table;
		table.add("data/text_en_lang");
		table.add("data/maps/mp_map0.array");
		kvtest::LanguageFileWriter language;
		language.table("Other").string("x", kvtest::LanguageFileWriter::text8("x"));
		language.table("Menu");
		for (int i = 0; i < 0x110; ++i)
		{
			char value[16];
			std::snprintf(value, sizeof(value), "s%x", i);
			language.string(value, kvtest::LanguageFileWriter::text8(value));
		}
		write("data/text_en_lang", language.build());
		start(menu, table, between);
		StringMgr::Get()->SetLanguage(LANGUAGE_EN);
		frames(1);
	}

	//! Pushes the page and returns it.
	MenuBase* show(const char* name)
	{
		MenuBase* page = Menus->GetMenuByName(name);
		EXPECT_NE(page, nullptr) << name;
		if (page)
			Menus->PushMenu(page);
		return page;
	}
	void send(const char* command, const char* argument = "") { movie().FSCommand(command, argument); }

	TestComms* transport()
	{
		TestComms* t = new TestComms();
		App->SetTransport(t);
		return t;
	}

	const char* textOf(const char* path) { return DudodeZU::GetText(clip(path)); }
	std::string member(const char* path, const char* name)
	{
		as_value v;
		character* c = clip(path);
		if (c)
			c->get_member(name, &v);
		return c ? v.to_string() : "<none>";
	}
	bool visible(const char* path) { return clip(path) && clip(path)->get_visible(); }
	//! Whether the clip stands on the label's frame.
	bool at(const char* path, const char* label)
	{
		character* c = clip(path);
		return c && c->get_current_frame() == kvtest::labelFrame(c, label);
	}

	Gameplay* level()
	{
		if (!Play)
		{
			Record.subAutomat = -1;
			Play = new Gameplay(Machine, Record);
		}
		return Play;
	}

	kvtest::ManualTimer Clock;
	StateAutomat::Interface Owner;
	StateAutomat Machine{Owner, nullptr};
	Structs::Gameplay Record{};
	Gameplay* Play = nullptr;
};

TEST_F(Commands, ServerSearchProbesOnceASecondPrunesEveryFifteenAndListsTenHosts)
{
	startMenu();
	show("menu_multiplayerlist");
	TestComms* t = transport();
	for (int i = 0; i < 11; ++i)
		t->device(i == 0 ? 0 : i + 1, "host" + std::to_string(i + 1));
	MenuBase::s_timer = 0;
	MenuBase::s_counter = 15;

	// a gap at slot 1 takes no entry; the eleventh host is not shown
	send("MPWFFindServer", "srv");
	EXPECT_EQ(t->Probes, 1);
	EXPECT_STREQ(textOf("srv01.lbl"), "host1");
	EXPECT_STREQ(textOf("srv02.lbl"), "host2");
	EXPECT_STREQ(textOf("srv10.lbl"), "host10");
	EXPECT_EQ(member("srv10", "validServer"), "true");
	EXPECT_FALSE(visible("srv10.lbl_message"));

	for (int second = 0; second < 14; ++second)
	{
		send("MPWFFindServer", "srv");
		EXPECT_EQ(t->Probes, 1 + second) << "not again within the second";
		Clock.Time += 1001;
		send("MPWFFindServer", "srv");
	}
	EXPECT_EQ(t->Probes, 15);
	EXPECT_EQ(MenuBase::s_counter, 15) << "pruned at the fifteenth probe, counting again";

	t->ClearDevicesList();
	send("MPWFFindServer", "srv");
	for (const char* e : {"srv01", "srv05", "srv10"})
	{
		EXPECT_EQ(member(e, "validServer"), "false") << e;
		EXPECT_STREQ(textOf((std::string(e) + ".lbl").c_str()), "") << e;
		EXPECT_TRUE(visible((std::string(e) + ".lbl_message").c_str())) << e;
	}

	t->m_established = true;
	const int probes = t->Probes;
	Clock.Time += 5000;
	send("MPWFFindServer", "srv");
	EXPECT_EQ(t->Probes, probes) << "nothing while hosting or connected";
}

TEST_F(Commands, JoinTakesTheEntryNumberFromTheLastTwoDigitsOnly)
{
	startMenu();
	show("menu_multiplayerlist");
	struct Case
	{
		const char* argument;
		bool joins;
	};
	const Case cases[] = {{"srv03", true}, {"03", true}, {"3", false}, {"", false}, {"srv0x", false},
	                      {"srv00", false}, {"srv33", false}, {"srv99", false}};
	for (const Case& c : cases)
	{
		TestComms* t = transport();
		for (int i = 0; i < 4; ++i)
			t->device(i, "host" + std::to_string(i + 1));
		MenuBase::s_subMenuState = 0;
		send("MPWFJoin", c.argument);
		EXPECT_EQ(!t->Connects.empty(), c.joins) << c.argument;
		EXPECT_EQ(MenuBase::s_subMenuState, c.joins ? 1 : 0) << c.argument;
		if (c.joins)
		{
			EXPECT_STREQ(t->m_devices[0]->m_name, "host3") << "the chosen host moves to the first slot";
			EXPECT_STREQ(movie().GetCurrentState()->GetName(), "menu_multiplayerwaiting");
			EXPECT_TRUE(at("menu_multiplayerwaiting", "ClientConnecting"));
			movie().PopMenu();
		}
	}
	App->SetTransport(nullptr);
	send("MPWFJoin", "srv01");
	EXPECT_EQ(MenuBase::s_subMenuState, 0) << "no transport, nothing";

	// the joining client fails once its host has gone
	TestComms* t = transport();
	t->device(0, "host");
	send("MPWFJoin", "srv01");
	send("MPWFClientWaiting");
	EXPECT_EQ(MenuBase::s_subMenuState, 1);
	t->ClearDevicesList();
	send("MPWFClientWaiting");
	EXPECT_EQ(MenuBase::s_subMenuState, 4);
	EXPECT_TRUE(at("menu_multiplayerwaiting", "ClientFailed"));
}

TEST_F(Commands, HostWaitingScreenStartsTheMatchFiveSecondsAfterAClientCame)
{
	startMenu();
	show("menu_multiplayerwaiting");
	TestComms* t = transport();
	t->m_isServer = true;
	send("MPBTHost");
	send("MPBTHostWaiting", "cli");
	EXPECT_EQ(MenuBase::s_subMenuState, 5);
	EXPECT_TRUE(at("menu_multiplayerwaiting", "HostWaiting"));
	EXPECT_FALSE(visible("cli01"));

	t->device(0, std::string(80, 'c'));
	t->Connected(0);
	send("MPBTHostWaiting", "cli");
	EXPECT_EQ(MenuBase::s_subMenuState, 7);
	EXPECT_TRUE(at("menu_multiplayerwaiting", "HostReady"));
	EXPECT_TRUE(visible("cli01"));
	EXPECT_EQ(std::string(textOf("cli01.lbl")), std::string(49, 'c')) << "a copy of at most 49 characters";
	EXPECT_FALSE(visible("cli02"));

	// the client leaves and comes back: the wait starts again
	DeviceDetails* client = t->m_devices[0];
	t->m_devices[0] = nullptr;
	send("MPBTHostWaiting", "cli");
	EXPECT_EQ(MenuBase::s_subMenuState, 5);
	t->m_devices[0] = client;
	send("MPBTHostWaiting", "cli");
	Clock.Time += 5000;
	send("MPBTHostWaiting", "cli");
	EXPECT_TRUE(t->m_outQueue[0].empty()) << "not before five seconds";
	GameSettings::GetInstance()->SelectedDifficulty = 2;
	Clock.Time += 1;
	send("MPBTHostWaiting", "cli");
	ASSERT_EQ(t->m_outQueue[0].size(), 1u);
	const PacketData& start = t->m_outQueue[0][0];
	EXPECT_EQ(start.length, (unsigned)Comms::HeaderSize + 1);
	EXPECT_EQ(start.bytes[Comms::HeaderSize], MP_MESSAGE_START_MATCH);
	EXPECT_EQ(movie().GetStackSize(), 0);
	EXPECT_EQ(GameSettings::GetInstance()->Difficulty, 2);
	EXPECT_EQ(GameSettings::GetInstance()->MatchSettings.matchState, 0);

	// a Bluetooth start has no transport: the pages and the difficulty only
	App->SetTransport(nullptr);
	show("menu_multiplayerwaiting");
	GameSettings::GetInstance()->SelectedDifficulty = 1;
	send("MPBTStartGame");
	EXPECT_EQ(movie().GetStackSize(), 0);
	EXPECT_EQ(GameSettings::GetInstance()->Difficulty, 1);
}

TEST_F(Commands, ThePrivateGameSwitchIsSaved)
{
	startMenu();
	show("menu_multiplayerlist");
	for (bool on : {true, false})
	{
		send(on ? "MPKVOSetPrivateGame" : "MPKVOSetPublicGame");
		GameSettings saved;
		ASSERT_TRUE(saved.LoadSettings());
		EXPECT_EQ(saved.MatchSettings.flags[2], on);
	}
}

// A phone up more than 2^31 ms: the polls' waits measured from a stamp the search or the join
// left still end (a stamp of 0 would read as one in the future).
TEST_F(Commands, ClientWaitsEndOnAClockPastTwoToTheThirtyOne)
{
	startMenu();
	show("menu_multiplayerwaiting");
	Clock.Time = 0x80000000u + 5000;
	for (const char* start : {"MPWFJoin", "MPBTHostWaiting"})
	{
		TestComms* t = transport();
		t->device(0, "host");
		MenuBase::s_timer = 0;
		MenuBase::s_subMenuState = 0;
		send(start, "srv01");
		ASSERT_EQ(MenuBase::s_subMenuState, 1) << start;
		Clock.Time += 10001;
		send("MPBTHostWaiting", "cli");
		EXPECT_EQ(MenuBase::s_subMenuState, 3) << start << ": the first wait ended";
		Clock.Time += 1001;
		send("MPBTHostWaiting", "cli");
		EXPECT_EQ(MenuBase::s_subMenuState, 1) << start << ": and the retry came";
	}
}

TEST_F(Commands, ConnectingClientRetriesFiveTimesThenFails)
{
	startMenu();
	show("menu_multiplayerwaiting");
	TestComms* t = transport();
	t->device(0, "host");
	MenuBase::s_timer = Clock.Time;
	send("MPBTHostWaiting", "cli");
	EXPECT_EQ(MenuBase::s_subMenuState, 1);
	for (int retry = 0; retry < 6; ++retry)
	{
		Clock.Time += 10001;
		send("MPBTHostWaiting", "cli");
		ASSERT_EQ(MenuBase::s_subMenuState, 3) << retry;
		Clock.Time += 1001;
		send("MPBTHostWaiting", "cli");
		ASSERT_EQ(MenuBase::s_subMenuState, 1) << retry;
	}
	EXPECT_EQ(t->Connects.size(), 6u);
	Clock.Time += 10001;
	send("MPBTHostWaiting", "cli");
	EXPECT_EQ(MenuBase::s_subMenuState, 4);
	EXPECT_TRUE(at("menu_multiplayerwaiting", "ClientFailed"));

	MenuBase::s_subMenuState = 1;
	t->m_joined = true;
	send("MPBTHostWaiting", "cli");
	EXPECT_EQ(MenuBase::s_subMenuState, 2);
	t->m_failed = true;
	send("MPBTHostWaiting", "cli");
	EXPECT_EQ(MenuBase::s_subMenuState, 4);
}

class Online : public Commands
{
protected:
	void SetUp() override
	{
		Commands::SetUp();
		Bridge.OnConfigLoaded();
		Bridge.OnlineDisabled = false;
		Bridge.Lobby = new QuillonMPLobby(&Bridge, const_cast<char*>("socket://127.0.0.1:9"));
	}

	//! A lobby list reply as the lobby server sends it, read by the bridge.
	void reply(const std::vector<_LOBBY>& rooms)
	{
		kvtest::LobbyFrameWriter w;
		w.i32((int32_t)rooms.size());
		for (const _LOBBY& r : rooms)
			w.i32(r.id).text(r.masterName).text("x").u8(1).u8(2).u8(3).u8(4).i32(r.players).i32(0).text(r.gameParams);
		DataPacketLobby packet;
		packet.setMessageBody((unsigned char*)w.message().data(), (int)w.message().size());
		Bridge.OnMPListSessionSuccessWithGameParam(&packet);
	}
	static _LOBBY room(int id, const std::string& name, int players, const std::string& params)
	{
		_LOBBY r;
		r.id = id;
		r.masterName = name;
		r.players = players;
		r.gameParams = params;
		return r;
	}
	void friends(const std::vector<std::string>& names)
	{
		std::vector<kvtest::OnlineReplyWriter::Friend> list;
		for (const std::string& n : names)
		{
			kvtest::OnlineReplyWriter::Friend f;
			f.number = "1";
			f.name = n;
			f.country = "FR";
			f.reputation = "1,0,0";
			list.push_back(f);
		}
		std::string payload = kvtest::OnlineReplyWriter::friendList(list);
		Bridge.Friends->processFriendsList(&payload[0]);
	}

	QuillonManager Bridge;
};

TEST_F(Online, RoomListShowsOpenRoomsAndFriendsPrivateOnesWithoutGaps)
{
	startMenu();
	show("menu_multiplayerlist");
	friends({"Buddy"});
	reply({room(1, "Alice", 2, "0|1|0|5|0|0|0"), room(2, "Stranger", 1, "1|0|10|0|0|0|1"),
	       room(3, "Full", 4, "0|0|10|5|0|0|0"), room(4, "BUDDY", 3, "2|0|7|0|0|0|1"), room(5, "", 1, "0|0|1|1|0|0|0")});
	ASSERT_EQ(Bridge.LobbyList.size(), 5u);
	send("MPKVOFindServer", "srv");
	EXPECT_STREQ(textOf("srv01.lbl"), "alice");
	EXPECT_STREQ(textOf("srv01.lbl_kill"), "se7") << "no score limit";
	EXPECT_STREQ(textOf("srv01.lbl_time"), "5");
	EXPECT_STREQ(textOf("srv01.lbl_nbplayers"), "2/4");
	EXPECT_TRUE(at("srv01.mc_serverInfos.mc_gametype", "team"));
	EXPECT_EQ(clip("srv01.mc_serverInfos.mc_mapLogo")->get_current_frame(), 2);
	EXPECT_STREQ(textOf("srv02.lbl"), "buddy") << "a friend's private room, no gap for the others";
	EXPECT_STREQ(textOf("srv02.lbl_kill"), "7");
	EXPECT_EQ(clip("srv02.mc_serverInfos.mc_mapLogo")->get_current_frame(), 6);
	EXPECT_EQ(member("srv03", "validServer"), "false");
	EXPECT_TRUE(visible("srv03.lbl_message"));

	// join the second entry; a newer reply frees that room, so the entry's old slot joins nothing
	send("MPKVOJoin", "srv02");
	ASSERT_NE(Bridge.SelectedLobby, nullptr);
	EXPECT_EQ(Bridge.SelectedLobby->id, 4);
	EXPECT_TRUE(Bridge.Joining);
	EXPECT_EQ(Bridge.OnlineSubState, 8);
	Bridge.Joining = false;
	reply({room(9, "Zed", 1, "0|0|0|0|0|0|0")});
	send("MPKVOJoin", "srv02");
	EXPECT_FALSE(Bridge.Joining);
	EXPECT_EQ(Bridge.SelectedLobby, nullptr);
	for (const char* bad : {"srv11", "srv00", "x", "srvab"})
	{
		send("MPKVOJoin", bad);
		EXPECT_FALSE(Bridge.Joining) << bad;
	}

	// with an error pending, every entry empties
	Bridge.ErrorCode = 5;
	send("MPKVOFindServer", "srv");
	EXPECT_EQ(member("srv01", "validServer"), "false");
	send("MPKVOJoin", "srv01");
	EXPECT_FALSE(Bridge.Joining);
}

// The poll keeps what it read of each room: a newer list with other texts at the
// same places is read again.
TEST_F(Online, RoomListFollowsTheSettingsOfANewerList)
{
	startMenu();
	show("menu_multiplayerlist");
	reply({room(1, "Alice", 1, "0|1|0|5|0|0|0"), room(2, "Bob", 1, "0|0|7|0|0|0|0")});
	send("MPKVOFindServer", "srv");
	EXPECT_STREQ(textOf("srv01.lbl"), "alice");
	EXPECT_STREQ(textOf("srv02.lbl_kill"), "7");
	// Alice's room turned private, Bob's got a score limit of 9
	reply({room(1, "Alice", 1, "0|1|0|5|0|0|1"), room(2, "Bob", 1, "0|0|9|0|0|0|0")});
	send("MPKVOFindServer", "srv");
	EXPECT_STREQ(textOf("srv01.lbl"), "bob");
	EXPECT_STREQ(textOf("srv01.lbl_kill"), "9");
	EXPECT_EQ(member("srv02", "validServer"), "false");
}

TEST_F(Online, LobbySearchJoinAndHostGoOverTheWire)
{
	startMenu();
	show("menu_multiplayerlist");
	kvtest::LobbyTestServer server;
	write("oconf.bar", "KGI: 7\nGAME_PARAM_COUNT: 1\nGAME_PARAM_TYPE: 4\n");
	delete Bridge.Lobby;
	std::string address = server.address();
	Bridge.Lobby = new QuillonMPLobby(&Bridge, &address[0]);
	ASSERT_EQ(Bridge.Lobby->Init(), 1);
	// polls the lobby client, whose callbacks reach the bridge, until the condition holds (30 s at most);
	// the bridge itself polls it only after a web login, which is not this test's
	auto until = [&](const std::function<bool()>& done) {
		for (int i = 0; i < 3000 && !done(); ++i)
		{
			Bridge.Lobby->Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return done();
	};
	Bridge.Lobby->mpSendEstablishConnection();
	ASSERT_TRUE(until([&] { return server.frameCount() >= 1; }));
	// the bridge logs in to the lobby as soon as it is connected
	Bridge.LoginFromMenu = true;
	server.send(kvtest::LobbyFrameWriter(2).frame());
	ASSERT_TRUE(until([&] { return server.frameCount() >= 2; }));
	server.send(kvtest::LobbyFrameWriter(6).i32(0).text("x").text("tag").frame());
	ASSERT_TRUE(until([&] { return Bridge.Lobby->mpIsLoggedIn(); }));

	send("MPKVOSearch", "anything");
	ASSERT_TRUE(server.waitForFrames(3));
	EXPECT_EQ(server.frameType(2), 96) << "the room list with game parameters";
	kvtest::LobbyFrameWriter rooms(97);
	rooms.i32(0).i32(2);
	rooms.i32(41).text("Carol").text("t").u8(0).u8(0).u8(0).u8(0).i32(1).i32(0).text("1|1|15|0|1|0|0");
	rooms.i32(42).text("Dave").text("t").u8(0).u8(0).u8(0).u8(0).i32(2).i32(0).text("0|0|0|300|0|1|0");
	server.send(rooms.frame());
	ASSERT_TRUE(until([&] { return Bridge.OnlineSubState == 10; }));
	ASSERT_EQ(Bridge.LobbyList.size(), 2u);
	send("MPKVOFindServer", "srv");
	EXPECT_STREQ(textOf("srv01.lbl"), "carol");
	EXPECT_STREQ(textOf("srv02.lbl_time"), "300");

	send("MPKVOJoin", "srv02");
	ASSERT_TRUE(server.waitForFrames(4));
	EXPECT_EQ(server.frameType(3), 15);
	EXPECT_EQ(server.frames()[3].substr(8, 4), std::string("\0\0\0\x2a", 4)) << "room 42";
	server.send(kvtest::LobbyFrameWriter(16).i32(0).i32(0).frame());
	ASSERT_TRUE(until([&] { return Bridge.OnlineSubState == 9; }));
	ASSERT_TRUE(server.waitForFrames(5));
	EXPECT_EQ(server.frameType(4), 39) << "the ready status follows the join";

	GameSettings* settings = GameSettings::GetInstance();
	settings->MatchSettings.worldId = WorldSynchronizer::MapIndexToWorldId(2);
	settings->MatchSettings.matchMode = 1;
	settings->MatchSettings.secondValue = 25;
	settings->MatchSettings.thirdValue = 600;
	std::snprintf(Bridge.UserName, sizeof(Bridge.UserName), "alice");
	send("MPKVOHost");
	ASSERT_TRUE(server.waitForFrames(6));
	EXPECT_EQ(server.frameType(5), 11);
	const MultiplayerMatchSettings& m = settings->MatchSettings;
	const std::string param = "2|1|25|600|" + std::to_string(m.flags[0]) + "|" + std::to_string(m.flags[1]) + "|" +
	                          std::to_string(m.flags[2]);
	EXPECT_NE(server.frames()[5].find(param), std::string::npos) << "the seven-number text " << param;
	EXPECT_NE(server.frames()[5].find("alice"), std::string::npos);
}

TEST_F(Online, ErrorCodesPickTheirTextsAndWhatFollows)
{
	startMenu();
	MenuBase* box = show("menu_multiplayererrormessagebox");
	struct Case
	{
		int code;
		const char* text;
		bool disconnect, clearRooms;
	};
	const Case cases[] = {{0, "s55", false, false},         {67, "s81", false, false},
	                      {49, "s80", false, false},        {-997, "s83", false, false},
	                      {501, "s82 (7)", true, false},    {504, "s83 (7)", false, true},
	                      {16464, "s63", true, false},      {12345, "s7f (7)", true, false}};
	for (const Case& c : cases)
	{
		MenuBase::s_needOnlineDisconnect = MenuBase::s_needClearRoomData = MenuBase::s_onlineErrorOccured = false;
		Bridge.ErrorCode = 7;
		EXPECT_EQ(box->DisplayError(c.code), 0);
		EXPECT_STREQ(textOf("lbl_message.lbl_error"), c.text) << c.code;
		EXPECT_EQ(Bridge.ErrorCode, 0) << c.code;
		EXPECT_EQ(MenuBase::s_needOnlineDisconnect, c.disconnect) << c.code;
		EXPECT_EQ(MenuBase::s_needClearRoomData, c.clearRooms) << c.code;
	}

	// the next page update closes the session: no disconnect goes to the match after an error
	MenuBase::s_needOnlineDisconnect = MenuBase::s_onlineErrorOccured = true;
	box->Update();
	EXPECT_TRUE(Bridge.OnlineDisabled);
	EXPECT_FALSE(MenuBase::s_needOnlineDisconnect || MenuBase::s_onlineErrorOccured);
	MenuBase::s_needClearRoomData = true;
	Bridge.ErrorCode = 504;
	box->Update();
	EXPECT_EQ(Bridge.ErrorCode, 0);
	EXPECT_EQ(Bridge.OnlineSubState, 8);

	// the bridge pushes its error page; PushMenu waits for "MPKVOHideError"
	movie().PopAll();
	Bridge.OnlineDisabled = false;
	Bridge.ErrorCode = -2;
	Bridge.DisplayError(-2);
	EXPECT_STREQ(movie().GetCurrentState()->GetName(), "menu_multiplayererrormessagebox");
	EXPECT_STREQ(textOf("lbl_message.lbl_error"), "s7f (-2)");
	send("PushMenu", "menu_controls");
	EXPECT_STREQ(movie().GetCurrentState()->GetName(), "menu_multiplayererrormessagebox");
	send("MPKVOHideError");
	send("PushMenu", "menu_controls");
	EXPECT_STREQ(movie().GetCurrentState()->GetName(), "menu_controls");
}

TEST_F(Online, LobbyWaitBecomesErrorAfterTwentyFiveSeconds)
{
	startMenu();
	show("menu_multiplayerlist");
	QL_API_FREEZE_TIME(true);
	QL_API_SET_TIME_OFFSET(0);
	send("MPKVOHost");
	EXPECT_TRUE(Bridge.Joining);
	// the lobby client of this test reaches no server: its own error is not the one looked for
	Bridge.ErrorBoxShown = false;
	Bridge.ErrorsShown = 0;
	Bridge.ErrorCode = 0;
	QL_API_SET_TIME_OFFSET(25000);
	send("MPKVOCheckForError");
	EXPECT_EQ(Bridge.ErrorsShown, 0) << "not before 25 seconds";
	QL_API_SET_TIME_OFFSET(25001);
	send("MPKVOCheckForError");
	EXPECT_EQ(Bridge.LastErrorShown, -2);
	EXPECT_TRUE(Bridge.ErrorBoxShown);
	QL_API_FREEZE_TIME(false);
	QL_API_SET_TIME_OFFSET(0);
}

// The check counts only while the lobby server owes its answer: a room waiting
// for its players, however long, is no error, and the joining flag stays.
TEST_F(Online, AnAnsweredLobbyRequestIsNoErrorHoweverLongTheRoomWaits)
{
	startMenu();
	show("menu_multiplayerlist");
	QL_API_FREEZE_TIME(true);
	QL_API_SET_TIME_OFFSET(0);
	for (const char* answer : {"create", "join"})
	{
		send("MPKVOHost");
		Bridge.OnlineDisabled = false;
		if (answer == std::string("create"))
			Bridge.OnMPCreateSessionSuccess(nullptr);
		else
			Bridge.OnMPJoinSessionSuccess(nullptr);
		// the lobby client of this test reaches no server: its own error is not the one looked for
		Bridge.ErrorBoxShown = false;
		Bridge.ErrorsShown = 0;
		Bridge.ErrorCode = 0;
		QL_API_SET_TIME_OFFSET(60000);
		send("MPKVOCheckForError");
		EXPECT_EQ(Bridge.ErrorsShown, 0) << answer;
		EXPECT_TRUE(Bridge.Joining) << answer;
		QL_API_SET_TIME_OFFSET(0);
	}
	QL_API_FREEZE_TIME(false);
}

std::string s_leaderboardLog;
void logLeaderboard(logger::log_type, const char* text) { s_leaderboardLog += text; }

TEST_F(Online, FriendsPagesWrapAndLeaderboardRowsFillTheEntries)
{
	startMenu();
	show("menu_multiplayerlist");
	std::vector<std::string> names;
	for (int i = 0; i < 13; ++i)
		names.push_back("friend" + std::to_string(i));
	friends(names);
	send("MPKVORefreshFriends", "");
	EXPECT_STREQ(textOf("btn_friend01.lbl"), "friend0");
	send("MPKVORefreshFriends", "-");
	EXPECT_STREQ(textOf("btn_friend01.lbl"), "friend12") << "back from the first page to the last";
	EXPECT_STREQ(textOf("btn_friend02.lbl"), "");
	send("MPKVORefreshFriends", "1");
	EXPECT_STREQ(textOf("btn_friend01.lbl"), "friend0") << "on from the last page to the first";
	send("MPKVORefreshFriends", "1");
	EXPECT_STREQ(textOf("btn_friend06.lbl"), "friend11");

	std::snprintf(Bridge.UserName, sizeof(Bridge.UserName), "Me");
	send("MPKVOLeaderboard", "MyRanking");
	EXPECT_EQ(Bridge.Leaderboard->GetRequestText().substr(0, 6), "g|113|");
	EXPECT_NE(Bridge.Leaderboard->GetRequestText().find("|p|5|c|1|l|0|"), std::string::npos);
	EXPECT_EQ(member("mc_leaderboard", "refreshed"), "false");
	KelvaraLeaderboard::Row me;
	me.position = 3;
	me.name = "ME";
	me.kills = 12;
	me.deaths = 0;
	me.efficiency = 99;
	Bridge.Leaderboard->Rows = {me};
	Bridge.Leaderboard->ReplyReceived = true;
	s_leaderboardLog.clear();
	logger::register_log_callback(logLeaderboard);
	send("MPKVOLeaderboardRefresh");
	send("MPKVOLeaderboardRefresh");
	logger::register_log_callback(nullptr);
	EXPECT_EQ(s_leaderboardLog,
		"Leaderboard: row 1: 3, ME, matches 0, kills 12, deaths 0, headshots 0, efficiency 1200.0, points 0\n")
		<< "the shown rows are logged once a reply";
	EXPECT_TRUE(visible("mc_leaderboard.entry01"));
	EXPECT_FALSE(visible("mc_leaderboard.entry02"));
	EXPECT_TRUE(at("mc_leaderboard.entry01", "highlighted"));
	EXPECT_STREQ(textOf("mc_leaderboard.entry01.lbl_position"), "3");
	EXPECT_STREQ(textOf("mc_leaderboard.entry01.lbl_kills"), "12");
	EXPECT_STREQ(textOf("mc_leaderboard.entry01.lbl_efficiency"), "1200.0") << "kills over at least one death";
	EXPECT_EQ(member("mc_leaderboard", "refreshed"), "true");

	// no ranking of one's own: the leaders are asked for instead
	Bridge.Leaderboard->Rows.clear();
	send("MPKVOLeaderboard", "MyRanking");
	Bridge.Leaderboard->ReplyReceived = true;
	send("MPKVOLeaderboardRefresh");
	EXPECT_EQ(Bridge.Leaderboard->GetRequestText().substr(0, 6), "g|112|");
	EXPECT_NE(Bridge.Leaderboard->GetRequestText().find("|p|10|c|1|l|0|"), std::string::npos);
	EXPECT_EQ(member("mc_leaderboard", "refreshed"), "false");
}

TEST_F(Online, LoginFieldsAreBoundedAndAutoLoginTakesOnlyTrue)
{
	startMenu();
	show("menu_multiplayerlist");
	send("MPKVOUsername", std::string(40, 'u').c_str());
	send("MPKVOPassword", "secret");
	EXPECT_EQ(std::string(Bridge.UserName), std::string(15, 'u'));
	EXPECT_STREQ(Bridge.Password, "secret");
	for (const char* a : {"true", "True", "1", ""})
	{
		send("MPKVOAutoLogin", a);
		EXPECT_EQ(Bridge.RememberPassword, std::string(a) == "true") << a;
	}
	Bridge.OnlineDisabled = true;
	send("MPKVOLogin");
	EXPECT_FALSE(Bridge.OnlineDisabled);
	EXPECT_TRUE(Bridge.LoginFromMenu);
	EXPECT_EQ(Bridge.OnlineSubState, 0);
	send("MPKVOSetPrivateGame");
	EXPECT_TRUE(GameSettings::GetInstance()->MatchSettings.flags[2]);
	send("MPKVOSetPublicGame");
	EXPECT_FALSE(GameSettings::GetInstance()->MatchSettings.flags[2]);
	send("MPKVOLogout");
	EXPECT_TRUE(Bridge.OnlineDisabled);
}

TEST_F(Commands, MatchSettingsRoundTripThroughTheRootVariablesAndRejectBadNumbers)
{
	startMenu();
	show("menu_controls");
	GameSettings* settings = GameSettings::GetInstance();
	const int map = FileManager::s_mgr->_GetId("mp_map0_array");
	settings->MatchSettings.worldId = -1;
	Menus->SetGlobalVariable("_multiplayerLevel", as_value("kept"));
	settings->MatchSettings.thirdValue = 300;
	settings->SetMultiplayerClass("");
	send("MPLoadSettings");
	EXPECT_EQ(Menus->GetGlobalVariable("_multiplayerLevel").to_string(), std::string("kept")) << "no world chosen";
	EXPECT_EQ(Menus->GetGlobalVariable("_timeLimit").to_number(), 300);

	Menus->SetGlobalVariable("_multiplayerLevel", as_value("mp_map0_array"));
	Menus->SetGlobalVariable("_multiplayerMatchType", as_value(1));
	Menus->SetGlobalVariable("_timeLimit", as_value(600));
	Menus->SetGlobalVariable("_scoreLimit", as_value(20));
	Menus->SetGlobalVariable("_regeneration", as_value(3));
	Menus->SetGlobalVariable("_multiplayerName", as_value("a very long player name"));
	Menus->SetGlobalVariable("_selectedCharacter", as_value(2));
	send("selectClass", GameSettings::GetMultiplayerClassName(1));
	EXPECT_EQ(Menus->GetGlobalVariable("_selectedClass").to_string(), std::string(GameSettings::GetMultiplayerClassName(1)));
	send("MPSaveSettings");
	EXPECT_EQ(settings->MatchSettings.worldId, map);
	EXPECT_EQ(settings->MatchSettings.matchMode, 1);
	EXPECT_EQ(settings->MatchSettings.thirdValue, 600);
	EXPECT_EQ(settings->MatchSettings.secondValue, 20);
	EXPECT_TRUE(settings->MatchSettings.flags[1]);
	EXPECT_EQ(std::string(settings->MultiplayerName), "a very long pla");
	EXPECT_EQ(settings->MultiplayerModelId, 2);
	EXPECT_EQ(settings->MultiplayerClass, 1);

	// a number that is no int leaves its setting as it was
	const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(), -1e12, 3e9};
	for (double v : bad)
	{
		for (const char* name : {"_multiplayerMatchType", "_timeLimit", "_scoreLimit", "_regeneration", "_selectedCharacter"})
			Menus->SetGlobalVariable(name, as_value(v));
		send("MPSaveSettings");
		EXPECT_EQ(settings->MatchSettings.matchMode, 1) << v;
		EXPECT_EQ(settings->MatchSettings.thirdValue, 600) << v;
		EXPECT_EQ(settings->MatchSettings.secondValue, 20) << v;
		EXPECT_TRUE(settings->MatchSettings.flags[1]) << v;
		EXPECT_EQ(settings->MultiplayerModelId, 2) << v;
	}

	// what was saved comes back from the save file
	settings->MatchSettings.thirdValue = 0;
	settings->LoadSettings();
	EXPECT_EQ(std::string(settings->MultiplayerName), "a very long pla");
	send("MPLoadSettings");
	EXPECT_EQ(Menus->GetGlobalVariable("_multiplayerLevel").to_string(), std::string("mp_map0_array"));
	EXPECT_EQ(Menus->GetGlobalVariable("_scoreLimit").to_number(), 20);
}

TEST_F(Commands, OptionsShowTheSettingsAndStoreTheirChanges)
{
	startMenu();
	show("menu_controls");
	GameSettings* settings = GameSettings::GetInstance();
	for (const char* o : {"OnOffAimAssist", "OnOffObjArrow", "OnOffBlood"})
		clip(o)->set_member("isOn", as_value(false));
	settings->AutoAim = true;
	settings->Blood = true;
	settings->ObjectiveArrow = true;
	send("SetAdvancedDisplay");
	EXPECT_EQ(member("OnOffAimAssist", "isOn"), "true");
	EXPECT_TRUE(at("OnOffAimAssist.onOff", "On"));
	EXPECT_EQ(member("OnOffLefty", "isOn"), "undefined") << "an undefined member is left alone";
	EXPECT_FALSE(at("OnOffLefty.onOff", "On"));

	send("SetBloodButton", "chk_blood");
	EXPECT_TRUE(at("chk_blood.txtbox", "on"));

	clip("sliderMusic.sliderBar")->set_member("ajustBarValue", as_value(0.0));
	clip("sliderSounds.sliderBar")->set_member("ajustBarValue", as_value(0.0));
	settings->EffectsVolume = 30;
	send("SetSoundsDisplay");
	EXPECT_DOUBLE_EQ(std::stod(member("sliderSounds.sliderBar", "ajustBarValue")), 0.3);

	struct Slide
	{
		double value;
		int stored;
	};
	const Slide slides[] = {{0.5, 50}, {1.7, 100}, {-3, 0}, {std::nan(""), 0},
	                        {std::numeric_limits<double>::infinity(), 0}};
	for (const Slide& s : slides)
	{
		clip("sliderMusic.sliderBar")->set_member("ajustBarValue", as_value(s.value));
		send("AdjustMusicVolume");
		EXPECT_EQ(settings->MusicVolume, s.stored) << s.value << " (not finite: as it was)";
	}

	struct Scheme
	{
		const char* argument;
		int scheme;
	};
	settings->ControlScheme = 0;
	const Scheme schemes[] = {{"2", 1}, {"0", 1}, {"-4", 1}, {"x", 1}, {"99999999999999", 1}, {"3", 2}};
	for (const Scheme& s : schemes)
	{
		send("SwitchControl", s.argument);
		EXPECT_EQ(settings->ControlScheme, s.scheme) << s.argument;
	}
	clip("controlsSchemesMenu")->set_member("currentPos", as_value(1));
	send("SetControlsDisplay");
	EXPECT_EQ(member("controlsSchemesMenu", "currentPos"), "3");
	EXPECT_TRUE(at("controlsSchemesMenu.mc_content", "Pos3"));
	// the difficulty a new game starts at, from 1, and none for what is no difficulty
	clip("difficultyMenu")->set_member("currentPos", as_value(0));
	for (int d : {1, 3, 0, -1, 4})
	{
		settings->SelectedDifficulty = d;
		send("SetDifficultyDisplay");
		EXPECT_EQ(member("difficultyMenu", "currentPos"), std::to_string(d >= 0 && d < 4 ? d + 1 : 0)) << d;
	}
	clip("difficultyMenu")->set_member("currentPos", as_value("first"));
	settings->SelectedDifficulty = 2;
	send("SetDifficultyDisplay");
	EXPECT_EQ(member("difficultyMenu", "currentPos"), "first") << "a member that is no number is left alone";

	// every toggle and setter saves: the save file holds the change
	const bool blood = settings->Blood;
	send("ToggleBlood");
	settings->Blood = blood;
	settings->LoadSettings();
	EXPECT_EQ(settings->Blood, !blood);
	EXPECT_EQ(settings->MusicVolume, 0);
	EXPECT_EQ(settings->ControlScheme, 2);

	settings->SavedLevel = -1;
	send("SetStartDisplay");
	EXPECT_FALSE(visible("btn_continue"));
	EXPECT_EQ(member("menu_controls", "previousContext"), "false");
	EXPECT_NEAR(std::stod(member("btn_new_game", "_y")), 90.6, 0.05);
}

TEST_F(Commands, TapOnAButtonRunsItsCommand)
{
	startMenu();
	show("menu_controls");
	frames(4);
	GameSettings* settings = GameSettings::GetInstance();
	const bool blood = settings->Blood;
	tap(100, 60);
	EXPECT_EQ(settings->Blood, !blood);
}

TEST_F(Commands, GameFlowChecksForAnAbsentLevelWorldAndTransport)
{
	startMenu();
	show("menu_controls");
	// in the front end none of these has a level to act on
	for (const char* c : {"MPCommitSuicide", "GoBackToGame", "RestartCheckPoint", "GoToNextLevel", "QuitToMenu",
	                      "MPEditSettings", "StartLevel"})
		send(c);

	Gameplay* play = level();
	play->m_hud = new Hud();
	// a synchroniser of a level that is not the game's: the game's own world stays absent
	WorldDescriptor none;
	World syncWorld(none, -1);
	play->m_sync = new WorldSynchronizer(syncWorld);
	play->ConnectionLostShown = true;
	TestComms* t = transport();
	t->m_connectionType = NetworkCst::ONLINE;
	send("QuitToMenu");
	EXPECT_TRUE(MenuBase::s_needOnlineDisconnect);
	EXPECT_TRUE(MenuBase::s_onlineErrorOccured) << "the connection was lost: no disconnect will be sent";
	EXPECT_TRUE(play->HasQuitResult());
	EXPECT_EQ(App->GetComms(), t) << "closed at the next page update";

	play->m_sync->Server = true;
	int& matchNumber = GameSettings::GetInstance()->MatchSettings.matchState;
	const int before = matchNumber;
	send("GoToNextLevel");
	EXPECT_EQ(matchNumber, before + 1) << "the host starts the next match";
	// a client: its transport gives it a connection id other than the host's 0
	delete play->m_sync;
	t->m_connectionId = 1;
	play->m_sync = new WorldSynchronizer(syncWorld, t);
	send("GoToNextLevel");
	EXPECT_EQ(matchNumber, before + 1) << "a client does nothing";
	// the host's next match restarted the level, which closed the menus
	show("menu_controls");

	// cheats
	struct Sounds : SoundManager
	{
		int PlayEx(int id, const Vector*, bool, float, float, int, bool) override
		{
			Ids.push_back(id);
			return 0;
		}
		std::vector<int> Ids;
	} sounds;
	SoundManager* previous = SoundManager::s_instance;
	SoundManager::s_instance = &sounds;
	GameSettings::GetInstance()->GodMode = false;
	send("Cheat", "GodMode");
	EXPECT_EQ(sounds.Ids, std::vector<int>{3142}) << "in a match god mode reads off";
	delete play->m_sync;
	play->m_sync = nullptr;
	App->SetTransport(nullptr);
	send("Cheat", "GodMode");
	send("Cheat", "godmode");
	send("Cheat", "UnlockAll");
	SoundManager::s_instance = previous;
	EXPECT_EQ(sounds.Ids, (std::vector<int>{3142, 3142, 3144})) << "toggled back off, then unlocked";
	EXPECT_TRUE(GameSettings::GetInstance()->IsDifficultyLevelUnlocked(3));

	send("SetDifficulty", "extreme");
	EXPECT_NE(GameSettings::GetInstance()->SelectedDifficulty, 3);
	send("SetDifficulty", "Extreme");
	EXPECT_EQ(GameSettings::GetInstance()->SelectedDifficulty, 3);
	send("LoadLevel", "mp_map0_array");
	EXPECT_EQ(GameSettings::GetInstance()->Difficulty, 3);
	EXPECT_EQ(movie().GetStackSize(), 0);
	show("menu_controls");

	play->m_hud->Paused = true;
	send("GoBackToGame");
	EXPECT_FALSE(play->m_hud->IsPaused()) << "the game goes on";
	// before the level it belongs to
	delete play->m_sync;
	play->m_sync = nullptr;
}

// A match has no checkpoints: the in-game menu's return to one, whatever page sends it, moves and
// heals nobody, on the host (where it was a respawn granted at will and told to every phone) or on
// a client (where the player jumped to its load point); outside a match it puts the player back at
// its checkpoint, healed.
TEST_F(Commands, RestartCheckPointMovesAndHealsNobodyInAMatch)
{
	startMenu();
	show("menu_controls");
	kvtest::ObjectLevel objects;
	GameObject* o = objects.add("player", GameObject::TYPE_CHARACTER);
	ASSERT_NE(o, nullptr);
	Character* player = static_cast<Character*>(o);
	player->PlayerFlag = true;
	objects.Level.mainCharacter = player;
	const ruv::core::vector3df checkpoint(50, 0, 60), away(-300, 0, 20);
	player->SetPosition(checkpoint);
	player->CheckPoint(false);
	player->MaxHealth = 100;
	Gameplay* play = level();
	play->m_hud = new Hud();
	play->m_world = &objects.Level;

	for (int id : {0, 1})
	{
		player->Health = 40;
		player->SetPosition(away);
		// the host with a client in its first slot, or that client with the host there
		TestComms* t = transport();
		t->m_isServer = id == 0;
		if (id != 0)
			t->m_connectionId = id;
		t->device(0, id == 0 ? "client" : "host");
		t->Connected(0);
		WorldSynchronizer sync(objects.Level, t);
		sync.SetNetworkObject(id, player, "me");
		int size = 0;
		player->MP_CreateSyncState(size);
		play->m_sync = &sync;
		t->take();
		send("RestartCheckPoint");
		play->m_sync = nullptr;
		EXPECT_EQ(player->GetPosition(), away) << (id ? "client" : "host");
		EXPECT_EQ(player->GetHealth(), 40) << (id ? "client" : "host");
		EXPECT_TRUE(t->take().empty()) << (id ? "client" : "host") << ": nothing asked or told";
		App->SetTransport(nullptr);
	}

	send("RestartCheckPoint");
	EXPECT_EQ(player->GetPosition(), checkpoint);
	EXPECT_EQ(player->GetHealth(), 100);
	play->m_world = nullptr;
	objects.Level.mainCharacter = nullptr;
}

} // namespace

namespace
{

class SettingsDrawing : public kvtest::MenuGLFixture
{
};

// White pixels of the drawn screen in the movie's rectangle.
int whiteIn(const std::vector<kvtest::RGBA>& screen, int x0, int y0, int x1, int y1)
{
	int white = 0;
	for (int y = y0; y < y1; ++y)
		for (int x = x0; x < x1; ++x)
			white += kvtest::near(screen[(size_t)((479 - x) * 320 + (319 - y))], kvtest::RGBA{255, 255, 255, 255}, 60);
	return white;
}

TEST_F(SettingsDrawing, TimeLimitReachesTheMovieThroughItsRootVariable)
{
	SwfMenuMovie menu = kvtest::frontMenu();
	kvtest::SwfMenuText field = kvtest::menuText("time", 40, 120);
	field.fontHeight = 40;
	field.height = 60;
	field.align = 0;
	menu.pages[0].texts = {field};
	// the page's script copies the root's "_timeLimit" into its field
	kvtest::SwfAsm body;
	body.pushString("this").getVariable().pushString("time").getMember().pushString("text");
	body.pushString("_root").getVariable().pushString("_timeLimit").getMember().setMember();
	kvtest::SwfAsm define;
	define.pushString("this").getVariable().pushString("refresh").defineFunction("", {}, body).setMember();
	menu.pages[0].actions = define.bytes(false);
	start(menu);
	MenuBase* main = Menus->GetMenuByName("menu_main");
	ASSERT_NE(main, nullptr);
	Menus->PushMenu(main);
	frames(1);

	std::vector<int> white;
	for (int limit : {1, 600})
	{
		GameSettings::GetInstance()->MatchSettings.thirdValue = limit;
		movie().FSCommand("MPLoadSettings", "");
		ASSERT_TRUE(DudodeZU::InvokeASCallback(main->GetClip(), "refresh", nullptr, 0));
		EXPECT_EQ(std::string(DudodeZU::GetText(clip("menu_main.time"))), std::to_string(limit));
		Menus->PreloadGlyphs();
		frames(1);
		draw();
		white.push_back(whiteIn(Screen, 40, 120, 240, 180));
	}
	EXPECT_GT(white[0], 20) << "the digit is drawn";
	EXPECT_GT(white[1], white[0] * 2) << "three digits cover more than one";
}

} // namespace

#include "game/net/CWlanRiruPre.h"

namespace
{

//! The menus' commands over real transports on loopback: in a network namespace holding only lo.
class LoopbackCommands : public Commands
{
protected:
	void SetUp() override
	{
		Commands::SetUp();
		if (kvtest::LoopbackOnly())
			return;
		if (kvtest::NetnsRequired())
			FAIL() << "needs a network namespace holding only lo (scripts/netns-run), and REQUIRE_NETNS=1 is set";
		GTEST_SKIP() << "needs a network namespace holding only lo (scripts/netns-run)";
	}
};

TEST_F(LoopbackCommands, LocalSearchFindsARealHostOnLoopbackAndJoinsIt)
{
	startMenu();
	show("menu_multiplayerlist");
	// a phone up more than 2^31 ms: the search's first probe still goes at once
	Clock.Time = 0x80000000u + 5000;
	kvtest::ManualTimer hostClock;
	CWlanRiruPre host(false);
	host.m_clock = &hostClock;
	host.SetLocalDeviceName(const_cast<char*>("Host"));
	ASSERT_TRUE(host.StartServer(true));

	send("MPWFSearch");
	Comms* phone = App->GetComms();
	ASSERT_NE(phone, nullptr) << "the search starts the local transport as a client";
	phone->m_clock = &Clock;
	EXPECT_EQ(MenuBase::s_counter, 15);
	send("MPWFFindServer", "srv");
	EXPECT_EQ(phone->m_lastDiscoveryTime, Clock.Time) << "the first probe went at once";
	for (int frame = 0; frame < 40 && std::string(textOf("srv01.lbl")) != "Host"; ++frame)
	{
		host.update();
		phone->update();
		Clock.Time += 250;
		send("MPWFFindServer", "srv");
	}
	EXPECT_STREQ(textOf("srv01.lbl"), "Host") << "the host answered the search";
	EXPECT_EQ(member("srv01", "validServer"), "true");
	EXPECT_EQ(member("srv02", "validServer"), "false");

	send("MPWFJoin", "srv01");
	EXPECT_EQ(MenuBase::s_subMenuState, 1);
	EXPECT_TRUE(phone->m_established) << "the join request went to the host found";
	send("MPWFClientWaiting");
	EXPECT_EQ(MenuBase::s_subMenuState, 1) << "still waiting for the host's start";
	const int probes = phone->m_lastDiscoveryTime;
	Clock.Time += 5000;
	send("MPWFFindServer", "srv");
	EXPECT_EQ((int)phone->m_lastDiscoveryTime, probes) << "no search while connected";
}

// The joining page's way back ends the phone's transport from the menus, with no word to the host,
// which has taken the phone in: the search that follows, from the address and port of that slot on
// the host, finds the host all the same, within a few seconds, and the phone joins again.
TEST_F(LoopbackCommands, AWayBackFromTheJoiningPageLeavesTheHostToBeFoundAndJoinedAgain)
{
	startMenu();
	show("menu_multiplayerlist");
	kvtest::ManualTimer hostClock;
	CWlanRiruPre host(false);
	host.m_clock = &hostClock;
	host.SetLocalDeviceName(const_cast<char*>("Host"));
	ASSERT_TRUE(host.StartServer(true));
	// frames of both phones, a quarter of a second each, while the page searches
	const auto frames = [&](int n, const std::function<bool()>& done) {
		for (int frame = 0; frame < n && !done(); ++frame)
		{
			host.update();
			if (Comms* phone = App->GetComms())
				phone->update();
			Clock.Time += 250;
			hostClock.Time += 250;
			send("MPWFFindServer", "srv");
		}
	};
	const auto listed = [&] { return std::string(textOf("srv01.lbl")) == "Host"; };
	send("MPWFSearch");
	ASSERT_NE(App->GetComms(), nullptr);
	App->GetComms()->m_clock = &Clock;
	frames(40, listed);
	ASSERT_TRUE(listed());
	send("MPWFJoin", "srv01");
	frames(4, [&] { return host.IsConnected(0); });
	ASSERT_TRUE(host.IsConnected(0)) << "the host took the phone in";

	send("MPWFStopJoining");
	ASSERT_NE(App->GetComms(), nullptr) << "a fresh search";
	App->GetComms()->m_clock = &Clock;
	send("MPWFFindServer", "srv");
	EXPECT_FALSE(listed());
	// the page searches once a second: the second search at the latest is answered
	frames(12, listed);
	EXPECT_TRUE(listed()) << "the host was found again";
	EXPECT_FALSE(host.IsConnected(0)) << "the search closed the slot the phone had left";

	send("MPWFJoin", "srv01");
	Comms* phone = App->GetComms();
	frames(8, [&] { return phone->GetConnectionId() != -1; });
	EXPECT_EQ(phone->GetConnectionId(), 1) << "joined again, in the same slot";
	EXPECT_TRUE(host.IsConnected(0));
}

} // namespace

// The host's side of a local join, both phones real transports in this process:
// the menus host, a second transport searches, lists the host and joins it.
TEST_F(LoopbackCommands, HostTakesARealClientsJoinOnLoopbackAndStartsTheMatch)
{
	startMenu();
	show("menu_multiplayerwaiting");
	send("MPWFHost");
	Comms* host = App->GetComms();
	ASSERT_NE(host, nullptr) << "hosting starts the local transport";
	ASSERT_TRUE(host->m_isServer);
	host->m_clock = &Clock;
	send("MPBTHost");
	send("MPBTHostWaiting", "cli");
	EXPECT_EQ(MenuBase::s_subMenuState, 5);

	kvtest::ManualTimer phoneClock;
	CWlanRiruPre phone(false);
	phone.m_clock = &phoneClock;
	phone.SetLocalDeviceName(const_cast<char*>("Phone"));
	phone.StartClient();
	ASSERT_TRUE(phone.DiscoverServers());
	for (int frame = 0; frame < 40 && !phone.m_devices[0]; ++frame)
	{
		host->update();
		phone.update();
	}
	ASSERT_NE(phone.m_devices[0], nullptr) << "the host answered the search";
	// a second search before joining is not answered again, and does not stop the join
	ASSERT_TRUE(phone.DiscoverServers());
	ASSERT_TRUE(phone.Connect(0));
	EXPECT_EQ(phone.GetConnectionId(), -1) << "asked of the host";

	for (int frame = 0; frame < 40 && MenuBase::s_subMenuState != 7; ++frame)
	{
		host->update();
		phone.update();
		Clock.Time += 34;
		phoneClock.Time += 34;
		send("MPBTHostWaiting", "cli");
	}
	EXPECT_EQ(host->CountNumDevices(), 1) << "the host registered the join";
	EXPECT_TRUE(host->IsConnected(0));
	EXPECT_EQ(MenuBase::s_subMenuState, 7);
	EXPECT_TRUE(at("menu_multiplayerwaiting", "HostReady"));

	// five seconds on, the start message reaches the client through the message layer
	for (int frame = 0; frame < 200 && movie().GetStackSize() > 0; ++frame)
	{
		host->update();
		phone.update();
		Clock.Time += 34;
		phoneClock.Time += 34;
		send("MPBTHostWaiting", "cli");
	}
	EXPECT_EQ(movie().GetStackSize(), 0) << "the match started";
	EXPECT_FALSE(host->m_outQueue[0].empty()) << "the start message waits for the client's acknowledgement";
	for (int frame = 0; frame < 40 && !host->m_outQueue[0].empty(); ++frame)
	{
		host->update();
		phone.update();
		Clock.Time += 34;
		phoneClock.Time += 34;
	}
	EXPECT_TRUE(host->m_outQueue[0].empty()) << "the client acknowledged the start";
	EXPECT_EQ(phone.GetConnectionId(), 1) << "the host numbered its client";
}

// The volume sliders reach SDL_mixer (on its disk driver) through the playing
// sounds' next update.
TEST_F(Commands, VolumeSlidersReachTheMixer)
{
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", (Dir + "/mix.raw").c_str(), 1);
	setenv("SDL_DISKAUDIODELAY", "5", 1);
	std::vector<int16_t> tone(22050 * 2 * 2);
	for (size_t i = 0; i < tone.size(); ++i)
		tone[i] = (int16_t)(8000 * std::sin((double)(i / 2) * 0.2));
	mkdir("data/audio", 0755);
	mkdir("data/audio/sfx", 0755);
	write("data/audio/sfx/sfx_shot.wav", kvtest::wavFile(22050, 2, tone));
	write("data/audio/sfx/mus_theme.wav", kvtest::wavFile(22050, 2, tone));
	startMenu(commandMenu(), {{CSound::FirstChannelId, "data/audio/sfx/sfx_shot.wav"},
	                          {CSound::FirstChannelId + 1, "data/audio/sfx/mus_theme.wav"}});
	SoundManagerOpenAL sounds;
	SoundManager::s_instance = &sounds;
	GameSettings* settings = GameSettings::GetInstance();
	settings->SetMusicVolume(1.0f);
	settings->SetSfxVolume(1.0f);
	ASSERT_EQ(sounds.PlayEx(CSound::FirstChannelId + 1, nullptr, true, 1.0f, 1.0f, 0, false), 0);
	ASSERT_EQ(sounds.PlayEx(CSound::FirstChannelId, nullptr, true, 1.0f, 1.0f, 0, false), 0);
	ASSERT_EQ(Mix_VolumeMusic(-1), 128);
	ASSERT_EQ(Mix_Volume(0, -1), 128);

	show("menu_controls");
	struct Slide
	{
		double value;
		int mixer;
	};
	// the mixer's scale is 0..128; what is no finite 0..1 keeps the last volume or is clamped
	const Slide slides[] = {{0.25, 32}, {std::nan(""), 32}, {1.5, 128}, {-1, 0}, {0.5, 64}};
	for (const Slide& s : slides)
	{
		clip("sliderMusic.sliderBar")->set_member("ajustBarValue", as_value(s.value));
		send("AdjustMusicVolume");
		clip("sliderSounds.sliderBar")->set_member("ajustBarValue", as_value(s.value));
		send("AdjustSoundsVolume");
		sounds.Update(34);
		EXPECT_EQ(Mix_VolumeMusic(-1), s.mixer) << "music at " << s.value;
		EXPECT_EQ(Mix_Volume(0, -1), s.mixer) << "effects at " << s.value;
	}
	sounds.StopAllSounds(0, true);
}

// The web components that the online screens drive, against an HTTP server on
// loopback: the bridge's components read the cached server configuration that
// aims them at it.
class OnlineWeb : public Commands
{
protected:
	void SetUp() override
	{
		Commands::SetUp();
		write("oconf.bar", "KGI: 77\n");
		write("serverConfig.sav", "QuillonURL: " + Server.url("/svc/ws.php") + "\r\ntype: 1\r\nQLPHPVerNo: 3\r\n");
		QuillonSereverConfig::ResetForTests();
		QuillonSereverConfig::SetConfigURL(Server.url("/ope/ServerConfig.php").c_str());
		QuillonSereverConfig config("1.1.0");
		ASSERT_EQ(config.loadConfigFromLocal(), 1);
		Bridge.OnConfigLoaded();
		Bridge.OnlineDisabled = false;
	}
	void TearDown() override
	{
		QuillonSereverConfig::ResetForTests();
		Commands::TearDown();
	}

	//! Updates the component until it is idle (5 s at most).
	bool settle(QuillonWebComponent& c)
	{
		for (int i = 0; i < 500 && c.IsBusy(); ++i)
		{
			c.Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return !c.IsBusy();
	}
	std::vector<std::string> sent() const
	{
		std::vector<std::string> out;
		for (size_t i = 0; i < Server.requestCount(); ++i)
			out.push_back(Server.decoded(i));
		return out;
	}

	kvtest::HttpTestServer Server;
	QuillonManager Bridge;
};

TEST_F(OnlineWeb, LoginThenFriendsFromTheServiceFillTheFriendsPage)
{
	startMenu();
	show("menu_multiplayerlist");
	send("MPKVOUsername", "bob");
	send("MPKVOPassword", "pw");
	Server.push(kvtest::HttpReply("f|15|r|s|u|42|t|1000|"));
	send("MPKVOLogin");
	ASSERT_TRUE(settle(*Bridge.Login));
	ASSERT_EQ(Server.requestCount(), 1u);
	EXPECT_NE(Server.decoded(0).find("f|15|i|77|u|bob|p|pw|"), std::string::npos) << Server.decoded(0);
	EXPECT_TRUE(Bridge.Login->IsLoggedIn());

	// the bridge hands the login's user id to its other components when the login succeeds
	Bridge.Friends->SetUID(Bridge.Login->GetUID());

	// no friends known: the page asks for the count, then for the list, which the
	// component takes in place of the count (one request at a time)
	std::vector<kvtest::OnlineReplyWriter::Friend> list;
	for (const char* name : {"Carol", "Dave"})
	{
		kvtest::OnlineReplyWriter::Friend f;
		f.number = "1";
		f.name = name;
		f.country = "FR";
		f.reputation = "1,0,0";
		list.push_back(f);
	}
	Server.pushFor("f|73|", kvtest::HttpReply(kvtest::OnlineReplyWriter::success(73, "2|")));
	Server.pushFor("f|61|",
	               kvtest::HttpReply(kvtest::OnlineReplyWriter::success(61, kvtest::OnlineReplyWriter::friendList(list))));
	send("MPKVORefreshFriends", "");
	ASSERT_TRUE(settle(*Bridge.Friends));
	EXPECT_EQ(sent().back(), "f|61|i|77|u|42|a|0|c|0|") << "the whole list, for the logged-in user";
	EXPECT_EQ(Bridge.Friends->GetFriendsCount(), 2);
	send("MPKVORefreshFriends", "");
	EXPECT_STREQ(textOf("btn_friend01.lbl"), "Carol");
	EXPECT_STREQ(textOf("btn_friend02.lbl"), "Dave");
	EXPECT_STREQ(textOf("btn_friend03.lbl"), "");
}

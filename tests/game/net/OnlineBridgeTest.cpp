// The online bridge: from the web login to a launched lobby against the loopback
// web and lobby servers, the game server's push starting the online transport,
// the lobby callbacks and pushes on packets the lobby writer makes, the errors
// and "profile.sav".
#include "game/net/CWlanRiruPre.h"
#include "game/net/DeviceDetails.h"
#include "game/net/KelvaraLeaderboard.h"
#include "game/net/QuillonManager.h"
#include "game/net/WorldSynchronizer.h"
#include "game/hud/Hud.h"
#include "game/objects/Character.h"
#include "game/objects/Gameplay.h"
#include "tests/game/objects/ObjectFixture.h"
#include "game/settings/GameSettings.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonLogin.h"
#include "online/web/QuillonSereverConfig.h"
#include "tests/game/support/GameContent.h"
#include "tests/game/support/MenuFixture.h"
#include "tests/game/support/NetTest.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LobbyTestServer.h"
#include "tools/writers/LobbyFrameWriter.h"
#include "tools/writers/MpDatagramWriter.h"
#include "tools/writers/OnlineReplyWriter.h"
#include "tools/writers/ProfileWriter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

using kvtest::HttpReply;
using kvtest::LobbyFrameWriter;

namespace
{

std::string profileBytes(const std::string& name, const std::string& password, unsigned char flag)
{
	return kvtest::profileFile(flag != 0, name, password);
}

class OnlineBridge : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		QL_DEBUG_SET_ENABLED(false);
		QuillonSereverConfig::ResetForTests();
		QuillonSereverConfig::SetConfigURL("http://127.0.0.1:9/ope/ServerConfig.php");
	}
	void TearDown() override
	{
		delete Bridge;
		App->SetTransport(nullptr);
		QuillonSereverConfig::ResetForTests();
		GameContent::TearDown();
	}

	//! A bridge with its components and online play on, as the menus leave it.
	QuillonManager& make()
	{
		Bridge = new QuillonManager();
		Bridge->MakeSureConfigIsLoaded();
		Bridge->OnlineDisabled = false;
		return *Bridge;
	}

	//! A packet whose unread rest is the writer's fields, as the lobby client hands it over.
	static DataPacketLobby& packet(DataPacketLobby& p, const LobbyFrameWriter& w)
	{
		p.setMessageBody(reinterpret_cast<unsigned char*>(const_cast<char*>(w.message().data())),
			static_cast<int>(w.message().size()));
		return p;
	}
	void push(int type, const LobbyFrameWriter& w)
	{
		DataPacketLobby p;
		Bridge->OnMPProcessPushMessages(&packet(p, w), type);
	}
	void members(const std::vector<std::string>& names)
	{
		LobbyFrameWriter w;
		w.i32(static_cast<int32_t>(names.size()));
		for (const std::string& n : names)
			w.member(n, "t", 2, "p");
		DataPacketLobby p;
		Bridge->OnMPJoinSessionSuccess(&packet(p, w));
	}

	QuillonManager* Bridge = nullptr;
};

// The host's whole road: server configuration, web login, country and profile,
// lobby server, lobby login, create, ready, launch, and the game server's push
// that starts a real online transport toward the pushed UDP port.
TEST_F(OnlineBridge, LogsInHostsLaunchesAndStartsTheOnlineTransport)
{
	if (!kvtest::LoopbackOnly())
	{
		if (kvtest::NetnsRequired())
			FAIL() << "needs a network namespace holding only lo (scripts/netns-run), and REQUIRE_NETNS=1 is set";
		GTEST_SKIP() << "needs a network namespace holding only lo (scripts/netns-run)";
	}
	kvtest::HttpTestServer web;
	kvtest::LobbyTestServer lobby;
	const std::string service = web.url("/svc/ws.php");
	write("oconf.bar", "KGI: 77\n");
	QuillonSereverConfig::SetConfigURL(web.url("/ope/ServerConfig.php").c_str());
	web.push(HttpReply("f|1|r|s|QuillonURL|" + service + "|type|1|QLPHPVerNo|3|"));
	web.pushFor("f|15|", HttpReply("f|15|r|s|u|42|t|1000|"));
	web.pushFor("f|53|", HttpReply("f|53|r|s|FR|"));
	web.pushFor("f|107|", HttpReply("f|107|r|s|" + lobby.address().substr(9) + "|"));
	web.setDefault(HttpReply("f|16|r|s|t|1001|"));

	QuillonManager& q = *(Bridge = new QuillonManager());
	auto until = [&](const std::function<bool()>& done) {
		for (int i = 0; i < 3000 && !done(); ++i)
		{
			q.Update(10);
			std::this_thread::sleep_for(std::chrono::milliseconds(4));
		}
		return done();
	};
	ASSERT_TRUE(until([&] { return q.Login != nullptr; })) << "the configuration makes the components";
	EXPECT_EQ(q.OnlineSubState, 1);

	// the login command of the menus
	std::snprintf(q.UserName, sizeof(q.UserName), "alice");
	std::snprintf(q.Password, sizeof(q.Password), "pw");
	q.RememberPassword = true;
	q.OnlineDisabled = false;
	q.LoginFromMenu = true;
	q.SetOnlineSubState(0);
	q.Login->SendLogin(q.UserName, q.Password, 2, nullptr, "EN");
	ASSERT_TRUE(until([&] { return lobby.frameCount() >= 1; })) << "login, country, lobby server, connection";
	EXPECT_EQ(q.LoginUserId, "42");
	EXPECT_EQ(q.GameId, 77);
	EXPECT_EQ(q.Leaderboard->GetUID(), std::string("42"));
	EXPECT_EQ(q.LobbyServerAddress, lobby.address() + "|");
	EXPECT_EQ(q.OnlineSubState, 8);
	EXPECT_EQ(kvtest::readFileBytes("profile.sav"), profileBytes("alice", "pw", 1));

	lobby.send(LobbyFrameWriter(2).frame());
	ASSERT_TRUE(until([&] { return lobby.frameCount() >= 2; })) << "the lobby login follows the connection";
	EXPECT_NE(lobby.frames()[1].find("42"), std::string::npos);
	lobby.send(LobbyFrameWriter(6).i32(0).text("x").text("TAG-TOO-LONG").frame());
	ASSERT_TRUE(until([&] { return q.Lobby->mpIsLoggedIn(); }));
	EXPECT_STREQ(q.LobbyTag, "TAG-TOO") << "cut to its 8-byte field";

	// the host command of the menus
	q.Joining = true;
	q.Lobby->mpSendCreateLobby(q.UserName, 1, 0, 4, const_cast<char*>("0|0|0|0|0|0|0"), const_cast<char*>("1"),
		nullptr);
	ASSERT_TRUE(lobby.waitForFrames(3));
	lobby.send(LobbyFrameWriter(12).i32(0).i32(314).frame());
	ASSERT_TRUE(until([&] { return lobby.frameCount() >= 4; }));
	EXPECT_EQ(q.OnlineSubState, 9);
	EXPECT_EQ(q.LobbyId, 314);
	EXPECT_STREQ(q.MasterName, "alice");
	ASSERT_NE(q.OwnMember, nullptr);
	EXPECT_EQ(q.OwnMember->tag, "TAG-TOO");
	EXPECT_EQ(lobby.frameType(3), 39) << "the ready status";
	lobby.send(LobbyFrameWriter::reply(40, 0));
	ASSERT_TRUE(until([&] { return lobby.frameCount() >= 5; }));
	EXPECT_EQ(q.OwnMember->status, 3);
	EXPECT_EQ(lobby.frameType(4), 42) << "the master launches";
	lobby.send(LobbyFrameWriter::reply(43, 0));
	ASSERT_TRUE(until([&] { return q.OnlineSubState == 11; }));

	// the game server's address starts the transport toward its UDP port
	const int gameServer = socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in a = {};
	a.sin_family = AF_INET;
	a.sin_port = htons(27015);
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	ASSERT_EQ(bind(gameServer, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
	lobby.send(LobbyFrameWriter::gameServerPush("127.0.0.1", 27016, 27015, 314));
	ASSERT_TRUE(until([&] { return App->GetComms() != nullptr; }));
	EXPECT_EQ(q.OnlineSubState, 12);
	EXPECT_EQ(q.PreviousSubState, 11);
	EXPECT_EQ(App->GetComms()->m_connectionType, NetworkCst::ONLINE);
	EXPECT_STREQ(App->GetComms()->Host, "127.0.0.1");
	EXPECT_EQ(App->GetComms()->Port, 27015);
	pollfd p = {gameServer, POLLIN, 0};
	ASSERT_EQ(poll(&p, 1, 60000), 1) << "the wait ends when the datagram comes";
	char datagram[64];
	const ssize_t n = recv(gameServer, datagram, sizeof(datagram), 0);
	EXPECT_EQ(std::string(datagram, n > 0 ? static_cast<size_t>(n) : 0), kvtest::MpDatagramWriter::discoveryRequest());
	close(gameServer);

	// a second push is not taken (the status push behind it shows it was read)
	App->SetTransport(nullptr);
	lobby.send(LobbyFrameWriter::gameServerPush("127.0.0.1", 1, 2, 314));
	lobby.send(LobbyFrameWriter(41).text("alice").text("-").u8(7).frame());
	ASSERT_TRUE(until([&] { return q.OwnMember->status == 7; }));
	EXPECT_EQ(App->GetComms(), nullptr);
	EXPECT_EQ(q.OnlineSubState, 12);
}

// A lobby login the player gave up on disconnects; the disconnect reply arrives
// inside the client's own Update, which goes on after the bridge lets go of it.
TEST_F(OnlineBridge, GivingUpDisconnectsAndTheClientOutlivesItsOwnUpdate)
{
	kvtest::LobbyTestServer lobby;
	write("oconf.bar", "KGI: 77\n");
	QuillonManager& q = make();
	std::string address = lobby.address();
	QuillonMPLobby* client = new QuillonMPLobby(&q, &address[0]);
	q.Lobby = client;
	auto until = [&](const std::function<bool()>& done) {
		for (int i = 0; i < 3000 && !done(); ++i)
		{
			client->Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(4));
		}
		return done();
	};
	client->mpSendEstablishConnection();
	ASSERT_TRUE(until([&] { return lobby.frameCount() >= 1; }));
	lobby.send(LobbyFrameWriter(2).frame());
	ASSERT_TRUE(until([&] { return lobby.frameCount() >= 2; }));
	EXPECT_EQ(lobby.frameType(1), 5) << "the lobby login";
	lobby.send(LobbyFrameWriter(6).i32(0).text("x").text("t").frame());
	ASSERT_TRUE(until([&] { return lobby.frameCount() >= 3; }));
	EXPECT_EQ(lobby.frameType(2), 3) << "no one waits for the login: disconnect";
	lobby.send(LobbyFrameWriter(4).frame());
	ASSERT_TRUE(until([&] { return q.Lobby == nullptr; }));
	EXPECT_EQ(client->m_connectionState, 0) << "still there after its Update returned";
	q.Update(0);
}

TEST_F(OnlineBridge, GameServerPushNeedsTheLaunchTheLobbyAndAnAddress)
{
	QuillonManager& q = make();
	q.LobbyId = 5;
	struct Case
	{
		int state;
		std::string host;
		int lobby;
		int stateAfter;
	};
	for (const Case& c : {Case{9, "127.0.0.1", 5, 9}, Case{11, "127.0.0.1", 6, 12}, Case{11, "", 5, 12},
		     Case{12, "127.0.0.1", 5, 12}})
	{
		q.OnlineSubState = c.state;
		push(50, LobbyFrameWriter().text(c.host).i16(1).i16(7000).i32(c.lobby));
		EXPECT_EQ(q.OnlineSubState, c.stateAfter) << c.state << " " << c.host << " " << c.lobby;
		EXPECT_EQ(App->GetComms(), nullptr) << c.state << " " << c.host << " " << c.lobby;
	}
	// without the lobby id the push is for no lobby
	q.OnlineSubState = 11;
	q.LobbyId = -1;
	push(50, LobbyFrameWriter().text("127.0.0.1").i16(1).i16(7000));
	ASSERT_NE(App->GetComms(), nullptr);
	EXPECT_EQ(App->GetComms()->Port, 7000);
}

TEST_F(OnlineBridge, ListRepliesKeepWholeEntriesUpTo255AndCutTexts)
{
	QuillonManager& q = make();
	const uint8_t bytes[4] = {1, 2, 3, 4};
	LobbyFrameWriter rooms;
	rooms.i32(1000);
	for (int i = 0; i < 300; ++i)
		rooms.lobby(i, "m" + std::to_string(i), "s", bytes, 2, 9, "0|1|0|5|0|0|0");
	DataPacketLobby p1;
	q.OnMPListSessionSuccessWithGameParam(&packet(p1, rooms));
	ASSERT_EQ(q.LobbyList.size(), 255u);
	EXPECT_EQ(q.LobbyList[254]->masterName, "m254");
	EXPECT_EQ(q.LobbyList[0]->bytes[3], 4);
	EXPECT_EQ(q.OnlineSubState, 10);

	// a room cut inside its fields ends the list and is not kept
	LobbyFrameWriter cut;
	cut.i32(3).lobby(7, "a", "s", bytes, 1, 0, "p").i32(8).text("b").u8(1);
	DataPacketLobby p2;
	q.SelectedLobby = q.LobbyList[3].get();
	q.OnMPListSessionSuccessWithGameParam(&packet(p2, cut));
	ASSERT_EQ(q.LobbyList.size(), 1u);
	EXPECT_EQ(q.SelectedLobby, nullptr);

	LobbyFrameWriter brief;
	brief.i32(2).briefLobby(3, "friend", "s", 1, 2).briefLobby(4, "other", "s", 0, 0);
	DataPacketLobby p3;
	q.OnMPGetLobbyForFriend(&packet(p3, brief));
	ASSERT_EQ(q.LobbyList.size(), 2u);
	EXPECT_FALSE(q.LobbyList[0]->hasGameParams);

	// a member list: the own entry found ignoring case, a cut member dropped
	std::snprintf(q.UserName, sizeof(q.UserName), "Alice");
	q.SelectedLobby = q.LobbyList[0].get();
	q.Joining = true;
	LobbyFrameWriter joined;
	joined.i32(3).member("bob", "t", 3, "p").member("ALICE", "t", 2, "p").text("carol");
	DataPacketLobby p4;
	q.OnMPJoinSessionSuccess(&packet(p4, joined));
	ASSERT_EQ(q.Members.size(), 2u);
	ASSERT_NE(q.OwnMember, nullptr);
	EXPECT_EQ(q.OwnMember->name, "ALICE");
	EXPECT_EQ(q.LobbyId, 3);
	EXPECT_STREQ(q.MasterName, "friend");
	EXPECT_EQ(q.OnlineSubState, 9);

	// texts into the fixed fields are cut to fit
	push(21, LobbyFrameWriter().text(std::string(40, 'm')).text("bob"));
	EXPECT_EQ(std::string(q.MasterName), std::string(31, 'm'));
	EXPECT_EQ(q.Members.size(), 1u) << "bob left";
	EXPECT_EQ(q.OwnMember, q.Members[0].get());
}

TEST_F(OnlineBridge, MembersFollowThePushesAndTheOwnEntryNeverDangles)
{
	write("oconf.bar", "KGI: 77\n");
	QuillonManager& q = make();
	std::snprintf(q.UserName, sizeof(q.UserName), "me");
	members({"host", "me"});
	push(17, LobbyFrameWriter().member("new", "t", 2, "x"));
	push(47, LobbyFrameWriter().member("host", "t2", 3, "back"));
	push(38, LobbyFrameWriter().text("new").text("-").text(std::string(300, 'p')));
	push(41, LobbyFrameWriter().text("me").text("-").u8(3));
	ASSERT_EQ(q.Members.size(), 3u);
	EXPECT_EQ(q.Members[0]->params, "back");
	EXPECT_EQ(q.Members[2]->params.size(), 199u);
	EXPECT_EQ(q.OwnMember->status, 3);

	// the own entry goes with a kick-out confirmation, then a leave push naming the player
	q.OnMPKickOutPlayerSuccess();
	EXPECT_EQ(q.OwnMember, nullptr);
	EXPECT_EQ(q.Members.size(), 2u);
	EXPECT_EQ(q.OnlineSubState, 9);
	q.OnMPSetParamSuccess(40);
	push(76, LobbyFrameWriter().i32(12));
	ASSERT_NE(q.OwnMember, nullptr);
	EXPECT_EQ(q.LobbyId, 12);
	EXPECT_EQ(q.Members.size(), 1u);
	std::string address = "socket://127.0.0.1:9";
	q.Lobby = new QuillonMPLobby(&q, &address[0]);
	q.Lobby->m_connectionState = 3;
	push(32, LobbyFrameWriter().text("ME").text("me"));
	EXPECT_TRUE(q.Lobby->m_master) << "named the new master";
	EXPECT_TRUE(q.Members.empty());
	EXPECT_EQ(q.OwnMember, nullptr);
	EXPECT_EQ(q.OnlineSubState, 17);
	EXPECT_EQ(q.Lobby->m_connectionState, 2);
	// pushes cut short change nothing
	q.OnMPDisconnectSuccess();
	members({"me", "x"});
	for (int type : {17, 21, 38, 41, 47, 76})
		push(type, LobbyFrameWriter().i16(50));
	EXPECT_EQ(q.Members.size(), 2u);
	ASSERT_NE(q.OwnMember, nullptr);
	EXPECT_EQ(q.OwnMember->name, "me");
}

TEST_F(OnlineBridge, ErrorsFollowTheSubStateAndTheDisabledFlag)
{
	write("oconf.bar", "KGI: 77\n");
	QuillonManager& q = make();
	std::string address = "socket://127.0.0.1:9";
	q.Lobby = new QuillonMPLobby(&q, &address[0]);

	// in a lobby a network error keeps the state, shows the error and reconnects
	q.SetOnlineSubState(9);
	q.OnMPNetworkError(16434);
	EXPECT_EQ(q.OnlineSubState, 9);
	EXPECT_EQ(q.LastErrorShown, 16434);
	EXPECT_NE(q.Lobby->GetConnection(), nullptr);
	q.ErrorBoxShown = false;
	q.SetOnlineSubState(8);
	q.OnMPNetworkError(-2);
	EXPECT_EQ(q.OnlineSubState, 14);
	EXPECT_EQ(q.PreviousSubState, 9);

	// a time-out waits for the menus; 16385 is never shown; a second error waits behind the box
	q.ErrorBoxShown = false;
	q.ErrorsShown = 0;
	q.OnRequestTimeout(15);
	EXPECT_EQ(q.ErrorCode, 41);
	EXPECT_EQ(q.OnlineSubState, 15);
	EXPECT_EQ(q.ErrorsShown, 0);
	q.OnMPFunctionError(nullptr, 16385);
	EXPECT_EQ(q.ErrorCode, 0);
	EXPECT_EQ(q.ErrorsShown, 0);
	q.OnRequestFailure(61, 7);
	EXPECT_EQ(q.ErrorsShown, 1);
	q.OnRequestFailure(99, 8);
	EXPECT_EQ(q.ErrorsShown, 1);
	EXPECT_EQ(q.ErrorCode, 0) << "dropped behind the shown box";
	q.ErrorCode = 16464;
	q.DisplayError(16464);
	EXPECT_EQ(q.ErrorCode, 16464) << "kept for the level";

	// once the menus disconnected, only the five callbacks that tidy up still act
	q.ErrorCode = 0;
	q.OnlineDisabled = true;
	q.OnlineSubState = 8;
	q.OnMPNetworkError(3);
	q.OnRequestSuccess(13, nullptr, 0);
	q.OnMPStartGameSuccess(nullptr);
	EXPECT_EQ(q.OnlineSubState, 8);
	EXPECT_EQ(q.ErrorCode, 0);
	q.OnMPLeaveSessionSuccess();
	EXPECT_EQ(q.OnlineSubState, 17);
	q.OnMPDisconnectSuccess();
	EXPECT_EQ(q.Lobby, nullptr);
	q.Update(0);

	// a client left logged in without a connection (a leave push does that): asked to
	// connect again it answers at once, its lobby login fails, and that error asks no more
	q.OnlineDisabled = false;
	q.Lobby = new QuillonMPLobby(&q, &address[0]);
	q.Lobby->m_connectionState = 2;
	q.SetOnlineSubState(9);
	q.OnMPNetworkError(16434);
	EXPECT_EQ(q.ErrorCode, 0) << "-2 dropped behind the shown box";
	EXPECT_EQ(q.OnlineSubState, 8);
}

TEST_F(OnlineBridge, ProfileIsReadOnlyWithItsHeaderAndFieldsEndInZero)
{
	struct Case
	{
		std::string bytes;
		const char* name;
		const char* password;
		bool remember;
	};
	const std::string whole = profileBytes("bob", "secret", 1);
	const Case cases[] = {
		{"", "", "", false},
		{whole.substr(0, 29), "", "", false},
		{"X" + whole.substr(1), "", "", false},
		{whole, "bob", "secret", true},
		{whole + std::string(100, 'z'), "bob", "secret", true},
		{profileBytes(std::string(16, 'n'), std::string(16, 'p'), 1), "nnnnnnnnnnnnnnn", "ppppppppppppppp", true},
	};
	for (const Case& c : cases)
	{
		std::remove("profile.sav");
		if (!c.bytes.empty())
			write("profile.sav", c.bytes);
		QuillonManager q;
		EXPECT_STREQ(q.UserName, c.name) << c.bytes.size();
		EXPECT_STREQ(q.Password, c.password) << c.bytes.size();
		EXPECT_EQ(q.RememberPassword, c.remember) << c.bytes.size();
	}
	QuillonManager q;
	q.RememberPassword = false;
	ASSERT_TRUE(q.SaveProfile());
	EXPECT_EQ(kvtest::readFileBytes("profile.sav"), profileBytes(q.UserName, "", 0)) << "the password is not kept";
}

class OnlineBridgeMenus : public kvtest::MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		QL_DEBUG_SET_ENABLED(false);
	}
	static DataPacketLobby& packet(DataPacketLobby& p, const LobbyFrameWriter& w)
	{
		p.setMessageBody(reinterpret_cast<unsigned char*>(const_cast<char*>(w.message().data())),
			static_cast<int>(w.message().size()));
		return p;
	}
};

TEST_F(OnlineBridgeMenus, LobbyLoginReportsToTheLoginPageAndANewMasterReplaysTheStats)
{
	kvtest::SwfMenuMovie menu;
	kvtest::SwfMenuPage login = kvtest::menuPage("menu_multiplayeronlinelogin");
	login.members.push_back({"connectionStatus", "", 0, true});
	menu.pages = {login, kvtest::menuPage("menu_stats")};
	start(menu);
	frames(1);
	QuillonManager q;
	q.OnlineDisabled = false;
	q.LoginFromMenu = true;
	std::snprintf(q.UserName, sizeof(q.UserName), "me");
	DataPacketLobby reply;
	q.OnMPLoginSuccess(&packet(reply, LobbyFrameWriter().text("x").text("tag")));
	vqswf::as_value status;
	ASSERT_TRUE(clip("menu_multiplayeronlinelogin")->get_member("connectionStatus", &status));
	EXPECT_EQ(status.to_number(), 1);

	Menus->PushMenu(Menus->GetMenuByName("menu_stats"));
	frames(10);
	vqswf::character* stats = clip("menu_stats");
	ASSERT_NE(stats, nullptr);
	ASSERT_NE(stats->get_current_frame(), kvtest::labelFrame(stats, "show"));
	std::string address = "socket://127.0.0.1:9";
	q.Lobby = new QuillonMPLobby(&q, &address[0]);
	DataPacketLobby leave;
	q.OnMPProcessPushMessages(&packet(leave, LobbyFrameWriter().text("ME").text("other")), 21);
	EXPECT_TRUE(q.Lobby->m_master);
	EXPECT_EQ(stats->get_current_frame(), kvtest::labelFrame(stats, "show")) << "the stats show again";
}

// Online the game server hosts every phone: the lobby's master owns the match
// settings and sends them instead of asking; on the local network connection id
// 0 does.
TEST_F(OnlineBridge, TheOnlineLobbyMasterOwnsTheMatchSettings)
{
	kvtest::RecordingComms comms;
	comms.m_connectionType = NetworkCst::ONLINE;
	comms.m_connectionId = 0;
	comms.AddDevice(DeviceDetails::Create(), 0, false);
	comms.Connected(0);
	EXPECT_FALSE(WorldSynchronizer::_IsMatchHost(&comms)) << "no online bridge";
	QuillonManager& q = make();
	EXPECT_FALSE(WorldSynchronizer::_IsMatchHost(&comms)) << "no lobby client";
	std::string address = "socket://127.0.0.1:9";
	q.Lobby = new QuillonMPLobby(&q, &address[0]);
	EXPECT_FALSE(WorldSynchronizer::_IsMatchHost(&comms)) << "connection id 0 is no master online";

	// the first type byte each device sends while the settings are unknown
	auto firstMessage = [&]() {
		GameSettings::GetInstance()->MatchSettings.matchState = -1;
		WorldSynchronizer::s_requestedMatchSettings = false;
		comms.take();
		WorldSynchronizer::UpdateMultiplayerMatchSettings(&comms, true);
		for (const kvtest::RecordingComms::Sent& s : comms.take())
			if (s.bytes.size() > 15 && s.bytes[13] == '\x06')
				return static_cast<int>(s.bytes[15]);
		return -1;
	};
	EXPECT_EQ(firstMessage(), MP_MATCH_REQUEST_SETTINGS);
	q.Lobby->m_master = true;
	EXPECT_TRUE(WorldSynchronizer::_IsMatchHost(&comms));
	EXPECT_EQ(firstMessage(), MP_MATCH_SYNC_SETTINGS) << "the master sends its own settings to the game server";

	comms.m_connectionType = NetworkCst::WIFI;
	comms.m_connectionId = 1;
	EXPECT_FALSE(WorldSynchronizer::_IsMatchHost(&comms)) << "the lobby says nothing on the local network";
	comms.m_connectionId = 0;
	EXPECT_TRUE(WorldSynchronizer::_IsMatchHost(&comms));
}

// Online the player plays under the name it logged in with; a local match keeps the saved name.
TEST_F(OnlineBridge, AnOnlineMatchNamesThePlayerAfterItsLogin)
{
	QuillonManager& q = make();
	std::strcpy(q.UserName, "webname");
	GameSettings::GetInstance()->SetMultiplayerName("saved");
	GameSettings::GetInstance()->SetMultiplayerModelId(0);
	kvtest::ObjectLevel level;
	Character* me = static_cast<Character*>(level.add("me", GameObject::TYPE_CHARACTER));
	ASSERT_NE(me, nullptr);
	level.Level.mainCharacter = me;
	kvtest::RecordingComms comms;
	comms.m_connectionId = 1;
	for (const auto& c : {std::make_pair(NetworkCst::ONLINE, "webname"), std::make_pair(NetworkCst::WIFI, "saved")})
	{
		comms.m_connectionType = c.first;
		WorldSynchronizer sync(level.Level, &comms);
		sync.Init();
		EXPECT_STREQ(sync.GetNetworkObject(1).info.name, c.second);
		EXPECT_STREQ(me->GetCharacterName(), c.second);
	}
}

// Online, the bridge's pending error (the game server or the lobby lost) stops the match on this
// device: the level shows the lost connection once, with the error's code, and takes the error.
TEST_F(OnlineBridge, ABridgeErrorStopsAnOnlineMatch)
{
	QuillonManager& q = make();
	kvtest::RecordingComms* comms = new kvtest::RecordingComms();
	comms->m_connectionType = NetworkCst::ONLINE;
	comms->m_connectionId = 1;
	comms->AddDevice(DeviceDetails::Create(), 0, false);
	comms->Connected(0);
	App->SetTransport(comms);
	kvtest::ObjectLevel level;
	StateAutomat::Interface owner;
	StateAutomat machine(owner, nullptr);
	Structs::Gameplay record{};
	record.subAutomat = -1;
	Gameplay play(machine, record);
	play.m_hud = new Hud();
	play.m_sync = new WorldSynchronizer(level.Level, comms);
	play.Update(100);
	EXPECT_FALSE(play.ConnectionLostShown) << "connected, no error";
	q.ErrorCode = 16464;
	comms->m_failed = true;
	play.Update(100);
	EXPECT_FALSE(play.ConnectionLostShown) << "a failed transport is no bridge error";
	comms->m_failed = false;
	play.Update(100);
	EXPECT_TRUE(play.ConnectionLostShown);
	EXPECT_TRUE(play.m_hud->IsPaused());
	EXPECT_EQ(q.ErrorCode, 0) << "the error is taken";
}

TEST(OnlineVersion, PartsWeighFromTheLeft)
{
	const std::pair<const char*, int> cases[] = {{"1.1.0", 65536 + 256}, {"2", 131072}, {"1.2.3.4", 65536 + 512 + 3},
		{"", 0}, {"0.0.0.0.0.0.0.9", 0}, {"1.1.0.1234567890123", 65536 + 256}};
	for (const auto& c : cases)
		EXPECT_EQ(VersionStrToNumber(c.first), c.second) << c.first;
}

} // namespace

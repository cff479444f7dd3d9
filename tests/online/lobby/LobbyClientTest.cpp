// The lobby client against the loopback lobby server: what goes out on the wire,
// what the observer hears, and the state rules. Game build only.
#include "tests/online/support/OnlineTest.h"

#if !QUILLON_VIDO
#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/QuillonMPBaseObserver.h"
#include "online/lobby/QuillonMPLobby.h"
#include "online/web/QuillonUserFriend.h"
#include "tools/writers/LobbyFrameWriter.h"
#include "tests/support/LobbyTestServer.h"
#include "tools/writers/OnlineReplyWriter.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using kvtest::LobbyFrameWriter;
using kvtest::LobbyTestServer;
using kvtest::OnlineReplyWriter;
using QLT_NS::FrozenClock;
using QLT_NS::hex;
using QLT_NS::pollUntil;
using QLT_NS::TempFolder;

namespace
{
std::string text(DataPacket* p)
{
	char* t = nullptr;
	short n = 0;
	if (!p->getShortLenString(t, n))
		return "<none>";
	std::string s(t);
	delete[] t;
	return s;
}

std::string blob(DataPacket* p)
{
	char* t = nullptr;
	short n = 0;
	if (!p->getBlob(t, n))
		return "<none>";
	std::string s(t, static_cast<size_t>(n));
	delete[] t;
	return s;
}

std::string integer(DataPacket* p)
{
	int v = 0;
	return p->getInt(v) ? std::to_string(v) : "<none>";
}

std::string members(DataPacket* p)
{
	int count = 0;
	p->getInt(count);
	std::string out = std::to_string(count);
	for (int i = 0; i < count && i < 64; ++i)
	{
		out += " " + text(p);
		out += "/" + text(p);
		unsigned char status = 0;
		p->getByte(status);
		out += "/" + std::to_string(status);
		out += "/" + text(p);
	}
	return out;
}

// Records every callback as one line, reading the bodies as the game's bridge does.
class Recorder : public QuillonMPBaseObserver
{
public:
	std::vector<std::string> calls;
	std::function<void()> inCallback;

	void add(const std::string& line)
	{
		calls.push_back(line);
		if (inCallback)
			inCallback();
	}
	void OnMPNetworkError(int error) override { add("network " + std::to_string(error)); }
	void OnMPFunctionError(char* t, int code) override
	{
		// the text is the whole message: its header bytes 1, 2 and then the type's zero bytes
		add("function " + std::to_string(code) + " " + (t ? std::to_string(t[0]) + std::to_string(t[1]) : "-"));
	}
	void OnMPEstablishConnectionSuccess() override { add("connected"); }
	void OnMPDisconnectSuccess() override { add("disconnected"); }
	void OnMPLoginSuccess(DataPacket* p) override
	{
		std::string line = "login";
		line += " " + (p ? text(p) : "-");
		line += " " + (p ? text(p) : "-");
		add(line);
	}
	void OnMPCreateSessionSuccess(DataPacket* p) override { add("create " + integer(p)); }
	void OnMPListSessionSuccess(DataPacket*) override { add("list"); }
	void OnMPJoinSessionSuccess(DataPacket* p) override { add("join " + members(p)); }
	void OnMPLeaveSessionSuccess() override { add("leave"); }
	void OnMPKickOutPlayerSuccess() override { add("kick"); }
	void OnMPStartGameSuccess(DataPacket*) override { add("start"); }
	void OnMPSetParamSuccess(int type) override { add("param " + std::to_string(type)); }
	void OnMPProcessPushMessages(DataPacket* p, int type) override
	{
		std::string line = "push " + std::to_string(type);
		if (type == 17 || type == 18 || type == 47)
		{
			line += " " + text(p);
			line += "/" + text(p);
		}
		else if (type == 21 || type == 32)
		{
			line += " " + text(p);
			line += " " + text(p);
		}
		else if (type == 35)
			line += " " + blob(p);
		else if (type == 50)
		{
			line += " " + text(p);
			short tcp = 0, udp = 0;
			p->getShort(tcp);
			p->getShort(udp);
			line += " " + std::to_string(tcp) + " " + std::to_string(udp);
			line += " " + integer(p);
		}
		else if (type == 76)
			line += " " + integer(p);
		add(line);
	}
	void OnMPRejoinLobbySuccess(DataPacket* p, bool) override { add("rejoin " + members(p)); }
	void OnMPGetLobbyInfo(DataPacket* p) override { add("info " + text(p)); }
	void OnMPListSessionSuccessWithGameParam(DataPacket* p) override
	{
		int count = 0;
		p->getInt(count);
		std::string line = "lobbies " + std::to_string(count);
		for (int i = 0; i < count && i < 64; ++i)
		{
			line += " " + integer(p);
			line += ":" + text(p);
			line += ":" + text(p);
			for (int k = 0; k < 4; ++k)
			{
				unsigned char b = 0;
				p->getByte(b);
			}
			integer(p);
			integer(p);
			line += ":" + blob(p);
		}
		add(line);
	}
	void OnMPAutoMatchRequeset(int code) override { add("automatch " + std::to_string(code)); }
	void OnMPAutoMatchRequesetCancel() override { add("automatch cancelled"); }
};

// Generous: the machines running the suite can be heavily loaded.
constexpr int kPatience = 30000;

class Lobby
{
public:
	explicit Lobby(const std::string& config = "KGI: 7\nGAME_PARAM_COUNT: 1\nGAME_PARAM_TYPE: 4\n",
		bool withAddress = true)
	{
		folder.write("oconf.bar", config);
		std::string address = server.address();
		client = std::make_unique<QuillonMPLobby>(&observer, withAddress ? &address[0] : nullptr);
		std::snprintf(client->m_userName, sizeof client->m_userName, "%s", "alice");
	}

	//! Polls until the observer has heard n calls in all.
	bool pollForCalls(size_t n)
	{
		return pollUntil([&] { client->Update(); }, [&] { return observer.calls.size() >= n; }, kPatience);
	}
	//! Polls until the server has n frames.
	bool pollForFrames(size_t n)
	{
		return pollUntil([&] { client->Update(); }, [&] { return server.frameCount() >= n; }, kPatience);
	}
	//! Connects and logs in.
	void enter()
	{
		client->mpSendEstablishConnection();
		ASSERT_TRUE(pollForFrames(1));
		server.send(LobbyFrameWriter(2).frame());
		ASSERT_TRUE(pollForCalls(1));
		client->mpSendLobbyLogin(99, const_cast<char*>("u-1"), 3, 0);
		ASSERT_TRUE(server.waitForFrames(2));
		server.send(LobbyFrameWriter(6).i32(0).text("x").text("code").frame());
		ASSERT_TRUE(pollForCalls(2));
		ASSERT_EQ(observer.calls[1], "login x code");
	}

	TempFolder folder;
	LobbyTestServer server;
	Recorder observer;
	std::unique_ptr<QuillonMPLobby> client;
};

} // namespace

QL_TEST(LobbyClient, AWholeVisitOnTheWire)
{
	Lobby lobby;
	QuillonMPLobby& c = *lobby.client;
	EXPECT_EQ(c.GetGameId(), 7);
	c.mpSendEstablishConnection();
	ASSERT_TRUE(lobby.pollForFrames(1));
	const std::string hello = lobby.server.frames()[0];
	EXPECT_EQ(hex(hello.substr(0, 8)), "00 0A 01 02 00 00 00 01");
	EXPECT_EQ(hello.size(), 12u);
	EXPECT_TRUE(c.IsAwaitingReply());

	struct Step
	{
		const char* name;
		std::function<void(QuillonMPLobby&)> request; // null: a notice only
		const char* sent;                             // frame the request puts on the wire
		std::string reply;
		const char* heard;
		int state;
	};
	CLobbyParameterAndQuery params;
	params.SetParameterValue(0, const_cast<char*>("dm"));
	const std::vector<Step> steps = {
		{"connect", nullptr, nullptr, LobbyFrameWriter(2).frame(), "connected", 1},
		{"login", [](QuillonMPLobby& l) { l.mpSendLobbyLogin(99, const_cast<char*>("u-1"), 3, 0); },
			"00 10 01 02 00 00 00 05 00 00 00 63 00 03 75 2D 31 00",
			LobbyFrameWriter(6).i32(0).text("x").text("code").frame(), "login x code", 2},
		{"list", [](QuillonMPLobby& l) { l.mpSendGetLobbyListWithGameParam(0, -5, 0, nullptr, 0); },
			"00 11 01 02 00 00 00 60 00 00 00 00 01 00 00 00 00 00 00",
			LobbyFrameWriter(97).i32(0).i32(1).i32(42).text("bob").text("t").u8(1).u8(2).u8(3).u8(4).i32(5).i32(6)
				.text("ctf").frame(),
			"lobbies 1 42:bob:t:ctf", 2},
		{"create", [&](QuillonMPLobby& l) {
			 l.mpSendCreateLobby(const_cast<char*>("alice"), 1, 8, 0x12345, nullptr, const_cast<char*>("g"), &params);
		 },
			"00 1D 01 02 00 00 00 0B 00 05 61 6C 69 63 65 01 08 23 45 00 00 00 01 67 01 00 04 00 02 64 6D",
			LobbyFrameWriter(12).i32(0).i32(31).frame(), "create 31", 3},
		{"member joins", nullptr, nullptr, LobbyFrameWriter(17).member("bob", "b1", 0, "p").frame(), "push 17 bob/b1", 3},
		{"game parameter", [](QuillonMPLobby& l) { l.mpSendSetGameParameter(const_cast<char*>("ctf"), 3, nullptr); },
			"00 0B 01 02 00 00 00 21 00 03 63 74 66", LobbyFrameWriter::reply(34, 0), "param 34", 3},
		{"status", [](QuillonMPLobby& l) { l.mpSendSetPlayerStatus(2); }, "00 07 01 02 00 00 00 27 02",
			LobbyFrameWriter::reply(40, 0), "param 40", 3},
		{"parameter notice", nullptr, nullptr, LobbyFrameWriter(35).text("ctf2").frame(), "push 35 ctf2", 3},
		{"launch", [](QuillonMPLobby& l) { l.mpSendLunchLobbyGame(); }, "00 06 01 02 00 00 00 2A",
			LobbyFrameWriter::reply(43, 0), "start", 5},
		{"game server", nullptr, nullptr, LobbyFrameWriter(50).text("127.0.0.2").i16(7000).i16(7001).i32(31).frame(),
			"push 50 127.0.0.2 7000 7001 31", 5},
		{"leave", [](QuillonMPLobby& l) { l.mpSendLeaveLobby(); }, "00 06 01 02 00 00 00 13",
			LobbyFrameWriter::reply(20, 0), "leave", 2},
		{"join", [](QuillonMPLobby& l) { l.mpSendJoinLobby(5, 2, nullptr); },
			"00 0D 01 02 00 00 00 0F 00 00 00 05 02 00 00",
			LobbyFrameWriter(16).i32(0).i32(2).member("bob", "b1", 1, "p").member("alice", "a1", 0, "").frame(),
			"join 2 bob/b1/1/p alice/a1/0/<none>", 3},
		{"kick", [](QuillonMPLobby& l) { l.mpSendKickOut(const_cast<char*>("bob")); },
			"00 0B 01 02 00 00 00 18 00 03 62 6F 62", LobbyFrameWriter::reply(25, 0), "kick", 3},
		{"member leaves", nullptr, nullptr, LobbyFrameWriter(21).text("alice").text("bob").frame(),
			"push 21 alice bob", 3},
		{"disconnect", [](QuillonMPLobby& l) { l.mpSendDisconnect(); }, nullptr, LobbyFrameWriter(4).frame(),
			"disconnected", 0},
	};
	size_t frames = 1;
	for (const Step& s : steps)
	{
		const size_t calls = lobby.observer.calls.size();
		if (s.request)
		{
			s.request(c);
			ASSERT_TRUE(lobby.server.waitForFrames(frames + 1)) << s.name;
			if (s.sent)
			{
				EXPECT_EQ(hex(lobby.server.frames()[frames]), s.sent) << s.name;
			}
			++frames;
		}
		ASSERT_TRUE(lobby.server.send(s.reply)) << s.name;
		ASSERT_TRUE(lobby.pollForCalls(calls + 1)) << s.name;
		EXPECT_EQ(lobby.observer.calls.back(), s.heard) << s.name;
		EXPECT_EQ(c.m_connectionState, s.state) << s.name;
		EXPECT_EQ(c.GetLobbyStatus(), LOBBY_STATUS_NONE) << s.name;
	}
	EXPECT_EQ(lobby.server.frameType(frames - 1), 3);
	EXPECT_EQ(lobby.observer.calls.size(), steps.size());
}

QL_TEST(LobbyClient, RepliesThatAreNotAwaitedOrOutOfStateAreDropped)
{
	Lobby lobby;
	lobby.enter();
	QuillonMPLobby& c = *lobby.client;
	// two requests in a row: only the newest reply is taken
	c.mpSendGetLobbyList(0, 0, 10, nullptr, 0);
	c.mpSendGetLobbyInfo(3);
	ASSERT_TRUE(lobby.server.waitForFrames(4));
	lobby.server.send(LobbyFrameWriter::reply(14, 0));
	// a notice for a game while not in one, a launch notice outside a lobby, an unknown type
	lobby.server.send(LobbyFrameWriter(50).text("h").i16(1).i16(2).i32(3).frame());
	lobby.server.send(LobbyFrameWriter(44).frame());
	lobby.server.send(LobbyFrameWriter(777).frame());
	lobby.server.send(LobbyFrameWriter(23).i32(0).text("lobby-3").frame());
	ASSERT_TRUE(lobby.pollForCalls(3));
	EXPECT_EQ(lobby.observer.calls[2], "info lobby-3");
	for (int i = 0; i < 20; ++i)
		c.Update();
	EXPECT_EQ(lobby.observer.calls.size(), 3u);
	EXPECT_EQ(c.m_connectionState, 2);
}

QL_TEST(LobbyClient, ResultCodesAndShortReplies)
{
	Lobby lobby;
	lobby.client->mpSendEstablishConnection();
	ASSERT_TRUE(lobby.pollForFrames(1));
	lobby.server.send(LobbyFrameWriter(2).frame());
	ASSERT_TRUE(lobby.pollForCalls(1));
	QuillonMPLobby& c = *lobby.client;
	// a failed login still logs in; the error text is the whole message
	c.mpSendLobbyLogin(1, const_cast<char*>("u"), 1, 0);
	ASSERT_TRUE(lobby.server.waitForFrames(2));
	lobby.server.send(LobbyFrameWriter::reply(6, 77));
	ASSERT_TRUE(lobby.pollForCalls(2));
	EXPECT_EQ(lobby.observer.calls[1], "function 77 12");
	EXPECT_EQ(c.getErrorCode(), 77);
	EXPECT_EQ(c.m_connectionState, 2);
	// a failed create still enters the lobby as its master
	c.mpSendCreateLobby(const_cast<char*>("a"), 0, 0, 0, nullptr, nullptr, nullptr);
	ASSERT_TRUE(lobby.server.waitForFrames(3));
	lobby.server.send(LobbyFrameWriter::reply(12, 5));
	ASSERT_TRUE(lobby.pollForCalls(3));
	EXPECT_EQ(c.m_connectionState, 3);
	EXPECT_TRUE(c.mpIsMaster());
	// a reply too short for its code: error 40, connection kept
	c.mpSendSetUserParameter(const_cast<char*>("p"), 1);
	ASSERT_TRUE(lobby.server.waitForFrames(4));
	lobby.server.send(LobbyFrameWriter(37).u8(1).frame());
	ASSERT_TRUE(lobby.pollForCalls(4));
	EXPECT_EQ(lobby.observer.calls[3], "network 40");
	lobby.server.send(LobbyFrameWriter(10).frame());
	ASSERT_TRUE(lobby.pollForCalls(5));
	EXPECT_EQ(lobby.observer.calls[4], "network 40");
	EXPECT_TRUE(c.GetConnection()->isConnected());
	// auto-match: 16433 counts as success, another code is a function error, and
	// after a cancel the reply is dropped
	c.mpSendAutoMatchRequest(const_cast<char*>("a"), nullptr, 2, 4);
	EXPECT_FALSE(c.IsAwaitingReply());
	lobby.server.send(LobbyFrameWriter::reply(57, 16433));
	ASSERT_TRUE(lobby.pollForCalls(6));
	EXPECT_EQ(lobby.observer.calls[5], "automatch 16433");
	lobby.server.send(LobbyFrameWriter(76).i32(12).frame());
	ASSERT_TRUE(lobby.pollForCalls(7));
	EXPECT_EQ(lobby.observer.calls[6], "push 76 12");
	lobby.server.send(LobbyFrameWriter::reply(57, 5));
	ASSERT_TRUE(lobby.pollForCalls(8));
	EXPECT_EQ(lobby.observer.calls[7], "function 5 12");
	c.mpSendCancelAutoMatchRequest();
	EXPECT_EQ(c.m_connectionState, 2);
	lobby.server.send(LobbyFrameWriter::reply(57, 0));
	lobby.server.send(LobbyFrameWriter::reply(75, 0));
	ASSERT_TRUE(lobby.pollForCalls(9));
	EXPECT_EQ(lobby.observer.calls[8], "automatch cancelled");
}

QL_TEST(LobbyClient, RequestsBeforeLoginAndBeforeAConnectionSendNothing)
{
	Lobby lobby;
	QuillonMPLobby& c = *lobby.client;
	c.Update(); // no connection yet: nothing happens
	EXPECT_TRUE(lobby.observer.calls.empty());
	c.mpSendLobbyLogin(1, const_cast<char*>("u"), 1, 0);
	EXPECT_EQ(lobby.observer.calls.back(), "network -2");
	c.mpSendLeaveLobby();
	EXPECT_EQ(lobby.observer.calls.back(), "network 50");
	EXPECT_EQ(c.getErrorCode(), 50);
	c.mpSendDisconnect(); // no connection: nothing
	EXPECT_EQ(lobby.observer.calls.size(), 2u);
	EXPECT_EQ(lobby.server.frameCount(), 0u);
}

QL_TEST(LobbyClient, ServerAddressForms)
{
	struct Case
	{
		std::string address; // "" for none
		std::string config;
		const char* host;
		int port;
	};
	const std::string longHost(130, 'h');
	const Case cases[] = {
		{"socket://10.1.2.3:4000", "QuillMPURL: socket://9.9.9.9:1\n", "10.1.2.3", 4000},
		{"", "QuillMPURL: socket://9.9.9.9:1/lobby\n", "9.9.9.9", 1},
		{"", "KGI: 1\n\nQuillMPURL: socket://9.9.9.9:1\n", nullptr, 0},
		{"socket://hostonly", "", "hostonly", 0},
		{"socket://" + longHost + ":1", "", nullptr, 0},
	};
	for (const Case& c : cases)
	{
		TempFolder folder;
		folder.write("oconf.bar", c.config);
		Recorder observer;
		std::string address = c.address;
		QuillonMPLobby client(&observer, address.empty() ? nullptr : &address[0]);
		if (c.host)
			EXPECT_STREQ(client.GetHost(), c.host) << c.address << c.config;
		else
			EXPECT_EQ(client.GetHost(), nullptr) << c.address << c.config;
		EXPECT_EQ(client.GetPort(), c.port) << c.address << c.config;
	}
	// without a port or a host, the connection fails with -2
	TempFolder folder;
	folder.write("oconf.bar", "KGI: 1\n");
	Recorder observer;
	char address[] = "socket://127.0.0.1";
	QuillonMPLobby client(&observer, address);
	client.mpSendEstablishConnection();
	client.Update();
	EXPECT_EQ(observer.calls, std::vector<std::string>{"network -2"});
	client.Update();
	EXPECT_EQ(observer.calls.size(), 2u);
}

QL_TEST(LobbyClient, NoReplyWithin18SecondsEndsTheConnection)
{
	FrozenClock clock;
	Lobby lobby;
	lobby.enter();
	QuillonMPLobby& c = *lobby.client;
	c.mpSendGetLobbyInfo(1);
	ASSERT_TRUE(lobby.server.waitForFrames(3));
	clock.advance(18000);
	c.Update();
	EXPECT_EQ(lobby.observer.calls.size(), 2u);
	clock.advance(1);
	c.Update();
	EXPECT_EQ(lobby.observer.calls.back(), "network 16434");
	EXPECT_EQ(c.GetLobbyStatus(), LOBBY_STATUS_NONE);
	EXPECT_EQ(c.m_connectionState, 0);
	c.Update();
	EXPECT_EQ(lobby.observer.calls.back(), "network -2");
}

QL_TEST(LobbyClient, TimeOutBeforeLoginAndAfterAnUnacceptedLaunch)
{
	{
		FrozenClock clock;
		Lobby lobby;
		lobby.client->mpSendEstablishConnection();
		ASSERT_TRUE(lobby.pollForFrames(1));
		clock.advance(18001);
		lobby.client->Update();
		EXPECT_EQ(lobby.observer.calls, std::vector<std::string>{"network 41"});
	}
	{
		FrozenClock clock;
		Lobby lobby;
		lobby.enter();
		// a launch reply outside a lobby resets the status but leaves the time-out running
		lobby.client->mpSendLunchLobbyGame();
		ASSERT_TRUE(lobby.server.waitForFrames(3));
		lobby.server.send(LobbyFrameWriter::reply(43, 0));
		for (int i = 0; i < 50 && lobby.client->GetLobbyStatus() != LOBBY_STATUS_NONE; ++i)
		{
			lobby.client->Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		EXPECT_EQ(lobby.client->GetLobbyStatus(), LOBBY_STATUS_NONE);
		EXPECT_TRUE(lobby.client->IsAwaitingReply());
		clock.advance(18001);
		lobby.client->Update();
		EXPECT_EQ(lobby.observer.calls.back(), "network 16434");
	}
}

QL_TEST(LobbyClient, KeepAliveAfterTenQuietSeconds)
{
	FrozenClock clock;
	Lobby lobby;
	lobby.enter();
	const size_t before = lobby.server.frameCount();
	clock.advance(10000);
	lobby.client->Update();
	EXPECT_FALSE(lobby.server.waitForFrames(before + 1, 100));
	clock.advance(1);
	lobby.client->Update();
	ASSERT_TRUE(lobby.server.waitForFrames(before + 1));
	EXPECT_EQ(hex(lobby.server.frames()[before]), "00 06 01 02 00 00 00 09");
}

QL_TEST(LobbyClient, FriendsListNamesTheNewestThirtyFriends)
{
	Lobby lobby;
	lobby.enter();
	std::vector<OnlineReplyWriter::Friend> list(40);
	for (int i = 0; i < 40; ++i)
		list[static_cast<size_t>(i)].name = "f" + std::to_string(i);
	list[29].name = std::string(200, 'L');
	QuillonUserFriend friends;
	std::string payload = OnlineReplyWriter::friendList(list);
	friends.processFriendsList(&payload[0]);
	ASSERT_EQ(friends.GetFriendsCount(), 40);
	lobby.client->mpSendGetLobbyForFriendWithGameParam(3, 1, &friends);
	ASSERT_TRUE(lobby.server.waitForFrames(3));
	const std::string frame = lobby.server.frames()[2];
	EXPECT_EQ(lobby.server.frameType(2), 99);
	EXPECT_EQ(hex(frame.substr(8, 11)), "00 00 00 03 1E 00 00 00 00 01 1E");
	std::string names;
	for (int i = 29; i >= 0; --i)
	{
		// a name longer than its room is cut to 127 characters
		const std::string n = i == 29 ? std::string(127, 'L') : "f" + std::to_string(i);
		names += std::string(1, '\0') + static_cast<char>(n.size()) + n;
	}
	EXPECT_EQ(frame.substr(19), names);
	EXPECT_EQ(lobby.client->GetLobbyStatus(), LOBBY_STATUS_LOBBY_FOR_FRIEND_WITH_PARAM);
}
#endif

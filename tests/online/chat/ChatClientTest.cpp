// The chat client against a real XMPP server (prosody on loopback): login,
// one-to-one messages and sessions, buddies, rooms and invitations, and what
// the client does before Login and after Logout. Community UI build only.
#include "tests/online/support/OnlineTest.h"

#if QUILLON_VIDO
#include "online/chat/QuillonChat.h"
#include "online/chat/QuillonChatHandlers.h"
#include "online/chat/QuillonChatRoom.h"
#include "online/web/QuillonObserver.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "tests/support/XmppTestServer.h"

#include <gloox/client.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using kvtest::XmppTestServer;
using QLT_NS::FrozenClock;
using QLT_NS::pollUntil;
using QLT_NS::TempFolder;

namespace
{
// Records the chat and room calls, one line each.
class ChatRecorder : public QuillonObserver
{
public:
	std::vector<std::string> calls;

	bool has(const std::string& line) const { return std::find(calls.begin(), calls.end(), line) != calls.end(); }
	size_t count(const std::string& prefix) const
	{
		return static_cast<size_t>(std::count_if(
			calls.begin(), calls.end(), [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; }));
	}

	void OnMenuItemClicked(int) override {}
	void OnNetworkError() override {}
	void OnRequestTimeout(int) override {}
	void OnRequestSuccess(int, char*, int) override {}
	void OnRequestFailure(int, int) override {}
	void OnChatConnected() override { calls.push_back("connected"); }
	void OnChatDisconnect(int error) override { calls.push_back("disconnected " + std::to_string(error)); }
	void OnChatRoster(const char*, const char*, const char*, int) override { calls.push_back("roster"); }
	void OnChatRosterPresence(const char* jid, const char* name, const char* group, int presence) override
	{
		calls.push_back(std::string("presence ") + jid + " " + name + " " + group + " " + std::to_string(presence));
	}
	void OnChatSession(char* jid) override { calls.push_back(std::string("session ") + jid); }
	void OnChatMessage(char* from, char* body) override { calls.push_back(std::string("message ") + from + " " + body); }
	void OnChatAddBuddy(const char* jid) override { calls.push_back(std::string("added ") + jid); }
	void OnChatRemoveBuddy(const char* jid) override { calls.push_back(std::string("removed ") + jid); }
	void OnChatBuddyRequest(const char* jid, const char* message) override
	{
		calls.push_back(std::string("request ") + jid + " " + message);
	}
	void OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char* password,
		const char* inviterName) override
	{
		calls.push_back(std::string("invitation ") + room + " " + from + " [" + reason + "] [" + password + "] [" +
			inviterName + "]");
	}
	void OnChatRoomMessage(const char* room, const char* nick, const char* message) override
	{
		calls.push_back(std::string("room message ") + room + " " + nick + " " + message);
	}
	void OnChatRoomFound(const char* jid, const char* name) override
	{
		calls.push_back(std::string("room ") + jid + " [" + name + "]");
	}
	void OnChatRoomPresence(const char* room, const char* nick, int value) override
	{
		calls.push_back(std::string("room presence ") + room + " " + nick + " " + std::to_string(value));
	}
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override { calls.push_back("decline"); }
	void OnChatRoomConfigResult(const char* room, bool success) override
	{
		calls.push_back(std::string("config ") + room + " " + (success ? "ok" : "failed"));
	}
	void OnChatRoomError(const char* room, int error) override
	{
		calls.push_back(std::string("room error ") + room + " " + std::to_string(error));
	}
};

struct User
{
	ChatRecorder observer;
	std::unique_ptr<QuillonChat> chat;
};

class Chat
{
public:
	Chat() : server({"alice", "bob"})
	{
		folder.write("oconf.bar", "ChatServer: 127.0.0.1:" + std::to_string(server.port()) +
				"\nChatDomian: test.local\nChatRoomDomian: conference.test.local\n");
	}

	//! Logs a user in and waits for the connection.
	void login(User& u, const char* name)
	{
		u.chat = std::make_unique<QuillonChat>();
		u.chat->RegisterChatObserver(&u.observer);
		u.chat->RegisterChatRoomObserver(&u.observer);
		ASSERT_TRUE(u.chat->Login(const_cast<char*>(name), const_cast<char*>("pw")));
		ASSERT_TRUE(until([&] { return u.observer.has("connected"); })) << server.log();
	}

	//! Polls both users until done() holds.
	template <class Done>
	bool until(Done done, int timeoutMs = 30000)
	{
		return pollUntil([&] {
			if (alice.chat)
				alice.chat->Update();
			if (bob.chat)
				bob.chat->Update();
		}, done, timeoutMs);
	}

	TempFolder folder;
	XmppTestServer server;
	User alice;
	User bob;
};
} // namespace

QL_TEST(ChatClient, OneToOneMessagesAndSessions)
{
	Chat c;
	ASSERT_TRUE(c.server.ready()) << c.server.log();
	c.login(c.alice, "Alice");
	EXPECT_EQ(c.alice.chat->GetClient()->jid().full(), "alice@test.local/QuillonChat");
	c.login(c.bob, "bob");

	// the first message to a partner opens a session without telling the observer
	ASSERT_TRUE(c.bob.chat->SendChatMessage(const_cast<char*>("alice"), const_cast<char*>("hi alice")));
	EXPECT_FALSE(c.bob.observer.has("session alice@test.local"));
	const QuillonChatSession* opened = c.bob.chat->GetSessionHandler()->Find("alice@test.local");
	ASSERT_NE(opened, nullptr);
	EXPECT_EQ(opened->session->target().full(), "alice@test.local/spark");
	ASSERT_TRUE(c.until([&] { return c.alice.observer.has("message bob@test.local hi alice"); }));
	EXPECT_EQ(c.alice.observer.count("session "), 1u);
	EXPECT_TRUE(c.alice.observer.has("session bob@test.local"));

	// replies and further messages reuse the sessions on both sides
	c.alice.chat->SendChatMessage(const_cast<char*>("bob"), const_cast<char*>("hi bob"));
	c.bob.chat->SendChatMessage(const_cast<char*>("alice"), const_cast<char*>("again"));
	ASSERT_TRUE(c.until([&] {
		return c.bob.observer.has("message alice@test.local hi bob") && c.alice.observer.has("message bob@test.local again");
	}));
	EXPECT_EQ(c.alice.observer.count("session "), 1u);
	EXPECT_EQ(c.bob.observer.count("session "), 0u);
	EXPECT_EQ(c.alice.observer.count("message "), 2u);
}

QL_TEST(ChatClient, BuddyRequestsAreAcceptedWhenAskedFirst)
{
	Chat c;
	ASSERT_TRUE(c.server.ready()) << c.server.log();
	c.login(c.alice, "alice");
	c.login(c.bob, "bob");
	c.alice.chat->AddBuddy(const_cast<char*>("bob@test.local"), const_cast<char*>("B"), const_cast<char*>("Old"),
		const_cast<char*>("x"));
	c.alice.chat->AddBuddy(const_cast<char*>("bob@test.local"), const_cast<char*>("Bob"), const_cast<char*>("Friends"),
		const_cast<char*>("be my buddy"));
	ASSERT_EQ(c.alice.chat->GetBuddyRequests().size(), 1u);
	EXPECT_EQ(c.alice.chat->GetBuddyRequests()[0].group, "Friends");
	// the server passes on the first of two pending requests
	ASSERT_TRUE(c.until([&] { return c.bob.observer.has("request alice@test.local x"); }))
		<< ::testing::PrintToString(c.bob.observer.calls) << ::testing::PrintToString(c.alice.observer.calls);
	// bob accepts and asks back; alice's client accepts without asking her
	c.bob.chat->AcceptBuddyRequest(const_cast<char*>("alice@test.local"), const_cast<char*>("Alice"),
		const_cast<char*>("Mates"));
	ASSERT_TRUE(c.until([&] {
		return c.alice.observer.has("added bob@test.local") && c.bob.observer.has("added alice@test.local") &&
			c.alice.observer.has("presence bob@test.local Bob Friends 1");
	})) << c.server.log();
	EXPECT_EQ(c.alice.observer.count("request "), 0u);
	EXPECT_TRUE(c.alice.chat->GetBuddyRequests().empty());

	c.alice.chat->RemoveBuddy(const_cast<char*>("bob@test.local"));
	ASSERT_TRUE(c.until([&] { return c.alice.observer.has("removed bob@test.local"); }));
}

QL_TEST(ChatClient, RoomsInvitationsAndDeclines)
{
	Chat c;
	ASSERT_TRUE(c.server.ready()) << c.server.log();
	c.login(c.alice, "alice");
	c.login(c.bob, "bob");
	const std::string room = "lounge@conference.test.local";
	std::unique_ptr<QuillonChatRoom> lounge(c.alice.chat->CreateChatRoom(const_cast<char*>("Lounge"),
		const_cast<char*>("alice")));
	ASSERT_NE(lounge, nullptr);
	EXPECT_STREQ(lounge->GetJid(), room.c_str());
	EXPECT_STREQ(lounge->GetName(), "lounge");
	ASSERT_TRUE(c.until([&] { return c.alice.observer.has("room presence " + room + " alice 1"); }));

	ASSERT_TRUE(c.bob.chat->ListChatRoom());
	ASSERT_TRUE(c.until([&] { return c.bob.observer.count("room " + room) == 1; }))
		<< ::testing::PrintToString(c.bob.observer.calls);

	lounge->Invite(const_cast<char*>("bob"), const_cast<char*>("come in"), "Alice A");
	ASSERT_TRUE(c.until([&] { return c.bob.observer.count("invitation ") == 1; }));
	// the room names the inviter by its occupant address
	EXPECT_TRUE(c.bob.observer.has("invitation " + room + " " + room + "/alice [come in] [] [Alice A]"))
		<< ::testing::PrintToString(c.bob.observer.calls);

	std::unique_ptr<QuillonChatRoom> joined(c.bob.chat->AcceptRoomInvitation(const_cast<char*>("Lounge@Conference.Test.Local"),
		const_cast<char*>("bob")));
	ASSERT_NE(joined, nullptr);
	EXPECT_STREQ(joined->GetJid(), room.c_str());
	ASSERT_TRUE(c.until([&] { return c.alice.observer.has("room presence " + room + " bob 1"); }));
	lounge->SendChatMessage(const_cast<char*>("hello room"));
	ASSERT_TRUE(c.until([&] { return c.bob.observer.has("room message " + room + " alice hello room"); }));

	// bob leaves: alice sees him go (5)
	joined->Leave();
	ASSERT_TRUE(c.until([&] { return c.alice.observer.has("room presence " + room + " bob 5"); }));
	joined.reset();

	// a second invitation without reason or name, declined: nothing reaches alice's observer
	lounge->Invite(const_cast<char*>("bob"), nullptr, "");
	ASSERT_TRUE(c.until([&] { return c.bob.observer.count("invitation ") == 2; }));
	EXPECT_EQ(c.bob.observer.calls.back(), "invitation " + room + " " + room + "/alice [] [] []");
	EXPECT_TRUE(c.bob.chat->RejectRoomInvitation(const_cast<char*>(room.c_str()),
		const_cast<char*>("alice@test.local/QuillonChat"), const_cast<char*>("busy")));
	// the room passes the decline on, and its notice reaches alice as a private room message;
	// the decline itself is not reported
	ASSERT_TRUE(c.until([&] { return c.alice.observer.count("room message " + room + "  bob@test.local/QuillonChat declined") == 1; }))
		<< ::testing::PrintToString(c.alice.observer.calls);
	EXPECT_FALSE(c.alice.observer.has("decline"));

	// after Logout the room is left locally and destroyed without reaching the gone client
	c.alice.chat->Logout();
	EXPECT_EQ(c.alice.chat->GetClient(), nullptr);
	lounge->Leave();
	EXPECT_FALSE(lounge->GetRoom()->attached());
	lounge.reset();
	std::unique_ptr<QuillonChatRoom> orphan(c.bob.chat->CreateChatRoom(const_cast<char*>("other"), const_cast<char*>("bob")));
	ASSERT_NE(orphan, nullptr);
	c.bob.chat->Logout();
	// a new login does not make the old room reach the new client, nor the freed one
	c.bob.chat->Login(const_cast<char*>("bob"), const_cast<char*>("pw"));
	orphan->Leave();
	orphan->SendChatMessage(const_cast<char*>("lost"));
	orphan.reset(); // destroyed after Logout without Leave
}

QL_TEST(ChatClient, RefusalsBeforeLoginAndWithoutConfiguration)
{
	TempFolder folder;
	ChatRecorder observer;
	{
		QuillonChat chat; // no configuration: no domain
		chat.RegisterChatObserver(&observer);
		EXPECT_FALSE(chat.Login(const_cast<char*>("alice"), const_cast<char*>("pw")));
		EXPECT_EQ(chat.GetClient(), nullptr);
		EXPECT_FALSE(chat.IsConnected());
		// nothing to send through before a login; Update polls nothing
		EXPECT_TRUE(chat.SendChatMessage(const_cast<char*>("bob"), const_cast<char*>("x")));
		EXPECT_TRUE(chat.AddBuddy(const_cast<char*>("bob@x"), nullptr, nullptr, nullptr));
		EXPECT_FALSE(chat.IsConnected());
		chat.Update();
		EXPECT_FALSE(chat.ListChatRoom());
		EXPECT_EQ(chat.CreateChatRoom(const_cast<char*>("r"), const_cast<char*>("n")), nullptr);
		EXPECT_TRUE(chat.RejectRoomInvitation(const_cast<char*>("r@c"), const_cast<char*>("a@b"), nullptr));
	}
	folder.write("oconf.bar", "ChatServer:    \nChatDomian: test.local\n");
	QuillonChat chat;
	// a name too long for its room is refused, nothing made
	const std::string longName(64, 'a');
	EXPECT_FALSE(chat.Login(const_cast<char*>(longName.c_str()), const_cast<char*>("pw")));
	EXPECT_EQ(chat.GetClient(), nullptr);
	// no room domain: rooms are refused even when logged in
	// no server answers for the domain here: the connect result does not matter
	chat.Login(const_cast<char*>("Alice"), const_cast<char*>("pw"));
	gloox::Client* first = chat.GetClient();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->server(), "test.local"); // a blank server value leaves the domain's default
	EXPECT_FALSE(chat.ListChatRoom());
	EXPECT_EQ(chat.CreateChatRoom(const_cast<char*>("r"), const_cast<char*>("n")), nullptr);
	// a second login replaces the first client
	chat.Login(const_cast<char*>("bob"), const_cast<char*>("pw"));
	ASSERT_NE(chat.GetClient(), nullptr);
	EXPECT_EQ(chat.GetClient()->jid().bare(), "bob@test.local");
	chat.Logout();
	EXPECT_EQ(chat.GetClient(), nullptr);
	EXPECT_TRUE(observer.calls.empty());

	char out[8] = "zzzzzzz";
	QuillonChat::ToLower(nullptr, out);
	EXPECT_STREQ(out, "zzzzzzz");
	QuillonChat::ToLower("AbZ-9\xC3\x84", out);
	EXPECT_STREQ(out, "abz-9\xC3\x84");
}

QL_TEST(ChatClient, KeepAliveAfterThreeMinutesOfSilence)
{
	Chat c;
	ASSERT_TRUE(c.server.ready()) << c.server.log();
	c.login(c.alice, "alice");
	FrozenClock clock;
	c.alice.chat->SetLastActivity(QL_API_GET_TIME());
	clock.advance(180000);
	EXPECT_FALSE(c.alice.chat->ShouldSendKeepAlive());
	clock.advance(1);
	EXPECT_TRUE(c.alice.chat->ShouldSendKeepAlive());
	c.alice.chat->Update();
	EXPECT_FALSE(c.alice.chat->ShouldSendKeepAlive());
	clock.advance(180001);
	c.alice.chat->SendChatMessage(const_cast<char*>("bob"), const_cast<char*>("x"));
	EXPECT_FALSE(c.alice.chat->ShouldSendKeepAlive());
	// the blank keeps the stream open
	c.until([] { return false; }, 200);
	EXPECT_TRUE(c.alice.chat->IsConnected());
	EXPECT_FALSE(c.alice.chat->IsError());
}

// A room that refuses a join tells the room observer why: here the nick is taken.
QL_TEST(ChatClient, ARefusedJoinReachesTheRoomObserver)
{
	Chat c;
	ASSERT_TRUE(c.server.ready()) << c.server.log();
	c.login(c.alice, "alice");
	c.login(c.bob, "bob");
	const std::string room = "lounge@conference.test.local";
	std::unique_ptr<QuillonChatRoom> lounge(c.alice.chat->CreateChatRoom(const_cast<char*>("lounge"),
		const_cast<char*>("alice")));
	ASSERT_TRUE(c.until([&] { return c.alice.observer.has("room presence " + room + " alice 1"); }));
	std::unique_ptr<QuillonChatRoom> taken(c.bob.chat->AcceptRoomInvitation(const_cast<char*>(room.c_str()),
		const_cast<char*>("alice")));
	ASSERT_TRUE(c.until([&] { return c.bob.observer.count("room error ") == 1; }))
		<< ::testing::PrintToString(c.bob.observer.calls);
	EXPECT_EQ(c.bob.observer.calls.back(), "room error " + room + " " + std::to_string(gloox::StanzaErrorConflict));
}

// A server that takes the connection and never answers: the login is given up
// after its time-out, and the observer hears of it as a disconnection.
QL_TEST(ChatClient, ALoginThatNeverConnectsEndsAtItsTimeOut)
{
	// a listening socket that nothing accepts from: the system takes the connection, no one answers
	const int silent = socket(AF_INET, SOCK_STREAM, 0);
	ASSERT_GE(silent, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t size = sizeof(address);
	ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), size), 0);
	ASSERT_EQ(listen(silent, 4), 0);
	ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
	TempFolder folder;
	folder.write("oconf.bar", "ChatServer: 127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "\nChatDomian: test.local\n");
	ChatRecorder observer;
	QuillonChat chat;
	chat.RegisterChatObserver(&observer);
	FrozenClock clock;
	ASSERT_TRUE(chat.Login(const_cast<char*>("alice"), const_cast<char*>("pw")));
	for (int i = 0; i < 5; ++i)
		chat.Update();
	clock.advance(QuillonChat::kConnectTimeout);
	chat.Update();
	EXPECT_TRUE(observer.calls.empty()) << "not yet";
	clock.advance(1);
	chat.Update();
	EXPECT_EQ(observer.calls, std::vector<std::string>{"disconnected " + std::to_string(QuillonChat::kConnTimedOut)});
	EXPECT_EQ(chat.GetClient(), nullptr);
	EXPECT_FALSE(chat.IsConnected());
	chat.Update();
	EXPECT_EQ(observer.calls.size(), 1u) << "reported once";
	close(silent);
}

QL_TEST(ChatClient, WrongPasswordReportsTheDisconnect)
{
	Chat c;
	ASSERT_TRUE(c.server.ready()) << c.server.log();
	c.alice.chat = std::make_unique<QuillonChat>();
	c.alice.chat->RegisterChatObserver(&c.alice.observer);
	ASSERT_TRUE(c.alice.chat->Login(const_cast<char*>("alice"), const_cast<char*>("wrong")));
	ASSERT_TRUE(c.until([&] { return c.alice.observer.count("disconnected ") == 1; }));
	EXPECT_FALSE(c.alice.chat->IsConnected());
	EXPECT_EQ(c.alice.observer.calls.back(), "disconnected " + std::to_string(gloox::ConnAuthenticationFailed));
	c.alice.chat->Update(); // no further polling
	c.alice.chat->Logout();
}
#endif

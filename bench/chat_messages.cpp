// One-to-one chat messages through a real XMPP server (prosody on loopback):
// 1,000 messages from alice to bob, both clients polled in one loop until bob
// has them all; our chat clients beside two libstrophe clients.
#define QUILLON_VIDO 1
#include "bench/support/RatioReporter.h"
#include "online/chat/QuillonChat.h"
#include "online/net/CRiruSocket.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonObserver.h"
#include "tests/support/XmppTestServer.h"

#include <benchmark/benchmark.h>
#include <strophe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using kvtest::XmppTestServer;
using namespace vido;

namespace
{
constexpr int kMessages = 1000;
const char kText[] = "see you in the arena at nine, bring the rocket launcher";

XmppTestServer& server()
{
	static XmppTestServer s({"alice", "bob", "carol", "dave"});
	return s;
}

class Counter : public QuillonObserver
{
public:
	int messages = 0;
	bool connected = false;
	void OnMenuItemClicked(int) override {}
	void OnNetworkError() override {}
	void OnRequestTimeout(int) override {}
	void OnRequestSuccess(int, char*, int) override {}
	void OnRequestFailure(int, int) override {}
	void OnChatConnected() override { connected = true; }
	void OnChatDisconnect(int) override {}
	void OnChatRoster(const char*, const char*, const char*, int) override {}
	void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
	void OnChatSession(char*) override {}
	void OnChatMessage(char*, char*) override { ++messages; }
	void OnChatAddBuddy(const char*) override {}
	void OnChatRemoveBuddy(const char*) override {}
	void OnChatBuddyRequest(const char*, const char*) override {}
	void OnChatRoomInvitation(const char*, const char*, const char*, const char*, const char*) override {}
	void OnChatRoomMessage(const char*, const char*, const char*) override {}
	void OnChatRoomFound(const char*, const char*) override {}
	void OnChatRoomPresence(const char*, const char*, int) override {}
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
	void OnChatRoomConfigResult(const char*, bool) override {}
};

void BM_Quillon(benchmark::State& state)
{
	QL_DEBUG_SET_ENABLED(false);
	CRiruSocket::Startup();
	char folder[] = "/tmp/kv_chatbench_XXXXXX";
	if (!mkdtemp(folder) || chdir(folder) != 0)
	{
		state.SkipWithError("no folder");
		return;
	}
	std::ofstream("oconf.bar") << "ChatServer: 127.0.0.1:" << server().port()
							   << "\nChatDomian: test.local\nChatRoomDomian: conference.test.local\n";
	Counter a, b;
	QuillonChat alice, bob;
	alice.RegisterChatObserver(&a);
	bob.RegisterChatObserver(&b);
	alice.Login(const_cast<char*>("alice"), const_cast<char*>("pw"));
	bob.Login(const_cast<char*>("bob"), const_cast<char*>("pw"));
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (!(a.connected && b.connected) && std::chrono::steady_clock::now() < end)
	{
		alice.Update();
		bob.Update();
	}
	if (!a.connected || !b.connected)
	{
		state.SkipWithError("login failed");
		return;
	}
	for (auto _ : state)
	{
		b.messages = 0;
		for (int i = 0; i < kMessages; ++i)
			alice.SendChatMessage(const_cast<char*>("bob"), const_cast<char*>(kText));
		while (b.messages < kMessages)
		{
			alice.Update();
			bob.Update();
		}
	}
	alice.Logout();
	bob.Logout();
}

struct Strophe
{
	xmpp_ctx_t* ctx = nullptr;
	int received = 0;
	int connected = 0;
};

void onConnect(xmpp_conn_t* conn, xmpp_conn_event_t status, int, xmpp_stream_error_t*, void* userdata)
{
	if (status != XMPP_CONN_CONNECT)
		return;
	++static_cast<Strophe*>(userdata)->connected;
	xmpp_stanza_t* presence = xmpp_presence_new(xmpp_conn_get_context(conn));
	xmpp_send(conn, presence);
	xmpp_stanza_release(presence);
}

int onMessage(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata)
{
	char* body = xmpp_message_get_body(stanza);
	if (body)
	{
		Strophe* s = static_cast<Strophe*>(userdata);
		++s->received;
		xmpp_free(s->ctx, body);
	}
	return 1;
}

void BM_Strophe(benchmark::State& state)
{
	xmpp_initialize();
	xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, nullptr);
	Strophe s;
	s.ctx = ctx;
	xmpp_conn_t* carol = xmpp_conn_new(ctx);
	xmpp_conn_t* dave = xmpp_conn_new(ctx);
	for (auto* c : {carol, dave})
		xmpp_conn_set_flags(c, XMPP_CONN_FLAG_DISABLE_TLS);
	xmpp_conn_set_jid(carol, "carol@test.local/bench");
	xmpp_conn_set_pass(carol, "pw");
	xmpp_conn_set_jid(dave, "dave@test.local/bench");
	xmpp_conn_set_pass(dave, "pw");
	xmpp_handler_add(dave, onMessage, nullptr, "message", nullptr, &s);
	xmpp_connect_client(carol, "127.0.0.1", static_cast<unsigned short>(server().port()), onConnect, &s);
	xmpp_connect_client(dave, "127.0.0.1", static_cast<unsigned short>(server().port()), onConnect, &s);
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (s.connected < 2 && std::chrono::steady_clock::now() < end)
		xmpp_run_once(ctx, 1);
	if (s.connected < 2)
	{
		state.SkipWithError("login failed");
		return;
	}
	for (auto _ : state)
	{
		s.received = 0;
		for (int i = 0; i < kMessages; ++i)
		{
			xmpp_stanza_t* m = xmpp_message_new(ctx, "chat", "dave@test.local", nullptr);
			xmpp_message_set_body(m, kText);
			xmpp_send(carol, m);
			xmpp_stanza_release(m);
		}
		while (s.received < kMessages)
			xmpp_run_once(ctx, 0);
	}
	xmpp_disconnect(carol);
	xmpp_disconnect(dave);
	for (int i = 0; i < 50; ++i)
		xmpp_run_once(ctx, 1);
	xmpp_conn_release(carol);
	xmpp_conn_release(dave);
	xmpp_ctx_free(ctx);
	xmpp_shutdown();
}
} // namespace

BENCHMARK(BM_Quillon)->Name("chat_1000/quillon")->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Strophe)->Name("chat_1000/strophe")->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "quillon"); }

#include "online/web/QuillonLogin.h"
#include "tests/online/support/OnlineTest.h"
#include "tests/online/support/RecordingObserver.h"
#include "tests/support/HttpTestServer.h"

#if !QUILLON_VIDO
#include "online/web/QuillonSereverConfig.h"
#endif

#include <string>
#include <vector>

using namespace QLT_NS;
using kvtest::HttpReply;
using kvtest::HttpTestServer;

namespace
{
typedef std::vector<std::string> Calls;

bool settle(QuillonWebComponent& c)
{
	return pollUntil([&] { c.Update(); }, [&] { return !c.IsBusy(); });
}
} // namespace

// The road of a session as its owner drives it, from "oconf.bar" to the logout.
QL_TEST(OnlineSession, FromTheConfigurationToTheLogout)
{
	FrozenClock clock;
	TempFolder folder;
	HttpTestServer server;
	RecordingObserver observer;
	const std::string service = server.url("/svc/ws.php");
#if QUILLON_VIDO
	folder.write("oconf.bar", "KGI: 77\r\nQuillonURL: " + service + "\r\nQLPHPVerNo: 3\r\n\r\nKGI: 1\r\n");
#else
	folder.write("oconf.bar", "KGI: 77\r\n");
	QuillonSereverConfig::ResetForTests();
	QuillonSereverConfig::SetConfigURL(server.url("/ope/ServerConfig.php").c_str());
	QuillonSereverConfig config("1.1.0");
	config.RegisterObserver(&observer);
	server.push(HttpReply("f|1|r|s|QuillonURL|" + service + "|type|1|QLPHPVerNo|3|ChatServer|chat|"));
	int outcome = 99;
	config.SendGetServerConfig(outcome);
	ASSERT_TRUE(settle(config));
	ASSERT_TRUE(QuillonSereverConfig::s_isLoadConfig);
	EXPECT_NE(folder.read("serverConfig.sav").find("ChatServer: chat\r\n"), std::string::npos);
#endif

	QuillonLogin login;
	login.RegisterObserver(&observer);
	server.push(HttpReply("f|15|r|s|u|42|t|1000|"));
#if QUILLON_VIDO
	login.SendLogin("bob", "pw", 0, 0, false, nullptr, "EN", nullptr);
#else
	login.SendLogin("bob", "pw", 2, nullptr, "EN");
#endif
	ASSERT_TRUE(settle(login));
	ASSERT_TRUE(login.IsLoggedIn());

	server.push(HttpReply("f|16|r|s|t|1001|"));
	login.Update(); // the first keep-alive is due at once
	ASSERT_TRUE(settle(login));
	clock.advance(QUILLON_VIDO ? 50001 : 90001);
	server.push(HttpReply("f|16|r|s|t|1002|"));
	login.Update();
	ASSERT_TRUE(settle(login));
	EXPECT_EQ(login.GetTimeStamp(), 1002);

#if !QUILLON_VIDO
	server.push(HttpReply("f|107|r|s|127.0.0.1:9000|"));
	login.SendGetLobbyServer();
	ASSERT_TRUE(settle(login));
#endif
	server.push(HttpReply("f|17|r|s|"));
	login.SendLogout();
	ASSERT_TRUE(settle(login));
	EXPECT_FALSE(login.IsLoggedIn());

	std::vector<std::string> sent;
	for (size_t i = 0; i < server.requestCount(); ++i)
		sent.push_back(server.decoded(i));
#if QUILLON_VIDO
	EXPECT_EQ(sent, (Calls{"f|15|i|77|u|bob|p|pw|un|1|n|0|l|EN|t|0|", "f|16|i|77|u|42|t|1000|",
						"f|16|i|77|u|42|t|1001|", "f|17|i|77|u|42|t|1002|"}));
	EXPECT_EQ(observer.calls,
		(Calls{"success 15 0 ", "success 16 0 ", "success 16 0 ", "success 17 0 "}));
#else
	EXPECT_EQ(sent, (Calls{"f|1|i|77|v|1.1.0|", "f|15|i|77|u|bob|p|pw|o|2|un|1|n|1|l|EN|ver|1.1.0|",
						"f|16|i|77|u|42|", "f|16|i|77|u|42|", "f|107|i|77|u|42|", "f|17|i|77|u|42|"}));
	EXPECT_EQ(observer.calls, (Calls{"success 1 0 ", "success 15 0 ", "success 16 0 ", "success 16 0 ",
								  "success 107 15 127.0.0.1:9000|", "success 17 0 "}));

	// the next start finds the service silent: the cache stands in
	QuillonSereverConfig::ResetForTests();
	server.setDefault(HttpReply("", HttpReply::Silence));
	observer.calls.clear();
	QuillonSereverConfig next("1.1.0");
	next.RegisterObserver(&observer);
	next.SendGetServerConfig(outcome);
	ASSERT_TRUE(pollUntil([&] { next.Update(); }, [&] { return server.requestCount() == sent.size() + 1; }));
	clock.advance(18001);
	next.Update();
	EXPECT_EQ(observer.calls, Calls{"success 1 0 <null>"});
	EXPECT_STREQ(QuillonSereverConfig::GetQuillonURL(), service.c_str());
	EXPECT_STREQ(QuillonSereverConfig::GetChatServer(), "chat");
#endif
}

// The server configuration belongs to the game's build only.
#include "online/port/QuillonBuild.h"
#if !QUILLON_VIDO

#include "online/port/QuillonDebug.h"
#include "online/web/QuillonSereverConfig.h"
#include "tests/online/support/OnlineTest.h"
#include "tests/online/support/RecordingObserver.h"
#include "tests/support/HttpTestServer.h"

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

using namespace QLT_NS;
using kvtest::HttpReply;
using kvtest::HttpTestServer;

namespace
{
typedef std::vector<std::string> Calls;

// A working folder with "oconf.bar" and a configuration component aimed at a
// test server, as the game makes it at start-up.
struct ConfigRig
{
	TempFolder folder;
	HttpTestServer server;
	RecordingObserver observer;

	explicit ConfigRig(const std::string& oconf = "KGI: 77\r\n")
	{
		folder.write("oconf.bar", oconf);
		QuillonSereverConfig::ResetForTests();
		QuillonSereverConfig::SetConfigURL(server.url("/ope/ServerConfig.php").c_str());
	}

	// Asks for the configuration and polls until the request is over.
	Calls request(QuillonSereverConfig& config, int expectedOutcome = 0)
	{
		config.RegisterObserver(&observer);
		int outcome = 99;
		config.SendGetServerConfig(outcome);
		EXPECT_EQ(outcome, expectedOutcome);
		EXPECT_TRUE(pollUntil([&] { config.Update(); }, [&] { return !config.IsBusy(); }));
		return observer.calls;
	}
};

const char kComplete[] = "f|1|r|s|QuillonURL|http://svc.example/a/ws.php|type|1|QLPHPVerNo|3|configured|1||rest";
} // namespace

QL_TEST(ServerConfig, ReadsTheGameIdFromOconf)
{
	struct
	{
		const char* oconf;
		int kgi;
	} cases[] = {
		{"KGI: 77\r\n", 77},
		{"ChatServer: x\r\n\r\nKGI: 77\r\n", 77}, // a CR-only line does not stop this reader
		{"ChatServer: x\n\nKGI: 77\n", 0},        // an empty line does
		{"KGI : 77\n", 0},                        // the key would be "KGI "
	};
	for (const auto& c : cases)
	{
		ConfigRig rig(c.oconf);
		QuillonSereverConfig config("1.1.0");
		EXPECT_EQ(QuillonSereverConfig::GetKgi(), c.kgi) << c.oconf;
		EXPECT_EQ(static_cast<int>(config.GetKGI()), c.kgi);
		int outcome = 99;
		EXPECT_EQ(config.SendGetServerConfig(outcome), c.kgi ? 1 : 0);
		EXPECT_EQ(outcome, c.kgi ? 0 : -1);
		config.Cancel();
	}
	ConfigRig rig;
	std::remove("oconf.bar");
	QuillonSereverConfig config("1.1.0");
	EXPECT_EQ(config.LoadConfig(), 0);
	int outcome = 99;
	EXPECT_EQ(config.SendGetServerConfig(outcome), 0);
	EXPECT_EQ(outcome, -1);
	QuillonSereverConfig noVersion(nullptr);
	EXPECT_EQ(noVersion.SendGetServerConfig(outcome), 0);
}

// The build's file may name the configuration endpoint; the built-in one stands without it.
QL_TEST(ServerConfig, AsksTheEndpointThatOconfNames)
{
	HttpTestServer named;
	named.setDefault(HttpReply(kComplete));
	ConfigRig rig("KGI: 77\r\nConfigURL: " + named.url("/own/ServerConfig.php") + "\r\n");
	QuillonSereverConfig config("1.1.0");
	EXPECT_EQ(rig.request(config), Calls{"success 1 4 rest"});
	EXPECT_EQ(rig.server.requestCount(), 0u);
	ASSERT_EQ(named.requestCount(), 1u);
	const std::string raw = named.requests().at(0);
	EXPECT_EQ(raw.substr(0, raw.find('?')), "GET " + named.url("/own/ServerConfig.php"));
	EXPECT_NE(raw.find("Host: " + named.hostAndPort()), std::string::npos) << raw;
}

QL_TEST(ServerConfig, FetchesKeepsAndCachesTheConfiguration)
{
	ConfigRig rig;
	rig.server.setDefault(HttpReply(kComplete));
	QuillonSereverConfig config("1.1.0");
	EXPECT_EQ(rig.request(config), Calls{"success 1 4 rest"});

	// sent to the endpoint, without the service version
	const std::string raw = rig.server.requests().at(0);
	EXPECT_EQ(raw.substr(0, raw.find('?') + 3), "GET " + rig.server.url("/ope/ServerConfig.php") + "?b=");
	EXPECT_EQ(raw.find("&v="), std::string::npos);
	EXPECT_EQ(rig.server.decoded(0), "f|1|i|77|v|1.1.0|");

	EXPECT_TRUE(QuillonSereverConfig::s_isLoadConfig);
	EXPECT_STREQ(QuillonSereverConfig::GetQuillonURL(), "http://svc.example/a/ws.php");
	EXPECT_STREQ(QuillonSereverConfig::GetwebURLType(), "1");
	EXPECT_STREQ(QuillonSereverConfig::GetPhpVer(), "3");
	EXPECT_STREQ(QuillonSereverConfig::GetValue("configured"), "");
	EXPECT_STREQ(QuillonSereverConfig::GetChatServer(), "");

	GameDate today;
	config.GetCurTimeDate(&today);
	EXPECT_EQ(rig.folder.read("serverConfig.sav"),
		"GameVer: 1.1.0\r\nKGI: 77\r\nDate: " + std::to_string(today.year) + "-" + std::to_string(today.day) +
			"\r\ntype: 1\r\nQuillonURL: http://svc.example/a/ws.php\r\nQLPHPVerNo: 3\r\n");

	// held for good: a second request sends nothing
	int outcome = 99;
	EXPECT_EQ(config.SendGetServerConfig(outcome), 1);
	EXPECT_EQ(outcome, 1);
	EXPECT_EQ(rig.server.requestCount(), 1u);
}

QL_TEST(ServerConfig, PairRules)
{
	struct
	{
		const char* reply;
		Calls calls;
		const char* url;
	} cases[] = {
		// the first value of a key wins
		{"f|1|r|s|QuillonURL|a|QuillonURL|b|type|1|QLPHPVerNo|3|", {"success 1 0 "}, "a"},
		// an empty value is not kept, so a later one is
		{"f|1|r|s|QuillonURL||QuillonURL|b|type|1|QLPHPVerNo|3|", {"success 1 0 "}, "b"},
		{"f|1|r|s|QuillonURL|a|QLPHPVerNo|3|", {"failure 1 40"}, "a"},
		{"f|1|r|e|101|QuillonURL|c|configured|0|", {"failure 1 101"}, "c"},
		{"f|1|r|e|7|QuillonURL|c|", {"failure 1 7"}, ""},
	};
	for (const auto& c : cases)
	{
		ConfigRig rig;
		rig.server.setDefault(HttpReply(c.reply));
		QuillonSereverConfig config("1.1.0");
		EXPECT_EQ(rig.request(config), c.calls) << c.reply;
		EXPECT_STREQ(QuillonSereverConfig::GetQuillonURL(), c.url) << c.reply;
		const bool complete = c.calls[0].compare(0, 7, "success") == 0;
		EXPECT_EQ(QuillonSereverConfig::s_isLoadConfig, complete);
		EXPECT_EQ(rig.folder.read("serverConfig.sav") != "<missing>", complete) << c.reply;
	}
	// the error reply 101 keeps even the "configured" pair
	ConfigRig rig;
	rig.server.setDefault(HttpReply("f|1|r|e|101|configured|0|"));
	QuillonSereverConfig config("1.1.0");
	rig.request(config);
	EXPECT_STREQ(QuillonSereverConfig::GetValue("configured"), "0");
}

QL_TEST(ServerConfig, FallsBackToTheCacheOnATimeOutOrANetworkError)
{
	FrozenClock clock;
	for (bool timeout : {true, false})
	{
		ConfigRig rig;
		rig.server.setDefault(HttpReply("", timeout ? HttpReply::Silence : HttpReply::CloseAtOnce));
		auto fail = [&](QuillonSereverConfig& config) {
			config.RegisterObserver(&rig.observer);
			int outcome = 99;
			config.SendGetServerConfig(outcome);
			if (timeout)
			{
				EXPECT_TRUE(pollUntil([&] { config.Update(); }, [&] { return rig.server.requestCount() > 0; }));
				clock.advance(18001);
			}
			EXPECT_TRUE(pollUntil([&] { config.Update(); }, [&] { return !config.IsBusy(); }));
		};
		{
			// first run, nothing cached
			QuillonSereverConfig config("1.1.0");
			fail(config);
			EXPECT_EQ(rig.observer.calls, Calls{timeout ? "timeout 1" : "network"});
			EXPECT_FALSE(QuillonSereverConfig::s_isLoadConfig);
		}
		// a cache left by an earlier run stands in for the reply
		rig.folder.write("serverConfig.sav",
			"GameVer: 1.0.9\r\nKGI: 12\r\nDate: 120-45\r\ntype: 2\r\nQuillonURL:   http://cached/ws.php\r\n"
			"QLPHPVerNo: 4\r\n");
		rig.observer.calls.clear();
		QuillonSereverConfig config("1.1.0");
		fail(config);
		EXPECT_EQ(rig.observer.calls, Calls{"success 1 0 <null>"});
		EXPECT_TRUE(QuillonSereverConfig::s_isLoadConfig);
		EXPECT_STREQ(QuillonSereverConfig::GetQuillonURL(), "http://cached/ws.php");
		EXPECT_STREQ(QuillonSereverConfig::GetValue("GameVer"), "1.0.9");
		EXPECT_STREQ(QuillonSereverConfig::GetValue("KGI"), "");
		EXPECT_EQ(config.GetCachedDate().year, 120);
		EXPECT_EQ(config.GetCachedDate().day, 45);
		EXPECT_TRUE(config.isOutOfDate(0));
	}
}

QL_TEST(ServerConfig, CacheLinesStayInsideTheirBuffer)
{
	ConfigRig rig;
	const std::string longValue(250, 'v');
	rig.server.setDefault(HttpReply("f|1|r|s|QuillonURL|u|type|1|QLPHPVerNo|3|Long|" + longValue + "|Short|s|"));
	QuillonSereverConfig config("1.1.0");
	EXPECT_EQ(rig.request(config), Calls{"success 1 0 "});
	const std::string cache = rig.folder.read("serverConfig.sav");
	EXPECT_EQ(cache.find(longValue), std::string::npos);
	EXPECT_NE(cache.find("Short: s\r\n"), std::string::npos);

	// read back by the cache's own rules: parts and values cut to their buffers
	QuillonSereverConfig::ResetForTests();
	rig.folder.write("serverConfig.sav", "Date: 123456789-987654321\r\nQuillonURL: " + std::string(300, 'w') +
			"\r\ntype: 1\r\nQLPHPVerNo: 3\r\n");
	ASSERT_EQ(config.loadConfigFromLocal(), 1);
	EXPECT_EQ(config.GetCachedDate().year, 1234567);
	EXPECT_EQ(config.GetCachedDate().day, 9876543);
	EXPECT_EQ(std::string(QuillonSereverConfig::GetQuillonURL()), std::string(255, 'w'));
}

QL_TEST(ServerConfig, ACacheThatDoesNotReachTheDiskIsNotSaved)
{
	ConfigRig rig;
	rig.server.setDefault(HttpReply(kComplete));
	QuillonSereverConfig config("1.1.0");
	EXPECT_EQ(rig.request(config), Calls{"success 1 4 rest"});
	ASSERT_EQ(config.SaveServerConfig(), 1);
	// /dev/full takes the open and refuses the bytes ("no space") at the flush
	ASSERT_EQ(std::remove("serverConfig.sav"), 0);
	ASSERT_EQ(symlink("/dev/full", "serverConfig.sav"), 0);
	EXPECT_EQ(config.SaveServerConfig(), 0);
}

#endif

#include "online/port/QuillonDebug.h"
#include "online/web/QuillonLogin.h"
#include "tests/online/support/WebRig.h"

#include <functional>
#include <string>
#include <vector>

using namespace QLT_NS;
using kvtest::HttpReply;

namespace
{
typedef std::vector<std::string> Calls;

// A login component aimed at the rig's server; every request polled to its end.
struct LoginRig : WebRig
{
	QuillonLogin login;

	LoginRig() { login.RegisterObserver(&observer); }

	// Runs the request the call sends with reply as the service's answer.
	template <class Send>
	std::string exchange(const std::string& reply, Send send)
	{
		server.push(HttpReply(reply));
		const size_t before = server.requestCount();
		send();
		EXPECT_TRUE(settle(login));
		return server.requestCount() > before ? lastRequest() : std::string("<none>");
	}

	std::string logIn(const std::string& reply = "f|15|r|s|u|42|t|1000|")
	{
		return exchange(reply, [&] {
#if QUILLON_VIDO
			login.SendLogin("bob", "pw", 0, 2, true, nullptr, "EN", nullptr);
#else
			login.SendLogin("bob", "pw", 2, nullptr, "EN");
#endif
		});
	}
};
} // namespace

QL_TEST(Login, LogsInWithTheGivenFieldsAndNeverTracesThePassword)
{
	LoginRig rig;
	QL_DEBUG_SET_ENABLED(true);
	testing::internal::CaptureStdout();
	const std::string sent = rig.logIn();
	QL_DEBUG_SET_ENABLED(false);
	const std::string trace = testing::internal::GetCapturedStdout();
#if QUILLON_VIDO
	EXPECT_EQ(sent, "f|15|i|77|u|bob|p|pw|o|2|un|1|n|1|l|EN|t|0|");
	EXPECT_STREQ(rig.login.GetUserName(), "bob");
#else
	EXPECT_EQ(sent, "f|15|i|77|u|bob|p|pw|o|2|un|1|n|1|l|EN|ver|1.1.0|");
	EXPECT_STREQ(rig.login.GetLanguage(), "EN");
#endif
	EXPECT_NE(trace.find("[Login] f|15|i|77|u|bob|p|****|"), std::string::npos) << trace;
	EXPECT_EQ(trace.find("|pw|"), std::string::npos);
	// nor the encoded request, which is as good as plain
	EXPECT_EQ(trace.find(rig.server.requests().at(0).substr(4, rig.server.requests().at(0).find(' ', 4) - 4)),
		std::string::npos);

	EXPECT_TRUE(rig.login.IsLoggedIn());
	EXPECT_STREQ(rig.login.GetUID(), "42");
	EXPECT_EQ(rig.login.GetTimeStamp(), 1000);
	EXPECT_EQ(rig.observer.calls, Calls{"success 15 0 "});
}

QL_TEST(Login, RefusesALoginWithoutNameOrPassword)
{
	LoginRig rig;
#if QUILLON_VIDO
	EXPECT_EQ(rig.login.SendLogin(nullptr, "pw", 0, 0, false, nullptr, nullptr, nullptr), 0);
	EXPECT_EQ(rig.login.SendLogin("bob", nullptr, 0, 0, false, nullptr, nullptr, nullptr), 0);
#else
	EXPECT_EQ(rig.login.SendLogin(nullptr, "pw", 0, nullptr, nullptr), 0);
	EXPECT_EQ(rig.login.SendLogin("bob", nullptr, 0, nullptr, nullptr), 0);
#endif
	EXPECT_EQ(rig.observer.calls, (Calls{"failure 15 -100", "failure 15 -100"}));
	EXPECT_FALSE(rig.login.IsBusy());
	EXPECT_EQ(rig.server.connectionCount(), 0u);
}

QL_TEST(Login, ReadsTheLoginReply)
{
	struct
	{
		const char* reply;
		bool loggedIn;
		const char* uid;
		Calls calls;
	} cases[] = {
		{"f|15|r|s|u|42|t|1000|", true, "42", {"success 15 0 "}},
		{"f|15|r|s|u|42|x|1000|", false, "42", {"failure 15 40"}},
		{"f|15|r|s|v|42|t|1000|", false, nullptr, {"failure 15 40"}},
		{"f|15|r|e|9|", false, nullptr, {"failure 15 9"}},
	};
	for (const auto& c : cases)
	{
		LoginRig rig;
		rig.logIn(c.reply);
		EXPECT_EQ(rig.login.IsLoggedIn(), c.loggedIn) << c.reply;
		EXPECT_STREQ(rig.login.GetUID(), c.uid) << c.reply;
		EXPECT_EQ(rig.observer.calls, c.calls) << c.reply;
	}
	// a user id longer than the token buffer is cut to it
	LoginRig rig;
	rig.logIn("f|15|r|s|u|" + std::string(400, '9') + "|t|5|");
	EXPECT_EQ(std::string(rig.login.GetUID()), std::string(kQlTokenSize - 1, '9'));
	EXPECT_EQ(rig.login.GetTimeStamp(), 5);
}

QL_TEST(Login, KeepsTheSessionAlive)
{
	FrozenClock clock;
	LoginRig rig;
	rig.logIn();
	const unsigned period = QUILLON_VIDO ? 50000 : 90000;
	// the first keep-alive goes out on the first update after the login
	EXPECT_TRUE(rig.login.ShouldSendKeepAlive());
	const std::string keepAlive = rig.exchange("f|16|r|s|t|2000|", [&] { rig.login.Update(); });
#if QUILLON_VIDO
	EXPECT_EQ(keepAlive, "f|16|i|77|u|42|t|1000|");
#else
	EXPECT_EQ(keepAlive, "f|16|i|77|u|42|");
#endif
	EXPECT_EQ(rig.login.GetTimeStamp(), 2000);
	clock.advance(period);
	EXPECT_FALSE(rig.login.ShouldSendKeepAlive());
	clock.advance(1);
	EXPECT_TRUE(rig.login.ShouldSendKeepAlive());

	// logging out clears the flag first: no keep-alive rides along
	const std::string logout = rig.exchange("f|17|r|s|", [&] { rig.login.SendLogout(); });
#if QUILLON_VIDO
	EXPECT_EQ(logout, "f|17|i|77|u|42|t|2000|");
#else
	EXPECT_EQ(logout, "f|17|i|77|u|42|");
#endif
	EXPECT_FALSE(rig.login.IsLoggedIn());
	EXPECT_FALSE(rig.login.ShouldSendKeepAlive());
	EXPECT_EQ(rig.server.requestCount(), 3u);
	EXPECT_EQ(rig.observer.calls.back(), "success 17 0 ");
}

#if QUILLON_VIDO
QL_TEST(Login, CommunityLoginFieldsAndTheirRoom)
{
	LoginRig rig;
	const std::string sent = rig.exchange("f|15|r|s|u|42|t|1000|un|x|", [&] {
		rig.login.SendLogin("a-very-long-user-name", "pw", 33, 0, false, "dd", nullptr, "device");
	});
	EXPECT_EQ(sent, "f|15|i|77|u|a-very-long-user-name|p|pw|d|dd|udid|device|un|1|n|0|l||t|33|");
	EXPECT_STREQ(rig.login.GetUserName(), "a-very-long-use");
	EXPECT_EQ(rig.observer.calls, Calls{"success 15 5 un|x|"});
	rig.login.SetLoggedIn(false);
	EXPECT_FALSE(rig.login.IsLoggedIn());
	EXPECT_EQ(rig.exchange("f|83|r|s|a|b", [&] { rig.login.SendGetAPNSInfo(); }), "f|83|i|77|u|42|");
	EXPECT_EQ(rig.observer.calls.back(), "success 83 3 a|b");
}

QL_TEST(Login, ARequestThatDoesNotFitItsBufferIsRefused)
{
	LoginRig rig;
	const std::string name(kQlRequestTextSize, 'n');
	EXPECT_EQ(rig.login.SendLogin(name.c_str(), "pw", 0, 0, false, nullptr, nullptr, nullptr), 0);
	EXPECT_EQ(rig.observer.calls, Calls{"failure 15 -100"});
	EXPECT_EQ(rig.server.connectionCount(), 0u);
}
#else
QL_TEST(Login, OptionalReplyValuesArePositional)
{
	struct
	{
		const char* reply;
		const char* userName;
		const char* n;
		const char* gct;
		const char* rest;
	} cases[] = {
		{"f|15|r|s|u|42|t|1000|un|Al|n|Bo|gct|99|more", "Al", "Bo", "99", "success 15 4 more"},
		// "un" eats "n", "n" eats "Bob", "gct" eats the end: nothing is kept
		{"f|15|r|s|u|42|t|1000|n|Bob|", nullptr, nullptr, nullptr, "success 15 0 "},
	};
	for (const auto& c : cases)
	{
		LoginRig rig;
		rig.logIn(c.reply);
		EXPECT_STREQ(rig.login.GetLoginUserName(), c.userName);
		EXPECT_STREQ(rig.login.GetLoginN(), c.n);
		EXPECT_STREQ(rig.login.GetGeneralConditionsTime(), c.gct);
		EXPECT_EQ(rig.observer.calls, Calls{c.rest});
	}
}

QL_TEST(Login, ASecondLoginSendsBackTheTimeStamp)
{
	LoginRig rig;
	rig.logIn();
	// the keep-alive due after the login would replace the next request in flight
	rig.exchange("f|16|r|s|t|1000|", [&] { rig.login.SendKeepAlive(); });
	const std::string again = rig.exchange("f|15|r|s|u|42|t|1001|", [&] { rig.login.SendLogin("bob", "pw", 0, "d1", nullptr); });
	EXPECT_EQ(again, "f|15|i|77|u|bob|p|pw|d|d1|un|1|n|1|t|1000|ver|1.1.0|");
}

QL_TEST(Login, ServiceRequestsAndTheirReplies)
{
	LoginRig rig;
	rig.logIn();
	struct
	{
		std::function<void()> send;
		const char* request;
		const char* reply;
		const char* call;
	} cases[] = {
		{[&] { rig.login.SendGetLobbyServer(); }, "f|107|i|77|u|42|", "f|107|r|s|10.0.0.5:7000|", "success 107 14 10.0.0.5:7000|"},
		{[&] { rig.login.SendGameInvitationGetLobbyServer("friend"); }, "f|108|i|77|u|42|cn|friend|", "f|108|r|s|h:1|",
			"success 108 4 h:1|"},
		{[&] { rig.login.SendGetAPNSInfo(3); }, "f|83|i|77|u|42|t|3|", "f|83|r|s|push.host|2195|fb.host|2196|pub.pem|key.pem|secret",
			"success 83 50 push.host|2195|fb.host|2196|pub.pem|key.pem|secret"},
		{[&] { rig.login.SendGetProductInfo("EN"); }, "f|95|i|77|u|42|l|EN|", "f|95|r|s|5^7^A|", "success 95 6 5^7^A|"},
		{[&] { rig.login.SendGetProductInfo(nullptr); }, "f|95|i|77|u|42|", "f|95|r|s|", "success 95 0 "},
		{[&] { rig.login.SendGetGeneralConditions("FR"); }, "f|98|i|77|u|42|l|FR|", "f|98|r|s|d|Be nice|t|77|x",
			"success 98 1 x"},
	};
	QL_DEBUG_SET_ENABLED(true);
	testing::internal::CaptureStdout();
	for (const auto& c : cases)
	{
		EXPECT_EQ(rig.exchange(c.reply, c.send), c.request);
		EXPECT_EQ(rig.observer.calls.back(), c.call);
	}
	QL_DEBUG_SET_ENABLED(false);
	// replies are traced by their size: the key password never reaches the output
	EXPECT_EQ(testing::internal::GetCapturedStdout().find("secret"), std::string::npos);
	EXPECT_STREQ(rig.login.getAPNSIP(), "push.host");
	EXPECT_EQ(rig.login.getAPNSPort(), 2195);
	EXPECT_STREQ(rig.login.getAPNSFeedBackIP(), "fb.host");
	EXPECT_EQ(rig.login.getAPNSFeedBackPort(), 2196);
	EXPECT_STREQ(rig.login.getAPNSPublicPemPath(), "pub.pem");
	EXPECT_STREQ(rig.login.getAPNSPrivateKeyPemPath(), "key.pem");
	EXPECT_STREQ(rig.login.getAPNSPrivateKeyPassword(), "secret");
	// an empty product payload leaves the list as it was
	EXPECT_EQ(rig.login.getProductListCount(), 2);
	EXPECT_STREQ(rig.login.GetGeneralConditions(), "Be nice");
	EXPECT_STREQ(rig.login.GetGeneralConditionsTime(), "77");
	EXPECT_TRUE(rig.server.requests().back().compare(0, 5, "POST ") == 0);
}

QL_TEST(Login, ProductListsAndPushSettingsKeepToTheirRoom)
{
	TempFolder folder;
	QuillonLogin login;
	login.processGetProductInfo("5^7^A|");
	ASSERT_EQ(login.getProductListCount(), 2);
	EXPECT_EQ(login.getProductKGI(0), 5);
	EXPECT_EQ(login.getProductID(0), 7);
	EXPECT_STREQ(login.getProductName(0), "A");
	EXPECT_EQ(login.getProductKGI(1), 0);
	EXPECT_STREQ(login.getProductName(1), "");
	EXPECT_EQ(login.getProductKGI(2), -1);
	EXPECT_EQ(login.getProductID(-1), -1);
	EXPECT_EQ(login.getProductName(2), nullptr);

	login.processGetProductInfo(("1^2^" + std::string(600, 'n') + "|3^4^" + std::string(300, 'm')).c_str());
	ASSERT_EQ(login.getProductListCount(), 2);
	EXPECT_EQ(std::string(login.getProductName(0)), std::string(255, 'n'));
	EXPECT_EQ(std::string(login.getProductName(1)), std::string(255, 'm'));
	login.processGetProductInfo(std::string(100000, '|').c_str());
	EXPECT_EQ(login.getProductListCount(), QuillonLogin::kMaxProducts);
	login.clearProductInfo();
	EXPECT_EQ(login.getProductListCount(), 0);

	login.processApplePushServer((std::string(40, 'a') + "|99999999999999999999|b|1|" + std::string(300, 'p')).c_str());
	EXPECT_EQ(std::string(login.getAPNSIP()), std::string(31, 'a'));
	EXPECT_STREQ(login.getAPNSFeedBackIP(), "b");
	EXPECT_EQ(std::string(login.getAPNSPublicPemPath()), std::string(255, 'p'));
	EXPECT_STREQ(login.getAPNSPrivateKeyPassword(), "");
}
#endif

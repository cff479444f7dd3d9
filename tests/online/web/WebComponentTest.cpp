#include "online/web/QuillonHttp.h"
#include "online/web/QuillonWebComponent.h"
#include "tests/online/support/WebRig.h"

#include <string>
#include <vector>

using namespace QLT_NS;
using kvtest::HttpReply;

namespace
{
typedef std::vector<std::string> Calls;

// Sends one GET whose reply body is given and returns the observer's calls.
Calls replyTo(const std::string& body)
{
	WebRig rig;
	rig.server.setDefault(HttpReply(body));
	TestComponent component;
	component.RegisterObserver(&rig.observer);
	char request[] = "f|15|i|77|u|1|";
	EXPECT_EQ(component.SendByGet(request), 1);
	EXPECT_TRUE(rig.settle(component));
	return rig.observer.calls;
}
} // namespace

QL_TEST(WebComponent, TakesItsConfiguration)
{
	WebRig rig;
	TestComponent component;
	EXPECT_EQ(component.GetKGI(), 77u);
	EXPECT_STREQ(component.GetURL(), rig.serviceUrl.c_str());
	EXPECT_EQ(component.GetHost(), rig.server.hostAndPort());
	EXPECT_STREQ(component.GetPath(), "/svc/ws.php");
	EXPECT_STREQ(component.GetVersion(), "3");
}

QL_TEST(WebComponent, EachReplyEndsInAtMostOneOutcome)
{
	struct
	{
		const char* reply;
		Calls calls;
	} cases[] = {
		{"f|15|r|s|", {"success 15 0 "}},
		{"f|15|r|s|a|b", {"success 15 3 a|b"}},
		{"g|113|r|s|x", {"success 613 1 x"}},
		{"f|15|r|e|", {"failure 15 0"}},
		{"f|15|r|e|12|more", {"failure 15 12"}},
		{"f|15|r|x|", {}},
		{"h|15|r|s|", {"network"}},
		{"f|15|q|s|", {"network"}},
		{"", {"network"}},
		{"f", {"network"}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(replyTo(c.reply), c.calls) << c.reply;
}

QL_TEST(WebComponent, SendsTheEncodedRequestWithTheVersion)
{
	WebRig rig;
	rig.server.setDefault(HttpReply("f|15|r|s|"));
	TestComponent component;
	char request[] = "f|15|i|77|u|1";
	ASSERT_EQ(component.SendByGet(request), 1);
	ASSERT_TRUE(rig.settle(component));
	const std::string raw = rig.server.requests().at(0);
	EXPECT_EQ(raw.substr(0, 4 + rig.serviceUrl.size() + 3), "GET " + rig.serviceUrl + "?b=");
	EXPECT_NE(raw.find("&v=3 HTTP/1.1\r\n"), std::string::npos);
#if QUILLON_VIDO
	// the separator is added to what is sent, not to the caller's buffer
	EXPECT_EQ(rig.lastRequest(), "f|15|i|77|u|1|");
#else
	EXPECT_EQ(rig.lastRequest(), "f|15|i|77|u|1");
#endif
	EXPECT_STREQ(request, "f|15|i|77|u|1");
}

QL_TEST(WebComponent, TimesOutAGetAfter18000Milliseconds)
{
	FrozenClock clock;
	WebRig rig;
	rig.server.setDefault(HttpReply("", HttpReply::Silence));
	TestComponent component;
	component.RegisterObserver(&rig.observer);
	// a "g" request times out under the number it was sent with
	char request[] = "g|113|i|77|";
	ASSERT_EQ(component.SendByGet(request), 1);
	ASSERT_TRUE(pollUntil([&] { component.Update(); }, [&] { return rig.server.requestCount() == 1; }));
	clock.advance(18000);
	component.Update();
	EXPECT_TRUE(component.IsBusy());
	EXPECT_TRUE(rig.observer.calls.empty());
	clock.advance(1);
	component.Update();
	EXPECT_FALSE(component.IsBusy());
	EXPECT_EQ(rig.observer.calls, Calls{"timeout 113"});
	component.Update();
	EXPECT_EQ(rig.observer.calls.size(), 1u);
}

QL_TEST(WebComponent, TimesOutAPostOnlyInTheCommunityBuild)
{
	FrozenClock clock;
	WebRig rig;
	rig.server.setDefault(HttpReply("", HttpReply::Silence));
	TestComponent component;
	component.RegisterObserver(&rig.observer);
	char request[] = "f|98|i|77|";
	ASSERT_EQ(component.SendByPost(request), 1);
	ASSERT_TRUE(pollUntil([&] { component.Update(); }, [&] { return rig.server.requestCount() == 1; }));
	EXPECT_EQ(rig.lastRequest(), "f|98|i|77|");
	clock.advance(100000);
	component.Update();
#if QUILLON_VIDO
	EXPECT_EQ(rig.observer.calls, Calls{"timeout 98"});
#else
	EXPECT_TRUE(component.IsBusy());
	EXPECT_TRUE(rig.observer.calls.empty());
#endif
}

QL_TEST(WebComponent, AFailedTransactionIsANetworkError)
{
	WebRig rig;
	rig.server.setDefault(HttpReply("", HttpReply::CloseAtOnce));
	TestComponent component;
	component.RegisterObserver(&rig.observer);
	char request[] = "f|15|i|77|";
	ASSERT_EQ(component.SendByGet(request), 1);
	ASSERT_TRUE(rig.settle(component));
	EXPECT_EQ(rig.observer.calls, Calls{"network"});
}

QL_TEST(WebComponent, ALaterRequestReplacesTheOneInFlight)
{
	WebRig rig;
	rig.server.setDefault(HttpReply("f|2|r|s|second"));
	TestComponent component;
	component.RegisterObserver(&rig.observer);
	char first[] = "f|1|i|77|";
	char second[] = "f|2|i|77|";
	ASSERT_EQ(component.SendByGet(first), 1);
	ASSERT_EQ(component.SendByGet(second), 1);
	ASSERT_TRUE(rig.settle(component));
	EXPECT_EQ(rig.observer.calls, Calls{"success 2 6 second"});
	EXPECT_EQ(rig.server.requestCount(), 1u);
}

QL_TEST(WebComponent, CancelledRequestsNeverReport)
{
	WebRig rig;
	rig.server.setDefault(HttpReply("f|1|r|s|"));
	TestComponent component;
	component.RegisterObserver(&rig.observer);
	component.Update(); // nothing sent yet: nothing happens
	char request[] = "f|1|i|77|";
	ASSERT_EQ(component.SendByGet(request), 1);
	component.Update();
	component.Cancel();
	EXPECT_FALSE(component.IsBusy());
	for (int i = 0; i < 200; ++i)
		component.Update();
	EXPECT_TRUE(rig.observer.calls.empty());
}

QL_TEST(WebComponent, TheObserverMaySendTheNextRequestFromItsCallback)
{
	WebRig rig;
	rig.server.push(HttpReply("f|1|r|s|one"));
	rig.server.push(HttpReply("f|2|r|s|two"));
	TestComponent component;
	component.RegisterObserver(&rig.observer);
	rig.observer.onSuccess = [&](int fid) {
		char next[] = "f|2|i|77|";
		if (fid == 1)
			component.SendByGet(next);
	};
	char request[] = "f|1|i|77|";
	ASSERT_EQ(component.SendByGet(request), 1);
	ASSERT_TRUE(pollUntil([&] { component.Update(); }, [&] { return rig.observer.calls.size() == 2; }));
	EXPECT_EQ(rig.observer.calls, (Calls{"success 1 3 one", "success 2 3 two"}));
}

QL_TEST(WebComponent, WithoutAnObserverNothingIsCalled)
{
	WebRig rig;
	rig.server.setDefault(HttpReply("f|15|r|e|3|"));
	TestComponent component;
	char request[] = "f|15|i|77|";
	ASSERT_EQ(component.SendByGet(request), 1);
	EXPECT_TRUE(rig.settle(component));
}

QL_TEST(WebComponent, ARequestTooLongToSendIsRefusedWithMinus100)
{
	WebRig rig;
	TestComponent component;
	component.RegisterObserver(&rig.observer);
	std::string request = "f|42|i|77|x|" + std::string(60000, 'y') + "|";
	EXPECT_EQ(component.SendByGet(&request[0]), 0);
	EXPECT_FALSE(component.IsBusy());
	EXPECT_EQ(rig.observer.calls, Calls{"failure 42 -100"});
	EXPECT_EQ(component.SendByPost(&request[0]), 1); // a POST body has no such limit
	component.Cancel();
	EXPECT_EQ(rig.server.connectionCount(), 0u);
}

QL_TEST(WebComponent, TokensAreCutToTheirBuffers)
{
	WebRig rig;
	TestComponent component;
	std::string reply = "abcdef|" + std::string(5000, 'z') + "|7|";
	component.StartResponseParser(&reply[0]
#if !QUILLON_VIDO
		,
		static_cast<int>(reply.size())
#endif
	);
	char small[4];
	EXPECT_STREQ(component.GetNextResponseToken(small, sizeof(small)), "abc");
	EXPECT_FALSE(component.IsNextResponseStringToken(std::string(5000, 'z').c_str()));
	EXPECT_TRUE(component.IsNextResponseIntToken(7));
	EXPECT_STREQ(component.GetNextResponseToken(small, sizeof(small)), "");
	EXPECT_EQ(component.GetNextResponseIntToken(), 0);

	// a first token longer than the parser's buffer is cut, then refused
	EXPECT_EQ(replyTo(std::string(5000, 'f') + "|15|r|s|"), Calls{"network"});
}

#if QUILLON_VIDO
QL_TEST(WebComponent, WithoutOconfTheCommunityBuildSendsNothing)
{
	TempFolder folder;
	RecordingObserver observer;
	TestComponent component;
	component.RegisterObserver(&observer);
	EXPECT_EQ(component.GetKGI(), 0u);
	EXPECT_STREQ(component.GetURL(), "");
	char request[] = "f|15|i|0|";
	component.SendByGet(request);
	ASSERT_TRUE(pollUntil([&] { component.Update(); }, [&] { return !component.IsBusy(); }));
	EXPECT_EQ(observer.calls, Calls{"network"});
}
#endif

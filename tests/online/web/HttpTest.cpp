#include "online/web/QuillonHttp.h"
#include "tests/online/support/OnlineTest.h"
#include "tests/support/HttpTestServer.h"

#include <string>

using namespace QLT_NS;
using kvtest::HttpReply;
using kvtest::HttpTestServer;

namespace
{
struct HttpRig
{
	HttpTestServer server;
	std::string host = server.hostAndPort();
	std::string url = server.url("/svc/ws.php");
	QuillonHttp http{host.c_str(), "3", "/svc/ws.php"};

	bool run() { return pollUntil([&] { http.UpdateRequest(); }, [&] { return !http.IsInProgress(); }); }
};
} // namespace

QL_TEST(Http, GetCarriesTheVersionAndTheHostOfTheUrl)
{
	HttpRig rig;
	rig.server.setDefault(HttpReply("f|1|r|s|"));
	ASSERT_EQ(rig.http.sendByGet(rig.url.c_str(), "b=abc"), 1);
	EXPECT_FALSE(rig.http.IsSendByPost());
	ASSERT_TRUE(rig.run());
	ASSERT_FALSE(rig.http.IsErrorOccurred());
	// the socket reached host:port; the Host line keeps both
	EXPECT_EQ(rig.server.requests().at(0),
		"GET " + rig.url + "?b=abc&v=3 HTTP/1.1\r\nHost: " + rig.server.hostAndPort() + "\r\n\r\n");
	EXPECT_STREQ(rig.http.GetResponse(), "f|1|r|s|");

	ASSERT_EQ(rig.http.sendByGetWithNoVer(rig.url.c_str(), "b=xyz"), 1);
	ASSERT_TRUE(rig.run());
	EXPECT_EQ(rig.server.requests().at(1),
		"GET " + rig.url + "?b=xyz HTTP/1.1\r\nHost: " + rig.server.hostAndPort() + "\r\n\r\n");
}

QL_TEST(Http, PostAppendsTheVersionToACopyOfTheBody)
{
	HttpRig rig;
	rig.server.setDefault(HttpReply("posted"));
	char body[] = "b=Q";
	ASSERT_EQ(rig.http.sendByPost(rig.url.c_str(), body), 1);
	EXPECT_TRUE(rig.http.IsSendByPost());
	EXPECT_STREQ(body, "b=Q");
	ASSERT_TRUE(rig.run());
	EXPECT_EQ(rig.server.requests().at(0),
		"POST " + rig.url + " HTTP/1.1\r\nHost: " + rig.server.hostAndPort() +
			"\r\nContent-type: application/x-www-form-urlencoded\r\nContent-length: 7\r\n\r\nb=Q&v=3");
	EXPECT_STREQ(rig.http.GetResponse(), "posted");
}

QL_TEST(Http, KeepsTheReplyBodyAndItsLength)
{
	HttpRig rig;
	rig.server.push(HttpReply(""));
	ASSERT_EQ(rig.http.sendByGet(rig.url.c_str(), "b="), 1);
	EXPECT_EQ(rig.http.GetResponse(), nullptr);
	ASSERT_TRUE(rig.run());
	ASSERT_NE(rig.http.GetResponse(), nullptr);
	EXPECT_STREQ(rig.http.GetResponse(), "");
#if !QUILLON_VIDO
	EXPECT_EQ(rig.http.GetResponseLen(), 0);
#endif
}

QL_TEST(Http, RefusedSendsLeaveThePreviousReplyReadable)
{
	HttpRig rig;
	rig.server.setDefault(HttpReply("kept"));
	ASSERT_EQ(rig.http.sendByGet(rig.url.c_str(), "b=1"), 1);
	ASSERT_TRUE(rig.run());

	EXPECT_EQ(rig.http.sendByGet(nullptr, "b=1"), 0);
	EXPECT_EQ(rig.http.sendByGet(rig.url.c_str(), nullptr), 0);
	EXPECT_EQ(rig.http.sendByPost(nullptr, "b=1"), 0);
	// a request over 64 KiB is not sent at all
	const std::string huge = "b=" + std::string(kQlMaxGetRequest, 'x');
	EXPECT_EQ(rig.http.sendByGet(rig.url.c_str(), huge.c_str()), kQlRequestTooLong);
	const std::string hugeUrl = rig.url + "?" + std::string(kQlMaxGetRequest, 'u');
	EXPECT_EQ(rig.http.sendByPost(hugeUrl.c_str(), "b=1"), kQlRequestTooLong);
	EXPECT_STREQ(rig.http.GetResponse(), "kept");
	EXPECT_FALSE(rig.http.IsInProgress());
	EXPECT_EQ(rig.server.connectionCount(), 1u);

	// a long URL is fine below the limit
	const std::string longUrl = rig.server.url("/" + std::string(300, 'p'));
	ASSERT_EQ(rig.http.sendByGet(longUrl.c_str(), "b=2"), 1);
	ASSERT_TRUE(rig.run());
	EXPECT_EQ(rig.server.requests().at(1).substr(0, 4 + longUrl.size()), "GET " + longUrl);
}

QL_TEST(Http, CancelStopsTheTransaction)
{
	HttpRig rig;
	rig.server.push(HttpReply("first"));
	rig.server.setDefault(HttpReply("", HttpReply::Silence));
	ASSERT_EQ(rig.http.sendByGet(rig.url.c_str(), "b=1"), 1);
	ASSERT_TRUE(rig.run());
	ASSERT_EQ(rig.http.sendByGet(rig.url.c_str(), "b=2"), 1);
	ASSERT_TRUE(pollUntil([&] { rig.http.UpdateRequest(); }, [&] { return rig.server.requestCount() == 2; }));
	rig.http.Cancel();
	EXPECT_FALSE(rig.http.IsInProgress());
	EXPECT_FALSE(rig.http.IsErrorOccurred());
	EXPECT_EQ(rig.http.GetResponse(), nullptr);
}

#if !QUILLON_VIDO
QL_TEST(Http, DownloadAsksForTheRangeItIsGiven)
{
	struct
	{
		long from;
		long to;
		const char* range;
	} cases[] = {{0, 50, ""}, {100, 50, "Range: bytes=100-\r\n"}, {100, 200, "Range: bytes=100-200\r\n"}};
	for (const auto& c : cases)
	{
		HttpRig rig;
		ASSERT_EQ(rig.http.downloadFile("files.host", "/a.bin", nullptr, "http://ref/", c.from, c.to), 1);
		ASSERT_TRUE(rig.run());
		EXPECT_EQ(rig.server.requests().at(0),
			std::string("GET /a.bin HTTP/1.1\r\nHost:files.host\r\nReferer:http://ref/\r\nAccept:*/*\r\n"
						"User-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\nConnection:Keep-Alive\r\n") +
				c.range + "\r\n");
	}
}

QL_TEST(Http, UploadWrapsTheDataInOnePart)
{
	HttpRig rig;
	const std::string data("AVI\0data", 8);
	int length = static_cast<int>(data.size());
	ASSERT_EQ(rig.http.sendVideoByPost(rig.url.c_str(), "b=q", data.data(), length, "clip.avi"), 1);
	ASSERT_TRUE(rig.run());
	const std::string body = "------KV_HTTP_POST_AVI\r\nContent-Disposition: form-data; name=\"file\"; "
							 "filename=\"clip.avi\"\r\nContent-Type: video/avi\r\n\r\n" +
		data + "\r\n------KV_HTTP_POST_AVI--\r\n";
	const std::string request = rig.server.requests().at(0);
	EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST " + rig.url + "?b=q&v=3 HTTP/1.1");
	EXPECT_NE(request.find("boundary=----KV_HTTP_POST_AVI\r\nContent-length: " + std::to_string(body.size())),
		std::string::npos);
	EXPECT_EQ(request.substr(request.size() - body.size()), body);
	EXPECT_EQ(length, static_cast<int>(request.size()));
}
#endif

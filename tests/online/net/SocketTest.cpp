#include "online/net/CRiruSocket.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"
#include "tests/online/support/MemorySocket.h"
#include "tests/online/support/OnlineTest.h"
#include "tests/support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace QLT_NS;
using kvtest::HttpReply;
using kvtest::HttpTestServer;

namespace
{
// The request side of a transaction: the bytes to send, and what came back.
class Side : public QuillonSocketObserver
{
public:
	std::string request;
	std::vector<std::string> bodies;
	std::vector<int> lengths;

	explicit Side(std::string r = "GET /svc HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") : request(std::move(r)) {}
	char* GetRequestData() override { return &request[0]; }
	int GetRequestLength() override { return static_cast<int>(request.size()); }
	void SetResponseData(char* data, int length) override { bodies.emplace_back(data, static_cast<size_t>(length)); }
#if !QUILLON_VIDO
	void SetResponseLen(int length) override { lengths.push_back(length); }
#endif
};

// A platform socket that notes the size of every send and lets tests set the
// response the header steps read.
class ProbeSocket : public CRiruSocket
{
public:
	std::vector<int> sends;

	ProbeSocket(const char* host, int port, QuillonSocketObserver* side) : CRiruSocket(host, port, side) {}
	int Send(char* data, int length) override
	{
		sends.push_back(length);
		return CRiruSocket::Send(data, length);
	}
	void setResponse(const std::string& r) { m_response = r; }
	const std::string& response() const { return m_response; }
};

bool runToEnd(QuillonSocket& s, int timeoutMs = 30000)
{
	return pollUntil([&] { s.Run(); }, [&] { return !s.IsInProgress(); }, timeoutMs);
}

// A loopback port nobody listens on.
int closedPort()
{
	const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in a = {};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
	socklen_t length = sizeof(a);
	::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
	::close(fd);
	return ntohs(a.sin_port);
}

// A name no resolver accepts (a label over 63 characters), refused without a query.
const std::string kUnresolvable = std::string(64, 'a') + ".invalid";

std::string capturedTrace(const std::function<void()>& work)
{
	QL_DEBUG_SET_ENABLED(true);
	testing::internal::CaptureStdout();
	work();
	QL_DEBUG_SET_ENABLED(false);
	return testing::internal::GetCapturedStdout();
}

size_t occurrences(const std::string& text, const std::string& what)
{
	size_t n = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		++n;
	return n;
}
} // namespace

QL_TEST(Socket, SendsALongRequestInPiecesOfAtMost2048Bytes)
{
	HttpTestServer server;
	server.setDefault(HttpReply("done"));
	const std::string body(5000 - 64, 'q');
	std::string head = "POST /svc HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\nX: ";
	head += std::string(64 - head.size() - 4, 'h') + "\r\n\r\n";
	Side side(head + body);
	ASSERT_EQ(side.request.size(), 5000u);
	ProbeSocket socket("127.0.0.1", server.port(), &side);
	socket.Start();
	ASSERT_TRUE(runToEnd(socket));
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_DONE);
#if QUILLON_VIDO
	EXPECT_EQ(socket.sends, (std::vector<int>{5000}));
#else
	EXPECT_EQ(socket.sends, (std::vector<int>{2048, 2048, 904}));
#endif
	ASSERT_TRUE(server.waitForRequests(1));
	EXPECT_EQ(server.requests()[0], side.request);
	EXPECT_EQ(side.bodies, (std::vector<std::string>{"done"}));
}

QL_TEST(Socket, EndsEachReplyFormInDoneOrError)
{
	struct Case
	{
		const char* name;
		HttpReply reply;
		int state;
		const char* body;
	};
	HttpReply otherForm("other form");
	otherForm.lengthName = "Content-length";
	const Case cases[] = {
		{"plain", HttpReply("f|15|r|s|"), QSOCKET_STATE_DONE, "f|15|r|s|"},
		// the community UI's build takes the first piece for the whole header
		{"header in pieces", HttpReply("abc", HttpReply::HeaderInPieces),
			QUILLON_VIDO ? QSOCKET_STATE_ERROR : QSOCKET_STATE_DONE, "abc"},
		{"body in pieces", HttpReply(std::string(3000, 'b'), HttpReply::BodyInPieces), QSOCKET_STATE_DONE, nullptr},
		{"empty body", HttpReply(""), QSOCKET_STATE_DONE, ""},
		{"zero bytes in the body", HttpReply(std::string("a\0b", 3)), QUILLON_VIDO ? QSOCKET_STATE_ERROR : QSOCKET_STATE_DONE,
			nullptr},
		// the service's two spellings; the community UI's build knows only the first
		{"Content-length", otherForm, QUILLON_VIDO ? QSOCKET_STATE_ERROR : QSOCKET_STATE_DONE, "other form"},
		{"content-length", HttpReply("lower", HttpReply::LowerCaseLength), QSOCKET_STATE_ERROR, nullptr},
		{"no length, then close", HttpReply("unsized", HttpReply::NoLengthThenClose), QSOCKET_STATE_ERROR, nullptr},
		{"longer than announced", HttpReply("0123456789", HttpReply::LongerThanAnnounced), QSOCKET_STATE_ERROR,
			nullptr},
		{"closed at once", HttpReply("", HttpReply::CloseAtOnce), QSOCKET_STATE_ERROR, nullptr},
	};
	for (const Case& c : cases)
	{
		HttpTestServer server;
		server.setDefault(c.reply);
		Side side;
		std::unique_ptr<QuillonSocket> socket(new CRiruSocket("127.0.0.1", server.port(), &side));
		socket->Start();
		ASSERT_TRUE(runToEnd(*socket)) << c.name;
		EXPECT_EQ(socket->GetState(), c.state) << c.name;
		EXPECT_EQ(socket->IsErrorOccurred(), c.state == QSOCKET_STATE_ERROR) << c.name;
		if (c.state == QSOCKET_STATE_DONE)
		{
			ASSERT_EQ(side.bodies.size(), 1u) << c.name;
			EXPECT_EQ(side.bodies[0], c.body ? std::string(c.body) : c.reply.body) << c.name;
		}
		else
			EXPECT_TRUE(side.bodies.empty()) << c.name;
#if !QUILLON_VIDO
		// progress is reported, and a failed receive leaves 0
		if (c.state == QSOCKET_STATE_ERROR && !side.lengths.empty())
		{
			EXPECT_EQ(side.lengths.back(), 0) << c.name;
		}
#endif
	}
}

QL_TEST(Socket, AResponseThatNeverEndsStopsAt8MiB)
{
	HttpTestServer server;
	server.setDefault(HttpReply("", HttpReply::Flood));
	Side side;
	CRiruSocket socket("127.0.0.1", server.port(), &side);
	socket.Start();
	ASSERT_TRUE(runToEnd(socket, 60000));
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_ERROR);
#if !QUILLON_VIDO
	ASSERT_GE(side.lengths.size(), 2u);
	EXPECT_LE(side.lengths[side.lengths.size() - 2], kQlMaxResponse);
	EXPECT_GT(side.lengths[side.lengths.size() - 2], kQlMaxResponse - 2 * QuillonSocket::kReceiveBufferSize);
	EXPECT_EQ(side.lengths.back(), 0);
#endif
}

QL_TEST(Socket, AHeaderThatNeverEndsStopsAt8MiB)
{
	// filler without a header end, one piece per Run, until the cap ends it
	Side side;
	const uint8_t none = 0;
	MemorySocket socket(&none, 0, QuillonSocket::kReceiveBufferSize, -1, true, &side);
	socket.Start();
	int runs = 0;
	while (socket.IsInProgress() && runs < 10000)
	{
		socket.Run();
		++runs;
	}
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_ERROR);
	EXPECT_LE(socket.received, static_cast<size_t>(kQlMaxResponse) + QuillonSocket::kReceiveBufferSize);
	EXPECT_LT(runs, kQlMaxResponse / QuillonSocket::kReceiveBufferSize + 8);
}

QL_TEST(Socket, StartAgainWhileAConnectionIsOpenBeginsAfresh)
{
	HttpTestServer server;
	server.push(HttpReply("", HttpReply::Silence));
	server.setDefault(HttpReply("second"));
	Side side;
	CRiruSocket socket("127.0.0.1", server.port(), &side);
	socket.Start();
	ASSERT_TRUE(pollUntil([&] { socket.Run(); }, [&] { return server.requestCount() == 1; }));
	EXPECT_TRUE(socket.IsInProgress());
	// the open connection of the silent request is closed, not taken for the new one
	socket.Start();
	ASSERT_TRUE(runToEnd(socket));
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_DONE);
	EXPECT_EQ(side.bodies, (std::vector<std::string>{"second"}));
	EXPECT_EQ(server.connectionCount(), 2u);
}

QL_TEST(Socket, CancelWhileConnectingLeavesNothingForTheNextTransaction)
{
	HttpTestServer server;
	server.setDefault(HttpReply("after cancel"));
	Side side;
	CRiruSocket socket("127.0.0.1", server.port(), &side);
	socket.Start();
	socket.Run(); // lookup, socket prepared: state 2
	socket.Run(); // the connect thread starts
	ASSERT_EQ(socket.GetState(), QSOCKET_STATE_CONNECTING);
	socket.Cancel();
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_CANCELLED);
	EXPECT_FALSE(socket.IsInProgress());
	EXPECT_FALSE(socket.IsErrorOccurred());
#if !QUILLON_VIDO
	EXPECT_EQ(socket.GetNonBlockConnectState(), QSOCKET_CONNECT_NONE);
#endif
	socket.Start();
	EXPECT_EQ(socket.GetNonBlockConnectState(), QSOCKET_CONNECT_NONE);
	ASSERT_TRUE(runToEnd(socket));
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_DONE);
	EXPECT_EQ(side.bodies, (std::vector<std::string>{"after cancel"}));

	// over: cancelling changes nothing any more
	socket.Cancel();
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_DONE);
}

QL_TEST(Socket, ARefusedConnectionFailsInTheConnectThreadAndTheNextStartTriesAgain)
{
	Side side;
	CRiruSocket socket("127.0.0.1", closedPort(), &side);
	for (int attempt = 0; attempt < 2; ++attempt)
	{
		socket.Start();
		EXPECT_EQ(socket.GetNonBlockConnectState(), QSOCKET_CONNECT_NONE);
		ASSERT_TRUE(runToEnd(socket));
		EXPECT_EQ(socket.GetState(), QSOCKET_STATE_ERROR);
		socket.Cancel();
		EXPECT_EQ(socket.GetState(), QSOCKET_STATE_ERROR);
	}
}

QL_TEST(Socket, APeerThatClosesDuringTheSendFailsTheTransaction)
{
	HttpTestServer server;
	server.setDefault(HttpReply("", HttpReply::CloseAtOnce));
	// large enough to still be sending when the close comes back
	Side side("POST /svc HTTP/1.1\r\nContent-Length: 400000\r\n\r\n" + std::string(400000, 'p'));
	CRiruSocket socket("127.0.0.1", server.port(), &side);
	socket.Start();
	ASSERT_TRUE(runToEnd(socket));
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_ERROR);
}

QL_TEST(Socket, DestroyingASocketWaitsForItsConnectAttempt)
{
	HttpTestServer server;
	const int ports[] = {server.port(), closedPort()};
	for (int round = 0; round < 20; ++round)
	{
		Side side;
		std::unique_ptr<CRiruSocket> socket(new CRiruSocket("127.0.0.1", ports[round % 2], &side));
		socket->Start();
		socket->Run();
		socket->Run(); // the attempt is under way on its thread
		socket.reset();
	}
}

// a lookup blocks the frame loop: one that fails is not asked again on later runs
QL_TEST(Socket, AHostThatDoesNotResolveEndsTheRequestOnItsFirstRun)
{
	Side side;
	CRiruSocket socket(kUnresolvable.c_str(), 80, &side);
	socket.Start();
	socket.Run();
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_ERROR);
	socket.Run();
	EXPECT_EQ(socket.GetState(), QSOCKET_STATE_ERROR);
	EXPECT_TRUE(side.bodies.empty());
}

QL_TEST(Socket, LobbyStyleConnectByName)
{
	HttpTestServer server;
	CRiruSocket lobby(nullptr, server.port(), nullptr);
	ASSERT_TRUE(lobby.CreateSocket());
	ASSERT_TRUE(pollUntil([] {}, [&] { return lobby.ConnectByName("127.0.0.1"); }));
	EXPECT_EQ(lobby.GetNonBlockConnectState(), QSOCKET_CONNECT_DONE);
	lobby.SetNonBlockConnectState(QSOCKET_CONNECT_NONE);
	EXPECT_EQ(lobby.Send(const_cast<char*>("GET / HTTP/1.1\r\n\r\n"), 18), 18);
	ASSERT_TRUE(server.waitForRequests(1));
	EXPECT_TRUE(lobby.CloseSocket());

	// a name that does not resolve ends the attempt at once
	CRiruSocket nowhere(nullptr, 80, nullptr);
	EXPECT_FALSE(nowhere.ConnectByName(kUnresolvable.c_str()));
	EXPECT_EQ(nowhere.GetNonBlockConnectState(), QSOCKET_CONNECT_FAILED);
}

QL_TEST(Socket, PlatformOperationsWithoutAConnection)
{
	CRiruSocket socket(nullptr, 80, nullptr);
	EXPECT_EQ(socket.Select(QSOCKET_SELECT_WRITE), 1);
	EXPECT_EQ(socket.Select(QSOCKET_SELECT_READ), 0);
	char buffer[8];
	EXPECT_EQ(socket.Recv(buffer, sizeof(buffer)), 0);
	EXPECT_EQ(socket.Send(buffer, sizeof(buffer)), 0);
	EXPECT_TRUE(socket.CloseSocket());
	EXPECT_TRUE(socket.CloseSocket());
	EXPECT_FALSE(socket.IsInProgress());
	const std::string trace = capturedTrace([&] { socket.Run(); });
	EXPECT_NE(trace.find("m_state is"), std::string::npos);
}

QL_TEST(Socket, RecvAfterThePeerClosedIsAnError)
{
	HttpTestServer server;
	server.setDefault(HttpReply("", HttpReply::CloseAtOnce));
	CRiruSocket socket(nullptr, server.port(), nullptr);
	ASSERT_TRUE(pollUntil([] {}, [&] { return socket.ConnectByName("127.0.0.1"); }));
	ASSERT_TRUE(pollUntil([] {}, [&] { return socket.Select(QSOCKET_SELECT_READ) > 0; }));
	char buffer[8];
	EXPECT_EQ(socket.Recv(buffer, sizeof(buffer)), -1);
}

QL_TEST(HostCache, KeepsTheThreeNewestNames)
{
	CRiruSocket::Startup(); // an empty cache
	CRiruSocket socket(nullptr, 80, nullptr);
	const std::string trace = capturedTrace([&] {
		for (const char* name : {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.2", "127.0.0.4", "127.0.0.1"})
			ASSERT_NE(socket.GetHostByName(name), nullptr) << name;
	});
	// the fourth name pushed the first out: it is resolved again
	EXPECT_EQ(occurrences(trace, "Resolve host: 127.0.0.1 "), 2u);
	EXPECT_EQ(occurrences(trace, "Resolve host: 127.0.0.2 "), 1u);
	EXPECT_EQ(occurrences(trace, "GetHostByName() Existed 127.0.0.2"), 1u);
	EXPECT_EQ(socket.GetHostByName(nullptr), nullptr);
	EXPECT_EQ(socket.GetHostByName(std::string(512, '1').c_str()), nullptr);
}

QL_TEST(HostCache, ACachedNameConnectsOnEachSocketsOwnPort)
{
	HttpTestServer first;
	HttpTestServer second;
	first.setDefault(HttpReply("first"));
	second.setDefault(HttpReply("second"));
	// TransToIp caches the name with port 0
	char name[32] = "127.0.0.1";
	char* text = name;
	CRiruSocket::TransToIp(text, sizeof(name));
	for (HttpTestServer* server : {&first, &second})
	{
		Side side;
		CRiruSocket socket("127.0.0.1", server->port(), &side);
		socket.Start();
		ASSERT_TRUE(runToEnd(socket));
		EXPECT_EQ(side.bodies, (std::vector<std::string>{server == &first ? "first" : "second"}));
	}
}

QL_TEST(HostCache, AnAttemptKeepsItsAddressWhenTheEntryIsPushedOut)
{
	CRiruSocket::Startup();
	HttpTestServer server;
	server.setDefault(HttpReply("reached"));
	Side side;
	CRiruSocket socket("127.0.0.1", server.port(), &side);
	socket.Start();
	socket.Run(); // looked up: state 2
	ASSERT_EQ(socket.GetState(), QSOCKET_STATE_CONNECTING);
	// four newer names free the entry the lookup returned
	CRiruSocket other(nullptr, 80, nullptr);
	for (const char* name : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
		ASSERT_NE(other.GetHostByName(name), nullptr);
	ASSERT_TRUE(runToEnd(socket));
	EXPECT_EQ(side.bodies, (std::vector<std::string>{"reached"}));
}

QL_TEST(HostCache, TransToIpWritesTheAddressOnlyWhereItFits)
{
	CRiruSocket::Startup();
	struct
	{
		std::string name;
		int capacity;
		const char* result;
	} cases[] = {
		{"127.0.0.9", 16, "127.0.0.9"},
		{"127.0.0.9", 10, "127.0.0.9"}, // cached now, and it fits exactly
		{"127.0.0.9", 9, ""},
		{kUnresolvable, 200, ""},
		{std::string(600, '7'), 700, ""},
	};
	for (const auto& c : cases)
	{
		std::vector<char> buffer(c.name.begin(), c.name.end());
		buffer.resize(std::max<size_t>(buffer.size() + 1, static_cast<size_t>(c.capacity)), 0);
		char* text = buffer.data();
		const std::string trace = capturedTrace([&] { CRiruSocket::TransToIp(text, c.capacity); });
		EXPECT_STREQ(text, c.result) << c.name.substr(0, 20) << " " << c.capacity;
	}
	// an address already cached adds no entry
	char again[16] = "127.0.0.9";
	char* text = again;
	const std::string trace = capturedTrace([&] { CRiruSocket::TransToIp(text, sizeof(again)); });
	EXPECT_NE(trace.find("TransToIp Existed 127.0.0.9"), std::string::npos);
}

#if !QUILLON_VIDO
QL_TEST(HttpHeader, ContentLengthAndChunkedBodies)
{
	ProbeSocket s(nullptr, 80, nullptr);
	s.setResponse("HTTP/1.1 200 OK\r\nX: a\r\nContent-Length: 12\r\n\r\nbody");
	EXPECT_EQ(s.CalculateTotalLength(), 12);
	EXPECT_EQ(s.ParseHttpHeader("CONTENT-length"), 23);
	s.setResponse("HTTP/1.1 200 OK\r\nX: content-length\r\n\r\n");
	EXPECT_EQ(s.ParseHttpHeader("Content-Length"), 20); // found inside another field's value
	EXPECT_EQ(s.CalculateTotalLength(), 0);
	s.setResponse("HTTP/1.1 200 OK\r\nContent-Length: 3");
	EXPECT_EQ(s.CalculateTotalLength(), -1);
	s.RemoveHttpHeader();
	EXPECT_EQ(s.response(), "HTTP/1.1 200 OK\r\nContent-Length: 3");

	struct
	{
		std::string chunked;
		int result;
		std::string body;
	} cases[] = {
		{"4\r\nWiki\r\n5 ext\r\npedia\r\n0\r\n\r\n", 1, "Wikipedia"},
		{"a\r\n0123456789\r\n-1\r\n", 1, "0123456789"},
		{"ff\r\nshort", 0, "short"}, // a size beyond what arrived takes what is there
		{"zz\r\nabc", 0, ""},
		{"3\r\nabc", 0, "abc"},
		{"", 0, ""},
	};
	for (const auto& c : cases)
	{
		s.setResponse(c.chunked);
		EXPECT_EQ(s.ParseChunkedContent(), c.result) << c.chunked;
		EXPECT_EQ(s.response(), c.body) << c.chunked;
	}
}
#endif

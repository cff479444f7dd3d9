// The lobby connection against the loopback lobby server: opening, framing in
// both directions, and what ends it. Game build only.
#include "tests/online/support/OnlineTest.h"

#if !QUILLON_VIDO
#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/net/CRiruSocket.h"
#include "online/net/QuillonSocket.h"
#include "tools/writers/LobbyFrameWriter.h"
#include "tests/support/LobbyTestServer.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

using kvtest::LobbyFrameWriter;
using kvtest::LobbyTestServer;
using QLT_NS::hex;
using QLT_NS::pollUntil;

namespace
{
struct Link
{
	LobbyTestServer server;
	std::unique_ptr<ConnectionLobby> connection;

	Link()
	{
		char host[] = "127.0.0.1";
		connection = std::make_unique<ConnectionLobby>(host, server.port());
	}
	bool open()
	{
		return pollUntil([&] { connection->connect(); }, [&] { return connection->isConnected(); }, 30000);
	}
	//! Polls the receive path until a message is queued or the connection closes, or
	//! the time is up (a frame that never comes waits all of it).
	std::unique_ptr<DataPacket> next(int timeoutMs = 30000)
	{
		DataPacket* p = nullptr;
		pollUntil([&] {
			connection->receiveDataLen();
			p = connection->getNextIncomingPacket();
		}, [&] { return p != nullptr || !connection->isConnected(); }, timeoutMs);
		return std::unique_ptr<DataPacket>(p);
	}
	std::string message(DataPacket* p) { return std::string(p->getMessageBody(), static_cast<size_t>(p->getMessageLen())); }
};
} // namespace

QL_TEST(LobbyConnection, OpensInStepsAndSendsItsConnectionRequest)
{
	Link link;
	EXPECT_FALSE(link.connection->connect());
	EXPECT_EQ(link.connection->GetConnectState(), 1);
	ASSERT_TRUE(link.open());
	EXPECT_EQ(link.connection->GetConnectState(), 2);
	ASSERT_TRUE(link.server.waitForFrames(1));
	EXPECT_EQ(hex(link.server.frames()[0].substr(0, 8)), "00 0A 01 02 00 00 00 01");
	EXPECT_FALSE(link.connection->connect());

	// the game id is not written; an absent blob is two zero bytes
	link.connection->sendGetLobbyListPackage(7, 0, 10, 50, nullptr, 0);
	link.connection->sendJoinLobbyPackage(5, 2, nullptr);
	ASSERT_TRUE(link.server.waitForFrames(3));
	EXPECT_EQ(hex(link.server.frames()[1]), "00 11 01 02 00 00 00 0D 00 00 00 00 32 00 00 00 0A 00 00");
	EXPECT_EQ(hex(link.server.frames()[2]), "00 0D 01 02 00 00 00 0F 00 00 00 05 02 00 00");
}

namespace
{
// A socket whose connect thread always ends before the connection reads the
// attempt's state: the order that a busy machine produces now and then.
class FinishingSocket : public CRiruSocket
{
public:
	using CRiruSocket::CRiruSocket;
	bool ConnectByName(const char* name) override
	{
		const bool open = CRiruSocket::ConnectByName(name);
		while (!open && GetNonBlockConnectState() == QSOCKET_CONNECT_RUNNING)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		return open;
	}
};

struct FinishingConnection : ConnectionLobby
{
	FinishingConnection(char* host, int port) : ConnectionLobby(host, port)
	{
		delete m_socket;
		m_socket = new FinishingSocket(host, port, nullptr);
	}
};
} // namespace

QL_TEST(LobbyConnection, AnAttemptThatEndsBetweenTwoPollsStillOpens)
{
	LobbyTestServer server;
	char host[] = "127.0.0.1";
	FinishingConnection connection(host, server.port());
	EXPECT_TRUE(pollUntil([&] { connection.connect(); }, [&] { return connection.isConnected(); }, 30000));
	EXPECT_EQ(connection.GetConnectState(), 2);
	EXPECT_TRUE(server.waitForFrames(1));
}

QL_TEST(LobbyConnection, WithoutHostOrPortTheAttemptFails)
{
	ConnectionLobby noHost(nullptr, 4000);
	EXPECT_FALSE(noHost.connect());
	EXPECT_EQ(noHost.GetConnectState(), 3);
	char host[] = "127.0.0.1";
	ConnectionLobby noPort(host, 0);
	EXPECT_FALSE(noPort.connect());
	EXPECT_EQ(noPort.GetConnectState(), 3);
}

QL_TEST(LobbyConnection, ReceivesWholeFramesHoweverTheyArrive)
{
	Link link;
	ASSERT_TRUE(link.open());
	ASSERT_TRUE(link.server.waitForClient());
	link.server.send(LobbyFrameWriter(10).frame());
	auto p = link.next();
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(hex(link.message(p.get())), "01 02 00 00 00 0A");

	// a body over the old 2,048-byte buffer, in pieces over many polls
	std::string big(60000, 'x');
	big.back() = 'E';
	const std::string frame = LobbyFrameWriter(14).raw(big).frame();
	std::thread sender([&] { link.server.sendInPieces(frame, 7000, 5); });
	p = link.next();
	sender.join();
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(link.message(p.get()).size(), big.size() + 6);
	EXPECT_EQ(link.message(p.get()).back(), 'E');

	// an empty frame queues nothing; the next one still arrives
	link.server.send(std::string("\0\0", 2) + LobbyFrameWriter(12).i32(1).frame());
	p = link.next();
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(hex(link.message(p.get())), "01 02 00 00 00 0C 00 00 00 01");
	EXPECT_TRUE(link.connection->isConnected());
}

QL_TEST(LobbyConnection, ByteLevelFaultsCloseTheConnection)
{
	struct Case
	{
		const char* name;
		std::string bytes;
		bool close;
	};
	const Case cases[] = {
		{"one-byte body", std::string("\x00\x01\x07", 3), false},
		{"peer closes", "", true},
		{"length announced, then close", std::string("\xFF\xFF" "abc", 5), true},
	};
	for (const Case& c : cases)
	{
		Link link;
		ASSERT_TRUE(link.open()) << c.name;
		ASSERT_TRUE(link.server.waitForClient()) << c.name;
		if (!c.bytes.empty())
			link.server.send(c.bytes);
		if (c.close)
			link.server.closeClient();
		link.next(2000);
		if (!c.close)
		{
			EXPECT_FALSE(link.connection->isConnected()) << c.name;
		}
		else
		{
			// a close in the middle of a body leaves it waiting; the client's time-out ends it
			for (int i = 0; i < 20; ++i)
				link.connection->receiveDataLen();
			EXPECT_EQ(link.connection->getNextIncomingPacket(), nullptr) << c.name;
		}
	}
}

QL_TEST(LobbyConnection, ABuilderWhileNotConnectedKeepsOnlyTheRetryCopy)
{
	Link link;
	ASSERT_TRUE(link.open());
	ASSERT_TRUE(link.server.waitForFrames(1));
	link.connection->disconnect();
	EXPECT_EQ(link.connection->GetSocket(), nullptr);
	EXPECT_FALSE(link.connection->isConnected());
	const unsigned before = static_cast<unsigned>(link.connection->getTimeOfLastReqest());
	link.connection->sendLeaveLobbyPackage();
	EXPECT_NE(static_cast<unsigned>(link.connection->getTimeOfLastReqest()), before);
	EXPECT_FALSE(link.server.waitForFrames(2, 100));
	// the connection cannot open again
	EXPECT_FALSE(link.connection->connect());
	EXPECT_EQ(link.connection->GetConnectState(), 2);
}

QL_TEST(LobbyConnection, IncomingQueueKeepsOrderAndDisconnectEmptiesIt)
{
	char host[] = "127.0.0.1";
	ConnectionLobby c(host, 1);
	EXPECT_EQ(c.getNextIncomingPacket(), nullptr);
	DataPacket* a = new DataPacketLobby();
	DataPacket* b = new DataPacketLobby();
	c.addIncomingPacket(a);
	c.addIncomingPacket(b);
	DataPacket* first = c.getNextIncomingPacket();
	EXPECT_EQ(first, a);
	EXPECT_EQ(first->getNextPacket(), nullptr);
	delete first;
	DataPacket* last = c.getNextIncomingPacket();
	EXPECT_EQ(last, b);
	delete last;
	// after the last is taken a new packet is both first and last
	DataPacket* d = new DataPacketLobby();
	c.addIncomingPacket(d);
	c.addIncomingPacket(new DataPacketLobby());
	EXPECT_EQ(c.getNextIncomingPacket(), d);
	delete d;
	c.disconnect();
	EXPECT_EQ(c.getNextIncomingPacket(), nullptr);
	EXPECT_EQ(c.GetSocket(), nullptr);
}
#endif

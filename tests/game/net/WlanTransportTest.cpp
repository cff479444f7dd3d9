#include "game/net/CWlanRiruPre.h"
#include "game/net/DeviceDetails.h"
#include "tests/game/support/NetTest.h"
#include "tools/writers/MpDatagramWriter.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using kvtest::MpDatagramWriter;

namespace
{

// A raw UDP socket on a loopback address, standing in for a phone or a game
// server that the tests drive byte by byte.
class RawPeer
{
public:
	RawPeer(const char* ip, unsigned short port)
	{
		fd = socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in a = address(ip, port);
		ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
	}
	~RawPeer() { close(fd); }
	static sockaddr_in address(const char* ip, unsigned short port)
	{
		sockaddr_in a = {};
		a.sin_family = AF_INET;
		a.sin_port = htons(port);
		inet_pton(AF_INET, ip, &a.sin_addr);
		return a;
	}
	void sendTo(const std::string& bytes, const char* ip, unsigned short port)
	{
		sockaddr_in a = address(ip, port);
		sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof(a));
	}
	//! Every datagram waiting, with the sender's port.
	std::vector<std::string> drain(sockaddr_in* from = nullptr)
	{
		std::vector<std::string> out;
		pollfd p = {fd, POLLIN, 0};
		while (poll(&p, 1, 0) > 0)
		{
			char buf[2048];
			sockaddr_in f = {};
			socklen_t fl = sizeof(f);
			ssize_t n = recvfrom(fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&f), &fl);
			if (n < 0)
				break;
			if (from)
				*from = f;
			out.emplace_back(buf, static_cast<size_t>(n));
		}
		return out;
	}
	int fd;
	bool ok;
};

class Wlan : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (kvtest::LoopbackOnly())
			return;
		if (kvtest::NetnsRequired())
			FAIL() << "needs a network namespace holding only lo (scripts/netns-run), and REQUIRE_NETNS=1 is set";
		GTEST_SKIP() << "needs a network namespace holding only lo (scripts/netns-run)";
	}
	std::unique_ptr<CWlanRiruPre> makeHost(const char* name = "Host")
	{
		std::unique_ptr<CWlanRiruPre> h(new CWlanRiruPre(false));
		h->m_clock = &clock;
		h->SetLocalDeviceName(const_cast<char*>(name));
		h->StartServer(true);
		return h;
	}
	std::unique_ptr<CWlanRiruPre> makeClient(const char* ip, const char* name, const char* host = "")
	{
		std::unique_ptr<CWlanRiruPre> c(new CWlanRiruPre(host[0] != 0));
		c->m_clock = &clock;
		inet_pton(AF_INET, ip, &c->m_clientAddress.sin_addr);
		snprintf(c->Host, sizeof(c->Host), "%s", host);
		c->SetLocalDeviceName(const_cast<char*>(name));
		c->StartClient();
		return c;
	}
	//! Host and clients run `frames` frames each, the clock standing still.
	void frames(CWlanRiruPre& host, const std::vector<CWlanRiruPre*>& clients, int n = 4)
	{
		for (int i = 0; i < n; ++i)
		{
			host.update();
			for (CWlanRiruPre* c : clients)
				c->update();
		}
	}
	//! Discovery, join and the connection id of one client.
	void join(CWlanRiruPre& host, CWlanRiruPre& client)
	{
		ASSERT_TRUE(client.DiscoverServers());
		frames(host, {&client});
		ASSERT_EQ(client.GetDevicesNo(), 1u);
		ASSERT_TRUE(client.Connect(0));
		frames(host, {&client});
		client.GetConnectionId();
		frames(host, {&client});
	}

	kvtest::ManualTimer clock;
};

} // namespace

TEST_F(Wlan, PhonesFindTheHostJoinAndGetIds1To3AndAFourthIsRefused)
{
	auto host = makeHost("Host");
	auto a = makeClient("127.0.0.2", "a");
	auto b = makeClient("127.0.0.3", "b");
	auto c = makeClient("127.0.0.4", "c");
	int expectedId = 1;
	for (CWlanRiruPre* client : {a.get(), b.get(), c.get()})
	{
		join(*host, *client);
		ASSERT_EQ(client->GetDevicesNo(), 1u);
		EXPECT_STREQ(client->m_devices[0]->m_name, "Host");
		EXPECT_EQ(client->m_mode, (unsigned)CWlanRiruPre::MODE_RUNNING);
		EXPECT_EQ(client->GetConnectionId(), expectedId++);
	}
	EXPECT_EQ(host->CountNumDevices(), 3);
	EXPECT_EQ(host->m_connectedNo, 3u);
	EXPECT_EQ(host->GetConnectionId(), 0);

	// full: a fourth phone never sees the host
	auto d = makeClient("127.0.0.5", "d");
	ASSERT_TRUE(d->DiscoverServers());
	frames(*host, {d.get()});
	EXPECT_EQ(d->GetDevicesNo(), 0u);

	// messages go both ways through the message layer
	unsigned char hello[] = "hello";
	host->PutCustomMessageInQueue(hello, 5, 255, true);
	b->PutCustomMessageInQueue(hello, 3, 0, true);
	frames(*host, {a.get(), b.get(), c.get()});
	unsigned length = 0;
	unsigned char slot = 9;
	for (CWlanRiruPre* client : {a.get(), b.get(), c.get()})
	{
		unsigned char* p = client->GetCustomMessageInQueue(length, slot);
		ASSERT_NE(p, nullptr);
		EXPECT_EQ(std::string(reinterpret_cast<char*>(p), length), "hello");
	}
	unsigned char* p = host->GetCustomMessageInQueue(length, slot);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(std::string(reinterpret_cast<char*>(p), length), "hel");
	EXPECT_EQ(slot, 1);
}

TEST_F(Wlan, JoiningTakesTheLowestFreeSlotAfterATimeout)
{
	auto host = makeHost();
	auto a = makeClient("127.0.0.2", "a");
	auto b = makeClient("127.0.0.3", "b");
	join(*host, *a);
	join(*host, *b);
	ASSERT_TRUE(host->IsConnected(1));
	// a falls silent: after 15 s the host drops it, b keeps answering pings
	clock.Time += 8000;
	frames(*host, {b.get()});
	clock.Time += 7001;
	frames(*host, {b.get()});
	EXPECT_FALSE(host->IsConnected(0));
	EXPECT_EQ(host->m_devices[0], nullptr);
	EXPECT_TRUE(host->IsConnected(1));
	// a new phone is answered and joins the freed slot 0
	auto c = makeClient("127.0.0.4", "c");
	join(*host, *c);
	EXPECT_TRUE(host->IsConnected(0));
	EXPECT_EQ(c->GetConnectionId(), 1);
	// the host's client silent on its side too: a's client times out its server
	clock.Time += 15001;
	a->update();
	EXPECT_FALSE(a->IsConnected(0));
	EXPECT_EQ(a->GetDevicesNo(), 0u);
}

TEST_F(Wlan, PingsGiveRoundTripTimesToBothSides)
{
	auto host = makeHost();
	auto a = makeClient("127.0.0.2", "a");
	join(*host, *a);
	clock.Time += 1001;
	host->update(); // pings
	clock.Time += 12;
	a->update(); // echoes
	host->update();
	EXPECT_EQ(host->m_roundTrip[0], 12);
	clock.Time += 1001;
	host->update();
	a->update();
	EXPECT_EQ(a->m_roundTrip[0], 12);
	EXPECT_EQ(host->m_pingCounter, 3u); // the first round went out while joining
}

TEST_F(Wlan, ReliableMessagesCrossRealSocketsWithWindowResendAndDuplicates)
{
	auto host = makeHost();
	auto a = makeClient("127.0.0.2", "a");
	join(*host, *a);
	for (int i = 0; i < 33; ++i)
	{
		unsigned char payload[64];
		std::memset(payload, i, sizeof(payload));
		host->PutCustomMessageInQueue(payload, sizeof(payload), 0, true);
	}
	EXPECT_FALSE(host->m_outQueue[0][host->m_outQueue[0].size() - 1].sent);
	a->update();
	clock.Time += 201; // the client's separate acknowledgement
	a->update();
	host->update(); // takes it
	host->update(); // sends the 33rd
	a->update();
	unsigned length = 0;
	unsigned char slot = 0;
	int got = 0;
	while (unsigned char* p = a->GetCustomMessageInQueue(length, slot))
	{
		EXPECT_EQ(length, 64u);
		EXPECT_EQ(p[0], got++);
	}
	EXPECT_EQ(got, 33);

	// unacknowledged: resent after 500 ms, and the copy is processed once
	unsigned char once[] = "once";
	host->PutCustomMessageInQueue(once, 4, 0, true);
	clock.Time += 501;
	host->update();
	a->update();
	EXPECT_NE(a->GetCustomMessageInQueue(length, slot), nullptr);
	EXPECT_EQ(a->GetCustomMessageInQueue(length, slot), nullptr);
	clock.Time += 201;
	a->update();
	host->update();
	EXPECT_EQ(host->m_outQueue[0].size(), 0u);
}

TEST_F(Wlan, SearchingListsEachHostOnceAndDropsThoseThatStopAnswering)
{
	auto a = makeClient("127.0.0.2", "a");
	RawPeer h1("127.0.0.10", 7891), h2("127.0.0.11", 7891), h3("127.0.0.12", 7891);
	ASSERT_TRUE(h1.ok && h2.ok && h3.ok);
	ASSERT_TRUE(a->DiscoverServers());
	h1.sendTo(MpDatagramWriter::discoveryAnswer(0, "one"), "127.0.0.2", 17893);
	h2.sendTo(MpDatagramWriter::discoveryAnswer(0, "one"), "127.0.0.2", 17893); // same name: not twice
	h3.sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.2", 17893); // short answer: no name
	h1.sendTo("junk", "127.0.0.2", 17893);
	h1.sendTo(MpDatagramWriter::discoveryAnswer(0, "one"), "127.0.0.2", 17893); // known: seen again
	a->update(); // all that waits
	ASSERT_EQ(a->GetDevicesNo(), 2u);
	EXPECT_STREQ(a->m_devices[0]->m_name, "one");
	EXPECT_STREQ(a->m_devices[1]->m_name, "");
	EXPECT_EQ(a->m_devices[1]->m_reserved, 0);
	a->UpdateServerDiscoveredList();
	EXPECT_EQ(a->GetDevicesNo(), 2u);
	// the record that moves down into slot 0 is past the walk: it stays once more
	a->UpdateServerDiscoveredList();
	EXPECT_EQ(a->GetDevicesNo(), 1u);
	a->UpdateServerDiscoveredList();
	EXPECT_EQ(a->GetDevicesNo(), 0u);
}

// A phone binds one port: one that went back and searches again comes from an address the host
// answered already, and is answered again each time, until it joins.
TEST_F(Wlan, TheHostAnswersEverySearchAndTakesOnlyRequestsFromAnsweredPhones)
{
	auto host = makeHost("Boss");
	RawPeer phone("127.0.0.2", 17893), stranger("127.0.0.3", 17893);
	stranger.sendTo(MpDatagramWriter::connectionRequest(0, "x"), "127.0.0.1", 7891);
	host->update();
	EXPECT_EQ(host->CountNumDevices(), 0);
	for (int search = 0; search < 3; ++search)
	{
		phone.sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
		host->update();
		EXPECT_EQ(phone.drain(), std::vector<std::string>{MpDatagramWriter::discoveryAnswer(0, "Boss")}) << search;
		clock.Time += CWlanRiruPre::AnswerInterval;
	}
	// one answered entry for it, however often it searched
	int entries = 0;
	for (const sockaddr_in& a : host->m_answered)
		entries += a.sin_port != 0;
	EXPECT_EQ(entries, 1);
	// a cut request: the missing reserved bytes count as 0
	phone.sendTo("", "127.0.0.1", 7891);
	host->update();
	ASSERT_TRUE(host->IsConnected(0));
	EXPECT_EQ(host->m_devices[0]->m_reserved, 0);
	EXPECT_STREQ(host->m_devices[0]->m_name, "");
}

// The menus' way back from the join page ends the search and starts a fresh client on the same
// port: its next search lists the host again.
TEST_F(Wlan, AClientThatGoesBackAndSearchesAgainFindsTheHost)
{
	auto host = makeHost("Boss");
	for (int round = 0; round < 2; ++round)
	{
		clock.Time += 1000;
		auto client = makeClient("127.0.0.2", "a");
		ASSERT_TRUE(client->DiscoverServers());
		frames(*host, {client.get()});
		ASSERT_EQ(client->GetDevicesNo(), 1u) << "search " << round + 1;
		EXPECT_STREQ(client->m_devices[0]->m_name, "Boss");
		// the list's refresh keeps a host that answers every probe, sent once a second
		for (int probe = 0; probe < 3; ++probe)
		{
			clock.Time += 1000;
			client->UpdateServerDiscoveredList();
			ASSERT_TRUE(client->DiscoverServers());
			frames(*host, {client.get()});
			EXPECT_EQ(client->GetDevicesNo(), 1u) << "search " << round + 1 << ", probe " << probe;
		}
	}
	clock.Time += 1000;
	auto client = makeClient("127.0.0.2", "a");
	join(*host, *client);
	EXPECT_EQ(client->GetConnectionId(), 1);
}

// A phone that left the match without the host hearing it (its game killed, or gone back from
// the joining page, which ends its transport from the menus) searches again from the address and
// port of its slot on the host: its search closes that slot, even on a full host, is answered
// at once, and the phone joins again.
TEST_F(Wlan, APhoneThatLeftUnheardIsTakenBackAtItsFirstSearch)
{
	auto host = makeHost("Boss");
	auto a = makeClient("127.0.0.2", "a");
	auto b = makeClient("127.0.0.3", "b");
	auto c = makeClient("127.0.0.4", "c");
	for (CWlanRiruPre* client : {a.get(), b.get(), c.get()})
		join(*host, *client);
	ASSERT_EQ(host->CountNumDevices(), 3);
	ASSERT_TRUE(host->IsConnected(1));
	// b's game ends unheard: no word to the host
	b.reset();
	clock.Time += 10000;
	frames(*host, {a.get(), c.get()});
	ASSERT_TRUE(host->IsConnected(1)) << "not yet timed out";
	auto again = makeClient("127.0.0.3", "b");
	ASSERT_TRUE(again->DiscoverServers());
	frames(*host, {again.get(), a.get(), c.get()});
	EXPECT_FALSE(host->IsConnected(1));
	EXPECT_EQ(host->m_devices[1], nullptr);
	ASSERT_EQ(again->GetDevicesNo(), 1u) << "the host answered its first search";
	EXPECT_STREQ(again->m_devices[0]->m_name, "Boss");
	ASSERT_TRUE(again->Connect(0));
	frames(*host, {again.get(), a.get(), c.get()});
	again->GetConnectionId();
	frames(*host, {again.get(), a.get(), c.get()});
	EXPECT_EQ(again->GetConnectionId(), 2) << "back in its old slot";
	EXPECT_TRUE(host->IsConnected(0) && host->IsConnected(1) && host->IsConnected(2));
}

// The host keeps the phones it answered in the order it answered them, and only those may join. A
// phone that leaves, however it leaves, takes only its own entry with it: one answered before it
// and still on its list page joins after it, whatever order they joined in.
TEST_F(Wlan, APhoneAnsweredBeforeOneThatLeftStillJoins)
{
	const struct
	{
		const char* how;
		int leave; // 0 searches again, 1 falls silent, 2 says so (as the match's disconnect message does)
	} cases[] = {{"searches again", 0}, {"falls silent", 1}, {"says it leaves", 2}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.how);
		auto host = makeHost("Boss");
		auto a = makeClient("127.0.0.2", "a");
		auto b = makeClient("127.0.0.3", "b");
		// both list the host, a answered first
		for (CWlanRiruPre* client : {a.get(), b.get()})
		{
			ASSERT_TRUE(client->DiscoverServers());
			frames(*host, {client});
			ASSERT_EQ(client->GetDevicesNo(), 1u);
		}
		// b joins first, in slot 0, and leaves
		ASSERT_TRUE(b->Connect(0));
		frames(*host, {b.get()});
		b->GetConnectionId();
		frames(*host, {b.get()});
		ASSERT_EQ(b->GetConnectionId(), 1);
		b.reset();
		if (c.leave == 0)
		{
			clock.Time += 2000; // a game started again
			b = makeClient("127.0.0.3", "b");
			ASSERT_TRUE(b->DiscoverServers());
			frames(*host, {b.get()});
			ASSERT_EQ(b->GetDevicesNo(), 1u);
		}
		else if (c.leave == 1)
		{
			clock.Time += CWlanRiruPre::ReceiveTimeout + 1;
			frames(*host, {});
		}
		else
		{
			host->ConnectionClosedWith(0);
			host->RemoveDevice(0);
		}
		ASSERT_FALSE(host->IsConnected(0));
		// a taps Join: its id and a slot
		ASSERT_TRUE(a->Connect(0));
		frames(*host, {a.get()});
		a->GetConnectionId();
		frames(*host, {a.get()});
		EXPECT_EQ(a->GetConnectionId(), 1);
		EXPECT_TRUE(host->IsConnected(0));
		if (b)
		{
			// and b, answered anew, joins beside it
			ASSERT_TRUE(b->Connect(0));
			frames(*host, {a.get(), b.get()});
			b->GetConnectionId();
			frames(*host, {a.get(), b.get()});
			EXPECT_EQ(b->GetConnectionId(), 2);
		}
	}
}

// The host keeps as many answered addresses as it has slots. Once they are all taken, strangers
// that search and never join (or one sender forging its source) must not take the leave to join
// of a phone that has the host listed: the address that searched longest ago goes.
TEST_F(Wlan, APhoneThatListedTheHostJoinsAfterTheAnsweredListFilled)
{
	const struct
	{
		const char* when;
		int before; // strangers that search before a, the rest after it
		bool again; // a searches again, as its list page does every second, after them all
	} cases[] = {{"a searched last but one", Comms::MaxSlots - 1, false},
				 {"a searched first and again since", 0, true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.when);
		auto host = makeHost("Boss");
		auto a = makeClient("127.0.0.2", "a");
		std::vector<std::unique_ptr<RawPeer>> strangers;
		auto strangerSearches = [&] {
			const std::string ip = "127.0.1." + std::to_string(strangers.size() + 1);
			strangers.emplace_back(new RawPeer(ip.c_str(), 17893));
			ASSERT_TRUE(strangers.back()->ok) << ip;
			clock.Time += CWlanRiruPre::AnswerInterval;
			strangers.back()->sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
			host->update();
			ASSERT_EQ(strangers.back()->drain().size(), 1u) << ip << " answered";
		};
		auto aSearches = [&] {
			clock.Time += CWlanRiruPre::AnswerInterval;
			ASSERT_TRUE(a->DiscoverServers());
			frames(*host, {a.get()});
			ASSERT_EQ(a->GetDevicesNo(), 1u);
		};
		for (int i = 0; i < c.before; ++i)
			strangerSearches();
		aSearches();
		for (int i = c.before; i < Comms::MaxSlots - 1; ++i)
			strangerSearches();
		if (c.again)
			aSearches();
		// one more stranger finds the list full
		strangerSearches();
		ASSERT_FALSE(HasFatalFailure());
		// a taps Join
		ASSERT_TRUE(a->Connect(0));
		frames(*host, {a.get()});
		a->GetConnectionId();
		frames(*host, {a.get()});
		EXPECT_TRUE(host->IsConnected(0));
		EXPECT_EQ(a->GetConnectionId(), 1);
	}
}

// A frame reads all that waits: a phone's last message, its search when it comes back, and the
// join of another phone into the slot it left can all arrive in one. The message stays the gone
// phone's: the next in its slot is not taken to have sent it.
TEST_F(Wlan, AMessageOfAPhoneThatLeftIsNotTakenAsTheNextInItsSlot)
{
	auto host = makeHost("Boss");
	auto a = makeClient("127.0.0.2", "a");
	ASSERT_TRUE(a->DiscoverServers());
	frames(*host, {a.get()});
	ASSERT_EQ(a->GetDevicesNo(), 1u);
	auto b = makeClient("127.0.0.3", "b");
	join(*host, *b);
	ASSERT_EQ(b->GetConnectionId(), 1);
	unsigned length = 0;
	unsigned char slot = 0;
	while (host->GetCustomMessageInQueue(length, slot))
	{
	}
	unsigned char last[] = "b's";
	b->PutCustomMessageInQueue(last, 3, 0, true);
	b.reset();
	clock.Time += 2000; // a game started again
	auto again = makeClient("127.0.0.3", "b");
	ASSERT_TRUE(again->DiscoverServers());
	ASSERT_TRUE(a->Connect(0));
	host->update();
	ASSERT_TRUE(host->IsConnected(0)) << "a took slot 0 in the same frame";
	unsigned char* p = host->GetCustomMessageInQueue(length, slot);
	EXPECT_EQ(p, nullptr) << std::string(reinterpret_cast<char*>(p), p ? length : 0) << " from slot " << int(slot);
	// a's own messages are its
	unsigned char mine[] = "a's";
	a->PutCustomMessageInQueue(mine, 3, 0, true);
	host->update();
	p = host->GetCustomMessageInQueue(length, slot);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(std::string(reinterpret_cast<char*>(p), length), "a's");
	EXPECT_EQ(slot, 0);
}

// A sender of small datagrams fills a socket's queue within a second. Each frame reads all that
// waits: a peer's datagram behind 200 others is read within two frames, on the host (behind
// searches), on a joined client (behind another host's answers) and on a searching client.
TEST_F(Wlan, ADatagramBehind200OthersIsReadWithinTwoFrames)
{
	const int Flood = 200;
	auto received = [](CWlanRiruPre& t) {
		unsigned length = 0;
		unsigned char slot = 9;
		unsigned char* p = t.GetCustomMessageInQueue(length, slot);
		return p ? std::string(reinterpret_cast<char*>(p), length) + "@" + std::to_string(slot) : std::string();
	};
	{
		SCOPED_TRACE("the host, behind searches");
		auto host = makeHost("Boss");
		auto a = makeClient("127.0.0.2", "a");
		join(*host, *a);
		RawPeer flood("127.0.0.9", 17893);
		ASSERT_TRUE(flood.ok);
		for (int i = 0; i < Flood; ++i)
			flood.sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
		unsigned char mine[] = "mine";
		a->PutCustomMessageInQueue(mine, 4, 0, true);
		std::string got;
		for (int frame = 0; frame < 2 && got.empty(); ++frame)
		{
			host->update();
			got = received(*host);
		}
		EXPECT_EQ(got, "mine@0");
		EXPECT_EQ(flood.drain().size(), 1u) << "one answer an interval";
	}
	{
		SCOPED_TRACE("a joined client, behind another host's answers");
		auto host = makeHost("Boss");
		auto a = makeClient("127.0.0.2", "a");
		join(*host, *a);
		RawPeer other("127.0.0.9", 7892); // the host holds port 7891 of every address
		ASSERT_TRUE(other.ok);
		for (int i = 0; i < Flood; ++i)
			other.sendTo(MpDatagramWriter::discoveryAnswer(0, "other"), "127.0.0.2", 17893);
		unsigned char yours[] = "yours";
		host->PutCustomMessageInQueue(yours, 5, 0, true);
		std::string got;
		for (int frame = 0; frame < 2 && got.empty(); ++frame)
		{
			a->update();
			got = received(*a);
		}
		EXPECT_EQ(got, "yours@0");
	}
	{
		SCOPED_TRACE("a searching client, behind junk");
		auto a = makeClient("127.0.0.2", "a");
		ASSERT_TRUE(a->DiscoverServers());
		RawPeer junk("127.0.0.9", 7891), host("127.0.0.10", 7891);
		ASSERT_TRUE(junk.ok && host.ok);
		for (int i = 0; i < Flood; ++i)
			junk.sendTo("junk", "127.0.0.2", 17893);
		host.sendTo(MpDatagramWriter::discoveryAnswer(0, "late"), "127.0.0.2", 17893);
		for (int frame = 0; frame < 2 && a->GetDevicesNo() == 0; ++frame)
			a->update();
		ASSERT_EQ(a->GetDevicesNo(), 1u);
		EXPECT_STREQ(a->m_devices[0]->m_name, "late");
	}
}

// A sender faster than the host reads cannot hold a frame: a frame reads at most its bound, and the
// next frame goes on where it stopped. A queue deeper than the bound stands for that sender.
TEST_F(Wlan, AFrameReadsNoMoreThanItsBoundAndTheNextGoesOn)
{
	auto host = makeHost("Boss");
	auto a = makeClient("127.0.0.2", "a");
	join(*host, *a);
	int size = 4 << 20;
	setsockopt(host->m_socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
	socklen_t sizeLength = sizeof(size);
	getsockopt(host->m_socket, SOL_SOCKET, SO_RCVBUF, &size, &sizeLength);
	if (size < (2 << 20))
		GTEST_SKIP() << "a socket here holds " << size << " bytes, no more than a frame reads";
	RawPeer flood("127.0.0.9", 17893);
	ASSERT_TRUE(flood.ok);
	for (int i = 0; i < 2 * CWlanRiruPre::MaxReadsPerFrame - 8; ++i)
		flood.sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
	unsigned char mine[] = "mine";
	a->PutCustomMessageInQueue(mine, 4, 0, true);
	unsigned length = 0;
	unsigned char slot = 9;
	host->update();
	EXPECT_EQ(host->GetCustomMessageInQueue(length, slot), nullptr) << "the first frame stops at its bound";
	host->update();
	unsigned char* p = host->GetCustomMessageInQueue(length, slot);
	ASSERT_NE(p, nullptr) << "the second reads on";
	EXPECT_EQ(std::string(reinterpret_cast<char*>(p), length), "mine");
}

// The menus number the hosts they list and join the entry's slot: a refresh that drops hosts keeps
// the others in order from slot 0, each recognised when it answers again, and the one joined is
// the client's one peer, whichever slot it was listed in.
TEST_F(Wlan, ARefreshKeepsTheListedHostsInOrderFromSlotZero)
{
	auto a = makeClient("127.0.0.2", "a");
	RawPeer h1("127.0.0.10", 7891), h2("127.0.0.11", 7891), h3("127.0.0.12", 7891), h4("127.0.0.13", 7891);
	ASSERT_TRUE(h1.ok && h2.ok && h3.ok && h4.ok);
	auto answer = [](RawPeer& h, const char* name) {
		h.sendTo(MpDatagramWriter::discoveryAnswer(0, name), "127.0.0.2", 17893);
	};
	auto listed = [&a]() {
		std::string s;
		for (unsigned i = 0; i < a->GetDevicesNo(); ++i)
			s += std::string(a->m_devices[i] ? a->m_devices[i]->m_name : "-") + " ";
		return s + "(" + std::to_string(a->CountNumDevices()) + ")";
	};
	ASSERT_TRUE(a->DiscoverServers());
	answer(h1, "one");
	answer(h2, "two");
	answer(h3, "three");
	answer(h4, "four");
	a->update();
	a->UpdateServerDiscoveredList();
	ASSERT_EQ(listed(), "one two three four (4)");
	// one and two stop answering: two, moved down past the walk, stays once more
	answer(h3, "three");
	answer(h4, "four");
	a->update();
	a->UpdateServerDiscoveredList();
	EXPECT_EQ(listed(), "two three four (3)");
	answer(h3, "three");
	answer(h4, "four");
	a->update();
	a->UpdateServerDiscoveredList();
	EXPECT_EQ(listed(), "three four (2)");
	// the second entry is joined: its host is slot 0, the peer it hears
	ASSERT_TRUE(a->Connect(1));
	EXPECT_EQ(h4.drain(), std::vector<std::string>{MpDatagramWriter::connectionRequest(0, "a")});
	EXPECT_TRUE(h3.drain().empty());
	ASSERT_NE(a->m_devices[0], nullptr);
	EXPECT_STREQ(a->m_devices[0]->m_name, "four");
	EXPECT_EQ(a->GetConnectionId(), -1);
	h4.sendTo(MpDatagramWriter::reliable(0, 0, 1, MpDatagramWriter::connectionId(3)), "127.0.0.2", 17893);
	a->update();
	EXPECT_EQ(a->GetConnectionId(), 3);
	EXPECT_TRUE(a->IsConnected(0));
}

// An answer is up to nine times the search it answers: a flood of searches from one address, its
// sender perhaps forged, gets one answer each interval. Other addresses are answered meanwhile, up
// to as many as the host keeps stamps of; none of them makes it forget an address answered lately.
TEST_F(Wlan, AFloodOfSearchesFromOneAddressGetsOneAnswerAnInterval)
{
	auto host = makeHost("Boss");
	RawPeer flooded("127.0.0.2", 17893), phone("127.0.0.3", 17893);
	ASSERT_TRUE(flooded.ok && phone.ok);
	const std::string answer = MpDatagramWriter::discoveryAnswer(0, "Boss");
	size_t sent = 0, back = 0, answers = 0;
	// three seconds of a search every 10 ms, the host reading each
	for (int i = 0; i < 300; ++i)
	{
		const std::string search = MpDatagramWriter::discoveryRequest();
		flooded.sendTo(search, "127.0.0.1", 7891);
		sent += search.size();
		host->update();
		for (const std::string& d : flooded.drain())
		{
			EXPECT_EQ(d, answer);
			back += d.size();
			++answers;
		}
		if (i == 150)
		{
			phone.sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
			host->update();
			EXPECT_EQ(phone.drain(), std::vector<std::string>{answer}) << "another phone is answered";
		}
		clock.Time += 10;
	}
	EXPECT_EQ(answers, 3000u / CWlanRiruPre::AnswerInterval);
	EXPECT_LT(back, sent / 10);

	// as many other addresses as stamps less the flooded one's, within its interval, are
	// answered; one more is not, nor is the flooded one, until the interval is over
	clock.Time += CWlanRiruPre::AnswerInterval;
	flooded.sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
	host->update();
	ASSERT_EQ(flooded.drain().size(), 1u);
	std::vector<std::unique_ptr<RawPeer>> others;
	for (int i = 0; i < CWlanRiruPre::MaxSlots; ++i)
	{
		const std::string ip = "127.0.1." + std::to_string(i + 1);
		others.emplace_back(new RawPeer(ip.c_str(), 17893));
		ASSERT_TRUE(others.back()->ok) << ip;
		others.back()->sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
		host->update();
		EXPECT_EQ(others.back()->drain().size(), i + 1 < CWlanRiruPre::MaxSlots ? 1u : 0u) << ip;
	}
	flooded.sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
	host->update();
	EXPECT_TRUE(flooded.drain().empty());
	clock.Time += CWlanRiruPre::AnswerInterval;
	others.back()->sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
	host->update();
	EXPECT_EQ(others.back()->drain().size(), 1u) << "answered once the interval is over";
}

TEST_F(Wlan, OnlineClientAsksTheServerEvery250msThenJoins)
{
	RawPeer server("127.0.0.1", 7891);
	ASSERT_TRUE(server.ok);
	auto a = makeClient("127.0.0.2", "me", "127.0.0.1");
	ASSERT_TRUE(a->DiscoverServers());
	EXPECT_EQ(server.drain().size(), 1u);
	clock.Time += 250;
	a->update();
	EXPECT_TRUE(server.drain().empty());
	clock.Time += 1;
	a->update();
	EXPECT_EQ(server.drain(), std::vector<std::string>{MpDatagramWriter::discoveryRequest()});
	server.sendTo(MpDatagramWriter::discoveryAnswer(0, "gs"), "127.0.0.2", 17893);
	a->update(); // lists it
	a->update(); // connects at once
	EXPECT_TRUE(a->IsConnected(0));
	EXPECT_EQ(server.drain(), std::vector<std::string>{MpDatagramWriter::connectionRequest(0, "me")});
	// the id request goes out reliably; a stranger's datagram is dropped, the server's behind it read
	EXPECT_EQ(a->GetConnectionId(), -1);
	auto sent = server.drain();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0], MpDatagramWriter::reliable(0, 0, 0, MpDatagramWriter::idRequest()));
	RawPeer stranger("127.0.0.9", 7891);
	stranger.sendTo(MpDatagramWriter::reliable(0, 0, 1, MpDatagramWriter::connectionId(3)), "127.0.0.2", 17893);
	server.sendTo(MpDatagramWriter::reliable(0, 0, 1, MpDatagramWriter::connectionId(2)), "127.0.0.2", 17893);
	a->update();
	EXPECT_EQ(a->GetConnectionId(), 2);
}

// Games sharing one machine bind their client port each on an address of its own.
TEST_F(Wlan, AClientBindsTheLocalAddressTheEnvironmentNames)
{
	const struct
	{
		const char* value;
		const char* bound;
	} cases[] = {{nullptr, "0.0.0.0"}, {"127.0.0.2", "127.0.0.2"}, {"", "0.0.0.0"}, {"127.0.0", "0.0.0.0"},
		{"localhost", "0.0.0.0"}};
	for (const auto& c : cases)
	{
		if (c.value)
			setenv(CWlanRiruPre::LocalAddressVariable, c.value, 1);
		else
			unsetenv(CWlanRiruPre::LocalAddressVariable);
		CWlanRiruPre t(true);
		char text[INET_ADDRSTRLEN] = {};
		inet_ntop(AF_INET, &t.m_clientAddress.sin_addr, text, sizeof(text));
		EXPECT_STREQ(text, c.bound) << (c.value ? c.value : "(unset)");
		EXPECT_EQ(ntohs(t.m_clientAddress.sin_port), CWlanRiruPre::ClientPort);
	}
	// two such games bind the same port side by side
	setenv(CWlanRiruPre::LocalAddressVariable, "127.0.0.2", 1);
	CWlanRiruPre a(true);
	setenv(CWlanRiruPre::LocalAddressVariable, "127.0.0.3", 1);
	CWlanRiruPre b(true);
	unsetenv(CWlanRiruPre::LocalAddressVariable);
	EXPECT_TRUE(a.InitSocket(false));
	EXPECT_TRUE(b.InitSocket(false));
}

TEST_F(Wlan, BroadcastDiscoveryReachesTheHost)
{
	auto host = makeHost();
	auto a = makeClient("127.0.0.2", "a");
	if (!a->DiscoverServers())
	{
		if (kvtest::NetnsRequired())
			FAIL() << "no route for 255.255.255.255 in this namespace, and REQUIRE_NETNS=1 is set";
		GTEST_SKIP() << "no route for 255.255.255.255 in this namespace";
	}
	frames(*host, {a.get()});
	EXPECT_EQ(a->GetDevicesNo(), 1u);
}

TEST_F(Wlan, DisconnectClosesAndEmptiesTheTransport)
{
	auto host = makeHost();
	auto a = makeClient("127.0.0.2", "a");
	join(*host, *a);
	a->Disconnect(0);
	EXPECT_EQ(a->m_socket, -1);
	EXPECT_EQ(a->GetDevicesNo(), 0u);
	EXPECT_FALSE(a->m_established);
	EXPECT_FALSE(a->SendData(reinterpret_cast<unsigned char*>(const_cast<char*>("x")), 1, 0, false));
	// a send to a gone peer or from a closed socket changes nothing else
	EXPECT_FALSE(host->SendData(reinterpret_cast<unsigned char*>(const_cast<char*>("x")), 1, 40, false));
}

TEST_F(Wlan, ASocketAboveTheSelectLimitIsPolledSafely)
{
	rlimit limit;
	getrlimit(RLIMIT_NOFILE, &limit);
	if (limit.rlim_max < 1200)
		GTEST_SKIP() << "descriptors are limited to " << limit.rlim_max;
	limit.rlim_cur = limit.rlim_max;
	setrlimit(RLIMIT_NOFILE, &limit);
	auto host = makeHost("High");
	const int high = fcntl(host->m_socket, F_DUPFD, 1100);
	ASSERT_GE(high, 1100);
	close(host->m_socket);
	host->m_socket = high;
	RawPeer phone("127.0.0.2", 17893);
	phone.sendTo(MpDatagramWriter::discoveryRequest(), "127.0.0.1", 7891);
	host->update();
	EXPECT_EQ(phone.drain(), std::vector<std::string>{MpDatagramWriter::discoveryAnswer(0, "High")});
}

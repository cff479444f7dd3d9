#include "game/net/DeviceDetails.h"
#include "tests/game/support/NetTest.h"
#include "tools/writers/MpDatagramWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvtest::MpDatagramWriter;
using kvtest::RecordingComms;

namespace
{

// A layer with `peers` connected slots and a clock of its own.
class Layer : public ::testing::Test
{
protected:
	void connect(int peers)
	{
		for (int s = 0; s < peers; ++s)
		{
			DeviceDetails* d = DeviceDetails::Create();
			c.AddDevice(d, s, false);
			c.Connected(s);
		}
		c.m_clock = &clock;
	}
	void recv(const std::string& datagram, unsigned char slot = 0)
	{
		std::string copy = datagram;
		c.OnDataRecv(reinterpret_cast<unsigned char*>(&copy[0]), static_cast<unsigned>(copy.size()), slot);
	}
	void sendCustom(const std::string& payload, unsigned char slot, bool reliable = true)
	{
		std::string copy = payload;
		c.PutCustomMessageInQueue(reinterpret_cast<unsigned char*>(&copy[0]), static_cast<unsigned>(copy.size()), slot,
			reliable);
	}
	std::string next()
	{
		unsigned length = 0;
		unsigned char slot = 0;
		unsigned char* p = c.GetCustomMessageInQueue(length, slot);
		return p ? std::string(reinterpret_cast<char*>(p), length) : std::string("<none>");
	}

	kvtest::ManualTimer clock;
	RecordingComms c;
};

} // namespace

TEST_F(Layer, DatagramBytesMatchTheWireLayout)
{
	connect(1);
	// a reliable message acknowledges what came from the peer: 5 and 3 received
	recv(MpDatagramWriter::reliable(3, 0, 0, MpDatagramWriter::startMatch()));
	recv(MpDatagramWriter::reliable(5, 0, 0, MpDatagramWriter::startMatch()));
	c.take();
	sendCustom("hi", 0);
	sendCustom("yo", 0, false);
	const auto sent = c.take();
	ASSERT_EQ(sent.size(), 2u);
	EXPECT_EQ(sent[0].bytes, std::string("\x01"
										 "\x00\x00\x00\x00"
										 "\x05\x00\x00\x00"
										 "\x05\x00\x00\x00"
										 "\x06\x04hi",
								 17));
	EXPECT_TRUE(sent[0].reliable);
	EXPECT_EQ(sent[1].bytes, std::string(13, '\0') + std::string("\x06\x04yo", 4));
	EXPECT_FALSE(sent[1].reliable);
	// the unreliable one used no number
	sendCustom("z", 0);
	EXPECT_EQ(c.take()[0].bytes.substr(1, 4), MpDatagramWriter::le32(1));
}

TEST_F(Layer, WindowHoldsThe33rdMessageUntilAnAcknowledgement)
{
	connect(1);
	for (int i = 0; i < 33; ++i)
		sendCustom(std::string(1, static_cast<char>(i)), 0);
	EXPECT_EQ(c.take().size(), 32u);
	ASSERT_EQ(c.m_outQueue[0].size(), 33u);
	EXPECT_FALSE(c.m_outQueue[0][32].sent);
	c.update();
	EXPECT_TRUE(c.take().empty());
	// the peer acknowledges number 0 (and an unknown 4000000000: no effect)
	recv(MpDatagramWriter::unreliable(MpDatagramWriter::acknowledge(0, 0, 1)));
	recv(MpDatagramWriter::unreliable(MpDatagramWriter::acknowledge(0, 4000000000u, 1)));
	EXPECT_EQ(c.m_outQueue[0].size(), 32u);
	c.update();
	const auto sent = c.take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].bytes.substr(1, 4), MpDatagramWriter::le32(32));
}

TEST_F(Layer, UnacknowledgedMessagesAreResentEvery500ms)
{
	connect(1);
	sendCustom("a", 0);
	c.take();
	for (int round = 0; round < 3; ++round)
	{
		clock.Time += 500;
		c.update();
		EXPECT_TRUE(c.take().empty());
		clock.Time += 1;
		c.update();
		const auto sent = c.take();
		ASSERT_EQ(sent.size(), 1u) << round;
		EXPECT_EQ(sent[0].bytes.substr(13), MpDatagramWriter::custom("a"));
		EXPECT_FALSE(sent[0].reliable);
	}
	// acknowledged inside a reliable message from the peer: gone for good
	recv(MpDatagramWriter::reliable(0, 0, 1, MpDatagramWriter::startMatch()));
	EXPECT_EQ(c.m_outQueue[0].size(), 0u);
}

TEST_F(Layer, AcknowledgementBitsRemoveExactlyTheRecordsTheyNameAndKeepTheOrder)
{
	struct Case
	{
		unsigned firstSeq;
		int queued;
		unsigned ack;
		unsigned bits;
		std::vector<unsigned> left;
	};
	const Case cases[] = {
		// holes: 4, 2 and 0 of 0..5
		{0, 6, 4, 0x15, {1, 3, 5}},
		// bits below the queue's first number and above its last name nothing
		{10, 3, 40, 0x80000001u, {10, 11, 12}},
		{10, 3, 11, 0xFFFFFFFFu, {12}},
		// numbers past 2^32 wrap inside the queue
		{0xFFFFFFFEu, 4, 1, 0xB, {0xFFFFFFFFu}},
	};
	for (const Case& k : cases)
	{
		RecordingComms layer;
		DeviceDetails* d = DeviceDetails::Create();
		layer.AddDevice(d, 0, false);
		layer.Connected(0);
		layer.m_clock = &clock;
		layer.m_nextSeq = k.firstSeq;
		unsigned char payload = 'p';
		for (int i = 0; i < k.queued; ++i)
			layer.PutCustomMessageInQueue(&payload, 1, 0, true);
		std::string ack = MpDatagramWriter::unreliable(MpDatagramWriter::acknowledge(0, k.ack, k.bits));
		layer.OnDataRecv(reinterpret_cast<unsigned char*>(&ack[0]), static_cast<unsigned>(ack.size()), 0);
		std::vector<unsigned> left;
		for (unsigned i = 0; i < layer.m_outQueue[0].size(); ++i)
			left.push_back(layer.m_outQueue[0][i].seq);
		EXPECT_EQ(left, k.left) << "ack " << k.ack << " bits " << k.bits;
	}
}

TEST_F(Layer, SeparateAcknowledgementsOnlyAfter200msAndOnlyWithSomethingToAcknowledge)
{
	connect(1);
	clock.Time += 1000;
	c.update();
	// nothing received yet: no acknowledgement
	EXPECT_TRUE(c.take().empty());
	recv(MpDatagramWriter::reliable(7, 0, 0, MpDatagramWriter::startMatch()));
	recv(MpDatagramWriter::reliable(9, 0, 0, MpDatagramWriter::startMatch()));
	clock.Time += 150;
	sendCustom("x", 0); // carries the acknowledgement itself
	c.take();
	clock.Time += 150;
	c.update();
	EXPECT_TRUE(c.take().empty());
	clock.Time += 51;
	c.update();
	const auto sent = c.take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].bytes, MpDatagramWriter::unreliable(MpDatagramWriter::acknowledge(1, 9, 0x5)));
}

TEST_F(Layer, DuplicatesAreProcessedOnceAndTheReceivedListKeeps32)
{
	connect(1);
	recv(MpDatagramWriter::reliable(40, 0, 0, MpDatagramWriter::custom("first")));
	recv(MpDatagramWriter::reliable(40, 0, 0, MpDatagramWriter::custom("again")));
	EXPECT_EQ(next(), "first");
	EXPECT_EQ(next(), "<none>");
	for (unsigned s = 41; s < 41 + 32; ++s)
		recv(MpDatagramWriter::reliable(s, 0, 0, MpDatagramWriter::startMatch()));
	EXPECT_EQ(c.m_received[0].size(), 32u);
	// 40 fell out of the 32 highest: it is taken as new again
	recv(MpDatagramWriter::reliable(40, 0, 0, MpDatagramWriter::custom("old")));
	EXPECT_EQ(next(), "old");
	EXPECT_EQ(Comms::getAck(c.m_received[0]), 0xFFFFFFFFu);
}

TEST_F(Layer, SequenceNumbersAreSharedAcrossPeersAndCountInEachWindow)
{
	connect(3);
	sendCustom("a", 0);
	for (int i = 0; i < 31; ++i)
		sendCustom("b", 1);
	sendCustom("c", 2);
	sendCustom("a", 0);
	const auto sent = c.take();
	// slot 0 got 0 and then 33; 33 - 0 is past its window
	ASSERT_EQ(sent.size(), 33u);
	EXPECT_EQ(sent.back().slot, 2);
	EXPECT_EQ(sent.back().bytes.substr(1, 4), MpDatagramWriter::le32(32));
	ASSERT_EQ(c.m_outQueue[0].size(), 2u);
	EXPECT_EQ(c.m_outQueue[0][1].seq, 33u);
	EXPECT_FALSE(c.m_outQueue[0][1].sent);
	// slot 255 gives each peer its own copy and number
	sendCustom("all", 255);
	EXPECT_EQ(c.m_nextSeq, 37u);
}

TEST_F(Layer, RingHolds127AndSkipsEveryMessageWhileFull)
{
	connect(1);
	for (unsigned s = 0; s < 127; ++s)
		recv(MpDatagramWriter::reliable(s, 0, 0, MpDatagramWriter::custom(std::to_string(s))));
	EXPECT_TRUE(c.QueueIsFull());
	c.take();
	// skipped whole: not recorded (so resent by the peer), no acknowledgement applied, no echo
	sendCustom("mine", 0);
	recv(MpDatagramWriter::reliable(500, 0, 0, MpDatagramWriter::custom("late")));
	recv(MpDatagramWriter::unreliable(MpDatagramWriter::acknowledge(0, 0, 1)));
	recv(MpDatagramWriter::unreliable(MpDatagramWriter::ping(3, 20)));
	EXPECT_EQ(c.m_lastRecvSeq[0], 126u);
	EXPECT_EQ(c.m_outQueue[0].size(), 1u);
	EXPECT_EQ(c.take().size(), 1u);
	EXPECT_EQ(next(), "0");
	recv(MpDatagramWriter::reliable(500, 0, 0, MpDatagramWriter::custom("late")));
	for (int i = 1; i < 127; ++i)
		EXPECT_EQ(next(), std::to_string(i));
	EXPECT_EQ(next(), "late");
	EXPECT_TRUE(c.QueueIsEmpty());
}

TEST_F(Layer, RequeuedMessagesComeBackLastWithTheirSlot)
{
	connect(2);
	recv(MpDatagramWriter::reliable(0, 0, 0, MpDatagramWriter::custom("one")), 1);
	recv(MpDatagramWriter::reliable(0, 0, 0, MpDatagramWriter::custom("two")), 0);
	unsigned length = 0;
	unsigned char slot = 9;
	unsigned char* p = c.GetCustomMessageInQueue(length, slot);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(slot, 1);
	c.RequeueCustomMessage(p, length, slot);
	EXPECT_EQ(next(), "two");
	p = c.GetCustomMessageInQueue(length, slot);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(std::string(reinterpret_cast<char*>(p), length), "one");
	EXPECT_EQ(slot, 1);
	// a raw entry that is no custom message is consumed without a payload
	unsigned char raw[3] = {5, 1, 2};
	c.QueuePut(raw, 3, 0);
	EXPECT_EQ(c.GetCustomMessageInQueue(length, slot), nullptr);
	EXPECT_TRUE(c.QueueIsEmpty());
}

TEST_F(Layer, PingsMeasureRoundTripsAndIgnoreOldEchoes)
{
	connect(2);
	c.m_isServer = true;
	c.SendPingPachet(0);
	c.SendPingPachet(1);
	c.m_pingCounter = 1;
	auto sent = c.take();
	ASSERT_EQ(sent.size(), 2u);
	EXPECT_EQ(sent[0].bytes, MpDatagramWriter::unreliable(MpDatagramWriter::ping(0, 0)));
	clock.Time += 42;
	recv(MpDatagramWriter::unreliable(MpDatagramWriter::ping(0, 0)), 0);
	EXPECT_EQ(c.m_roundTrip[0], 42);
	c.m_pingCounter = 2;
	recv(MpDatagramWriter::unreliable(MpDatagramWriter::ping(0, 0)), 1);
	EXPECT_EQ(c.m_roundTrip[1], 0);
	EXPECT_TRUE(c.AreAllPingsReceived());

	// a client keeps the time the host measured and echoes the body to slot 0
	RecordingComms client;
	client.AddDevice(DeviceDetails::Create(), 0, false);
	client.Connected(0);
	std::string ping = MpDatagramWriter::unreliable(MpDatagramWriter::ping(7, 33));
	client.OnDataRecv(reinterpret_cast<unsigned char*>(&ping[0]), static_cast<unsigned>(ping.size()), 0);
	EXPECT_EQ(client.m_roundTrip[0], 33);
	sent = client.take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].bytes, ping);
}

TEST_F(Layer, ConnectionIdsAreAskedOnceAndOnlyTakenFromTheServer)
{
	connect(3);
	c.m_isServer = true;
	EXPECT_EQ(c.GetConnectionId(), 0);
	recv(MpDatagramWriter::reliable(0, 0, 0, MpDatagramWriter::idRequest()), 2);
	auto sent = c.take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].slot, 2);
	EXPECT_EQ(sent[0].bytes.substr(13), MpDatagramWriter::connectionId(3));

	RecordingComms client;
	client.AddDevice(DeviceDetails::Create(), 0, false);
	client.AddDevice(DeviceDetails::Create(), 1, false);
	client.Connected(0);
	client.Connected(1);
	EXPECT_EQ(client.GetConnectionId(), -1);
	EXPECT_EQ(client.GetConnectionId(), -1);
	sent = client.take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].bytes.substr(13), MpDatagramWriter::idRequest());
	struct Case
	{
		unsigned char slot;
		unsigned char id;
		int expected;
	} cases[] = {{1, 2, -1}, {0, 4, -1}, {0, 255, -1}, {0, 0, 0}, {0, 3, 3}};
	unsigned seq = 0;
	for (const Case& k : cases)
	{
		std::string m = MpDatagramWriter::reliable(seq++, 0, 0, MpDatagramWriter::connectionId(k.id));
		client.OnDataRecv(reinterpret_cast<unsigned char*>(&m[0]), static_cast<unsigned>(m.size()), k.slot);
		EXPECT_EQ(client.m_connectionId, k.expected) << int(k.slot) << " " << int(k.id);
	}
}

TEST_F(Layer, DatagramsWhoseLengthsRunPastTheirEndAreNotProcessed)
{
	connect(1);
	const std::string ok = MpDatagramWriter::reliable(1, 0, 0, MpDatagramWriter::custom("ok"));
	struct Case
	{
		const char* what;
		std::string datagram;
	} cases[] = {
		{"header cut", MpDatagramWriter::reliable(9, 0, 0, "").substr(0, 10)},
		{"no type byte", MpDatagramWriter::reliable(9, 0, 0, "")},
		{"custom without length byte", MpDatagramWriter::reliable(9, 0, 0, std::string(1, '\x06'))},
		{"custom length past the end", MpDatagramWriter::reliable(9, 0, 0, MpDatagramWriter::customWithLength(30, "short"))},
		{"custom length 0", MpDatagramWriter::reliable(9, 0, 0, MpDatagramWriter::customWithLength(0, "xxxxx"))},
		{"custom length 1", MpDatagramWriter::reliable(9, 0, 0, MpDatagramWriter::customWithLength(1, "xxxxx"))},
		{"ping cut", MpDatagramWriter::reliable(9, 0, 0, MpDatagramWriter::ping(1, 1).substr(0, 5))},
		{"unknown type", MpDatagramWriter::reliable(9, 0, 0, std::string(1, '\x07'))},
		{"second message cut", ok + MpDatagramWriter::reliable(9, 0, 0, MpDatagramWriter::custom("abc")).substr(0, 17)},
	};
	for (const Case& k : cases)
	{
		recv(k.datagram);
		EXPECT_EQ(Comms::exist(c.m_received[0], 9), -1) << k.what;
		EXPECT_LT(c.m_lastRecvSeq[0], 9u) << k.what;
		while (!c.QueueIsEmpty())
			EXPECT_EQ(next(), "ok") << k.what;
	}
	// two whole messages in one datagram are both taken
	recv(MpDatagramWriter::reliable(20, 0, 0, MpDatagramWriter::custom("p")) +
		 MpDatagramWriter::unreliable(MpDatagramWriter::custom("q")));
	EXPECT_EQ(next(), "p");
	EXPECT_EQ(next(), "q");
}

TEST_F(Layer, OversizedCustomPayloadsAreRefused)
{
	connect(1);
	std::string payload(Comms::MaxCustomPayload, 'x');
	sendCustom(payload, 0);
	auto sent = c.take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].bytes.size(), 255u);
	EXPECT_EQ(static_cast<unsigned char>(sent[0].bytes[14]), 242u);
	payload += 'y';
	EXPECT_FALSE(c.PutCustomMessageInQueue(reinterpret_cast<unsigned char*>(&payload[0]),
		static_cast<unsigned>(payload.size()), 0, true));
	EXPECT_TRUE(c.take().empty());
	EXPECT_EQ(c.m_outQueue[0].size(), 1u);
}

namespace
{

// A transport whose send to a peer fails on the given call and removes the
// peer, as a gone peer does.
class FailingComms : public RecordingComms
{
public:
	bool SendData(unsigned char* data, unsigned int length, unsigned char slot, bool reliable) override
	{
		RecordingComms::SendData(data, length, slot, reliable);
		if (--FailIn != 0)
			return true;
		ConnectionClosedWith(slot);
		RemoveDevice(slot);
		return false;
	}
	int FailIn = -1;
};

} // namespace

TEST(LayerSendFailure, APeerRemovedByAFailedSendStopsEveryLoopOverIt)
{
	kvtest::ManualTimer clock;
	FailingComms c;
	c.m_clock = &clock;
	for (int s = 0; s < 2; ++s)
	{
		c.AddDevice(DeviceDetails::Create(), s, false);
		c.Connected(s);
	}
	unsigned char body[] = {MP_MESSAGE_START_MATCH};
	for (int i = 0; i < 5; ++i)
		c.PutMessageInQueue(body, 1, 0, true);
	c.take();
	// the resend pass: the second resend fails and frees the queue under the pass
	clock.Time += 501;
	c.FailIn = 2;
	c.update();
	EXPECT_FALSE(c.IsConnected(0));
	EXPECT_EQ(c.m_outQueue[0].size(), 0u);
	EXPECT_EQ(c.take().size(), 2u);
	// a first send that fails keeps no record for the vanished slot
	c.FailIn = 1;
	c.PutMessageInQueue(body, 1, 1, true);
	EXPECT_EQ(c.m_outQueue[1].size(), 0u);
	EXPECT_EQ(c.m_devices[1], nullptr);
}

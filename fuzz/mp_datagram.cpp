// Datagrams into the message layer of a host and of a client, each with three
// connected peers and a transport that records instead of sending; then frames
// of the layer and the received-message queue drained. Input: a first byte
// (bits 0-1: the peer slot; bit 2: sends fail and remove the peer), then
// datagrams, each a 16-bit little-endian length and its bytes.
// Broken rules abort: a ring entry over 256 bytes, a payload length below 0 or
// over 254, a connection id outside -1..3, a received list over 32.
#include "game/net/Comms.h"
#include "game/net/DeviceDetails.h"
#include "tests/game/support/ManualTimer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

class Recording : public Comms
{
public:
	bool SendData(unsigned char* data, unsigned int length, unsigned char slot, bool) override
	{
		if (length > PacketData::MaxBytes || !data)
			std::abort();
		Sent += length;
		if (FailSends && slot < MaxSlots)
		{
			ConnectionClosedWith(slot);
			RemoveDevice(slot);
			return false;
		}
		return true;
	}
	bool FailSends = false;
	unsigned long Sent = 0;
};

void check(Comms& c)
{
	if (c.GetConnectionId() < -1 || c.GetConnectionId() > 3)
		std::abort();
	for (int s = 0; s < Comms::MaxSlots; ++s)
		if (c.m_received[s].size() > Comms::ReceivedMax)
			std::abort();
	for (int i = 0; i < Comms::RingSize; ++i)
		if (c.m_ringLength[i] > Comms::RingEntrySize)
			std::abort();
}

void drain(Comms& c)
{
	unsigned int length = 0;
	unsigned char slot = 0;
	while (!c.QueueIsEmpty())
	{
		unsigned char* p = c.GetCustomMessageInQueue(length, slot);
		if (p && length > Comms::RingEntrySize - 2)
			std::abort();
		if (p && length)
		{
			volatile unsigned char sink = p[0] ^ p[length - 1];
			(void)sink;
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	const unsigned char slot = data[0] & 3;
	kvtest::ManualTimer timer;
	Recording host, client;
	host.m_isServer = true;
	for (Recording* c : {&host, &client})
	{
		c->m_clock = &timer;
		for (int s = 0; s < 3; ++s)
		{
			c->AddDevice(DeviceDetails::Create(), s, false);
			c->Connected(s);
		}
		c->FailSends = (data[0] & 4) != 0;
		c->GetConnectionId();
	}
	size_t at = 1;
	std::vector<unsigned char> datagram;
	while (at < size)
	{
		size_t n = data[at];
		if (at + 1 < size)
			n |= static_cast<size_t>(data[at + 1]) << 8;
		at += 2;
		if (at > size)
			at = size;
		if (n > size - at)
			n = size - at;
		// an exact-size copy, so that a read past the datagram is caught
		datagram.assign(data + at, data + at + n);
		at += n;
		for (Recording* c : {&host, &client})
		{
			std::vector<unsigned char> copy(datagram);
			c->OnDataRecv(copy.empty() ? nullptr : copy.data(), static_cast<unsigned>(copy.size()), slot);
			check(*c);
			timer.Time += 120;
			c->update();
			if (n & 1)
				drain(*c);
		}
	}
	for (Recording* c : {&host, &client})
	{
		unsigned char payload[8] = {1, 2, 3};
		c->PutCustomMessageInQueue(payload, sizeof(payload), 255, true);
		timer.Time += 600;
		c->update();
		drain(*c);
		check(*c);
	}
	return 0;
}

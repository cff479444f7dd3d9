// Datagrams into the local-network transport's reception, searching (a client)
// and running (the host, or the client once it has joined), from a socket pair
// whose other end the input writes. Input: a first byte (bit 0: host), then
// records, each a source byte (bits 0-2: the sender 127.0.0.2 to .9; bit 3:
// from port 7891 instead of 17893; bit 6: the transport's sends fail; bit 7: a
// client joins the server in slot 0 first), a 16-bit little-endian length and
// the datagram. Broken rules abort: a name over 255 characters, more than
// three records on the host, a device count over 32, an address answered twice.
#include "game/net/CWlanRiruPre.h"
#include "game/net/DeviceDetails.h"
#include "tests/game/support/ManualTimer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// The transport over one end of a socket pair: the senders' addresses come
// from the input, and sends are counted (or fail) instead of leaving.
class PairTransport : public CWlanRiruPre
{
public:
	PairTransport() : CWlanRiruPre(false) {}
	std::deque<sockaddr_in> Sources;
	int SendError = 0;

protected:
	int SendTo(const void*, unsigned int length, const sockaddr_in&) override
	{
		if (length > 64)
			std::abort();
		return SendError;
	}
	long ReceiveFrom(unsigned char* buffer, unsigned int size, sockaddr_in& from) override
	{
		const long n = static_cast<long>(recv(m_socket, buffer, size, MSG_DONTWAIT));
		std::memset(&from, 0, sizeof(from));
		if (n >= 0 && !Sources.empty())
		{
			from = Sources.front();
			Sources.pop_front();
		}
		return n;
	}
};

void check(PairTransport& t)
{
	if (t.GetDevicesNo() > Comms::MaxSlots)
		std::abort();
	if (t.m_isServer && t.CountNumDevices() > CWlanRiruPre::MaxJoined)
		std::abort();
	for (int s = 0; s < Comms::MaxSlots; ++s)
		if (t.m_devices[s] && strnlen(t.m_devices[s]->m_name, DeviceDetails::NameSize) >= DeviceDetails::NameSize)
			std::abort();
	// the answered list holds an address once
	for (int i = 0; i < Comms::MaxSlots; ++i)
		for (int j = i + 1; j < Comms::MaxSlots && t.m_answered[i].sin_port; ++j)
			if (t.m_answered[j].sin_port == t.m_answered[i].sin_port &&
				t.m_answered[j].sin_addr.s_addr == t.m_answered[i].sin_addr.s_addr)
				std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	int pair[2];
	if (socketpair(AF_UNIX, SOCK_DGRAM, 0, pair) != 0)
		return 0;
	kvtest::ManualTimer timer;
	PairTransport t;
	t.m_clock = &timer;
	t.SetLocalDeviceName(const_cast<char*>("Host"));
	t.m_socket = pair[0];
	if (data[0] & 1)
		t.StartServer(false);
	else
	{
		t.StartClient();
		t.m_mode = CWlanRiruPre::MODE_SEARCHING;
	}
	size_t at = 1;
	while (at < size && t.m_socket >= 0)
	{
		const unsigned char source = data[at++];
		size_t n = at < size ? data[at] : 0;
		if (at + 1 < size)
			n |= static_cast<size_t>(data[at + 1]) << 8;
		at = at + 2 < size ? at + 2 : size;
		if (n > size - at)
			n = size - at;
		if (n > CWlanRiruPre::RecvBufferSize)
			n = CWlanRiruPre::RecvBufferSize;
		t.SendError = (source & 0x40) ? ((source & 1) ? EPIPE : EINVAL) : 0;
		if ((source & 0x80) && !t.m_isServer)
			t.Connect(0);
		if (t.m_socket < 0)
			break;
		sockaddr_in from = {};
		from.sin_family = AF_INET;
		from.sin_port = htons((source & 8) ? 7891 : 17893);
		from.sin_addr.s_addr = htonl(0x7F000002u + (source & 7));
		if (send(pair[1], data + at, n, 0) < 0)
			break;
		t.Sources.push_back(from);
		at += n;
		for (int frame = 0; frame < 2 && t.m_socket >= 0; ++frame)
		{
			timer.Time += 300;
			t.update();
			check(t);
		}
	}
	check(t);
	// the transport closes its end when it cleans up
	if (t.m_socket < 0)
		pair[0] = -1;
	t.m_socket = -1;
	if (pair[0] >= 0)
		close(pair[0]);
	close(pair[1]);
	return 0;
}

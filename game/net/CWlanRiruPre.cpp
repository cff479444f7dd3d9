#include "game/net/CWlanRiruPre.h"

#include "engine/core/ruvByteReader.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/net/DeviceDetails.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

const unsigned char TagBytes[4] = {0x29, 0x93, 0x01, 0x00};

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b)
{
	return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// The 16-bit reserved field at p, of which `available` bytes arrived: a short
// datagram's missing bytes count as 0.
unsigned short readReserved(const unsigned char* p, unsigned int available)
{
	unsigned char field[2] = {};
	std::memcpy(field, p, available < 2 ? available : 2);
	return ruv::core::ByteReader(field, sizeof(field)).le16();
}

// the peer is gone; any other send error takes the whole transport down
bool peerGone(int error)
{
	return error == EPIPE || error == ECONNRESET || error == EHOSTUNREACH || error == ENETDOWN || error == ENETUNREACH;
}

} // namespace

CWlanRiruPre::CWlanRiruPre(bool online)
	: m_socket(-1), m_mode(MODE_IDLE), m_batchCount(0), m_batchNext(0)
{
	m_connectionType = online ? NetworkCst::ONLINE : NetworkCst::WIFI;
	Host[0] = 0;
	Port = DefaultPort;
	std::memset(&m_clientAddress, 0, sizeof(m_clientAddress));
	m_clientAddress.sin_family = AF_INET;
	m_clientAddress.sin_addr.s_addr = htonl(INADDR_ANY);
	m_clientAddress.sin_port = htons(ClientPort);
	// a phone has an address of its own; games sharing one machine are each given theirs
	const char* local = std::getenv(LocalAddressVariable);
	if (local && *local && inet_pton(AF_INET, local, &m_clientAddress.sin_addr) != 1)
	{
		logger::error("CWlanRiruPre: %s is no IPv4 address, any is taken\n", LocalAddressVariable);
		m_clientAddress.sin_addr.s_addr = htonl(INADDR_ANY);
	}
	std::memset(m_recvBuffer, 0, sizeof(m_recvBuffer));
	std::memset(m_answered, 0, sizeof(m_answered));
	std::memset(m_answeredTime, 0, sizeof(m_answeredTime));
	std::memset(m_answerStamps, 0, sizeof(m_answerStamps));
}

CWlanRiruPre::~CWlanRiruPre() { CleanUp(); }

bool CWlanRiruPre::InitSocket(bool server)
{
	if (m_socket >= 0)
		return true;
	m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
	// nothing read ahead from an earlier socket belongs to this one
	m_batchCount = m_batchNext = 0;
	if (m_socket < 0)
	{
		logger::error("CWlanRiruPre: socket failed (%s)\n", std::strerror(errno));
		CleanUp();
		return false;
	}
	// reads never wait and sends wait a bounded time: the frame never blocks
	fcntl(m_socket, F_SETFL, fcntl(m_socket, F_GETFL, 0) | O_NONBLOCK);
	sockaddr_in local;
	if (server)
	{
		std::memset(&local, 0, sizeof(local));
		local.sin_family = AF_INET;
		local.sin_addr.s_addr = htonl(INADDR_ANY);
		local.sin_port = htons(Port);
	}
	else
		local = m_clientAddress;
	if (bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0)
	{
		logger::error("CWlanRiruPre: bind to port %u failed (%s)\n", ntohs(local.sin_port), std::strerror(errno));
		CleanUp();
		return false;
	}
	if (!Host[0])
	{
		int on = 1;
		if (setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0)
		{
			CleanUp();
			return false;
		}
	}
	return true;
}

void CWlanRiruPre::CleanUp()
{
	if (m_socket >= 0)
		close(m_socket);
	m_socket = -1;
	m_batchCount = m_batchNext = 0;
	ClearDevicesList();
	m_mode = MODE_IDLE;
	m_established = false;
}

int CWlanRiruPre::SendTo(const void* data, unsigned int length, const sockaddr_in& to)
{
	if (m_socket < 0)
		return EBADF;
	for (int attempt = 0; attempt < 2; ++attempt)
	{
		if (sendto(m_socket, data, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) >= 0)
			return 0;
		const int error = errno ? errno : EIO;
		if (error != EAGAIN && error != EWOULDBLOCK)
			return error;
		// bounded: a socket that stays full fails the send without taking the transport down
		pollfd p = {m_socket, POLLOUT, 0};
		if (attempt || poll(&p, 1, SendWaitMs) <= 0 || !(p.revents & POLLOUT))
			break;
	}
	return EAGAIN;
}

long CWlanRiruPre::ReceiveFrom(unsigned char* buffer, unsigned int size, sockaddr_in& from)
{
	std::memset(&from, 0, sizeof(from));
	if (m_batchNext == m_batchCount)
	{
		// a system call per datagram costs more than the datagram's own work:
		// take what is waiting, up to a batch, in one call
		m_batchCount = m_batchNext = 0;
		mmsghdr messages[RecvBatch];
		iovec parts[RecvBatch];
		std::memset(messages, 0, sizeof(messages));
		std::memset(m_batchFrom, 0, sizeof(m_batchFrom));
		for (int i = 0; i < RecvBatch; ++i)
		{
			parts[i].iov_base = m_batch[i];
			parts[i].iov_len = RecvBufferSize;
			messages[i].msg_hdr.msg_name = &m_batchFrom[i];
			messages[i].msg_hdr.msg_namelen = sizeof(m_batchFrom[i]);
			messages[i].msg_hdr.msg_iov = &parts[i];
			messages[i].msg_hdr.msg_iovlen = 1;
		}
		// never waits: an empty socket answers EAGAIN
		const int n = recvmmsg(m_socket, messages, RecvBatch, MSG_DONTWAIT, nullptr);
		if (n <= 0)
		{
			if (n == 0)
				errno = EAGAIN;
			return -1;
		}
		for (int i = 0; i < n; ++i)
			m_batchLength[i] = messages[i].msg_len;
		m_batchCount = static_cast<unsigned int>(n);
	}
	const unsigned int i = m_batchNext++;
	// a datagram longer than the buffer is cut, as a plain read cuts it
	const unsigned int length = m_batchLength[i] < size ? m_batchLength[i] : size;
	std::memcpy(buffer, m_batch[i], length);
	from = m_batchFrom[i];
	return static_cast<long>(length);
}

bool CWlanRiruPre::IsTag(const unsigned char* data, unsigned int length) const
{
	return length >= 4 && std::memcmp(data, TagBytes, 4) == 0;
}

unsigned int CWlanRiruPre::LocalNameLength() const
{
	return m_localName ? static_cast<unsigned int>(strnlen(m_localName, LocalNameSize - 1)) : 0;
}

DeviceDetails* CWlanRiruPre::NewRecord(const sockaddr_in& from)
{
	DeviceDetails* device = DeviceDetails::Create();
	void* address = CustomAlloc(sizeof(sockaddr_in));
	if (!device || !address)
	{
		DeviceDetails::Destroy(device);
		CustomFree(address);
		return nullptr;
	}
	std::memcpy(address, &from, sizeof(sockaddr_in));
	device->m_address = address;
	return device;
}

void CWlanRiruPre::FreeRecord(DeviceDetails* device)
{
	if (!device)
		return;
	CustomFree(device->m_address);
	DeviceDetails::Destroy(device);
}

bool CWlanRiruPre::DiscoverServers()
{
	m_lastDiscoveryTime = Now();
	if (!InitSocket(false))
		return false;
	sockaddr_in to;
	std::memset(&to, 0, sizeof(to));
	to.sin_family = AF_INET;
	to.sin_port = htons(Port);
	if (!Host[0])
		to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
	else
	{
		addrinfo hints;
		std::memset(&hints, 0, sizeof(hints));
		hints.ai_family = AF_INET;
		hints.ai_socktype = SOCK_DGRAM;
		addrinfo* found = nullptr;
		if (getaddrinfo(Host, nullptr, &hints, &found) != 0 || !found)
		{
			logger::error("CWlanRiruPre: cannot resolve %s\n", Host);
			CleanUp();
			return false;
		}
		to.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
		freeaddrinfo(found);
	}
	if (SendTo(TagBytes, sizeof(TagBytes), to) != 0)
	{
		logger::error("CWlanRiruPre: discovery request failed\n");
		CleanUp();
		return false;
	}
	m_mode = MODE_SEARCHING;
	return true;
}

bool CWlanRiruPre::StartServer(bool announce)
{
	m_isServer = true;
	if (announce)
		InitSocket(true);
	m_mode = MODE_RUNNING;
	std::memset(m_answered, 0, sizeof(m_answered));
	std::memset(m_answeredTime, 0, sizeof(m_answeredTime));
	return true;
}

bool CWlanRiruPre::StartClient()
{
	m_isServer = false;
	return true;
}

bool CWlanRiruPre::SendData(unsigned char* data, unsigned int length, unsigned char slot, bool reliable)
{
	if (slot == AllSlots)
	{
		bool all = true;
		for (unsigned int s = 0; s < MaxSlots; ++s)
			all = SendData(data, length, static_cast<unsigned char>(s), reliable) && all;
		return all;
	}
	if (!IsConnected(slot) || m_socket < 0 || !m_devices[slot] || !m_devices[slot]->m_address)
		return false;
	sockaddr_in to;
	std::memcpy(&to, m_devices[slot]->m_address, sizeof(to));
	const int error = SendTo(data, length, to);
	if (error == 0)
		return true;
	if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)
		return false;
	logger::error("CWlanRiruPre: send to slot %u failed (%s)\n", slot, std::strerror(error));
	if (peerGone(error))
	{
		ConnectionClosedWith(slot);
		RemoveDevice(slot);
	}
	else
		CleanUp();
	return false;
}

char* CWlanRiruPre::GetLocalDeviceName()
{
	if (m_localName && !m_localName[0])
	{
		char name[256] = {};
		if (gethostname(name, sizeof(name) - 1) == 0)
		{
			char* dot = std::strchr(name, '.');
			if (dot)
				*dot = 0;
			CopyLocalName(name);
		}
	}
	return m_localName;
}

void CWlanRiruPre::SetLocalDeviceName(char* name)
{
	if (m_localName && name)
		CopyLocalName(name);
}

bool CWlanRiruPre::Connect(int slot)
{
	if (m_isServer || m_mode != MODE_SEARCHING || slot < 0 || slot >= MaxSlots || !m_devices[slot] ||
		!m_devices[slot]->m_address)
		return false;
	// a joined client's one peer, its flags, times and queues are slot 0's: the chosen server
	// goes there, as the menus put it, or the client would hear another record's address
	MoveDeviceToSlotZero(slot);
	slot = 0;
	m_connecting = true;
	unsigned char request[2 + LocalNameSize] = {};
	request[0] = static_cast<unsigned char>(m_reserved);
	request[1] = static_cast<unsigned char>(m_reserved >> 8);
	const unsigned int nameLength = LocalNameLength();
	std::memcpy(request + 2, m_localName, nameLength);
	sockaddr_in to;
	std::memcpy(&to, m_devices[slot]->m_address, sizeof(to));
	if (SendTo(request, 2 + nameLength, to) != 0)
	{
		logger::error("CWlanRiruPre: connection request failed\n");
		m_connecting = false;
		CleanUp();
		return false;
	}
	Connected(0);
	m_mode = MODE_RUNNING;
	m_lastRecvTime[slot] = Now();
	return true;
}

void CWlanRiruPre::Disconnect(int)
{
	for (unsigned int s = 0; s < m_devicesNo && s < MaxSlots; ++s)
		Comms::Disconnect(static_cast<int>(s));
	if (m_socket >= 0)
		close(m_socket);
	m_socket = -1;
	m_batchCount = m_batchNext = 0;
	for (unsigned int s = 0; s < MaxSlots; ++s)
		RemoveDevice(s);
	m_devicesNo = 0;
}

bool CWlanRiruPre::IsConnectionAvailable() { return true; }

void CWlanRiruPre::RemoveDevice(unsigned int slot)
{
	if (slot >= MaxSlots)
		return;
	if (m_devices[slot] && m_devices[slot]->m_address)
	{
		// The answered list is kept in answer order, not by slot: the entry that goes is this
		// phone's own, so that it is answered anew when it next searches, and no other phone
		// answered and not yet joined loses its leave to join.
		sockaddr_in gone;
		std::memcpy(&gone, m_devices[slot]->m_address, sizeof(gone));
		for (sockaddr_in& entry : m_answered)
			if (entry.sin_port != 0 && sameAddress(entry, gone))
				std::memset(&entry, 0, sizeof(entry));
		CustomFree(m_devices[slot]->m_address);
		m_devices[slot]->m_address = nullptr;
	}
	Comms::RemoveDevice(slot);
}

int CWlanRiruPre::FindDevice(void* address)
{
	if (!address)
		return -1;
	for (unsigned int s = 0; s < m_devicesNo && s < MaxSlots; ++s)
		if (m_devices[s] && m_devices[s]->m_address && std::memcmp(m_devices[s]->m_address, address, sizeof(sockaddr_in)) == 0)
			return static_cast<int>(s);
	return -1;
}

bool CWlanRiruPre::update()
{
	Comms::update();
	const unsigned int now = Now();
	for (unsigned int s = 0; s < MaxSlots; ++s)
	{
		if (m_connected[s] && now - m_lastRecvTime[s] > ReceiveTimeout)
		{
			logger::msg("CWlanRiruPre: slot %u timed out\n", s);
			ConnectionClosedWith(s);
			RemoveDevice(s);
		}
	}
	if (m_isServer && now - m_lastPingTime > PingInterval)
	{
		for (unsigned int s = 0; s < MaxSlots; ++s)
			if (m_connected[s])
				SendPingPachet(static_cast<unsigned char>(s));
		++m_pingCounter;
		m_lastPingTime = now;
	}
	switch (m_mode)
	{
	case MODE_SEARCHING:
		return UpdateSearching();
	case MODE_RUNNING:
		return UpdateRunning();
	default:
		return true;
	}
}

bool CWlanRiruPre::UpdateSearching()
{
	// every answer waiting is read, not one a frame: a host's answer behind other datagrams would
	// wait a frame for each, and a queue filled faster than that drops the answers
	for (int reads = 0; reads < MaxReadsPerFrame; ++reads)
	{
		// a failure below may have closed the socket
		if (m_socket < 0)
			return true;
		sockaddr_in from;
		const long n = ReceiveFrom(m_recvBuffer, sizeof(m_recvBuffer), from);
		if (n < 0)
		{
			if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
				return true;
			logger::error("CWlanRiruPre: reading while searching failed\n");
			CleanUp();
			return false;
		}
		const unsigned int length = static_cast<unsigned int>(n);
		if (!IsTag(m_recvBuffer, length))
			continue;
		const int known = FindDevice(&from);
		if (known >= 0)
		{
			m_seen[known] = true;
			continue;
		}
		DeviceDetails* device = NewRecord(from);
		if (!device)
			continue;
		// a short answer: missing bytes count as 0 and the name is empty
		device->m_reserved = readReserved(m_recvBuffer + 4, length - 4);
		if (length > 6)
			device->SetName(reinterpret_cast<const char*>(m_recvBuffer + 6), length - 6);
		if (!AddDevice(device, -1, false))
		{
			FreeRecord(device);
			continue;
		}
		for (int s = 0; s < MaxSlots; ++s)
			if (m_devices[s] == device)
				m_seen[s] = true;
	}
	return true;
}

bool CWlanRiruPre::UpdateRunning()
{
	// Every datagram waiting is read, whatever it was: a frame that ended at a search, a stranger's
	// datagram or a join would leave the players' messages behind a datagram a frame, and a sender
	// of a few hundred a second would fill the queue until theirs were dropped.
	int failedReads = 0;
	for (int reads = 0; reads < MaxReadsPerFrame; ++reads)
	{
		// a failure inside the loop may have closed the socket
		if (m_socket < 0)
			return true;
		sockaddr_in from;
		const long n = ReceiveFrom(m_recvBuffer, sizeof(m_recvBuffer), from);
		if (n < 0)
		{
			if (errno == EAGAIN || errno == EWOULDBLOCK)
				return true;
			// a failed read is skipped; a socket that keeps failing ends the frame
			if (++failedReads >= MaxFailedReads)
				return true;
			continue;
		}
		failedReads = 0;
		const unsigned int length = static_cast<unsigned int>(n);
		const unsigned int now = Now();
		int match = -1;
		for (unsigned int s = 0; s < MaxSlots && match < 0; ++s)
		{
			if (m_connected[s] && m_devices[s] && m_devices[s]->m_address)
			{
				sockaddr_in known;
				std::memcpy(&known, m_devices[s]->m_address, sizeof(known));
				if (sameAddress(known, from))
					match = static_cast<int>(s);
			}
		}
		// A search is never match traffic (no message starts with the tag's first byte): a phone
		// that searches has left the match unheard (its game was killed, or it went back from the
		// joining page), and taken as its slot's traffic each search would keep the slot from
		// timing out and go unanswered. The slot is closed and the search answered as any other.
		if (match >= 0 && m_isServer && IsTag(m_recvBuffer, length))
		{
			logger::msg("CWlanRiruPre: slot %d searches again: out of the match\n", match);
			ConnectionClosedWith(static_cast<unsigned int>(match));
			RemoveDevice(static_cast<unsigned int>(match));
			match = -1;
		}
		if (match >= 0)
		{
			m_lastRecvTime[match] = now;
			OnDataRecv(m_recvBuffer, length, static_cast<unsigned char>(match));
		}
		// a client hears only its server: anything else is dropped
		else if (m_isServer)
			OnHostDatagram(from, length, now);
	}
	return true;
}

void CWlanRiruPre::OnHostDatagram(const sockaddr_in& from, unsigned int length, unsigned int now)
{
	if (CountNumDevices() >= MaxJoined)
		return;
	int answered = -1;
	for (int i = 0; i < MaxSlots && answered < 0; ++i)
		if (m_answered[i].sin_port != 0 && sameAddress(m_answered[i], from))
			answered = i;
	// Every search of a device outside the match is answered (at most once an interval),
	// however often it searched before: a phone binds one port, so one that went back and
	// searches anew comes from an address answered already, and a search answered once would
	// keep the host out of its list for good.
	if (IsTag(m_recvBuffer, length))
	{
		// a phone that still searches is on its list page and may yet join: its entry is kept young
		if (answered >= 0)
			m_answeredTime[answered] = now;
		AnswerDiscovery(from, answered < 0);
		return;
	}
	// anything else from a device that was never answered is ignored
	if (answered < 0)
		return;
	// a connection request
	int slot = 0;
	while (slot < MaxSlots && m_connected[slot])
		++slot;
	if (slot == MaxSlots)
		return;
	DeviceDetails* device = NewRecord(from);
	if (!device)
		return;
	device->m_reserved = readReserved(m_recvBuffer, length);
	if (AddDevice(device, slot, false))
		Connected(slot);
	else
		FreeRecord(device);
	m_lastRecvTime[slot] = now;
}

int CWlanRiruPre::AnswerStamp(const sockaddr_in& to, unsigned int now) const
{
	int reusable = -1;
	for (int i = 0; i < MaxSlots; ++i)
	{
		if (m_answerStamps[i].to.sin_port != 0 && sameAddress(m_answerStamps[i].to, to))
			return i;
		if (reusable < 0 && (m_answerStamps[i].to.sin_port == 0 || now - m_answerStamps[i].time >= AnswerInterval))
			reusable = i;
	}
	return reusable;
}

void CWlanRiruPre::AnswerDiscovery(const sockaddr_in& from, bool remember)
{
	// An answer is up to nine times the search: answered each time, a flood of searches with a
	// forged sender would be reflected, grown, onto that address. An address gets one answer an
	// interval (a sooner search was answered already); while every stamp holds another address
	// answered within the interval nothing more is answered, so no address's stamp goes early.
	const unsigned int now = Now();
	const int stamp = AnswerStamp(from, now);
	if (stamp < 0)
		return;
	const bool answeredLately = m_answerStamps[stamp].to.sin_port != 0 && sameAddress(m_answerStamps[stamp].to, from) &&
		now - m_answerStamps[stamp].time < AnswerInterval;
	if (!answeredLately)
	{
		unsigned char answer[4 + 2 + LocalNameSize];
		std::memcpy(answer, TagBytes, 4);
		answer[4] = static_cast<unsigned char>(m_reserved);
		answer[5] = static_cast<unsigned char>(m_reserved >> 8);
		const unsigned int nameLength = LocalNameLength();
		std::memcpy(answer + 6, m_localName, nameLength);
		const int error = SendTo(answer, 6 + nameLength, from);
		if (error != 0 && error != EAGAIN)
		{
			logger::error("CWlanRiruPre: discovery answer failed (%s)\n", std::strerror(error));
			CleanUp();
			return;
		}
		m_answerStamps[stamp].to = from;
		m_answerStamps[stamp].time = now;
	}
	if (!remember)
		return;
	// A full list loses the address that searched longest ago, never the one filled last: that
	// one was a phone that may have the host listed, and every new searcher (or one sender
	// forging its source) would take its leave to join.
	int entry = 0;
	for (int i = 0; i < MaxSlots; ++i)
	{
		if (m_answered[i].sin_port == 0)
		{
			entry = i;
			break;
		}
		if (now - m_answeredTime[i] > now - m_answeredTime[entry])
			entry = i;
	}
	m_answered[entry] = from;
	m_answeredTime[entry] = now;
}

#include "game/net/Comms.h"

#include "engine/core/ruvByteReader.h"
#include "engine/device/VezirariDevice.h"
#include "engine/os/ITimer.h"
#include "engine/os/os.h"
#include "game/app/Application.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/net/DeviceDetails.h"

#include <cstring>
#include <sys/time.h>

const unsigned int MP_MESSAGES_LENGTHS[7] = {0, 9, 13, 1, 2, 1, 0};

namespace
{

void writeLE32(unsigned char* p, unsigned int v)
{
	p[0] = static_cast<unsigned char>(v);
	p[1] = static_cast<unsigned char>(v >> 8);
	p[2] = static_cast<unsigned char>(v >> 16);
	p[3] = static_cast<unsigned char>(v >> 24);
}

} // namespace

unsigned int OS_GetTime()
{
	timeval tv;
	gettimeofday(&tv, nullptr);
	return static_cast<unsigned int>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
}

Comms::Comms()
	: m_clock(nullptr), m_devicesNo(0), m_connectedNo(0), m_connectionType(NetworkCst::WIFI), m_isServer(false),
	  m_connecting(false), m_established(false), m_failed(false),
	  m_localName(static_cast<char*>(CustomAlloc(LocalNameSize))), m_clientCount(0), m_iterator(0), m_peerFound(false),
	  m_joined(false), m_nextSeq(0), m_pingCounter(0), m_lastPingTime(0), m_lastDiscoveryTime(0), m_connectionId(-1),
	  m_idRequested(false), m_readIndex(0), m_writeIndex(0), Port(0), m_gameTag(GameTag), m_reserved(0)
{
	for (int i = 0; i < MaxSlots; ++i)
	{
		m_devices[i] = nullptr;
		m_connected[i] = false;
		m_seen[i] = false;
		m_lastRecvSeq[i] = 0;
		m_lastRecvTime[i] = 0;
		m_lastAckTime[i] = 0;
		m_roundTrip[i] = 0;
		m_pingSentTime[i] = 0;
		m_slotGeneration[i] = 0;
	}
	std::memset(m_clients, 0, sizeof(m_clients));
	std::memset(m_ringSlot, 0, sizeof(m_ringSlot));
	std::memset(m_ringLength, 0, sizeof(m_ringLength));
	std::memset(m_ringGeneration, 0, sizeof(m_ringGeneration));
	std::memset(m_ring, 0, sizeof(m_ring));
	std::memset(Host, 0, sizeof(Host));
}

Comms::~Comms()
{
	// the transports clear the list first; a bare layer must not leak its records
	for (int i = 0; i < MaxSlots; ++i)
		Comms::RemoveDevice(i);
	CustomFree(m_localName);
}

unsigned int Comms::Now() const
{
	if (m_clock)
		return m_clock->getRealTime();
	Application* app = Application::s_instance;
	if (app && app->GetDevice() && app->GetDevice()->getTimer())
		return app->GetDevice()->getTimer()->getRealTime();
	return ruv::os::Timer::getRealTime();
}

void Comms::CopyLocalName(const char* text)
{
	if (!m_localName)
		return;
	const size_t n = text ? strnlen(text, LocalNameSize - 1) : 0;
	if (n)
		std::memcpy(m_localName, text, n);
	m_localName[n] = 0;
}

bool Comms::update()
{
	const unsigned int now = Now();
	for (unsigned char s = 0; s < MaxSlots; ++s)
	{
		if (!m_connected[s])
			continue;
		SendMessageFromQueue(m_outQueue[s]);
		if (!m_connected[s])
			continue;
		if (now - m_lastAckTime[s] > AckDelay)
		{
			SendMessageAcknowledge(m_received[s], s);
			m_lastAckTime[s] = now;
		}
	}
	// online: ask the game server until it answers, then join it
	if (Host[0] && m_connectedNo == 0)
	{
		if (m_devicesNo)
		{
			Connect(0);
			return true;
		}
		if (!m_connecting && !m_established && Now() - m_lastDiscoveryTime > AutoConnectDelay)
			DiscoverServers();
	}
	return true;
}

bool Comms::DiscoverServers() { return true; }
bool Comms::StartServer(bool) { return true; }
bool Comms::StartClient() { return true; }
bool Comms::SendData(unsigned char*, unsigned int, unsigned char, bool) { return true; }
char* Comms::GetLocalDeviceName() { return m_localName; }
void Comms::SetLocalDeviceName(char*) {}
bool Comms::Connect(int) { return true; }
bool Comms::Connect(char*) { return true; }
bool Comms::IsConnectionAvailable() { return true; }
bool Comms::IsActive() { return true; }
bool Comms::GetPowerState() { return true; }
void Comms::SetPowerState(bool) {}
void Comms::StartUnblockingConnect(int) {}
bool Comms::UpdateUnblockingConnect() { return true; }
bool Comms::IsUnblockingConnectError() { return false; }

// ---------------------------------------------------------------- sending

void Comms::PutMessageInQueue(unsigned char* body, unsigned int length, unsigned char slot, bool reliable)
{
	if (slot == AllSlots)
	{
		// the count is read again each round: a failed send may shrink the list
		for (unsigned int s = 0; s < m_devicesNo && s < MaxSlots; ++s)
			PutMessageInQueue(body, length, static_cast<unsigned char>(s), reliable);
		return;
	}
	if (!IsConnected(slot))
		return;
	// a record holds the whole message in 255 bytes
	if (!body || length == 0 || length > PacketData::MaxBytes - HeaderSize)
	{
		logger::error("Comms: message of %u bytes refused\n", length);
		return;
	}
	if (!reliable)
	{
		unsigned char datagram[PacketData::MaxBytes] = {};
		std::memcpy(datagram + HeaderSize, body, length);
		SendData(datagram, length + HeaderSize, slot, false);
		return;
	}
	const unsigned int now = Now();
	m_lastAckTime[slot] = now;
	PacketData record;
	std::memset(&record, 0, sizeof(record));
	record.seq = m_nextSeq;
	record.time = now;
	record.length = length + HeaderSize;
	record.slot = slot;
	record.bytes[0] = 1;
	writeLE32(record.bytes + 1, m_nextSeq);
	writeLE32(record.bytes + 5, m_lastRecvSeq[slot]);
	writeLE32(record.bytes + 9, getAck(m_received[slot]));
	std::memcpy(record.bytes + HeaderSize, body, length);
	++m_nextSeq;

	ruv::core::array<PacketData>& queue = m_outQueue[slot];
	if (queue.size() == 0 || record.seq - queue[0].seq <= Window - 1)
	{
		const unsigned int generation = m_slotGeneration[slot];
		record.sent = true;
		SendData(record.bytes, record.length, slot, true);
		// the failed send removed the peer: its queue is gone
		if (generation != m_slotGeneration[slot] || !IsConnected(slot))
			return;
	}
	queue.push_back(record);
}

bool Comms::PutCustomMessageInQueue(unsigned char* payload, unsigned int length, unsigned char slot, bool reliable)
{
	// the length byte and a record of 255 bytes bound the payload
	if (length > MaxCustomPayload || (length && !payload))
	{
		logger::error("Comms: custom message of %u bytes refused\n", length);
		return false;
	}
	unsigned char body[PacketData::MaxBytes];
	body[0] = MP_MESSAGE_CUSTOM;
	body[1] = static_cast<unsigned char>(length + 2);
	if (length)
		std::memcpy(body + 2, payload, length);
	PutMessageInQueue(body, length + 2, slot, reliable);
	return true;
}

void Comms::SendPingPachet(unsigned char slot)
{
	if (slot >= MaxSlots)
		return;
	m_pingSentTime[slot] = Now();
	unsigned char body[9];
	body[0] = MP_MESSAGE_PING;
	writeLE32(body + 1, m_pingCounter);
	writeLE32(body + 5, static_cast<unsigned int>(m_roundTrip[slot]));
	PutMessageInQueue(body, sizeof(body), slot, false);
}

void Comms::SendMessageFromQueue(ruv::core::array<PacketData>& queue)
{
	if (queue.size() == 0)
		return;
	const unsigned char slot = queue[0].slot;
	if (slot >= MaxSlots)
		return;
	const unsigned int generation = m_slotGeneration[slot];
	for (unsigned int i = 0; i < queue.size(); ++i)
	{
		PacketData& record = queue[i];
		const unsigned int now = Now();
		bool send = false;
		if (record.sent)
			send = now - record.time > ResendDelay;
		else if (record.seq - queue[0].seq <= Window - 1)
		{
			record.sent = true;
			send = true;
		}
		if (!send)
			continue;
		record.time = now;
		SendData(record.bytes, record.length, record.slot, false);
		// a failed send may have removed the peer and freed this queue
		if (generation != m_slotGeneration[slot] || !IsConnected(slot))
			return;
	}
}

void Comms::SendMessageAcknowledge(ruv::core::array<PacketInfo>& received, unsigned char slot)
{
	if (received.size() == 0 || slot >= MaxSlots)
		return;
	unsigned char datagram[26] = {};
	datagram[HeaderSize] = MP_MESSAGE_ACKNOWLEDGE;
	writeLE32(datagram + 14, m_nextSeq);
	writeLE32(datagram + 18, m_lastRecvSeq[slot]);
	writeLE32(datagram + 22, getAck(received));
	SendData(datagram, sizeof(datagram), slot, false);
}

unsigned int Comms::getAck(const ruv::core::array<PacketInfo>& received)
{
	const unsigned int n = received.size();
	if (n == 0)
		return 0;
	const unsigned int last = received[n - 1].seq;
	unsigned int bits = 0;
	for (unsigned int i = 0; i < n; ++i)
	{
		const unsigned int d = last - received[i].seq;
		if (d <= 31)
			bits |= 1u << d;
	}
	return bits;
}

// ---------------------------------------------------------------- receiving

void Comms::ApplyAck(unsigned char slot, unsigned int ack, unsigned int bits)
{
	ruv::core::array<PacketData>& queue = m_outQueue[slot];
	const unsigned int n = queue.size();
	if (n == 0 || bits == 0)
		return;
	// A queue in increasing order (unless its numbers wrapped past 2^32) holds
	// every acknowledged number it has at or below its last one: one pass that
	// keeps the rest in order, instead of a search and a shift per bit.
	if (queue[0].seq <= queue[n - 1].seq)
	{
		unsigned int kept = 0;
		for (unsigned int i = 0; i < n; ++i)
		{
			const unsigned int d = ack - queue[i].seq;
			if (d <= 31 && (bits & (1u << d)))
				continue;
			if (kept != i)
				queue[kept] = queue[i];
			++kept;
		}
		queue.set_used(kept);
		return;
	}
	for (unsigned int k = 0; k < 32 && queue.size(); ++k)
	{
		if (!(bits & (1u << k)))
			continue;
		const unsigned int seq = ack - k;
		if (seq <= queue[queue.size() - 1].seq)
			remove(queue, static_cast<int>(seq));
	}
}

bool Comms::OnDataRecv(unsigned char* datagram, unsigned int length, unsigned char slot)
{
	if (!datagram || slot >= MaxSlots)
		return true;
	const unsigned int generation = m_slotGeneration[slot];
	ruv::core::ByteReader in(datagram, length);
	while (in.left())
	{
		// every declared length is checked against the datagram: a message that
		// runs past its end ends the parsing
		const size_t start = in.pos();
		const unsigned char reliable = in.u8();
		const unsigned int seq = in.le32();
		const unsigned int ack = in.le32();
		const unsigned int bits = in.le32();
		const unsigned char type = in.u8();
		if (!in.ok() || type < MP_MESSAGE_PING || type > MP_MESSAGE_CUSTOM)
			return true;
		unsigned int bodyLength = MP_MESSAGES_LENGTHS[type];
		if (type == MP_MESSAGE_CUSTOM)
		{
			bodyLength = in.u8();
			// the type and length bytes are part of the length
			if (!in.ok() || bodyLength < 2)
				return true;
		}
		const unsigned char* body = datagram + start + HeaderSize;
		if (!in.seek(start + HeaderSize + bodyLength))
			return true;

		if (QueueIsFull())
			continue;
		if (reliable)
		{
			if (seq > m_lastRecvSeq[slot])
				m_lastRecvSeq[slot] = seq;
			PacketInfo info = {seq};
			if (insertSorted(m_received[slot], info) < 0)
				continue; // a duplicate
			if (m_received[slot].size() > ReceivedMax)
				m_received[slot].erase(0);
			ApplyAck(slot, ack, bits);
		}
		ruv::core::ByteReader fields(body + 1, bodyLength - 1);
		switch (type)
		{
		case MP_MESSAGE_PING:
		{
			const unsigned int counter = fields.le32();
			const int roundTrip = static_cast<int>(fields.le32());
			if (!m_isServer)
			{
				m_roundTrip[0] = roundTrip;
				unsigned char echo[9];
				std::memcpy(echo, body, sizeof(echo));
				PutMessageInQueue(echo, sizeof(echo), 0, false);
			}
			else if (counter == m_pingCounter - 1)
				m_roundTrip[slot] = static_cast<int>(Now() - m_pingSentTime[slot]);
			break;
		}
		case MP_MESSAGE_ACKNOWLEDGE:
		{
			fields.le32(); // the sender's next number: not used
			const unsigned int acked = fields.le32();
			ApplyAck(slot, acked, fields.le32());
			break;
		}
		case MP_MESSAGE_CONNECTION_ID_REQUEST:
		{
			unsigned char reply[2] = {MP_MESSAGE_CONNECTION_ID, static_cast<unsigned char>(m_isServer ? slot + 1 : 0)};
			PutMessageInQueue(reply, sizeof(reply), slot, true);
			break;
		}
		case MP_MESSAGE_CONNECTION_ID:
		{
			const unsigned char id = fields.u8();
			// only the server numbers a client, and only as a player 0 to 3
			if (!m_isServer && slot == 0 && id <= 3)
				m_connectionId = id;
			else
				logger::error("Comms: connection id %u from slot %u ignored\n", id, slot);
			break;
		}
		case MP_MESSAGE_START_MATCH:
			break;
		case MP_MESSAGE_CUSTOM:
			RingPut(body, bodyLength, slot);
			break;
		}
		// a reply whose send failed removed the peer: the rest is not its any more
		if (generation != m_slotGeneration[slot])
			return true;
	}
	return true;
}

int Comms::insertSorted(ruv::core::array<PacketInfo>& received, PacketInfo info)
{
	const unsigned int n = received.size();
	if (n == 0 || info.seq > received[n - 1].seq)
	{
		received.push_back(info);
		return static_cast<int>(n);
	}
	for (unsigned int i = 0; i < n; ++i)
	{
		if (received[i].seq == info.seq)
			return -1;
		if (received[i].seq > info.seq)
		{
			received.insert(info, i);
			return static_cast<int>(i);
		}
	}
	return -1;
}

int Comms::exist(const ruv::core::array<PacketInfo>& received, int seq)
{
	const unsigned int n = received.size();
	if (n == 0 || static_cast<unsigned int>(seq) > received[n - 1].seq)
		return -1;
	for (unsigned int i = 0; i < n; ++i)
		if (received[i].seq == static_cast<unsigned int>(seq))
			return static_cast<int>(i);
	return -1;
}

int Comms::exist(const ruv::core::array<PacketData>& queue, int seq)
{
	const unsigned int n = queue.size();
	if (n == 0 || static_cast<unsigned int>(seq) > queue[n - 1].seq)
		return -1;
	for (unsigned int i = 0; i < n; ++i)
		if (queue[i].seq == static_cast<unsigned int>(seq))
			return static_cast<int>(i);
	return -1;
}

int Comms::remove(ruv::core::array<PacketData>& queue, int seq)
{
	const int i = exist(queue, seq);
	if (i >= 0)
		queue.erase(static_cast<unsigned int>(i));
	return i;
}

// ---------------------------------------------------------------- ring

bool Comms::RingPut(const unsigned char* data, unsigned int length, unsigned char slot)
{
	if (QueueIsFull())
		return false;
	const unsigned int n = length < RingEntrySize ? length : RingEntrySize;
	if (n)
		std::memcpy(m_ring[m_writeIndex], data, n);
	m_ringLength[m_writeIndex] = n;
	m_ringSlot[m_writeIndex] = slot;
	m_ringGeneration[m_writeIndex] = slot < MaxSlots ? m_slotGeneration[slot] : 0;
	m_writeIndex = (m_writeIndex + 1) % RingSize;
	return true;
}

unsigned char* Comms::GetCustomMessageInQueue(unsigned int& length, unsigned char& slot)
{
	if (QueueIsEmpty())
		return nullptr;
	unsigned char* entry = m_ring[m_readIndex];
	length = m_ringLength[m_readIndex];
	slot = m_ringSlot[m_readIndex];
	const bool stale = slot < MaxSlots && m_ringGeneration[m_readIndex] != m_slotGeneration[slot];
	m_readIndex = (m_readIndex + 1) % RingSize;
	// the peer that sent it has left the slot, which may be another's by now
	if (stale)
		return nullptr;
	if (length >= 2 && entry[0] == MP_MESSAGE_CUSTOM)
	{
		length -= 2;
		return entry + 2;
	}
	return nullptr;
}

void Comms::RequeueCustomMessage(unsigned char* payload, unsigned int length, unsigned char slot)
{
	if (length && !payload)
		return;
	unsigned char entry[RingEntrySize];
	entry[0] = MP_MESSAGE_CUSTOM;
	entry[1] = static_cast<unsigned char>(length + 2);
	const unsigned int n = length < RingEntrySize - 2 ? length : RingEntrySize - 2;
	// the payload may be the very ring entry it came from
	if (n)
		std::memmove(entry + 2, payload, n);
	RingPut(entry, n + 2, slot);
}

bool Comms::QueuePut(unsigned char* data, unsigned int length, unsigned char slot)
{
	if (length && !data)
		return false;
	return RingPut(data, length, slot);
}

unsigned char* Comms::QueueGet(unsigned int& length, unsigned char& slot)
{
	if (QueueIsEmpty())
		return nullptr;
	unsigned char* entry = m_ring[m_readIndex];
	length = m_ringLength[m_readIndex];
	slot = m_ringSlot[m_readIndex];
	m_readIndex = (m_readIndex + 1) % RingSize;
	return entry;
}

// ---------------------------------------------------------------- ids and pings

int Comms::GetConnectionId()
{
	if (m_connectionId != -1)
		return m_connectionId;
	if (m_isServer)
	{
		m_connectionId = 0;
		return 0;
	}
	if (m_established && !m_idRequested)
	{
		m_idRequested = true;
		unsigned char request = MP_MESSAGE_CONNECTION_ID_REQUEST;
		PutMessageInQueue(&request, 1, 0, true);
	}
	return -1;
}

bool Comms::AreAllPingsReceived() const
{
	for (unsigned int s = 0; s < m_connectedNo && s < MaxSlots; ++s)
		if (m_connected[s] && m_roundTrip[s] < 0)
			return false;
	return true;
}

// ---------------------------------------------------------------- peer list

bool Comms::AddDevice(DeviceDetails* device, int slot, bool replace)
{
	// only slots 0 to 31 exist (-1: the next one)
	if (!device || slot < -1 || slot >= MaxSlots)
		return false;
	int target = slot;
	bool named = false;
	if (device->m_name[0])
	{
		for (int i = 0; i < MaxSlots; ++i)
		{
			if (!m_devices[i] || m_devices[i] == device || std::strcmp(m_devices[i]->m_name, device->m_name) != 0)
				continue;
			if (!replace)
				return false;
			RemoveDevice(i);
			target = i;
			named = true;
			break;
		}
	}
	if (!named && target == -1)
	{
		if (m_devicesNo > 30)
			return false;
		target = static_cast<int>(m_devicesNo);
	}
	// a record stored over another would leak it and its address
	if (m_devices[target] && m_devices[target] != device)
		RemoveDevice(target);
	if (m_devicesNo <= static_cast<unsigned int>(target))
		m_devicesNo = target + 1;
	m_devices[target] = device;
	return true;
}

void Comms::RemoveDevice(unsigned int slot)
{
	if (slot >= MaxSlots || !m_devices[slot])
		return;
	DeviceDetails::Destroy(m_devices[slot]);
	m_devices[slot] = nullptr;
	m_received[slot].clear();
	m_outQueue[slot].clear();
	++m_slotGeneration[slot];
	m_lastRecvTime[slot] = 0;
	m_pingSentTime[slot] = 0;
	m_lastRecvSeq[slot] = 0;
	m_roundTrip[slot] = 0;
	while (m_devicesNo && !m_devices[m_devicesNo - 1])
		--m_devicesNo;
}

void Comms::ClearDevicesList()
{
	for (unsigned int i = 0; i < MaxSlots; ++i)
		RemoveDevice(i);
	m_devicesNo = 0;
}

void Comms::RemoveUnconnectedDevices()
{
	for (unsigned int i = 0; i < MaxSlots; ++i)
		if (!m_connected[i])
			RemoveDevice(i);
}

void Comms::RemoveHolesInDevicesList()
{
	unsigned int count = 0;
	int firstEmpty = -1;
	for (int i = 0; i < MaxSlots; ++i)
	{
		if (!m_devices[i])
		{
			if (firstEmpty < 0)
				firstEmpty = i;
			continue;
		}
		if (firstEmpty < 0)
		{
			++count;
			continue;
		}
		m_devices[firstEmpty] = m_devices[i];
		m_devices[i] = nullptr;
		m_devicesNo = firstEmpty + 1;
		return;
	}
	m_devicesNo = count;
}

void Comms::UpdateServerDiscoveredList()
{
	for (unsigned int s = 0; s < MaxSlots; ++s)
	{
		if (m_devices[s] && !m_seen[s])
		{
			RemoveDevice(s);
			RemoveHolesInDevicesList();
		}
		m_seen[s] = false;
	}
	// A compaction moves one record: with two servers gone a hole stays, and a count below the
	// last record. The menus number the names they list as slots, so a hole joins the wrong server
	// or none, and a search reads no record above the count, so a listed server's answers would go
	// unrecognised until a refresh drops it. The rest moves down, in order.
	unsigned int kept = 0;
	for (unsigned int s = 0; s < MaxSlots; ++s)
	{
		if (!m_devices[s])
			continue;
		if (s != kept)
		{
			m_devices[kept] = m_devices[s];
			m_devices[s] = nullptr;
		}
		++kept;
	}
	m_devicesNo = kept;
}

int Comms::CountNumDevices() const
{
	int n = 0;
	for (int i = 0; i < MaxSlots; ++i)
		if (m_devices[i])
			++n;
	return n;
}

int Comms::GetConnectedDevicesNo() const
{
	int n = 0;
	for (unsigned int i = 0; i < m_devicesNo && i < MaxSlots; ++i)
		if (m_connected[i])
			++n;
	return n;
}

void Comms::MoveDeviceToSlotZero(int index)
{
	if (index <= 0 || index >= MaxSlots)
		return;
	DeviceDetails* first = m_devices[0];
	m_devices[0] = m_devices[index];
	m_devices[index] = first;
}

DeviceDetails* Comms::GetNextDevice()
{
	if (m_iterator < m_devicesNo && m_iterator < MaxSlots)
		return m_devices[m_iterator++];
	return nullptr;
}

DeviceDetails* Comms::GetBTDeviceByID(int id)
{
	if (m_connectionType != NetworkCst::BLUETOOTH)
		return nullptr;
	for (unsigned int i = 0; i < m_devicesNo && i < MaxSlots; ++i)
		if (m_devices[i] && m_devices[i]->m_bluetoothId == id)
			return m_devices[i];
	return nullptr;
}

void Comms::Connected(int slot)
{
	if (slot < 0 || slot >= MaxSlots)
		return;
	m_established = true;
	m_connected[slot] = true;
	++m_connectedNo;
	m_connecting = false;
}

void Comms::Disconnect(int slot)
{
	if (slot < 0 || slot >= MaxSlots)
		return;
	m_connected[slot] = false;
	if (m_connectedNo > 0)
	{
		if (--m_connectedNo == 0)
			m_established = false;
	}
	else
		m_established = false;
}

void Comms::ConnectionClosedWith(unsigned int slot)
{
	if (slot < MaxSlots)
		m_connected[slot] = false;
}

void Comms::RemoveClient(unsigned int index)
{
	if (index >= MaxClients)
		return;
	m_clients[index].active = 0;
	--m_clientCount;
}

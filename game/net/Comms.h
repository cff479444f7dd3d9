#ifndef GAME_NET_COMMS_H_INCLUDED
#define GAME_NET_COMMS_H_INCLUDED

#include "engine/core/ruvArray.h"

class DeviceDetails;
namespace ruv
{
class ITimer;
}

namespace NetworkCst
{
enum ConnectionType
{
	WIFI = 0,
	BLUETOOTH = 1,
	ONLINE = 2
};
} // namespace NetworkCst

enum
{
	MP_MESSAGE_PING = 1,
	MP_MESSAGE_ACKNOWLEDGE = 2,
	MP_MESSAGE_CONNECTION_ID_REQUEST = 3,
	MP_MESSAGE_CONNECTION_ID = 4,
	MP_MESSAGE_START_MATCH = 5,
	MP_MESSAGE_CUSTOM = 6
};

//! Body lengths (type byte included) of the fixed-size message types.
extern const unsigned int MP_MESSAGES_LENGTHS[7];

//! One queued reliable message.
struct PacketData
{
	static constexpr unsigned MaxBytes = 255;

	unsigned int seq;
	unsigned int time;
	unsigned int length;
	unsigned char slot;
	unsigned char bytes[MaxBytes];
	bool sent;
};

//! One received reliable message.
struct PacketInfo
{
	unsigned int seq;
};

//! The wall-clock time in milliseconds.
unsigned int OS_GetTime();

//! The message layer and peer list of a multiplayer match, base of the transports.
//! Peers are slots 0 to 31; slot 255 in a send means every peer.
class Comms
{
public:
	static constexpr int MaxSlots = 32;
	static constexpr unsigned char AllSlots = 255;
	static constexpr int HostSize = 1024;
	static constexpr int LocalNameSize = 30;
	static constexpr int HeaderSize = 13;
	static constexpr int Window = 32;
	static constexpr int ReceivedMax = 32;
	static constexpr int RingSize = 128;
	static constexpr int RingEntrySize = 256;
	//! The largest custom payload: a record holds 255 bytes, header included.
	static constexpr unsigned MaxCustomPayload = PacketData::MaxBytes - HeaderSize - 2;
	static constexpr unsigned int ResendDelay = 500;
	static constexpr unsigned int AckDelay = 200;
	static constexpr unsigned int AutoConnectDelay = 250;
	static constexpr unsigned int GameTag = 103209;
	static constexpr unsigned short DefaultPort = 7891;
	static constexpr int MaxClients = 4;

	struct ClientRecord
	{
		unsigned char active;
	};

	Comms();
	virtual ~Comms();
	virtual bool update();
	virtual bool DiscoverServers();
	virtual bool StartServer(bool announce);
	virtual bool StartClient();
	virtual bool SendData(unsigned char* data, unsigned int length, unsigned char slot, bool reliable);
	virtual char* GetLocalDeviceName();
	virtual void SetLocalDeviceName(char* name);
	virtual bool Connect(int slot);
	virtual bool Connect(char* name);
	virtual void Disconnect(int slot);
	virtual void ConnectionClosedWith(unsigned int slot);
	virtual bool IsConnectionAvailable();
	virtual bool IsActive();
	virtual bool GetPowerState();
	virtual void SetPowerState(bool on);
	virtual bool AddDevice(DeviceDetails* device, int slot, bool replace);
	virtual void RemoveDevice(unsigned int slot);
	virtual void RemoveClient(unsigned int index);
	virtual void StartUnblockingConnect(int slot);
	virtual bool UpdateUnblockingConnect();
	virtual bool IsUnblockingConnectError();

	// Sending
	void PutMessageInQueue(unsigned char* body, unsigned int length, unsigned char slot, bool reliable);
	//! False (logged, nothing sent) for a payload over MaxCustomPayload bytes.
	bool PutCustomMessageInQueue(unsigned char* payload, unsigned int length, unsigned char slot, bool reliable);
	void SendPingPachet(unsigned char slot);
	void SendMessageFromQueue(ruv::core::array<PacketData>& queue);
	void SendMessageAcknowledge(ruv::core::array<PacketInfo>& received, unsigned char slot);
	static unsigned int getAck(const ruv::core::array<PacketInfo>& received);

	// Receiving
	bool OnDataRecv(unsigned char* datagram, unsigned int length, unsigned char slot);
	static int insertSorted(ruv::core::array<PacketInfo>& received, PacketInfo info);
	static int exist(const ruv::core::array<PacketInfo>& received, int seq);
	static int exist(const ruv::core::array<PacketData>& queue, int seq);
	static int remove(ruv::core::array<PacketData>& queue, int seq);

	// Received-message ring
	unsigned char* GetCustomMessageInQueue(unsigned int& length, unsigned char& slot);
	void RequeueCustomMessage(unsigned char* payload, unsigned int length, unsigned char slot);
	bool QueuePut(unsigned char* data, unsigned int length, unsigned char slot);
	unsigned char* QueueGet(unsigned int& length, unsigned char& slot);
	unsigned char* RecvData(unsigned int& length, unsigned char& slot) { return QueueGet(length, slot); }
	bool QueueIsEmpty() const { return m_readIndex == m_writeIndex; }
	bool QueueIsFull() const { return (m_writeIndex + 1) % RingSize == m_readIndex % RingSize; }
	void ResetQueue() { m_readIndex = m_writeIndex = 0; }

	// Connection ids and pings
	int GetConnectionId();
	int ClientIdToConnectionId(int id) const { return m_isServer ? id + 1 : 0; }
	int ConnectionIdToClientId(int id) const { return m_isServer ? id - 1 : 0; }
	bool AreAllPingsReceived() const;

	// Peer list
	void ClearDevicesList();
	void RemoveUnconnectedDevices();
	void RemoveHolesInDevicesList();
	void UpdateServerDiscoveredList();
	int CountNumDevices() const;
	unsigned int GetDevicesNo() const { return m_devicesNo; }
	int GetConnectedDevicesNo() const;
	void MoveDeviceToSlotZero(int index);
	void SelectFirstDevice() { m_iterator = 0; }
	DeviceDetails* GetNextDevice();
	DeviceDetails* GetBTDeviceByID(int id);
	void Connected(int slot);
	//! The slot's connected flag; false for a slot outside 0..31.
	bool IsConnected(unsigned int slot) const { return slot < MaxSlots && m_connected[slot]; }

	//! Copies at most 29 characters of a text into the local name.
	void CopyLocalName(const char* text);

	//! The engine timer's real time in milliseconds (or the clock given for tests).
	unsigned int Now() const;

	//! A clock in place of the application's device timer (tests).
	ruv::ITimer* m_clock;

	// Peer list and connection state, read directly by the game and the menus
	DeviceDetails* m_devices[MaxSlots];
	unsigned int m_devicesNo;
	bool m_connected[MaxSlots];
	unsigned int m_connectedNo;
	NetworkCst::ConnectionType m_connectionType;
	bool m_isServer;
	bool m_connecting;
	bool m_established;
	bool m_failed;
	bool m_seen[MaxSlots];
	char* m_localName;
	int m_clientCount;
	ClientRecord m_clients[MaxClients];
	unsigned int m_iterator;
	bool m_peerFound;
	bool m_joined;

	// Message layer, per slot
	ruv::core::array<PacketData> m_outQueue[MaxSlots];
	ruv::core::array<PacketInfo> m_received[MaxSlots];
	unsigned int m_lastRecvSeq[MaxSlots];
	unsigned int m_lastRecvTime[MaxSlots];
	unsigned int m_lastAckTime[MaxSlots];
	int m_roundTrip[MaxSlots];
	unsigned int m_pingSentTime[MaxSlots];
	//! Raised whenever a slot's record and queues go away, so that a loop over
	//! them can tell that a send removed the peer under it.
	unsigned int m_slotGeneration[MaxSlots];

	unsigned int m_nextSeq;
	unsigned int m_pingCounter;
	unsigned int m_lastPingTime;
	unsigned int m_lastDiscoveryTime;
	int m_connectionId;
	bool m_idRequested;

	unsigned char m_ringSlot[RingSize];
	unsigned int m_ringLength[RingSize];
	//! The generation of its slot when each entry arrived: a peer's messages still queued when its
	//! slot is emptied are not handed out as the next occupant's.
	unsigned int m_ringGeneration[RingSize];
	unsigned char m_ring[RingSize][RingEntrySize];
	unsigned int m_readIndex;
	unsigned int m_writeIndex;

	char Host[HostSize];
	unsigned short Port;
	unsigned int m_gameTag;
	unsigned short m_reserved;

protected:
	//! Removes acknowledged records: bit k of `bits` acknowledges ack - k.
	void ApplyAck(unsigned char slot, unsigned int ack, unsigned int bits);
	//! Stores a message in the ring unless it is full.
	bool RingPut(const unsigned char* data, unsigned int length, unsigned char slot);

private:
	Comms(const Comms&) = delete;
	Comms& operator=(const Comms&) = delete;
};

#endif

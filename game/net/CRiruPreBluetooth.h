#ifndef GAME_NET_CRIRUPREBLUETOOTH_H_INCLUDED
#define GAME_NET_CRIRUPREBLUETOOTH_H_INCLUDED

#include "game/net/Comms.h"
#include "game/net/cNetwork.h"

//! The message layer over a Bluetooth peer network. Records carry the peer id;
//! peer id -1 is this device.
class CRiruPreBluetooth : public cNetwork, public Comms
{
public:
	enum
	{
		STATE_CONNECTED = 2,
		STATE_CONNECT_FAILED = 3,
		STATE_DISCONNECTED = 5,
		STATE_PEER_FOUND = 7,
		STATE_CONNECT_REQUEST = 8
	};

	CRiruPreBluetooth();
	explicit CRiruPreBluetooth(bool host);
	~CRiruPreBluetooth() override;

	void ReceiveData(char* data, int length, unsigned int peerId) override;
	void ConnectionStateChanged(int state, void* data, int extra) override;
	char* GetLocalDeviceName() override;
	bool SendData(unsigned char* data, unsigned int length, unsigned char slot, bool reliable) override;
	bool Connect(int slot) override;
	using Comms::Connect;

	void DisconnectFromAllPeers() { m_joined = false; }
	void CancelConnect(int) {}
	void MakeAvailable(bool) {}
	void ServerStarted();
	void RemoveBTDevice(unsigned int peerId);
	int GetClientIdWithBluetoothId(int peerId);
	bool IsPeerIDServer(int peerId);
	int GetMyPeerID() { return -1; }
	int GetServerPeerID() { return -1; }
	bool IsPeerConnected(int) { return false; }

	bool m_waitingForConnect;
	bool m_host;
	int m_lastPeerId;

private:
	//! A record with the peer's id and display name; null when there is no memory.
	DeviceDetails* NewRecord(int peerId);
	//! Stores a record in the lowest empty slot; false (record freed) when refused.
	bool StoreInLowestEmpty(DeviceDetails* device, int* storedSlot);
	void RemovePeer(int slot);
};

#endif

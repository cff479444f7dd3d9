#include "game/net/CRiruPreBluetooth.h"

#include "game/memory/Logger.h"
#include "game/net/DeviceDetails.h"

#include <cstdio>
#include <cstring>

CRiruPreBluetooth::CRiruPreBluetooth() : cNetwork(), Comms(), m_waitingForConnect(false), m_host(false), m_lastPeerId(0)
{
}

CRiruPreBluetooth::CRiruPreBluetooth(bool host)
	: cNetwork(1, 1, host), Comms(), m_waitingForConnect(true), m_host(host), m_lastPeerId(0)
{
	m_connectionType = NetworkCst::BLUETOOTH;
	m_isServer = host;
	m_peerFound = false;
	m_joined = false;
}

CRiruPreBluetooth::~CRiruPreBluetooth() { ClearDevicesList(); }

DeviceDetails* CRiruPreBluetooth::NewRecord(int peerId)
{
	DeviceDetails* device = DeviceDetails::Create();
	if (!device)
		return nullptr;
	device->m_bluetoothId = peerId;
	char name[DeviceDetails::NameSize] = {};
	GetDisplayName(static_cast<unsigned int>(peerId), name);
	device->SetName(name, static_cast<unsigned int>(strnlen(name, sizeof(name))));
	return device;
}

bool CRiruPreBluetooth::StoreInLowestEmpty(DeviceDetails* device, int* storedSlot)
{
	int slot = -1;
	for (int s = 0; s < MaxSlots && slot < 0; ++s)
		if (!m_devices[s])
			slot = s;
	if (!AddDevice(device, slot, true))
	{
		// refused: the record is still ours
		DeviceDetails::Destroy(device);
		return false;
	}
	if (storedSlot)
		for (int s = 0; s < MaxSlots; ++s)
			if (m_devices[s] == device)
				*storedSlot = s;
	return true;
}

void CRiruPreBluetooth::RemovePeer(int slot)
{
	if (slot < 0)
		return;
	ConnectionClosedWith(static_cast<unsigned int>(slot));
	RemoveDevice(static_cast<unsigned int>(slot));
	if (!m_established)
		RemoveHolesInDevicesList();
}

void CRiruPreBluetooth::ReceiveData(char* data, int length, unsigned int peerId)
{
	const int slot = GetClientIdWithBluetoothId(static_cast<int>(peerId));
	if (slot < 0 || !data || length <= 0)
		return;
	OnDataRecv(reinterpret_cast<unsigned char*>(data), static_cast<unsigned int>(length), static_cast<unsigned char>(slot));
}

void CRiruPreBluetooth::ConnectionStateChanged(int state, void* data, int)
{
	// every event names its peer: one without is malformed
	if (!data)
	{
		logger::error("CRiruPreBluetooth: event %d without a peer ignored\n", state);
		return;
	}
	int peerId;
	std::memcpy(&peerId, data, sizeof(peerId));
	m_lastPeerId = peerId;
	const int slot = GetClientIdWithBluetoothId(peerId);
	const bool isServerPeer = slot == 0 || IsPeerIDServer(peerId);
	switch (state)
	{
	case STATE_CONNECTED:
	{
		if (!m_host && !m_waitingForConnect)
			m_joined = true;
		m_failed = false;
		DeviceDetails* device = NewRecord(peerId);
		int stored = -1;
		if (device && StoreInLowestEmpty(device, &stored) && m_host)
			Connected(stored);
		break;
	}
	case STATE_CONNECT_FAILED:
		if (m_host ? CountNumDevices() == 0 : isServerPeer)
			m_failed = true;
		break;
	case STATE_DISCONNECTED:
		if (m_host ? CountNumDevices() == 0 : isServerPeer)
			m_failed = true;
		RemovePeer(slot);
		break;
	case STATE_PEER_FOUND:
	{
		m_peerFound = true;
		DeviceDetails* device = NewRecord(peerId);
		if (device && !AddDevice(device, -1, true))
			DeviceDetails::Destroy(device);
		break;
	}
	case STATE_CONNECT_REQUEST:
		AcceptConnection(static_cast<unsigned int>(peerId));
		break;
	default:
		break;
	}
}

char* CRiruPreBluetooth::GetLocalDeviceName()
{
	if (m_localName && !m_localName[0])
	{
		char name[DeviceDetails::NameSize] = {};
		GetDisplayName(static_cast<unsigned int>(-1), name);
		name[sizeof(name) - 1] = 0;
		CopyLocalName(name);
	}
	return m_localName;
}

bool CRiruPreBluetooth::SendData(unsigned char* data, unsigned int length, unsigned char slot, bool reliable)
{
	if (m_failed)
		return false;
	if (slot == AllSlots)
	{
		if (m_devicesNo == 0)
			return true;
		bool all = true;
		for (unsigned int s = 0; s < m_devicesNo && s < MaxSlots; ++s)
			if (m_devices[s])
				all = cNetwork::SendData(reinterpret_cast<char*>(data), static_cast<int>(length),
						  static_cast<unsigned int>(m_devices[s]->m_bluetoothId), reliable) == 0 &&
					  all;
		return all;
	}
	if (!IsConnected(slot) || !m_devices[slot])
		return false;
	return cNetwork::SendData(reinterpret_cast<char*>(data), static_cast<int>(length),
			   static_cast<unsigned int>(m_devices[slot]->m_bluetoothId), reliable) == 0;
}

bool CRiruPreBluetooth::Connect(int slot)
{
	m_waitingForConnect = false;
	if (slot >= 0 && slot < MaxSlots && m_devices[slot])
		m_failed = false;
	return true;
}

void CRiruPreBluetooth::ServerStarted()
{
	int slot = GetClientIdWithBluetoothId(-1);
	if (slot < 0)
	{
		DeviceDetails* device = NewRecord(-1);
		if (!device || !StoreInLowestEmpty(device, &slot))
			return;
	}
	MoveDeviceToSlotZero(slot);
}

void CRiruPreBluetooth::RemoveBTDevice(unsigned int peerId) { RemovePeer(GetClientIdWithBluetoothId(static_cast<int>(peerId))); }

int CRiruPreBluetooth::GetClientIdWithBluetoothId(int peerId)
{
	if (m_connectionType != NetworkCst::BLUETOOTH)
		return -1;
	for (unsigned int s = 0; s < m_devicesNo && s < MaxSlots; ++s)
		if (m_devices[s] && m_devices[s]->m_bluetoothId == peerId)
			return static_cast<int>(s);
	return -1;
}

bool CRiruPreBluetooth::IsPeerIDServer(int peerId)
{
	const int slot = GetClientIdWithBluetoothId(peerId);
	return slot >= 0 && m_devices[slot]->m_isServer;
}

#include "game/net/CRiruPreBluetooth.h"
#include "game/net/DeviceDetails.h"
#include "game/net/NetworkThread.h"
#include "tools/writers/MpDatagramWriter.h"

#include <gtest/gtest.h>

#include <string>

using kvtest::MpDatagramWriter;

namespace
{

// The peer network's events, as it would report them.
void event(CRiruPreBluetooth& bt, int state, int peer) { bt.ConnectionStateChanged(state, &peer, 0); }

} // namespace

TEST(BluetoothTransport, HostTableOfConnectionEvents)
{
	CRiruPreBluetooth host(true);
	EXPECT_EQ(host.m_connectionType, NetworkCst::BLUETOOTH);
	EXPECT_TRUE(host.m_isServer);
	EXPECT_TRUE(host.m_waitingForConnect);
	event(host, CRiruPreBluetooth::STATE_PEER_FOUND, 11);
	EXPECT_TRUE(host.m_peerFound);
	EXPECT_EQ(host.GetClientIdWithBluetoothId(11), 0);
	event(host, CRiruPreBluetooth::STATE_CONNECTED, 12);
	EXPECT_EQ(host.GetClientIdWithBluetoothId(12), 1);
	EXPECT_TRUE(host.IsConnected(1));
	EXPECT_EQ(host.m_lastPeerId, 12);
	event(host, 4, 12);
	event(host, CRiruPreBluetooth::STATE_CONNECT_REQUEST, 13);
	EXPECT_FALSE(host.m_failed);
	// peer 12 leaves: its record goes; the list is compacted only when not established
	event(host, CRiruPreBluetooth::STATE_DISCONNECTED, 12);
	EXPECT_EQ(host.GetClientIdWithBluetoothId(12), -1);
	EXPECT_FALSE(host.m_failed);
	event(host, CRiruPreBluetooth::STATE_DISCONNECTED, 11);
	EXPECT_FALSE(host.m_failed);
	EXPECT_EQ(host.CountNumDevices(), 0);
	// with no record left, a failure or a loss marks the host failed
	event(host, CRiruPreBluetooth::STATE_CONNECT_FAILED, 11);
	EXPECT_TRUE(host.m_failed);
	// sending stops while failed
	unsigned char b[] = {1};
	EXPECT_FALSE(host.SendData(b, 1, 255, false));
	// an event without its peer id is ignored
	host.ConnectionStateChanged(CRiruPreBluetooth::STATE_CONNECTED, nullptr, 0);
	EXPECT_EQ(host.CountNumDevices(), 0);
}

TEST(BluetoothTransport, ClientJoinsFailsAndReceivesThroughTheMessageLayer)
{
	CRiruPreBluetooth client(false);
	event(client, CRiruPreBluetooth::STATE_CONNECTED, 5);
	EXPECT_FALSE(client.m_joined); // had not called Connect
	EXPECT_TRUE(client.Connect(0));
	EXPECT_FALSE(client.m_waitingForConnect);
	event(client, CRiruPreBluetooth::STATE_CONNECTED, 5); // same (empty) name: a second record
	EXPECT_TRUE(client.m_joined);
	client.Connected(0);
	std::string m = MpDatagramWriter::reliable(0, 0, 0, MpDatagramWriter::custom("bt"));
	client.ReceiveData(&m[0], static_cast<int>(m.size()), 5);
	client.ReceiveData(&m[0], static_cast<int>(m.size()), 99); // no record: dropped
	unsigned length = 0;
	unsigned char slot = 9;
	unsigned char* p = client.GetCustomMessageInQueue(length, slot);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(std::string(reinterpret_cast<char*>(p), length), "bt");
	EXPECT_EQ(client.GetCustomMessageInQueue(length, slot), nullptr);
	unsigned char b[] = {1};
	EXPECT_TRUE(client.SendData(b, 1, 0, false));
	EXPECT_FALSE(client.SendData(b, 1, 3, false));
	// a failed attempt at another peer leaves the flag; at the server's it sets it
	event(client, CRiruPreBluetooth::STATE_CONNECT_FAILED, 77);
	EXPECT_FALSE(client.m_failed);
	event(client, CRiruPreBluetooth::STATE_CONNECT_FAILED, 5);
	EXPECT_TRUE(client.m_failed);
	client.RemoveBTDevice(5);
	EXPECT_EQ(client.GetClientIdWithBluetoothId(5), 1);
}

TEST(BluetoothTransport, ServerStartedPutsThisDeviceInSlotZero)
{
	CRiruPreBluetooth host(true);
	event(host, CRiruPreBluetooth::STATE_PEER_FOUND, 3);
	host.ServerStarted();
	EXPECT_EQ(host.GetClientIdWithBluetoothId(-1), 0);
	EXPECT_EQ(host.GetClientIdWithBluetoothId(3), 1);
	host.ServerStarted();
	EXPECT_EQ(host.CountNumDevices(), 2);
	EXPECT_FALSE(host.IsPeerIDServer(3));
	EXPECT_EQ(host.GetBTDeviceByID(3), host.m_devices[1]);

	// the look-ups answer only for a Bluetooth transport
	CRiruPreBluetooth bare;
	event(bare, CRiruPreBluetooth::STATE_PEER_FOUND, 3);
	EXPECT_EQ(bare.GetClientIdWithBluetoothId(3), -1);
	EXPECT_EQ(bare.GetBTDeviceByID(3), nullptr);
}

namespace
{

class CountingThread : public NetworkThread
{
public:
	void Run() override { ++Runs; }
	int Runs = 0;
};

} // namespace

TEST(BluetoothTransport, NetworkThreadRunsItsWorkOnTheCaller)
{
	CountingThread t;
	EXPECT_FALSE(t.IsActive());
	t.Start();
	EXPECT_TRUE(t.IsActive());
	EXPECT_EQ(NetworkThreadRun(&t), 0);
	EXPECT_EQ(NetworkThreadRun(nullptr), 0);
	EXPECT_EQ(t.Runs, 2);
	t.TryToCancel();
	EXPECT_TRUE(t.m_cancelRequested);
}

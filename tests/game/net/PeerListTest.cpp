#include "game/net/Comms.h"
#include "game/net/DeviceDetails.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

DeviceDetails* record(const char* name)
{
	DeviceDetails* d = DeviceDetails::Create();
	d->SetName(name, static_cast<unsigned>(std::string(name).size()));
	return d;
}

std::string names(Comms& c)
{
	std::string s;
	for (unsigned i = 0; i < c.GetDevicesNo(); ++i)
		s += std::string(c.m_devices[i] ? c.m_devices[i]->m_name : "-") + " ";
	return s;
}

} // namespace

TEST(PeerList, AddDeviceTakesSlotsAndRefusesAFullListOrATakenName)
{
	Comms c;
	EXPECT_TRUE(c.AddDevice(record("a"), -1, false));
	EXPECT_TRUE(c.AddDevice(record("b"), 5, false));
	EXPECT_EQ(c.GetDevicesNo(), 6u);
	EXPECT_EQ(c.CountNumDevices(), 2);
	// slot -1 goes to the device count, up to 31
	EXPECT_TRUE(c.AddDevice(record(""), -1, false));
	EXPECT_NE(c.m_devices[6], nullptr);
	EXPECT_TRUE(c.AddDevice(record("x"), 30, false));
	DeviceDetails* late = record("late");
	EXPECT_FALSE(c.AddDevice(late, -1, false));
	EXPECT_TRUE(c.AddDevice(record("y"), 31, false));
	// a name already listed: refused, or it takes that slot and the old one goes
	DeviceDetails* same = record("a");
	EXPECT_FALSE(c.AddDevice(same, 10, false));
	EXPECT_TRUE(c.AddDevice(same, 10, true));
	EXPECT_EQ(c.m_devices[0], same);
	EXPECT_EQ(c.m_devices[10], nullptr);
	// empty names are never compared
	EXPECT_TRUE(c.AddDevice(record(""), 11, false));
	// no slot 32 or beyond
	EXPECT_FALSE(c.AddDevice(late, 32, false));
	EXPECT_FALSE(c.AddDevice(late, 255, true));
	DeviceDetails::Destroy(late);
}

TEST(PeerList, RemovingAndCompactingKeepTheDeviceCount)
{
	Comms c;
	for (const char* n : {"a", "b", "c"})
		c.AddDevice(record(n), -1, false);
	c.RemoveDevice(1);
	EXPECT_EQ(c.GetDevicesNo(), 3u);
	EXPECT_EQ(names(c), "a - c ");
	c.RemoveDevice(2);
	EXPECT_EQ(c.GetDevicesNo(), 1u);

	// slots 0, 2, 3 compact to 0, 1, 3 with a count of 2
	Comms d;
	d.AddDevice(record("a"), 0, false);
	d.AddDevice(record("c"), 2, false);
	d.AddDevice(record("e"), 3, false);
	d.RemoveHolesInDevicesList();
	EXPECT_EQ(d.GetDevicesNo(), 2u);
	EXPECT_STREQ(d.m_devices[1]->m_name, "c");
	EXPECT_STREQ(d.m_devices[3]->m_name, "e");
	EXPECT_EQ(d.m_devices[2], nullptr);
}

TEST(PeerList, RefreshDropsServersThatDidNotAnswerAgain)
{
	Comms c;
	for (const char* n : {"a", "b", "c"})
		c.AddDevice(record(n), -1, false);
	c.m_seen[0] = c.m_seen[2] = true;
	c.UpdateServerDiscoveredList();
	// b went; c moved down into its slot but its seen flag stayed behind
	EXPECT_EQ(names(c), "a c ");
	c.m_seen[0] = true;
	c.UpdateServerDiscoveredList();
	EXPECT_EQ(names(c), "a ");
	c.UpdateServerDiscoveredList();
	EXPECT_EQ(c.GetDevicesNo(), 0u);
}

TEST(PeerList, ConnectedFlagsAndCounts)
{
	Comms c;
	c.AddDevice(record("a"), -1, false);
	c.AddDevice(record("b"), -1, false);
	c.Connected(0);
	c.Connected(1);
	EXPECT_TRUE(c.m_established);
	EXPECT_EQ(c.GetConnectedDevicesNo(), 2);
	c.ConnectionClosedWith(1);
	EXPECT_FALSE(c.IsConnected(1));
	EXPECT_EQ(c.m_connectedNo, 2u);
	EXPECT_TRUE(c.m_established);
	c.Disconnect(0);
	c.Disconnect(1);
	EXPECT_EQ(c.m_connectedNo, 0u);
	EXPECT_FALSE(c.m_established);

	// slots outside 0..31 are never connected and change nothing
	for (int slot : {32, 200, 254})
	{
		c.Connected(slot);
		c.Disconnect(slot);
		c.ConnectionClosedWith(static_cast<unsigned>(slot));
		c.RemoveDevice(static_cast<unsigned>(slot));
		c.MoveDeviceToSlotZero(slot);
		EXPECT_FALSE(c.IsConnected(static_cast<unsigned>(slot)));
	}
	EXPECT_EQ(c.m_connectedNo, 0u);
	EXPECT_STREQ(c.m_devices[0]->m_name, "a");
}

TEST(PeerList, MoveToSlotZeroAndIteration)
{
	Comms c;
	for (const char* n : {"a", "b", "c"})
		c.AddDevice(record(n), -1, false);
	c.MoveDeviceToSlotZero(0);
	c.MoveDeviceToSlotZero(-3);
	EXPECT_EQ(names(c), "a b c ");
	c.MoveDeviceToSlotZero(2);
	EXPECT_EQ(names(c), "c b a ");
	c.RemoveDevice(1);
	c.SelectFirstDevice();
	EXPECT_STREQ(c.GetNextDevice()->m_name, "c");
	EXPECT_EQ(c.GetNextDevice(), nullptr);
	EXPECT_STREQ(c.GetNextDevice()->m_name, "a");
	EXPECT_EQ(c.GetNextDevice(), nullptr);
}

TEST(PeerList, NamesAreCutToFit)
{
	DeviceDetails* d = DeviceDetails::Create();
	const std::string longName(300, 'n');
	d->SetName(longName.data(), static_cast<unsigned>(longName.size()));
	EXPECT_EQ(std::string(d->m_name), std::string(255, 'n'));
	DeviceDetails::Destroy(d);
}

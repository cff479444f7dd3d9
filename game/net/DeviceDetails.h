#ifndef GAME_NET_DEVICEDETAILS_H_INCLUDED
#define GAME_NET_DEVICEDETAILS_H_INCLUDED

//! One peer of the multiplayer peer list, in a block from CustomAlloc.
class DeviceDetails
{
public:
	static constexpr int NameSize = 256;

	DeviceDetails();
	~DeviceDetails() {}

	//! Copies at most 255 characters of a text of `length` bytes (no terminator needed).
	void SetName(const char* text, unsigned length);

	//! A zero-filled record from CustomAlloc, constructed; null when there is no memory.
	static DeviceDetails* Create();
	//! Destroys and frees a record of Create; the address is its owner's business.
	static void Destroy(DeviceDetails* device);

	char m_name[NameSize];
	unsigned short m_reserved;
	//! The peer's 16-byte IPv4 socket address (local network only).
	void* m_address;
	int m_bluetoothId;
	unsigned char m_isServer;
};

#endif

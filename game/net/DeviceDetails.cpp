#include "game/net/DeviceDetails.h"

#include "game/memory/MemoryHooks.h"

#include <cstring>
#include <new>

DeviceDetails::DeviceDetails() : m_reserved(0), m_address(nullptr), m_bluetoothId(0), m_isServer(0)
{
	m_name[0] = 0;
}

void DeviceDetails::SetName(const char* text, unsigned length)
{
	if (!text)
		length = 0;
	if (length > NameSize - 1)
		length = NameSize - 1;
	if (length)
		std::memcpy(m_name, text, length);
	m_name[length] = 0;
}

DeviceDetails* DeviceDetails::Create()
{
	void* block = CustomAlloc(sizeof(DeviceDetails));
	return block ? new (block) DeviceDetails() : nullptr;
}

void DeviceDetails::Destroy(DeviceDetails* device)
{
	if (!device)
		return;
	device->~DeviceDetails();
	CustomFree(device);
}

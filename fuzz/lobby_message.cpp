// Bytes as a received lobby message: setMessageBody, then every getter of the
// default and lobby messages until the message is read out; and the same bytes
// through a simple data packet of their size. Broken rules abort: a blob longer
// than its message, a text that runs past the packet.
#include "game/net/CLobbyMessage.h"
#include "game/net/SimpleDataPacket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 20000)
		return 0;
	std::vector<unsigned char> bytes(data, data + size);
	unsigned char* body = bytes.empty() ? nullptr : bytes.data();
	const short length = static_cast<short>(size > 0x7FFF ? 0x7FFF : size);

	CLobbyMessage m;
	m.setMessageBody(body, length);
	m.getMessageLen();
	m.getBaseType();
	m.getSubType();
	m.getOperType();
	m.getType();
	for (int round = 0; round < 64; ++round)
	{
		unsigned char b;
		short s;
		unsigned short u;
		int i;
		float f;
		char* blob = nullptr;
		short n = 0;
		switch (round % 6)
		{
		case 0: m.getByte(b); break;
		case 1: m.getShort(s); break;
		case 2: m.getShort(u); break;
		case 3: m.getInt(i); break;
		case 4: m.getFloat(f); break;
		default:
			if (m.getBlob(blob, n) && (n < 0 || n > CDefaultMessage::MaxSize || std::strlen(blob) > static_cast<size_t>(n)))
				std::abort();
			delete[] blob;
		}
	}
	CDefaultMessage copy(&m);
	copy.packMessage();
	copy.getMessageLen();

	SimpleDataPacket p(static_cast<int>(size) + 1);
	p.setMessageBody(body, static_cast<int>(size));
	char text[256];
	for (int round = 0; round < 32; ++round)
	{
		int v = 0;
		int n = 0;
		unsigned char b;
		if (round & 1)
			p.getInt(v);
		else if (p.getString(text, n) && (n > 255 || p.m_pos > p.m_size))
			std::abort();
		p.getByte(b);
	}
	p.addString("x", 1);
	p.addInt(1);
	p.packMessage();
	return 0;
}

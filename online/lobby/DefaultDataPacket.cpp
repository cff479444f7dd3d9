#include "online/lobby/DefaultDataPacket.h"

#include "online/port/QuillonByteReader.h"
#include "online/port/QuillonPort.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

DefaultDataPacket::DefaultDataPacket()
	: m_buffer(), m_readPosition(0), m_length(0), m_next(nullptr), m_dataType(1), m_ip(nullptr), m_port(0)
{
}

DefaultDataPacket::DefaultDataPacket(DataPacket* other) : DefaultDataPacket()
{
	if (!other)
		return;
	m_dataType = other->getDataType();
	setMessageBody(reinterpret_cast<unsigned char*>(other->getMessageBody()), other->getMessageLen());
}

DefaultDataPacket::~DefaultDataPacket() { delete[] m_ip; }

void DefaultDataPacket::put(const void* bytes, int n)
{
	if (bytes && n > 0)
		QL_API_MEMCPY(m_buffer + m_length, bytes, n);
	m_length += n;
}

bool DefaultDataPacket::addByte(unsigned char value)
{
	if (!fits(1))
		return false;
	put(&value, 1);
	return true;
}

bool DefaultDataPacket::addShort(short value)
{
	if (!fits(2))
		return false;
	const unsigned char b[2] = {static_cast<unsigned char>((value >> 8) & 0xFF), static_cast<unsigned char>(value & 0xFF)};
	put(b, 2);
	return true;
}

bool DefaultDataPacket::addInt(int value)
{
	if (!fits(4))
		return false;
	const unsigned u = static_cast<unsigned>(value);
	const unsigned char b[4] = {static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16),
		static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u)};
	put(b, 4);
	return true;
}

bool DefaultDataPacket::addFloat(float value)
{
	if (!fits(4))
		return false;
	uint32_t u;
	std::memcpy(&u, &value, 4);
	const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
		static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
	put(b, 4);
	return true;
}

bool DefaultDataPacket::addByteLenString(const char* text, unsigned char length)
{
	if (!fits(1 + length))
		return false;
	m_buffer[m_length++] = length;
	// a null text still takes its room: the buffer's current bytes stand in for it
	put(text, length);
	return true;
}

bool DefaultDataPacket::addByteLenWideString(const wchar_t* text, unsigned char length)
{
	if (!fits(1 + 4 * length))
		return false;
	m_buffer[m_length++] = length;
	if (!text)
	{
		m_length += 4 * length;
		return true;
	}
	for (int i = 0; i < length; ++i)
	{
		const uint32_t u = static_cast<uint32_t>(text[i]);
		const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
			static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
		put(b, 4);
	}
	return true;
}

bool DefaultDataPacket::getByte(unsigned char& value)
{
	value = 0;
	if (left() < 1)
		return false;
	value = m_buffer[m_readPosition++];
	return true;
}

bool DefaultDataPacket::getShort(short& value)
{
	value = 0;
	if (left() < 2)
		return false;
	QuillonByteReader r(m_buffer + m_readPosition, 2);
	value = static_cast<short>(r.u16be());
	m_readPosition += 2;
	return true;
}

bool DefaultDataPacket::getInt(int& value)
{
	value = 0;
	if (left() < 4)
		return false;
	QuillonByteReader r(m_buffer + m_readPosition, 4);
	value = static_cast<int>(r.u32be());
	m_readPosition += 4;
	return true;
}

bool DefaultDataPacket::getFloat(float& value)
{
	value = 0.0f;
	if (left() < 4)
		return false;
	QuillonByteReader r(m_buffer + m_readPosition, 4);
	const uint32_t u = r.u32le();
	std::memcpy(&value, &u, 4);
	m_readPosition += 4;
	return true;
}

bool DefaultDataPacket::getByteLenString(char*& text, unsigned char& length)
{
	if (left() < 1)
		return false;
	length = m_buffer[m_readPosition++];
	if (length > left())
		return false;
	text = new char[length + 1];
	if (length)
		QL_API_MEMCPY(text, m_buffer + m_readPosition, length);
	text[length] = 0;
	m_readPosition += length;
	return true;
}

bool DefaultDataPacket::getByteLenWideString(wchar_t*& text, unsigned char& length)
{
	if (left() < 1)
		return false;
	length = m_buffer[m_readPosition++];
	if (4 * length > left())
		return false;
	QuillonByteReader r(m_buffer + m_readPosition, 4 * length);
	text = new wchar_t[length + 1];
	for (int i = 0; i < length; ++i)
		text[i] = static_cast<wchar_t>(r.u32le());
	text[length] = 0;
	m_readPosition += 4 * length;
	return true;
}

void DefaultDataPacket::addPacket(DataPacket* other)
{
	const int n = other ? other->getMessageLen() : 0;
	// a message that does not fit is not written at all
	if (n < 0 || n > 0xFFFF || !fits(2 + n))
		return;
	addShort(static_cast<short>(n));
	put(other ? other->getMessageBody() : nullptr, n);
}

void DefaultDataPacket::getPacket(DataPacket*& out)
{
	out = nullptr;
	if (left() < 2)
		return;
	QuillonByteReader r(m_buffer + m_readPosition, 2);
	const int n = r.u16be();
	if (n > left() - 2)
		return;
	m_readPosition += 2;
	DefaultDataPacket* packet = new DefaultDataPacket();
	packet->setMessageBody(m_buffer + m_readPosition, n);
	m_readPosition += n;
	out = packet;
}

void DefaultDataPacket::setMessageBody(unsigned char* bytes, int length)
{
	// the fixed buffer takes at most its own size
	if (!bytes || length < 0)
		length = 0;
	if (length > kBufferSize)
		length = kBufferSize;
	if (length > 0 && bytes != m_buffer)
		std::memmove(m_buffer, bytes, length);
	m_length = length;
	m_readPosition = 0;
}

void DefaultDataPacket::setIP(char* ip)
{
	delete[] m_ip;
	m_ip = QL_API_STRNEW(ip);
}

void DefaultDataPacket::Packet2String(char* out, int& outLength)
{
	out[0] = static_cast<char>((m_length >> 8) & 0xFF);
	out[1] = static_cast<char>(m_length & 0xFF);
	if (m_length > 0)
		QL_API_MEMCPY(out + 2, m_buffer, m_length);
	outLength = 2 + m_length;
}

int DefaultDataPacket::String2Packet(char* data, int dataLength)
{
	if (!data || dataLength < 2)
		return -1;
	QuillonByteReader r(data, 2);
	const int n = r.u16be();
	if (n + 2 > dataLength)
		return -1;
	setMessageBody(reinterpret_cast<unsigned char*>(data) + 2, n);
	return n + 2;
}

bool DefaultDataPacket::getString(char* dst, int max)
{
	if (!dst)
		return false;
	int limit = max < kBufferSize ? max : kBufferSize;
	if (limit < 0)
		limit = 0;
	int i = 0;
	while (i < limit)
	{
		dst[i] = static_cast<char>(m_buffer[i]);
		if (m_buffer[i++] == 0)
			break;
	}
	dst[i] = 0;
	return true;
}

QUILLON_NAMESPACE_END

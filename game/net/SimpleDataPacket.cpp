#include "game/net/SimpleDataPacket.h"

#include "game/memory/MemoryHooks.h"

#include <cstring>

SimpleDataPacket::SimpleDataPacket(int size)
	: m_body(size > 0 ? static_cast<unsigned char*>(CustomAlloc(static_cast<unsigned>(size))) : nullptr), m_pos(0),
	  m_msglen(0), m_size(0)
{
	if (m_body)
		m_size = size;
}

SimpleDataPacket::~SimpleDataPacket()
{
	CustomFree(m_body);
	m_pos = 0;
	m_msglen = 0;
}

int SimpleDataPacket::addByte(unsigned char value)
{
	if (m_pos < 0 || m_pos >= m_size)
		return 0;
	m_body[m_pos++] = value;
	return 1;
}

int SimpleDataPacket::getByte(unsigned char& value)
{
	value = 0;
	if (m_pos < 0 || m_pos >= m_size)
		return 0;
	value = m_body[m_pos++];
	return 1;
}

int SimpleDataPacket::addInt(int value)
{
	if (m_pos < 0 || m_size - m_pos < 4)
		return 0;
	const unsigned int v = static_cast<unsigned int>(value);
	for (int i = 3; i >= 0; --i)
		m_body[m_pos++] = static_cast<unsigned char>(v >> (8 * i));
	return 1;
}

int SimpleDataPacket::getInt(int& value)
{
	value = 0;
	const int end = m_msglen < m_size ? m_msglen : m_size;
	if (m_pos < 0 || end - m_pos < 4)
		return 0;
	unsigned int v = 0;
	for (int i = 0; i < 4; ++i)
		v = (v << 8) | m_body[m_pos++];
	value = static_cast<int>(v);
	return 1;
}

int SimpleDataPacket::addString(const char* text, int length)
{
	// the length travels in one byte
	if (!text || length <= 0 || length > 255 || m_pos < 0 || m_size - m_pos < length + 1)
		return 0;
	m_body[m_pos++] = static_cast<unsigned char>(length);
	std::memcpy(m_body + m_pos, text, static_cast<size_t>(length));
	m_pos += length;
	return 1;
}

int SimpleDataPacket::getString(char* out, int& length)
{
	length = 0;
	if (out)
		out[0] = 0;
	if (!out || m_pos < 0 || m_pos >= m_size)
		return 0;
	const int n = m_body[m_pos];
	if (m_size - m_pos - 1 < n)
		return 0;
	++m_pos;
	if (n)
	{
		std::memcpy(out, m_body + m_pos, static_cast<size_t>(n));
		out[n - 1] = 0;
	}
	m_pos += n;
	length = n;
	return 1;
}

int SimpleDataPacket::setMessageBody(const unsigned char* bytes, int length)
{
	if (!bytes || length < 0 || length > m_size)
		return 0;
	if (length)
		std::memcpy(m_body, bytes, static_cast<size_t>(length));
	m_pos = 0;
	m_msglen = length;
	return 1;
}

#include "game/net/CDefaultMessage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool CDefaultMessage::sm_bIsHostBigEndian = false;

namespace
{

void check(bool condition, const char* text)
{
	if (!condition)
	{
		std::fprintf(stderr, "%s\n", text);
		std::abort();
	}
}

} // namespace

CDefaultMessage::CDefaultMessage()
	: m_buffer(new unsigned char[InitialCapacity]()), m_pos(2), m_msglen(2), m_capacity(InitialCapacity),
	  m_maxSize(MaxSize)
{
	sm_bIsHostBigEndian = false;
}

CDefaultMessage::CDefaultMessage(CMessage* other) : CDefaultMessage()
{
	if (other)
		setMessageBody(other->getMessageBody(), other->getMessageLen());
}

CDefaultMessage::~CDefaultMessage() { delete[] m_buffer; }

bool CDefaultMessage::MakeRoom(int bytes)
{
	if (WillBeOverflow(bytes) && !AllocateMoreMomery())
		return false;
	return !WillBeOverflow(bytes);
}

void CDefaultMessage::PutBE(unsigned int value, int bytes)
{
	for (int i = bytes - 1; i >= 0; --i)
		m_buffer[m_pos++] = static_cast<unsigned char>(value >> (8 * i));
}

bool CDefaultMessage::GetBE(unsigned int& value, int bytes)
{
	value = 0;
	if (m_pos + bytes > m_msglen)
		return false;
	for (int i = 0; i < bytes; ++i)
		value = (value << 8) | m_buffer[m_pos++];
	return true;
}

int CDefaultMessage::addByte(unsigned char value)
{
	if (!MakeRoom(1))
		return 0;
	PutBE(value, 1);
	return 1;
}

int CDefaultMessage::addShort(short value)
{
	if (!MakeRoom(2))
		return 0;
	PutBE(static_cast<unsigned short>(value), 2);
	return 1;
}

int CDefaultMessage::addShort(unsigned short value) { return addShort(static_cast<short>(value)); }

int CDefaultMessage::addInt(int value)
{
	if (!MakeRoom(4))
		return 0;
	PutBE(static_cast<unsigned int>(value), 4);
	return 1;
}

int CDefaultMessage::addFloat(float value)
{
	unsigned int bits;
	std::memcpy(&bits, &value, sizeof(bits));
	return addInt(static_cast<int>(bits));
}

int CDefaultMessage::addBlob(char* data, short length)
{
	if (!data || length < 0)
		return addShort(static_cast<short>(0));
	if (!MakeRoom(length + 2))
		return 0;
	PutBE(static_cast<unsigned short>(length), 2);
	std::memcpy(m_buffer + m_pos, data, static_cast<size_t>(length));
	m_pos = static_cast<short>(m_pos + length);
	return 1;
}

int CDefaultMessage::addString(char* text, short length) { return addBlob(text, length); }

int CDefaultMessage::getByte(unsigned char& value)
{
	unsigned int v;
	const bool ok = GetBE(v, 1);
	value = static_cast<unsigned char>(v);
	return ok;
}

int CDefaultMessage::getShort(short& value)
{
	unsigned int v;
	const bool ok = GetBE(v, 2);
	value = static_cast<short>(v);
	return ok;
}

int CDefaultMessage::getShort(unsigned short& value)
{
	short v;
	if (!getShort(v))
		return 0;
	value = static_cast<unsigned short>(v);
	return 1;
}

int CDefaultMessage::getInt(int& value)
{
	unsigned int v;
	const bool ok = GetBE(v, 4);
	value = static_cast<int>(v);
	return ok;
}

int CDefaultMessage::getFloat(float& value)
{
	unsigned int v;
	const bool ok = GetBE(v, 4);
	std::memcpy(&value, &v, sizeof(value));
	return ok;
}

int CDefaultMessage::getBlob(char*& data, short& length)
{
	data = nullptr;
	short n;
	if (!getShort(n) || n < 0 || m_pos + n > m_msglen)
	{
		length = 0;
		return 0;
	}
	data = new char[n + 1];
	std::memcpy(data, m_buffer + m_pos, static_cast<size_t>(n));
	data[n] = 0;
	m_pos = static_cast<short>(m_pos + n);
	length = n;
	return 1;
}

int CDefaultMessage::getString(char*& text, short& length) { return getBlob(text, length); }

void CDefaultMessage::packMessage()
{
	check(m_pos >= 2, "m_pos >= 2");
	m_msglen = m_pos;
	const unsigned int rest = static_cast<unsigned int>(m_pos - 2);
	m_buffer[0] = static_cast<unsigned char>(rest >> 8);
	m_buffer[1] = static_cast<unsigned char>(rest);
}

short CDefaultMessage::getMessageLen()
{
	const short msglenSub2 = static_cast<short>((m_buffer[0] << 8) | m_buffer[1]);
	check(m_msglen - 2 == msglenSub2, "m_msglen - 2 == msglenSub2");
	return m_msglen <= 2 ? 0 : m_msglen;
}

int CDefaultMessage::setMessageBody(unsigned char* bytes, short length)
{
	// a body too short to hold its own prefix cannot state its length
	if (!bytes || length < 2 || length > m_maxSize)
		return 0;
	const short lenSub2frombody = static_cast<short>((bytes[0] << 8) | bytes[1]);
	if (length != lenSub2frombody + static_cast<short>(sizeof(short)))
		return 0;
	if (length > m_capacity)
	{
		unsigned char* grown = new unsigned char[length]();
		delete[] m_buffer;
		m_buffer = grown;
		m_capacity = length;
	}
	std::memmove(m_buffer, bytes, static_cast<size_t>(length));
	m_msglen = length;
	m_pos = 2;
	return 1;
}

bool CDefaultMessage::AllocateMoreMomery()
{
	if (m_capacity >= m_maxSize)
		return false;
	const int doubled = m_capacity * 2;
	const short capacity = static_cast<short>(doubled < m_maxSize ? doubled : m_maxSize);
	unsigned char* grown = new unsigned char[capacity]();
	std::memcpy(grown, m_buffer, static_cast<size_t>(m_capacity));
	delete[] m_buffer;
	m_buffer = grown;
	m_capacity = capacity;
	return true;
}

#include "online/lobby/DataPacketLobby.h"

#include "online/port/QuillonByteReader.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"

#include <cstring>
#include <new>

QUILLON_NAMESPACE_BEGIN

DataPacketLobby::DataPacketLobby()
	: m_bufferSize(kInitialSize), m_buffer(new unsigned char[kInitialSize]()), m_position(2), m_messageLength(0),
	  m_next(nullptr), m_dataType(1), m_ip(nullptr), m_port(0)
{
}

DataPacketLobby::DataPacketLobby(DataPacket* other) : DataPacketLobby()
{
	if (!other)
		return;
	m_dataType = other->getDataType();
	setMessageBody(reinterpret_cast<unsigned char*>(other->getMessageBody()), other->getMessageLen());
}

DataPacketLobby::~DataPacketLobby()
{
	delete[] m_buffer;
	delete[] m_ip;
}

bool DataPacketLobby::AllocateMoreMomery(int needed)
{
	// doubling once per add could still leave a large field writing past the end
	long long size = m_bufferSize;
	while (size < needed)
		size *= 2;
	if (size > kMaxBufferSize)
		return false;
	unsigned char* grown = new (std::nothrow) unsigned char[size]();
	if (!grown)
		return false;
	if (m_position > 0)
		QL_API_MEMCPY(grown, m_buffer, m_position);
	delete[] m_buffer;
	m_buffer = grown;
	m_bufferSize = static_cast<int>(size);
	return true;
}

bool DataPacketLobby::WillBeFull(int k)
{
	if (k < 0)
		return false;
	const long long needed = static_cast<long long>(m_position) + k;
	if (needed <= m_bufferSize)
		return true;
	if (needed > kMaxBufferSize)
		return false;
	return AllocateMoreMomery(static_cast<int>(needed));
}

bool DataPacketLobby::put(const void* bytes, int n)
{
	if (!WillBeFull(n))
		return false;
	if (n > 0)
		QL_API_MEMCPY(m_buffer + m_position, bytes, n);
	m_position += n;
	return true;
}

int DataPacketLobby::left() const { return m_position < m_messageLength ? m_messageLength - m_position : 0; }

bool DataPacketLobby::addByte(unsigned char value) { return put(&value, 1); }

bool DataPacketLobby::addShort(short value)
{
	const unsigned char b[2] = {static_cast<unsigned char>((value >> 8) & 0xFF), static_cast<unsigned char>(value & 0xFF)};
	return put(b, 2);
}

bool DataPacketLobby::addInt(int value)
{
	const unsigned u = static_cast<unsigned>(value);
	const unsigned char b[4] = {static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16),
		static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u)};
	return put(b, 4);
}

bool DataPacketLobby::addFloat(float value)
{
	uint32_t u;
	std::memcpy(&u, &value, 4);
	const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
		static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
	return put(b, 4);
}

bool DataPacketLobby::addQueryString(const char* bytes, short length)
{
	if (!bytes || length <= 0)
		return false;
	return put(bytes, length);
}

bool DataPacketLobby::addShortLenString(const char* text, short length)
{
	// an absent text is written as the length 0, which the reader takes for no text
	if (!text || length < 0)
		length = 0;
	if (!WillBeFull(2 + length))
		return false;
	addShort(length);
	return put(text, length);
}

bool DataPacketLobby::addBlob(char* data, short length)
{
	if (!data || length < 0)
		length = 0;
	if (!WillBeFull(2 + length))
		return false;
	addShort(length);
	return put(data, length);
}

void DataPacketLobby::addPacket(DataPacket* other)
{
	const int n = other ? other->getMessageLen() : 0;
	if (n < 0 || n > 0xFFFF || !WillBeFull(2 + n))
	{
		QL_DEBUG_OUT("addPacket failed : memory leak\n");
		return;
	}
	addShort(static_cast<short>(n));
	put(other ? other->getMessageBody() : nullptr, n);
}

void DataPacketLobby::InitMessage(int type)
{
	addByte(1);
	addByte(2);
	addInt(type);
}

void DataPacketLobby::InitMMOMessage(short type) { addShort(type); }

void DataPacketLobby::packMessage()
{
	const int body = m_position - 2;
	if (body < 0 || body > kMaxFrameBody)
	{
		// the 16-bit length would wrap and describe another frame
		QL_DEBUG_OUT("packMessage: frame too long %d\n", body);
		m_messageLength = 0;
		return;
	}
	m_messageLength = m_position;
	m_buffer[0] = static_cast<unsigned char>(body >> 8);
	m_buffer[1] = static_cast<unsigned char>(body);
}

bool DataPacketLobby::getByte(unsigned char& value)
{
	value = 0;
	if (left() < 1)
		return false;
	value = m_buffer[m_position++];
	return true;
}

bool DataPacketLobby::getShort(short& value)
{
	value = 0;
	if (left() < 2)
		return false;
	QuillonByteReader r(m_buffer + m_position, 2);
	value = static_cast<short>(r.u16be());
	m_position += 2;
	return true;
}

bool DataPacketLobby::getInt(int& value)
{
	value = 0;
	if (left() < 4)
		return false;
	QuillonByteReader r(m_buffer + m_position, 4);
	value = static_cast<int>(r.u32be());
	m_position += 4;
	return true;
}

bool DataPacketLobby::getFloat(float& value)
{
	value = 0.0f;
	if (left() < 4)
		return false;
	QuillonByteReader r(m_buffer + m_position, 4);
	const uint32_t u = r.u32le();
	std::memcpy(&value, &u, 4);
	m_position += 4;
	return true;
}

int DataPacketLobby::GetMessageType()
{
	int type = 0;
	getInt(type);
	return type;
}

short DataPacketLobby::GetMMOMessageType()
{
	short type = 0;
	getShort(type);
	return type;
}

bool DataPacketLobby::getShortLenString(char*& text, short& length)
{
	if (left() < 2)
	{
		length = 0;
		return false;
	}
	QuillonByteReader r(m_buffer + m_position, 2);
	const int n = r.u16be();
	length = static_cast<short>(n);
	m_position += 2;
	if (n >= 0x8000 || n > left())
		return false;
	if (n == 0)
	{
		text = nullptr;
		return false;
	}
	text = new char[n + 1];
	QL_API_MEMCPY(text, m_buffer + m_position, n);
	text[n] = 0;
	m_position += n;
	return true;
}

bool DataPacketLobby::getBlob(char*& data, short& length)
{
	short n = 0;
	if (!getShort(n) || n < 0 || n > left())
	{
		data = nullptr;
		length = 0;
		return false;
	}
	data = new char[n + 1];
	if (n > 0)
		QL_API_MEMCPY(data, m_buffer + m_position, n);
	data[n] = 0;
	length = n;
	m_position += n;
	return true;
}

void DataPacketLobby::getPacket(DataPacket*& out)
{
	out = nullptr;
	if (left() < 2)
		return;
	QuillonByteReader r(m_buffer + m_position, 2);
	const int n = r.u16be();
	if (n > left() - 2)
		return;
	m_position += 2;
	DataPacketLobby* packet = new DataPacketLobby();
	packet->setMessageBody(m_buffer + m_position, n);
	m_position += n;
	out = packet;
}

bool DataPacketLobby::getString(char* dst, int max)
{
	if (!dst)
		return false;
	int limit = max < m_bufferSize ? max : m_bufferSize;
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

void DataPacketLobby::setMessageBody(unsigned char* bytes, int length)
{
	if (!bytes || length < 0)
		length = 0;
	m_position = 0;
	if (length > m_bufferSize && !AllocateMoreMomery(length))
		length = 0;
	if (length > 0)
		QL_API_MEMCPY(m_buffer, bytes, length);
	m_messageLength = length;
	m_position = 0;
}

void DataPacketLobby::setIP(char* ip)
{
	delete[] m_ip;
	m_ip = QL_API_STRNEW(ip);
}

void DataPacketLobby::Packet2String(char* out, int& outLength)
{
	out[0] = static_cast<char>((m_messageLength >> 8) & 0xFF);
	out[1] = static_cast<char>(m_messageLength & 0xFF);
	if (m_messageLength > 0)
		QL_API_MEMCPY(out + 2, m_buffer, m_messageLength);
	outLength = 2 + m_messageLength;
}

int DataPacketLobby::String2Packet(char* data, int dataLength)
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

QUILLON_NAMESPACE_END

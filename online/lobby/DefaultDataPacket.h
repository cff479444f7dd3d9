#ifndef ONLINE_LOBBY_DEFAULT_DATA_PACKET_H_INCLUDED
#define ONLINE_LOBBY_DEFAULT_DATA_PACKET_H_INCLUDED

// The packet of the base connection's own protocol: a fixed 2,048-byte buffer
// with a separate read position, strings with a one-byte length.

#include "online/lobby/DataPacket.h"

QUILLON_NAMESPACE_BEGIN

class DefaultDataPacket : public DataPacket
{
public:
	static constexpr int kBufferSize = 2048;

	DefaultDataPacket();
	//! The data type and message of other, cut to the buffer.
	explicit DefaultDataPacket(DataPacket* other);
	~DefaultDataPacket() override;

	bool addByte(unsigned char value) override;
	bool getByte(unsigned char& value) override;
	bool addInt(int value) override;
	bool getInt(int& value) override;
	bool addFloat(float value) override;
	bool getFloat(float& value) override;
	bool addShort(short value) override;
	bool getShort(short& value) override;
	bool addByteLenString(const char* text, unsigned char length) override;
	bool getByteLenString(char*& text, unsigned char& length) override;
	bool addByteLenWideString(const wchar_t* text, unsigned char length) override;
	bool getByteLenWideString(wchar_t*& text, unsigned char& length) override;
	bool addQueryString(const char*, short) override { return false; }
	bool addShortLenString(const char*, short) override { return false; }
	bool getShortLenString(char*&, short&) override { return false; }
	bool addShortLenWideString(const wchar_t*, unsigned char) override { return false; }
	bool getShortLenWideString(wchar_t*&, unsigned char&) override { return false; }
	void addPacket(DataPacket* other) override;
	void getPacket(DataPacket*& out) override;
	void packMessage() override {}
	int getMessageLen() override { return m_length; }
	char* getMessageBody() override { return reinterpret_cast<char*>(m_buffer); }
	void setMessageBody(unsigned char* bytes, int length) override;
	DataPacket* getNextPacket() override { return m_next; }
	void setNextPacket(DataPacket* next) override { m_next = next; }
	int getDataType() override { return m_dataType; }
	void setDataType(int type) override { m_dataType = type; }
	int getPort() override { return m_port; }
	void setPort(int port) override { m_port = port; }
	char* getIP() override { return m_ip; }
	void setIP(char* ip) override;
	bool IsSendByTcp() override { return m_dataType == 1 || m_dataType == 3; }
	bool IsSendByUdp() override { return m_dataType == 2; }
	void Packet2String(char* out, int& outLength) override;
	int String2Packet(char* data, int dataLength) override;
	bool getString(char* dst, int max) override;

	DefaultDataPacket(const DefaultDataPacket&) = delete;
	DefaultDataPacket& operator=(const DefaultDataPacket&) = delete;

private:
	bool fits(int k) const { return k >= 0 && m_length + k <= kBufferSize; }
	void put(const void* bytes, int n);
	int left() const { return m_readPosition < m_length ? m_length - m_readPosition : 0; }

	unsigned char m_buffer[kBufferSize];
	int m_readPosition;
	int m_length;
	DataPacket* m_next;
	int m_dataType;
	char* m_ip;
	int m_port;
};

QUILLON_NAMESPACE_END

#endif

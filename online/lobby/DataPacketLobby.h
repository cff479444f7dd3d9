#ifndef ONLINE_LOBBY_DATA_PACKET_LOBBY_H_INCLUDED
#define ONLINE_LOBBY_DATA_PACKET_LOBBY_H_INCLUDED

// The packet of the lobby server protocol. A built packet holds the whole frame
// (16-bit big-endian length first); a received one the frame without its length.
// Integers are big-endian, floats in the device's little-endian order.

#include "online/lobby/DataPacket.h"

QUILLON_NAMESPACE_BEGIN

class DataPacketLobby : public DataPacket
{
public:
	static constexpr int kInitialSize = 2048;
	//! The 16-bit frame length describes at most this many bytes after itself.
	static constexpr int kMaxFrameBody = 65535;
	//! No packet's buffer grows past this.
	static constexpr int kMaxBufferSize = 16 * 1024 * 1024;

	DataPacketLobby();
	//! A copy of other's message (position 0) and data type.
	explicit DataPacketLobby(DataPacket* other);
	~DataPacketLobby() override;

	bool addByte(unsigned char value) override;
	bool getByte(unsigned char& value) override;
	bool addInt(int value) override;
	bool getInt(int& value) override;
	bool addFloat(float value) override;
	bool getFloat(float& value) override;
	bool addShort(short value) override;
	bool getShort(short& value) override;
	bool addByteLenString(const char*, unsigned char) override { return false; }
	bool getByteLenString(char*&, unsigned char&) override { return false; }
	bool addByteLenWideString(const wchar_t*, unsigned char) override { return false; }
	bool getByteLenWideString(wchar_t*&, unsigned char&) override { return false; }
	bool addQueryString(const char* bytes, short length) override;
	bool addShortLenString(const char* text, short length) override;
	bool getShortLenString(char*& text, short& length) override;
	bool addShortLenWideString(const wchar_t*, unsigned char) override { return false; }
	bool getShortLenWideString(wchar_t*&, unsigned char&) override { return false; }
	bool addBlob(char* data, short length) override;
	bool getBlob(char*& data, short& length) override;
	void addPacket(DataPacket* other) override;
	void getPacket(DataPacket*& out) override;
	//! Refuses (message length stays 0) a frame whose length does not fit 16 bits.
	void packMessage() override;
	int getMessageLen() override { return m_messageLength; }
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
	void InitMessage(int type) override;
	int GetMessageType() override;
	void InitMMOMessage(short type) override;
	short GetMMOMessageType() override;
	bool getString(char* dst, int max) override;

	int getBufferSize() const { return m_bufferSize; }
	int getPosition() const { return m_position; }

	DataPacketLobby(const DataPacketLobby&) = delete;
	DataPacketLobby& operator=(const DataPacketLobby&) = delete;

private:
	//! True when k more bytes fit at the position, growing the buffer as needed.
	bool WillBeFull(int k);
	bool AllocateMoreMomery(int needed);
	bool put(const void* bytes, int n);
	//! Bytes between the position and the end of the message.
	int left() const;

	int m_bufferSize;
	unsigned char* m_buffer;
	int m_position;
	int m_messageLength;
	DataPacket* m_next;
	int m_dataType;
	char* m_ip;
	int m_port;
};

QUILLON_NAMESPACE_END

#endif

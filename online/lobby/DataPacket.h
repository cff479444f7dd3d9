#ifndef ONLINE_LOBBY_DATA_PACKET_H_INCLUDED
#define ONLINE_LOBBY_DATA_PACKET_H_INCLUDED

// The message unit of the lobby protocol: a byte buffer with typed add and get
// operations, a message body that goes to the socket or came from it unchanged,
// and a link to a next packet so that packets queue without a container.

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

class DataPacket
{
public:
	virtual ~DataPacket() = default;

	virtual bool addByte(unsigned char value) = 0;
	virtual bool getByte(unsigned char& value) = 0;
	virtual bool addInt(int value) = 0;
	virtual bool getInt(int& value) = 0;
	virtual bool addFloat(float value) = 0;
	virtual bool getFloat(float& value) = 0;
	virtual bool addShort(short value) = 0;
	virtual bool getShort(short& value) = 0;
	virtual bool addByteLenString(const char* text, unsigned char length) = 0;
	virtual bool getByteLenString(char*& text, unsigned char& length) = 0;
	virtual bool addByteLenWideString(const wchar_t* text, unsigned char length) = 0;
	virtual bool getByteLenWideString(wchar_t*& text, unsigned char& length) = 0;
	virtual bool addQueryString(const char* bytes, short length) = 0;
	virtual bool addShortLenString(const char* text, short length) = 0;
	virtual bool getShortLenString(char*& text, short& length) = 0;
	virtual bool addShortLenWideString(const wchar_t* text, unsigned char length) = 0;
	virtual bool getShortLenWideString(wchar_t*& text, unsigned char& length) = 0;
	virtual bool addBlob(char*, short) { return false; }
	virtual bool getBlob(char*&, short&) { return false; }
	virtual void addPacket(DataPacket* other) = 0;
	//! out receives a new packet (the caller owns it), or null when the nested
	//! length passes the end of the message.
	virtual void getPacket(DataPacket*& out) = 0;
	virtual void packMessage() = 0;
	virtual int getMessageLen() = 0;
	virtual char* getMessageBody() = 0;
	virtual void setMessageBody(unsigned char* bytes, int length) = 0;
	virtual DataPacket* getNextPacket() = 0;
	virtual void setNextPacket(DataPacket* next) = 0;
	virtual int getDataType() = 0;
	virtual void setDataType(int type) = 0;
	virtual int getPort() = 0;
	virtual void setPort(int port) = 0;
	virtual char* getIP() = 0;
	virtual void setIP(char* ip) = 0;
	virtual bool IsSendByTcp() = 0;
	virtual bool IsSendByUdp() = 0;
	//! out must hold 2 + getMessageLen() bytes.
	virtual void Packet2String(char* out, int& outLength) = 0;
	virtual int String2Packet(char* data, int dataLength) = 0;
	virtual void InitMessage(int) {}
	virtual int GetMessageType() { return -1; }
	virtual void InitMMOMessage(short) {}
	virtual short GetMMOMessageType() { return -1; }
	//! dst must hold max + 1 bytes.
	virtual bool getString(char* dst, int max) = 0;
};

QUILLON_NAMESPACE_END

#endif

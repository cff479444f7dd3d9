#ifndef GAME_NET_CDEFAULTMESSAGE_H_INCLUDED
#define GAME_NET_CDEFAULTMESSAGE_H_INCLUDED

#include "game/net/CMessage.h"

//! A length-prefixed, big-endian, growable message: bytes 0-1 hold the length
//! of the rest, then the fields as added.
class CDefaultMessage : public CMessage
{
public:
	static constexpr short InitialCapacity = 1024;
	static constexpr short MaxSize = 10240;

	CDefaultMessage();
	explicit CDefaultMessage(CMessage* other);
	~CDefaultMessage() override;

	int addByte(unsigned char value) override;
	int getByte(unsigned char& value) override;
	int addInt(int value) override;
	int getInt(int& value) override;
	int addFloat(float value) override;
	int getFloat(float& value) override;
	int addShort(short value) override;
	int getShort(short& value) override;
	int addShort(unsigned short value) override;
	int getShort(unsigned short& value) override;
	int addString(char* text, short length) override;
	int getString(char*& text, short& length) override;
	int addBlob(char* data, short length) override;
	int getBlob(char*& data, short& length) override;
	void packMessage() override;
	short getMessageLen() override;
	unsigned char* getMessageBody() override { return m_buffer; }
	//! 0 (message unchanged) unless bytes 0-1 state the length of the rest.
	int setMessageBody(unsigned char* bytes, short length) override;
	bool WillBeOverflow(int bytes) override { return m_pos + bytes > m_capacity; }
	bool AllocateMoreMomery() override;

	static bool isHostBigEndian() { return sm_bIsHostBigEndian; }
	static bool sm_bIsHostBigEndian;

protected:
	unsigned char* m_buffer;
	short m_pos;
	short m_msglen;
	short m_capacity;
	short m_maxSize;

private:
	//! Makes room for n more bytes at the position.
	bool MakeRoom(int bytes);
	void PutBE(unsigned int value, int bytes);
	//! The next `bytes` bytes before the message length, big-endian.
	bool GetBE(unsigned int& value, int bytes);

	CDefaultMessage(const CDefaultMessage&) = delete;
	CDefaultMessage& operator=(const CDefaultMessage&) = delete;
};

#endif

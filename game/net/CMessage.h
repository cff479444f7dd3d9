#ifndef GAME_NET_CMESSAGE_H_INCLUDED
#define GAME_NET_CMESSAGE_H_INCLUDED

//! A byte message that fields are added to and read back from.
class CMessage
{
public:
	virtual ~CMessage() {}
	virtual int addByte(unsigned char value) = 0;
	virtual int getByte(unsigned char& value) = 0;
	virtual int addInt(int value) = 0;
	virtual int getInt(int& value) = 0;
	virtual int addFloat(float value) = 0;
	virtual int getFloat(float& value) = 0;
	virtual int addShort(short value) = 0;
	virtual int getShort(short& value) = 0;
	virtual int addShort(unsigned short value) = 0;
	virtual int getShort(unsigned short& value) = 0;
	virtual int addString(char* text, short length) = 0;
	virtual int getString(char*& text, short& length) = 0;
	virtual int addBlob(char* data, short length) = 0;
	virtual int getBlob(char*& data, short& length) = 0;
	virtual void packMessage() = 0;
	virtual short getMessageLen() = 0;
	virtual unsigned char* getMessageBody() = 0;
	virtual int setMessageBody(unsigned char* bytes, short length) = 0;
	virtual bool WillBeOverflow(int bytes) = 0;
	virtual bool AllocateMoreMomery() = 0;
};

#endif

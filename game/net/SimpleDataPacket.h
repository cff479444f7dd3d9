#ifndef GAME_NET_SIMPLEDATAPACKET_H_INCLUDED
#define GAME_NET_SIMPLEDATAPACKET_H_INCLUDED

//! A fixed-size byte packet without a length prefix: big-endian integers,
//! strings as a length byte and the bytes. Every add and read stays inside the
//! body: a read past it gives 0 and fails, a write past it is refused.
class SimpleDataPacket
{
public:
	explicit SimpleDataPacket(int size);
	~SimpleDataPacket();

	int addByte(unsigned char value);
	int getByte(unsigned char& value);
	int addInt(int value);
	int getInt(int& value);
	//! 0 for a null text, a length of 0 or over 255, or a text that does not fit.
	int addString(const char* text, int length);
	//! Copies the length byte's count of bytes into out (at least 256 bytes) and
	//! ends the text in the last of them.
	int getString(char* out, int& length);
	void packMessage() { m_msglen = m_pos; }
	int getMessageLen() const { return m_msglen; }
	unsigned char* getMessageBody() { return m_body; }
	int setMessageBody(const unsigned char* bytes, int length);

	unsigned char* m_body;
	int m_pos;
	int m_msglen;
	int m_size;

private:
	SimpleDataPacket(const SimpleDataPacket&) = delete;
	SimpleDataPacket& operator=(const SimpleDataPacket&) = delete;
};

#endif

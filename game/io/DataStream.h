#ifndef GAME_IO_DATASTREAM_H_INCLUDED
#define GAME_IO_DATASTREAM_H_INCLUDED

#include "game/io/Stream.h"

//! Typed reads and writes over another stream. Big-endian data (the game's data
//! files) is read with ENDIAN_BIG, which byte-reverses every multi-byte value;
//! ENDIAN_LITTLE keeps the device's little-endian order.
class DataStream : public Stream
{
public:
	enum Endian
	{
		ENDIAN_LITTLE = 0,
		ENDIAN_BIG = 1
	};

	//! The wrapped stream must outlive this one; closing this one leaves it open.
	DataStream(Stream& stream, Endian endian);

	using Stream::Read;
	using Stream::Write;
	int Read(void* buffer, int count) override;
	int Write(const void* buffer, int count) override;
	int Seek(int offset, int whence) override;
	int Tell() const override;
	int Size() override;

	// Reads that find too few bytes give 0.
	signed char ReadByte();
	int ReadUnsignedByte();
	bool ReadBoolean();
	short ReadShort();
	unsigned short ReadUnsignedShort();
	int ReadInt();
	float ReadFloat();
	//! Reads without moving.
	int Peek1();
	int Peek2();
	int Peek4();

	void WriteByte(int value);
	void WriteBoolean(bool value);
	void WriteShort(int value);
	void WriteInt(int value);
	void WriteFloat(float value);
	void Skip(int count);

	//! A 32-bit length and that many bytes: at most capacity - 1 of them are kept,
	//! the rest skipped, and the text terminated. A length beyond the stream's end
	//! gives an empty text and reads nothing more.
	char* ReadString(char* buffer, int capacity);
	//! A 32-bit length and that many bytes, in a new block from CustomAlloc (the
	//! caller frees it). Null for length 0, and for a length beyond the stream's end.
	char* ReadAndAllocateString();
	//! As ReadAndAllocateString, for a text a record must hold: false, with text null, when the
	//! length is missing, negative or runs past the data (or the block cannot be had).
	bool ReadAndAllocateText(char*& text);
	//! A 32-bit count and that many 32-bit values, in a new block from CustomAlloc (the caller
	//! frees it; null for count 0). False, with count 0 and no list, when the count is negative,
	//! missing or larger than the bytes left.
	bool ReadAndAllocateIntList(int& count, int*& list);
	//! As ReadString, with a signed 16-bit length.
	char* ReadUTF(char* buffer, int capacity);
	//! The low 16 bits of the text's length, then its bytes without the terminator.
	void WriteUTF(const char* text);

private:
	//! Reads n (at most 4) bytes in the stream's order; missing bytes are 0.
	unsigned readValue(int n);
	unsigned peekValue(int n);
	void writeValue(unsigned value, int n);
	char* readCountedText(char* buffer, int capacity, long long length);

	Stream& Wrapped;
	bool Swap;
};

#endif

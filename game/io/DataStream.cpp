#include "game/io/DataStream.h"

#include "engine/core/ruvByteReader.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"

#include <cstring>

DataStream::DataStream(Stream& stream, Endian endian) : Wrapped(stream), Swap(endian == ENDIAN_BIG)
{
	Opened = true;
}

int DataStream::Read(void* buffer, int count)
{
	return Wrapped.Read(buffer, count);
}

int DataStream::Write(const void* buffer, int count)
{
	return Wrapped.Write(buffer, count);
}

int DataStream::Seek(int offset, int whence)
{
	return Wrapped.Seek(offset, whence);
}

int DataStream::Tell() const
{
	return Wrapped.Tell();
}

int DataStream::Size()
{
	return Wrapped.Size();
}

unsigned DataStream::readValue(int n)
{
	unsigned char bytes[4];
	if (Read(bytes, n) != n)
		return 0;
	ruv::core::ByteReader in(bytes, (size_t)n);
	if (n == 1)
		return in.u8();
	if (n == 2)
		return Swap ? in.be16() : in.le16();
	return Swap ? in.be32() : in.le32();
}

unsigned DataStream::peekValue(int n)
{
	const int pos = Tell();
	const unsigned v = readValue(n);
	Seek(pos, 0);
	return v;
}

void DataStream::writeValue(unsigned value, int n)
{
	unsigned char bytes[4];
	for (int i = 0; i < n; ++i)
		bytes[Swap ? n - 1 - i : i] = (unsigned char)(value >> (8 * i));
	Write(bytes, n);
}

signed char DataStream::ReadByte()
{
	return (signed char)readValue(1);
}

int DataStream::ReadUnsignedByte()
{
	return (int)readValue(1);
}

bool DataStream::ReadBoolean()
{
	return readValue(1) != 0;
}

short DataStream::ReadShort()
{
	return (short)readValue(2);
}

unsigned short DataStream::ReadUnsignedShort()
{
	return (unsigned short)readValue(2);
}

int DataStream::ReadInt()
{
	return (int)readValue(4);
}

float DataStream::ReadFloat()
{
	const unsigned bits = readValue(4);
	float f;
	std::memcpy(&f, &bits, sizeof(f));
	return f;
}

int DataStream::Peek1()
{
	return (int)peekValue(1);
}

int DataStream::Peek2()
{
	return (int)peekValue(2);
}

int DataStream::Peek4()
{
	return (int)peekValue(4);
}

void DataStream::WriteByte(int value)
{
	writeValue((unsigned)value, 1);
}

void DataStream::WriteBoolean(bool value)
{
	writeValue(value ? 1u : 0u, 1);
}

void DataStream::WriteShort(int value)
{
	writeValue((unsigned)value & 0xFFFFu, 2);
}

void DataStream::WriteInt(int value)
{
	writeValue((unsigned)value, 4);
}

void DataStream::WriteFloat(float value)
{
	unsigned bits;
	std::memcpy(&bits, &value, sizeof(bits));
	writeValue(bits, 4);
}

void DataStream::Skip(int count)
{
	Seek(count, 1);
}

char* DataStream::readCountedText(char* buffer, int capacity, long long length)
{
	if (capacity > 0)
		buffer[0] = 0;
	if (length <= 0)
		return buffer;
	if (length > Remaining())
	{
		logger::error("DataStream: a text of %lld bytes runs past the end of its data\n", length);
		return buffer;
	}
	const int keep = capacity > 0 ? (length < capacity ? (int)length : capacity - 1) : 0;
	const int got = keep > 0 ? Read(buffer, keep) : 0;
	if (capacity > 0)
		buffer[got > 0 ? got : 0] = 0;
	if (length > keep)
		Skip((int)(length - keep));
	return buffer;
}

char* DataStream::ReadString(char* buffer, int capacity)
{
	return readCountedText(buffer, capacity, (int)readValue(4));
}

char* DataStream::ReadUTF(char* buffer, int capacity)
{
	return readCountedText(buffer, capacity, (short)readValue(2));
}

bool DataStream::ReadAndAllocateIntList(int& count, int*& list)
{
	list = nullptr;
	const bool counted = Remaining() >= 4;
	count = ReadInt();
	// the count sizes the list: it must fit the bytes that follow
	if (!counted || count < 0 || (long long)count * 4 > Remaining())
	{
		count = 0;
		return false;
	}
	if (count == 0)
		return true;
	list = (int*)CustomAlloc((unsigned)count * 4u);
	if (!list)
	{
		count = 0;
		return false;
	}
	for (int i = 0; i < count; ++i)
		list[i] = ReadInt();
	return true;
}

char* DataStream::ReadAndAllocateString()
{
	const unsigned length = readValue(4);
	if (length == 0)
		return nullptr;
	// also refuses 0xFFFFFFFF, whose block size would wrap to 0
	if ((long long)length > Remaining())
	{
		logger::error("DataStream: a text of %u bytes runs past the end of its data\n", length);
		return nullptr;
	}
	char* text = (char*)CustomAlloc(length + 1);
	if (!text)
		return nullptr;
	const int got = Read(text, (int)length);
	text[got > 0 ? got : 0] = 0;
	return text;
}

bool DataStream::ReadAndAllocateText(char*& text)
{
	text = nullptr;
	if (Remaining() < 4)
		return false;
	const int length = Peek4();
	if (length < 0 || length > Remaining() - 4)
		return false;
	text = ReadAndAllocateString();
	return length == 0 || text;
}

void DataStream::WriteUTF(const char* text)
{
	const int length = text ? (int)std::strlen(text) : 0;
	writeValue((unsigned)length & 0xFFFFu, 2);
	if (length > 0)
		Write(text, length);
}

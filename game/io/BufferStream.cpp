#include "game/io/BufferStream.h"

#include "game/memory/MemoryHooks.h"

#include <cstring>

BufferStream::BufferStream()
	: Mode(MODE_READ), Data(&Placeholder), DataSize(0), Capacity(1), Position(0), OwnsData(true), Placeholder(0)
{
}

BufferStream::BufferStream(int mode, int size, void* data) : BufferStream()
{
	Open(mode, size, data);
}

BufferStream::BufferStream(int mode, int size, void* data, bool ownsData) : BufferStream()
{
	Open(mode, size, data, ownsData);
}

BufferStream::~BufferStream()
{
	Close();
}

void BufferStream::Open(int mode, int size, void* data)
{
	Close();
	Mode = mode;
	Position = 0;
	if (size < 0)
		size = 0;
	if (data)
	{
		Data = (unsigned char*)data;
		DataSize = Capacity = size;
		OwnsData = false;
	}
	else
	{
		OwnsData = true;
		unsigned char* block = size > 0 ? (unsigned char*)CustomAlloc((unsigned)size) : nullptr;
		if (block)
		{
			Data = block;
			DataSize = Capacity = size;
		}
	}
	Opened = true;
}

void BufferStream::Open(int mode, int size, void* data, bool ownsData)
{
	Open(mode, size, data);
	// a block allocated here stays the stream's own, whatever the caller said
	if (data)
		OwnsData = ownsData;
}

void BufferStream::Close()
{
	if (OwnsData && Data != &Placeholder)
		CustomFree(Data);
	// a caller's block is left as it is and forgotten
	Data = &Placeholder;
	DataSize = 0;
	Capacity = 1;
	OwnsData = true;
	Position = 0;
	Stream::Close();
}

int BufferStream::Read(void* buffer, int count)
{
	const int left = DataSize - Position;
	if (count > left)
		count = left;
	if (count <= 0)
		return 0;
	std::memcpy(buffer, Data + Position, (size_t)count);
	Position += count;
	return count;
}

bool BufferStream::replaceBlock(int capacity)
{
	if (capacity < 1)
		capacity = 1;
	unsigned char* block = (unsigned char*)CustomAlloc((unsigned)capacity);
	if (!block)
		return false;
	if (DataSize > 0)
		std::memcpy(block, Data, (size_t)DataSize);
	if (Data != &Placeholder)
		CustomFree(Data);
	Data = block;
	Capacity = capacity;
	return true;
}

int BufferStream::makeRoom(int count)
{
	if (count <= 0)
		return 0;
	const long long end = (long long)Position + count;
	if (end > Capacity)
	{
		// a caller's block never grows: what lies past it is not ours
		if (!OwnsData)
			count = Capacity - Position;
		else if (end > 0x7FFFFFFF || !replaceBlock((int)end))
			return 0;
	}
	if (Position + count > DataSize)
		DataSize = Position + count;
	return count;
}

int BufferStream::Write(const void* buffer, int count)
{
	count = makeRoom(count);
	if (count <= 0)
		return 0;
	std::memcpy(Data + Position, buffer, (size_t)count);
	Position += count;
	return count;
}

int BufferStream::Write(Stream& source, int count)
{
	const int oldSize = DataSize;
	count = makeRoom(count);
	if (count <= 0)
		return 0;
	int got = source.Read(Data + Position, count);
	if (got < 0)
		got = 0;
	Position += got;
	// room made for bytes the source did not deliver is not counted as data
	if (got < count && DataSize > oldSize)
		DataSize = Position > oldSize ? Position : oldSize;
	return got;
}

int BufferStream::Seek(int offset, int whence)
{
	long long target = Position;
	if (whence == 0)
		target = offset;
	else if (whence == 1)
		target = (long long)Position + offset;
	else if (whence == 2)
		target = (long long)DataSize + offset;
	if (target < 0)
		target = 0;
	if (target > DataSize)
	{
		if (OwnsData && (Mode & MODE_WRITE) && target <= 0x7FFFFFFF)
		{
			ReserveBuffer((int)target);
			Position = DataSize;
		}
		return 0;
	}
	Position = (int)target;
	return 0;
}

int BufferStream::Tell() const
{
	return Position;
}

int BufferStream::Size()
{
	return DataSize;
}

void BufferStream::ReserveBuffer(int size)
{
	if (OwnsData && Capacity < size)
		replaceBlock(size);
}

unsigned char* BufferStream::GetPtr()
{
	return Data + Position;
}

unsigned char* BufferStream::GetBytes(int count)
{
	if (count < 0 || count > DataSize - Position)
		return nullptr;
	unsigned char* p = Data + Position;
	Position += count;
	return p;
}

int BufferStream::ReadString(char** text)
{
	*text = nullptr;
	if (Position >= DataSize)
		return 0;
	const signed char n = (signed char)Data[Position];
	// a negative length would copy a negative size
	if (n < 0 || n > DataSize - Position - 1)
		return 0;
	char* block = (char*)CustomAlloc((unsigned)n + 1);
	if (!block)
		return 0;
	std::memcpy(block, Data + Position + 1, (size_t)n);
	*text = block;
	Position += n + 1;
	return n + 1;
}

#include "engine/io/CMemoryReadFile.h"

#include "engine/core/ruvMemory.h"

#include <cstring>

namespace ruv
{
namespace io
{

CMemoryReadFile::CMemoryReadFile()
	: Buffer(nullptr), Len(0), Pos(0), Filename("0"), deleteMemoryWhenDropped(false)
{
}

CMemoryReadFile::CMemoryReadFile(void* memory, long len, const c8* fileName, bool d)
	: Buffer(memory), Len(len), Pos(0), Filename(fileName), deleteMemoryWhenDropped(d)
{
}

CMemoryReadFile::~CMemoryReadFile()
{
	if (deleteMemoryWhenDropped && Buffer)
		delete[] static_cast<c8*>(Buffer);
}

bool CMemoryReadFile::isValid() const
{
	return Buffer != nullptr && Len >= 0;
}

void CMemoryReadFile::set(void* memory, long len, const c8* fileName)
{
	Buffer = memory;
	Len = len;
	Filename = fileName;
	Pos = 0;
}

s32 CMemoryReadFile::read(void* buffer, u32 sizeToRead)
{
	// Computed as min(count, size - position) so that no sum can overflow.
	if (!Buffer || !buffer || Pos < 0 || Pos >= Len)
		return 0;

	const unsigned long left = static_cast<unsigned long>(Len - Pos);
	unsigned long amount = sizeToRead;
	if (amount > left)
		amount = left;
	if (amount > 0x7fffffffUL)
		amount = 0x7fffffffUL;
	if (amount == 0)
		return 0;

	std::memcpy(buffer, static_cast<c8*>(Buffer) + Pos, amount);
	Pos += static_cast<long>(amount);
	return static_cast<s32>(amount);
}

bool CMemoryReadFile::seek(long finalPos, bool relativeMovement)
{
	long target;
	if (relativeMovement)
	{
		// checked against the bounds before adding, so the sum cannot overflow
		if ((finalPos > 0 && finalPos > Len - Pos) || (finalPos < 0 && finalPos < -Pos))
			return false;
		target = Pos + finalPos;
	}
	else
		target = finalPos;

	// a negative position would make the next read start before the block
	if (target < 0 || target > Len)
		return false;

	Pos = target;
	return true;
}

long CMemoryReadFile::getSize() const
{
	return Len;
}

long CMemoryReadFile::getPos() const
{
	return Pos;
}

const c8* CMemoryReadFile::getFileName() const
{
	return Filename.c_str();
}

void* CMemoryReadFile::getBuffer(long* pos)
{
	if (pos)
		*pos = Pos;
	return Buffer;
}

bool CMemoryReadFile::isAllInMemory() const
{
	return true;
}

IReadFile* createMemoryReadFile(void* memory, long size, const c8* fileName, bool deleteMemoryWhenDropped)
{
	return new (EMH_DEFAULT) CMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}

} // namespace io
} // namespace ruv

#include "engine/io/CMemoryWriteFile.h"

#include <climits>
#include <cstring>

namespace ruv
{
namespace io
{

CMemoryWriteFile::CMemoryWriteFile(const c8* fileName) : Pos(0), Filename(fileName) {}

s32 CMemoryWriteFile::write(const void* buffer, u32 sizeToWrite)
{
	if (!buffer || sizeToWrite == 0)
		return 0;
	// the result is a signed count; larger writes are refused rather than wrapped
	if (sizeToWrite > (u32)INT_MAX || (u64)Pos + sizeToWrite > (u64)INT_MAX)
		return 0;
	const u32 end = Pos + sizeToWrite;
	if (end > Data.size())
	{
		// grow geometrically: writers like the XML writer send many small pieces
		if (end > Data.allocated_size())
			Data.reallocate(end > Data.allocated_size() * 2 ? end : Data.allocated_size() * 2);
		Data.set_used(end);
	}
	std::memcpy(Data.pointer() + Pos, buffer, sizeToWrite);
	Pos = end;
	return (s32)sizeToWrite;
}

bool CMemoryWriteFile::seek(long finalPos, bool relativeMovement)
{
	const long long target = relativeMovement ? (long long)Pos + finalPos : (long long)finalPos;
	if (target < 0 || target > (long long)Data.size())
		return false;
	Pos = (u32)target;
	return true;
}

long CMemoryWriteFile::getPos() const
{
	return (long)Pos;
}

const c8* CMemoryWriteFile::getFileName() const
{
	return Filename.c_str();
}

} // namespace io
} // namespace ruv

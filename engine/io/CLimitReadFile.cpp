#include "engine/io/CLimitReadFile.h"

#include "engine/core/ruvMemory.h"

namespace ruv
{
namespace io
{

CLimitReadFile::CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const c8* name)
	: Filename(name), AreaSize(areaSize), AreaStart(0), AreaEnd(0), Pos(0), File(alreadyOpenedFile)
{
	if (File)
		File->grab();
	init();
}

CLimitReadFile::~CLimitReadFile()
{
	if (File)
		File->drop();
}

void CLimitReadFile::init()
{
	if (!File)
	{
		AreaSize = 0;
		return;
	}

	AreaStart = File->getPos();
	if (AreaStart < 0)
		AreaStart = 0;
	// the window never reaches past the end of the file it looks into
	const long fileSize = File->getSize();
	const long room = fileSize > AreaStart ? fileSize - AreaStart : 0;
	if (AreaSize < 0)
		AreaSize = 0;
	if (AreaSize > room)
		AreaSize = room;
	AreaEnd = AreaStart + AreaSize;
}

s32 CLimitReadFile::read(void* buffer, u32 sizeToRead)
{
	if (!File || !buffer || Pos >= AreaSize)
		return 0;

	unsigned long amount = sizeToRead;
	const unsigned long left = static_cast<unsigned long>(AreaSize - Pos);
	if (amount > left)
		amount = left;

	if (!File->seek(AreaStart + Pos))
		return 0;

	const s32 got = File->read(buffer, static_cast<u32>(amount));
	if (got > 0)
		Pos += got;
	return got;
}

bool CLimitReadFile::seek(long finalPos, bool relativeMovement)
{
	long target;
	if (relativeMovement)
	{
		// a relative move is cut at the window's end, and never goes before its start
		if (finalPos < -Pos)
			return false;
		target = finalPos > AreaSize - Pos ? AreaSize : Pos + finalPos;
	}
	else
	{
		if (finalPos < 0 || finalPos > AreaSize)
			return false;
		target = finalPos;
	}

	Pos = target;
	return true;
}

long CLimitReadFile::getSize() const
{
	return AreaSize;
}

long CLimitReadFile::getPos() const
{
	return Pos;
}

const c8* CLimitReadFile::getFileName() const
{
	return Filename.c_str();
}

IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, long areaSize)
{
	return new (EMH_DEFAULT) CLimitReadFile(alreadyOpenedFile, areaSize, fileName);
}

} // namespace io
} // namespace ruv

#include "game/io/CustomReadFile.h"

#include "game/io/FileManager.h"
#include "game/io/ResStream.h"

#include <climits>

CustomReadFile::CustomReadFile(int id) : Id(id), Stream(new ResStream(id)) {}

CustomReadFile::~CustomReadFile()
{
	delete Stream;
}

ruv::s32 CustomReadFile::read(void* buffer, ruv::u32 sizeToRead)
{
	if (!Stream)
		return 0;
	return Stream->Read(buffer, sizeToRead > (ruv::u32)INT_MAX ? INT_MAX : (int)sizeToRead);
}

bool CustomReadFile::seek(long finalPos, bool relativeMovement)
{
	if (!Stream || finalPos < INT_MIN || finalPos > INT_MAX)
		return false;
	return Stream->Seek((int)finalPos, relativeMovement ? 1 : 0) == 0;
}

long CustomReadFile::getSize() const
{
	return Stream ? Stream->Size() : 0;
}

long CustomReadFile::getPos() const
{
	return Stream ? Stream->Tell() : 0;
}

const ruv::c8* CustomReadFile::getFileName() const
{
	const char* path = FileManager::s_mgr ? FileManager::s_mgr->_GetDvdName(Id) : nullptr;
	return path ? path : "";
}

bool CustomReadFile::isOpen() const
{
	return Stream && Stream->IsValid();
}

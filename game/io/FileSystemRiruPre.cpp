#include "game/io/FileSystemRiruPre.h"

#include "game/memory/Logger.h"
#include "platform/fs/PlatformFile.h"

#include <cstring>

namespace
{
// A content folder longer than the buffers is cut (and said so): the phone's is short.
void copyPath(char* target, const char* source)
{
	const size_t n = std::strlen(source);
	if (n >= (size_t)FileSystemRiruPre::PathSize)
		logger::error("FileSystemRiruPre: a content folder of %zu bytes is too long\n", n);
	std::snprintf(target, FileSystemRiruPre::PathSize, "%s", source);
}
} // namespace

FileSystemRiruPre::_FileHandle::_FileHandle(FILE* file, bool canRead, bool canWrite)
	: File(file), CanRead(canRead), CanWrite(canWrite)
{
}

FileSystemRiruPre::_FileHandle::~_FileHandle()
{
	if (File)
		std::fclose(File);
}

unsigned long long FileSystemRiruPre::_FileHandle::size() const
{
	const long pos = std::ftell(File);
	std::fseek(File, 0, SEEK_END);
	const long end = std::ftell(File);
	std::fseek(File, pos, SEEK_SET);
	return (unsigned long long)end;
}

unsigned long long FileSystemRiruPre::_FileHandle::read(unsigned char* buffer, unsigned long long count)
{
	return CanRead ? std::fread(buffer, 1, (size_t)count, File) : 0;
}

unsigned long long FileSystemRiruPre::_FileHandle::write(const unsigned char* buffer, unsigned long long count)
{
	return CanWrite ? std::fwrite(buffer, 1, (size_t)count, File) : 0;
}

void FileSystemRiruPre::_FileHandle::seek(unsigned long long position)
{
	std::fseek(File, (long)position, SEEK_SET);
}

unsigned long long FileSystemRiruPre::_FileHandle::tell() const
{
	return (unsigned long long)(long long)std::ftell(File);
}

char recieved_string[512] = "";

FileSystemRiruPre::FileSystemRiruPre()
{
	RootPath[0] = OtherPath[0] = ResourcesPath[0] = SaveFilesPath[0] = 0;
	_getPaths();
}

FileSystemRiruPre::~FileSystemRiruPre() {}

void FileSystemRiruPre::_getPaths()
{
	copyPath(RootPath, recieved_string);
	copyPath(OtherPath, recieved_string);
	copyPath(ResourcesPath, recieved_string);
	copyPath(SaveFilesPath, recieved_string);
}

void FileSystemRiruPre::closeFile(IFileStream*& file)
{
	if (!file)
		return;
	delete file;
	file = nullptr;
}

IFileStream* FileSystemRiruPre::open(const char* folder, const char* name, const char* mode, bool canWrite)
{
	char path[PathSize];
	const int n = std::snprintf(path, sizeof(path), "%s%s", folder, name ? name : "");
	// a cut path would name another file
	if (n < 0 || n >= (int)sizeof(path))
		return nullptr;
	FILE* file = platform::openFile(path, mode);
	if (!file)
		return nullptr;
	return new _FileHandle(file, true, canWrite);
}

IFileStream* FileSystemRiruPre::openFile(const char* name)
{
	return open(RootPath, name, "rb", false);
}

IFileStream* FileSystemRiruPre::openResource(const char* name)
{
	return open(ResourcesPath, name, "rb", false);
}

IFileStream* FileSystemRiruPre::openSavefile(const char* name)
{
	return open(SaveFilesPath, name, "w+b", true);
}

bool FileSystemRiruPre::isFileNewerThan(const char*, const char*)
{
	return true;
}

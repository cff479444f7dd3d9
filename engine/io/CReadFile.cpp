#include "engine/io/CReadFile.h"

#include "engine/core/ruvMemory.h"
#include "engine/io/CFileSystem.h"

#include <sys/stat.h>

namespace ruv
{
namespace io
{

CReadFile::CReadFile(const c8* fileName)
	: File(nullptr), FileSize(0), Filename(fileName)
{
	openFile();
}

CReadFile::~CReadFile()
{
	if (File)
		fclose(File);
}

bool CReadFile::isOpen() const
{
	return File != nullptr;
}

s32 CReadFile::read(void* buffer, u32 sizeToRead)
{
	if (!isOpen() || !buffer)
		return 0;
	return static_cast<s32>(fread(buffer, 1, sizeToRead, File));
}

bool CReadFile::seek(long finalPos, bool relativeMovement)
{
	if (!isOpen())
		return false;
	return fseek(File, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

long CReadFile::getSize() const
{
	return FileSize;
}

long CReadFile::getPos() const
{
	return File ? ftell(File) : 0;
}

const c8* CReadFile::getFileName() const
{
	return Filename.c_str();
}

void CReadFile::openFile()
{
	if (Filename.size() == 0)
	{
		File = nullptr;
		return;
	}

	File = CFileSystem::open(Filename.c_str(), "rb");
	struct stat info;
	if (File && fstat(fileno(File), &info) == 0 && S_ISDIR(info.st_mode))
	{
		// a folder opens as a stream whose end lies at the largest offset there is:
		// no reader may take that for a size, so it is not a file
		fclose(File);
		File = nullptr;
	}
	if (File)
	{
		fseek(File, 0, SEEK_END);
		FileSize = getPos();
		// a stream that cannot tell its size (a pipe) reads as empty
		if (FileSize < 0)
			FileSize = 0;
		fseek(File, 0, SEEK_SET);
	}
}

IReadFile* createReadFile(const c8* fileName)
{
	CReadFile* file = new (EMH_DEFAULT) CReadFile(fileName);
	if (file && file->isOpen())
		return file;

	if (file)
		file->drop();
	return nullptr;
}

} // namespace io
} // namespace ruv

#include "engine/io/CWriteFile.h"

#include "engine/core/ruvMemory.h"
#include "engine/io/CFileSystem.h"

namespace ruv
{
namespace io
{

CWriteFile::CWriteFile(const c8* fileName, bool append)
	: Filename(fileName), File(nullptr)
{
	openFile(append);
}

CWriteFile::~CWriteFile()
{
	if (File)
		fclose(File);
}

s32 CWriteFile::write(const void* buffer, u32 sizeToWrite)
{
	if (!File || !buffer)
		return 0;
	return static_cast<s32>(fwrite(buffer, 1, sizeToWrite, File));
}

bool CWriteFile::seek(long finalPos, bool relativeMovement)
{
	if (!File)
		return false;
	return fseek(File, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

long CWriteFile::getPos() const
{
	return File ? ftell(File) : 0;
}

const c8* CWriteFile::getFileName() const
{
	return Filename.c_str();
}

bool CWriteFile::flush() { return File && fflush(File) == 0 && !ferror(File); }

void CWriteFile::openFile(bool append)
{
	if (Filename.size() == 0)
	{
		File = nullptr;
		return;
	}

	File = CFileSystem::open(Filename.c_str(), append ? "ab" : "wb");
	if (File)
	{
		// in append mode every write still lands at the end
		fseek(File, 0, SEEK_END);
		fseek(File, 0, SEEK_SET);
	}
}

IWriteFile* createWriteFile(const c8* fileName, bool append)
{
	CWriteFile* file = new (EMH_DEFAULT) CWriteFile(fileName, append);
	if (file && file->isOpen())
		return file;

	if (file)
		file->drop();
	return nullptr;
}

bool flushWriteFile(IWriteFile* file)
{
	CWriteFile* stdioFile = dynamic_cast<CWriteFile*>(file);
	return !stdioFile || stdioFile->flush();
}

} // namespace io
} // namespace ruv

#include "engine/io/CFileSystem.h"

#include "engine/core/ruvMemory.h"
#include "engine/io/CFileList.h"
#include "engine/io/CPakReader.h"
#include "engine/io/CZipReader.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"

#include <cstdlib>
#include <unistd.h>

namespace ruv
{
namespace io
{

c8 CFileSystem::WorkingDirectory[1024];

namespace
{
// Position of the later of the last '/' and the last '\', or -1.
s32 lastSeparator(const core::stringc& name)
{
	const c8* s = name.c_str();
	for (s32 i = static_cast<s32>(name.size()) - 1; i >= 0; --i)
		if (s[i] == '/' || s[i] == '\\')
			return i;
	return -1;
}

s32 lastDot(const core::stringc& name)
{
	const c8* s = name.c_str();
	for (s32 i = static_cast<s32>(name.size()) - 1; i >= 0; --i)
		if (s[i] == '.')
			return i;
	return -1;
}
} // namespace

CFileSystem::CFileSystem()
{
}

CFileSystem::~CFileSystem()
{
	for (u32 i = 0; i < ZipFileSystems.size(); ++i)
		ZipFileSystems[i]->drop();
	for (u32 i = 0; i < PakFileSystems.size(); ++i)
		PakFileSystems[i]->drop();
	for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
		UnZipFileSystems[i]->drop();
}

FILE* CFileSystem::open(const c8* path, const c8* mode)
{
	if (!path || !mode)
		return nullptr;
	return fopen(path, mode);
}

IReadFile* CFileSystem::createAndOpenFile(const c8* filename)
{
	for (u32 i = 0; i < ZipFileSystems.size(); ++i)
		if (IReadFile* file = ZipFileSystems[i]->openFile(filename))
			return file;

	for (u32 i = 0; i < PakFileSystems.size(); ++i)
		if (IReadFile* file = PakFileSystems[i]->openFile(filename))
			return file;

	for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
		if (IReadFile* file = UnZipFileSystems[i]->openFile(filename))
			return file;

	return createReadFile(filename);
}

IReadFile* CFileSystem::createMemoryReadFile(void* memory, s32 len, const c8* fileName, bool deleteMemoryWhenDropped)
{
	if (!memory)
		return nullptr;
	return io::createMemoryReadFile(memory, len, fileName, deleteMemoryWhenDropped);
}

IWriteFile* CFileSystem::createAndWriteFile(const c8* filename, bool append)
{
	return createWriteFile(filename, append);
}

bool CFileSystem::addZipFileArchive(const c8* filename, bool foldCase, bool stripPaths)
{
	IReadFile* file = createAndOpenFile(filename);
	if (!file)
		return false;

	CZipReader* zip = new (EMH_DEFAULT) CZipReader(file, foldCase, stripPaths);
	file->drop();
	if (!zip)
		return false;
	ZipFileSystems.push_back(zip);
	return true;
}

bool CFileSystem::addFolderFileArchive(const c8* filename, bool foldCase, bool stripPaths)
{
	CUnZipReader* folder = new (EMH_DEFAULT) CUnZipReader(this, filename, foldCase, stripPaths);
	if (!folder)
		return false;
	UnZipFileSystems.push_back(folder);
	return true;
}

bool CFileSystem::addPakFileArchive(const c8* filename, bool foldCase, bool stripPaths)
{
	IReadFile* file = createAndOpenFile(filename);
	if (!file)
		return false;

	CPakReader* pak = new (EMH_DEFAULT) CPakReader(file, foldCase, stripPaths);
	file->drop();
	if (!pak)
		return false;
	PakFileSystems.push_back(pak);
	return true;
}

const c8* CFileSystem::getWorkingDirectory()
{
	// a failed call must not leave an older path behind
	if (!getcwd(WorkingDirectory, sizeof(WorkingDirectory)))
		WorkingDirectory[0] = 0;
	return WorkingDirectory;
}

bool CFileSystem::changeWorkingDirectoryTo(const c8* newDirectory)
{
	return false;
}

core::stringc CFileSystem::getAbsolutePath(const core::stringc& filename) const
{
	c8 resolved[4100];
	if (realpath(filename.c_str(), resolved))
		return core::stringc(resolved);
	return filename;
}

core::stringc CFileSystem::getFileDir(const core::stringc& filename) const
{
	const s32 sep = lastSeparator(filename);
	if (sep < 0)
		return core::stringc(".");
	return filename.subString(0, sep);
}

core::stringc CFileSystem::getFileBasename(const core::stringc& filename, bool keepExtension) const
{
	const s32 sep = lastSeparator(filename);
	const s32 len = static_cast<s32>(filename.size());

	s32 extension = 0;
	if (!keepExtension)
	{
		const s32 dot = lastDot(filename);
		// a dot in a folder name ("a.b/c") is no extension of the base name
		if (dot > sep)
			extension = len - dot;
	}

	if (sep >= 0)
	{
		const s32 keep = len - sep - 1 - extension;
		if (keep <= 0)
			return core::stringc();
		return filename.subString(static_cast<u32>(sep + 1), keep);
	}

	if (extension == 0)
		return filename;
	return filename.subString(0, len - extension);
}

IFileList* CFileSystem::createFileList() const
{
	return new (EMH_DEFAULT) CFileList();
}

bool CFileSystem::existFile(const c8* filename) const
{
	for (u32 i = 0; i < ZipFileSystems.size(); ++i)
		if (ZipFileSystems[i]->findFile(filename) != -1)
			return true;

	for (u32 i = 0; i < PakFileSystems.size(); ++i)
		if (PakFileSystems[i]->findFile(filename) != -1)
			return true;

	for (u32 i = 0; i < UnZipFileSystems.size(); ++i)
		if (UnZipFileSystems[i]->findFile(filename) != -1)
			return true;

	FILE* f = open(filename, "rb");
	if (f)
	{
		fclose(f);
		return true;
	}
	return false;
}

bool CFileSystem::existFile(const core::stringc& filename) const
{
	return existFile(filename.c_str());
}

IFileSystem* createFileSystem()
{
	return new (EMH_DEFAULT) CFileSystem();
}

} // namespace io
} // namespace ruv

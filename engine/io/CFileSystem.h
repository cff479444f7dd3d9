#ifndef RUV_IO_CFILESYSTEM_H_INCLUDED
#define RUV_IO_CFILESYSTEM_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/io/IFileSystem.h"

#include <cstdio>

namespace ruv
{
namespace io
{

class CZipReader;
class CPakReader;
class CUnZipReader;

//! The engine's file system. Operations that others may replace are reached
//! through the virtual table, so an override takes effect inside these too.
class CFileSystem : public IFileSystem
{
public:
	CFileSystem();
	~CFileSystem() override;

	IReadFile* createAndOpenFile(const c8* filename) override;
	IReadFile* createMemoryReadFile(void* memory, s32 len, const c8* fileName,
		bool deleteMemoryWhenDropped = false) override;
	IWriteFile* createAndWriteFile(const c8* filename, bool append = false) override;

	bool addZipFileArchive(const c8* filename, bool foldCase = true, bool stripPaths = true) override;
	bool addFolderFileArchive(const c8* filename, bool foldCase = true, bool stripPaths = true) override;
	bool addPakFileArchive(const c8* filename, bool foldCase = true, bool stripPaths = true) override;

	//! A buffer shared by every file system; the next call overwrites it.
	const c8* getWorkingDirectory() override;
	//! The working directory belongs to the program's start-up: always false.
	bool changeWorkingDirectoryTo(const c8* newDirectory) override;
	core::stringc getAbsolutePath(const core::stringc& filename) const override;
	core::stringc getFileDir(const core::stringc& filename) const override;
	core::stringc getFileBasename(const core::stringc& filename, bool keepExtension = true) const override;

	IFileList* createFileList() const override;
	bool existFile(const c8* filename) const override;
	bool existFile(const core::stringc& filename) const override;

	IRuvXMLReader<wchar_t, IReferenceCounted>* createXMLReader(const c8* filename) override;
	IRuvXMLReader<wchar_t, IReferenceCounted>* createXMLReader(IReadFile* file) override;
	IRuvXMLReader<c8, IReferenceCounted>* createXMLReaderUTF8(const c8* filename) override;
	IRuvXMLReader<c8, IReferenceCounted>* createXMLReaderUTF8(IReadFile* file) override;
	IXMLWriter* createXMLWriter(const c8* filename) override;
	IXMLWriter* createXMLWriter(IWriteFile* file) override;
	IAttributes* createEmptyAttributes(video::IVideoDriver* driver = nullptr) override;

	//! Every stdio-backed file opens its stream here.
	static FILE* open(const c8* path, const c8* mode);

private:
	core::array<CZipReader*> ZipFileSystems;
	core::array<CPakReader*> PakFileSystems;
	core::array<CUnZipReader*> UnZipFileSystems;

	static c8 WorkingDirectory[1024];
};

//! A new file system with one reference.
IFileSystem* createFileSystem();

} // namespace io
} // namespace ruv

#endif
